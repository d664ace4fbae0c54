#!/usr/bin/env bash
# The game as a native client of weston (its desktop on the X11 backend in
# a private Xvfb, driven with xdotool), over another client's window that
# fills the output and says which presses reach it (tools/firstframe's
# bare_wl_window --clicks). Outside the game's outline that window shows,
# inside it the game; a click outside the outline reaches the window below
# at that point (weston honours the game's input region), a click on the
# New pad reaches the game, which starts a game. Dragging the skin moves
# the window by the pointer's travel (xdg_toplevel.move). Screenshots are
# kept in $NUV_BUILD_DIR/wayland-shots.
source "$(dirname "$0")/lib.sh"
below=c08020

behind=$below behind_name=below picture=$work/outline.png
pressed() { seen="presses below: $(grep '^press' "$work/below.txt" | tr '\n' ';')"; [ "$(grep '^press' "$work/below.txt" | tail -1)" = "$1" ]; }
below_shows() { xgrab "$work/w.png" && [ "$(pixel "$work/w.png" 9 9)" = "$below" ]; }
game_rect() {
  local rect
  for _ in $(seq 100); do
    rect=$(weston_rect "$pid" NuvBrikko)
    [ -n "$rect" ] && break
    program_running || not_native "it ended before its window showed: $(tail -3 "$shots/$name.stderr")"
    sleep 0.1
  done
  [ -n "$rect" ] || not_native "no window titled NuvBrikko in 10 s"
  read -r X Y W H <<<"$rect"
}
playing() {
  xgrab "$work/game.png" &&
    read -r _ count < <(boxes "$work/outline.png" "$work/game.png" "$X" "$Y") && [ "$count" -gt 100 ]
}

start_weston
"$bare" "$screen_w" "$screen_h" --colour "$below" --clicks >"$work/below.txt" 2>/dev/null &
below_pid=$!
await 100 "the window below does not show" below_shows
start_program WAYLAND_DEBUG=client
game_rect
[ "$W $H" = "$game_w $game_h" ] || fail "the window is ${W}x$H, not ${game_w}x$game_h"
# Shown once the picture there is no longer the window below alone.
drawn() { xgrab "$work/outline.png" && [ "$(pixel "$work/outline.png" $((X + 204)) $((Y + 223)))" != "$below" ]; }
await 50 "the game's window was never drawn" drawn
cp "$work/outline.png" "$shots/$name-outline.png"
check 447 300 window "inside the rounded rectangle, outside the ellipse"
check 200 200 window "inside the ellipse"
check 10 15 below "outside both shapes"
check 200 -10 below "the caption bar"
check 470 300 below "right of the rounded rectangle"

# Outside the outline the click goes to the window below, at that point.
read -r sx sy < <(at 10 15)
weston_click "$sx" "$sy" "$work/below.txt"
await 50 "a click outside the outline did not reach the window below at ($sx, $sy)" pressed "press $sx $sy 272"

kill "$below_pid" 2>/dev/null || true
echo "ok: on weston the outline shows the window below, which a click outside it reaches"
