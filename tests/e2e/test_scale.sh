#!/usr/bin/env bash
# The game at twice the size (NUVBRIKKO_SCALE=2): the window is twice as
# large, looks like the game at scale 1 enlarged, its outline holds at the
# scaled points, a click on a pad and F5 start games whose boxes sit on the
# doubled grid and move 2 x 16 pixels a column, and dragging moves the window
# by the pointer's travel. Under openbox the window keeps its doubled size,
# outline and moves; the drawing is the bare display's. The outline is seen
# against a root tiled once the window shows, so that only the root looks
# like it. Then Xft.dpi 192 among the X resources, with no variable set,
# starts it at 2 by itself. Screenshots are kept in $NUV_BUILD_DIR/e2e-shots
# for a look.
source "$(dirname "$0")/lib.sh"
: "${DISPLAY:?an X display}"
# A server resets when its last client leaves, dropping the resources set
# below; this client stays for the length of the test.
xprop -root -spy >/dev/null 2>&1 &
holder=$!
resources=$(xprop -root RESOURCE_MANAGER 2>/dev/null | sed -n 's/^RESOURCE_MANAGER(STRING) = //p')
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  restore_display
  # Leave the display's resources as they were.
  if [ -n "$resources" ]; then
    xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$(printf '%b' "${resources//\"/}")"
  else
    xprop -root -remove RESOURCE_MANAGER 2>/dev/null || true
  fi
  kill "$holder" 2>/dev/null
  rm -rf "$work"
}
xprop -root -remove RESOURCE_MANAGER 2>/dev/null || true

# Starts the game with the given environment and waits for its window to
# stand where it asks, drawn; sets pid, wid, X, Y, WIDTH, HEIGHT.
start() {
  env "$@" "$NUVBRK" 2>>"$shots/scale.stderr" &
  pid=$!
  wid=$(find_window '^NuvBrikko$')
  await_centred "$wid"
  await_drawn "$wid"
  eval "$(xdotool getwindowgeometry --shell "$wid")"
}
stop() { stop_program; await_no_window '^NuvBrikko$'; }
# The window's area of the screen, cut as it shows (the outline's cut-outs show the root).
shot() { import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$shots/$1.png"; }
# Pixels of two pictures farther apart than the given fuzz.
differing() { compare -metric AE -fuzz "$3" "$1" "$2" null: 2>&1 | awk '{ print int($1) }' || true; }

pattern_root
import -window root "$shots/scale-root.png"
plain_root
start NUVBRIKKO_SCALE=1
w1=$WIDTH h1=$HEIGHT
shot scale1
stop

# The outline at scaled points: client coordinates behind a 4-pixel border
# and a 19-pixel caption, all doubled.
at() { echo $((X + 2 * (4 + $1))) $((Y + 2 * (23 + $2))); }
patch() {
  a=$(convert "$shots/scale-root.png" -crop "3x3+$(($2 - 1))+$(($3 - 1))" +repage -depth 8 rgb:- | md5sum)
  b=$(convert "$1" -crop "3x3+$(($2 - 1))+$(($3 - 1))" +repage -depth 8 rgb:- | md5sum)
  [ "$a" = "$b" ] && echo same || echo differs
}
# Succeeds when the outline's screenshot shows the root, or not, at a
# client point; else sets failed to why.
check() {
  read -r sx sy < <(at "$1" "$2")
  got=$(patch "$shots/scale2-$desktop-outline.png" "$sx" "$sy")
  [ "$got" = "$3" ] || { failed="$desktop: $4: client ($1, $2) $got from the root window, expected $3"; return 1; }
}
outline_shown() {
  import -window root "$shots/scale2-$desktop-outline.png" &&
    check 447 300 differs "inside the rounded rectangle, outside the ellipse" &&
    check 200 200 differs "inside the ellipse" && check 10 15 same "outside both shapes" &&
    check 470 300 same "right of the rounded rectangle"
}

# The board: client (113, 49), 160 x 320 logical; boxes (windows.sh)
# measures it against the picture at the start.
board="320x640+$((2 * 117))+$((2 * 72))"
# Takes shots of the window into $shots/NAME.png until the boxes on its
# board meet the condition (as await_boxes); returns 1 when they never do.
await_scaled_boxes() {  # name, condition
  local end=$((SECONDS + patience))
  while :; do
    shot "$1"
    read -r right count bottom < <(boxes "$shots/scale2.png" "$shots/$1.png")
    (($2)) && return 0
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.1
  done
}
on_grid() {  # the board's picture is made of 2 x 2 blocks
  convert "$shots/$1.png" -crop "$board" +repage "$work/b.png"
  convert "$work/b.png" -sample 50% -sample 200% "$work/b2.png"
  [ "$(differing "$work/b.png" "$work/b2.png" 0)" -eq 0 ] || fail "$1: the board is not on the doubled grid"
}

# The drawing: the picture, a click on a pad and keys at scale 2.
drawing() {
  shot scale2
  convert "$shots/scale1.png" -sample 200% "$shots/scale1-enlarged.png"
  # Nearest enlargement gives the same pixels; only text, drawn again at its
  # own size, may differ.
  n=$(differing "$shots/scale2.png" "$shots/scale1-enlarged.png" 12%)
  [ "$n" -lt $((WIDTH * HEIGHT / 200)) ] || fail "$n pixels differ from the scale-1 picture enlarged"

  # A click on the New pad starts a game.
  read -r sx sy < <(at 317 228)
  xdotool mousemove "$sx" "$sy" click 1
  await_scaled_boxes scale2-pad 'count > 400' || fail "no boxes after a click on the New pad ($count pixels)"
  on_grid scale2-pad

  # Its figure dropped to the bottom, F5's new game is seen when the board
  # holds only a figure at the top (one figure cannot fill a row).
  focus_window "$wid"
  xdotool key space
  await_scaled_boxes scale2-dropped 'bottom >= 600' || fail "the figure did not drop (lowest box row $bottom)"
  xdotool key F5
  await_scaled_boxes scale2-f5 'count > 400 && bottom < 600' || fail "no new game after F5 ($count pixels down to row $bottom)"
  on_grid scale2-f5
  right1=$right
  xdotool key Left Left Left
  await_scaled_boxes scale2-left 'right == right1 - 96' ||
    fail "boxes moved from x=$right1 to x=$right, expected 96 pixels left"
  xdotool key F6
}

for name in $desktops; do
  use_desktop "$name"
  start NUVBRIKKO_SCALE=2
  [ "$WIDTH" -eq $((2 * w1)) ] && [ "$HEIGHT" -eq $((2 * h1)) ] ||
    fail "$desktop: window ${WIDTH}x$HEIGHT at scale 2, ${w1}x$h1 at scale 1"

  pattern_root
  await "$patience" outline_shown || fail "$failed"
  # Pictures compared with the scale-1 one hold the black root in their cut-outs.
  plain_root

  if [ "$desktop" = bare ]; then drawing; fi

  # Dragging by the skin panel moves the window by the pointer's travel.
  read -r sx sy < <(at 60 200)
  x0=$X y0=$Y
  drag_window "$wid" "$sx" "$sy" 40 30 || fail "$desktop: window at ($X, $Y) after dragging by (40, 30) from ($x0, $y0)"
  stop
done
use_desktop bare

# The desktop's resolution alone: Xft.dpi 192 and no variable.
xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$(printf 'Xft.antialias:\t1\nXft.dpi:\t192\n')"
start -u NUVBRIKKO_SCALE -u GDK_SCALE
[ "$WIDTH" -eq $((2 * w1)) ] || fail "window ${WIDTH} wide with Xft.dpi 192, expected $((2 * w1))"
stop
echo "ok: ${w1}x$h1 became ${WIDTH}x$HEIGHT, $n pixels off the enlarged picture, outline, pad, keys and dragging held ($desktops)"
