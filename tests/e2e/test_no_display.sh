#!/usr/bin/env bash
# Without a display the program says so in one line and fails.
set -uo pipefail
: "${NUVBRK:?the program to test}"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$NUVBRK" 2>&1)
status=$?
[ "$status" -ne 0 ] || { echo "FAIL: exit code 0 without a display"; exit 1; }
[ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || { echo "FAIL: expected one line, got: $out"; exit 1; }
echo "ok: $out"
