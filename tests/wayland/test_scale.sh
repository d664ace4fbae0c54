#!/usr/bin/env bash
# The game at output scale 2 on sway: the window keeps its size in the
# output's logical pixels and so fills twice as many of the screen's, its
# outline holds at the scaled points, and it looks like the game at scale 1
# enlarged (not blurred), but for its text, drawn again at full resolution:
# the skin's menu, drawn at scale 1 and enlarged by the compositor, would be
# made of 2 x 2 blocks. When the output's scale goes back to 1 while it
# runs, the window is drawn at scale 1 again. Screenshots are kept in
# $NUV_BUILD_DIR/wayland-shots.
source "$(dirname "$0")/lib.sh"

# The window's area of the screen at the given scale, as it shows.
window_shot() {  # name scale
  grab "$1-screen"
  convert "$shots/$name-$1-screen.png" -crop "$(($2 * W))x$(($2 * H))+$(($2 * X))+$(($2 * Y))" +repage \
    "$shots/$name-$1.png"
}
like_scale1() {
  read -r X Y W H <<<"$(window_rect '^NuvBrikko$')"
  window_shot back-to-1 1
  seen="$(differing "$shots/$name-scale1.png" "$shots/$name-back-to-1.png" 0) pixels differ from the first picture at scale 1"
  [ "${seen%% *}" -eq 0 ]
}

start_sway 1
start_program
await_window '^NuvBrikko$'
w1=$W h1=$H
window_shot scale1 1
stop_program
stop_compositor

start_sway 2
start_program
await_window '^NuvBrikko$'
[ "$W $H" = "$w1 $h1" ] || fail "the window is ${W}x$H logical pixels at scale 2, ${w1}x$h1 at scale 1"
window_shot scale2 2
[ "$(identify -format '%w %h' "$shots/$name-scale2.png")" = "$((2 * w1)) $((2 * h1))" ] ||
  fail "the window's picture is not $((2 * w1))x$((2 * h1)) pixels at scale 2"

# The outline at scaled points: client coordinates behind a 4-pixel border
# and a 19-pixel caption, all doubled.
check() {  # client x, client y, expected (background or window), what
  local got
  got=$(pixel "$shots/$name-scale2.png" $((2 * (4 + $1))) $((2 * (23 + $2))))
  if [ "$got" = "$background" ]; then got=background; else got=window; fi
  [ "$got" = "$3" ] || fail "$4: client ($1, $2) shows the $got at scale 2, expected the $3"
}
check 447 300 window "inside the rounded rectangle, outside the ellipse"
check 200 200 window "inside the ellipse"
check 10 15 background "outside both shapes"
check 470 300 background "right of the rounded rectangle"

convert "$shots/$name-scale1.png" -sample 200% "$shots/$name-scale1-enlarged.png"
# Nearest enlargement gives the same pixels; only text, drawn again at its
# own size, may differ. A blurred enlargement differs far more.
off=$(differing "$shots/$name-scale2.png" "$shots/$name-scale1-enlarged.png" 12%)
[ "$off" -lt $((4 * W * H / 200)) ] || fail "$off pixels differ from the scale-1 picture enlarged: not the same picture"

# The text: the skin's menu, all lines of text, opened by a right click on
# the skin; drawn at scale 1 and doubled it would be made of 2 x 2 blocks.
menu_shown() {
  grab menu
  read -r mx my mw mh < <(changed_region "$shots/$name-before-menu.png" "$shots/$name-menu.png")
  seen="changed ${mw:-0}x${mh:-0}"
  [ "${mw:-0}" -ge 80 ] && [ "${mh:-0}" -ge 80 ]
}
pointer move $((X + 4 + 40)) $((Y + 23 + 250))
grab before-menu
pointer click right
await 30 "a right click on the skin showed no menu at scale 2" menu_shown
# Cut on the doubled grid, the corner under the cursor (48 pixels at
# scale 2) left out.
convert "$shots/$name-menu.png" -crop "$(((mw - 50) / 2 * 2))x$(((mh - 50) / 2 * 2))+$(((mx + 49) / 2 * 2))+$(((my + 49) / 2 * 2))" \
  +repage "$work/menu.png"
convert "$work/menu.png" -sample 50% -sample 200% "$work/menu-blocks.png"
sharp=$(differing "$work/menu.png" "$work/menu-blocks.png" 0)
[ "$sharp" -gt 500 ] || fail "only $sharp pixels of the menu break the 2 x 2 blocks: its text is not drawn at full resolution"
keys -k Escape
pointer move 0 0

swaymsg output HEADLESS-1 scale 1 >/dev/null
await 50 "the window was not drawn at scale 1 again after the output's scale changed" like_scale1
echo "ok: ${w1}x$h1 at scale 1, $((2 * w1))x$((2 * h1)) pixels at scale 2 ($off off the enlarged picture, $sharp of the menu sharp), back at scale 1 live"
