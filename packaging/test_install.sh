#!/usr/bin/env bash
# `cmake --install` into an empty root: only programs in bin (the launcher a
# relative link into the program's own folder), every library the program
# loads itself among the package's dependencies, icons of the right sizes,
# and a desktop entry named after the app id, AppStream data and manual
# pages that their validators accept.
set -euo pipefail
build=${1:?build folder}
: "${NUV_VERSION:?the project version}" "${NUV_DEPENDS:?the hand-written package dependencies}"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
usr=$root/usr

[ "$(ls "$usr/bin" | tr '\n' ' ')" = "nuvbrikko nuvreg " ] || fail "bin holds: $(ls "$usr/bin")"
[ "$(readlink "$usr/bin/nuvbrikko")" = "../lib/nuvbrikko/NUVBRK" ] || fail "launcher: $(readlink "$usr/bin/nuvbrikko")"
[ "$(ls "$usr/lib/nuvbrikko" | tr '\n' ' ')" = "NUVBRK NUVBRK.dat nuvbrikko-wayland.so nuvbrikko-x11.so " ] ||
  fail "lib/nuvbrikko holds: $(ls "$usr/lib/nuvbrikko")"
[ "$("$usr/bin/nuvbrikko" --version)" = "nuvbrikko $NUV_VERSION" ] || fail "--version through the launcher"

# dpkg-shlibdeps sees only the libraries the program and its backends'
# modules link; each one they load themselves (by soname, with dlopen) must
# be among the hand-written dependencies.
depends=", $(sed 's/ *([^)]*)//g; s/, */, /g' <<<"$NUV_DEPENDS"),"
for program in "$usr/lib/nuvbrikko/NUVBRK" "$usr"/lib/nuvbrikko/*.so; do
  linked=$(readelf -d "$program" | sed -n 's/.*Shared library: \[\(.*\)\]$/\1/p')
  for soname in $(strings "$program" | grep -E '^lib[A-Za-z0-9_+.-]*\.so(\.[0-9]+)+$' | sort -u); do
    grep -qxF "$soname" <<<"$linked" && continue
    package=$(dpkg -S "*/$soname" 2>/dev/null | sed -n '1s/[:,].*//p')
    [ -n "$package" ] || fail "no installed package holds $soname, which ${program##*/} loads"
    [[ $depends == *", $package,"* ]] || fail "${program##*/} loads $soname, but the package does not depend on $package"
  done
done

for size in 16 22 24 32 48 64 128 256; do
  icon=$usr/share/icons/hicolor/${size}x${size}/apps/nuvbrikko.png
  [ -f "$icon" ] || fail "no $size px icon"
  # The PNG header's width and height, big-endian at offset 16.
  read -r w h < <(od -An -tu4 --endian=big -j16 -N8 "$icon")
  [ "$w $h" = "$size $size" ] || fail "the $size px icon is $w x $h"
done

# A compositor finds a window's name and icon by its app id, nuvbrikko:
# the desktop entry's name. The tree's check also finds the entry the
# metainfo launches.
[ "$(ls "$usr/share/applications")" = nuvbrikko.desktop ] ||
  fail "applications holds: $(ls "$usr/share/applications"), not the app id's nuvbrikko.desktop"
desktop-file-validate "$usr/share/applications/nuvbrikko.desktop" || fail "desktop-file-validate"
appstreamcli validate-tree --no-net --pedantic "$root" || fail "appstreamcli validate-tree"
for page in man6/nuvbrikko.6.gz man1/nuvreg.1.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l "$usr/share/man/$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$page: $warnings"
done
[ -s "$usr/share/doc/nuvbrikko/copyright" ] || fail "no copyright file"
echo "ok: layout, icons, desktop entry, AppStream data and manual pages"
