#!/usr/bin/env bash
# nuvreg with its hive on a full disk: a write fails with status 3 and says
# that the disk is full, in words, and the value stored before is kept. The
# disk is a small tmpfs filled up; where none can be mounted (not root, or
# a container without the right), the test is skipped.
set -uo pipefail
: "${NUVREG:?the nuvreg program to test}"
work=$(mktemp -d)
disk="$work/disk"
mkdir "$disk"
cleanup() { umount "$disk" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
mount -t tmpfs -o size=256k tmpfs "$disk" 2>/dev/null || { echo "SKIP: cannot mount a small tmpfs here"; exit 77; }
export NUVBRIKKO_REGISTRY="$disk/hive.sqlite3"
key='HKLM\SoftWare\NuvBrikko'

"$NUVREG" write "$key" Scores dword 7 || { echo "FAIL: the hive cannot be written before the disk is full" >&2; exit 1; }
dd if=/dev/zero of="$disk/filler" bs=4k 2>/dev/null
"$NUVREG" write "$key" Scores dword 9 2>"$work/stderr"
status=$?
[ "$status" -eq 3 ] || { echo "FAIL: status $status on a full disk, expected 3" >&2; exit 1; }
grep -q ": the disk is full" "$work/stderr" || { echo "FAIL: the full disk is not named: $(cat "$work/stderr")" >&2; exit 1; }
! grep -q "error [0-9]" "$work/stderr" || { echo "FAIL: a bare code for the full disk: $(cat "$work/stderr")" >&2; exit 1; }
rm "$disk/filler"
[ "$("$NUVREG" read "$key" Scores)" = 7 ] || { echo "FAIL: the value stored before the disk filled is lost" >&2; exit 1; }
echo "ok: a full disk is said in words and loses nothing"
