#!/usr/bin/env bash
# Records what veskarin-cli prints and writes, so that two builds can be compared byte for byte
# (scripts/compare_outputs.sh BEFORE AFTER).
#
#   scripts/record_outputs.sh [--shared DIR] [--no-db] BUILD_DIR OUT_DIR
#
# The file commands (blocks, load, calib, curve, write-fap) run over every response file of
# samples/, tests/core/fixtures/, tests/core/stationxml/ and the shared real data (DIR/realdata;
# DIR is --shared, else $VESKARIN_SHARED, else the folder "shared" beside the repository),
# every block of a file of several and every --format of a file without a header.  Then one
# database session per engine (SQLite, PostgreSQL, MariaDB, on private servers started by
# scripts/test_servers.sh; --no-db leaves them out), and the SQLite one again in English:
# init, store, list, export, redate, delete, and the ways to connect.
#
# OUT_DIR (absent or empty) gets one file per run: the command line, the exit status, stdout,
# stderr and the bytes of the file the run wrote.  Nothing in it depends on the day or the
# place of the recording: the inputs are copies with a fixed modification time, the clock's
# zone is UTC, the temporary folders are written @STAGE@ and @WORK@ and the servers' ports
# @PG_PORT@ and @MARIA_PORT@, and the load date a store takes from the clock is never printed
# (the clock only has to be later than every time the stored files give: any day from 2022 to
# 2599).
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)

shared=${VESKARIN_SHARED:-$(dirname "$top")/shared}
with_db=1
while [ $# -gt 0 ]; do
  case "$1" in
    --shared) shared=$2; shift 2 ;;
    --shared=*) shared=${1#--shared=}; shift ;;
    --no-db) with_db=0; shift ;;
    --) shift; break ;;
    -*) echo "unknown option: $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
[ $# -eq 2 ] || { echo "usage: $0 [--shared DIR] [--no-db] BUILD_DIR OUT_DIR" >&2; exit 2; }
build=$(cd "$1" && pwd)
out=$2

cli=$build/cli/veskarin-cli
[ -x "$cli" ] || cli=$(find "$build" -name veskarin-cli -type f -perm -u+x | LC_ALL=C sort | head -n 1)
[ -n "$cli" ] || { echo "no veskarin-cli under $build" >&2; exit 1; }
[ -d "$shared/realdata" ] || { echo "no shared real data in $shared/realdata" >&2; exit 1; }
if [ -e "$out" ] && [ -n "$(ls -A "$out")" ]; then
  echo "$out is not empty" >&2
  exit 1
fi
mkdir -p "$out"
out=$(cd "$out" && pwd)

export LC_ALL=C.UTF-8 TZ=UTC VESKARIN_LANG=ru
unset VESKARIN_PASSWORD LANG LANGUAGE

# The servers first: their start stops them again on every way out, and the stage folder's
# removal joins that once the folder is there.
work=
if [ $with_db -eq 1 ]; then
  . "$top/scripts/test_servers.sh"
  veskarin_start_test_servers >&2
fi
stop_all() {
  set +e
  [ -n "$work" ] && veskarin_stop_test_servers
  rm -rf "$stage"
}
# The inputs, copied under the names the runs give them (paths relative to the stage folder).
stage=$(mktemp -d /tmp/veskarin-record.XXXXXX)
trap stop_all EXIT
trap 'exit 130' INT TERM
scratch="$stage/.scratch"
mkdir -p "$stage/tests/core" "$stage/shared" "$scratch"
cp -r "$top/samples" "$stage/samples"
cp -r "$top/tests/core/fixtures" "$top/tests/core/stationxml" "$stage/tests/core/"
cp -r "$shared/realdata" "$stage/shared/realdata"
# A file without a header takes its time from the file.
find "$stage" -type f -exec touch -d '2020-01-02 03:04:05 UTC' {} +

runs=0

# Temporary folders and the servers' free ports as placeholders, the same in every recording
# (a driver's message names the port as "port N").
normalise() {
  if [ -n "$work" ]; then
    sed -e "s|$stage|@STAGE@|g" -e "s|$work|@WORK@|g" \
      -e "s/\bport $pg_port\b/port @PG_PORT@/g" -e "s/\bport $maria_port\b/port @MARIA_PORT@/g"
  else
    sed -e "s|$stage|@STAGE@|g"
  fi
}

# record NAME ARGS...: runs veskarin-cli ARGS in the stage folder into OUT_DIR/NAME.txt.  With
# `written=FILE` before it, the bytes of FILE (a path in the stage folder) go into the record
# too, and FILE is removed.
record() {
  local name=$1 rc=0
  shift
  local file="$out/$name.txt"
  mkdir -p "$(dirname "$file")"
  (cd "$stage" && "$cli" "$@") >"$scratch/stdout" 2>"$scratch/stderr" </dev/null || rc=$?
  {
    printf '$ veskarin-cli'
    printf ' %q' "$@" | normalise
    printf '\n=== exit %d\n=== stdout\n' "$rc"
    normalise <"$scratch/stdout"
    printf '\n=== stderr\n'
    normalise <"$scratch/stderr"
    if [ -n "${written:-}" ]; then
      if [ -f "$stage/$written" ]; then
        printf '\n=== file %s\n' "$written"
        cat "$stage/$written"
        rm -f "$stage/$written"
      else
        printf '\n=== no file %s\n' "$written"
      fi
    fi
  } >"$file"
  runs=$((runs + 1))
  last_rc=$rc
}

# ---- help texts, in both languages ----------------------------------------------------------

for lang in ru en; do
  record "help/$lang/usage" --lang "$lang" --help
  record "help/$lang/no-command" --lang "$lang"
  record "help/$lang/unknown-command" --lang "$lang" frobnicate
  for command in blocks load calib curve write-fap init list store export delete redate; do
    record "help/$lang/$command" --lang "$lang" "$command" --help
  done
done
record "help/bad-lang" --lang de --help

# ---- the file commands ----------------------------------------------------------------------

# The runs of one way to read a file (dir: where they go; the rest: --format F or nothing);
# read_rc is the exit status of its blocks.
record_reading() {
  local dir=$1
  shift
  local read=("$@") blocks b
  record "$dir/blocks" blocks "$file" "${read[@]}"
  read_rc=$last_rc
  if [ "$read_rc" -ne 0 ]; then
    # Refused: load once, for its message, in both languages.
    record "$dir/load" load "$file" "${read[@]}"
    record "$dir/load-en" --lang en load "$file" "${read[@]}"
    return 0
  fi
  blocks=$(grep -c . "$scratch/stdout" || true)
  if [ "$blocks" -le 1 ]; then
    record_block "$dir" 1 "${read[@]}"
  else
    # Without --block a file of several blocks is refused.
    record "$dir/load" load "$file" "${read[@]}"
    record "$dir/curve" curve "$file" "${read[@]}"
    for b in $(seq "$blocks"); do
      if [ "$b" -eq 1 ] || [ "$b" -eq "$blocks" ]; then
        record_block "$dir/block-$b" 1 "${read[@]}" --block "$b"
      else
        record_block "$dir/block-$b" 0 "${read[@]}" --block "$b"
      fi
    done
  fi
}

# record_block DIR ALL ARGS...: load, calib and the default curve; with ALL=1 also the load in
# English and the other forms of calib, curve and write-fap.
record_block() {
  local dir=$1 all=$2
  shift 2
  local a=("$@")
  record "$dir/load" load "$file" "${a[@]}"
  record "$dir/calib" calib "$file" "${a[@]}"
  record "$dir/curve" curve "$file" "${a[@]}"
  [ "$all" -eq 1 ] || return 0
  record "$dir/load-en" --lang en load "$file" "${a[@]}"
  record "$dir/calib-rad-nm" calib "$file" "${a[@]}" --freq 2.5 --calib-units nm/counts \
    --freq-units rad/sec
  record "$dir/calib-accel" calib "$file" "${a[@]}" --freq 0.2 --calib-units 'nm/counts*sec**2'
  record "$dir/curve-nm-displacement" curve "$file" "${a[@]}" --form nm --motion f
  record "$dir/curve-linear-acceleration" curve "$file" "${a[@]}" --linear --points 150 \
    --low 0.05 --high 12 --motion f2
  record "$dir/curve-precise" curve "$file" "${a[@]}" --precise --points 40
  record "$dir/curve-convert" curve "$file" "${a[@]}" --convert-motion --motion f --form nm \
    --low 0.01 --high 50 --points 25
  written=out.fap record "$dir/write-fap-kvq" write-fap "$file" "${a[@]}" --layout kvq -o out.fap
  written=out.fap record "$dir/write-fap-gse2" write-fap "$file" "${a[@]}" --layout gse2 \
    --station TST --channel HHZ --time '2019.07.08 09:10:11' --motion f2 --form nm -o out.fap
  written=out.fap record "$dir/write-fap-none" write-fap "$file" "${a[@]}" --layout none \
    --linear --points 60 --low 0.5 --high 30 --convert-motion -o out.fap
}

while IFS= read -r file; do
  record_reading "files/$file/read"
  if [ "$read_rc" -ne 0 ]; then
    # No header (or no reading at all): every answer of the format question.
    for format in sac fap-kvq fap-gse2; do
      record_reading "files/$file/format-$format" --format "$format"
    done
  fi
done < <(cd "$stage" && find samples tests shared -type f ! -name README.md ! -name '*.sh' \
           ! -name '*.list' ! -name '.git*' | LC_ALL=C sort)

# ---- the database sessions ------------------------------------------------------------------

# db_session NAME DSN USER PASSWORD [--lang L]: one session on an empty database, each step
# numbered.
db_session() {
  local engine=$1 dsn=$2 user=$3 password=$4 step=0
  local lang=("${@:5}")
  local conn=(odbc="$dsn" user="$user" password="$password" "${lang[@]}")
  # db NAME COMMAND ARGS...: a step with the session's connection; own NAME ARGS...: without.
  db() {
    own "$1" "$2" "${conn[@]}" "${@:3}"
  }
  own() {
    local name=$1
    shift
    step=$((step + 1))
    record "db/$engine/$(printf '%02d' "$step")-$name" "$@"
  }
  db init init
  db init-again init
  # SAC of each header layout (one stored twice), a header-less SAC with its codes, FAP of both layouts.
  db store-asterisk store samples/sac/XX.VSK.00.BHZ.2016.sac
  db store-twice store samples/sac/XX.VSK.00.BHZ.2016.sac
  db store-hash-closes store samples/sac/XX.VSK.00.BHZ.2021.sac
  db store-headerless store samples/sac/VSK_BHE.pz --format sac --network XX --station VSK \
    --channel BHE --location 00 --time '2021.06.01 00:00:00'
  db store-fap-kvq store samples/fap/XX.VSK.00.BHZ.2021.kvq.fap --network XX --location 00
  db store-two store samples/sac/XX.TMK.00.SHZ.2012.sac samples/sac/XX.TMK.00.SHZ.2018.sac
  db store-fap-gse2 store samples/fap/XX.TMK.00.SHZ.2018.gse2.fap --network XX --location 00
  db store-fap-gse2-headerless store samples/fap/TMK_SHE_shake_table.txt --format fap-gse2 \
    --network XX --station TMK --channel SHE --location 00 --time '2018.04.17 06:30:00' \
    --freq 2.0 --calib-units nm/counts --freq-units Hz
  db store-iris store shared/realdata/IU.ANMO.00.BHZ.sacpz
  db store-obspy store shared/realdata/IU_ANMO_00_BHZ.sacpz
  db store-nscl store shared/realdata/NZCRLZ_HHZ10.pz
  db store-gse2-real store shared/realdata/BSD__HH_Z.2000-06-19-0000_GSE
  db store-stationxml store tests/core/stationxml/IU_ANMO_BH.xml
  db store-one-block store shared/realdata/IU_ANMO_BH.sacpz --block 5 --network XY
  db store-fixtures store tests/core/fixtures/broadband_asterisk.sac \
    tests/core/fixtures/scherbaum_hash.sac tests/core/fixtures/iu_cor_10_bh1.sacpz
  # Over an existing interval, and a later file that takes the whole channel.
  db store-over store samples/sac/TMK_SHN.pz --format sac --network XX --station TMK \
    --channel SHZ --location 00 --time '2015.01.01 00:00:00' \
    --interval '2015.01.01 00:00:00 / 2019.01.01 00:00:00'
  db store-replaces-later store tests/core/fixtures/iu_cor_10_bh1.sacpz --network IU \
    --station ANMO --channel BH2 --location 10 --time '2013.01.01 00:00:00'
  db store-headerless-file-time store shared/realdata/SAC_PZs_KARC_BHZ --format sac \
    --network XX --station KARC --channel BHZ --location 00
  db store-sitechan-date store samples/sac/TMK_SHN.pz --format sac --network XX --station TMK \
    --channel SHN --location 10 --sitechan-date
  db store-refused store shared/realdata/resp/RESP.ANMO.IU.00.BHZ --format sac
  db store-missing store samples/sac/no-such-file.sac
  db store-bad-interval store samples/sac/TMK_SHN.pz --format sac --network XX --station TMK \
    --channel SHN --location 00 --interval 'not a time'

  db list-all list
  db list-network list --network XX
  db list-station list --station VSK
  db list-partial-station list --station VS
  db list-channel list --network IU --channel BHZ
  db list-location list --location 10
  db list-none list --network ZZ

  local vsk=(--network XX --station VSK --channel BHZ --location 00)
  written=export.out db export-sac export "${vsk[@]}" --start '2016.05.02 00:00:00' --view sac \
    -o export.out
  written=export.out db export-fap-kvq export "${vsk[@]}" --start '2021.06.01 00:00:00' \
    --view fap --layout kvq -o export.out
  written=export.out db export-fap-gse2 export --network XX --station TMK --channel SHZ \
    --location 00 --start '2018.04.17 06:30:00' --view fap --layout gse2 -o export.out
  written=export.out db export-fap-unchosen export "${vsk[@]}" --start '2021.06.01 00:00:00' \
    --view fap -o export.out
  written=export.out db export-sac-stationxml export --network IU --station ANMO --channel BH1 \
    --location 10 --start '2014.08.12 00:00:00' --view sac -o export.out
  written=export.out db export-no-fap export "${vsk[@]}" --start '2016.05.02 00:00:00' \
    --view fap --layout kvq -o export.out
  written=export.out db export-missing export "${vsk[@]}" --start '2001.01.01 00:00:00' \
    --view sac -o export.out

  local bhe=(--network XX --station VSK --channel BHE --location 00)
  db redate-close redate "${bhe[@]}" --start '2021.06.01 00:00:00' \
    --new-start '2021.06.02 00:00:00' --new-end '2022.01.01 00:00:00'
  db redate-open redate "${bhe[@]}" --start '2021.06.02 00:00:00' \
    --new-start '2021.06.03 12:00:00' --open
  db redate-reversed redate "${bhe[@]}" --start '2021.06.03 12:00:00' \
    --new-start '2021.06.03 12:00:00' --new-end '2020.01.01 00:00:00'
  db redate-overlap redate "${vsk[@]}" --start '2021.06.01 00:00:00' \
    --new-start '2015.01.01 00:00:00' --open
  db redate-missing redate "${bhe[@]}" --start '1999.01.01 00:00:00' \
    --new-start '1999.01.02 00:00:00' --open

  db delete-fap delete "${vsk[@]}" --start '2021.06.01 00:00:00' --field fap
  db delete-sac delete --network XX --station TMK --channel SHZ --location 00 \
    --start '2018.04.17 06:30:00' --field sac
  db delete-row delete --network IU --station ANMO --channel BHZ --location 00 \
    --start '2012.03.12 20:28:00'
  db delete-missing delete "${bhe[@]}" --start '1999.01.01 00:00:00'

  db list-after list
  db list-after-station list --station TMK

  # The other ways to connect, and two that fail.
  VESKARIN_PASSWORD=$password own connect-dsn list --dsn "$dsn" --user "$user" "${lang[@]}" \
    --station VSK
  own connect-wrong-password list odbc="$dsn" user="$user" password=wrong "${lang[@]}"
  own connect-no-source list odbc=veskarin_no_such_source user= password= "${lang[@]}"
  db connect-lock-wait list --lock-wait 3 --station TMK
}

if [ $with_db -eq 1 ]; then
  db_session sqlite veskarin_sqlite '' ''
  db_session postgresql veskarin_pg veskarin veskarin
  db_session mariadb veskarin_maria veskarin veskarin
  # The same in English, on an SQLite database of its own.
  rm -f "$VESKARIN_TEST_SQLITE_FILE"
  db_session sqlite-en veskarin_sqlite '' '' --lang en
fi

echo "$runs runs recorded in $out"
