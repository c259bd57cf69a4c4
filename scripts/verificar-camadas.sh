#!/usr/bin/env bash
# Fails when a source file includes a header of a layer above its own. The layers and what
# each may include mirror the links of the CMake targets (src/<layer>/CMakeLists.txt).
set -euo pipefail
raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

declare -A permitidas=(
  [util]="util"
  [platform]="platform util"
  [data]="data util"
  [server]="server data util"
  [ui]="ui data util"
  [access]="access ui data util"
  [registers]="registers access ui data util"
  [admin]="admin server data util"
  [app]="app registers access ui admin server platform data util"
)

erros=0
cd "$raiz/src"
while IFS= read -r -d '' arquivo; do
  camada="${arquivo%%/*}"
  if [ -z "${permitidas[$camada]+x}" ]; then
    echo "src/$arquivo: pasta sem camada conhecida ($camada)" >&2
    erros=$((erros + 1))
    continue
  fi
  while IFS=: read -r linha incluida; do
    alvo="${incluida%%/*}"
    [ "$alvo" = "$incluida" ] && continue # a header beside the file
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
