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

# Succeeds when the program catches SIGHUP, SIGINT and SIGTERM (it does
# from its loop's first wait on; before that they would end it the default
# way).
catches_signals() {
  local caught
  caught=$(sed -n 's/^SigCgt:[[:space:]]*//p' "/proc/$pid/status" 2>/dev/null || true)
  [ -n "$caught" ] && (((16#$caught & 0x4003) == 0x4003))
}

# Starts a game on the display given: F5 taken (boxes on the board), and
# the signals caught.
start_game() {
  local -x DISPLAY=$1
  start_program
  local wid
  wid=$(find_window '^NuvBrikko$')
  focus_window "$wid"
  await_drawn "$wid"
  import -window "$wid" "$work/empty.png"
  xdotool key F5
  await_boxes "$wid" "$work/empty.png" ended-during-play 'count > 100' || fail "no boxes after F5"
  await "$patience" catches_signals || fail "the program does not catch SIGHUP, SIGINT and SIGTERM"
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
  await_exit 50 "after SIG$signal"
  expect_new_best_kept "SIG$signal during play"
  await_no_window '^NuvBrikko$'
done

# The X server goes away: a private one, ended under the running game.
private_server 1024x768x24
seed_old_best
start_game "$server_display"
kill "$server"
wait "$server" 2>/dev/null || true
server=
await_exit 50 "after the X server went away"
[ "$status" -eq 1 ] || fail "exit code $status after the X server went away, expected 1"
expect_new_best_kept "the X server gone during play"
echo "ok: a new best made during play is kept when the program is ended by a signal or a lost X server"
