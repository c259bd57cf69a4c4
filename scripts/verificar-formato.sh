#!/usr/bin/env bash
# Fails when a C++ source differs from what .clang-format makes of it.
set -euo pipefail
raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$raiz"
mapfile -t arquivos < <(git ls-files -- '*.cpp' '*.h' 2>/dev/null || find src tests bench -name '*.cpp' -o -name '*.h')
if ! clang-format --dry-run --Werror "${arquivos[@]}" 2>/tmp/kelvora-formato.$$; then
  grep -E '^[^ ].*: (error|warning):' /tmp/kelvora-formato.$$ | cut -d: -f1,2 | sed 's/^/fora do formato: /' >&2
  rm -f /tmp/kelvora-formato.$$
  echo "Formate com: clang-format -i <arquivo>" >&2
  exit 1
fi
rm -f /tmp/kelvora-formato.$$
echo "Formato: todos os ${#arquivos[@]} arquivos seguem o .clang-format."
