#!/usr/bin/env bash
# first_start_test.sh BUILD-DIR [SHOTS-DIR]
#
# The package as a new user meets it: made from BUILD-DIR with CPack, unpacked with dpkg -x
# into a scratch root, then run as the unprivileged user "nobody" with an empty home and the
# machine's own ODBC drivers, on a private X server (Xvfb on a free display) with the openbox
# window manager, driven by real key events (xdotool).  The first start asks to make the
# program's own database; Yes, and Yes to the samples, and the window shows a stored row;
# Alt+F4 closes it, and the next start connects at once.  Screenshots go to SHOTS-DIR (default:
# BUILD-DIR/first-start).  The actions from the first start to a browsable stored row are
# counted and printed.
set -euo pipefail
build=$1
shots=${2:-$build/first-start}
. "$(cd "$(dirname "$0")" && pwd)/scratch.sh"
veskarin_scratch veskarin-first-start
fail() {
  echo "FAIL: $*" >&2
  cat "$work"/*.log >&2 2>/dev/null
  exit 1
}
mkdir -p "$shots"

(cd "$build" && cpack -G DEB -B "$work/pkg") >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; exit 1; }
dpkg -x "$work"/pkg/veskarin_*.deb "$work/root"
usr=$work/root/usr
grep -q '^\[SQLite3\]' /etc/odbcinst.ini || fail "the SQLite3 ODBC driver is not registered in /etc/odbcinst.ini"

# The user: nobody, with a fresh home that holds nothing.
user=nobody
home=$work/home
mkdir -p "$home" "$work/run"
chmod 755 "$work"
chown "$user": "$home" "$work/run"
chmod 700 "$work/run"
# unixODBC finds the user's data sources under the home of the password database, which for
# nobody is /nonexistent: ODBCINI names the file in the fresh home instead.
as_user() {
  env -i PATH=/usr/bin:/bin HOME="$home" USER="$user" LANG=ru_RU.UTF-8 DISPLAY="$DISPLAY" \
    ODBCINI="$home/.odbc.ini" \
    XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=xcb \
    setpriv --reuid="$user" --regid=nogroup --clear-groups "$@"
}

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; fail "Xvfb did not start"; }
export DISPLAY=:$(cat "$work/display")
openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q WINDOW && break
  sleep 0.1
done

# The visible window whose title begins with $1, waited for; its id.  (xdotool's own name
# search is a regular expression in the C locale, which Cyrillic titles defeat.)
find_window() {
  local id
  for id in $(xdotool search --onlyvisible --name . 2>/dev/null); do
    [[ "$(xdotool getwindowname "$id" 2>/dev/null)" == "$1"* ]] && { echo "$id"; return 0; }
  done
  return 1
}
wait_window() {
  local id
  for _ in $(seq 150); do
    id=$(find_window "$1") && { sleep 0.5; echo "$id"; return 0; }
    sleep 0.2
  done
  xdotool search --onlyvisible --name . getwindowname %@ >&2 2>/dev/null || true
  fail "no window \"$1\""
}
shot() { xwd -silent -id "$1" | xwdtopnm 2>/dev/null | pnmtopng >"$shots/$2"; }

# ---- the first start ------------------------------------------------------------------------
(cd "$home" && as_user "$usr/bin/veskarin") >"$work/first.log" 2>&1 &
pids+=($!)
actions=1   # starting the program, from the menu or a terminal
question=$(wait_window "Первый запуск")
shot "$question" 1-question.png
xdotool key Return   # "Да", the default button of the focused box
actions=$((actions + 1))
samples=$(wait_window "Первый запуск")
[ "$samples" != "$question" ] || sleep 1
shot "$samples" 2-samples.png
xdotool key Return                          # "Да" to the samples
actions=$((actions + 1))
main=$(wait_window "Veskarin (v2014.03.03) DSN: Veskarin")
shot "$main" 3-main-window.png
echo "actions from the first start to a browsable stored row: $actions"
[ $actions -le 5 ] || fail "$actions actions"

[ -f "$home/.local/share/veskarin/veskarin.db" ] || fail "no database in the user's data folder"
grep -q '^ODBC=Veskarin' "$home/Veskarin.ini" || fail "no Veskarin.ini in the start folder"
grep -q '^\[Veskarin\]' "$home/.odbc.ini" || fail "no user data source Veskarin"
[ "$(stat -c %U "$home/.local/share/veskarin/veskarin.db")" = "$user" ] || fail "the database is not the user's"

# Alt+F4: the window manager closes the window, which ends the program.
xdotool key alt+F4
for _ in $(seq 50); do pgrep -u "$user" -x veskarin >/dev/null || break; sleep 0.2; done
pgrep -u "$user" -x veskarin >/dev/null && fail "the program did not end after Alt+F4"

# ---- the next start: connected at once, no question ------------------------------------------
(cd "$home" && as_user "$usr/bin/veskarin") >"$work/second.log" 2>&1 &
pids+=($!)
main=$(wait_window "Veskarin (v2014.03.03) DSN: Veskarin")
shot "$main" 4-next-start.png
if find_window "Первый запуск" >/dev/null; then
  fail "the next start asked again"
fi
xdotool key alt+F4
wait_ended() {
  for _ in $(seq 50); do pgrep -u "$user" -x veskarin >/dev/null || return 0; sleep 0.2; done
  fail "the program did not end after Alt+F4"
}
wait_ended

# ---- the program's own database found again, in a start in / -------------------------------
# The user re-dates a sample's row; the settings file goes, and the program starts in / as the
# desktop entry starts it (nobody cannot write there).
cli() { (cd / && as_user "$usr/bin/veskarin-cli" "$@"); }
cli redate odbc=Veskarin user= password= --network XX --station VSK --channel BHE --location 00 \
  --start "2021.06.01 00:00:00" --new-start "2022.03.04 05:06:07" --open >"$work/redate.log" 2>&1 \
  || fail "the companion could not re-date the row"
rows=$(cli list odbc=Veskarin user= password=)
[[ "$rows" == *"2022.03.04 05:06:07"* ]] || fail "the re-dated row is not listed: $rows"
rm "$home/Veskarin.ini"
(cd / && as_user "$usr/bin/veskarin") >"$work/third.log" 2>&1 &
pids+=($!)
offer=$(wait_window "Первый запуск")
shot "$offer" 5-existing-database.png
xdotool key Return   # "Да": connect to it
main=$(wait_window "Veskarin (v2014.03.03) DSN: Veskarin")
shot "$main" 6-existing-database-window.png
find_window "Первый запуск" >/dev/null && fail "the samples were offered over the user's rows"
[ "$(cli list odbc=Veskarin user= password=)" = "$rows" ] || fail "the rows changed: $(cli list odbc=Veskarin user= password=)"
grep -q '^ODBC=Veskarin' "$home/.config/veskarin/Veskarin.ini" \
  || fail "no Veskarin.ini in the user's settings folder"
[ -e /Veskarin.ini ] && fail "a Veskarin.ini in /"
xdotool key alt+F4
wait_ended

# The next start in / connects at once, and the companion in / reads the same settings.
(cd / && as_user "$usr/bin/veskarin") >"$work/fourth.log" 2>&1 &
pids+=($!)
main=$(wait_window "Veskarin (v2014.03.03) DSN: Veskarin")
find_window "Первый запуск" >/dev/null && fail "the start in / asked again"
xdotool key alt+F4
wait_ended
[ "$(cli list)" = "$rows" ] || fail "veskarin-cli list without a data source: $(cli list 2>&1)"
echo "package_first_start: all good (screenshots in $shots)"
