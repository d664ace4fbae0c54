#!/usr/bin/env bash
# A new best whose name is never given: with an old holder stored, end a
# game with a better score, and stop the program with SIGTERM while the
# name window waits. The store must then hold the new score credited to no
# one, never to the old holder.
set -euo pipefail
: "${NUVBRK:?the program to test}" "${DISPLAY:?an X display}" "${NUV_BUILD_DIR:?the build folder}"
nuvreg="$NUV_BUILD_DIR/bin/nuvreg"
work=$(mktemp -d)
pid=
cleanup() { [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
source "$(dirname "$0")/windows.sh"

cd "$work"
export NUVBRIKKO_REGISTRY="$work/registry.sqlite3"
key='HKLM\SoftWare\NuvBrikko'
# A best of -1 makes the score 0 of a game not played a new best.
"$nuvreg" write "$key" Scores dword -1
"$nuvreg" write "$key" PlayerName sz "Old Holder"

"$NUVBRK" 2>"$work/stderr" &
pid=$!
wid=$(find_window '^NuvBrikko$')
focus_window "$wid"

# Esc runs the game-over flow: the new best asks for a name.
xdotool key Escape
find_window '^High score$' >/dev/null

kill -TERM "$pid"
await_exit 50 "after SIGTERM"

score=$("$nuvreg" read "$key" Scores)
holder=$("$nuvreg" read "$key" PlayerName || true)
[ "$score" = 0 ] || fail "stored best $score, expected 0"
[ -z "$holder" ] || fail "the new best is credited to '$holder', who did not make it"
echo "ok: SIGTERM during the name entry left the best score 0 with no holder"
