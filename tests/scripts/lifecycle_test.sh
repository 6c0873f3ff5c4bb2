#!/usr/bin/env bash
# The real game, headless, sent what Android sends: it goes to the background (and must save there, since
# the system may end it without another word), and the system then ends it. The save, the analytics
# session's end and the scheduled daily reminder are what the player's phone would be left with.
set -euo pipefail
build="$1"
game="$build/gaprush"
tool="$build/gaprush-tool"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
data="$tmp/data"
fail() { echo "FAIL: $*" >&2; [ -f "$data/log.txt" ] && tail -20 "$data/log.txt" >&2; exit 1; }

printf '%s\n' '{"frame":50,"key":"Escape"}' '{"frame":100,"app":"background"}' \
    '{"frame":130,"app":"terminating"}' > "$tmp/script.jsonl"
"$game" --headless --frames 1000 --data-dir "$data" --seed 1 --script "$tmp/script.jsonl" \
    --screenshot "$tmp/last.png" 2>/dev/null || fail "game exited with $?"

log="$data/log.txt"
# The log from the background on: the save comes before the system's end, not only at quit.
sed -n '/^app: in the background$/,$p' "$log" > "$tmp/after.log"
[ -s "$tmp/after.log" ] || fail "the background event did not reach the game"
first_save="$(grep -n '^\[Save Data\]' "$tmp/after.log" | head -1 | cut -d: -f1)"
ending="$(grep -n '^app: the system is ending the game$' "$tmp/after.log" | cut -d: -f1)"
[ -n "$first_save" ] && [ -n "$ending" ] && [ "$first_save" -lt "$ending" ] ||
    fail "entering the background did not save before the system ended the game"
"$tool" save-dump --check --data-dir "$data" >/dev/null || fail "SaveData does not read"
[ "$(grep -o '"call":"On[A-Za-z]*"' "$data/analytics.jsonl" | grep -E 'OnStart|OnEnd' | tail -1)" = '"call":"OnEnd"' ] ||
    fail "the analytics session did not end in the background"
grep -qE '"repeatDay": *true' "$data/notifications.json" || fail "no daily reminder scheduled: $(cat "$data/notifications.json")"
[ -s "$tmp/last.png" ] || fail "the run did not end through the normal path (no last screenshot)"
echo "lifecycle test passed"
