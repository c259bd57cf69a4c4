#!/usr/bin/env bash
# Installs what is missing, builds, prepares the demo database on first use and starts
# the program on it.
set -euo pipefail
raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
pasta="${KELVORA_BUILD_DIR:-$raiz/build}"
bash "$raiz/scripts/instalar-dependencias.sh"
bash "$raiz/scripts/compilar.sh"

export KELVORA_HOME="${KELVORA_HOME:-$raiz/demo}"
mkdir -p "$KELVORA_HOME"
banco="$KELVORA_HOME/kelvora-demo.db"
if [ ! -f "$banco" ]; then
  "$pasta/src/admin/kelvora-admin" init --sqlite "$banco" --demo
else
  "$pasta/src/admin/kelvora-admin" upgrade --sqlite "$banco"
fi

echo "Compilação concluída; banco de demonstração em $banco."
echo "O programa ainda não tem janela principal: nada para abrir por enquanto."
