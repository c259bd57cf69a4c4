#!/usr/bin/env bash
# Builds the Debian package from the build folder and checks it: the programs, the desktop
# entry and the icon are in it, its dependencies are declared, and installed into an empty
# root with dpkg, kelvora-admin runs from there.
set -euo pipefail
raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
pasta="${KELVORA_BUILD_DIR:-$raiz/build}"
saida="$pasta/pacote"
rm -rf "$saida"
mkdir -p "$saida"
(cd "$pasta" && cpack -G DEB -B "$saida" >"$saida/cpack.log" 2>&1) || { cat "$saida/cpack.log" >&2; exit 1; }
pacote="$(ls "$saida"/kelvora-cantina_*.deb)"

conteudo="$(dpkg-deb -c "$pacote")"
for arquivo in ./usr/bin/kelvora ./usr/bin/kelvora-admin ./usr/bin/kelvora-conexao \
  ./usr/bin/kelvora-atualizador ./usr/share/applications/kelvora.desktop ./usr/share/icons/hicolor/scalable/apps/kelvora.svg; do
  grep -q " $arquivo\$" <<<"$conteudo" || { echo "Pacote sem $arquivo" >&2; exit 1; }
done
dependencias="$(dpkg-deb -f "$pacote" Depends)"
for dependencia in libqt6widgets6 libqt6sql6 libqt6sql6-sqlite libqt6sql6-psql libpq5 libsodium23 \
  qt6-translations-l10n curl gpgv pkexec; do
  grep -q "$dependencia" <<<"$dependencias" || { echo "Pacote não declara $dependencia" >&2; exit 1; }
done

# An empty root with its own dpkg database; the libraries are the host's (already installed).
raiz_teste="$(mktemp -d)"
trap 'rm -rf "$raiz_teste"' EXIT
mkdir -p "$raiz_teste/var/lib/dpkg/info" "$raiz_teste/var/lib/dpkg/updates"
touch "$raiz_teste/var/lib/dpkg/status"
# The host has the libraries; this root's own database does not know them, so dependencies
# are forced (their declaration is checked above).
dpkg --root="$raiz_teste" --force-depends --force-script-chrootless --log=/dev/null -i "$pacote" \
  >"$raiz_teste/dpkg.log" 2>&1 || { cat "$raiz_teste/dpkg.log" >&2; exit 1; }
"$raiz_teste/usr/bin/kelvora-admin" --help >/dev/null
echo "Pacote: $(basename "$pacote") verificado."
