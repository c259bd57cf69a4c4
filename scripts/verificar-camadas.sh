#!/usr/bin/env bash
# Fails when a source file includes a header of a layer above its own. The layers and what
# each may include mirror the links of the CMake targets (src/<layer>/CMakeLists.txt).
set -euo pipefail
raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

declare -A permitidas=(
  [util]="util"
  [platform]="platform util"
  [sql]="sql util"
  [data]="data sql util"
  [server]="server data sql util"
  [ui]="ui data sql util"
  [access]="access ui data sql util"
  [registers]="registers access ui data sql util"
  [admin]="admin server data sql util"
  [counter]="counter registers access ui data sql util"
  [cash]="cash counter registers access ui data sql util"
  [counterforms]="counterforms stock cash counter registers access ui data sql util"
  [stock]="stock registers access ui data sql util"
  [meals]="meals counter registers access ui data sql util"
  [reports]="reports cash counter registers access ui data sql util"
  [designer]="designer reports cash counter registers access ui data sql util"
  [settings]="settings cash counter registers access ui data sql util"
  [backup]="backup settings cash counter registers access ui data sql util"
  [importing]="importing registers access ui data sql util"
  [app]="app importing designer reports backup settings meals counterforms stock cash counter registers access ui admin server platform data sql util"
)

# The SQL dialect (src/data/sql, included as "data/sql/...") is a layer of its own, below data;
# the counter's windows that take money (src/counter/forms) sit above the cash layer; the
# report designer (src/reports/designer) sits above the report catalogue.
# camada_de <path>: the layer of a file under src/ or of an include, in REPLY.
camada_de() {
  case "$1" in
    data/sql/*) REPLY=sql ;;
    counter/forms/*) REPLY=counterforms ;;
    reports/designer/*) REPLY=designer ;;
    *) REPLY="${1%%/*}" ;;
  esac
}

erros=0
cd "$raiz/src"
while IFS= read -r -d '' arquivo; do
  camada_de "$arquivo"
  camada="$REPLY"
  if [ -z "${permitidas[$camada]+x}" ]; then
    echo "src/$arquivo: pasta sem camada conhecida ($camada)" >&2
    erros=$((erros + 1))
    continue
  fi
  while IFS=: read -r linha incluida; do
    [ "${incluida%%/*}" = "$incluida" ] && continue # a header beside the file
    camada_de "$incluida"
    alvo="$REPLY"
    if [ -n "${permitidas[$alvo]+x}" ] && [[ " ${permitidas[$camada]} " != *" $alvo "* ]]; then
      echo "src/$arquivo:$linha: inclui \"$incluida\", de uma camada acima ($camada pode incluir: ${permitidas[$camada]})" >&2
      erros=$((erros + 1))
    fi
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"' "$arquivo" \
             | sed -E 's/^([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]+"([^"]+)".*/\1:\2/')
done < <(find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||' | tr '\n' '\0')

if [ "$erros" -gt 0 ]; then
  echo "$erros inclusão(ões) fora das camadas." >&2
  exit 1
fi
echo "Camadas: nenhuma inclusão acima da própria camada."
