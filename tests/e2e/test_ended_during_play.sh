#!/usr/bin/env bash
# A game ended from outside keeps a new best: with an old holder's best of
# -1 stored, start a game and end the program with SIGTERM, SIGHUP or
# SIGINT, or take its X server away. Each time the store must then hold the
# new best, 0, credited to no one.
source "$(dirname "$0")/lib.sh"
: "${DISPLAY:?an X display}" "${NUV_BUILD_DIR:?the build folder}"
nuvreg="$NUV_BUILD_DIR/bin/nuvreg"
key='HKLM\SoftWare\NuvBrikko'
server=
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; cleanup' EXIT

seed_old_best() {
  "$nuvreg" write "$key" Scores dword -1
  "$nuvreg" write "$key" PlayerName sz "Old Holder"
}

# Starts a game on the display given and waits until the program catches
# SIGHUP, SIGINT and SIGTERM (it does from its loop's first wait on; before
# that they would end it the default way).
start_game() {
  DISPLAY=$1 start_program
  local wid caught=
  wid=$(DISPLAY=$1 find_window '^NuvBrikko$')
  DISPLAY=$1 xdotool windowfocus --sync "$wid" key F5 2>/dev/null || true
  for _ in $(seq 100); do
    caught=$(sed -n 's/^SigCgt:[[:space:]]*//p' "/proc/$pid/status" 2>/dev/null || true)
    [ -n "$caught" ] && (((16#$caught & 0x4003) == 0x4003)) && return 0
    sleep 0.1
  done
  fail "the program does not catch SIGHUP, SIGINT and SIGTERM"
}

expect_new_best_kept() {
  local score holder
  score=$("$nuvreg" read "$key" Scores)
  holder=$("$nuvreg" read "$key" PlayerName || true)
  [ "$score" = 0 ] || fail "$1: stored best $score, expected 0"
  [ -z "$holder" ] || fail "$1: the new best is credited to '$holder', who did not make it"
}

for signal in TERM HUP INT; do
  seed_old_best
  start_game "$DISPLAY"
  kill -"$signal" "$pid"
  await_exit 50 "5 s after SIG$signal"
  expect_new_best_kept "SIG$signal during play"
  await_no_window '^NuvBrikko$'
done

# The X server goes away: a private one, ended under the running game. It
# takes a free display number itself (other tests may start servers at the
# same time) and names it once it accepts clients.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
server=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
n=$(cat "$work/display")
[ -n "$n" ] || fail "the private X server did not start"
seed_old_best
start_game ":$n"
kill "$server"
wait "$server" 2>/dev/null || true
server=
await_exit 50 "5 s after the X server went away"
[ "$status" -eq 1 ] || fail "exit code $status after the X server went away, expected 1"
expect_new_best_kept "the X server gone during play"
echo "ok: a new best made during play is kept when the program is ended by a signal or a lost X server"
