#!/usr/bin/env bash
# `cmake --install` into an empty root: only programs in bin (the launcher a
# relative link into the program's own folder), icons of the right sizes,
# and a desktop entry, AppStream data and manual pages that their
# validators accept.
set -euo pipefail
build=${1:?build folder}
: "${NUV_VERSION:?the project version}"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
usr=$root/usr

[ "$(ls "$usr/bin" | tr '\n' ' ')" = "nuvbrikko nuvreg " ] || fail "bin holds: $(ls "$usr/bin")"
[ "$(readlink "$usr/bin/nuvbrikko")" = "../lib/nuvbrikko/NUVBRK" ] || fail "launcher: $(readlink "$usr/bin/nuvbrikko")"
[ "$(ls "$usr/lib/nuvbrikko" | tr '\n' ' ')" = "NUVBRK NUVBRK.dat " ] || fail "lib/nuvbrikko holds: $(ls "$usr/lib/nuvbrikko")"
[ "$("$usr/bin/nuvbrikko" --version)" = "nuvbrikko $NUV_VERSION" ] || fail "--version through the launcher"

for size in 16 22 24 32 48 64 128 256; do
  icon=$usr/share/icons/hicolor/${size}x${size}/apps/nuvbrikko.png
  [ -f "$icon" ] || fail "no $size px icon"
  # The PNG header's width and height, big-endian at offset 16.
  read -r w h < <(od -An -tu4 --endian=big -j16 -N8 "$icon")
  [ "$w $h" = "$size $size" ] || fail "the $size px icon is $w x $h"
done

desktop-file-validate "$usr/share/applications/org.example.nuvbrikko.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net --pedantic "$usr/share/metainfo/org.example.nuvbrikko.metainfo.xml" ||
  fail "appstreamcli validate"
for page in man6/nuvbrikko.6.gz man1/nuvreg.1.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l "$usr/share/man/$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$page: $warnings"
done
[ -s "$usr/share/doc/nuvbrikko/copyright" ] || fail "no copyright file"
echo "ok: layout, icons, desktop entry, AppStream data and manual pages"
