# Shared by scripts/play and scripts/test: installs what is missing and
# configures and builds one build tree. Source it; do not run it.

NUV_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Debian packages the build, the game and the tests need.
NUV_PACKAGES=(
  cmake ninja-build g++ clang libclang-rt-14-dev pkg-config
  libsdl2-dev libx11-dev libxext-dev libjpeg-dev libfreetype-dev libfontconfig-dev fonts-dejavu-core
  libsqlite3-dev libpixman-1-dev
  googletest libgtest-dev libbenchmark-dev
  xvfb xdotool imagemagick x11-utils sqlite3 sox libxdamage-dev libxtst-dev
)

nuv_install_packages() {
  local missing=()
  for p in "${NUV_PACKAGES[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages. Run this once, then try again:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
}

# nuv_build DIR [cmake options...]: configure (once) and build DIR.
nuv_build() {
  local dir=$1
  shift
  cmake -S "$NUV_ROOT" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir"
}
