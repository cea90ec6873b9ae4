#!/bin/bash
# Stores the sample responses in a database through the companion program:
#
#   store.sh VESKARIN-CLI CONNECTION...
#
# for example  /usr/share/veskarin/samples/store.sh veskarin-cli odbc=Veskarin user= password=
# The database gets its tables first (every question answered "yes").  The files go in in the
# order of samples.list, which the program's own first start reads too; stores in a database
# that already holds these channels are decided as the interval dialog would propose.
set -eu

[ $# -ge 2 ] || { echo "usage: $0 VESKARIN-CLI CONNECTION..." >&2; exit 2; }
cli=$1
shift
here=$(cd "$(dirname "$0")" && pwd)

"$cli" init "$@" >/dev/null

while IFS='|' read -r file format network station channel location time; do
  case "$file" in '' | '#'*) continue ;; esac
  options=()
  [ -n "$format" ] && options+=(--format "$format")
  [ -n "$network" ] && options+=(--network "$network")
  [ -n "$station" ] && options+=(--station "$station")
  [ -n "$channel" ] && options+=(--channel "$channel")
  [ -n "$location" ] && options+=(--location "$location")
  [ -n "$time" ] && options+=(--time "$time")
  "$cli" store "$@" "$here/$file" "${options[@]}"
done <"$here/samples.list"
