#!/usr/bin/env bash
# A private CUPS scheduler for the receipt tests: its own configuration, spool and socket in
# a temporary folder (the machine's own CUPS, if any, is left alone), with one raw queue that
# sends each job to a TCP port on the loopback (the socket backend, as a network printer
# gets it), where the test listens. Sourced by testar.sh. Exports CUPS_SERVER, so that lp and
# lpstat (also when the program runs them) talk to this scheduler, and
# KELVORA_TEST_CUPS_FILA / KELVORA_TEST_CUPS_PORTA for the tests. Where CUPS cannot run it
# exports KELVORA_TEST_CUPS_MOTIVO instead, and the CUPS tests skip with that reason.

CUPSD="${CUPSD:-/usr/sbin/cupsd}"

_cups_indisponivel() {
  export KELVORA_TEST_CUPS_MOTIVO="$1"
  unset KELVORA_TEST_CUPS_FILA KELVORA_TEST_CUPS_PORTA
  echo "CUPS de teste indisponível: $1" >&2
}

iniciar_cups_teste() {
  unset KELVORA_TEST_CUPS_MOTIVO
  if [ ! -x "$CUPSD" ] || ! command -v lp >/dev/null || ! command -v lpadmin >/dev/null; then
    _cups_indisponivel "cupsd, lp ou lpadmin não instalados (pacotes cups e cups-client)"
    return 0
  fi
  if [ "$(id -u)" -ne 0 ]; then
    # The scheduler runs its backends as another user; only root can start it so.
    _cups_indisponivel "o escalonador do CUPS de teste só pode ser iniciado como root"
    return 0
  fi
  CUPS_PASTA="$(mktemp -d /tmp/kelvora-cups.XXXXXX)"
  chmod 755 "$CUPS_PASTA"
  mkdir -p "$CUPS_PASTA"/{spool/tmp,cache,state,log,ppd}
  if ! chown root:lp "$CUPS_PASTA/spool" "$CUPS_PASTA/spool/tmp" 2>/dev/null; then
    _cups_indisponivel "sem o grupo lp, com que o CUPS roda seus programas"
    return 0
  fi
  chmod 0710 "$CUPS_PASTA/spool"
  chmod 1770 "$CUPS_PASTA/spool/tmp"
  cat >"$CUPS_PASTA/cupsd.conf" <<CONF
Listen $CUPS_PASTA/cups.sock
LogLevel ${KELVORA_CUPS_LOG:-warn}
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
  cat >"$CUPS_PASTA/cups-files.conf" <<CONF
ServerRoot $CUPS_PASTA
RequestRoot $CUPS_PASTA/spool
TempDir $CUPS_PASTA/spool/tmp
CacheDir $CUPS_PASTA/cache
StateDir $CUPS_PASTA/state
ServerBin /usr/lib/cups
DataDir /usr/share/cups
AccessLog $CUPS_PASTA/log/access_log
ErrorLog $CUPS_PASTA/log/error_log
PageLog $CUPS_PASTA/log/page_log
Printcap $CUPS_PASTA/printcap
User lp
Group lp
SystemGroup root
CONF
  cp /etc/cups/raw.types /etc/cups/raw.convs "$CUPS_PASTA"/ 2>/dev/null || true
  "$CUPSD" -f -c "$CUPS_PASTA/cupsd.conf" -s "$CUPS_PASTA/cups-files.conf" \
    >"$CUPS_PASTA/log/cupsd.out" 2>&1 &
  CUPS_PID=$!
  export CUPS_SERVER="$CUPS_PASTA/cups.sock"
  local tentativa
  for tentativa in $(seq 1 50); do
    lpstat -r >/dev/null 2>&1 && break
    kill -0 "$CUPS_PID" 2>/dev/null || break
    sleep 0.2
  done
  if ! lpstat -r >/dev/null 2>&1; then
    _cups_indisponivel "cupsd não respondeu: $(cat "$CUPS_PASTA"/log/cupsd.out "$CUPS_PASTA"/log/error_log \
      2>/dev/null | tail -n 3 | tr '\n' ' ')"
    return 0
  fi
  local porta=$((20000 + RANDOM % 20000))
  # No PPD: a raw queue, the job's bytes reach the device untouched.
  if ! lpadmin -p kelvora-teste -E -v "socket://127.0.0.1:$porta" >"$CUPS_PASTA/log/lpadmin.out" 2>&1; then
    _cups_indisponivel "lpadmin recusou a fila de teste: $(tr '\n' ' ' <"$CUPS_PASTA/log/lpadmin.out")"
    return 0
  fi
  export KELVORA_TEST_CUPS_FILA=kelvora-teste
  export KELVORA_TEST_CUPS_PORTA=$porta
  echo "CUPS de teste em $CUPS_SERVER (fila $KELVORA_TEST_CUPS_FILA -> 127.0.0.1:$porta)"
}

parar_cups_teste() {
  if [ -n "${CUPS_PID:-}" ]; then
    kill "$CUPS_PID" 2>/dev/null || true
    wait "$CUPS_PID" 2>/dev/null || true
  fi
  if [ -n "${CUPS_PASTA:-}" ] && [ -d "$CUPS_PASTA" ]; then
    rm -rf "$CUPS_PASTA"
  fi
  return 0
}
