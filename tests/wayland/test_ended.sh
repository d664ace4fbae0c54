#!/usr/bin/env bash
# A game on sway ended from outside keeps a new best: with an old holder's
# best of -1 kept, start a game and end the program with SIGTERM, or kill
# the compositor under it. Each time the store must then hold the new best,
# 0, credited to no one; a lost compositor ends the program with exit
# status 1, as a lost X server does.
source "$(dirname "$0")/lib.sh"

# The program catches SIGHUP, SIGINT and SIGTERM from its loop's first wait on.
catches_signals() {
  local caught
  caught=$(sed -n 's/^SigCgt:[[:space:]]*//p' "/proc/$pid/status" 2>/dev/null || true)
  [ -n "$caught" ] && (((16#$caught & 0x4003) == 0x4003))
}
playing() {
  grab game && read -r _ count < <(boxes "$shots/$name-empty.png" "$shots/$name-game.png" "$X" "$Y") && [ "$count" -gt 100 ]
}

for ending in SIGTERM compositor; do
  "$nuvreg" write "$key" Scores dword -1
  "$nuvreg" write "$key" PlayerName sz "Old Holder"
  start_sway
  start_program
  await_window '^NuvBrikko$'
  grab empty
  keys -k F5
  await 30 "$ending: no game after F5" playing
  await 50 "$ending: the program does not catch SIGHUP, SIGINT and SIGTERM" catches_signals
  if [ "$ending" = SIGTERM ]; then
    kill -TERM "$pid"
  else
    kill -KILL "$compositor"
    wait "$compositor" 2>/dev/null || true
    compositor=
  fi
  await_exit 50 "5 s after the $ending"
  if [ "$ending" = compositor ]; then
    [ "$status" -eq 1 ] || fail "exit code $status after the compositor went away, expected 1"
    [ "$(grep -cv '^$' "$shots/$name.stderr")" -le 1 ] || fail "more than one line said when the compositor went away"
  fi
  score=$("$nuvreg" read "$key" Scores)
  holder=$("$nuvreg" read "$key" PlayerName || true)
  [ "$score" = 0 ] || fail "$ending: stored best $score, expected 0"
  [ -z "$holder" ] || fail "$ending: the new best is credited to '$holder', who did not make it"
  stop_compositor
done
echo "ok: a new best made on sway is kept when the program is ended by SIGTERM or the compositor goes away"
