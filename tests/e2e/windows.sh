# What the end-to-end scripts share beyond their set-up: failing with a
# reason, waiting for a condition (a window shown, focused or gone, a
# picture changed, the program ended), dragging the pointer. Sourced by
# lib.sh and by the scripts that set themselves up (their own home, user or
# signals). Nothing waits a fixed time before acting: a loaded machine may
# take seconds for what takes milliseconds alone, so each wait polls for
# its condition with a generous limit that only a fault reaches.
fail() { echo "FAIL: $*" >&2; exit 1; }

# The limit of every wait, in seconds.
patience=30

# Runs the command given again every tenth of a second until it succeeds,
# for up to the given seconds; returns 1 when it never does.
await() {
  local end=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.1
  done
}

# Prints the id of the first visible window whose name matches the pattern
# (xdotool matches names without regard to case), other than the window
# given, if any; fails without one within $patience seconds.
find_window() {
  local end=$((SECONDS + patience)) w
  while :; do
    for w in $(xdotool search --onlyvisible --name "$1" 2>/dev/null); do
      [ "$w" != "${2:-}" ] && { echo "$w"; return 0; }
    done
    [ "$SECONDS" -lt "$end" ] || fail "no window named $1${2:+ besides $2}$(program_state)"
    sleep 0.1
  done
}

# What the program started last is doing, for a failure's message: gone, or
# running, with its threads' stacks kept beside the screenshots.
program_state() {
  [ -n "${pid:-}" ] || return 0
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "; the program has ended"
    return 0
  fi
  local stacks="${shots:-/tmp}/$(basename "$0" .sh).stacks" w windows=
  timeout 20 gdb -p "$pid" -batch -ex 'thread apply all bt' >"$stacks" 2>&1 || true
  for w in $(xdotool search --pid "$pid" 2>/dev/null); do
    windows+=" $w \"$(xdotool getwindowname "$w" 2>/dev/null)\" $(xwininfo -id "$w" 2>/dev/null | awk '/Map State:/ { print $3 }')"
  done
  echo "; the program runs ($(awk '{print "state " $3}' "/proc/$pid/stat" 2>/dev/null)), its windows:${windows:- none}, its stacks in $stacks"
}

# Waits for the visible windows whose name matches the pattern to go (after
# their program ended), so that a search finds only newer ones.
no_window() { [ -z "$(xdotool search --onlyvisible --name "$1" 2>/dev/null)" ]; }
await_no_window() {
  await "$patience" no_window "$1" ||
    fail "a window named $1 stayed after its program ended"
}

# Succeeds while a window of the program started last ($pid) typed as a
# popup menu is shown.
menu_shown() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
    xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_POPUP_MENU && return 0
  done
  return 1
}
menu_gone() { ! menu_shown; }

# Succeeds when no program holds the pointer, which a menu needs to open:
# a window manager may hold it for a moment after it starts or moves the
# focus, longer on a loaded machine.
pointer_free() { "$(dirname "$NUVBRK")/nuv_hold_pointer" --probe; }
await_pointer_free() { await "$patience" pointer_free || fail "another program held the pointer for $patience s"; }

# Waits for the window given to be no longer shown (closed, or destroyed).
hidden() { ! xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
await_hidden() {
  await "$patience" hidden "$1" ||
    fail "the window $1 stayed on the screen"
}

# Succeeds when the window given has the input focus, where keys sent
# through the server (XTEST, xdotool key without --window) go.
has_focus() { [ "$(xdotool getwindowfocus -f 2>/dev/null)" = "$1" ]; }

# Waits for the window given to have the input focus.
await_focus() {
  await "$patience" has_focus "$1" ||
    fail "the window $1 ($(xdotool getwindowname "$1" 2>/dev/null)) never had the focus; $(xdotool getwindowfocus -f) has it"
}

# Gives the focus to the window given and waits until it has it.
focus_window() {
  xdotool windowfocus "$1" 2>/dev/null || true
  await_focus "$1"
}

# Succeeds when the window given is centred on the screen, as the game puts
# its windows (a window manager may first show them elsewhere).
centred() {
  local X Y WIDTH HEIGHT SCREEN sw sh
  eval "$(xdotool getwindowgeometry --shell "$1" 2>/dev/null)" || return 1
  read -r sw sh < <(xdotool getdisplaygeometry)
  (((sw - WIDTH) / 2 - X <= 1 && X - (sw - WIDTH) / 2 <= 1 && (sh - HEIGHT) / 2 - Y <= 1 && Y - (sh - HEIGHT) / 2 <= 1))
}

# Waits for the window given to be centred, so that its place can be used.
await_centred() { await "$patience" centred "$1" || fail "the window $1 is not centred: $(xdotool getwindowgeometry "$1")"; }

# Succeeds when under nine tenths of the window's pixels are black: the
# window shown on the plain root is drawn (an undrawn window shows what lay
# under it; the cut-outs of a skin's outline show the root).
drawn() {
  local black
  black=$(import -window "$1" png:- 2>/dev/null | convert png:- -colorspace gray -threshold 2% -negate \
    -format '%[fx:int(100 * mean)]' info: 2>/dev/null) || return 1
  [ -n "$black" ] && [ "$black" -lt 90 ]
}

# Waits for the window given to be drawn.
await_drawn() { await "$patience" drawn "$1" || fail "the window $1 was never drawn"; }

# The board in the main window at scale 1: client (113, 49), 160 x 320,
# behind a 4-pixel border and a 19-pixel caption.
board="160x320+117+72"

# Prints the rightmost column (the boxes' dark shadow edge), the number and
# the lowest row of the pixels of the $board that differ between two
# pictures of the main window, the first of the empty board: the boxes and
# their shadows.
boxes() {
  convert \( "$1" -crop "$board" +repage \) \( "$2" -crop "$board" +repage \) \
    -compose difference -composite -colorspace gray -threshold 12% -depth 8 txt:- | awk -F'[,:() ]+' '
    NR > 1 && $4 > 0 { count++; if (!seen || $1 > right) right = $1; if ($2 > bottom) bottom = $2; seen = 1 }
    END { print (seen ? right : -1), count + 0, (seen ? bottom : -1) }'
}

# Takes pictures of the main window into $shots/NAME.png until the boxes
# on its board meet the condition, an arithmetic expression of right, count
# and bottom (as boxes prints them, against the empty board's picture
# given); returns 1 when they never do, with those as last seen.
await_boxes() {  # window, empty board picture, name, condition
  local end=$((SECONDS + patience))
  while :; do
    import -window "$1" "$shots/$3.png"
    read -r right count bottom < <(boxes "$2" "$shots/$3.png")
    (($4)) && return 0
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.1
  done
}

# Succeeds when the window given stands at screen point (x, y); sets X and Y.
window_at() { eval "$(xdotool getwindowgeometry --shell "$1")" && [ "$X" -eq "$2" ] && [ "$Y" -eq "$3" ]; }

# Succeeds when the picture of the window given differs from the picture
# given in over 100 pixels.
window_changed() {
  import -window "$1" "$2.now.png" 2>/dev/null &&
    [ "$(compare -metric AE "$2" "$2.now.png" null: 2>&1 | awk '{ print int($1) }')" -gt 100 ]
}

# Drags the main window with the left button from screen point (x, y) by
# (dx, dy) in two steps, as a hand would, and lets go: each step waits for
# the window to have followed the pointer from where it was (x0, y0, or
# where it stood at the press when not given). The first step is even, as
# a window at scale 2 moves. The game reads the pointer where it is when it
# takes the press, so the pointer moves only once it has: F5 sent after the
# press starts a game, and the picture's change shows that the press before
# it was taken (no game may run unpaused). Returns 1 when the window did not
# follow, with X and Y where it stopped.
drag_window() {  # window, x, y, dx, dy[, x0, y0]
  local w=$1 x=$2 y=$3 dx=$4 dy=$5 x0 y0 WIDTH HEIGHT SCREEN
  eval "$(xdotool getwindowgeometry --shell "$w")"
  x0=${6:-$X} y0=${7:-$Y}
  local hx=$((dx / 4 * 2)) hy=$((dy / 4 * 2)) before
  before=$(mktemp --suffix .png)
  import -window "$w" "$before"
  xdotool mousemove "$x" "$y" mousedown 1
  xdotool key --window "$w" F5
  await "$patience" window_changed "$w" "$before" || fail "the program never took F5 after a press on its window"
  rm -f "$before" "$before.now.png"
  xdotool mousemove $((x + hx)) $((y + hy))
  local moved=0
  await "$patience" window_at "$w" $((x0 + hx)) $((y0 + hy)) || moved=1
  if [ "$moved" -eq 0 ]; then
    xdotool mousemove $((x + dx)) $((y + dy))
    await "$patience" window_at "$w" $((x0 + dx)) $((y0 + dy)) || moved=1
  fi
  xdotool mouseup 1
  return "$moved"
}

# Succeeds when the process given has ended.
ended() { ! kill -0 "$1" 2>/dev/null; }

# Waits for the program ($pid) to end, for the given tenths of a second or
# $patience seconds, whichever is longer, failing with "still running <why>"
# when it does not; then forgets it and sets status to its exit code.
await_exit() {
  local limit=$((($1 + 9) / 10))
  [ "$limit" -ge "$patience" ] || limit=$patience
  await "$limit" ended "$pid" || fail "still running $2"
  status=0
  wait "$pid" || status=$?
  pid=
}

# The desktops a script may run the program on: "bare", its windows straight
# on the root as on the test display alone, and "openbox", a window manager
# with no compositor that reparents windows into frames, maps them itself
# and gives them the focus after mapping them, so that nothing a window drew
# before it showed is kept.
desktops="bare openbox"
desktop=bare
desktop_pid= desktop_dir= desktop_props= root_patterned=

# Root properties a window manager may leave behind.
wm_root_properties() { xprop -root | sed -n 's/^\(_NET_[A-Z_]*\|_OB[A-Z_]*\)(.*/\1/p' | sort -u; }

# Puts the given desktop on $DISPLAY, ending the one before: for openbox,
# starts it with a configuration of its own (focus to new windows, a click
# raises, Alt+F4 closes) and waits until it manages the screen. Without
# openbox installed the script ends as skipped (77), after its bare passes.
use_desktop() {
  stop_desktop
  desktop=$1
  [ "$desktop" = bare ] && return 0
  command -v openbox >/dev/null || { echo "SKIP: openbox is not installed" >&2; exit 77; }
  desktop_props=$(wm_root_properties)
  desktop_dir=$(mktemp -d)
  cat >"$desktop_dir/rc.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <desktops><number>1</number></desktops>
  <keyboard><keybind key="A-F4"><action name="Close"/></keybind></keyboard>
  <mouse><context name="Client">
    <mousebind button="Left" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
  </context></mouse>
</openbox_config>
XML
  HOME=$desktop_dir XDG_CONFIG_HOME=$desktop_dir XDG_CACHE_HOME=$desktop_dir XDG_DATA_HOME=$desktop_dir \
    openbox --sm-disable --config-file "$desktop_dir/rc.xml" >"$desktop_dir/openbox.log" 2>&1 &
  desktop_pid=$!
  await "$patience" desktop_managing || fail "openbox did not manage the screen within $patience s"
}

# Succeeds once the window manager manages the screen: its check window
# names itself, and it has taken over the windows already there (the
# client list is set). Fails when it ended.
desktop_managing() {
  local check
  kill -0 "$desktop_pid" 2>/dev/null || fail "openbox ended at its start: $(cat "$desktop_dir/openbox.log")"
  check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # //p')
  [ -n "$check" ] && xprop -id "$check" _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1 &&
    xprop -root _NET_CLIENT_LIST >/dev/null 2>&1
}

# Ends the window manager started by use_desktop, if any, and takes its
# properties off the root, so that later programs see a display without one.
stop_desktop() {
  if [ -n "$desktop_pid" ]; then
    kill "$desktop_pid" 2>/dev/null || true
    wait "$desktop_pid" 2>/dev/null || true
    local p
    for p in $(comm -13 <(echo "$desktop_props") <(wm_root_properties)); do
      xprop -root -remove "$p" 2>/dev/null || true
    done
  fi
  [ -n "$desktop_dir" ] && rm -rf "$desktop_dir"
  desktop_pid= desktop_dir= desktop=bare
}

# Tiles the root window with a grey checkerboard, so that nothing else
# looks like the root. A window already shown keeps its picture, even one
# never painted: X does not fill a window without a background, it keeps
# what lay under it when mapped (black, or the tiles if tiled before).
pattern_root() {
  # display says it failed even when it has set the background; the picture tells.
  display -window root pattern:checkerboard 2>/dev/null || true
  root_patterned=1
  local sd
  sd=$(import -window root -crop 64x64+0+0 +repage png:- | convert png:- -format '%[fx:standard_deviation > 0.05]' info:)
  [ "$sd" = 1 ] || fail "cannot tile the root window"
}

# Makes the root black again, as the test display starts.
plain_root() {
  display -window root xc:black 2>/dev/null || true
  root_patterned=
}

# Leaves the display as the script found it: no window manager, a black root.
restore_display() {
  stop_desktop
  if [ -n "$root_patterned" ]; then plain_root; fi
}

# Starts a private X server with the given screen (WxHxDEPTH) and sets
# server (its process) and server_display (":N"). The server takes a free
# display number itself, since other tests may start servers at the same
# time, and names it once it listens; it is ready once a client is served.
# -noreset: a server that resets whenever its last client leaves refuses
# the next one for a moment.
private_server() {
  local named
  named=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp -noreset 3>"$named" >/dev/null 2>&1 &
  server=$!
  await "$patience" named_line "$named" || fail "the private X server did not start"
  server_display=":$(cat "$named")"
  rm -f "$named"
  await "$patience" xdpyinfo -display "$server_display" >/dev/null 2>&1 ||
    fail "the private X server $server_display serves no client"
}
named_line() { grep -q '^[0-9][0-9]*$' "$1"; }
