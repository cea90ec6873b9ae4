#!/usr/bin/env bash
# Grabs every window of the program to PNG under the offscreen platform, as a user would see
# it, on a SQLite database of its own:
#
#   scripts/screenshots.sh [OUTDIR]     (default: docs/screenshots; the English ones in en/)
#
# Builds into build/ (or VESKARIN_BUILD_DIR) and installs the Debian packages it misses.
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
. scripts/packages.sh
veskarin_ensure_packages "${VESKARIN_BUILD_PACKAGES[@]}"

out=${1:-docs/screenshots}
case "$out" in /*) ;; *) out="$top/$out" ;; esac
build=${VESKARIN_BUILD_DIR:-build}
case "$build" in /*) ;; *) build="$top/$build" ;; esac
jobs=${VESKARIN_JOBS:-$(nproc)}
[ "$jobs" -gt 2 ] && jobs=2
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j "$jobs" --target veskarin-screenshots
QT_QPA_PLATFORM=offscreen "$build/app/veskarin-screenshots" "$out"
# The same windows in the English interface, for the README.
QT_QPA_PLATFORM=offscreen "$build/app/veskarin-screenshots" "$out/en" en

# ---- the amplitude-frequency window, its print preview and the printed page ----------------
# amp_freq_sac_loglog.png, amp_freq_fap.png, print_preview.png, printed_page.png (the page is
# printed to PDF and turned into an image by pdftoppm).
veskarin_ensure_packages poppler-utils
cmake --build "$build" -j "$jobs" --target veskarin-amp-freq-screenshots
QT_QPA_PLATFORM=offscreen "$build/response/ui/veskarin-amp-freq-screenshots" "$out"
