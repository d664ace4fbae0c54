#!/usr/bin/env bash
# Starting, playing and closing the game writes nothing but its store: the
# empty folder it is started in stays empty, the home folder gains only
# .config/nuvbrikko/, and the program's own folder is left as it was.
set -euo pipefail
: "${NUVBRK:?the program to test}" "${DISPLAY:?an X display}"
work=$(mktemp -d)
pid=
cleanup() { [ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
source "$(dirname "$0")/windows.sh"
mkdir "$work/here" "$work/home" "$work/run"
chmod 700 "$work/run"
program_folder() { ls -la --time-style=full-iso "$(dirname "$NUVBRK")"; }
before=$(program_folder)


cd "$work/here"
# A desktop session's runtime folder: without one the sound server's client
# library keeps its own runtime link under ~/.config/pulse. And its session
# bus: with no address SDL's ask for one makes libdbus autolaunch a bus
# (where dbus-x11 is installed), which writes ~/.dbus/session-bus/; an
# address of a kind libdbus does not know ("disabled:") is refused at once.
env -u NUVBRIKKO_REGISTRY -u XDG_CONFIG_HOME HOME="$work/home" XDG_RUNTIME_DIR="$work/run" \
  DBUS_SESSION_BUS_ADDRESS=disabled: "$NUVBRK" 2>"$work/stderr" &
pid=$!
wid=$(find_window '^NuvBrikko$')
focus_window "$wid"
xdotool key F5 Left space Right Up space
# The first game's end (no points: nothing to store) shows the high-score window; its pad closes it.
xdotool key Escape
scores=$(find_window '^High Score$')
await_centred "$scores"
eval "$(xdotool getwindowgeometry --shell "$scores")"
xdotool mousemove $((X + 4 + 189)) $((Y + 23 + 177)) click 1
await_exit 30 "after the high-score window closed"
[ "$status" -eq 0 ] || fail "exit code $status: $(cat "$work/stderr")"

[ -z "$(ls -A "$work/here")" ] || fail "the current folder holds: $(ls -A "$work/here")"
outside=$(cd "$work/home" && find . -mindepth 1 -not -path './.config' -not -path './.config/nuvbrikko' \
  -not -path './.config/nuvbrikko/*')
[ -z "$outside" ] || fail "written in the home folder outside the store: $outside"
[ -f "$work/home/.config/nuvbrikko/registry.sqlite3" ] || fail "no store in the home folder"
[ "$before" = "$(program_folder)" ] || fail "the program's folder changed"
echo "ok: nothing written but the store"
