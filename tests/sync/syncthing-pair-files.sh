#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Syncthing pair of the sync tests on plain files: what one side makes,
# changes and deletes reaches the other, both while they are together and
# after a time apart or switched off, and nothing reaches it while they are
# apart.
# Exits 77 (skipped) when the machine lacks Syncthing, except under CI.
set -u
here=$(dirname "$0")
# shellcheck source=tests/sync/syncthing-pair.sh
. "$here/syncthing-pair.sh"

missing=$(st_missing)
if [ -n "$missing" ]; then
    echo "SKIP: this test needs $missing (scripts/setup installs them)"
    [ -n "${CI:-}" ] && exit 1
    exit 77
fi

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# expect NAME FILE CONTENT: the file holds exactly that on that side.
expect() {
    local got
    got=$(cat "$(st_folder "$1")/$2" 2>/dev/null) || fail "$1 has no $2"
    [ "$got" = "$3" ] || fail "$1's $2 holds '$got', not '$3'"
}
absent() {
    [ ! -e "$(st_folder "$1")/$2" ] || fail "$1 still has $2"
}

st_pair_start || exit 1
A=$(st_folder A)
B=$(st_folder B)

# Together: made on either side, then changed on the other.
echo one >"$A/one.txt"
mkdir "$A/月份" && echo 二 >"$A/月份/two.txt"
echo three >"$B/three.txt"
st_wait_in_sync 90 || exit 1
expect B one.txt one
expect B 月份/two.txt 二
expect A three.txt three
echo one, changed on B >"$B/one.txt"
rm "$A/月份/two.txt"
st_wait_in_sync 90 || exit 1
expect A one.txt "one, changed on B"
absent B 月份/two.txt

# Apart: each side changes its own files and the same file, and sees
# nothing of the other's until they meet.
st_pause || exit 1
echo made on A >"$A/apart-a.txt"
echo three, changed on A >"$A/three.txt"
rm "$B/one.txt"
echo made on B >"$B/apart-b.txt"
echo both, A >"$A/both.txt"
echo both, B >"$B/both.txt"
for n in A B; do
    st_api "$n" POST "/rest/db/scan?folder=$ST_FOLDER_ID" >/dev/null || exit 1
done
sleep 3
absent B apart-a.txt
absent A apart-b.txt
expect A one.txt "one, changed on B"
expect B three.txt three
st_resume || exit 1
st_wait_in_sync 120 || exit 1
for n in A B; do
    expect "$n" apart-a.txt "made on A"
    expect "$n" apart-b.txt "made on B"
    expect "$n" three.txt "three, changed on A"
    absent "$n" one.txt
done
# The file both changed: one version under its name, the other kept by
# Syncthing as a conflict copy, the same on both sides.
kept=$(cat "$A/both.txt")
copies=("$A"/both.sync-conflict-*.txt)
if [ ${#copies[@]} -ne 1 ] || [ ! -f "${copies[0]}" ]; then
    fail "no single conflict copy of both.txt: ${copies[*]}"
fi
other=$(cat "${copies[0]}")
[ "$(printf '%s\n' "$kept" "$other" | sort)" = "$(printf '%s\n' "both, A" "both, B")" ] \
    || fail "both.txt and its conflict copy hold '$kept' and '$other'"

# One computer switched off: what the other does meanwhile reaches it once
# it runs again.
st_stop_one B || exit 1
echo made while B was off >"$A/while-off.txt"
rm "$A/apart-b.txt"
st_start_one B || exit 1
st_wait_in_sync 120 || exit 1
expect B while-off.txt "made while B was off"
absent B apart-b.txt

st_check_loopback_only || exit 1
root=$ST_ROOT
st_pair_stop || exit 1
[ ! -e "$root" ] || fail "the pair's folder $root is still there"
echo "the Syncthing pair syncs files on 127.0.0.1 only"
