#!/usr/bin/env bash
# A held key acts only where its first press went, bare and under openbox:
# the server repeats a key held down (as presses), and a window that closes
# under the key must not pass those repeats on to the window that takes the
# focus after it.
# - Esc held in the settings window closes it; held on for a second, its
#   repeats reach the main window, which must not take them as Exit: the
#   game goes on, and a new game starts with F5 after the release.
# - Enter held in the name window the game-over flow shows for a new best
#   accepts the name typed; the high-score window that follows must not
#   take its repeats as its own Enter: it stays open until Esc.
# Screenshots are kept in $NUV_BUILD_DIR/e2e-shots for a look.
source "$(dirname "$0")/lib.sh"
: "${DISPLAY:?an X display}" "${NUV_BUILD_DIR:?the build folder}"
nuvreg="$NUV_BUILD_DIR/bin/nuvreg"
key='HKLM\SoftWare\NuvBrikko'

# Keys sent through the server (XTEST) are repeated as a keyboard's are,
# after the display's delay; a display that repeats none shows nothing
# here. xev counts the presses of a key held for a second; a key pressed
# after it marks the end of what it reports. Sets presses.
count_repeats() {
  local log="$work/xev.txt" xev window
  xev -event keyboard -name 'Repeat check' >"$log" 2>&1 &
  xev=$!
  window=$(find_window '^Repeat check$')
  focus_window "$window"
  hold_down x
  hold_on_and_release
  xdotool key y
  await "$patience" grep -q 'keysym 0x79, y' "$log" || fail "xev reported no key"
  kill "$xev"
  wait "$xev" 2>/dev/null || true
  presses=$(grep -c '^KeyPress' "$log" || true)
  await_no_window '^Repeat check$'
}

# Presses the key given and holds it down, through the server as a
# keyboard does; a key left held at the end is let go, since the display
# would repeat it into the tests that follow.
held=
hold_down() {
  held=$1
  xdotool keydown "$1"
}
release_held() {
  [ -z "$held" ] || xdotool keyup "$held" 2>/dev/null || true
  held=
}
trap 'release_held; cleanup' EXIT

# Holds the key held down for a second more, then lets it go: its repeats
# go to the window with the focus meanwhile.
hold_on_and_release() {
  sleep 1
  release_held
}

# What became of the program, for a failure's message.
program_state() {
  if ended "$pid"; then
    echo "the program ended"
  else
    echo "windows shown: $(xdotool search --onlyvisible --pid "$pid" getwindowname %@ 2>/dev/null | paste -sd, -)"
  fi
}

# The main window, with the focus and drawn, the pointer off it; sets main.
main_window() {
  xdotool mousemove 0 0
  main=$(find_window '^NuvBrikko$')
  focus_window "$main"
  await_drawn "$main"
}

# Succeeds when the window given has the focus, or is gone.
focused_or_gone() { has_focus "$1" || hidden "$1"; }

# Takes a picture of the window given into the file given; fails when the
# window is gone (import, given a window that is not there, waits for one
# to be picked with the pointer, and holds up the display meanwhile).
snap() { ! hidden "$1" && timeout 10 import -window "$1" "$2" 2>/dev/null; }

# Succeeds when the main window shows a new game (boxes on the board that
# was empty), or is gone.
new_game_or_gone() {
  hidden "$main" && return 0
  snap "$main" "$shots/held-$desktop-after-esc.png" || return 1
  read -r _ count _ < <(boxes "$empty" "$shots/held-$desktop-after-esc.png")
  ((count > 100))
}

# Succeeds when the high-score window is centred, as the game puts it, and
# sets X and Y; or when it is gone.
centred_or_gone() { hidden "$scores" || { centred "$scores" && eval "$(xdotool getwindowgeometry --shell "$scores")"; }; }

# Succeeds when the high-score window is drawn, its picture (under nine
# tenths black) in the file given; or when it is gone.
drawn_or_gone() {
  hidden "$scores" && return 0
  snap "$scores" "$1" || return 1
  [ "$(convert "$1" -colorspace gray -threshold 2% -negate -format '%[fx:int(100 * mean)]' info:)" -lt 90 ]
}

# Fails when the high-score window has closed: under the Enter held, its
# repeats were taken there.
closed_under_enter() {
  hidden "$scores" && fail "$desktop: the high-score window closed under the Enter held ($(program_state))"
  return 0
}

# Succeeds when the high-score window differs from its picture in over 100
# pixels, or is gone.
changed_or_gone() {
  hidden "$scores" && return 0
  snap "$scores" "$1.now.png" || return 1
  [ "$(compare -metric AE "$1" "$1.now.png" null: 2>&1 | awk '{ print int($1) }')" -gt 100 ]
}

count_repeats
[ "$presses" -gt 3 ] || fail "a key held for a second came as $((presses - 1)) presses: the display repeats none (xset r on)"

for name in $desktops; do
  use_desktop "$name"

  # --- Esc held over the settings window -------------------------------------
  start_program
  main_window
  empty="$shots/held-$desktop-empty.png"
  import -window "$main" "$empty"
  # The Menu key opens the menu at the window's centre; End, then Up three
  # times, reaches "Keys and settings" whichever commands are available.
  xdotool key --window "$main" Menu
  xdotool key End Up Up Up Return
  settings=$(find_window '^Keys and settings$')
  await_focus "$settings"
  hold_down Escape
  await_hidden "$settings"
  # The repeats reach the main window once it has the focus again.
  await "$patience" focused_or_gone "$main" ||
    fail "$desktop: the main window never had the focus back after the settings window ($(program_state))"
  hold_on_and_release
  # F5 comes after the repeats: a new game shows that they were taken and
  # the game still runs, in its main window, with no window of the
  # game-over flow above it.
  xdotool key --window "$main" F5 2>/dev/null || true
  await "$patience" new_game_or_gone ||
    fail "$desktop: no new game after Esc was held over the settings window ($(program_state))"
  ! hidden "$main" && no_window '^High Score$' ||
    fail "$desktop: Esc held over the settings window ended the game ($(program_state))"
  stop_program
  await_no_window '^NuvBrikko$'

  # --- Enter held over the name window ---------------------------------------
  # A best of -1 makes the score 0 of a game not played a new best.
  "$nuvreg" write "$key" Scores dword -1
  start_program
  main_window
  xdotool key Escape
  asked=$(find_window '^High score$')
  await_focus "$asked"
  # Typed over the name offered, which is selected.
  xdotool type --delay 20 'Ann Lee'
  hold_down Return
  await_hidden "$asked"
  # The names differ in case only, which xdotool's search does not tell.
  scores=$(find_window '^High Score$' "$asked") ||
    fail "$desktop: no high-score window after the name ($(program_state))"
  await "$patience" focused_or_gone "$scores" ||
    fail "$desktop: the high-score window never had the focus ($(program_state))"
  closed_under_enter
  # Its picture before the pointer comes over its pad, while Enter is held.
  await "$patience" centred_or_gone || fail "$desktop: the high-score window is not centred"
  await "$patience" drawn_or_gone "$shots/held-$desktop-high-score.png" ||
    fail "$desktop: the high-score window was never drawn"
  closed_under_enter
  hold_on_and_release
  # The pointer over its pad lights the pad once the program has taken
  # what came before it: the repeats and the release.
  xdotool mousemove $((X + 4 + 189)) $((Y + 23 + 177))
  await "$patience" changed_or_gone "$shots/held-$desktop-high-score.png" ||
    fail "$desktop: the pointer over the high-score window's pad did not light it"
  closed_under_enter
  await_focus "$scores"
  xdotool key Escape
  await_exit 20 "$desktop: after Esc in the high-score window"
  [ "$status" -eq 0 ] || fail "$desktop: exit code $status after the high-score window closed"
  [ "$("$nuvreg" read "$key" PlayerName)" = "Ann Lee" ] || fail "$desktop: the name typed was not stored"
  await_no_window '^(NuvBrikko|High score)$'
done
echo "ok: a key held over a window that closed acted on no window below it ($desktops; a key held for a second came as $((presses - 1)) presses)"
