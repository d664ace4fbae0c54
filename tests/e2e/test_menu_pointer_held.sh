#!/usr/bin/env bash
# The skin's menu holds the pointer while it is open, so that a press
# anywhere closes it. With the pointer free, the Menu key opens it and a
# click on the desktop closes it; while another program holds the pointer
# (tests/desktop/clients/hold_pointer), the Menu key opens no menu and the
# keys stay the game's: Esc brings the high-score window up, as it does
# with no menu. Bare and under openbox.
source "$(dirname "$0")/lib.sh"
: "${DISPLAY:?an X display}"
holder="$(dirname "$NUVBRK")/nuv_hold_pointer"
[ -x "$holder" ] || fail "no $holder: build the target nuv_hold_pointer"
holder_pid=
trap 'release_pointer; cleanup' EXIT

# Runs the command given every tenth of a second until it succeeds, for up
# to 30 s; returns 1 when it never does.
until_ok() {
  local end=$((SECONDS + 30))
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.1
  done
}

has_focus() { [ "$(xdotool getwindowfocus -f 2>/dev/null)" = "$1" ]; }

# Gives the window the focus, where the keys xdotool sends go.
give_focus() {
  xdotool windowfocus "$1" 2>/dev/null || true
  until_ok has_focus "$1" || fail "$desktop: the window $1 never had the focus"
}

# Succeeds while a window of the program typed as a popup menu is shown.
menu_shown() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
    xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_POPUP_MENU && return 0
  done
  return 1
}
menu_gone() { ! menu_shown; }

hold_pointer() {
  "$holder" >"$work/held" &
  holder_pid=$!
  until_ok grep -qs held "$work/held" || fail "the helper could not hold the pointer"
}

release_pointer() {
  [ -n "$holder_pid" ] || return 0
  kill "$holder_pid" 2>/dev/null || true
  wait "$holder_pid" 2>/dev/null || true
  holder_pid=
}

for name in $desktops; do
  use_desktop "$name"
  start_program
  wid=$(find_window '^NuvBrikko$')
  give_focus "$wid"
  xdotool key Menu
  until_ok menu_shown || fail "$desktop: the Menu key showed no menu"
  xdotool mousemove 5 5 click 1
  until_ok menu_gone || fail "$desktop: a click on the desktop left the menu open"

  give_focus "$wid"
  hold_pointer
  # Taken in order: a menu open without the pointer would take the Esc.
  xdotool key Menu Escape
  hs=$(find_window '^High Score$')
  menu_gone || fail "$desktop: a menu showed while another program held the pointer"
  release_pointer
  give_focus "$hs"
  xdotool key Escape
  await_exit 300 "after Esc in the high-score window"
  await_no_window '^(NuvBrikko|High Score)$'
done
echo "PASS"
