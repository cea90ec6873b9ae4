#!/bin/sh
# Stores the sample responses in a database through the companion program:
#
#   samples/store.sh VESKARIN-CLI CONNECTION...
#
# for example  samples/store.sh build/cli/veskarin-cli odbc=Veskarin user= password=
# The database gets its tables first (every question answered "yes").  Files with a header
# bring their own codes and times; the others are given them here.  Stores in a database
# that already holds these channels are decided as the interval dialog would propose.
set -eu

[ $# -ge 2 ] || { echo "usage: $0 VESKARIN-CLI CONNECTION..." >&2; exit 2; }
cli=$1
shift
here=$(cd "$(dirname "$0")" && pwd)

"$cli" init "$@" >/dev/null

# Broadband station VSK: the first digitizer from 2016, the second from 2021 (the store
# closes the first interval), the table of the second in the KVQ layout, the east component.
"$cli" store "$@" "$here/sac/XX.VSK.00.BHZ.2016.sac" "$here/sac/XX.VSK.00.BHZ.2021.sac"
"$cli" store "$@" "$here/fap/XX.VSK.00.BHZ.2021.kvq.fap" --network XX --location 00
"$cli" store "$@" "$here/sac/VSK_BHE.pz" --format sac \
  --network XX --station VSK --channel BHE --location 00 --time "2021.06.01 00:00:00"

# Short-period station TMK: the same for its vertical, the table in the GSE2 layout, the north
# component, and the east one measured on a shaking table.
"$cli" store "$@" "$here/sac/XX.TMK.00.SHZ.2012.sac" "$here/sac/XX.TMK.00.SHZ.2018.sac"
"$cli" store "$@" "$here/fap/XX.TMK.00.SHZ.2018.gse2.fap" --network XX --location 00
"$cli" store "$@" "$here/sac/TMK_SHN.pz" --format sac \
  --network XX --station TMK --channel SHN --location 00 --time "2018.04.17 06:30:00"
"$cli" store "$@" "$here/fap/TMK_SHE_shake_table.txt" --format fap-gse2 \
  --network XX --station TMK --channel SHE --location 00 --time "2018.04.17 06:30:00"
