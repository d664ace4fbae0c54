#!/usr/bin/env bash
# The game needs an X server: without one it says so in one line and fails,
# also on a Wayland desktop, and a DISPLAY naming a server that cannot be
# reached is reported as that display, not as a missing variable. A screen
# of fewer colours than it draws in is refused the same way.
set -uo pipefail
: "${NUVBRK:?the program to test}"
fail() { echo "FAIL: $*"; exit 1; }

# Runs the program with the given environment changes; prints its output.
expect_refusal() {  # what, pattern the one line must match, env arguments...
  local what=$1 pattern=$2
  shift 2
  out=$(env "$@" timeout 10 "$NUVBRK" 2>&1)
  status=$?
  [ "$status" -ne 0 ] || fail "$what: exit code 0"
  [ "$status" -ne 124 ] || fail "$what: still running after 10 s"
  [ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || fail "$what: expected one line, got: $out"
  printf '%s\n' "$out" | grep -q -- "$pattern" || fail "$what: '$out' does not say '$pattern'"
  echo "ok ($what): $out"
}

expect_refusal "no display" "X11 or XWayland" -u DISPLAY -u WAYLAND_DISPLAY
expect_refusal "Wayland only" "X11 or XWayland" -u DISPLAY WAYLAND_DISPLAY=wayland-0 SDL_VIDEODRIVER=wayland
n=987
while [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
expect_refusal "unreachable display" "cannot open the X display \":$n\"" DISPLAY=":$n"

# A 16-bit screen, on a private server.
source "$(dirname "$0")/windows.sh"
private_server 800x600x16
trap 'kill "$server" 2>/dev/null' EXIT
expect_refusal "16-bit screen" "not in 24-bit true colour" DISPLAY="$server_display"
