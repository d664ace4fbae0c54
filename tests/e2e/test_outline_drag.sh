#!/usr/bin/env bash
# The main window's outline and dragging under X, on the bare display and
# under openbox: outside the elliptical and rounded outline the root window
# shows, inside it the window; pressing the skin panel and moving the
# pointer moves the window by the pointer's travel; pressing a pad on the
# panel and moving does not. The root is tiled once the window shows, so
# that only the root looks like it whether or not the window has been
# painted (which test_painted_at_start looks at), and looked at until the
# window shows as it should, or for long. Screenshots are kept in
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
# Succeeds when the screenshot $shots/shape-$desktop-$shot.png shows the
# root, or not, at a client point; else sets failed to why.
check() {  # client x, client y, expected, what
  read -r sx sy < <(at "$1" "$2")
  got=$(patch "$shots/shape-$desktop-$shot.png" "$sx" "$sy")
  [ "$got" = "$3" ] || { failed="$desktop: $4: client ($1, $2) $got from the root window, expected $3"; return 1; }
}
shoot() { import -window root "$shots/shape-$desktop-$shot.png"; }

pattern_root
import -window root "$shots/shape-root.png"
plain_root
for name in $desktops; do
  use_desktop "$name"
  start_program
  wid=$(find_window '^NuvBrikko$')
  # A window manager may show it elsewhere before it goes where it asks.
  await_centred "$wid"
  pattern_root

  read -r wx wy < <(position)
  shot=outline
  outline_shown() {
    shoot && check 447 300 differs "inside the rounded rectangle, outside the ellipse" &&
      check 200 200 differs "inside the ellipse" && check 10 15 same "outside both shapes" &&
      check 200 -10 same "the caption bar" && check 470 300 same "right of the rounded rectangle"
  }
  await "$patience" outline_shown || fail "$failed"

  # A press on a pad (Pause) does not drag; released away from it, it clicks nothing.
  read -r sx sy < <(at 345 228)
  xdotool mousemove "$sx" "$sy" mousedown 1 mousemove $((sx + 40)) $((sy + 30)) mouseup 1
  # A drag by the skin panel, away from every button, moves the window by
  # the pointer's travel from where it stood: taken after the press on the
  # pad, it finds the window elsewhere if that moved it.
  read -r sx sy < <(at 60 200)
  drag_window "$wid" "$sx" "$sy" 40 30 "$wx" "$wy" ||
    fail "$desktop: window at ($X, $Y) after a press on a pad, then dragging by (40, 30) from ($wx, $wy)"
  shot=dragged
  wx=$((wx + 40)) wy=$((wy + 30))
  moved_outline_shown() {
    shoot && check 200 200 differs "inside the moved window" && check 10 15 same "outside both shapes of the moved window"
  }
  await "$patience" moved_outline_shown || fail "$failed"

  stop_program
  await_no_window '^NuvBrikko$'
  plain_root
done
echo "ok: outline cut, dragged by (40, 30), a press on a pad moved nothing ($desktops)"
