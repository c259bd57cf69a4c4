#!/usr/bin/env bash
# A throw-away PostgreSQL 15 cluster for the tests: initdb in a temporary folder,
# loopback only, password authentication, run as an unprivileged user (CI runs as root).
# Sourced by testar.sh; exports KELVORA_TEST_PG* for the tests.

PG_BIN="${PG_BIN:-/usr/lib/postgresql/15/bin}"

_pg() {  # runs a PostgreSQL program as the cluster's owner
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

iniciar_postgres_teste() {
  PG_PASTA="$(mktemp -d /tmp/kelvora-pg.XXXXXX)"
  chmod 755 "$PG_PASTA"
  [ "$(id -u)" -eq 0 ] && chown postgres: "$PG_PASTA"
  local senha
  senha="$(head -c 30 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | cut -c1-10)"
  # Ten characters: the longest database password a connection entry can hold.
  printf '%s\n' "$senha" > "$PG_PASTA/senha"
  [ "$(id -u)" -eq 0 ] && chown postgres: "$PG_PASTA/senha"
  _pg "$PG_BIN/initdb" -D "$PG_PASTA/dados" -U kelvora --auth=scram-sha-256 \
      --pwfile="$PG_PASTA/senha" -E UTF8 --locale=C.UTF-8 >"$PG_PASTA/initdb.log" 2>&1 \
    || { cat "$PG_PASTA/initdb.log"; return 1; }
  rm -f "$PG_PASTA/senha"

  local porta tentativa
  for tentativa in 1 2 3 4 5 6 7 8; do
    porta=$((20000 + RANDOM % 20000))
    if _pg "$PG_BIN/pg_ctl" -D "$PG_PASTA/dados" -l "$PG_PASTA/servidor.log" -w -t 60 \
         -o "-c listen_addresses=127.0.0.1 -c port=$porta -c unix_socket_directories=$PG_PASTA \
             -c fsync=off -c synchronous_commit=off -c full_page_writes=off" start >/dev/null; then
      break
    fi
    porta=""
  done
  if [ -z "$porta" ]; then
    echo "Não foi possível iniciar o PostgreSQL de teste:" >&2
    cat "$PG_PASTA/servidor.log" >&2
    return 1
  fi
  export KELVORA_TEST_PGHOST=127.0.0.1
  export KELVORA_TEST_PGPORT=$porta
  export KELVORA_TEST_PGUSER=kelvora
  export KELVORA_TEST_PGPASSWORD="$senha"
  export KELVORA_TEST_PGDATABASE=kelvora_teste
  PGPASSWORD="$senha" "$PG_BIN/createdb" -h 127.0.0.1 -p "$porta" -U kelvora kelvora_teste
  echo "PostgreSQL de teste em 127.0.0.1:$porta"
}

parar_postgres_teste() {
  local rc=$?
  if [ -n "${PG_PASTA:-}" ] && [ -d "$PG_PASTA" ]; then
    _pg "$PG_BIN/pg_ctl" -D "$PG_PASTA/dados" -m immediate -w stop >/dev/null 2>&1 || true
    rm -rf "$PG_PASTA"
  fi
  return $rc
}
