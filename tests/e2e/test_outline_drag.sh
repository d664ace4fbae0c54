#!/usr/bin/env bash
# The main window's outline and dragging under X, on the bare display and
# under openbox: outside the elliptical and rounded outline the root window
# shows, inside it the window; pressing the skin panel and moving the
# pointer moves the window by the pointer's travel; pressing a pad on the
# panel and moving does not. The root is tiled once the window shows, so
# that only the root looks like it whether or not the window has been
# painted (which test_painted_at_start looks at). Screenshots are kept in
# $NUV_BUILD_DIR/e2e-shots for a look.
source "$(dirname "$0")/lib.sh"
: "${DISPLAY:?an X display}"

# Client coordinates sit behind our own 4-pixel border and 19-pixel caption.
frame_x=4 frame_y=23

position() { xdotool getwindowgeometry --shell "$wid" | awk -F= '/^X=|^Y=/ { printf "%s ", $2 } END { print "" }'; }

# Prints "same" when the 3 x 3 patch at a screen point matches the root
# window's picture taken before the program started, else "differs".
patch() {
  local shot=$1 x=$2 y=$3
  a=$(convert "$shots/shape-root.png" -crop "3x3+$((x - 1))+$((y - 1))" +repage -depth 8 rgb:- | md5sum)
  b=$(convert "$shot" -crop "3x3+$((x - 1))+$((y - 1))" +repage -depth 8 rgb:- | md5sum)
  [ "$a" = "$b" ] && echo same || echo differs
}
at() { echo $((wx + frame_x + $1)) $((wy + frame_y + $2)); }
check() {  # client x, client y, expected, what
  read -r sx sy < <(at "$1" "$2")
  got=$(patch "$shots/shape-$desktop-$shot.png" "$sx" "$sy")
  [ "$got" = "$3" ] || fail "$desktop: $4: client ($1, $2) $got from the root window, expected $3"
}

pattern_root
import -window root "$shots/shape-root.png"
plain_root
for name in $desktops; do
  use_desktop "$name"
  start_program
  wid=$(find_window '^NuvBrikko$')
  sleep 0.5
  pattern_root

  read -r wx wy < <(position)
  shot=outline
  import -window root "$shots/shape-$desktop-$shot.png"
  check 447 300 differs "inside the rounded rectangle, outside the ellipse"
  check 200 200 differs "inside the ellipse"
  check 10 15 same "outside both shapes"
  check 200 -10 same "the caption bar"
  check 470 300 same "right of the rounded rectangle"

  # Drag by the skin panel, away from every button.
  read -r sx sy < <(at 60 200)
  drag_pointer "$sx" "$sy" 40 30
  read -r nx ny < <(position)
  [ "$nx" -eq $((wx + 40)) ] && [ "$ny" -eq $((wy + 30)) ] ||
    fail "$desktop: window at ($nx, $ny) after dragging by (40, 30) from ($wx, $wy)"
  shot=dragged
  import -window root "$shots/shape-$desktop-$shot.png"
  wx=$nx wy=$ny
  check 200 200 differs "inside the moved window"
  check 10 15 same "outside both shapes of the moved window"

  # A press on a pad (Pause) does not drag; released away from it, it clicks nothing.
  read -r sx sy < <(at 345 228)
  xdotool mousemove "$sx" "$sy" mousedown 1
  sleep 0.1
  xdotool mousemove $((sx + 40)) $((sy + 30))
  sleep 0.1
  xdotool mouseup 1
  sleep 0.3
  read -r nx ny < <(position)
  [ "$nx" -eq "$wx" ] && [ "$ny" -eq "$wy" ] || fail "$desktop: window moved to ($nx, $ny) by a press on a pad"

  stop_program
  await_no_window '^NuvBrikko$'
  plain_root
done
echo "ok: outline cut, dragged by (40, 30), a press on a pad moved nothing ($desktops)"
