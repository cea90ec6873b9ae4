#!/usr/bin/env bash
# Builds the Debian package veskarin and checks it with lintian.
#
#   scripts/package.sh [OUTDIR]      (default: build-package/packages)
#
# Installs the Debian packages it misses, builds the installed programs in a release build of
# their own (build-package/, or the folder named by VESKARIN_BUILD_DIR) with Debian's
# hardening flags, makes the package with CPack and runs lintian on it; an error from lintian
# fails the script.  Prints the path of the package.  The Maintainer field is "Veskarin
# developers" with the address in VESKARIN_MAINTAINER_EMAIL (a placeholder when unset).
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
. scripts/packages.sh

veskarin_ensure_packages "${VESKARIN_BUILD_PACKAGES[@]}" "${VESKARIN_PACKAGE_PACKAGES[@]}"

build=${VESKARIN_BUILD_DIR:-build-package}
case "$build" in /*) ;; *) build="$top/$build" ;; esac
out=${1:-$build/packages}
case "$out" in /*) ;; *) out="$top/$out" ;; esac
jobs=${VESKARIN_JOBS:-$(nproc)}
[ "$jobs" -gt 2 ] && jobs=2

if [ ! -f "$build/CMakeCache.txt" ]; then
  # CMake takes the compiler and linker flags from the environment on the first configure.
  eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
  export CFLAGS="$CFLAGS $CPPFLAGS" CXXFLAGS="$CXXFLAGS $CPPFLAGS"
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
if [ -n "${VESKARIN_MAINTAINER_EMAIL:-}" ]; then
  cmake -B "$build" -DVESKARIN_MAINTAINER_EMAIL="$VESKARIN_MAINTAINER_EMAIL" >/dev/null
fi
cmake --build "$build" -j "$jobs" --target veskarin veskarin-cli veskarin_package_files

mkdir -p "$out"
(cd "$build" && cpack -G DEB -B "$out") >"$build/cpack.log" 2>&1 || { cat "$build/cpack.log"; exit 1; }
rm -rf "$out/_CPack_Packages"
version=$(sed -n 's/^CPACK_PACKAGE_VERSION:.*=//p; s/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' \
  "$build/CPackConfig.cmake" | head -n 1)
deb="$out/veskarin_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { echo "no package made: see $build/cpack.log" >&2; exit 1; }

# lintian warns that it runs as root; everything else it says is shown.
lintian --fail-on error "$deb" 2> >(grep -v 'running with root privileges' >&2)
echo "$deb"
