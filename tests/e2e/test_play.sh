#!/usr/bin/env bash
# The real window under X: start NUVBRK, press F5 and find boxes on the
# board, press Left three times and see them 48 pixels further left, press
# Esc, close the high-score window the game-over flow shows, and see the
# program end with exit code 0. Screenshots are kept in
# $NUV_BUILD_DIR/e2e-shots for a look.
source "$(dirname "$0")/lib.sh"
: "${DISPLAY:?an X display}"

start_program
wid=$(find_window '^NuvBrikko$')
focus_window "$wid"
await_drawn "$wid"
import -window "$wid" "$shots/start.png"

xdotool key F5
await_boxes "$wid" "$shots/start.png" new-game 'count > 100' || fail "no boxes after F5 ($count pixels)"
left1=$right

xdotool key Left Left Left
await_boxes "$wid" "$shots/start.png" moved-left "right == left1 - 48" ||
  fail "boxes moved from x=$left1 to x=$right, expected 48 pixels left ($count pixels of boxes)"
left2=$right

# Esc runs the game-over flow first: the high-score window, closed by its pad.
xdotool key Escape
hs=$(find_window '^High Score$')
await_centred "$hs"
import -window root "$shots/high-score.png"
eval "$(xdotool getwindowgeometry --shell "$hs")"
xdotool mousemove $((X + 4 + 189)) $((Y + 23 + 177)) click 1
await_exit 20 "after closing the high-score window"
[ "$status" -eq 0 ] || fail "exit code $status after Esc"
echo "ok: boxes at x=$left1, after Left x3 at x=$left2; Esc ended the program"
