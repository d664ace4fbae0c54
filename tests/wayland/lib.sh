# The shared start of the tests on Wayland compositors; source it first.
# It stops at the first failure, runs everything from a private directory
# with a store of its own, and undoes at exit what it started: the program,
# the compositor (sway headless, or weston inside a private Xvfb), the
# seat's keyboard and pointer. Screenshots and the program's errors are kept
# in $shots for a look.
#
# The compositors refuse to run as root, so they run as nobody (through
# setpriv) with a runtime folder of their own (0700, nobody's); every client
# (the game, wtype, grim, swaymsg, the tools) runs as the caller, which as
# root reaches that folder's socket anyway. No client gets DISPLAY: on sway
# nothing may reach an X server, and on weston only weston itself does.
set -euo pipefail
: "${NUVBRK:?the program to test}" "${NUV_BUILD_DIR:?the build folder}"
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
shots="$NUV_BUILD_DIR/wayland-shots"
mkdir -p "$shots"
name=$(basename "$0" .sh)
nuvreg="$NUV_BUILD_DIR/bin/nuvreg"
key='HKLM\SoftWare\NuvBrikko'
work=$(mktemp -d)
pid=
cd "$work"
export NUVBRIKKO_REGISTRY="$work/registry.sqlite3"

fail() { echo "FAIL: $*" >&2; exit 1; }
skip() { echo "SKIP: $*" >&2; exit 77; }

cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
  stop_compositor
  rm -rf "$work"
}
trap cleanup EXIT

source "$here/compositors.sh"
compositor_log="$shots/$name"

# The program's window named as the pattern, from sway's tree: "x y width
# height" of its contents in the output's logical pixels (and its node's
# id, after them, when asked with "id"); nothing when it has none.
window_rect() {  # pattern [id]
  swaymsg -t get_tree | jq -r --argjson pid "$pid" --arg name "$1" --arg id "${2:-}" '
    [.. | objects | select(.pid? == $pid and ((.name // "") | test($name)))] | first | select(. != null)
    | "\(.rect.x + .window_rect.x) \(.rect.y + .window_rect.y) \(.window_rect.width) \(.window_rect.height)"
      + (if $id == "" then "" else " \(.id)" end)'
}

# A field of that window's node in the tree (app_id, shell, border, focused...).
window_field() {
  swaymsg -t get_tree | jq -r --argjson pid "$pid" --arg name "$1" --arg field "$2" '
    [.. | objects | select(.pid? == $pid and ((.name // "") | test($name)))] | first | .[$field]'
}

has_focus() { [ "$(window_field "$1" focused)" = true ]; }

# The names of the floating windows, bottom to top (sway keeps them in
# stacking order).
floating_stack() {
  swaymsg -t get_tree | jq -r '.. | objects | select(.type? == "workspace") | .floating_nodes[] | .name'
}

# Waits for the program's window named as the pattern and sets X Y W H to
# its rectangle. While the program runs but has no window yet, it waits.
await_window() {  # pattern [tenths]
  local rect=
  for _ in $(seq "${2:-100}"); do
    rect=$(window_rect "$1")
    [ -n "$rect" ] && break
    program_running || not_native "it ended before a window named $1 showed: $(tail -3 "$shots/$name.stderr")"
    sleep 0.1
  done
  [ -n "$rect" ] || not_native "no window named $1 in 10 s"
  # Sway centres a new floating window, on half a pixel when the room left
  # is odd, where the tree says the whole pixel before it: put it there.
  read -r X Y W H id <<<"$(window_rect "$1" id)"
  swaymsg "[con_id=$id] move position $X $Y" >/dev/null
}

grab() { grim "$shots/$name-$1.png"; }

# The screen point of a client point of the window at (X, Y), past its
# frame's border (4 px) and caption bar (23 px).
at() { echo $((X + 4 + $1)) $((Y + 23 + $2)); }

# Checks what a client point shows in the picture $picture: the colour
# $behind (called $behind_name) or the window.
check() {  # client x, client y, expected ($behind_name or window), what
  local sx sy got
  read -r sx sy < <(at "$1" "$2")
  got=$(pixel "$picture" "$sx" "$sy")
  if [ "$got" = "$behind" ]; then got=$behind_name; else got=window; fi
  [ "$got" = "$3" ] || fail "$4: client ($1, $2) shows the $got, expected the $3"
}

# --- both ---------------------------------------------------------------------

# The game runs natively on Wayland when its build has the Wayland backend,
# whose --help names Wayland among the desktops it serves. Until then a
# program that shows no native window is no failure of these tests, which
# end as skipped; NUV_WAYLAND_REQUIRED=1 makes it one all the same.
not_native() {
  if [ "${NUV_WAYLAND_REQUIRED:-0}" = 1 ] || "$NUVBRK" --help 2>&1 | grep -qiw wayland; then
    fail "the game does not run natively on Wayland: $*"
  fi
  skip "the game does not run natively on Wayland: $*"
}

program_running() { [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; }

# Starts the program (with the environment assignments given) on the
# compositor started above; its errors go to $shots/<script>.stderr.
start_program() {
  env "$@" "$NUVBRK" 2>"$shots/$name.stderr" &
  pid=$!
}

# Waits up to the given tenths for the program to end, failing with "still
# running <why>" when it does not; sets status to its exit code.
await_exit() {
  for _ in $(seq "$1"); do program_running || break; sleep 0.1; done
  program_running && fail "still running $2"
  status=0
  wait "$pid" || status=$?
  pid=
}

stop_program() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=
}


# Pixels of two pictures farther apart than the given fuzz (a percentage).
differing() { compare -metric AE -fuzz "$3" "$1" "$2" null: 2>&1 | awk '{ print int($1) }' || true; }

# The region of a picture that differs from another one: "x y width height",
# or nothing when they are alike.
changed_region() {
  convert "$1" "$2" -compose difference -composite -colorspace gray -threshold 5% -format '%@' info: 2>/dev/null |
    awk -F'[x+]' '$1 > 0 && $2 > 0 { print $3, $4, $1, $2 }'
}

# The main window's size at scale 1, as on X11.
game_w=501 game_h=460

# The board, in the main window's own pixels: client (113, 49), 160 x 320,
# behind a 4-pixel border and a 19-pixel caption.
board_x=117 board_y=72 board_w=160 board_h=320

# Prints the rightmost column and the count of the board's pixels that
# differ between two screenshots, the board found at window (x, y) of the
# screen times the scale (1 unless given).
boxes() {  # before after x y [scale]
  local s=${5:-1} crop
  crop="$((s * board_w))x$((s * board_h))+$((s * ($3 + board_x)))+$((s * ($4 + board_y)))"
  convert \( "$1" -crop "$crop" +repage \) \( "$2" -crop "$crop" +repage \) \
    -compose difference -composite -colorspace gray -threshold 12% -depth 8 txt:- | awk -F'[,:() ]+' '
    NR > 1 && $4 > 0 { count++; if (!seen || $1 > right) right = $1; seen = 1 }
    END { print (seen ? right : -1), count + 0 }'
}

# Connections of the program to an X server: the server ends of the
# program's sockets that are bound to an X socket.
x_connections() {
  local inodes
  inodes=$(find "/proc/$pid/fd" -lname 'socket:*' -printf '%l\n' 2>/dev/null | tr -dc '0-9\n' | sort -u)
  [ -n "$inodes" ] || return 0
  ss -xpn | awk -v mine="$(echo "$inodes" | tr '\n' ' ')" '
    BEGIN { n = split(mine, a, " "); for (i = 1; i <= n; i++) ours[a[i]] = 1 }
    $5 ~ /X11-unix/ && ($8 in ours) { print $5 }'
}
