#!/usr/bin/env bash
# How it was lost: after a run's result the Replay button draws the run's last ten seconds again from its
# record, then the result is back by itself; Back skips it at once, and Slow replay takes twice the
# frames. Nothing of the run is paid or counted twice: one result, one run today, the coins as they were.
set -euo pipefail
build="$1"
src="$2"
game="$build/gaprush"
tmp="$(mktemp -d)"
trap '[ -n "${KEEP:-}" ] || rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; [ -f "$tmp/$1/log.txt" ] && tail -8 "$tmp/$1/log.txt" >&2; exit 1; }

# The gallery's way to the replay, with the press of a button ($2) where the gallery presses Replay, then
# $3 (a JSON line whose frame AT is 30 frames later, or nothing).
run() {
    local name="$1" button="$2" after="$3" frames="$4" at
    "$src/tools/gallery.sh" --script replay-loss >"$tmp/gallery.jsonl"
    at="$(grep '"press":"WatchLossBtn"' "$tmp/gallery.jsonl" | grep -oE '[0-9]+' | head -1)"
    sed -n '/"press":"WatchLossBtn"/q;p' "$tmp/gallery.jsonl" >"$tmp/$name.jsonl"
    echo "{\"frame\":$at,\"press\":\"$button\"}" >>"$tmp/$name.jsonl"
    [ -n "$after" ] && sed "s/AT/$((at + 30))/" <<<"$after" >>"$tmp/$name.jsonl"
    "$game" --headless --seed 4 --script "$tmp/$name.jsonl" --frames $((at + frames)) --data-dir "$tmp/$name" \
        >/dev/null 2>&1 || fail "$name" "the game exited with an error"
}
frame_of() { grep -m1 -- "$2" "$tmp/$1/log.txt" | grep -oE 'frame [0-9]+' | grep -oE '[0-9]+' || true; }
count() { grep -c -- "$2" "$tmp/$1/log.txt" || true; }

run whole WatchLossBtn "" 900
run slow WatchLossSlowBtn "" 1400
run skipped WatchLossBtn '{"frame":AT,"key":"Escape"}' 200
for name in whole slow skipped; do
    [ "$(count $name 'the last ten seconds again')" -eq 1 ] || fail $name "the replay did not start"
    [ "$(count $name 'the replay is over; the result again')" -eq 1 ] || fail $name "the result did not come back"
    [ "$(count $name 'run over: score')" -eq 1 ] || fail $name "the run was over more than once"
    grep -q 'replay: .* hashes checked, 0 differ' "$tmp/$name/log.txt" || [ $name = skipped ] ||
        fail $name "the replay went another way than the run"
done
# Each watched replay is the run's last frames again: a whole one ends by itself, a slow one takes twice
# the frames, a skipped one ends at the key.
took() { echo $(($(frame_of "$1" 'the replay is over') - $(frame_of "$1" 'the last ten seconds again'))); }
whole="$(took whole)" slow="$(took slow)" skipped="$(took skipped)"
[ "$whole" -gt 100 ] || fail whole "the replay took $whole frames"
[ "$slow" -ge $((2 * whole - 4)) ] && [ "$slow" -le $((2 * whole + 4)) ] || fail slow "half speed took $slow frames, the whole $whole"
[ "$skipped" -le 32 ] || fail skipped "Back 30 frames in ended the replay $skipped frames in"
echo "watch loss test passed (replay $whole frames, slow $slow, skipped after $skipped)"
