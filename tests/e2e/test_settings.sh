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
board="160x320+117+72"  # the board in the main window, behind its frame and caption

main_window() {
  wid=$(find_window '^NuvBrikko$')
  xdotool windowfocus --sync "$wid" 2>/dev/null || true
  eval "$(xdotool getwindowgeometry --shell "$wid")"
}

# The rightmost column of the board that differs from $shots/settings-empty.png.
boxes_right() {
  import -window "$wid" "$shots/settings-$1.png"
  convert \( "$shots/settings-empty.png" -crop "$board" +repage \) \( "$shots/settings-$1.png" -crop "$board" +repage \) \
    -compose difference -composite -colorspace gray -threshold 12% -depth 8 txt:- | awk -F'[,:() ]+' '
    NR > 1 && $4 > 0 { if (!seen || $1 > right) right = $1; seen = 1 }
    END { print (seen ? right : -1) }'
}

# The number of pixels that differ between two screenshots.
changed_pixels() { compare -metric AE "$1" "$2" null: 2>&1 || true; }

# Keys that close a window go through the server (XTEST) to the window
# with the focus: sent to a window by id, the release would find it gone.
quit_program() {
  xdotool key --window "$wid" Escape
  find_window '^High Score$' 50 >/dev/null
  sleep 0.2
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
  sleep 0.3
  import -window root "$shots/settings-$desktop-before-menu.png"
  xdotool mousemove $((X + 4 + 40)) $((Y + 23 + 250)) click 3
  sleep 0.5
  import -window root "$shots/settings-$desktop-menu.png"
  menu_changed=$(changed_pixels "$shots/settings-$desktop-before-menu.png" "$shots/settings-$desktop-menu.png")
  [ "$menu_changed" -gt 5000 ] || fail "$desktop: a right click on the skin showed no menu ($menu_changed pixels changed)"
  xdotool key Escape
  sleep 0.3
  import -window root "$shots/settings-$desktop-menu-closed.png"
  left=$(changed_pixels "$shots/settings-$desktop-before-menu.png" "$shots/settings-$desktop-menu-closed.png")
  [ "$left" -lt 200 ] || fail "$desktop: Esc left the menu on the screen ($left pixels differ)"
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
xdotool key --window "$wid" Menu
sleep 0.3
xdotool key End Up Up Up Return
sw=$(find_window '^Keys and settings$' 50)
sleep 0.5
import -window root "$shots/settings-window.png"
# Down six rows from "New game" is "Move left"; Enter waits for its key.
xdotool key --window "$sw" Down Down Down Down Down Down Return
sleep 0.2
xdotool key --window "$sw" a
sleep 0.2
import -window root "$shots/settings-rebound.png"
xdotool key Escape
await_no_window '^Keys and settings$'
stored=$("$nuvreg" read "$settings" MoveLeft)
[ "$stored" = "A KP_4" ] || fail "move left stored as '$stored', not 'A KP_4'"
quit_program

# --- The new key after a restart ---------------------------------------------
await_no_window '^(NuvBrikko|High Score)$'
start_program
main_window
import -window "$wid" "$shots/settings-empty.png"
xdotool key --window "$wid" F5
sleep 0.3
start_right=$(boxes_right new-game)
[ "$start_right" -ge 0 ] || fail "no boxes after F5"
xdotool key --window "$wid" Left Left Left
sleep 0.3
after_left=$(boxes_right old-key)
[ "$after_left" -eq "$start_right" ] || fail "Left still moves the figure ($start_right -> $after_left)"
xdotool key --window "$wid" a a a
sleep 0.3
after_a=$(boxes_right new-key)
[ $((start_right - after_a)) -eq 48 ] || fail "A moved the figure from x=$start_right to x=$after_a, not 48 px left"
quit_program

# --- Sound off survives a restart --------------------------------------------
# Drops on a new game: each landing sounds. Sets heard to the bytes of
# sound the disk output wrote that are not silence.
heard_bytes() {
  local audio="$work/audio-$1.raw"
  rm -f "$audio"
  export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio"
  start_program
  unset SDL_AUDIODRIVER SDL_DISKAUDIOFILE
  main_window
  xdotool key --window "$wid" F5
  for _ in 1 2 3; do
    xdotool key --window "$wid" space
    sleep 0.4
  done
  sleep 0.5
  [ "$1" = on ] && xdotool key --window "$wid" m
  quit_program
  await_no_window '^(NuvBrikko|High Score)$'
  heard=0
  [ -f "$audio" ] && heard=$(tr -d '\000' < "$audio" | wc -c)
  return 0
}
# A signed 16-bit silence may be written as zeros only; anything else was heard.
heard_bytes on
on=$heard
[ "$on" -gt 1000 ] || fail "with the sound on, the disk output heard nothing ($on bytes): the check below would prove nothing"
[ "$("$nuvreg" read "$settings" SoundOn)" = 0 ] || fail "M did not store the sound as off"
heard_bytes off
off=$heard
[ "$off" -eq 0 ] || fail "with the sound off, the disk output wrote $off bytes of sound"
echo "PASS: menu $menu_changed px; A moved 48 px after the restart, Left none; sound on $on bytes, off $off"
