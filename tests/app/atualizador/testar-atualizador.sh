#!/usr/bin/env bash
# Runs the updater against real signed and unsigned packages served as file:// URLs, with the
# root-only install replaced by a recording command.
#   bash testar-atualizador.sh PATH_OF_kelvora-atualizador
set -euo pipefail

atualizador=${1:-$(dirname "${BASH_SOURCE[0]}")/../../../src/app/kelvora-atualizador}
atualizador=$(realpath -- "$atualizador")
for ferramenta in gpg gpgv dpkg-deb curl setsid; do
  command -v "$ferramenta" >/dev/null || {
    echo "falta a ferramenta $ferramenta" >&2
    exit 1
  }
done

dir=$(mktemp -d)
export GNUPGHOME=$dir/gnupg
limpar() {
  gpgconf --kill gpg-agent >/dev/null 2>&1 || true
  rm -rf -- "$dir"
}
trap limpar EXIT
# No desktop notifications from the runs below.
unset DISPLAY WAYLAND_DISPLAY

falhas=0
falhar() {
  echo "FALHOU: $*" >&2
  falhas=$((falhas + 1))
}

# Keys: the trusted one, exported as a keyring file for gpgv, and a stranger.
mkdir -m 700 "$GNUPGHOME"
for nome in confiavel estranha; do
  gpg --batch --quiet --passphrase '' --quick-gen-key "$nome <$nome@exemplo.invalid>" ed25519 sign never 2>/dev/null
done
gpg --batch --export confiavel@exemplo.invalid >"$dir/chaves.gpg"
assinar() { gpg --batch --yes --quiet --local-user "$1@exemplo.invalid" --detach-sign --armor --output "$2.asc" "$2"; }

fazer_deb() { # package name, marker text, output
  local raiz=$dir/raiz-$RANDOM
  mkdir -p "$raiz/DEBIAN" "$raiz/usr/share/$1"
  printf 'Package: %s\nVersion: 9.9\nArchitecture: all\nMaintainer: Teste <t@exemplo.invalid>\nDescription: teste\n' \
    "$1" >"$raiz/DEBIAN/control"
  echo "$2" >"$raiz/usr/share/$1/marca"
  dpkg-deb --root-owner-group --build "$raiz" "$3" >/dev/null
  rm -rf -- "$raiz"
}

pub=$dir/pub
mkdir -p "$pub"/{bom,alterado,sem-assinatura,assinatura-vazia,outra-chave,outro-pacote,mensagem-assinada}
deb=kelvora-cantina_9.9_all.deb

fazer_deb kelvora-cantina original "$pub/bom/$deb"
assinar confiavel "$pub/bom/$deb"

fazer_deb kelvora-cantina original "$pub/alterado/$deb"
assinar confiavel "$pub/alterado/$deb"
fazer_deb kelvora-cantina trocado "$pub/alterado/$deb"

fazer_deb kelvora-cantina original "$pub/sem-assinatura/$deb"

fazer_deb kelvora-cantina original "$pub/assinatura-vazia/$deb"
: >"$pub/assinatura-vazia/$deb.asc"

fazer_deb kelvora-cantina original "$pub/outra-chave/$deb"
assinar estranha "$pub/outra-chave/$deb"

fazer_deb outro-pacote original "$pub/outro-pacote/$deb"
assinar confiavel "$pub/outro-pacote/$deb"

# A signed message (data inside) from the trusted key is not a signature of the package.
fazer_deb kelvora-cantina original "$pub/mensagem-assinada/$deb"
echo "outro conteúdo" >"$dir/outro.txt"
gpg --batch --yes --quiet --local-user confiavel@exemplo.invalid --sign --armor \
  --output "$pub/mensagem-assinada/$deb.asc" "$dir/outro.txt"

# The client records where it was started; the installers record what they got.
mkdir -p "$dir/app"
cliente=$dir/app/kelvora
printf '#!/bin/sh\npwd >"%s/cliente-iniciado"\n' "$dir" >"$cliente"
cat >"$dir/instalar" <<EOF
#!/bin/sh
for ultimo; do :; done
printf '%s\n' "\$@" >"$dir/instalador-args"
cp -- "\$ultimo" "$dir/instalado.deb"
EOF
printf '#!/bin/sh\necho "$@" >"%s/instalador-args"\nexit 3\n' "$dir" >"$dir/instalar-falha"
chmod +x "$cliente" "$dir/instalar" "$dir/instalar-falha"

esperar_cliente() {
  for _ in $(seq 50); do
    [[ -f $dir/cliente-iniciado ]] && return 0
    sleep 0.1
  done
  return 1
}

# name | folder under pub (or a full URL) | keyring | installer | exit | installs? | message
casos='
bom                | bom                | chaves   | instalar       | 0 | sim | Atualização instalada.
alterado           | alterado           | chaves   | instalar       | 1 | nao | Assinatura da atualização inválida
sem-assinatura     | sem-assinatura     | chaves   | instalar       | 1 | nao | Assinatura da atualização não encontrada
assinatura-vazia   | assinatura-vazia   | chaves   | instalar       | 1 | nao | Assinatura da atualização inválida
outra-chave        | outra-chave        | chaves   | instalar       | 1 | nao | Assinatura da atualização inválida
mensagem-assinada  | mensagem-assinada  | chaves   | instalar       | 1 | nao | Assinatura da atualização inválida
sem-chaveiro       | bom                | ausente  | instalar       | 1 | nao | Chave de verificação das atualizações não encontrada
outro-pacote       | outro-pacote       | chaves   | instalar       | 1 | nao | não é um pacote do Kelvora Cantina
http               | http://exemplo.invalid/kelvora-cantina_9.9_all.deb | chaves | instalar | 1 | nao | Endereço da atualização recusado
ftp                | ftp://exemplo.invalid/kelvora-cantina_9.9_all.deb  | chaves | instalar | 1 | nao | Endereço da atualização recusado
baixar-falha       | file:///nao/existe/kelvora-cantina_9.9_all.deb     | chaves | instalar | 1 | nao | Não foi possível baixar a atualização
instalacao-falha   | bom                | chaves   | instalar-falha | 1 | nao | A instalação da atualização falhou
'

while IFS='|' read -r nome origem chaveiro instalador saida instala mensagem; do
  nome=$(xargs <<<"$nome")
  [[ -n $nome ]] || continue
  origem=$(xargs <<<"$origem")
  chaveiro=$(xargs <<<"$chaveiro")
  instalador=$(xargs <<<"$instalador")
  saida=$(xargs <<<"$saida")
  instala=$(xargs <<<"$instala")
  mensagem=${mensagem# }
  [[ $origem == *://* ]] || origem=file://$pub/$origem/$deb
  [[ $chaveiro == chaves ]] && chaveiro=$dir/chaves.gpg || chaveiro=$dir/nao-existe.gpg
  rm -f "$dir"/cliente-iniciado "$dir"/instalador-args "$dir"/instalado.deb

  obtida=0
  KELVORA_ATUALIZADOR_CHAVES=$chaveiro KELVORA_ATUALIZADOR_INSTALAR="$dir/$instalador" \
    "$atualizador" "$origem" "$cliente" 2>"$dir/erros" || obtida=$?

  [[ $obtida == "$saida" ]] || falhar "$nome: saída $obtida, esperada $saida ($(cat "$dir/erros"))"
  grep -qF -- "$mensagem" "$dir/erros" || falhar "$nome: mensagem '$mensagem' ausente em: $(cat "$dir/erros")"
  if [[ $instala == sim ]]; then
    if [[ ! -f $dir/instalado.deb ]]; then
      falhar "$nome: o instalador não recebeu o pacote"
    else
      cmp -s "$dir/instalado.deb" "$pub/$nome/$deb" || falhar "$nome: o instalador recebeu outro arquivo"
      [[ $(tail -n1 "$dir/instalador-args") == /* ]] || falhar "$nome: caminho do pacote não é absoluto"
    fi
  elif [[ $instalador == instalar && -e $dir/instalador-args ]]; then
    falhar "$nome: o instalador foi chamado"
  fi
  if esperar_cliente; then
    [[ $(cat "$dir/cliente-iniciado") == "$dir/app" ]] || falhar "$nome: cliente iniciado fora da sua pasta"
  else
    falhar "$nome: o cliente não foi iniciado novamente"
  fi
done <<<"$casos"

# Proxy credentials reach curl through its stdin config, never through its arguments.
mkdir -p "$dir/bin"
cat >"$dir/bin/curl" <<EOF
#!/bin/sh
printf '%s\n' "\$@" >>"$dir/curl-args"
cat >"$dir/curl-config"
exec $(command -v curl) "\$@" <"$dir/curl-config"
EOF
chmod +x "$dir/bin/curl"
rm -f "$dir"/cliente-iniciado "$dir"/instalado.deb
senha='s3"cr\et'
obtida=0
PATH=$dir/bin:$PATH KELVORA_ATUALIZADOR_CHAVES=$dir/chaves.gpg KELVORA_ATUALIZADOR_INSTALAR="$dir/instalar" \
  "$atualizador" "file://$pub/bom/$deb" "$cliente" proxy.exemplo.invalid 3128 fulano "$senha" 2>"$dir/erros" || obtida=$?
[[ $obtida == 0 ]] || falhar "proxy: saída $obtida ($(cat "$dir/erros"))"
[[ -f $dir/instalado.deb ]] || falhar "proxy: nada instalado"
grep -qxF -- 'http://proxy.exemplo.invalid:3128' "$dir/curl-args" || falhar "proxy: curl sem --proxy http://SERVIDOR:PORTA"
if grep -qF -- "$senha" "$dir/curl-args"; then falhar "proxy: senha nos argumentos do curl"; fi
grep -qF -- 'proxy-user = "fulano:s3\"cr\\et"' "$dir/curl-config" || falhar "proxy: credenciais ausentes da configuração: $(cat "$dir/curl-config")"
esperar_cliente || falhar "proxy: o cliente não foi iniciado novamente"

# Proxy settings that cannot make a proxy address are refused before any download.
for proxy in "proxy.exemplo.invalid|0" "proxy.exemplo.invalid|70000" "proxy.exemplo.invalid|31a" "proxy exemplo|3128" "fulano@proxy|3128"; do
  rm -f "$dir"/cliente-iniciado "$dir"/instalador-args
  obtida=0
  KELVORA_ATUALIZADOR_CHAVES=$dir/chaves.gpg KELVORA_ATUALIZADOR_INSTALAR="$dir/instalar" \
    "$atualizador" "file://$pub/bom/$deb" "$cliente" "${proxy%|*}" "${proxy#*|}" 2>"$dir/erros" || obtida=$?
  [[ $obtida == 1 ]] || falhar "proxy '$proxy': saída $obtida, esperada 1"
  grep -qF 'proxy inválid' "$dir/erros" || falhar "proxy '$proxy': sem mensagem: $(cat "$dir/erros")"
  [[ ! -e $dir/instalador-args ]] || falhar "proxy '$proxy': o instalador foi chamado"
  esperar_cliente || falhar "proxy '$proxy': o cliente não foi iniciado novamente"
done

for argumentos in "" "um" "um dois tres" "um dois tres quatro cinco" "1 2 3 4 5 6 7"; do
  obtida=0
  # shellcheck disable=SC2086 # the words are the arguments
  "$atualizador" $argumentos 2>"$dir/erros" || obtida=$?
  [[ $obtida == 2 ]] || falhar "argumentos '$argumentos': saída $obtida, esperada 2"
  grep -qF 'Uso:' "$dir/erros" || falhar "argumentos '$argumentos': sem mensagem de uso"
done

if ((falhas > 0)); then
  echo "$falhas verificação(ões) do atualizador falharam." >&2
  exit 1
fi
echo "Atualizador: todos os casos passaram."
