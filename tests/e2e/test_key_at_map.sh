#!/usr/bin/env bash
# Esc pressed at the first moment the main window can take keys is not lost:
# on the bare display, where keys go to the window under the pointer, at the
# window's first map; under a window manager, when the manager gives it the
# focus after mapping it. Both may come before the program has seen its
# window shown. With a stored best below any score, the game-over flow Esc
# runs then asks for a name. Several starts on each desktop, since the
# moment falls differently each time.
source "$(dirname "$0")/lib.sh"
: "${DISPLAY:?an X display}" "${NUV_BUILD_DIR:?the build folder}"
keyatmap="$NUV_BUILD_DIR/tools/firstframe/keyatmap"
nuvreg="$NUV_BUILD_DIR/bin/nuvreg"
[ -x "$keyatmap" ] || { echo "SKIP: no $keyatmap (it needs XTest)" >&2; exit 77; }
key='HKLM\SoftWare\NuvBrikko'
starts=5

# Keys that follow the pointer go to the window opening in the screen's middle.
read -r sw sh < <(xdotool getdisplaygeometry)
xdotool mousemove $((sw / 2)) $((sh / 2))

# Prints the moment keyatmap sent the key; fails without one. Its output
# is shared with the program's.
sent_at() { grep -a -m1 -o 'at the [a-z]* of 0x[0-9a-f]*' "$work/keyatmap.out" 2>/dev/null; }
sent() {
  await "$patience" sent_at >/dev/null || fail "$desktop, start $i: keyatmap sent no key: $(tail -1 "$shots/key_at_map.stderr")"
  sent_at
}
# Succeeds when the name window shows within 10 s (a lost key never shows it).
name_shown() { [ -n "$(xdotool search --onlyvisible --name '^High score$' 2>/dev/null)" ]; }
asks_name() { await 10 name_shown; }
# openbox gives no focus to a window shown within half a second of a key
# pressed elsewhere (the last start's Esc), lest it take the keys.
key_time=0
key_long_ago() { [ $(($(date +%s%N) - key_time)) -gt 600000000 ]; }

: >"$shots/key_at_map.stderr"
report=
for name in $desktops; do
  use_desktop "$name"
  lost=()
  for i in $(seq "$starts"); do
    # A best of -1 makes the score 0 of a game not played a new best.
    "$nuvreg" write "$key" Scores dword -1
    await "$patience" key_long_ago
    : >"$work/keyatmap.out"
    "$keyatmap" Escape "$NUVBRK" >>"$work/keyatmap.out" 2>>"$shots/key_at_map.stderr" &
    pid=$!
    moment=$(sent)
    key_time=$(date +%s%N)
    asks_name || lost+=("start $i ($moment)")
    stop_program
    await_no_window '^(NuvBrikko|High score)$'
  done
  [ ${#lost[@]} -eq 0 ] || report+="$name: Esc lost in ${#lost[@]} of $starts starts: $(IFS=,; echo "${lost[*]}"). "
done
[ -z "$report" ] || fail "$report"
echo "ok: Esc at the first moment for keys asked for a name in every start ($starts on each of: $desktops)"
