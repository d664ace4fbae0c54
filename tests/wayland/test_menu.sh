#!/usr/bin/env bash
# The skin's menu on sway: a right click on the skin's lettering, away from
# the pads, shows the menu with its top-left corner at the pointer (an
# xdg_popup placed relative to the window); a click on the desktop outside
# the game's window closes it (the popup's grab) and the game goes on.
# Screenshots are kept in $NUV_BUILD_DIR/wayland-shots.
source "$(dirname "$0")/lib.sh"

menu_shown() {
  grab menu
  read -r mx my mw mh < <(changed_region "$shots/$name-before.png" "$shots/$name-menu.png")
  seen="changed ${mw:-0}x${mh:-0} at (${mx:-}, ${my:-})"
  [ "${mw:-0}" -ge 40 ] && [ "${mh:-0}" -ge 40 ]
}
menu_gone() {
  grab closed
  seen="$(differing "$shots/$name-desktop.png" "$shots/$name-closed.png" 5%) pixels still differ"
  [ "${seen%% *}" -lt 200 ]
}

start_sway
start_program
await_window '^NuvBrikko$'
# Sway draws the cursor into the screen's picture: the pictures compared
# have it at the same place.
pointer move 5 5
grab desktop
px=$((X + 4 + 40)) py=$((Y + 23 + 250))
pointer move "$px" "$py"
grab before
pointer click right
await 30 "a right click on the skin showed no menu" menu_shown
[ $((mx - px)) -ge -2 ] && [ $((mx - px)) -le 2 ] && [ $((my - py)) -ge -2 ] && [ $((my - py)) -le 2 ] ||
  fail "the menu's corner is at ($mx, $my), the pointer at ($px, $py)"
# The desktop's corner, outside the game's window.
pointer move 5 5
pointer click
await 30 "a click outside the game's window left the menu on the screen" menu_gone
program_running || fail "a click outside the menu ended the program"
echo "ok: the menu (${mw}x$mh) opened at the pointer and closed on a click outside"
