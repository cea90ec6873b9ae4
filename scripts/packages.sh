# Sourced by the scripts: installs the Debian packages the project needs when any is missing.
# apt-get update runs once, and only when something has to be installed.

# What building and starting the program needs (the configure step also wants GoogleTest).
VESKARIN_BUILD_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  unixodbc unixodbc-dev odbcinst odbc-postgresql odbc-mariadb libsqliteodbc
  qt6-base-dev libqt6network6 ca-certificates qt6-translations-l10n libsodium-dev libpugixml-dev fonts-dejavu-core librsvg2-bin
  cmark-gfm qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
  libgtest-dev libgmock-dev
)
VESKARIN_TEST_PACKAGES=(
  postgresql mariadb-server libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev python3 python3-scipy poppler-utils sqlite3 xvfb x11-utils man-db
  openbox xdotool xclip x11-apps netpbm locales
)
VESKARIN_PACKAGE_PACKAGES=(
  lintian
)

veskarin_ensure_packages() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
