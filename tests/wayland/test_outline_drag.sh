#!/usr/bin/env bash
# The game as a native client of sway, with no X display: its main window
# is an xdg-shell toplevel with the app id nuvbrikko, of fixed size (so
# sway floats it), with no decoration of sway's (the skin is the
# decoration), and the program holds no connection to an X server. Outside
# the elliptical and rounded outline the background shows, inside it the
# window. Pressing the skin panel and moving the pointer has sway move the
# window by the pointer's travel: the game asks for the desktop's own move
# (xdg_toplevel.move, seen in its protocol log) and sway carries it out;
# pressing a pad and moving moves nothing. Screenshots are kept in
# $NUV_BUILD_DIR/wayland-shots.
source "$(dirname "$0")/lib.sh"

moves() { grep -c 'xdg_toplevel@[0-9]*\.move(' "$shots/$name.stderr" || true; }
asked_move() { [ "$(moves)" -gt "$asked" ]; }
behind=$background behind_name=background
rect_is() { seen="at $(window_rect '^NuvBrikko$')"; [ "${seen#at }" = "$1" ]; }

start_sway
# The protocol log shows the requests the game makes.
start_program WAYLAND_DEBUG=client
await_window '^NuvBrikko$'
[ "$(window_field '^NuvBrikko$' shell)" = xdg_shell ] || fail "the window is no xdg-shell toplevel"
[ "$(window_field '^NuvBrikko$' app_id)" = nuvbrikko ] ||
  fail "app id '$(window_field '^NuvBrikko$' app_id)', not nuvbrikko"
[ "$(window_field '^NuvBrikko$' type)" = floating_con ] || fail "sway tiles the window: its size is not fixed"
[ "$(window_field '^NuvBrikko$' border)" = csd ] ||
  fail "sway decorates the window (border '$(window_field '^NuvBrikko$' border)'): no client-side decoration asked for"
[ "$W $H" = "$game_w $game_h" ] || fail "the window is ${W}x$H, not ${game_w}x$game_h"
connections=$(x_connections)
[ -z "$connections" ] || fail "the game is connected to an X server: $connections"

grab outline
picture=$shots/$name-outline.png
check 447 300 window "inside the rounded rectangle, outside the ellipse"
check 200 200 window "inside the ellipse"
check 10 15 background "outside both shapes"
check 200 -10 background "the caption bar"
check 470 300 background "right of the rounded rectangle"

# Drag by the skin panel, away from every button: the game asks for the
# desktop's move once the pointer has gone a few pixels with the button
# held (a press alone stays a click, or a right click's menu), and sway
# moves the window by the pointer's travel from where the request came.
asked=$(moves)
read -r sx sy < <(at 60 200)
pointer move "$sx" "$sy"
pointer down
pointer move $((sx + 6)) "$sy"
await 50 "a drag on the skin asked for no move (xdg_toplevel.move)" asked_move
pointer move $((sx + 26)) $((sy + 15))
pointer move $((sx + 46)) $((sy + 30))
pointer up
await 30 "the window did not follow a drag by (40, 30) from ($X, $Y)" \
  rect_is "$((X + 40)) $((Y + 30)) $W $H"
X=$((X + 40)) Y=$((Y + 30))
grab dragged
picture=$shots/$name-dragged.png
check 200 200 window "inside the moved window"
check 10 15 background "outside both shapes of the moved window"

# A press on a pad (Pause) and a move asks for no move. F5 afterwards is
# handled after them: once its game shows, they have been handled too.
asked=$(moves)
read -r sx sy < <(at 345 228)
pointer move "$sx" "$sy"
pointer down
pointer move $((sx + 40)) $((sy + 30))
pointer up
grab empty
keys -k F5
new_game() { grab game && read -r _ count < <(boxes "$shots/$name-empty.png" "$shots/$name-game.png" "$X" "$Y") && [ "$count" -gt 100 ]; }
await 30 "no boxes after F5" new_game
[ "$(moves)" -eq "$asked" ] || fail "a press on a pad asked for a move"
rect_is "$X $Y $W $H" || fail "the window moved to $(window_rect '^NuvBrikko$') on a press on a pad"
echo "ok: native window, outline cut, dragged by (40, 30) through the desktop's move, a press on a pad moved nothing"
