#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need.
# Idempotent and silent when everything is already there.
set -euo pipefail

PACOTES=(
  g++ cmake ninja-build ccache pkg-config clang-format
  qt6-base-dev qt6-declarative-dev qt6-image-formats-plugins libgl-dev
  libqt6sql6-sqlite libqt6sql6-psql libsqlite3-dev sqlite3 libpq-dev libsodium-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  qt6-translations-l10n qt6-base-private-dev
  postgresql xvfb xauth
  cups cups-client
  libxlsxwriter-dev
  dpkg-dev
  # The updater script and its test: downloads, signatures.
  curl gpg gpgv
)

faltando=()
for p in "${PACOTES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    faltando+=("$p")
  fi
done
[ ${#faltando[@]} -eq 0 ] && exit 0

echo "Instalando: ${faltando[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${faltando[@]}" >/dev/null
