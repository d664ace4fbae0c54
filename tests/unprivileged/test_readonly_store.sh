#!/usr/bin/env bash
# The score store as a shared or locked-down account meets it: the store
# file and its folder read-only, the real program started by an unprivileged
# user (nobody, through setpriv, when run as root). What the store holds is
# used: Q, the stored key for Exit, ends the game, and its score of 0 beats
# the stored best of -1, so the name is asked. The program says in one line
# that changes will not be kept, and no other (the new best lives in memory
# without a failed write to report); the store and its folder stay as they
# were.
set -euo pipefail
: "${NUVBRK:?the program to test}" "${DISPLAY:?an X display}" "${NUV_BUILD_DIR:?the build folder}"
# A command, not a function, so that the program started in the background
# through it is the process $! names (setpriv and env replace themselves).
if [ "$(id -u)" -eq 0 ]; then
  command -v setpriv >/dev/null || { echo "SKIP: setpriv (util-linux) is needed to drop root"; exit 77; }
  user=65534
  as_user=(setpriv --reuid=$user --regid=$user --clear-groups)
else
  user=$(id -u)
  as_user=()
fi
shots="$NUV_BUILD_DIR/e2e-shots"
mkdir -p "$shots"
work=$(mktemp -d)
pid=
cleanup() { [ -n "$pid" ] && kill "$pid" 2>/dev/null; chmod -R u+rwX "$work"; rm -rf "$work"; }
trap cleanup EXIT
source "$(dirname "$0")/../e2e/windows.sh"
chmod 755 "$work"

# The program, its sounds and its backends where the user may read them.
mkdir "$work/bin" "$work/home" "$work/store"
cp "$NUVBRK" "$(dirname "$NUVBRK")"/{NUVBRK.dat,nuvbrikko-x11.so,nuvbrikko-wayland.so} "$work/bin/"
store="$work/store/registry.sqlite3"
nuvreg() { NUVBRIKKO_REGISTRY="$store" "$NUV_BUILD_DIR/bin/nuvreg" "$@"; }
nuvreg write 'HKLM\SoftWare\NuvBrikko\Settings' Exit sz Q
nuvreg write 'HKLM\SoftWare\NuvBrikko' Scores dword -1
chown -R "$user" "$work/home" "$work/store"
chmod 444 "$store"
chmod 555 "$work/store"
listing() { ls -la --time-style=full-iso "$work/store" && md5sum <"$store"; }
before=$(listing)

"${as_user[@]}" env -i --chdir="$work/home" HOME="$work/home" PATH=/usr/bin:/bin DISPLAY="$DISPLAY" \
  NUVBRIKKO_REGISTRY="$store" SDL_AUDIODRIVER=dummy DBUS_SESSION_BUS_ADDRESS=disabled: \
  "$work/bin/NUVBRK" 2>"$shots/readonly-store.stderr" &
pid=$!
wid=$(find_window '^NuvBrikko$')
focus_window "$wid"
await_drawn "$wid"
xdotool key q
name=$(find_window '^High score$')
await_centred "$name"
eval "$(xdotool getwindowgeometry --shell "$name")"
xdotool mousemove $((X + 4 + 190)) $((Y + 23 + 118)) click 1
xdotool type --delay 20 'Ann'
xdotool mousemove $((X + 4 + 190)) $((Y + 23 + 171)) click 1
# The names differ in case only, which xdotool's search does not tell.
scores=$(find_window '^High Score$' "$name")
await_hidden "$name"
await_centred "$scores"
eval "$(xdotool getwindowgeometry --shell "$scores")"
xdotool mousemove $((X + 4 + 189)) $((Y + 23 + 177)) click 1
await_exit 30 "after the high-score window closed"
[ "$status" -eq 0 ] || fail "exit code $status: $(cat "$shots/readonly-store.stderr")"

said=$(cat "$shots/readonly-store.stderr")
[ "$(wc -l <"$shots/readonly-store.stderr")" -eq 1 ] || fail "not one line on standard error: $said"
[[ "$said" == "NUVBRK: the score store $store can only be read (the file may not be written): "*"changes will not be kept" ]] ||
  fail "the line says: $said"
[ "$before" = "$(listing)" ] || fail "the store or its folder changed: $before // $(listing)"
echo "ok: the read-only store was used, said in one line, and left as it was"
