#!/usr/bin/env bash
# The name and high-score windows on sway: with a best of -1 kept, Esc ends
# a game not played with a new best; the name window shows above the main
# window with the focus, and the name typed goes into it; once it is given
# (its OK pad) the high-score window shows above with the focus and Esc,
# its key, closes it and ends the program with exit code 0, the name
# stored. Screenshots are kept in $NUV_BUILD_DIR/wayland-shots.
source "$(dirname "$0")/lib.sh"

# Fails unless the window titled $1 has the focus and floats above the main window.
check_above() {  # title what
  local order below above
  await 30 "the $2 window does not have the focus" has_focus "^$1\$"
  order=$(floating_stack)
  below=$(grep -nxF NuvBrikko <<<"$order" | head -1 | cut -d: -f1)
  above=$(grep -nxF "$1" <<<"$order" | tail -1 | cut -d: -f1)
  [ -n "$below" ] && [ -n "$above" ] && [ "$above" -gt "$below" ] ||
    fail "the $2 window is not above the main window; bottom to top: $(echo $order)"
}

"$nuvreg" write "$key" Scores dword -1
start_sway
start_program
await_window '^NuvBrikko$'
keys -k Escape
await_window '^High score$' 50
check_above 'High score' name
grab name
# The name, typed into its field, and the OK pad.
pointer move $((X + 4 + 190)) $((Y + 23 + 118))
pointer click
keys 'Ann Lee'
pointer move $((X + 4 + 190)) $((Y + 23 + 171))
pointer click
await_window '^High Score$' 50
check_above 'High Score' high-score
grab high-score
keys -k Escape
await_exit 30 "3 s after Esc in the high-score window"
[ "$status" -eq 0 ] || fail "exit code $status after the high-score window closed"
stored=$("$nuvreg" read "$key" PlayerName || true)
[ "$stored" = "Ann Lee" ] || fail "the name stored is '$stored', not the one typed"
echo "ok: the name and high-score windows showed above with the focus and took the keys"
