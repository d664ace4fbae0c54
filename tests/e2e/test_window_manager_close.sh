#!/usr/bin/env bash
# The window manager's close button, asked the way a window manager asks
# (WM_DELETE_WINDOW): on the main window it runs the game-over flow, as Esc
# does, which shows the high-score window; on that one it ends the program
# with exit code 0 within 2 s.
source "$(dirname "$0")/lib.sh"
: "${DISPLAY:?an X display}" "${NUV_BUILD_DIR:?the build folder}"
closewindow="$NUV_BUILD_DIR/tools/firstframe/closewindow"

start_program
wid=$(find_window '^NuvBrikko$')
"$closewindow" "$wid" || fail "cannot send the close request to the main window"
hs=$(find_window '^High Score$' 50)
"$closewindow" "$hs" || fail "cannot send the close request to the high-score window"
await_exit 20 "2 s after the high-score window was asked to close"
[ "$status" -eq 0 ] || fail "exit code $status after the close requests"
echo "PASS"
