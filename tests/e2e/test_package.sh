#!/usr/bin/env bash
# The Debian package as a player meets it: made by CPack from this build,
# checked by lintian (errors fail, warnings are listed), extracted with
# dpkg-deb -x and started through its launcher from the home folder by an
# unprivileged user (nobody, through setpriv, when run as root). The window
# shows, of the class its menu entry names, sounds play from the read-only
# storage file, a new best score and its holder land in the user's store,
# and nothing else is written.
set -euo pipefail
: "${NUV_BUILD_DIR:?the build folder}" "${DISPLAY:?an X display}"
shots="$NUV_BUILD_DIR/e2e-shots"
mkdir -p "$shots"
if [ "$(id -u)" -eq 0 ]; then
  command -v setpriv >/dev/null || { echo "SKIP: setpriv (util-linux) is needed to drop root"; exit 77; }
  user=65534
  as_user() { setpriv --reuid=$user --regid=$user --clear-groups "$@"; }
else
  user=$(id -u)
  as_user() { "$@"; }
fi
work=$(mktemp -d)
chmod 755 "$work"
pid=
cleanup() { [ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
source "$(dirname "$0")/windows.sh"

(cd "$NUV_BUILD_DIR" && cpack -G DEB -B "$work/deb" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/deb/nuvbrikko_*_amd64.deb)
lintian --fail-on error --suppress-tags-from-file /dev/null "$deb" >"$work/lintian" 2>&1 || {
  cat "$work/lintian"
  fail "lintian reports errors"
}
sed 's/^/lintian: /' "$work/lintian"

root="$work/root"
dpkg-deb -x "$deb" "$root"
[ "$(ls "$root/usr/games" | tr '\n' ' ')" = "nuvbrikko nuvreg " ] || fail "usr/games holds: $(ls "$root/usr/games")"
[ ! -e "$root/usr/bin" ] || fail "programs left in usr/bin"
home="$work/home"
mkdir -p "$home" "$work/audio"
chown "$user" "$home" "$work/audio"
# A player's session: a home of their own, the test's X display, and SDL's
# disk driver for a sound card, so that what plays can be looked at. A
# session names its bus: with no address, SDL's ask for one makes libdbus
# autolaunch a bus (where dbus-x11 is installed), which writes
# ~/.dbus/session-bus/, D-Bus's file, not the game's; an address of a kind
# libdbus does not know ("disabled:") is refused at once.
player() {
  (cd "$home" && as_user env -i HOME="$home" PATH=/usr/bin:/bin DISPLAY="$DISPLAY" SDL_AUDIODRIVER=disk \
    SDL_DISKAUDIOFILE="$work/audio/out.raw" DBUS_SESSION_BUS_ADDRESS=disabled: "$@")
}
key='HKLM\SoftWare\NuvBrikko'
player "$root/usr/games/nuvreg" write "$key" Scores dword -1

player "$root/usr/games/nuvbrikko" 2>"$shots/package.stderr" &
pid=$!
wid=$(find_window '^NuvBrikko$')
# X11 desktops find the menu entry's name and icon by the window's class.
class=$(xprop -id "$wid" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\(.*\)"$/\1/p')
wm_class=$(sed -n 's/^StartupWMClass=//p' "$root/usr/share/applications/nuvbrikko.desktop")
[ -n "$class" ] && [ "$class" = "$wm_class" ] || fail "WM_CLASS '$class', the menu entry's StartupWMClass '$wm_class'"
focus_window "$wid"
await_drawn "$wid"
import -window "$wid" "$work/empty.png"
xdotool key F5 Left Left space
# The figure lands and sounds; then Esc ends the game: 0 beats the seeded
# -1, so the name is asked first. Signed 16-bit silence is zero bytes.
sounded() { [ "$(tr -d '\000' <"$work/audio/out.raw" 2>/dev/null | wc -c)" -gt "$1" ]; }
await_boxes "$wid" "$work/empty.png" package-game 'bottom >= 300' || fail "the figure did not land"
await "$patience" sounded 1000 || fail "the landing did not sound"
xdotool key Escape
name=$(find_window '^High score$')
await_centred "$name"
eval "$(xdotool getwindowgeometry --shell "$name")"
xdotool mousemove $((X + 4 + 190)) $((Y + 23 + 118)) click 1
xdotool type --delay 20 'Ann Lee'
xdotool mousemove $((X + 4 + 190)) $((Y + 23 + 171)) click 1
# The names differ in case only, which xdotool's search does not tell.
scores=$(find_window '^High Score$' "$name")
await_hidden "$name"
await_centred "$scores"
import -window root "$shots/package-high-score.png"
eval "$(xdotool getwindowgeometry --shell "$scores")"
xdotool mousemove $((X + 4 + 189)) $((Y + 23 + 177)) click 1
await_exit 30 "after the high-score window closed"
[ "$status" -eq 0 ] || fail "exit code $status"

[ "$(player "$root/usr/games/nuvreg" read "$key" Scores)" = 0 ] || fail "best score not stored"
[ "$(player "$root/usr/games/nuvreg" read "$key" PlayerName)" = "Ann Lee" ] || fail "player's name not stored"
# The landing and best-score sounds.
loud=$(tr -d '\000' <"$work/audio/out.raw" | wc -c)
[ "$loud" -gt 10000 ] || fail "the sounds did not play ($loud non-zero bytes)"
! grep -q NUVBRK.dat "$shots/package.stderr" || fail "storage file: $(cat "$shots/package.stderr")"
written=$(cd "$home" && find . -type f | sort | tr '\n' ' ')
[ "$written" = "./.config/nuvbrikko/registry.sqlite3 " ] || fail "the home folder holds: $written"
echo "ok: lintian clean of errors, window shown, sounds played, best score stored, only the store written"
