#!/usr/bin/env bash
# The main window shows the skin at every start, on the bare display and
# under a window manager, where the window is shown only once the manager
# maps it: what the program drew before then is lost, and the window shows
# black or what lies under it unless the program draws again when X asks it
# to (Expose). Each start is looked at until it shows the picture of a
# start on the bare display, which itself must show the skin; one that
# does not answer Expose never does. The root is tiled, as a desktop's
# background would be, so that a window showing through is told from one
# showing the skin. The pictures of failed starts are kept in
# $NUV_BUILD_DIR/e2e-shots.
source "$(dirname "$0")/lib.sh"
: "${DISPLAY:?an X display}"

# Desktop and number of starts: whether a window manager maps the window
# before the program is ready for it changes from start to start, so it
# gets many.
cases=("bare 5" "openbox 50")

# The pointer where the window opens, in the screen's middle, on the board.
read -r sw sh < <(xdotool getdisplaygeometry)
xdotool mousemove $((sw / 2)) $((sh / 2))
pattern_root
import -window root "$work/root.png"

# The window's area of the screen; sets X, Y, WIDTH and HEIGHT to the
# window's geometry.
shoot() {
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$1"
}
stop() { stop_program; await_no_window '^NuvBrikko$'; }
# Writes the pixels where two pictures of the same size differ, white on black.
difference() { convert "$1" "$2" -compose difference -composite -colorspace gray -threshold 10% "$3"; }
# The number of white pixels of such a picture.
white() { convert "$1" -format '%[fx:int(mean * w * h + 0.5)]' info:; }

# The reference: a start on the bare display that covers most of the root
# under it and is not black. Where it covers the root is the window's own
# (the mask); only there are later starts compared, wherever they opened.
reference="$work/reference.png"
skin_covers_root() {
  shoot "$reference"
  convert "$work/root.png" -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$work/root-under.png"
  difference "$reference" "$work/root-under.png" "$work/mask.png"
  area=$((WIDTH * HEIGHT))
  covered=$(white "$work/mask.png")
  convert "$reference" -colorspace gray -threshold 2% -negate "$work/black.png"
  black=$(white "$work/black.png")
  [ "$covered" -ge $((area * 2 / 5)) ] && [ "$black" -le $((area / 5)) ]
}
start_program
wid=$(find_window '^NuvBrikko$')
if ! await "$patience" skin_covers_root; then
  cp "$reference" "$shots/painted-reference.png"
  fail "the first start on the bare display shows no skin: $covered of $area pixels cover the root, $black are black"
fi
stop
size="${WIDTH}x$HEIGHT"

# Succeeds when the window shows the reference's picture, shot into the
# file given; sets got (its size) and off (the pixels of the window's own
# area that differ, or "all").
shows_skin() {
  shoot "$1"
  got=$(identify -format '%wx%h' "$1")
  off=all
  [ "$got" = "$size" ] || return 1
  difference "$1" "$reference" "$work/off.png"
  convert "$work/off.png" "$work/mask.png" -compose multiply -composite "$work/off.png"
  off=$(white "$work/off.png")
  [ "$off" -le $((covered / 50)) ]
}

# A program that never answers Expose fails every start: three are enough
# to say so.
report=
for row in "${cases[@]}"; do
  read -r name starts <<<"$row"
  use_desktop "$name"
  bad=()
  for i in $(seq "$starts"); do
    start_program
    wid=$(find_window '^NuvBrikko$')
    shot="$work/$name-$i.png"
    if ! await "$patience" shows_skin "$shot"; then
      bad+=("start $i ($got, $off of the window's $covered pixels off)")
      cp "$shot" "$shots/painted-$name-$i.png"
    fi
    stop
    [ ${#bad[@]} -lt 3 ] || break
  done
  [ ${#bad[@]} -eq 0 ] || report+="$name: ${#bad[@]} of $i starts did not show the skin: $(IFS=,; echo "${bad[*]}"). "
done
[ -z "$report" ] || fail "$report"
echo "ok: every start showed the skin (${cases[*]})"
