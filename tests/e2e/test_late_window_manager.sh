#!/usr/bin/env bash
# A window manager that comes after the game: openbox starts once the
# main window shows on the bare display, then the menu opens the settings
# window. The game looks for a window manager again when a window shows,
# and gives that window the focus once the window manager has mapped it:
# the X server refuses nothing (a focus asked for an unmapped window would
# be refused with BadMatch).
source "$(dirname "$0")/lib.sh"
: "${DISPLAY:?an X display}"

start_program
wid=$(find_window '^NuvBrikko$')
await_focus "$wid"
use_desktop openbox
focus_window "$wid"
await_pointer_free
# End, then Up three times, reaches "Keys and settings" whichever commands
# are available.
xdotool key Menu
await "$patience" menu_shown || fail "the Menu key showed no menu"
xdotool key End Up Up Up Return
sw=$(find_window '^Keys and settings$')
await_focus "$sw"
xdotool key Escape
await_no_window '^Keys and settings$'
focus_window "$wid"
xdotool key Escape
hs=$(find_window '^High Score$')
await_focus "$hs"
xdotool key Escape
await_exit 300 "after Esc in the high-score window"
errors="$shots/$(basename "$0" .sh).stderr"
if grep -q "X server refused" "$errors"; then fail "$(cat "$errors")"; fi
echo "PASS"
