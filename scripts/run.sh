#!/usr/bin/env bash
# Builds Veskarin and starts it.
#
#   scripts/run.sh [program arguments...]
#
# Installs the Debian packages it misses, builds the program (into build/, or the folder named
# by VESKARIN_BUILD_DIR) and starts it in $XDG_DATA_HOME/veskarin.  The program does the rest:
# on its first start, finding no settings, it offers to make its own SQLite database there
# (the user ODBC data source "Veskarin", the tables, the sample responses) and writes the
# Veskarin.ini that later starts read.  Arguments go to the program:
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

# The program starts in its data folder, where it keeps the settings file of its embedded
# default: on a first start it offers to make that database itself.
data_home=${XDG_DATA_HOME:-$HOME/.local/share}/veskarin
mkdir -p "$data_home"
cd "$data_home"
exec "$build/app/veskarin" "$@"
