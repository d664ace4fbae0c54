#!/usr/bin/env bash
# A scale whose window the screen cannot hold is lowered to one it can, with
# one line saying so; an Xft.dpi that names no screen's resolution is
# refused in one line rather than taken for scale 3. On a private
# 1280 x 1024 server, where scale 3 would need 1380 rows.
source "$(dirname "$0")/lib.sh"
private_server 1280x1024x24
trap 'cleanup; kill "$server" 2>/dev/null' EXIT
export DISPLAY=$server_display
xprop -root -spy >/dev/null 2>&1 &  # keeps the server from resetting between cases

# what, the line expected on standard error, the window's size, environment...
check() {
  local what=$1 said=$2 size=$3
  shift 3
  env "$@" "$NUVBRK" 2>"$work/stderr" &
  pid=$!
  wid=$(find_window '^NuvBrikko$')
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  stop_program
  [ "${WIDTH}x${HEIGHT}" = "$size" ] || fail "$what: a window of ${WIDTH}x${HEIGHT}, expected $size"
  if [ -n "$said" ]; then
    [ "$(wc -l <"$work/stderr")" -eq 1 ] && grep -q -- "$said" "$work/stderr" ||
      fail "$what: expected one line saying '$said', got: $(cat "$work/stderr")"
  else
    [ ! -s "$work/stderr" ] || fail "$what: said $(cat "$work/stderr")"
  fi
  echo "ok ($what): ${WIDTH}x${HEIGHT}"
}

check "scale 3 asked" "running at 2" 1002x920 NUVBRIKKO_SCALE=3
check "scale 2 fits" "" 1002x920 NUVBRIKKO_SCALE=2
xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	99999"
check "Xft.dpi 99999" "not a resolution" 501x460
xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	288abc"
check "Xft.dpi 288abc" "not a resolution" 501x460
xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	288"
check "Xft.dpi 288" "running at 2" 1002x920
echo "PASS"
