# What the end-to-end scripts share beyond their set-up: failing with a
# reason, waiting for a window, dragging the pointer. Sourced by lib.sh and by the scripts
# that set themselves up (their own home, user or signals).
fail() { echo "FAIL: $*" >&2; exit 1; }

# Prints the id of the first visible window whose name matches the pattern,
# waiting up to 10 s (or the given number of tenths); fails without one.
find_window() {
  local wid=
  for _ in $(seq "${2:-100}"); do
    wid=$(xdotool search --limit 1 --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
    [ -n "$wid" ] && { echo "$wid"; return 0; }
    sleep 0.1
  done
  fail "no window named $1"
}

# Waits up to 5 s for the visible windows whose name matches the pattern to
# go (after their program ended), so that a search finds only newer ones.
await_no_window() {
  for _ in $(seq 50); do
    [ -z "$(xdotool search --onlyvisible --name "$1" 2>/dev/null)" ] && return 0
    sleep 0.1
  done
  fail "a window named $1 stayed after its program ended"
}

# Drags with the left button from screen point (x, y) by (dx, dy), in two
# steps as a hand would, and lets go.
drag_pointer() {
  xdotool mousemove "$1" "$2" mousedown 1
  sleep 0.1
  xdotool mousemove $(($1 + $3 / 2)) $(($2 + $4 / 2))
  sleep 0.1
  xdotool mousemove $(($1 + $3)) $(($2 + $4))
  sleep 0.1
  xdotool mouseup 1
  sleep 0.3
}

# Waits up to the given tenths of a second for the program ($pid) to end,
# failing with "still running <why>" when it does not; then forgets it and
# sets status to its exit code.
await_exit() {
  for _ in $(seq "$1"); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then fail "still running $2"; fi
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
  # Managing: its check window names itself, and it has taken over the
  # windows already there (the client list is set).
  local check
  for _ in $(seq 100); do
    check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # //p')
    if [ -n "$check" ] && xprop -id "$check" _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1 &&
      xprop -root _NET_CLIENT_LIST >/dev/null 2>&1; then
      return 0
    fi
    kill -0 "$desktop_pid" 2>/dev/null || fail "openbox ended at its start: $(cat "$desktop_dir/openbox.log")"
    sleep 0.1
  done
  fail "openbox did not manage the screen within 10 s"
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
# time, and names it once it accepts clients.
private_server() {
  local named
  named=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$named" >/dev/null 2>&1 &
  server=$!
  for _ in $(seq 100); do [ -s "$named" ] && break; sleep 0.1; done
  server_display=":$(cat "$named")"
  rm -f "$named"
  [ "$server_display" != ":" ] || fail "the private X server did not start"
}
