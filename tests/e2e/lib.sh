# The shared start of the end-to-end scripts; source it first. It stops at
# the first failure, runs the program from a private directory with a store
# of its own (both removed at exit, with the program if still running), and
# keeps screenshots and the program's errors in $shots for a look.
set -euo pipefail
: "${NUVBRK:?the program to test}"
shots="${NUV_BUILD_DIR:-/tmp}/e2e-shots"
mkdir -p "$shots"
work=$(mktemp -d)
pid=
cleanup() { [ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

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

# Prints the id of the first visible window whose name matches the pattern,
# waiting up to 10 s (or the given number of tenths); fails without one.
find_window() {
  local wid=
  for _ in $(seq "${2:-100}"); do
    wid=$(xdotool search --limit 1 --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
    [ -n "$wid" ] && { echo "$wid"; return 0; }
    sleep 0.1
  done
  fail "no window named $1"
}
