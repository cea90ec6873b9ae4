#!/usr/bin/env bash
# Builds Veskarin and runs its tests against real PostgreSQL, MariaDB and SQLite databases.
#
#   scripts/test.sh [--sanitize] [ctest arguments...]
#   scripts/test.sh --run COMMAND [ARGS...]    runs COMMAND with the servers up instead
#   VESKARIN_JOBS=1 scripts/test.sh ...         fewer build jobs (at most 2 in any case)
#
# Installs missing Debian packages, builds into build/ (build-sanitize/ with --sanitize:
# AddressSanitizer, LeakSanitizer, UBSan), starts private PostgreSQL and MariaDB servers on
# free loopback ports in a temporary directory, writes a test odbc.ini, runs ctest, and stops
# the servers on every way out.  Without ctest arguments it also runs a short fuzzing smoke.
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
. scripts/packages.sh

sanitize=0
run=()
if [ "${1:-}" = "--sanitize" ]; then sanitize=1; shift; fi
if [ "${1:-}" = "--run" ]; then shift; run=("$@"); set --; fi

veskarin_ensure_packages "${VESKARIN_BUILD_PACKAGES[@]}" "${VESKARIN_TEST_PACKAGES[@]}"

build=build
cmake_args=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ $sanitize -eq 1 ]; then
  build=build-sanitize
  cmake_args+=(-DVESKARIN_SANITIZE=ON)
fi
# Build jobs: VESKARIN_JOBS, or one per processor, and never more than 2 whatever is asked.
# Several builds share the machines this runs on, so a higher figure would only slow them all.
jobs=${VESKARIN_JOBS:-$(nproc)}
[ "$jobs" -gt 2 ] && jobs=2
cmake -S . -B "$build" "${cmake_args[@]}"
cmake --build "$build" -j "$jobs"

# seisplotjs, the independent StationXML parse the tests compare with, from the npm registry
# into the build folder (pinned versions; nothing of it is committed).
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  veskarin_ensure_packages nodejs npm
fi
if [ ! -f "$build/npm/node_modules/seisplotjs/package.json" ] || [ ! -f "$build/npm/node_modules/@xmldom/xmldom/package.json" ]; then
  mkdir -p "$build/npm"
  (cd "$build/npm" && npm install --no-audit --no-fund --no-save --loglevel=error seisplotjs@3.2.2 @xmldom/xmldom@0.9.12)
fi

# ---- test servers -------------------------------------------------------------------------
work=$(mktemp -d /tmp/veskarin-test.XXXXXX)
chmod 755 "$work"
pg_bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
pg_started=0
maria_pid=

cleanup() {
  set +e
  if [ $pg_started -eq 1 ]; then
    runuser -u postgres -- "$pg_bin/pg_ctl" -D "$work/pg/data" -m immediate stop >/dev/null 2>&1
  fi
  if [ -n "$maria_pid" ]; then
    kill "$maria_pid" 2>/dev/null
    for _ in $(seq 50); do kill -0 "$maria_pid" 2>/dev/null || break; sleep 0.2; done
    kill -9 "$maria_pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()'
}

# A login whose password is longer than the 63 characters of the other settings.
long_password=$(printf 'p%.0s' $(seq 100))

# PostgreSQL: the server refuses to run as root, so the cluster belongs to postgres.
pg_port=$(free_port)
mkdir -p "$work/pg"
chown postgres:postgres "$work/pg"
runuser -u postgres -- "$pg_bin/initdb" -D "$work/pg/data" -U postgres \
  --auth-local=trust --auth-host=scram-sha-256 -E UTF8 --locale=C.UTF-8 >"$work/pg-initdb.log" 2>&1 \
  || { cat "$work/pg-initdb.log"; exit 1; }
runuser -u postgres -- "$pg_bin/pg_ctl" -D "$work/pg/data" -l "$work/pg/server.log" -w \
  -o "-p $pg_port -k $work/pg -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=200" start >/dev/null \
  || { cat "$work/pg/server.log"; exit 1; }
pg_started=1
runuser -u postgres -- "$pg_bin/psql" -q -h "$work/pg" -p "$pg_port" -U postgres -d postgres <<SQL
CREATE ROLE veskarin LOGIN PASSWORD 'veskarin' CREATEROLE;
CREATE ROLE veskarin_limited LOGIN PASSWORD 'veskarin';
CREATE ROLE veskarin_long LOGIN PASSWORD '$long_password';
CREATE DATABASE veskarin_test OWNER veskarin;
SQL

# MariaDB
maria_port=$(free_port)
mkdir -p "$work/maria"
mariadb-install-db --no-defaults --datadir="$work/maria/data" --user=root \
  --auth-root-authentication-method=normal >"$work/maria-install.log" 2>&1 \
  || { cat "$work/maria-install.log"; exit 1; }
mariadbd --no-defaults --datadir="$work/maria/data" --user=root --socket="$work/maria/sock" \
  --port="$maria_port" --bind-address=127.0.0.1 --skip-name-resolve \
  --log-error="$work/maria/error.log" --pid-file="$work/maria/pid" &
maria_pid=$!
for _ in $(seq 150); do
  [ -S "$work/maria/sock" ] && break
  kill -0 "$maria_pid" 2>/dev/null || { cat "$work/maria/error.log"; exit 1; }
  sleep 0.2
done
[ -S "$work/maria/sock" ] || { cat "$work/maria/error.log"; exit 1; }
mariadb --no-defaults -S "$work/maria/sock" -u root <<SQL
CREATE DATABASE veskarin_test;
CREATE USER 'veskarin'@'127.0.0.1' IDENTIFIED BY 'veskarin';
CREATE USER 'veskarin_limited'@'127.0.0.1' IDENTIFIED BY 'veskarin';
CREATE USER 'veskarin_long'@'127.0.0.1' IDENTIFIED BY '$long_password';
GRANT ALL ON veskarin_test.* TO 'veskarin'@'127.0.0.1' WITH GRANT OPTION;
GRANT SELECT ON veskarin_test.* TO 'veskarin_long'@'127.0.0.1';
SQL

# ODBC: drivers and data sources for the tests only.
multiarch=$(gcc -print-multiarch)
odbc_lib=/usr/lib/$multiarch/odbc
mkdir -p "$work/odbc"
# The drivers stay loaded until the process ends, so a leak checker can name what they keep.
cat >"$work/odbc/odbcinst.ini" <<INI
[PostgreSQL ANSI]
Description=PostgreSQL ODBC driver (ANSI version)
Driver=$odbc_lib/psqlodbca.so
DontDLClose=1

[MariaDB Unicode]
Description=MariaDB Connector/ODBC
Driver=$odbc_lib/libmaodbc.so
DontDLClose=1

[SQLite3]
Description=SQLite3 ODBC Driver
Driver=$odbc_lib/libsqlite3odbc.so
DontDLClose=1
INI
cat >"$work/odbc/odbc.ini" <<INI
[veskarin_pg]
Driver=PostgreSQL ANSI
Servername=127.0.0.1
Port=$pg_port
Database=veskarin_test

[veskarin_maria]
Driver=MariaDB Unicode
SERVER=127.0.0.1
PORT=$maria_port
DATABASE=veskarin_test

# No server listens on these ports: a stopped server.
[veskarin_pg_down]
Driver=PostgreSQL ANSI
Servername=127.0.0.1
Port=$(free_port)
Database=veskarin_test

[veskarin_maria_down]
Driver=MariaDB Unicode
SERVER=127.0.0.1
PORT=$(free_port)
DATABASE=veskarin_test

[veskarin_sqlite]
Driver=SQLite3
Database=$work/sqlite/veskarin_test.db
Timeout=5000
INI
mkdir -p "$work/sqlite" "$work/home"
: >"$work/home/.odbc.ini"
export ODBCSYSINI="$work/odbc"
export ODBCINI="$work/home/.odbc.ini"
export VESKARIN_TEST_WORKDIR="$work"
export VESKARIN_TEST_PG_PORT=$pg_port VESKARIN_TEST_PG_SOCKET_DIR="$work/pg" VESKARIN_TEST_PG_BIN="$pg_bin"
export VESKARIN_TEST_MARIA_PORT=$maria_port VESKARIN_TEST_MARIA_SOCKET="$work/maria/sock"
export VESKARIN_TEST_SQLITE_FILE="$work/sqlite/veskarin_test.db"
export QT_QPA_PLATFORM=offscreen
if [ $sanitize -eq 1 ]; then
  # Full stacks, so a leak inside a driver is matched by the driver frame that called it.
  export LSAN_OPTIONS="suppressions=$top/tests/lsan.supp:print_suppressions=0:fast_unwind_on_malloc=0"
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
fi

if [ ${#run[@]} -gt 0 ]; then
  "${run[@]}"
  exit $?
fi

# The programs speak Russian to the tests that compare their messages.
export VESKARIN_LANG=ru
ctest --test-dir "$build" --output-on-failure "$@"

if [ $# -eq 0 ] && [ $sanitize -eq 0 ] && [ -x fuzz/run.sh ]; then
  fuzz/run.sh 10
fi
