#!/usr/bin/env bash
# The harness itself, with tools/firstframe's bare wl_shm window in the
# game's place, so that the cases' tools are known to work whether or not
# the game runs natively yet. On sway: a toplevel of fixed size floats at
# the size it asked for, its pixels where the tree says and the background
# around it; the virtual pointer's click reaches it at the point given.
# On weston: a toplevel the size of the output lies at (0, 0), and a click
# made with xdotool on the X server under weston reaches it at that point.
source "$(dirname "$0")/lib.sh"
colour=40a040

# The bare window's presses, one a line ("press X Y BUTTON"); waits until
# the given one is the last.
reported() { seen="reported: $(grep '^press' "$work/bare.txt" 2>/dev/null | tail -1)"; [ "${seen#reported: }" = "$1" ]; }
placed() { seen="at $(weston_rect "$pid" bare)"; [ "${seen#at }" = "$1" ]; }
shows() { xgrab "$work/w.png" && seen="pixel $(pixel "$work/w.png" 9 9)" && [ "${seen#pixel }" = "$1" ]; }

start_sway
"$bare" --colour "$colour" --clicks >"$work/bare.txt" 2>"$shots/$name.stderr" &
pid=$!
await_window '^bare$'
[ "$W $H" = "460 425" ] || fail "sway: the bare window is ${W}x$H, not 460x425"
[ "$(window_field '^bare$' type)" = floating_con ] || fail "sway: a window of fixed size does not float"
drawn() { grab sway && seen="pixel $(pixel "$shots/$name-sway.png" $((X + 5)) $((Y + 5)))" && [ "${seen#pixel }" = "$colour" ]; }
await 50 "sway: the window's pixels are not at ($X, $Y)" drawn
[ "$(pixel "$shots/$name-sway.png" $((X + W + 2)) $((Y + H + 2)))" = "$background" ] ||
  fail "sway: no background beside the window"
pointer move $((X + 30)) $((Y + 40))
pointer click
await 50 "sway: a click at window (30, 40) did not reach it there" reported "press 30 40 272"
pointer click right
await 50 "sway: a right click did not reach it" reported "press 30 40 273"
stop_program
stop_compositor

start_weston
"$bare" "$screen_w" "$screen_h" --colour "$colour" --clicks >"$work/bare.txt" 2>"$shots/$name.stderr" &
pid=$!
await 100 "weston: the bare window is not at (0, 0) filling the output" placed "0 0 $screen_w $screen_h"
await 50 "weston: the bare window does not show" shows "$colour"
weston_click 100 200 "$work/bare.txt"
await 50 "weston: a click at (100, 200) did not reach it there" reported "press 100 200 272"
echo "ok: sway floats a fixed-size toplevel and passes the virtual pointer's clicks; weston passes xdotool's"
