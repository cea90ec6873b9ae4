#!/bin/sh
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

# An empty field gives no option: ${x:+--option "$x"} is the option and its value, or nothing.
while IFS='|' read -r file format network station channel location time; do
  case "$file" in '' | '#'*) continue ;; esac
  "$cli" store "$@" "$here/$file" ${format:+--format "$format"} ${network:+--network "$network"} \
    ${station:+--station "$station"} ${channel:+--channel "$channel"} \
    ${location:+--location "$location"} ${time:+--time "$time"}
done <"$here/samples.list"
