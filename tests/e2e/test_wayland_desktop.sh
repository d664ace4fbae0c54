#!/usr/bin/env bash
# On a Wayland desktop that asks every program for Wayland, the game still
# opens its window through X (XWayland), so the outline cuts its corners.
source "$(dirname "$0")/lib.sh"
: "${DISPLAY:?an X display}"

import -window root "$work/root.png"
SDL_VIDEODRIVER=wayland WAYLAND_DISPLAY=wayland-0 "$NUVBRK" 2>"$work/stderr" &
pid=$!
wid=
for _ in $(seq 100); do
  wid=$(xdotool search --limit 1 --onlyvisible --name '^NuvBrikko$' 2>/dev/null | head -1 || true)
  [ -n "$wid" ] && break
  kill -0 "$pid" 2>/dev/null || fail "the program ended: $(cat "$work/stderr")"
  sleep 0.1
done
[ -n "$wid" ] || fail "no NuvBrikko window on the X display"
sleep 0.5
import -window root "$work/shown.png"
eval "$(xdotool getwindowgeometry --shell "$wid")"
# The window's top-left corner lies outside the skin's ellipse: the root shows through.
crop="3x3+$((X + 4 + 9))+$((Y + 23 + 14))"
a=$(convert "$work/root.png" -crop "$crop" +repage -depth 8 rgb:- | md5sum)
b=$(convert "$work/shown.png" -crop "$crop" +repage -depth 8 rgb:- | md5sum)
[ "$a" = "$b" ] || fail "the corner is not cut: no outline"
echo "ok: an X window with its outline although SDL_VIDEODRIVER=wayland"
