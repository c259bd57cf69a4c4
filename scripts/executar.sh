#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program on its demo database.
set -euo pipefail
raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$raiz/scripts/instalar-dependencias.sh"
bash "$raiz/scripts/compilar.sh"
echo "Compilação concluída (bibliotecas, testes e benchmarks em build/)."
echo "O programa ainda não tem janela principal: nada para executar por enquanto."
