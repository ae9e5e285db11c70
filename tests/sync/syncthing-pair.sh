# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Two Syncthing instances, A and B, that share one folder and talk only to each
# other over 127.0.0.1: the two computers of the sync tests. Source this file
# from bash, then:
#
#   st_missing               what this machine lacks to run the pair (empty: nothing)
#   st_pair_start            homes, keys and both configs, written before either
#                            starts; starts both and waits until they are connected
#   st_folder A|B            the shared folder of one instance
#   st_wait_in_sync [SECS]   until neither needs anything from the other and both
#                            folders hold the same files
#   st_pause / st_resume     takes the link down (the computers apart), brings it up
#   st_stop_one / st_start_one NAME
#                            one instance ended and started again (a computer
#                            switched off and on); start waits for the link
#   st_check_loopback_only   fails unless every connection and socket of both is on
#                            127.0.0.1 and discovery, relays, NAT traversal, usage
#                            and crash reporting and upgrade checks are off
#   st_pair_stop             stops both and removes the temporary folder (also run
#                            on EXIT, INT, TERM and HUP)
#
# A function that fails says why on stderr and returns non-zero.

ST_FOLDER_ID=book-sync
ST_ROOT=
declare -gA st_home st_id st_gui st_listen st_key st_pid

st_log() { printf '[pair %(%H:%M:%S)T] %s\n' -1 "$*" >&2; }
st_fail() {
    printf 'FAIL: %s\n' "$*" >&2
    return 1
}
st_other() { [ "$1" = A ] && echo B || echo A; }

st_missing() {
    local tool missing=
    for tool in syncthing curl jq; do
        command -v "$tool" >/dev/null 2>&1 || missing="$missing $tool"
    done
    echo "${missing# }"
}

# st_free_port VAR: sets VAR to a port that nothing on this machine uses and
# that this pair has not taken yet, below the range the kernel hands out to
# outgoing connections.
st_ports_taken=
st_free_port() {
    local port hex tries
    for ((tries = 0; tries < 200; tries++)); do
        port=$((20000 + RANDOM % 12000))
        hex=$(printf '%04X' "$port")
        case " $st_ports_taken " in *" $port "*) continue ;; esac
        if ! awk -v p=":$hex" 'substr($2, length($2) - 4) == p { found = 1 } END { exit !found }' \
            /proc/net/tcp /proc/net/tcp6 2>/dev/null; then
            st_ports_taken="$st_ports_taken $port"
            printf -v "$1" '%s' "$port"
            return 0
        fi
    done
    st_fail "no free port found"
}

# st_api NAME METHOD PATH: the answer of one instance's REST interface.
st_api() {
    curl -sS --fail --max-time 10 -X "$2" -H "X-API-Key: ${st_key[$1]}" "http://127.0.0.1:${st_gui[$1]}$3"
}

# st_write_config NAME: the whole configuration, written before the first
# start. The folder's settings are those of a folder made in Syncthing's own
# interface (a setting left out would be zero, and no conflict copies kept).
st_write_config() {
    local n=$1 o
    o=$(st_other "$1")
    cat >"${st_home[$n]}/config.xml" <<EOF
<configuration version="36">
    <folder id="$ST_FOLDER_ID" label="$ST_FOLDER_ID" path="$(st_folder "$n")" type="sendreceive" rescanIntervalS="10" fsWatcherEnabled="true" fsWatcherDelayS="1" ignorePerms="false" autoNormalize="true">
        <filesystemType>basic</filesystemType>
        <device id="${st_id[$n]}" introducedBy=""></device>
        <device id="${st_id[$o]}" introducedBy=""></device>
        <minDiskFree unit="%">0</minDiskFree>
        <versioning></versioning>
        <order>random</order>
        <maxConflicts>10</maxConflicts>
        <weakHashThresholdPct>25</weakHashThresholdPct>
        <markerName>.stfolder</markerName>
        <maxConcurrentWrites>2</maxConcurrentWrites>
        <blockPullOrder>standard</blockPullOrder>
        <copyRangeMethod>standard</copyRangeMethod>
    </folder>
    <device id="${st_id[$n]}" name="$n" compression="metadata" introducer="false" skipIntroductionRemovals="false" introducedBy="">
        <address>tcp://127.0.0.1:${st_listen[$n]}</address>
    </device>
    <device id="${st_id[$o]}" name="$o" compression="metadata" introducer="false" skipIntroductionRemovals="false" introducedBy="">
        <address>tcp://127.0.0.1:${st_listen[$o]}</address>
        <autoAcceptFolders>false</autoAcceptFolders>
    </device>
    <gui enabled="true" tls="false" debugging="false">
        <address>127.0.0.1:${st_gui[$n]}</address>
        <apikey>${st_key[$n]}</apikey>
        <theme>default</theme>
    </gui>
    <options>
        <listenAddress>tcp://127.0.0.1:${st_listen[$n]}</listenAddress>
        <globalAnnounceServer></globalAnnounceServer>
        <globalAnnounceEnabled>false</globalAnnounceEnabled>
        <localAnnounceEnabled>false</localAnnounceEnabled>
        <relaysEnabled>false</relaysEnabled>
        <natEnabled>false</natEnabled>
        <urAccepted>-1</urAccepted>
        <urSeen>3</urSeen>
        <urURL></urURL>
        <crashReportingEnabled>false</crashReportingEnabled>
        <crashReportingURL></crashReportingURL>
        <autoUpgradeIntervalH>0</autoUpgradeIntervalH>
        <releasesURL></releasesURL>
        <stunServer></stunServer>
        <stunKeepaliveStartS>0</stunKeepaliveStartS>
        <announceLANAddresses>false</announceLANAddresses>
        <startBrowser>false</startBrowser>
        <restartOnWakeup>false</restartOnWakeup>
        <reconnectionIntervalS>5</reconnectionIntervalS>
        <minHomeDiskFree unit="%">0</minHomeDiskFree>
        <setLowPriority>false</setLowPriority>
    </options>
</configuration>
EOF
}

st_folder() { echo "$ST_ROOT/$1/folder"; }

# st_tree PID: the process and all its descendants.
st_tree() {
    local pid
    echo "$1"
    # cat goes on past a process that ended meanwhile, where awk would stop;
    # the parent comes after the name in brackets, which may hold blanks.
    cat /proc/[0-9]*/stat 2>/dev/null | awk -v p="$1" '{ pid = $1; sub(/^.*\) /, ""); if ($2 == p) print pid }' \
        | while read -r pid; do
            st_tree "$pid"
        done
}

# The processes still running whose command line names the pair's folder.
st_leftovers() {
    [ -n "$ST_ROOT" ] || return 0
    # The folder goes in on stdin: in grep's own command line it would find grep.
    # shellcheck disable=SC2062
    grep -lsF -f - /proc/[0-9]*/cmdline <<<"$ST_ROOT" | sed 's|/proc/\([0-9]*\)/cmdline|\1|' | grep -vx "$$"
}

st_pair_start() {
    local n out attempt
    ST_ROOT=$(mktemp -d "${TMPDIR:-/tmp}/syncthing-pair.XXXXXX") || return 1
    trap 'st_pair_stop' EXIT
    trap 'st_pair_stop; exit 130' INT
    trap 'st_pair_stop; exit 143' TERM HUP
    for n in A B; do
        st_home[$n]=$ST_ROOT/$n/home
        mkdir -p "${st_home[$n]}" "$(st_folder "$n")"
        out=$(HOME="$ST_ROOT/$n" STNODEFAULTFOLDER=1 syncthing generate --home="${st_home[$n]}" --no-default-folder \
            --skip-port-probing 2>&1) \
            || st_fail "syncthing generate for $n: $out" || return 1
        st_id[$n]=$(sed -n 's/.*Device ID: *\([A-Z0-9-]*\).*/\1/p' <<<"$out")
        [ -n "${st_id[$n]}" ] || st_fail "no device ID from syncthing generate: $out" || return 1
        st_key[$n]=$(head -c 32 /dev/urandom | od -An -tx1 | tr -d ' \n')
    done
    # A port found free may be taken by another program before Syncthing
    # binds it: then both start again on other ports.
    for ((attempt = 1; ; attempt++)); do
        for n in A B; do
            st_free_port "st_gui[$n]" && st_free_port "st_listen[$n]" || return 1
        done
        # Both configs are complete before either instance runs, so neither ever
        # starts with its defaults (which announce, relay and look for upgrades).
        for n in A B; do
            st_write_config "$n"
        done
        st_launch A
        st_launch B
        st_wait_up A && st_wait_up B && break
        ((attempt < 3)) || return 1
        st_end_instances
    done
    st_wait_connected 60
}

st_launch() {
    local n=$1
    # Started through exec, so the pid is Syncthing's own (which runs its real
    # work in a child of its own).
    (exec env HOME="$ST_ROOT/$n" STNODEFAULTFOLDER=1 STNOUPGRADE=1 STNORESTART=1 syncthing serve \
        --home="${st_home[$n]}" --no-browser --no-restart --no-upgrade --no-default-folder \
        >>"$ST_ROOT/$n/syncthing.log" 2>&1) &
    st_pid[$n]=$!
    st_log "started $n (pid ${st_pid[$n]}, REST 127.0.0.1:${st_gui[$n]}, sync tcp://127.0.0.1:${st_listen[$n]})"
}

# st_stop_one NAME / st_start_one NAME: that computer switched off (its
# Syncthing ended, its database kept) and on again, on the same ports.
st_stop_one() {
    local n=$1 i
    st_api "$n" POST /rest/system/shutdown >/dev/null || return 1
    for ((i = 0; i < 200; i++)); do
        kill -0 "${st_pid[$n]}" 2>/dev/null || break
        sleep 0.1
    done
    wait "${st_pid[$n]}" 2>/dev/null
    kill -0 "${st_pid[$n]}" 2>/dev/null && st_fail "syncthing $n did not shut down" && return 1
    st_pid[$n]=
    st_log "stopped $n"
}
st_start_one() {
    st_launch "$1"
    st_wait_up "$1" && st_wait_connected 60
}

# Until the REST interface answers and the instance listens on its port;
# fails at once when the process ended or the port was taken meanwhile.
st_wait_up() {
    local n=$1 i listener
    for ((i = 0; i < 300; i++)); do
        if ! kill -0 "${st_pid[$n]}" 2>/dev/null; then
            st_fail "syncthing $n ended at start:"
            tail -n 20 "$ST_ROOT/$n/syncthing.log" >&2
            return 1
        fi
        # An object once the listener has started, with or without an error.
        listener=$(st_api "$n" GET /rest/system/status 2>/dev/null \
            | jq -c --arg l "tcp://127.0.0.1:${st_listen[$n]}" '.connectionServiceStatus[$l]')
        [[ $listener == '{'* ]] && break
        sleep 0.2
    done
    [[ $listener == '{'* ]] \
        || st_fail "syncthing $n did not answer on 127.0.0.1:${st_gui[$n]} within 60 s" || return 1
    [ "$(jq -r .error <<<"$listener")" = null ] \
        || st_fail "syncthing $n cannot listen on 127.0.0.1:${st_listen[$n]}: $listener" || return 1
}

# st_connected NAME: prints true or false for NAME's link to the other.
st_connected() {
    st_api "$1" GET /rest/system/connections | jq -r --arg d "${st_id[$(st_other "$1")]}" \
        '.connections[$d].connected // false'
}

st_wait_link() {
    local want=$1 limit=$2 start=$SECONDS n
    while ((SECONDS - start < limit)); do
        [ "$(st_connected A)" = "$want" ] && [ "$(st_connected B)" = "$want" ] && return 0
        sleep 0.3
    done
    st_fail "the link is not connected=$want after ${limit} s"
    for n in A B; do
        echo "$n: $(st_api "$n" GET /rest/system/status | jq -c '{connectionServiceStatus, lastDialStatus}')" >&2
    done
    return 1
}
st_wait_connected() { st_wait_link true "${1:-60}"; }

st_pause() {
    local n
    for n in A B; do
        st_api "$n" POST "/rest/system/pause?device=${st_id[$(st_other "$n")]}" >/dev/null || return 1
    done
    st_wait_link false 30 && st_log "paused: A and B are apart"
}

st_resume() {
    local n
    for n in A B; do
        st_api "$n" POST "/rest/system/resume?device=${st_id[$(st_other "$n")]}" >/dev/null || return 1
    done
    st_wait_link true 60 && st_log "resumed: A and B meet again"
}

# The files of one folder with their contents, Syncthing's own marker and
# temporary files left out.
st_listing() {
    (cd "$(st_folder "$1")" && find . \( -name .stfolder -o -name .stversions -o -name '.syncthing.*.tmp' \) -prune \
        -o -mindepth 1 -print0 | sort -z | while IFS= read -r -d '' f; do
        if [ -d "$f" ]; then echo "dir $f"; else echo "$(sha256sum <"$f" | cut -c1-64) $f"; fi
    done)
}

# Neither instance needs anything, each sees the other complete, and both
# folders list the same files twice in a row.
st_in_sync_now() {
    local n o status completion
    for n in A B; do
        o=$(st_other "$n")
        status=$(st_api "$n" GET "/rest/db/status?folder=$ST_FOLDER_ID") || return 1
        jq -e '.state == "idle" and .needTotalItems == 0 and (.pullErrors // 0) == 0' <<<"$status" >/dev/null || return 1
        completion=$(st_api "$n" GET "/rest/db/completion?folder=$ST_FOLDER_ID&device=${st_id[$o]}") || return 1
        jq -e '.completion == 100 and .needItems == 0 and .needDeletes == 0' <<<"$completion" >/dev/null || return 1
    done
    [ "$(st_listing A)" = "$(st_listing B)" ]
}

st_wait_in_sync() {
    local limit=${1:-60} start=$SECONDS n agreed=0
    for n in A B; do
        st_api "$n" POST "/rest/db/scan?folder=$ST_FOLDER_ID" >/dev/null || return 1
    done
    while ((SECONDS - start < limit)); do
        if st_in_sync_now; then
            ((++agreed >= 2)) && return 0
        else
            agreed=0
        fi
        sleep 0.5
    done
    st_fail "the folders are not in sync after ${limit} s"
    diff <(st_listing A) <(st_listing B) >&2
    for n in A B; do
        echo "$n: $(st_api "$n" GET "/rest/db/status?folder=$ST_FOLDER_ID" | jq -c '{state, needTotalItems, pullErrors}')" >&2
    done
    return 1
}

# st_loopback_hex HEX: true for an address of /proc/net/tcp* in 127.0.0.0/8
# or ::1 (IPv4-mapped too); "any" counts only for the remote side of a listener.
st_loopback_hex() {
    local a=${1%:*}
    case ${#a} in
    8) [ "${a:6:2}" = 7F ] ;;
    32) [ "$a" = 00000000000000000000000001000000 ] || { [ "${a:0:24}" = 0000000000000000FFFF0000 ] && [ "${a:30:2}" = 7F ]; } ;;
    *) false ;;
    esac
}

# Every inet socket of the instance's processes: local on loopback, remote on
# loopback or none (a listener).
st_check_sockets() {
    local n=$1 pid fd link line near far bad=0 count=0
    for pid in $(st_tree "${st_pid[$n]}"); do
        for fd in /proc/"$pid"/fd/*; do
            link=$(readlink "$fd" 2>/dev/null) || continue
            [[ $link =~ ^socket:\[([0-9]+)\]$ ]] || continue
            line=$(awk -v i="${BASH_REMATCH[1]}" '$10 == i { print FILENAME, $2, $3 }' \
                /proc/net/tcp /proc/net/tcp6 /proc/net/udp /proc/net/udp6 /proc/net/raw /proc/net/raw6 2>/dev/null)
            [ -n "$line" ] || continue
            count=$((count + 1))
            read -r _ near far <<<"$line"
            if ! st_loopback_hex "$near" || ! { st_loopback_hex "$far" || [[ ${far%:*} =~ ^0+$ ]]; }; then
                echo "syncthing $n has a socket off the loopback: $line" >&2
                bad=1
            fi
        done
    done
    if ((count == 0)); then
        st_fail "no network sockets of syncthing $n found (processes $(st_tree "${st_pid[$n]}" | tr '\n' ' '))"
        tail -n 20 "$ST_ROOT/$n/syncthing.log" >&2
        return 1
    fi
    return $bad
}

st_check_loopback_only() {
    local n o config status connections bad=0
    for n in A B; do
        o=$(st_other "$n")
        config=$(st_api "$n" GET /rest/system/config) || return 1
        jq -e --arg l "tcp://127.0.0.1:${st_listen[$n]}" '.options
            | .globalAnnounceEnabled == false and .localAnnounceEnabled == false and .relaysEnabled == false
              and .natEnabled == false and .urAccepted == -1 and .crashReportingEnabled == false
              and .autoUpgradeIntervalH == 0 and .listenAddresses == [$l]' <<<"$config" >/dev/null \
            || { echo "syncthing $n: options not as written: $(jq -c .options <<<"$config")" >&2 && bad=1; }
        jq -e '[.devices[].addresses[] | startswith("tcp://127.0.0.1:")] | all' <<<"$config" >/dev/null \
            || { echo "syncthing $n: a device address off the loopback: $(jq -c '[.devices[].addresses]' <<<"$config")" >&2 && bad=1; }
        status=$(st_api "$n" GET /rest/system/status) || return 1
        # Syncthing leaves the discovery fields out while discovery is off;
        # the only listener is the one written, so no relay listens either.
        jq -e --arg l "tcp://127.0.0.1:${st_listen[$n]}" '(.discoveryEnabled // false) == false
            and ((.discoveryMethods // 0) == 0) and ((.discoveryErrors // {}) == {})
            and ((.connectionServiceStatus | keys) == [$l]) and (.connectionServiceStatus[$l].error == null)
            and ((.lastDialStatus // {}) | keys | map(startswith("tcp://127.0.0.1:")) | all)' <<<"$status" >/dev/null \
            || { echo "syncthing $n: discovery, a relay or a dial reported: $(jq -c 'del(.alloc, .sys, .goroutines)' <<<"$status")" >&2 && bad=1; }
        [ "$(st_api "$n" GET /rest/system/discovery | jq -c .)" = "{}" ] \
            || { echo "syncthing $n: discovery knows addresses: $(st_api "$n" GET /rest/system/discovery)" >&2 && bad=1; }
        connections=$(st_api "$n" GET /rest/system/connections) || return 1
        jq -e --arg d "${st_id[$o]}" '.connections | to_entries | map(select(.value.connected))
            | (map(.key) - [$d]) == [] and (map(.value.address | startswith("127.0.0.1:")) | all)' <<<"$connections" >/dev/null \
            || { echo "syncthing $n: a connection off the loopback or to another device: $(jq -c .connections <<<"$connections")" >&2 && bad=1; }
        st_check_sockets "$n" || bad=1
    done
    ((bad == 0)) || st_fail "Syncthing reached beyond 127.0.0.1 or had a service on that should be off"
}

# Asks each to shut down, then ends what is left of its processes by their
# own pids.
st_end_instances() {
    local n i pids
    for n in A B; do
        [ -n "${st_pid[$n]:-}" ] && st_api "$n" POST /rest/system/shutdown >/dev/null 2>&1
    done
    for n in A B; do
        [ -n "${st_pid[$n]:-}" ] || continue
        pids=$(st_tree "${st_pid[$n]}")
        for ((i = 0; i < 100; i++)); do
            kill -0 "${st_pid[$n]}" 2>/dev/null || break
            sleep 0.1
        done
        # Children first, so none is left to a new parent.
        # shellcheck disable=SC2046
        kill -TERM $(tac <<<"$pids") 2>/dev/null && sleep 1
        # shellcheck disable=SC2086
        kill -KILL $pids 2>/dev/null
        wait "${st_pid[$n]}" 2>/dev/null
        st_pid[$n]=
    done
}

# Both stopped and the temporary folder gone; fails when a process of the
# pair outlived that.
st_pair_stop() {
    local left
    trap - EXIT INT TERM HUP
    st_end_instances
    left=$(st_leftovers)
    [ -n "$ST_ROOT" ] && rm -rf "$ST_ROOT"
    ST_ROOT=
    [ -z "$left" ] || st_fail "processes of the pair outlived it: $left"
}
