#!/usr/bin/env bash
# samples_test.sh VESKARIN-CLI SAMPLES-DIR
set -euo pipefail
cli=$1
samples=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/odbc_sqlite.sh"
work=$(mktemp -d /tmp/veskarin-samples.XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# file, --format for a header-less file, the fields the load shows, CALIB at 1 Hz in nm/counts*sec
while IFS='|' read -r file format fields calib; do
  [ -n "$file" ] || continue
  args=()
  [ -n "$format" ] && args=(--format "$format")
  # a header-less file takes its time from the file's modification, so only its codes count
  lines=5
  [ -n "$format" ] && lines=4
  shown=$("$cli" load "$samples/$file" "${args[@]}" | head -n $lines | tr '\n' ' ')
  [ "${shown% }" = "$fields" ] || fail "$file shows '${shown% }', expected '$fields'"
  value=$("$cli" calib "$samples/$file" "${args[@]}")
  [ "$value" = "$calib" ] || fail "$file: CALIB $value, expected $calib"
done <<'TABLE'
sac/XX.VSK.00.BHZ.2016.sac||network=XX station=VSK channel=BHZ location=00 time=2016.05.02 00:00:00|1.58946
sac/XX.VSK.00.BHZ.2021.sac||network=XX station=VSK channel=BHZ location=00 time=2021.06.01 00:00:00|0.397365
sac/VSK_BHE.pz|sac|network= station= channel= location=|0.397365
sac/XX.TMK.00.SHZ.2012.sac||network=XX station=TMK channel=SHZ location=00 time=2012.09.01 00:00:00|7.99355
sac/XX.TMK.00.SHZ.2018.sac||network=XX station=TMK channel=SHZ location=00 time=2018.04.17 06:30:00|4.83355
sac/TMK_SHN.pz|sac|network= station= channel= location=|4.83355
fap/XX.VSK.00.BHZ.2021.kvq.fap||network= station=VSK channel=BHZ location= time=2021.06.01 00:00:00|0.397365
fap/XX.VSK.00.BHZ.2021.gse2.fap||network= station=VSK channel=BHZ location= time=2021.06.01 00:00:00|0.397365
fap/XX.TMK.00.SHZ.2018.kvq.fap||network= station=TMK channel=SHZ location= time=2018.04.17 06:30:00|4.83355
fap/XX.TMK.00.SHZ.2018.gse2.fap||network= station=TMK channel=SHZ location= time=2018.04.17 06:30:00|4.83355
fap/TMK_SHE_shake_table.txt|fap-gse2|network= station= channel= location=|4.9631
TABLE

# The tables agree with the pole-zero sets they were computed from along their whole range:
# the curve of each table read back equals the curve of the set at the table's frequencies.
for pair in "XX.VSK.00.BHZ.2021 0.01 20" "XX.TMK.00.SHZ.2018 0.1 40"; do
  set -- $pair
  want=$("$cli" curve "$samples/sac/$1.sac" --low "$2" --high "$3" --points 20 --form nm)
  for layout in kvq gse2; do
    got=$("$cli" curve "$samples/fap/$1.$layout.fap" --form nm)
    # seven significant digits after two roundings through 1e18 / A
    if ! paste <(echo "$want") <(echo "$got") | awk '
        { if ($1 != $4 || ($2 - $5) > 2e-6 * $2 || ($5 - $2) > 2e-6 * $2) bad++ }
        END { exit (NR > 0 && bad == 0) ? 0 : 1 }'; then
      fail "$1.$layout.fap does not match its pole-zero set"
    fi
  done
done

# store.sh fills a fresh database as the README says: two intervals for each vertical, the
# second closing the first, the tables filling in the later rows.
veskarin_private_sqlite "$work/samples.db"
"$samples/store.sh" "$cli" odbc=samples user= password= >"$work/store.log" 2>&1 \
  || { cat "$work/store.log" >&2; fail "store.sh failed"; }
"$cli" list odbc=samples user= password= | cut -f1-7 >"$work/list.txt"
cat >"$work/expected.txt" <<'LIST'
XX	TMK	SHE	00	2018.04.17 06:30:00		FAP
XX	TMK	SHN	00	2018.04.17 06:30:00		SAC
XX	TMK	SHZ	00	2012.09.01 00:00:00	2018.04.17 06:30:00	SAC
XX	TMK	SHZ	00	2018.04.17 06:30:00		SAC+FAP
XX	VSK	BHE	00	2021.06.01 00:00:00		SAC
XX	VSK	BHZ	00	2016.05.02 00:00:00	2021.06.01 00:00:00	SAC
XX	VSK	BHZ	00	2021.06.01 00:00:00		SAC+FAP
LIST
diff -u "$work/expected.txt" "$work/list.txt" >&2 || fail "the stored samples differ"

[ $failures -eq 0 ] || exit 1
echo "samples: all good"
