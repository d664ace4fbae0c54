#!/usr/bin/env bash
# The small windows stay above the main window, on the bare display and
# under openbox: the name window the game-over flow shows for a new best,
# and the high-score window shown once the name is given, each still above
# after the main window is brought forward (a click on it; under openbox,
# asking openbox to activate it, which raises it above all but the windows
# it holds). Closing the high-score window then ends the program with exit
# code 0. Screenshots are kept in $NUV_BUILD_DIR/e2e-shots for a look.
source "$(dirname "$0")/lib.sh"
: "${DISPLAY:?an X display}" "${NUV_BUILD_DIR:?the build folder}"
nuvreg="$NUV_BUILD_DIR/bin/nuvreg"
closewindow="$NUV_BUILD_DIR/tools/firstframe/closewindow"
key='HKLM\SoftWare\NuvBrikko'
root=$(xwininfo -root | awk '/Window id:/ { print $4 }')

# The child of the root that holds the window: the window itself on the
# bare display, the manager's frame under openbox.
toplevel() {
  local w parent
  w=$(printf '0x%x' "$1")
  while parent=$(xwininfo -children -id "$w" | awk '/Parent window id:/ { print $4 }') && [ "$parent" != "$root" ]; do
    w=$parent
  done
  echo "$w"
}
# Succeeds when the window is stacked above the main window; xwininfo
# lists the root's children topmost first.
above() {
  local a b first
  a=$(toplevel "$1") b=$(toplevel "$main")
  first=$(xwininfo -root -children | awk -v a="$a" -v b="$b" '$1 == a || $1 == b { print $1; exit }')
  [ "$first" = "$a" ]
}
# Fails unless the window comes to be stacked above the main window (a
# window manager restacks a window it has just mapped).
check_above() {  # window, its kind, when
  await "$patience" above "$1" || fail "$desktop: the $2 window is below the main window $3"
}
# Brings the main window forward: a press on its skin below the board,
# clear of the small windows and of every pad; under openbox, activation.
# What the program or openbox then does to the stacking shows nowhere else,
# so the check that follows gives them a moment before looking.
forward_main() {
  if [ "$desktop" = bare ]; then
    eval "$(xdotool getwindowgeometry --shell "$main")"
    xdotool mousemove $((X + 4 + 200)) $((Y + 23 + 390)) click 1
  else
    timeout "$patience" xdotool windowactivate "$main"
  fi
  sleep 0.3
}

for name in $desktops; do
  use_desktop "$name"
  # A best of -1 makes the score 0 of a game not played a new best.
  "$nuvreg" write "$key" Scores dword -1
  start_program
  main=$(find_window '^NuvBrikko$')
  await_centred "$main"
  focus_window "$main"
  xdotool key Escape
  asked=$(find_window '^High score$')
  check_above "$asked" name "as it shows"
  forward_main
  import -window root "$shots/small-$desktop-name.png"
  check_above "$asked" name "once that was brought forward"

  # The name, typed into its field, and the OK pad.
  await_centred "$asked"
  eval "$(xdotool getwindowgeometry --shell "$asked")"
  xdotool mousemove $((X + 4 + 190)) $((Y + 23 + 118)) click 1
  xdotool type --delay 20 'Ann Lee'
  xdotool mousemove $((X + 4 + 190)) $((Y + 23 + 171)) click 1
  # The names differ in case only, which xdotool's search does not tell.
  scores=$(find_window '^High Score$' "$asked")
  check_above "$scores" high-score "as it shows"
  forward_main
  import -window root "$shots/small-$desktop-high-score.png"
  check_above "$scores" high-score "once that was brought forward"

  "$closewindow" "$scores" || fail "$desktop: cannot ask the high-score window to close"
  await_exit 20 "$desktop: after the high-score window was asked to close"
  [ "$status" -eq 0 ] || fail "$desktop: exit code $status after the high-score window closed"
  [ "$("$nuvreg" read "$key" PlayerName)" = "Ann Lee" ] || fail "$desktop: the name typed was not stored"
  await_no_window '^(NuvBrikko|High score)$'
done
echo "ok: the name and high-score windows stayed above the main window ($desktops)"
