#!/usr/bin/env bash
# Every run is a record that plays again to the same board: the built-in player plays seeded runs
# headless (revives, pauses and skills included), each run leaves its record in runs/, and every record
# replayed in a fresh data folder reaches each board hash it carries and its final score. Twenty runs
# from six seeds; gaprush-tool run-dump reads each of them.
set -euo pipefail
build="$1"
game="$build/gaprush"
tool="$build/gaprush-tool"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

echo '{"frame":2,"do":"taught"}' >"$tmp/taught.jsonl"
for seed in 11 12 13 14 15 16; do
    "$game" --headless --autoplay --seed "$seed" --frames 24000 --script "$tmp/taught.jsonl" \
        --data-dir "$tmp/play-$seed" >/dev/null 2>&1 &
done
for job in $(jobs -p); do wait "$job" || fail "a game exited with an error"; done

mapfile -t records < <(ls "$tmp"/play-*/runs/run-*.rec | head -20)
[ "${#records[@]}" -eq 20 ] || fail "the player left ${#records[@]} records, not 20"
ended=0
revived=0
for record in "${records[@]}"; do
    dump="$("$tool" run-dump "$record")" || fail "run-dump refused $record"
    grep -q ' end score [0-9]* over' <<<"$dump" && ended=$((ended + 1))
    grep -q ' revive$' <<<"$dump" && revived=$((revived + 1))
    hashes="$(grep -c ' hash ' <<<"$dump" || true)"
    [ "$hashes" -ge 1 ] || fail "$record carries no board hash"
    out="$("$game" --headless --replay "$record" --data-dir "$tmp/replay-$(basename "$record")" 2>/dev/null)" ||
        fail "the replay of $record differs: $out"
    grep -qE "^replay: $hashes hashes checked, 0 differ" <<<"$out" || fail "$record: $out (the record has $hashes hashes)"
done
[ "$ended" -ge 10 ] || fail "only $ended of the runs ended in a game over"
[ "$revived" -ge 1 ] || fail "no run was revived"
echo "run replay test passed (20 runs, $ended ended in a game over, $revived revived)"
