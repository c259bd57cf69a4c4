#!/usr/bin/env bash
# Configures (once) and builds everything into build/.
set -euo pipefail
raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
pasta="${KELVORA_BUILD_DIR:-$raiz/build}"
# Paths relative to the checkout, so that another clone of the same sources hits the cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$raiz}"
# With debug info ccache hashes the build folder too; another clone would never hit.
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
if [ ! -f "$pasta/build.ninja" ]; then
  cmake -S "$raiz" -B "$pasta" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
set +e
cmake --build "$pasta" -- -j"$(nproc)" 2>&1 | grep -vE '^\[[0-9]+/[0-9]+\] |XDG_RUNTIME_DIR'
estado=${PIPESTATUS[0]}
set -e
exit "$estado"
