#!/usr/bin/env bash
# nuvreg against a private hive: every verb, every exit status, dword values
# across their whole range, another program's database left untouched, and
# a hive that cannot serve said why in words.
set -uo pipefail
: "${NUVREG:?the nuvreg program to test}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export NUVBRIKKO_REGISTRY="$work/hive.sqlite3"
failures=0

# expect STATUS EXPECTED-STDOUT ARGS...: runs nuvreg, compares status and output.
expect() {
  local want_status=$1 want_out=$2 out status
  shift 2
  out=$("$NUVREG" "$@" 2>"$work/stderr")
  status=$?
  if [ "$status" -ne "$want_status" ] || [ "$out" != "$want_out" ]; then
    echo "FAIL: nuvreg $* -> status $status, output '$out' (wanted $want_status, '$want_out')" >&2
    sed 's/^/  stderr: /' "$work/stderr" >&2
    failures=$((failures + 1))
  fi
}

key='HKLM\SoftWare\NuvBrikko'
tab=$'\t'

# Writing and reading each type.
expect 0 ""            write "$key" Scores dword 4294967295
expect 0 "4294967295"  read "$key" Scores
expect 0 ""            write "$key" Scores dword 0
expect 0 "0"           read "$key" Scores
expect 0 ""            write "$key" Scores dword -1
expect 0 "4294967295"  read "$key" Scores
expect 0 ""            write "$key" Scores dword 2147483648
expect 0 "2147483648"  read "$key" Scores
expect 0 ""            write "$key" PlayerName sz "Ann Lee"
expect 0 "Ann Lee"     read "$key" PlayerName
expect 0 ""            write "$key" Path expand_sz '%HOME%'
expect 0 ""            write "$key\\Sub" Blob binary "00 ff 7A"
expect 0 "00 ff 7a"    read "$key\\Sub" Blob

# Listing: root keys, then a key's sub-keys and values in name order.
expect 0 "$(printf 'HKEY_CLASSES_ROOT\\\nHKEY_CURRENT_USER\\\nHKEY_LOCAL_MACHINE\\\nHKEY_USERS\\\nHKEY_CURRENT_CONFIG\\')" list
expect 0 "Sub\\
Path${tab}expand_sz${tab}%HOME%
PlayerName${tab}sz${tab}Ann Lee
Scores${tab}dword${tab}2147483648" list "$key"

# Usage errors (2): bad dword, bad hex, unknown type, root key, command, counts.
for bad in 4294967296 -2147483649 12abc "" " 7" 0x10; do
  expect 2 "" write "$key" Scores dword "$bad"
done
expect 2 "" write "$key" Blob binary "0g"
expect 2 "" write "$key" Blob binary "abc"
expect 2 "" write "$key" X qword 1
expect 2 "" read 'HKXX\SoftWare' Scores
expect 2 "" frobnicate
expect 2 ""
expect 2 "" read "$key"
expect 2 "" delete HKLM
expect 0 "2147483648" read "$key" Scores  # untouched by the refused writes

# Not found (1): missing values and keys.
expect 1 "" read "$key" Nothing
expect 1 "" read "$key\\Nowhere" Scores
expect 1 "" delete "$key" Nothing
expect 1 "" delete "$key\\Nowhere"

# Deleting a value, then a key with everything below it.
expect 0 "" delete "$key" Path
expect 1 "" read "$key" Path
expect 0 "" delete "$key"
expect 1 "" list "$key"

# The hive failed (3): a file that is not ours is refused and left untouched.
foreign="$work/notes.sqlite3"
sqlite3 "$foreign" "CREATE TABLE notes(t TEXT); INSERT INTO notes VALUES ('keep me');"
sum=$(sha256sum <"$foreign")
expect 3 "" --hive "$foreign" write "$key" Scores dword 1
grep -q "another program's database" "$work/stderr" || { echo "FAIL: no reason for the foreign file" >&2; failures=$((failures + 1)); }
expect 3 "" --hive "$foreign" list "$key"
[ "$(sha256sum <"$foreign")" = "$sum" ] || { echo "FAIL: the foreign file changed" >&2; failures=$((failures + 1)); }
[ ! -e "$foreign-wal" ] || { echo "FAIL: a WAL file appeared beside the foreign file" >&2; failures=$((failures + 1)); }
printf 'plain text, not a database at all; plain text, not a database at all\n%.0s' $(seq 64) >"$work/text"
expect 3 "" --hive "$work/text" read "$key" Scores
expect 3 "" --hive "$work/missing-dir/hive.sqlite3" read "$key" Scores
expect 3 "" --hive "$work" read "$key" Scores
grep -q "cannot be used: it is a directory" "$work/stderr" || { echo "FAIL: a directory as the hive is not said to be one: $(cat "$work/stderr")" >&2; failures=$((failures + 1)); }

expect 0 "$("$NUVREG" --help)" -h

if [ "$failures" -ne 0 ]; then
  echo "$failures nuvreg check(s) failed" >&2
  exit 1
fi
echo "ok: nuvreg verbs, exit codes and foreign files"
