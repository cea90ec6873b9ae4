#!/usr/bin/env bash
# Builds Veskarin and starts it.
#
#   scripts/run.sh [program arguments...]
#
# Installs the Debian packages it misses and builds the program (into build/, or the folder
# named by VESKARIN_BUILD_DIR).  On first use it makes the embedded default: a SQLite database
# of the user's, a user ODBC data source "Veskarin" for it (SQLite3 driver), and a working
# folder, $XDG_DATA_HOME/veskarin, whose Veskarin.ini names that data source.  The program then
# starts in that folder, so its own start-up finds the settings there.  On the first start,
# before the database exists, it offers to store the sample responses of samples/ in it
# (VESKARIN_SAMPLES=yes or no answers without asking; without a terminal the answer is yes);
# otherwise the program asks to create its tables.  Arguments go to the program:
#
#   scripts/run.sh odbc=seismic user=operator password=secret ARU:BHZ:00
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
. scripts/packages.sh

veskarin_ensure_packages "${VESKARIN_BUILD_PACKAGES[@]}"

build=${VESKARIN_BUILD_DIR:-build}
case "$build" in /*) ;; *) build="$top/$build" ;; esac
jobs=${VESKARIN_JOBS:-$(nproc)}
[ "$jobs" -gt 2 ] && jobs=2
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j "$jobs" --target veskarin veskarin-cli

# ---- the embedded default ----------------------------------------------------------------
data_home=${XDG_DATA_HOME:-$HOME/.local/share}/veskarin
mkdir -p "$data_home"
database="$data_home/veskarin.db"

# The SQLite3 driver, registered by its package; registered here where that did not happen.
if ! odbcinst -q -d -n SQLite3 >/dev/null 2>&1; then
  driver=$(ls /usr/lib/*/odbc/libsqlite3odbc.so 2>/dev/null | head -n 1)
  if [ -n "$driver" ] && [ "$(id -u)" -eq 0 ]; then
    printf '[SQLite3]\nDescription=SQLite3 ODBC Driver\nDriver=%s\nSetup=%s\n' "$driver" "$driver" \
      | odbcinst -i -d -r >/dev/null
  fi
fi

# The user data source, made once; one the user has changed since is left as it is.
if ! odbcinst -q -s -h -n Veskarin >/dev/null 2>&1; then
  printf '[Veskarin]\nDescription=Veskarin: the embedded default database\nDriver=SQLite3\nDatabase=%s\nTimeout=5000\n' \
    "$database" | odbcinst -i -s -h -r >/dev/null
  echo "Made the user ODBC data source Veskarin ($database)"
fi

if [ ! -f "$data_home/Veskarin.ini" ]; then
  printf '[DATABASE]\r\nODBC=Veskarin\r\nUSER=\r\nPASSWORD=\r\n' >"$data_home/Veskarin.ini"
fi

# The sample responses, offered once: into the database file the data source still names, and
# only before that file exists.
if [ ! -e "$database" ] && odbcinst -q -s -h -n Veskarin 2>/dev/null | grep -qxF "Database=$database"; then
  answer=${VESKARIN_SAMPLES:-}
  if [ -z "$answer" ]; then
    if [ -t 0 ]; then
      read -r -p "Store the sample responses (samples/) in the new database? [Y/n] " answer || answer=n
    else
      answer=yes
    fi
  fi
  case "$answer" in
    [nN]*) ;;
    *) samples/store.sh "$build/cli/veskarin-cli" odbc=Veskarin user= password= \
         || echo "The samples were not all stored; the program starts all the same." >&2 ;;
  esac
fi

cd "$data_home"
exec "$build/app/veskarin" "$@"
