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

# Starts the helper and waits until it holds the pointer; each start has a
# file of its own, so that the last one's "held" is never read for it.
holds=0
holder_held() { grep -qs held "$work/held.$holds" || { ended "$holder_pid" && fail "the helper could not hold the pointer"; }; }
hold_pointer() {
  holds=$((holds + 1))
  "$holder" >"$work/held.$holds" &
  holder_pid=$!
  await "$patience" holder_held || fail "the helper did not hold the pointer within $patience s"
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
  focus_window "$wid"
  await_pointer_free
  xdotool key Menu
  await "$patience" menu_shown || fail "$desktop: the Menu key showed no menu"
  xdotool mousemove 5 5 click 1
  await "$patience" menu_gone || fail "$desktop: a click on the desktop left the menu open"

  focus_window "$wid"
  hold_pointer
  # Taken in order: a menu open without the pointer would take the Esc.
  xdotool key Menu Escape
  hs=$(find_window '^High Score$')
  menu_gone || fail "$desktop: a menu showed while another program held the pointer"
  release_pointer
  focus_window "$hs"
  xdotool key Escape
  await_exit 300 "after Esc in the high-score window"
  await_no_window '^(NuvBrikko|High Score)$'
done
echo "PASS"
