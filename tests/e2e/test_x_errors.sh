#!/usr/bin/env bash
# When X fails the game rather than the other way round: another client
# destroys the main window (the game-over flow runs, as for a close
# request, and the program goes on), and the X server goes away (the
# program ends at once with exit code 1 and one line saying why).
source "$(dirname "$0")/lib.sh"
: "${DISPLAY:?an X display}"

# Another client destroys the main window: the high-score window follows.
start_program
wid=$(find_window '^NuvBrikko$')
xdotool windowclose "$wid"
find_window '^High Score$' >/dev/null
kill -0 "$pid" 2>/dev/null || fail "the program ended when its window was destroyed"
stop_program

# The server goes away: a private one, ended under the running program.
private_server 1024x768x24
DISPLAY=$server_display "$NUVBRK" 2>"$work/stderr" &
pid=$!
DISPLAY=$server_display find_window '^NuvBrikko$' >/dev/null
kill "$server"
wait "$server" 2>/dev/null || true
await_exit 50 "after the X server went away"
[ "$status" -eq 1 ] || fail "exit code $status after the X server went away, expected 1"
lines=$(wc -l <"$work/stderr")
grep -q "connection to the X server was lost" "$work/stderr" && [ "$lines" -eq 1 ] ||
  fail "expected one line about the lost server, got: $(cat "$work/stderr")"
echo "PASS"
