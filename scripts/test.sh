#!/usr/bin/env bash
# Builds Veskarin and runs its tests against real PostgreSQL, MariaDB and SQLite databases.
#
#   scripts/test.sh [--sanitize] [ctest arguments...]
#   scripts/test.sh --run COMMAND [ARGS...]    runs COMMAND with the servers up instead
#   VESKARIN_JOBS=1 scripts/test.sh ...         fewer build and test jobs
#
# Installs missing Debian packages, builds into build/ (build-sanitize/ with --sanitize:
# AddressSanitizer, LeakSanitizer, UBSan), starts private PostgreSQL and MariaDB servers on
# free loopback ports in a temporary directory, writes a test odbc.ini (both in
# scripts/test_servers.sh), runs ctest, and stops the servers on every way out.  Without ctest
# arguments it also runs a short fuzzing smoke.
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
. scripts/packages.sh

sanitize=0
run=()
if [ "${1:-}" = "--sanitize" ]; then sanitize=1; shift; fi
if [ "${1:-}" = "--run" ]; then shift; run=("$@"); set --; fi

veskarin_ensure_packages "${VESKARIN_BUILD_PACKAGES[@]}" "${VESKARIN_TEST_PACKAGES[@]}"

build=build
cmake_args=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ $sanitize -eq 1 ]; then
  build=build-sanitize
  cmake_args+=(-DVESKARIN_SANITIZE=ON)
fi
# Build and test jobs: VESKARIN_JOBS, or one per processor.  On a small machine (4 processors
# or fewer) never more than 2 whatever is asked: several builds share such machines, so a
# higher figure would only slow them all.
processors=$(nproc)
jobs=${VESKARIN_JOBS:-$processors}
[ "$processors" -le 4 ] && [ "$jobs" -gt 2 ] && jobs=2
cmake -S . -B "$build" "${cmake_args[@]}"
cmake --build "$build" -j "$jobs"

# seisplotjs, the independent StationXML parse the tests compare with, from the npm registry
# into the build folder (pinned versions; nothing of it is committed).
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  veskarin_ensure_packages nodejs npm
fi
if [ ! -f "$build/npm/node_modules/seisplotjs/package.json" ] || [ ! -f "$build/npm/node_modules/@xmldom/xmldom/package.json" ]; then
  mkdir -p "$build/npm"
  (cd "$build/npm" && npm install --no-audit --no-fund --no-save --loglevel=error seisplotjs@3.2.2 @xmldom/xmldom@0.9.12)
fi

# ---- test servers -------------------------------------------------------------------------
. scripts/test_servers.sh
veskarin_start_test_servers
export QT_QPA_PLATFORM=offscreen
if [ $sanitize -eq 1 ]; then
  # Full stacks, so a leak inside a driver is matched by the driver frame that called it.
  export LSAN_OPTIONS="suppressions=$top/tests/lsan.supp:print_suppressions=0:fast_unwind_on_malloc=0"
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
fi

if [ ${#run[@]} -gt 0 ]; then
  "${run[@]}"
  exit $?
fi

# The fuzzing smoke (a clang build of its own) runs beside the tests, which leave processors
# idle while the database tests take their turns; its output follows theirs.
fuzz_pid=
if [ $# -eq 0 ] && [ $sanitize -eq 0 ] && [ -x fuzz/run.sh ]; then
  VESKARIN_FUZZ_JOBS=${VESKARIN_FUZZ_JOBS:-$jobs} fuzz/run.sh 10 >"$build/fuzz-smoke.log" 2>&1 &
  fuzz_pid=$!
fi

# The programs speak Russian to the tests that compare their messages.  Tests run side by side
# except those on the test servers' databases, which take turns (RESOURCE_LOCK).
export VESKARIN_LANG=ru
status=0
ctest --test-dir "$build" --output-on-failure -j "$jobs" "$@" || status=$?

if [ -n "$fuzz_pid" ]; then
  fuzz_status=0
  wait "$fuzz_pid" || fuzz_status=$?
  cat "$build/fuzz-smoke.log"
  [ $fuzz_status -ne 0 ] && status=$fuzz_status
fi
exit $status
