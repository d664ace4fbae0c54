# What the end-to-end scripts share beyond their set-up: failing with a
# reason, waiting for a window, dragging the pointer. Sourced by lib.sh and by the scripts
# that set themselves up (their own home, user or signals).
fail() { echo "FAIL: $*" >&2; exit 1; }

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

# Drags with the left button from screen point (x, y) by (dx, dy), in two
# steps as a hand would, and lets go.
drag_pointer() {
  xdotool mousemove "$1" "$2" mousedown 1
  sleep 0.1
  xdotool mousemove $(($1 + $3 / 2)) $(($2 + $4 / 2))
  sleep 0.1
  xdotool mousemove $(($1 + $3)) $(($2 + $4))
  sleep 0.1
  xdotool mouseup 1
  sleep 0.3
}

# Waits up to the given tenths of a second for the program ($pid) to end,
# failing with "still running <why>" when it does not; then forgets it and
# sets status to its exit code.
await_exit() {
  for _ in $(seq "$1"); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then fail "still running $2"; fi
  status=0
  wait "$pid" || status=$?
  pid=
}
