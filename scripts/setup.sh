# Shared by scripts/play, scripts/package and scripts/test: installs what is
# missing and configures and builds one build tree. Source it; do not run it.

NUV_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Debian packages to build and play the game.
NUV_PLAY_PACKAGES=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libxcb1-dev libxcb-shape0-dev libxcb-shm0-dev
  libxcb-cursor-dev libxcb-xkb-dev libxkbcommon-dev libxkbcommon-x11-dev libjpeg-dev libfreetype-dev libfontconfig-dev fonts-dejavu-core
  libwayland-dev wayland-protocols
  libharfbuzz-dev libfribidi-dev
  libsqlite3-dev libpixman-1-dev zlib1g-dev
)
# ... to make the Debian package (dpkg-shlibdeps, and file for CPack).
NUV_PACKAGE_PACKAGES=(dpkg-dev file)
# ... and to run every test: clang for the fuzz targets, test and benchmark
# libraries, the real-window tools (the Wayland compositors and what drives
# them too), the validators of the installed files.
NUV_TEST_PACKAGES=(
  clang libclang-rt-14-dev googletest libgtest-dev libbenchmark-dev
  xkb-data xvfb openbox xdotool imagemagick x11-utils sqlite3 sox libx11-dev libxdamage-dev libxtst-dev
  sway swaybg weston grim wtype jq iproute2
  desktop-file-utils appstream lintian man-db util-linux
)

NUV_PACKAGES=("${NUV_PLAY_PACKAGES[@]}" "${NUV_PACKAGE_PACKAGES[@]}" "${NUV_TEST_PACKAGES[@]}")

# nuv_install_packages [PACKAGE...]: installs those of them (all of the
# above when none are named) that are missing.
nuv_install_packages() {
  [ $# -gt 0 ] || set -- "${NUV_PACKAGES[@]}"
  local missing=()
  for p in "$@"; do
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

# When DISPLAY is not set, starts a private Xvfb on the first free display
# number from $1 on and exports DISPLAY; xvfb_pid is its process (empty
# when DISPLAY was set). -noreset: a server that resets whenever its last
# client leaves refuses the next one for a moment, and the tests and the
# measurements come one after another.
nuv_private_display() {
  xvfb_pid=
  [ -n "${DISPLAY:-}" ] && return 0
  local n
  for n in $(seq "$1" $(($1 + 40))); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
  done
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
  export DISPLAY=":$n"
}
