#!/usr/bin/env bash
# A game's sounds leave nothing running: with the game paused after a drop
# (its landing sounds, or tries to where there is no audio device), the
# program comes to sleep once the device (when there is one) has closed,
# half a second after the last sound. A loop that keeps polling for a
# device to close would use a whole core; sleeping, the program uses next
# to none.
source "$(dirname "$0")/lib.sh"
: "${DISPLAY:?an X display}"

cpu_ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
# Succeeds when the program used under a tenth of a core over 3 s (3 * hz
# ticks would be a busy core); sets used.
quiet() {
  local before
  before=$(cpu_ticks)
  sleep 3
  used=$(($(cpu_ticks) - before))
  [ "$used" -lt $((3 * hz / 10)) ]
}

start_program
wid=$(find_window '^NuvBrikko$')
focus_window "$wid"
await_drawn "$wid"
import -window "$wid" "$work/empty.png"
# The figure falls to the bottom over a few moments: the pause waits for it.
xdotool key F5 space
await_boxes "$wid" "$work/empty.png" quiet-after-sound 'bottom >= 300' || fail "no figure landed"
xdotool key F6
# However late a loaded machine plays the sounds, the program then sleeps.
await "$patience" quiet || fail "paused after sounds, the program used $used of $((3 * hz)) ticks in 3 s, again and again"
stop_program
echo "paused after sounds: $used ticks in 3 s"
