# Starting and ending the compositors the Wayland tests and the start-up
# measurements run on, as nobody (the compositors refuse to run as root):
# sway headless and weston on its X11 backend in a private Xvfb, each with
# a runtime folder of its own (0700, nobody's), a screen of $screen_w x
# $screen_h on the background colour, and for sway a long-lived keyboard
# and pointer on its seat. Source it; the caller has a folder $work for the
# configurations (made readable to all), and may set compositor_log to a
# path prefix for the compositors' logs. It uses the
# caller's fail and skip when defined.

declare -F fail >/dev/null || fail() { echo "FAIL: $*" >&2; exit 1; }
declare -F skip >/dev/null || skip() { echo "SKIP: $*" >&2; exit 77; }
wlpointer="$NUV_BUILD_DIR/tools/wlpointer/wlpointer"
bare="$NUV_BUILD_DIR/tools/firstframe/bare_wl_window"
compositor= runtime= xserver= keyboard_pid= keyboard_fd= pointer_pid=
unset DISPLAY

# The screen every compositor shows: its size and a background colour that
# nothing of the game has, so that a corner cut from the window shows it.
screen_w=1280 screen_h=1024 background=3060a0

# Skips the test when a program it needs is missing.
need() {
  local p
  for p in "$@"; do command -v "$p" >/dev/null || skip "$p is not installed"; done
}

# Runs the command until it succeeds, every tenth of a second, for at most
# the given tenths of a second (however long each try takes); fails saying
# why when it never does, with what the command last saw if it put that in
# $seen.
seen=
await() {  # tenths why command...
  local end=$((${EPOCHREALTIME/./} + $1 * 100000)) why=$2
  shift 2
  seen=
  while :; do
    "$@" && return 0
    [ "${EPOCHREALTIME/./}" -lt "$end" ] || break
    sleep 0.1
  done
  fail "$why${seen:+ ($seen)}"
}

# The command prefix that runs a program as nobody (when we are root):
# setpriv execs the program, so that $! of a command started with it in the
# background is the program itself.
as_nobody=()
if [ "$(id -u)" -eq 0 ]; then as_nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups); fi

# A runtime folder for the compositor: 0700 and its user's, as logind makes them.
make_runtime() {
  runtime=$(mktemp -d)
  [ "$(id -u)" -eq 0 ] && chown 65534:65534 "$runtime"
  chmod 700 "$runtime"
}

# --- sway ---------------------------------------------------------------------

# Starts sway headless with one output of $screen_w x $screen_h at the given
# scale (1 by default) on the background colour, no X server of its own, a
# long-lived keyboard (wtype reading a pipe) and pointer (wlpointer) on its
# seat, so that no client sees devices come and go between a test's steps;
# waits until the background shows and the seat has both, and points the
# clients at it (XDG_RUNTIME_DIR, WAYLAND_DISPLAY, SWAYSOCK).
start_sway() {
  local scale=${1:-1} socket
  need sway swaymsg swaybg grim wtype jq setpriv
  [ -x "$wlpointer" ] || skip "no $wlpointer (built without Wayland's client library)"
  make_runtime
  cat >"$work/sway.conf" <<EOF
xwayland disable
output HEADLESS-1 resolution ${screen_w}x$screen_h position 0 0 scale $scale bg #$background solid_color
focus_follows_mouse no
EOF
  chmod 644 "$work/sway.conf"
  chmod 755 "$work"
  "${as_nobody[@]}" env -i PATH="$PATH" HOME="$runtime" XDG_RUNTIME_DIR="$runtime" WLR_BACKENDS=headless \
    WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 sway -c "$work/sway.conf" >"${compositor_log:-/dev/null}.sway.log" 2>&1 &
  compositor=$!
  await 100 "sway did not start: $(tail -3 "${compositor_log:-/dev/null}.sway.log" 2>/dev/null)" sway_listening
  socket=$(cd "$runtime" && find . -maxdepth 1 -type s -name 'wayland-*' -printf '%f\n' | head -1)
  export XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket"
  SWAYSOCK=$(find "$runtime" -maxdepth 1 -type s -name 'sway-ipc.*.sock' | head -1)
  export SWAYSOCK
  await 100 "sway answers no requests" swaymsg -t get_version >/dev/null
  await 100 "sway's background never showed" shows_background
  start_seat
}

sway_listening() {
  kill -0 "$compositor" 2>/dev/null || fail "sway ended at its start: $(tail -5 "${compositor_log:-/dev/null}.sway.log" 2>/dev/null)"
  [ -n "$(find "$runtime" -maxdepth 1 -type s -name 'sway-ipc.*.sock')" ] &&
    [ -n "$(find "$runtime" -maxdepth 1 -type s -name 'wayland-*')" ]
}

shows_background() {
  grim "$work/bg.png" 2>/dev/null && [ "$(pixel "$work/bg.png" 1 1)" = "$background" ]
}

start_seat() {
  rm -f "$work/keyboard"
  mkfifo "$work/keyboard"
  wtype - <"$work/keyboard" >/dev/null 2>&1 &
  keyboard_pid=$!
  exec {keyboard_fd}>"$work/keyboard"
  coproc POINTER { exec "$wlpointer"; }
  pointer_pid=$POINTER_PID
  await 100 "the seat has no keyboard and pointer" seat_ready
  # Sway draws the cursor into the screen's picture: in the corner it covers
  # no window.
  pointer move 0 0
}
seat_ready() { [ "$(swaymsg -t get_seats | jq '.[0].capabilities')" = 3 ]; }

# The pointer: "move X Y" (logical pixels of the output), "down|up|click
# [left|right|middle]"; each is done when this returns.
pointer() {
  local reply
  echo "$*" >&"${POINTER[1]}"
  read -r -t 10 reply <&"${POINTER[0]}" || fail "the pointer did not answer '$*'"
  [ "$reply" = ok ] || fail "pointer $*: $reply"
}

# Keys through a keyboard of their own (wtype's arguments: -k KEY, -P KEY,
# -p KEY, text). Each call uploads a keymap of its own, as a keyboard with
# another layout does.
keys() { wtype "$@"; }

# --- weston -------------------------------------------------------------------

# Starts weston's desktop on its X11 backend inside a private Xvfb of
# $screen_w x $screen_h (exported as xdisplay for xdotool and import), its
# output filling that screen at (0, 0), no panel, no animations, the
# background colour, a private socket name, and its debug protocol for
# weston-debug's scene graph (where windows are); waits until the background
# shows.
start_weston() {
  need weston weston-debug Xvfb xdotool import setpriv
  [ -x "$bare" ] || skip "no $bare (built without Wayland's client library)"
  local named
  named=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "${screen_w}x${screen_h}x24" -nolisten tcp 3>"$named" >/dev/null 2>&1 &
  xserver=$!
  await 100 "the private X server did not start" test -s "$named"
  xdisplay=":$(cat "$named")"
  rm -f "$named"
  make_runtime
  cat >"$work/weston.ini" <<EOF
[core]
shell=desktop-shell.so
idle-time=0
[shell]
panel-position=none
background-color=0xff$background
locking=false
animation=none
close-animation=none
startup-animation=none
focus-animation=none
EOF
  chmod 644 "$work/weston.ini"
  chmod 755 "$work"
  "${as_nobody[@]}" env -i PATH="$PATH" HOME="$runtime" XDG_RUNTIME_DIR="$runtime" DISPLAY="$xdisplay" \
    weston --backend=x11-backend.so --use-pixman --width="$screen_w" --height="$screen_h" \
    --socket=wl-nuv-test --config="$work/weston.ini" --debug >"${compositor_log:-/dev/null}.weston.log" 2>&1 &
  compositor=$!
  export XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=wl-nuv-test
  await 100 "weston did not start: $(tail -3 "${compositor_log:-/dev/null}.weston.log" 2>/dev/null)" weston_listening
  # Its desktop's client draws the background, fonts and all: on a busy
  # machine that may take a while.
  await 300 "weston's background never showed" weston_shows_background
  # Weston's X11 desktop takes the pointer's moves as steps from where it
  # saw the pointer enter, and where it was mapped under the pointer it may
  # not have seen that: its pointer then lags behind X's by a fixed step.
  # Its pointer stops at the output's edges, so a move to one corner and then
  # the other brings both to the same point.
  xdo mousemove 0 0 mousemove $((screen_w - 1)) $((screen_h - 1))
}

weston_listening() {
  kill -0 "$compositor" 2>/dev/null || fail "weston ended at its start: $(tail -5 "${compositor_log:-/dev/null}.weston.log" 2>/dev/null)"
  [ -S "$runtime/wl-nuv-test" ] && weston-debug scene-graph >/dev/null 2>&1
}

xgrab() { DISPLAY=$xdisplay import -window root "$1"; }
# The bottom corners: weston may draw its pointer at the top-left one.
weston_shows_background() {
  xgrab "$work/bg.png" 2>/dev/null && seen="corners $(pixel "$work/bg.png" 1 $((screen_h - 2))) $(pixel "$work/bg.png" $((screen_w - 2)) $((screen_h - 2)))" &&
    [ "${seen#corners }" = "$background $background" ]
}

# xdotool on the private X server, whose pointer and keys weston passes on.
xdo() { DISPLAY=$xdisplay xdotool "$@"; }

# Clicks at (x, y) of weston's output once the bare window there (run with
# --clicks, its reports in the given file) has seen the pointer arrive, so
# that a click gone astray says where weston had the pointer.
weston_click() {  # x y reports
  xdo mousemove "$1" "$2"
  await 50 "weston did not bring the pointer to ($1, $2)" pointer_reported "$@"
  xdo click 1
}
pointer_reported() {  # x y reports
  local last
  last=$(grep '^pointer' "$3" | tail -1)
  [ "$last" = "pointer $1 $2" ] && return 0
  seen="the window saw it last at ${last#pointer }; X has it at $(xdo getmouselocation)"
  return 1
}

# "x y width height" of the toplevel of the given process with the given
# title, from weston's scene graph; nothing when it has none.
weston_rect() {  # pid title
  weston-debug scene-graph 2>/dev/null | awk -v pid="$1" -v title="$2" '
    /View .*role xdg_toplevel/ { want = index($0, "PID " pid ",") && index($0, "top-level window \047" title "\047"); next }
    want && /position:/ { gsub(/[(),]/, " "); print $2, $3, $5 - $2, $6 - $3; exit }'
}

stop_compositor() {
  if [ -n "$keyboard_fd" ]; then exec {keyboard_fd}>&-; fi
  local p
  for p in $keyboard_pid $pointer_pid $compositor $xserver; do
    kill "$p" 2>/dev/null || true
    wait "$p" 2>/dev/null || true
  done
  if [ -n "$runtime" ]; then rm -rf "$runtime"; fi
  keyboard_fd= keyboard_pid= pointer_pid= compositor= xserver= runtime=
}

# The colour of one pixel of a picture, as rrggbb.
pixel() { convert "$1" -crop "1x1+$2+$3" +repage -depth 8 rgb:- | od -An -tx1 | tr -d ' \n'; }
