#!/usr/bin/env bash
# The built-in player, headless, for 200 simulated seconds on two seeds: its runs reach the higher
# scores, where blue rows come now and then, so it meets the turned and mirrored board as well as the
# screen waves. The log names every disturbance that starts.
set -euo pipefail
build="$1"
game="$build/gaprush"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

for seed in 2 5; do
    "$game" --headless --autoplay --seed "$seed" --frames 12000 --data-dir "$tmp/$seed" >/dev/null 2>&1 &
done
for job in $(jobs -p); do wait "$job" || fail "a game exited with an error"; done
count() { cat "$tmp"/*/log.txt | grep -cE "$1" || true; }
mirrors="$(count '\[Debuff\] mirror for 6 s')"
waves="$(count '\[Debuff\] (wave|swing) for 8 s')"
best="$(cat "$tmp"/*/log.txt | grep -oE 'run over: score [0-9]+' | grep -oE '[0-9]+$' | sort -n | tail -1)"
[ "$mirrors" -ge 1 ] || fail "no mirrored board in either run (best score ${best:-none})"
[ "$waves" -ge 1 ] || fail "no screen wave in either run"
echo "mirror autoplay test passed ($mirrors mirrored boards, $waves waves, best score $best)"
