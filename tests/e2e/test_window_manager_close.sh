#!/usr/bin/env bash
# The window manager's close, on the bare display asked the way a window
# manager asks (WM_DELETE_WINDOW), under openbox asked of openbox itself
# (Alt+F4 on the active window): on the main window it runs the game-over
# flow, as Esc does, which shows the high-score window; on that one it ends
# the program with exit code 0.
source "$(dirname "$0")/lib.sh"
: "${DISPLAY:?an X display}" "${NUV_BUILD_DIR:?the build folder}"
closewindow="$NUV_BUILD_DIR/tools/firstframe/closewindow"

close() {
  case $desktop in
    bare) "$closewindow" "$1" ;;
    *) timeout "$patience" xdotool windowactivate --sync "$1" key alt+F4 ;;
  esac
}

for name in $desktops; do
  use_desktop "$name"
  start_program
  wid=$(find_window '^NuvBrikko$')
  close "$wid" || fail "$desktop: cannot ask the main window to close"
  hs=$(find_window '^High Score$')
  close "$hs" || fail "$desktop: cannot ask the high-score window to close"
  await_exit 20 "$desktop: after the high-score window was asked to close"
  [ "$status" -eq 0 ] || fail "$desktop: exit code $status after the close requests"
  await_no_window '^(NuvBrikko|High Score)$'
done
echo "PASS"
