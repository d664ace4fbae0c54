#!/usr/bin/env bash
# The main window destroyed by another client while the settings window is
# open, bare and under openbox (which reparents it: the game's own window
# is destroyed, not the manager's frame): once Esc has closed the settings
# window, the program runs the game-over flow as it does when the main
# window is closed -- with a stored best of -1, the score 0 is a new best,
# so the name window asks first and the high-score window follows -- keeps
# the best and its holder, and ends with exit code 0 rather than running on
# with no window. Screenshots are kept in $NUV_BUILD_DIR/e2e-shots for a look.
source "$(dirname "$0")/lib.sh"
: "${DISPLAY:?an X display}" "${NUV_BUILD_DIR:?the build folder}"
nuvreg="$NUV_BUILD_DIR/bin/nuvreg"
destroywindow="$NUV_BUILD_DIR/tools/firstframe/destroywindow"
key='HKLM\SoftWare\NuvBrikko'

# Keys that close a window go through the server (XTEST) to the window
# with the focus, so each Esc waits for its window to have it.
close_with_esc() {
  await_focus "$1"
  xdotool key Escape
}

# What became of the program, for a failure's message.
program_state() {
  local shown
  if ended "$pid"; then
    echo "the program ended"
  else
    shown=$(xdotool search --onlyvisible --pid "$pid" getwindowname %@ 2>/dev/null | paste -sd, -)
    echo "still running, windows shown: ${shown:-none}"
  fi
}

# The flow's next window; fails with what the program does without it.
flow_window() {  # name pattern, what it is, window it is not
  local w
  w=$(find_window "$1" "${3:-}" 2>/dev/null) ||
    fail "$desktop: no $2 window after the settings window closed over the destroyed main window ($(program_state))"
  echo "$w"
}

for name in $desktops; do
  use_desktop "$name"
  # A best of -1 makes the score 0 of a game not played a new best.
  "$nuvreg" write "$key" Scores dword -1
  start_program
  main=$(find_window '^NuvBrikko$')
  focus_window "$main"
  await_drawn "$main"
  # The Menu key opens the menu at the window's centre; End, then Up three
  # times, reaches "Keys and settings" whichever commands are available.
  xdotool key --window "$main" Menu
  xdotool key End Up Up Up Return
  settings=$(find_window '^Keys and settings$')
  await_focus "$settings"

  "$destroywindow" "$main" || fail "$desktop: cannot destroy the main window"
  await_hidden "$main"
  import -window root "$shots/destroyed-$desktop-settings.png"
  close_with_esc "$settings"
  await_hidden "$settings"

  # The name window has no way out but a name: typed over the one it
  # offers (selected), and Enter.
  asked=$(flow_window '^High score$' name)
  import -window root "$shots/destroyed-$desktop-name.png"
  await_focus "$asked"
  xdotool type --delay 20 'Ann Lee'
  xdotool key Return
  # The names differ in case only, which xdotool's search does not tell.
  scores=$(flow_window '^High Score$' high-score "$asked")
  import -window root "$shots/destroyed-$desktop-high-score.png"
  close_with_esc "$scores"
  await "$patience" ended "$pid" ||
    fail "$desktop: still running after Esc in the high-score window, with the main window destroyed ($(hidden "$scores" && echo "that window closed" || echo "that window still open: the Esc was not taken"))"
  await_exit 0 "$desktop: after the high-score window"
  [ "$status" -eq 0 ] || fail "$desktop: exit code $status after the high-score window closed"
  [ "$("$nuvreg" read "$key" Scores)" = 0 ] || fail "$desktop: the best 0 was not kept"
  [ "$("$nuvreg" read "$key" PlayerName)" = "Ann Lee" ] || fail "$desktop: the name typed was not kept"
  await_no_window '^(NuvBrikko|High score|Keys and settings)$'
done
echo "ok: a main window destroyed under the settings window ended the program through the game-over flow ($desktops)"
