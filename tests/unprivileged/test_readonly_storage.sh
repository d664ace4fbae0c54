#!/usr/bin/env bash
# The storage file as an installed game meets it: as an unprivileged user, a
# read-only file in a read-only folder opens for reading (shared) and its
# entries are found; a missing or unreadable file there gives code 2, and
# nothing is created or changed. Root ignores file modes, so as root the
# probe runs as nobody through setpriv (the test is skipped without it).
set -euo pipefail
probe=${1:?storage_probe}
if [ "$(id -u)" -eq 0 ]; then
  command -v setpriv >/dev/null || { echo "SKIP: setpriv (util-linux) is needed to drop root"; exit 77; }
  as_user() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
  user=65534
else
  as_user() { "$@"; }
  user=$(id -u)
fi

root=$(mktemp -d)
cleanup() { chmod -R u+rwX "$root"; rm -rf "$root"; }
trap cleanup EXIT
chmod 755 "$root"
cp "$probe" "$root/storage_probe"

# One entry "Fall.wav" with the 4 data bytes "abcd": next entry at 32, name length 8.
image() { printf '\040\000\000\000\010Fall.wav\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000abcd'; }
mkdir "$root/ro" "$root/rw"
image >"$root/ro/readonly.dat" && chmod 444 "$root/ro/readonly.dat"
image >"$root/ro/unreadable.dat" && chmod 000 "$root/ro/unreadable.dat"
image >"$root/rw/writable.dat"
chown -R "$user" "$root/ro" "$root/rw"
chmod 555 "$root/ro"
listing() { ls -la --time-style=full-iso "$root/ro" && md5sum <"$root/ro/readonly.dat"; }
before=$(listing)

failed=0
while read -r file expected; do
  got=$(as_user "$root/storage_probe" "$root/$file" fall.WAV)
  if [ "$got" = "$expected" ]; then
    echo "ok: $file: $got"
  else
    echo "FAIL: $file: got '$got', expected '$expected'"
    failed=1
  fi
done <<'CASES'
ro/readonly.dat open=0 second=0 lookup=0 size=4 written=0
ro/unreadable.dat open=2 second=2 lookup=4 size=0 written=-1
ro/missing.dat open=2 second=2 lookup=4 size=0 written=-1
rw/writable.dat open=0 second=0 lookup=0 size=4 written=1
CASES

after=$(listing)
[ "$before" = "$after" ] || { echo "FAIL: the read-only folder changed:"; echo "$before"; echo "$after"; failed=1; }
[ "$(cmp -l <(image) "$root/rw/writable.dat" | wc -l)" -eq 1 ] || { echo "FAIL: the writable file was not written"; failed=1; }
exit $failed
