#!/usr/bin/env bash
# A game's sounds leave nothing running: with the game paused after a few
# drops (each one sounds, or tries to where there is no audio device), the
# program sleeps. A loop that keeps polling for a device to close would use
# a whole core; sleeping, the program uses next to none.
source "$(dirname "$0")/lib.sh"
: "${DISPLAY:?an X display}"

cpu_ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }

start_program
wid=$(find_window '^NuvBrikko$')
xdotool windowfocus --sync "$wid" 2>/dev/null || true
xdotool key F5
for _ in 1 2 3; do
  xdotool key space
  sleep 0.3
done
xdotool key F6
# The device (when there is one) closes half a second after the last sound.
sleep 2
before=$(cpu_ticks)
sleep 3
used=$(($(cpu_ticks) - before))
hz=$(getconf CLK_TCK)
# 3 s of a busy core is 3 * hz ticks; a tenth of that is far above sleeping.
[ "$used" -lt $((3 * hz / 10)) ] || fail "paused after sounds, the program used $used of $((3 * hz)) ticks in 3 s"
stop_program
echo "paused after sounds: $used ticks in 3 s"
