#!/usr/bin/env bash
# The player's settings in the real program: a right click on the skin
# opens the skin's menu, bare and under openbox, and Esc closes it; from
# the Menu key, its "Keys and settings" window gives
# "move left" the key A; after a restart A moves the figure and Left no
# longer does. M turns the sound off, and after a restart a game plays
# nothing: SDL's disk audio output, which writes what would be heard to a
# file, stays silent, where with the sound on it is not. Screenshots of the
# menu and the settings window beside the main window are kept.
source "$(dirname "$0")/lib.sh"
: "${DISPLAY:?an X display}" "${NUV_BUILD_DIR:?the build folder}"
nuvreg="$NUV_BUILD_DIR/bin/nuvreg"
settings='HKLM\SoftWare\NuvBrikko\Settings'

# The main window, with the focus and drawn; sets wid, X and Y.
main_window() {
  wid=$(find_window '^NuvBrikko$')
  focus_window "$wid"
  await_drawn "$wid"
  eval "$(xdotool getwindowgeometry --shell "$wid")"
}

# The number of pixels that differ between two screenshots.
changed_pixels() { compare -metric AE "$1" "$2" null: 2>&1 || true; }

# Takes screenshots of the screen into $shots/settings-NAME.png until the
# number of pixels that differ from the picture given meets the condition
# (an arithmetic expression of changed); returns 1 when it never does.
await_screen() {  # picture, name, condition
  local end=$((SECONDS + patience))
  while :; do
    import -window root "$shots/settings-$2.png"
    changed=$(changed_pixels "$1" "$shots/settings-$2.png")
    (($3)) && return 0
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.1
  done
}

# Keys that open or close a window go through the server (XTEST) to the
# window with the focus, press and release alike. Sent to a window by id,
# xdotool uses the server only while that window has the focus: the Esc
# that opens the high-score window would go out as a press through the
# server and a release beside it, and the server, holding Esc down, would
# drop the next press. So each Esc waits for its window to have the focus.
quit_program() {
  focus_window "$wid"
  xdotool key Escape
  local hs
  hs=$(find_window '^High Score$')
  await_focus "$hs"
  xdotool key Escape
  await_exit 30 "after Esc and the high-score window"
}

# --- The menu, by mouse, on both desktops -------------------------------------
# A right click on the skin's lettering, away from the pads, shows the menu
# (over the window, as override-redirect windows are, with or without a
# window manager); Esc puts it away and the game goes on.
for name in $desktops; do
  use_desktop "$name"
  start_program
  main_window
  await_centred "$wid"
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  import -window root "$shots/settings-$desktop-before-menu.png"
  xdotool mousemove $((X + 4 + 40)) $((Y + 23 + 250)) click 3
  await_screen "$shots/settings-$desktop-before-menu.png" "$desktop-menu" 'changed > 5000' ||
    fail "$desktop: a right click on the skin showed no menu ($changed pixels changed)"
  menu_changed=$changed
  xdotool key Escape
  await_screen "$shots/settings-$desktop-before-menu.png" "$desktop-menu-closed" 'changed < 200' ||
    fail "$desktop: Esc left the menu on the screen ($changed pixels differ)"
  kill -0 "$pid" || fail "$desktop: Esc in the menu ended the program"
  quit_program
  await_no_window '^(NuvBrikko|High Score)$'
done
use_desktop bare

# --- The settings window, from the Menu key ----------------------------------
start_program
main_window
# The Menu key opens it at the window's centre; End, then Up three times,
# reaches "Keys and settings" whichever commands are available.
# The keys reach the menu in the order sent, after the key that opened it.
xdotool key --window "$wid" Menu
xdotool key End Up Up Up Return
sw=$(find_window '^Keys and settings$')
# Down seven rows from "New game" is "Move left"; Enter waits for its key.
xdotool key --window "$sw" Down Down Down Down Down Down Down Return
xdotool key --window "$sw" a
import -window root "$shots/settings-rebound.png"
await_focus "$sw"
xdotool key Escape
await_no_window '^Keys and settings$'
# The settings are stored once their window has closed.
move_left_stored() { stored=$("$nuvreg" read "$settings" MoveLeft 2>/dev/null) && [ "$stored" = "A KP_4" ]; }
await "$patience" move_left_stored || fail "move left stored as '$stored', not 'A KP_4'"
quit_program

# --- The new key after a restart ---------------------------------------------
await_no_window '^(NuvBrikko|High Score)$'
start_program
main_window
empty="$shots/settings-empty.png"
import -window "$wid" "$empty"
xdotool key --window "$wid" F5
await_boxes "$wid" "$empty" settings-new-game 'count > 100' || fail "no boxes after F5"
start_right=$right
# Right after Left: taken in order, the first move seen is Right's one
# column unless Left still moves the figure.
xdotool key --window "$wid" Left Left Left Right
await_boxes "$wid" "$empty" settings-old-key "right != start_right" || fail "Right did not move the figure"
[ "$right" -eq $((start_right + 16)) ] || fail "Left still moves the figure ($start_right -> $right after Left x3, Right)"
xdotool key --window "$wid" a a a
await_boxes "$wid" "$empty" settings-new-key "right == start_right + 16 - 48" ||
  fail "A moved the figure from x=$((start_right + 16)) to x=$right, not 48 px left"
after_a=$right
quit_program

# --- Sound off survives a restart --------------------------------------------
# A signed 16-bit silence may be written as zeros only; anything else was
# heard. Succeeds when the file given holds over 1000 bytes of sound.
loud() { [ -f "$1" ] && [ "$(tr -d '\000' <"$1" | wc -c)" -gt 1000 ]; }

# Drops on a new game: each landing sounds. Sets heard to the bytes of
# sound the disk output wrote that are not silence.
heard_bytes() {
  local audio="$work/audio-$1.raw"
  rm -f "$audio"
  export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio"
  start_program
  unset SDL_AUDIODRIVER SDL_DISKAUDIOFILE
  main_window
  import -window "$wid" "$work/empty.png"
  xdotool key --window "$wid" F5 space space space
  # With the sound on, a landing is heard before M turns it off; with it
  # off, a figure has landed before the game ends (and anything played is
  # written by the time the program has ended).
  if [ "$1" = on ]; then
    await "$patience" loud "$audio" || fail "with the sound on, the disk output heard nothing"
    xdotool key --window "$wid" m
  else
    await_boxes "$wid" "$work/empty.png" settings-sound-off 'bottom >= 300' || fail "no figure landed"
  fi
  quit_program
  await_no_window '^(NuvBrikko|High Score)$'
  heard=0
  [ -f "$audio" ] && heard=$(tr -d '\000' < "$audio" | wc -c)
  return 0
}
heard_bytes on
on=$heard
[ "$on" -gt 1000 ] || fail "with the sound on, the disk output heard nothing ($on bytes): the check below would prove nothing"
[ "$("$nuvreg" read "$settings" SoundOn)" = 0 ] || fail "M did not store the sound as off"
heard_bytes off
off=$heard
[ "$off" -eq 0 ] || fail "with the sound off, the disk output wrote $off bytes of sound"
echo "PASS: menu $menu_changed px; A moved 48 px after the restart, Left none; sound on $on bytes, off $off"
