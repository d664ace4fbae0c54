#!/usr/bin/env bash
# Without a display the program says so in one line and fails.
source "$(dirname "$0")/lib.sh"
status=0
out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$NUVBRK" 2>&1) || status=$?
[ "$status" -ne 0 ] || fail "exit code 0 without a display"
[ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || fail "expected one line, got: $out"
echo "ok: $out"
