#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# One book on two computers, 客廳電腦 (A) and 筆電 (B), each with its own data
# folder and its own Syncthing, the two talking only over 127.0.0.1. Both
# change entries, also while apart; after they meet and sync, both books hold
# every change of both sides.
# Usage: syncthing-e2e.sh JIZHANGBU SYNC_CHILD
# Exits 77 (skipped) when the machine lacks Syncthing, except under CI.
set -u
program=$1
child=$2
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

declare -A computer=([A]=客廳電腦 [B]=筆電)

# on NAME COMMAND...: runs a command as that computer's user, with its own
# home, configuration, data and runtime folders.
on() {
    local n=$1 user
    shift
    user=$ST_ROOT/$n/user
    env HOME="$user" XDG_CONFIG_HOME="$user/config" XDG_DATA_HOME="$user/data" XDG_CACHE_HOME="$user/cache" \
        XDG_RUNTIME_DIR="$user/runtime" "$@"
}
data() { echo "$ST_ROOT/$1/book"; }

# ledger NAME ARGUMENTS...: the program on that computer's data folder, which
# must end by itself with 0.
ledger() {
    local n=$1 out status
    shift
    out=$(on "$n" timeout 60 "$program" --data-dir "$(data "$n")" "$@" 2>&1)
    status=$?
    [ $status -eq 0 ] || fail "jizhangbu $* on ${computer[$n]} ended with $status: $out"
    [ -z "$out" ] || echo "${computer[$n]}: $out"
}

# child NAME MODE ARGUMENTS...: sync_child on that computer's data folder.
child() {
    local n=$1 out
    shift
    out=$(on "$n" "$child" "$(data "$n")" "$@" 2>&1) || fail "sync_child $* on ${computer[$n]}: $out"
    [ -z "$out" ] || echo "$out"
}

# The ID of an entry on one computer, found by its day and item.
id_of() { child "$1" id "$2" "$3" | cut -d' ' -f2; }

# A, then B, each synced once with a Syncthing wait after it, so what one
# sent reaches the other before it syncs.
sync_round() {
    ledger A --sync
    st_wait_in_sync 90 || exit 1
    ledger B --sync
    st_wait_in_sync 90 || exit 1
}

# expected NAME LINE...: the book on that computer holds exactly these entries.
expected() {
    local n=$1 want got
    shift
    want=$(printf '%s\n' "$@" | LC_ALL=C sort)
    got=$(child "$n" dump | LC_ALL=C sort)
    [ "$got" = "$want" ] || fail "the book on ${computer[$n]} is not as expected:
$(diff <(echo "$want") <(echo "$got"))"
}

entry() { printf '%s\t%s\t%s\t現金\t%s\t' "$1" "$2" "$3" "$4"; }

st_pair_start || exit 1
for n in A B; do
    mkdir -p "$ST_ROOT/$n/user/runtime" "$(data "$n")"
    chmod 700 "$ST_ROOT/$n/user/runtime"
done

# 客廳電腦 has kept the book alone so far; it starts the book in its synced
# folder, and 筆電, with an empty data folder, joins it once Syncthing has
# brought the folder over.
child A add 2026-03-01 早餐 80 >/dev/null
child A add 2026-03-02 薪水 50000 income >/dev/null
ledger A --sync-folder "$(st_folder A)" --computer-name "${computer[A]}"
st_wait_in_sync 90 || exit 1
ledger B --sync-folder "$(st_folder B)" --computer-name "${computer[B]}"
st_wait_in_sync 90 || exit 1
first=("$(entry 2026-03-01 支出 早餐 80)" "$(entry 2026-03-02 收入 薪水 50000)")
expected B "${first[@]}"

# Together: what 客廳電腦 adds reaches 筆電 in one round.
child A add 2026-03-03 午餐 120 >/dev/null
child A add 2026-03-04 書 450 >/dev/null
child A add 2026-04-01 房租 15000 >/dev/null
sync_round
together=("${first[@]}" "$(entry 2026-03-03 支出 午餐 120)" "$(entry 2026-03-04 支出 書 450)"
    "$(entry 2026-04-01 支出 房租 15000)")
expected A "${together[@]}"
expected B "${together[@]}"

# Apart: each changes other entries of the same months and adds its own.
st_pause || exit 1
child A edit 202603 "$(id_of A 2026-03-01 早餐)" 95
child A add 2026-03-05 電影 300 >/dev/null
child A add 2026-04-02 獎金 8000 income >/dev/null
child B delete 202603 "$(id_of B 2026-03-04 書)"
child B add 2026-03-06 水果 150 >/dev/null
child B edit 202603 "$(id_of B 2026-03-03 午餐)" 130
ledger A --sync
ledger B --sync
# Nothing of the other side's has come while apart.
expected A "$(entry 2026-03-01 支出 早餐 95)" "$(entry 2026-03-02 收入 薪水 50000)" "$(entry 2026-03-03 支出 午餐 120)" \
    "$(entry 2026-03-04 支出 書 450)" "$(entry 2026-03-05 支出 電影 300)" "$(entry 2026-04-01 支出 房租 15000)" \
    "$(entry 2026-04-02 收入 獎金 8000)"
expected B "${first[@]}" "$(entry 2026-03-03 支出 午餐 130)" "$(entry 2026-03-06 支出 水果 150)" \
    "$(entry 2026-04-01 支出 房租 15000)"

# They meet: synced in turn until both books are the same, within a limit.
st_resume || exit 1
met=$SECONDS
rounds=0
while :; do
    sync_round
    rounds=$((rounds + 1))
    [ "$(child A dump)" = "$(child B dump)" ] && break
    ((SECONDS - met < 150)) || fail "the books still differ $((SECONDS - met)) s after the computers met:
$(diff <(child A dump) <(child B dump))"
done
echo "the books agree after $rounds round(s), $((SECONDS - met)) s after the computers met"
final=("$(entry 2026-03-01 支出 早餐 95)" "$(entry 2026-03-02 收入 薪水 50000)" "$(entry 2026-03-03 支出 午餐 130)"
    "$(entry 2026-03-05 支出 電影 300)" "$(entry 2026-03-06 支出 水果 150)" "$(entry 2026-04-01 支出 房租 15000)"
    "$(entry 2026-04-02 收入 獎金 8000)")
expected A "${final[@]}"
expected B "${final[@]}"

# Apart again, both change the same entries: an edit against a delete keeps
# the edit, and two edits of one entry end as the same one of them on both.
st_pause || exit 1
child A edit 202603 "$(id_of A 2026-03-02 薪水)" 52000
child B delete 202603 "$(id_of B 2026-03-02 薪水)"
child A edit 202604 "$(id_of A 2026-04-01 房租)" 15500
child B edit 202604 "$(id_of B 2026-04-01 房租)" 16000
ledger A --sync
ledger B --sync
st_resume || exit 1
met=$SECONDS
until sync_round && [ "$(child A dump)" = "$(child B dump)" ]; do
    ((SECONDS - met < 150)) || fail "the books still differ $((SECONDS - met)) s after they met again:
$(diff <(child A dump) <(child B dump))"
done
rent=$(child A dump | grep -F "$(printf '\t房租\t')" | cut -f5)
[ "$rent" = 15500 ] || [ "$rent" = 16000 ] || fail "the rent both edited is $rent, neither edit"
final=("${final[@]/#$(entry 2026-03-02 收入 薪水 50000)/$(entry 2026-03-02 收入 薪水 52000)}")
final=("${final[@]/#$(entry 2026-04-01 支出 房租 15000)/$(entry 2026-04-01 支出 房租 "$rent")}")
expected A "${final[@]}"
expected B "${final[@]}"

# Each computer writes only its own files there, so Syncthing never had two
# writers of one file; and the book's database stays in the data folders.
for n in A B; do
    conflicts=$(find "$(st_folder "$n")" -name '*.sync-conflict-*')
    [ -z "$conflicts" ] || fail "Syncthing made conflict copies on ${computer[$n]}: $conflicts"
    databases=$(find "$(st_folder "$n")" \( -name '*.db' -o -name '*.db-wal' -o -name '*.db-shm' \))
    [ -z "$databases" ] || fail "a database lies in the synced folder of ${computer[$n]}: $databases"
done

st_check_loopback_only || exit 1
st_pair_stop || exit 1
echo "one book on two computers through Syncthing on 127.0.0.1"
