#!/usr/bin/env bash
# On a Wayland desktop that asks every program for Wayland, the game still
# opens its window through X (XWayland), so the outline cuts its corners.
# The root is tiled, so that only the root looks like it: the window is
# drawn once its middle differs from the root.
source "$(dirname "$0")/lib.sh"
: "${DISPLAY:?an X display}"

pattern_root
import -window root "$work/root.png"
SDL_VIDEODRIVER=wayland WAYLAND_DISPLAY=wayland-0 "$NUVBRK" 2>"$work/stderr" &
pid=$!
shown() {
  kill -0 "$pid" 2>/dev/null || fail "the program ended: $(cat "$work/stderr")"
  wid=$(xdotool search --limit 1 --onlyvisible --name '^NuvBrikko$' 2>/dev/null | head -1 || true)
  [ -n "$wid" ]
}
await "$patience" shown || fail "no NuvBrikko window on the X display"

# Prints "same" when the 3 x 3 patch at client point (x, y) of the window
# shows the root's picture, else "differs".
patch() {
  local crop="3x3+$((X + 4 + $1))+$((Y + 23 + $2))" a b
  a=$(convert "$work/root.png" -crop "$crop" +repage -depth 8 rgb:- | md5sum)
  b=$(convert "$work/shown.png" -crop "$crop" +repage -depth 8 rgb:- | md5sum)
  [ "$a" = "$b" ] && echo same || echo differs
}
drawn_on_root() {
  import -window root "$work/shown.png"
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  [ "$(patch 200 200)" = differs ]
}
# The window's top-left corner lies outside the skin's ellipse: the root shows through.
corner_cut() { import -window root "$work/shown.png" && [ "$(patch 9 14)" = same ]; }
await "$patience" drawn_on_root || fail "the window was never drawn"
await "$patience" corner_cut || fail "the corner is not cut: no outline"
echo "ok: an X window with its outline although SDL_VIDEODRIVER=wayland"
