# Sourced by the package tests: a private ODBC setup with one SQLite data source "samples" on
# the database file $1.  Sets ODBCSYSINI and ODBCINI.
veskarin_private_sqlite() {
  local dir db=$1 driver
  dir=$(dirname "$db")
  driver=$(ls /usr/lib/*/odbc/libsqlite3odbc.so 2>/dev/null | head -n 1)
  [ -n "$driver" ] || { echo "the SQLite3 ODBC driver (libsqliteodbc) is not installed" >&2; return 1; }
  printf '[SQLite3]\nDriver=%s\n' "$driver" >"$dir/odbcinst.ini"
  printf '[samples]\nDriver=SQLite3\nDatabase=%s\nTimeout=5000\n' "$db" >"$dir/odbc.ini"
  export ODBCSYSINI=$dir ODBCINI=$dir/odbc.ini
}
