#!/usr/bin/env bash
# The real game against the reference server on loopback, headless with the built-in player.
# First pass: two simulated minutes with the server up; the session's records, its heartbeats and the
# device must reach the server's database in order, the server's configuration must come back into the
# game's preferences, the announced patch must be fetched and the game restart itself with it, and the
# game's files must show no trouble with the server.
# Second pass, same data folder, a stored session old enough to be closed: the server is down when the
# game starts (the failed report is logged, play goes on, the records wait), comes back (the waiting
# records arrive once each, in order), goes away in the middle of the run and comes back again (the
# heartbeats pick up again); the game is then ended by a signal and quits through its normal path.
set -euo pipefail
build="$1"
game="$build/gaprush"
tool="$build/gaprush-tool"
server_bin="$build/gaprush-server"
tmp="$(mktemp -d)"
db="$tmp/server.db"
data="$tmp/data"
server_pid="" game_pid=""
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    [ -f "$data/log.txt" ] && tail -15 "$data/log.txt" >&2
    for f in "$tmp"/server*.log; do [ -f "$f" ] && tail -5 "$f" >&2; done
    exit 1
}

# The database is read with python's sqlite3 module, else the sqlite3 program.
if python3 -c 'import sqlite3' 2>/dev/null; then
    sql() { python3 -c 'import sqlite3, sys
for row in sqlite3.connect(sys.argv[1]).execute(sys.argv[2]): print("|".join("" if v is None else str(v) for v in row))' \
        "$db" "$1"; }
elif command -v sqlite3 >/dev/null; then
    sql() { sqlite3 "$db" "$1"; }
else
    echo "SKIP: neither python3's sqlite3 module nor the sqlite3 program is here"
    exit 0
fi

# until SECONDS COMMAND...: polls the command every 0.1 s.
until_ok() {
    local limit=$(($1 * 10))
    shift
    for _ in $(seq "$limit"); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
    return 1
}

start_server() {  # start_server PORT LOGNAME
    "$server_bin" --listen "127.0.0.1:$1" --db "$db" 2>"$tmp/$2" &
    server_pid=$!
    until_ok 10 grep -q "listening on http://127.0.0.1:" "$tmp/$2" || fail "the server did not start ($2)"
}
stop_server() {
    kill -TERM "$server_pid"
    wait "$server_pid" || fail "the server did not stop cleanly"
    server_pid=""
}
pref() {  # the value of one stored entry as prefs-dump prints it
    "$tool" prefs-dump --data-dir "$data" | sed -nE "s/^$1 = (.*) \((string|int|float|encrypted)\)\$/\1/p"
}

# --- the server's store: a redeem code, a heartbeat every 5 s, a configuration for the client and a
# patch set for this version (the build's version code is 1) with one file that nothing else reads.
"$server_bin" add-redeem --db "$db" PLAYTEST 120 3 --uses 2 | grep -q "120 coins, 3 diamonds, 2 uses" ||
    fail "add-redeem"
config='{"SupportCDKey":true,"SupportFeedback":true,"marker":"loopback play"}'
"$server_bin" set-config --db "$db" --hb-time 5 --config "$config" || fail "set-config"
mkdir "$tmp/patch"
patch_file='Resources_!_LoopbackProbe.json'
printf '{"probe": "sent by the update check"}' >"$tmp/patch/$patch_file"
"$server_bin" add-patch --db "$db" --version 1 --dir "$tmp/patch" --info "loopback patch" >/dev/null ||
    fail "add-patch"

# Port 0 takes a free port; the listening line names it, and the later restarts reuse it.
start_server 0 server1.log
port="$(sed -nE 's|.*listening on http://127\.0\.0\.1:([0-9]+).*|\1|p' "$tmp/server1.log")"
[ -n "$port" ] || fail "no port in the server's listening line"
url="http://127.0.0.1:$port"
play=("$game" --headless --autoplay --seed 5 --dt 0.0333333 --data-dir "$data"
    --set "platformBaseUrl=$url" --set "accountBaseUrl=$url")

# --- first pass: 7200 steps of 1/30 s, four simulated minutes (the gentle opening makes a first run last).
"${play[@]}" --frames 7200 >/dev/null 2>&1 || fail "the game exited with $?"
log="$data/log.txt"
grep -q "\[GamePanel\] run over: score" "$log" || fail "no run was played to the end"

sid1="$(pref KALO_SESSION_NOW | tr -d '"' | cut -d, -f1)"
udid="$(pref UDID)"
[ -n "$sid1" ] && [ -n "$udid" ] || fail "no stored session or device id"
# The patch: announced, fetched, checked again, and the game restarted itself with it in place.
grep -q "Find patch: loopback patch" "$log" || fail "the announced patch was not found"
cmp -s "$tmp/patch/$patch_file" "$data/Update/$patch_file" || fail "the patch file did not arrive intact"
[ "$(grep -c "客户端开始初始化" "$log")" = 2 ] || fail "the game did not restart once for the patch"
updates="$(grep -oE "POST /api/update/check 200 Type=[0-9]|GET /patches 200" "$tmp/server1.log" | tr '\n' ';')"
[ "$updates" = "POST /api/update/check 200 Type=2;GET /patches 200;POST /api/update/check 200 Type=0;POST /api/update/check 200 Type=0;" ] ||
    fail "update traffic: $updates"
# The session, and the account once per start of the client (the restart is the second).
records="$(sql "SELECT type, sid, IFNULL(uid, '-') FROM report_logs ORDER BY id")"
[ "$records" = "open|$sid1|-
login|$sid1|$udid
login|$sid1|$udid" ] || fail "first pass records, in order, should be open and two logins of $sid1 by $udid: $records"
[ "$(sql "SELECT COUNT(*) FROM report_logs WHERE time IS NULL OR time > received")" = 0 ] ||
    fail "a record without its time, or stamped after it arrived"
# The device is the one the game stored, not a shared placeholder.
[ "$(sql "SELECT udid || '|' || pkg_type FROM devices")" = "$udid|desktop" ] ||
    fail "device row: $(sql "SELECT * FROM devices")"

# Heartbeats come only after the first report's answer set their interval; 5 s over four minutes.
first_report="$(grep -n "A=Client.Report" "$tmp/server1.log" | head -1 | cut -d: -f1)"
first_alive="$(grep -n "A=Client.Alive" "$tmp/server1.log" | head -1 | cut -d: -f1)"
[ -n "$first_report" ] && [ -n "$first_alive" ] || fail "the server saw no report or no heartbeat"
[ "$first_report" -lt "$first_alive" ] || fail "a heartbeat came before the first report"
alives="$(grep -c "A=Client.Alive" "$tmp/server1.log")"
[ "$alives" -ge 39 ] && [ "$alives" -le 49 ] || fail "$alives heartbeats in four minutes at one per 5 s"
[ "$(sql "SELECT COUNT(*) FROM sessions WHERE sid = '$sid1' AND last_alive > opened")" = 1 ] ||
    fail "the session's alive stamp did not move on: $(sql "SELECT * FROM sessions")"
grep -q "refused\| 500 \| 413" "$tmp/server1.log" && fail "the server refused a request: $(grep -m1 "refused\| 500 \| 413" "$tmp/server1.log")"

# The server's configuration and heartbeat came back and were kept; nothing waits to be sent.
[ "$(pref KALO_CONFIG)" = "\"$config\"" ] || fail "stored server configuration: $(pref KALO_CONFIG)"
[ "$(pref KALO_HB_INTERVAL)" = 5 ] || fail "stored heartbeat interval: $(pref KALO_HB_INTERVAL)"
[ "$(pref KALO_SESSION_LOG)" = '"[]"' ] || fail "records still waiting: $(pref KALO_SESSION_LOG)"
coins="$("$tool" save-dump --data-dir "$data" | grep -oE '"Coin" *: *[0-9]+' | head -1 | grep -oE '[0-9]+$' || true)"
[ -n "$coins" ] && [ "$coins" -gt 0 ] || fail "no coins in the save document"
if grep -E "^(ERROR|WARN)" "$log"; then fail "the first pass logged errors or warnings"; fi

# --- second pass. The stored session is moved three minutes back and its alive stamp two, as if the
# player came back after a break: this start closes the first session and opens a new one.
stop_server
aged=$(($(date +%s) - 120))
python3 - "$data/prefs.json" "$aged" "$sid1" <<'EOF' || fail "cannot age the stored session"
import json, sys
prefs = json.load(open(sys.argv[1], encoding="utf-8"))
alive, sid = int(sys.argv[2]), sys.argv[3]
prefs["KALO_ALIVE"] = {"string": str(alive)}
prefs["KALO_SESSION_NOW"] = {"string": f"{sid},{alive - 60}"}
json.dump(prefs, open(sys.argv[1], "w", encoding="utf-8"), ensure_ascii=False)
EOF
# An edit by hand: without the recorded digests the game takes the file as it is.
rm -f "$data/prefs.json.sum"
lines_before="$(wc -l < "$log")"
new_lines() { tail -n +"$((lines_before + 1))" "$log"; }

# Long enough for every step below; the signal at the end ends it through the normal quit path.
"${play[@]}" --frames 200000 >/dev/null 2>&1 &
game_pid=$!
until_ok 15 sh -c "tail -n +$((lines_before + 1)) '$log' | grep -q 'Report failed'" ||
    fail "a report to a stopped server did not log its failure"
new_lines | grep -m1 "Report failed" | grep -q "127.0.0.1" || fail "the failure line does not say what failed"
# Play goes on: the player starts a run after the failure.
until_ok 15 sh -c "tail -n +$((lines_before + 1)) '$log' | sed -n '/Report failed/,\$p' | grep -q '\[Autoplay\] start a run'" ||
    fail "the game did not play on after the failed report"
kill -0 "$game_pid" || fail "the game ended"

start_server "$port" server2.log
delivered() { [ "$(sql "SELECT COUNT(*) FROM report_logs")" -ge 6 ]; }
until_ok 25 delivered || fail "the waiting records never arrived: $(sql "SELECT type FROM report_logs")"
sid2="$(sql "SELECT sid FROM report_logs WHERE type = 'open' AND sid <> '$sid1'")"
[ -n "$sid2" ] || fail "no new session opened"
records="$(sql "SELECT type, sid, IFNULL(uid, '-'), time FROM report_logs WHERE id > 3 ORDER BY id")"
expected="close|$sid1|-|$aged
open|$sid2|-|$(sql "SELECT time FROM report_logs WHERE type = 'open' AND sid = '$sid2'")
login|$sid2|$udid|$(sql "SELECT time FROM report_logs WHERE type = 'login' AND sid = '$sid2'")"
[ "$records" = "$expected" ] || fail "second pass records should be close, open, login, once each: $records"
[ "$(sql "SELECT closed FROM sessions WHERE sid = '$sid1'")" = "$aged" ] || fail "the first session is not closed"
# The new session's report names the installed patch set in the package version.
[ "$(sql "SELECT pkg_version FROM devices")" = "1.1" ] || fail "package version: $(sql "SELECT pkg_version FROM devices")"

# The server goes away in the middle of the run and comes back: heartbeats of the new session resume.
alive_after() { [ "$(sql "SELECT COUNT(*) FROM sessions WHERE sid = '$sid2' AND last_alive >= $1")" = 1 ]; }
until_ok 15 alive_after 0 || fail "no heartbeat for the new session"
stop_server
sleep 2
kill -0 "$game_pid" || fail "the game ended while the server was away"
back="$(date +%s)"
start_server "$port" server3.log
until_ok 20 alive_after "$back" || fail "heartbeats did not resume after the server came back"
grep -q "A=Client.Alive" "$tmp/server3.log" || fail "the restarted server saw no heartbeat"

kill -TERM "$game_pid"
wait "$game_pid" || fail "the game did not quit cleanly on SIGTERM"
game_pid=""
new_lines | grep -q "\[Save Data\]" || fail "quitting did not save"
[ "$(sql "SELECT COUNT(*) FROM report_logs")" = 6 ] || fail "records were sent twice: $(sql "SELECT type FROM report_logs")"
[ "$(pref KALO_SESSION_LOG)" = '"[]"' ] || fail "records still waiting after the server came back"
# The failed reports of the outage wait before trying again, and say so, rather than fill the log.
failures="$(new_lines | grep -c "\[KaloGameCenter\] Report failed: " || true)"
[ "$failures" -le 5 ] || fail "$failures failed reports in a few seconds: the retries do not wait"
new_lines | grep -q "\[KaloGameCenter\] next report in [0-9]* s" || fail "the wait before the next report is not logged"
# The only errors are those of the outage: the failed reports, heartbeats and the update check at the start.
[ "$(new_lines | grep -c "热更新出错: .*127.0.0.1" || true)" = 1 ] || fail "the failed update check was not logged once"
# A heartbeat outage is said once, not once a heartbeat.
[ "$(new_lines | grep -c "\[KaloGameCenter\] Alive failed: " || true)" -le 2 ] || fail "every failed heartbeat was logged"
if new_lines | grep -E "^(ERROR|WARN)" | grep -v "\[KaloGameCenter\] Report failed: \|\[KaloGameCenter\] Alive failed: \|热更新出错: "; then
    fail "the second pass logged other errors"
fi
stop_server
echo "server play tests passed ($alives heartbeats, $coins coins)"
