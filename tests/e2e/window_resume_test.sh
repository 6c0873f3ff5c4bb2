#!/usr/bin/env bash
# A run killed in the middle comes back: in a real window under Xvfb a run is played with clicks, the
# game is killed with kill -9, and the next start offers "Continue your run"; the click on it brings the
# board back by replaying the record to its last safe point, and that board's hash is the one the record
# carries there. The run then waits on the pause card, resumes with a click and is recorded on in the same
# file. Skipped (exit 0 with a note) when Xvfb or xdotool is missing.
set -euo pipefail
build="$1"
for program in Xvfb xdotool; do
    command -v "$program" >/dev/null || { echo "SKIP: $program missing"; exit 0; }
done
tool="$build/gaprush-tool"
tmp="$(mktemp -d)"
data="$tmp/data"
log="$data/log.txt"
source "$(dirname "${BASH_SOURCE[0]}")/support/window.sh"
xvfb=""
game=""
trap stop_window_test EXIT
start_xvfb

start_game() {
    SDL_AUDIODRIVER=dummy GAPRUSH_CREDENTIAL_STORE=file LC_ALL=C.UTF-8 "$build/gaprush" --data-dir "$data" \
        --window 540x960 "$@" >>"$tmp/stdout" 2>&1 &
    game=$!
    wid="$(timeout 20 xdotool search --sync --name '^gaprush$' | head -1)" || fail "no window appeared"
}
record() { ls "$data"/runs/run-*.rec 2>/dev/null | head -1; }
hashes() { "$tool" run-dump "$(record)" 2>/dev/null | grep -c ' hash ' || true; }

# --- the first start: the sign-in reward claimed, the guided first run counted as played, a run begun
# with clicks into the columns and played until its record carries two safe points.
echo '{"frame":2,"do":"taught"}' >"$tmp/taught.jsonl"
start_game --script "$tmp/taught.jsonl"
wait_log "初始化完成" 1
sleep 0.5
click 150 695
sleep 0.5
xdotool key --window "$wid" Escape
sleep 0.8
click 270 510
wait_log "\[GamePanel\] open" 1
for i in $(seq 200); do
    click $((67 + 135 * (i % 4))) 700
    [ "$(hashes)" -ge 2 ] && break
    sleep 0.1
done
[ "$(hashes)" -ge 2 ] || fail "the run's record has no safe points after 20 s of play"
kill -9 "$game"
wait "$game" 2>/dev/null || true
game=""
dump="$("$tool" run-dump "$(record)")" || fail "the killed run's record does not read"
grep -q "did not end" <<<"$dump" || fail "the killed run's record says it ended"
last="$(grep ' hash ' <<<"$dump" | tail -1)"
last_hash="$(awk '{print $3}' <<<"$last")"
last_frame="$(awk '{print $1}' <<<"$last")"

# --- the next start offers the run; continuing it restores the board of the last safe point.
start_game
wait_log "初始化完成" 2
wait_log "\[MainBoard\] a run waits to be continued" 1
sleep 0.5
click 228 715
wait_log "\[Record\] the run is back at frame" 1
back="$(grep '\[Record\] the run is back at frame' "$log" | tail -1)"
grep -q "frame $last_frame: board hash $last_hash (recorded $last_hash)" <<<"$back" ||
    fail "the board came back unlike the record (record: frame $last_frame hash $last_hash; game: $back)"
wait_log "\[GamePanel\] paused" 1
restore_ms="$(grep -oE 'replay: [0-9]+ frames stepped in [0-9.]+ ms' "$log" | tail -1)"

# --- the pause card's Resume goes on with the run, recorded in the same file.
click 275 440
wait_log "\[GamePanel\] the run goes on" 1
for i in $(seq 30); do click $((67 + 135 * (i % 4))) 700; sleep 0.1; done
kill "$game"
wait "$game" 2>/dev/null || true
game=""
[ "$(ls "$data"/runs/run-*.rec | wc -l)" -eq 1 ] || fail "the continued run did not stay in its own file"
[ "$(hashes)" -gt "$(grep -c ' hash ' <<<"$dump")" ] || fail "the continued run added no safe points to its record"
echo "window resume test passed (back at frame $last_frame, hash $last_hash; $restore_ms)"
