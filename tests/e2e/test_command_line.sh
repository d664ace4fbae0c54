#!/usr/bin/env bash
# --help and --version answer on standard output with status 0 and need no
# display; an unknown option is named on standard error with status 2.
set -uo pipefail
: "${NUVBRK:?the program to test}"
fail() { echo "FAIL: $*" >&2; exit 1; }
run() { env -u DISPLAY -u WAYLAND_DISPLAY "$NUVBRK" "$@" >"$work/out" 2>"$work/err"; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for option in --help --version; do
  run "$option"
  status=$?
  [ "$status" -eq 0 ] || fail "$option: exit code $status"
  [ -s "$work/out" ] && [ ! -s "$work/err" ] || fail "$option: expected output on stdout only"
done
run --help
grep -q '^Usage: nuvbrikko' "$work/out" || fail "--help: $(cat "$work/out")"
run --version
grep -Eq '^nuvbrikko [0-9]+(\.[0-9]+)+$' "$work/out" || fail "--version: $(cat "$work/out")"

run --fullscreen
status=$?
[ "$status" -eq 2 ] || fail "unknown option: exit code $status"
grep -q "unknown option '--fullscreen'" "$work/err" || fail "unknown option: $(cat "$work/err")"
[ ! -s "$work/out" ] || fail "unknown option wrote to stdout"
echo "ok: --help, --version, unknown option"
