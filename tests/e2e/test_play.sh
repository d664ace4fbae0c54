#!/usr/bin/env bash
# The real window under X: start NUVBRK, press F5 and find boxes on the
# board, press Left three times and see them 48 pixels further left, press
# Esc, close the high-score window the game-over flow shows, and see the
# program end with exit code 0 within 2 s. Screenshots are kept in
# $NUV_BUILD_DIR/e2e-shots for a look.
source "$(dirname "$0")/lib.sh"
: "${DISPLAY:?an X display}"

start_program
wid=$(find_window '^NuvBrikko$')
xdotool windowfocus --sync "$wid" 2>/dev/null || true

# The board: client (113, 49), 160 x 320, behind a 4-pixel border and a 19-pixel caption.
board="160x320+117+72"

# Prints the rightmost column (the boxes' dark shadow edge) and the number of pixels of the board that
# differ from the empty board seen at start (the boxes and their shadows).
boxes() {
  import -window "$wid" "$shots/$1.png"
  convert \( "$shots/start.png" -crop "$board" +repage \) \( "$shots/$1.png" -crop "$board" +repage \) \
    -compose difference -composite -colorspace gray -threshold 12% -depth 8 txt:- | awk -F'[,:() ]+' '
    NR > 1 && $4 > 0 { count++; if (!seen || $1 > right) right = $1; seen = 1 }
    END { print (seen ? right : -1), count + 0 }'
}

import -window "$wid" "$shots/start.png"

xdotool key F5
sleep 0.3
read -r left1 count1 < <(boxes new-game)
[ "$count1" -gt 100 ] || fail "no boxes after F5 ($count1 pixels)"

xdotool key Left Left Left
sleep 0.3
read -r left2 count2 < <(boxes moved-left)
[ "$count2" -gt 100 ] || fail "boxes gone after Left ($count2 pixels)"
[ $((left1 - left2)) -eq 48 ] || fail "boxes moved from x=$left1 to x=$left2, expected 48 pixels left"

# Esc runs the game-over flow first: the high-score window, closed by its pad.
xdotool key Escape
hs=$(find_window '^High Score$' 50)
sleep 0.3
import -window root "$shots/high-score.png"
eval "$(xdotool getwindowgeometry --shell "$hs")"
xdotool mousemove $((X + 4 + 189)) $((Y + 23 + 177)) click 1
await_exit 20 "2 s after closing the high-score window"
[ "$status" -eq 0 ] || fail "exit code $status after Esc"
echo "ok: boxes at x=$left1, after Left x3 at x=$left2; Esc ended the program"
