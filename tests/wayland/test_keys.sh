#!/usr/bin/env bash
# Keys on sway play a game: sway gives the new window the focus, F5 starts
# a game, Left three times moves the figure 48 pixels left, and Right held
# for 1.5 s moves it on by itself (the client repeats a held key at the
# rate and after the delay the compositor gives) at least three columns,
# where a key that did not repeat moves it one. Each run of wtype is a
# keyboard of its own whose keymap gives its first key the same key code:
# after F5's keymap, Left's must be taken, or the game would read Left as
# F5 and start its game again instead of moving the figure.
source "$(dirname "$0")/lib.sh"

# Sets right and count from a screenshot against the empty board.
board() {
  grab "$1"
  read -r right count < <(boxes "$shots/$name-empty.png" "$shots/$name-$1.png" "$X" "$Y")
  seen="figure's right edge at x=$right, $count pixels of boxes"
  [ "$count" -gt 100 ]
}
right_is() { board "$1" && [ "$right" -eq "$2" ]; }
right_from() { board "$1" && [ "$right" -ge "$2" ]; }

start_sway
start_program
await_window '^NuvBrikko$'
await 30 "sway did not give the game's window the focus" has_focus '^NuvBrikko$'
grab empty

keys -k F5
await 30 "no boxes after F5" board new-game
start=$right
# A keymap of its own: its key code was F5's a moment ago.
keys -k Left
await 30 "one Left did not move the figure from x=$start 16 pixels left (a keymap not taken reads it as F5)" \
  right_is left1 $((start - 16))
keys -k Left -k Left
await 30 "Left three times did not move the figure from x=$start 48 pixels left" right_is left3 $((start - 48))

# Held for 1.5 s: 600 ms of sway's delay, then 25 repeats a second.
keys -P Right -s 1500 -p Right
await 30 "Right held for 1.5 s did not move the figure from x=$((start - 48)) three columns or more: the key did not repeat" \
  right_from held "$start"
echo "ok: F5 started a game, Left x3 moved it 48 px with each keyboard's keymap, Right held moved it $((right - start + 48)) px"
