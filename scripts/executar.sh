#!/usr/bin/env bash
# Installs what is missing, builds, prepares the demo database and its connection entry on
# first use, and starts the program on it.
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
  "$pasta/src/admin/kelvora-admin" upgrade --sqlite "$banco" >/dev/null
fi
if [ ! -f "$KELVORA_HOME/Conexao.xml" ]; then
  # The connection list names the database relative to the program's folder.
  QT_QPA_PLATFORM=offscreen "$pasta/src/app/kelvora-conexao" --local kelvora-demo.db
fi

echo "Iniciando o Kelvora Cantina (pasta de dados: $KELVORA_HOME)."
exec "$pasta/src/app/kelvora" "$@"
