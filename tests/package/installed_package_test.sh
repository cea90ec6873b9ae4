#!/usr/bin/env bash
# installed_package_test.sh BUILD-DIR
#
# Makes the Debian package from BUILD-DIR with CPack (the build's programs must be built),
# unpacks it into a scratch root with dpkg -x and tests the unpacked copy.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/odbc_sqlite.sh"
. "$here/scratch.sh"
veskarin_scratch veskarin-package
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# ---- the package --------------------------------------------------------------------------------
(cd "$build" && cpack -G DEB -B "$work/pkg") >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; exit 1; }
deb=$(ls "$work"/pkg/veskarin_*.deb)
[ "$(dpkg-deb -f "$deb" Package)" = veskarin ] || fail "package name"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libqt6printsupport6 libodbc2 libodbcinst2; do
  [[ "$depends" == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done
recommends=$(dpkg-deb -f "$deb" Recommends)
for driver in odbc-postgresql odbc-mariadb libsqliteodbc unixodbc; do
  [[ "$recommends" == *"$driver"* ]] || fail "Recommends lacks $driver: $recommends"
done
[[ "$(dpkg-deb -f "$deb" Maintainer)" == "Veskarin developers <"*">" ]] \
  || fail "Maintainer: $(dpkg-deb -f "$deb" Maintainer)"

root=$work/root
dpkg -x "$deb" "$root"
usr=$root/usr

# ---- its files ----------------------------------------------------------------------------------
desktop=$usr/share/applications/veskarin.desktop
grep -qx 'Name=Veskarin' "$desktop" || fail "desktop entry without Name=Veskarin"
# Cyrillic letters begin with the bytes D0 or D1 in UTF-8: the default comment is English, its
# Russian translation beside it.
LC_ALL=C grep -q $'^Comment=.*[\xd0\xd1]' "$desktop" && fail "the desktop entry's default comment is not English"
LC_ALL=C grep -q '^Comment=[A-Z]' "$desktop" || fail "desktop entry without an English comment"
LC_ALL=C grep -q $'^Comment\\[ru\\]=.*[\xd0\xd1]' "$desktop" || fail "desktop entry without a Russian comment"
# A desktop start runs in a folder of its own choosing: the entry names it.
grep -qx 'Path=/' "$desktop" || fail "desktop entry without Path=/"
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[ -x "$usr/bin/$exec_name" ] || fail "desktop entry starts $exec_name, which the package lacks"
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -f "$usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon $icon"
for size in 16 22 24 32 48 64 128 256; do
  png=$usr/share/icons/hicolor/${size}x${size}/apps/$icon.png
  # the PNG header holds width and height as big-endian 32-bit numbers at bytes 16 to 23
  dims=$(od -An -tu1 -j16 -N8 "$png" 2>/dev/null | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }')
  [ "$dims" = "${size}x${size}" ] || fail "icon $png is '$dims'"
done
grep -q '^License: Expat' "$usr/share/doc/veskarin/copyright" || fail "the copyright file names no MIT (Expat) licence"
# The documents compressed, as Debian's policy wants; the README is the installed user's, and
# every installed path it names is in the package.
doc=$usr/share/doc/veskarin
for file in README.md CHANGELOG.md; do
  [ -f "$doc/$file.gz" ] || fail "no $file.gz in /usr/share/doc/veskarin"
  [ -e "$doc/$file" ] && fail "$file is not compressed"
done
readme=$(zcat "$doc/README.md.gz" 2>/dev/null)
[[ "$readme" == *"~/.config/veskarin/Veskarin.ini"* ]] || fail "the installed README does not tell of the user's settings file"
for path in $(grep -o '/usr/share/[A-Za-z0-9_./-]*[A-Za-z0-9_]' <<<"$readme" | sort -u); do
  [ -e "$root$path" ] || fail "the installed README names $path, which the package lacks"
done
grep -q 'docs/\|screenshots/' <<<"$readme" && fail "the installed README points into the source tree"
# Manual pages in English and Russian, each with a NAME line whatis and apropos can read.
for dir in man1 ru/man1; do
  for page in veskarin veskarin-cli; do
    man_file=$usr/share/man/$dir/$page.1.gz
    [ -f "$man_file" ] || { fail "no manual page $dir/$page"; continue; }
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$man_file" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "manual page $dir/$page: $warnings"
    if [ "$dir" = man1 ]; then
      # The English pages read whole in the C locale: no Cyrillic, which prints blank there.
      warnings=$(env -u LC_ALL LANG=C MANWIDTH=80 man --warnings -l "$man_file" 2>&1 >/dev/null)
      [ -z "$warnings" ] || fail "manual page $dir/$page under LANG=C: $warnings"
      LC_ALL=C zgrep -q $'[\xd0\xd1]' "$man_file" && fail "the English manual page $page holds Cyrillic"
    fi
    lexgrog "$man_file" | grep -q "\"$page - " || fail "manual page $dir/$page has no NAME line: $(lexgrog "$man_file")"
  done
done
# whatis and apropos over an index of the unpacked pages, in English and in a Russian locale
# (made privately with localedef, since the machine may have none)
mandb -q -u -c "$usr/share/man" >/dev/null 2>&1 || true
mkdir -p "$work/locale"
localedef -i ru_RU -f UTF-8 "$work/locale/ru_RU.UTF-8" >/dev/null 2>&1 || fail "localedef ru_RU.UTF-8"
man_k() { LOCPATH=$work/locale LANGUAGE= LC_ALL= LANG=$1 MANPATH=$usr/share/man man -k "$2" 2>&1; }
while read -r lang page description; do
  man_k "$lang" veskarin | grep -q "^$page (1) *- $description" \
    || fail "man -k veskarin in $lang: $(man_k "$lang" veskarin)"
done <<'PAGES'
C.UTF-8 veskarin instrument responses of seismic
C.UTF-8 veskarin-cli command-line companion
ru_RU.UTF-8 veskarin отклики сейсмических
ru_RU.UTF-8 veskarin-cli спутник программы
PAGES
man_k C.UTF-8 seismic | grep -q '^veskarin (1)' || fail "apropos seismic finds no veskarin"
[ -f "$usr/share/veskarin/samples/samples.list" ] || fail "no samples in /usr/share/veskarin/samples"
[ -f "$usr/share/veskarin/guide/guide.ru.html" ] || fail "no rendered guide"
grep -q '<table>' "$usr/share/veskarin/guide/guide.ru.html" || fail "the rendered guide lost its table"
for png in $(grep -o 'src="[^"]*"' "$usr/share/veskarin/guide/guide.ru.html" | sed 's/src="//; s/"$//'); do
  [ -f "$usr/share/veskarin/guide/$png" ] || fail "the guide shows $png, which the package lacks"
done
for program in veskarin veskarin-cli; do
  # installed programs find their libraries on the system, never in a build tree
  if readelf -d "$usr/bin/$program" | grep -Eq 'RPATH|RUNPATH'; then
    fail "$program carries a library path: $(readelf -d "$usr/bin/$program" | grep -E 'RPATH|RUNPATH')"
  fi
  if ldd "$usr/bin/$program" | grep -q 'not found'; then
    fail "$program misses libraries: $(ldd "$usr/bin/$program" | grep 'not found')"
  fi
done

# ---- --help and --version, with no display ----------------------------------------------------
help=$(env -u DISPLAY -u WAYLAND_DISPLAY VESKARIN_LANG=ru "$usr/bin/veskarin-cli" --help) \
  || fail "veskarin-cli --help exits with an error"
[[ "$help" == *"Использование: veskarin-cli [--lang en|ru] КОМАНДА"* ]] || fail "veskarin-cli --help: $help"
for program in veskarin veskarin-cli; do
  version=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$usr/bin/$program" --version) \
    || fail "$program --version exits with an error"
  [[ "$version" == "$program 2014.03.03 ("*")" ]] || fail "$program --version: $version"
done
help=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$usr/bin/veskarin" --help) \
  || fail "veskarin --help exits with an error"
[[ "$help" == *"odbc="*"--version"* ]] || fail "veskarin --help: $help"
# The window without a display: one line and status 1, no abort.
status=0
said=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM VESKARIN_LANG=en "$usr/bin/veskarin" 2>&1) || status=$?
[ $status -eq 1 ] || fail "veskarin without a display exits with $status"
[ "$(printf '%s\n' "$said" | wc -l)" -eq 1 ] && [[ "$said" == "veskarin: "*"display"* ]] \
  || fail "veskarin without a display says: $said"
status=0
said=$(env -u DISPLAY VESKARIN_LANG=en "$usr/bin/veskarin" --lang=en --frobnicate 2>&1) || status=$?
[ $status -eq 2 ] && [[ "$said" == "veskarin: unknown option --frobnicate"*"Usage: veskarin"* ]] \
  || fail "veskarin --frobnicate ($status): $said"

# ---- the window ---------------------------------------------------------------------------------
# The packaged examples go into a fresh SQLite database through the packaged companion; the
# program then starts on a real X server with the connection on its command line.
veskarin_private_sqlite "$work/samples.db"
"$usr/share/veskarin/samples/store.sh" "$usr/bin/veskarin-cli" odbc=samples user= password= \
  >"$work/store.log" 2>&1 || { cat "$work/store.log" >&2; fail "the packaged store.sh failed"; }

mkdir -p "$work/x" "$work/cwd" "$work/etc"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/x/display" 2>"$work/x/log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/x/display" ] && break; sleep 0.1; done
[ -s "$work/x/display" ] || { cat "$work/x/log" >&2; exit 1; }
export DISPLAY=:$(cat "$work/x/display")
unset QT_QPA_PLATFORM
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime VESKARIN_SYSTEM_DIR=$work/etc
mkdir -p -m 700 "$XDG_RUNTIME_DIR"

# The titles of the program's top-level windows on the server, one a line, sorted.
program_windows() {
  LC_ALL=C.UTF-8 xwininfo -root -tree | sed -n 's/^ *0x[0-9a-f]* "\(.*\)": ("veskarin" "veskarin").*/\1/p' | sort
}

# Starts the program with ARGS, waits until its windows are up and have stayed the same for a
# second, then ends it; the windows it showed are in $work/windows.
run_window() {
  (cd "$work/cwd" && exec "$usr/bin/veskarin" "$@") >"$work/window.log" 2>&1 &
  local pid=$! before="" now="" stable=0
  pids+=($pid)
  for _ in $(seq 100); do
    sleep 0.2
    kill -0 "$pid" 2>/dev/null || break
    now=$(program_windows)
    if [ -n "$now" ] && [ "$now" = "$before" ]; then
      stable=$((stable + 1))
      [ $stable -ge 5 ] && break
    else
      stable=0
    fi
    before=$now
  done
  printf '%s\n' "$now" >"$work/windows"
  kill -0 "$pid" 2>/dev/null || { cat "$work/window.log" >&2; fail "the program ended by itself ($*)"; }
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null || true
}

title="Veskarin (v2014.03.03) DSN: samples, User: "
# A stored channel: the main window alone, titled with the connection.
run_window odbc=samples user= password= VSK:BHZ:00
[ "$(cat "$work/windows")" = "$title" ] || fail "on VSK:BHZ:00 the windows were: $(cat "$work/windows")"
# A channel the database lacks: the program asks for a file at once.
run_window odbc=samples user= password= ZZZ:BHZ:00
[ "$(cat "$work/windows")" = "$(printf '%s\n%s' "$title" "Открыть" | sort)" ] \
  || fail "on ZZZ:BHZ:00 the windows were: $(cat "$work/windows")"

# A start in / (as the desktop entry starts it), with no settings file there: the settings
# come from the user's own folder, and the companion reads the same file.
mkdir -p "$XDG_CONFIG_HOME/veskarin"
printf '[DATABASE]\r\nODBC=samples\r\nUSER=\r\nPASSWORD=\r\n' >"$XDG_CONFIG_HOME/veskarin/Veskarin.ini"
[ -e /Veskarin.ini ] && fail "/ holds a Veskarin.ini of its own"
(cd / && exec "$usr/bin/veskarin") >"$work/window.log" 2>&1 &
pid=$!
pids+=($pid)
seen=""
for _ in $(seq 100); do
  sleep 0.2
  seen=$(program_windows)
  [ "$seen" = "$title" ] && break
done
[ "$seen" = "$title" ] || fail "a start in / showed: $seen"
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null || true
listed=$(cd / && "$usr/bin/veskarin-cli" list 2>&1) || fail "veskarin-cli list in / without a data source: $listed"
[[ "$listed" == *"VSK"* ]] || fail "veskarin-cli list in / lists: $listed"

[ $failures -eq 0 ] || exit 1
echo "package_installed: all good"
