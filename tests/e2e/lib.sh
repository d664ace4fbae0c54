# The shared start of the end-to-end scripts; source it first. It stops at
# the first failure, runs the program from a private directory with a store
# of its own (both removed at exit, with the program if still running), and
# keeps screenshots and the program's errors in $shots for a look. A window
# manager started with use_desktop and a root tiled with pattern_root
# (windows.sh) are undone at exit too.
set -euo pipefail
: "${NUVBRK:?the program to test}"
shots="${NUV_BUILD_DIR:-/tmp}/e2e-shots"
mkdir -p "$shots"
work=$(mktemp -d)
pid=
cleanup() { [ -n "$pid" ] && kill "$pid" 2>/dev/null; restore_display; rm -rf "$work"; }
trap cleanup EXIT
source "$(dirname "${BASH_SOURCE[0]}")/windows.sh"

cd "$work"
export NUVBRIKKO_REGISTRY="$work/registry.sqlite3"

# Starts the program in the background; its errors go to $shots/<script>.stderr.
start_program() {
  "$NUVBRK" "$@" 2>"$shots/$(basename "$0" .sh).stderr" &
  pid=$!
}

# Ends the program started above and forgets it.
stop_program() {
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=
}
