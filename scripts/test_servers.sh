# Sourced by scripts/test.sh and scripts/record_outputs.sh: private PostgreSQL and MariaDB
# servers on free loopback ports in a temporary directory, and ODBC data sources for them and
# for an SQLite file beside them.
#
#   veskarin_start_test_servers   starts both servers and writes the ODBC files; from then on
#                                 every way out of the calling script stops them again
#   veskarin_stop_test_servers    stops them and removes the directory
#
# After the start: $work is the directory; the data sources veskarin_pg, veskarin_maria and
# veskarin_sqlite (login veskarin, password veskarin) reach the database veskarin_test;
# veskarin_pg_down and veskarin_maria_down name ports no server listens on.  ODBCSYSINI,
# ODBCINI and the VESKARIN_TEST_* variables the tests read are exported.

free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()'
}

veskarin_stop_test_servers() {
  set +e
  if [ "${pg_started:-0}" -eq 1 ]; then
    runuser -u postgres -- "$pg_bin/pg_ctl" -D "$work/pg/data" -m immediate stop >/dev/null 2>&1
  fi
  if [ -n "${maria_pid:-}" ]; then
    kill "$maria_pid" 2>/dev/null
    for _ in $(seq 50); do kill -0 "$maria_pid" 2>/dev/null || break; sleep 0.2; done
    kill -9 "$maria_pid" 2>/dev/null
  fi
  [ -n "${work:-}" ] && rm -rf "$work"
}

veskarin_start_test_servers() {
  work=$(mktemp -d /tmp/veskarin-test.XXXXXX)
  chmod 755 "$work"
  pg_bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
  pg_started=0
  maria_pid=
  trap veskarin_stop_test_servers EXIT INT TERM

  # A login whose password is longer than the 63 characters of the other settings.
  long_password=$(printf 'p%.0s' $(seq 100))

  # PostgreSQL: the server refuses to run as root, so the cluster belongs to postgres.
  pg_port=$(free_port)
  pg_silent_port=$(free_port)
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

# A port the test that uses it listens on without ever answering: a server that hangs.
[veskarin_pg_silent]
Driver=PostgreSQL ANSI
Servername=127.0.0.1
Port=$pg_silent_port
Database=veskarin_test
pqopt=connect_timeout=2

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
  export VESKARIN_TEST_PG_SILENT_PORT=$pg_silent_port
  export VESKARIN_TEST_PG_PORT=$pg_port VESKARIN_TEST_PG_SOCKET_DIR="$work/pg" VESKARIN_TEST_PG_BIN="$pg_bin"
  export VESKARIN_TEST_MARIA_PORT=$maria_port VESKARIN_TEST_MARIA_SOCKET="$work/maria/sock"
  export VESKARIN_TEST_SQLITE_FILE="$work/sqlite/veskarin_test.db"
}
