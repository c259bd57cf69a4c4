#!/usr/bin/env bash
# Installs what is missing, builds, starts a private PostgreSQL cluster and a private CUPS
# scheduler, runs every test on SQLite and PostgreSQL, then stops and removes both (also on
# failure).
set -euo pipefail
raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
pasta="${KELVORA_BUILD_DIR:-$raiz/build}"

bash "$raiz/scripts/instalar-dependencias.sh"
# The structure first: an include that reaches up a layer, or a source that differs from the
# format file, fails the run.
bash "$raiz/scripts/verificar-camadas.sh"
bash "$raiz/scripts/verificar-formato.sh"
bash "$raiz/scripts/compilar.sh"

# shellcheck source=scripts/postgres-teste.sh
source "$raiz/scripts/postgres-teste.sh"
iniciar_postgres_teste
# shellcheck source=scripts/cups-teste.sh
source "$raiz/scripts/cups-teste.sh"
trap 'parar_postgres_teste; parar_cups_teste' EXIT
# The receipts' print queue; where CUPS cannot run, its tests skip and say why.
iniciar_cups_teste

export KELVORA_TEST_EXIGIR_PG=1
ctest --test-dir "$pasta" --output-on-failure -j"$(nproc)" --timeout 600

# The installable package, built from this build and checked.
bash "$raiz/scripts/verificar-pacote.sh"
