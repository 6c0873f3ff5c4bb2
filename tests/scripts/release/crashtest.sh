#!/usr/bin/env bash
# Crash campaign: the real game plays with the built-in player and is killed with SIGKILL at a random
# moment, again and again, on one data folder. Each round:
#   1. start the game headless with --autoplay; after a seeded random delay freeze it (SIGSTOP), copy
#      what is on disk then (the last completed save), and kill it (SIGKILL);
#   2. SaveData and prefs.json must read as they stand (`save-dump --check`, `prefs-dump --check`),
#      nothing may have been set aside as damaged, and no temporary may be left for long;
#   3. a plain start without the player loads the folder and quits through the normal path, which saves
#      what it loaded: coins, diamonds, the best score and today's run count must be exactly those of the
#      copy taken before the kill (nothing older, nothing lost beyond the change that was not yet
#      saved), and the unlocked skins and skills must still be unlocked.
#
# usage: crashtest.sh BUILD_DIR [rounds] [seed] [--out DIR]
# Environment: CRASH_MAX_DELAY_MS (longest time before a kill, default 6000), CRASH_DT (fixed step,
# default 0.05 s so runs end, pay out and save often), CRASH_WINDOW (default 180x320).
set -euo pipefail
build="$1"
rounds="${2:-40}"
seed="${3:-1}"
out=""
[ "${4:-}" = "--out" ] && out="${5:-}"
max_delay_ms="${CRASH_MAX_DELAY_MS:-6000}"
dt="${CRASH_DT:-0.05}"
window="${CRASH_WINDOW:-180x320}"
game="$build/gaprush"
tool="$build/gaprush-tool"
[ -x "$game" ] && [ -x "$tool" ] || { echo "crashtest: no game or tool in $build" >&2; exit 2; }

if [ -z "$out" ]; then
    out="$(mktemp -d)"
    trap 'rm -rf "$out"' EXIT
fi
data="$out/data"
snap="$out/before-kill"
rm -rf "$data" "$snap"
mkdir -p "$data"

fail() {
    echo "FAIL (round $round): $*" >&2
    tail -15 "$data/log.txt" >&2 2>/dev/null || true
    exit 1
}

# The figures of a data folder that must survive a crash, one "name value" per line.
figures() {
    local dir="$1"
    python3 - "$dir" <<'EOF'
import json, os, sys
d = sys.argv[1]
doc = {}
if os.path.exists(os.path.join(d, "SaveData")):
    doc = json.load(open(os.path.join(d, "SaveData"), encoding="utf-8"))
game = doc.get("ModGame", {})
print("Coin", game.get("Coin", 0))
print("Diamond", game.get("Diamond", 0))
def unlocked(module, table):
    rows = doc.get(module, {}).get(table, {})
    return ",".join(sorted(k for k, v in rows.items() if isinstance(v, dict) and v.get("UnlockFlag") == 1))
print("Skins", unlocked("SkinModule", "SkinModule"))
print("Skills", unlocked("SkillModule", "SkillInfo"))
EOF
    if [ -f "$dir/prefs.json" ]; then
        "$tool" prefs-dump --check --data-dir "$dir" | sed -nE 's/^(_maxScore|_playtimesOneDay) = ([0-9]+) \(encrypted\)$/\1 \2/p' | sort
    fi
}

# Counters must come back exactly; unlocked sets may only grow (a fresh start unlocks the defaults).
same_figures() {
    python3 - "$1" "$2" <<'EOF'
import sys
def read(path):
    return dict((line.split(" ", 1) + [""])[:2] for line in open(path).read().splitlines())
before, after = read(sys.argv[1]), read(sys.argv[2])
bad = []
for name in sorted(set(before) | set(after)):
    b, a = before.get(name, "0"), after.get(name, "0")
    if name in ("Skins", "Skills"):
        lost = set(filter(None, b.split(","))) - set(filter(None, a.split(",")))
        if lost: bad.append(f"{name}: {sorted(lost)} no longer unlocked")
    elif a != b:
        bad.append(f"{name}: {b} before the kill, {a} after")
print("\n".join(bad))
sys.exit(1 if bad else 0)
EOF
}

RANDOM="$seed"
kills_in_start=0 mid_write=0 runs_seen=0
for round in $(seq 1 "$rounds"); do
    # One kill in four lands in the first 300 ms, while the client starts and loads the save.
    if [ $((RANDOM % 4)) = 0 ]; then
        delay_ms=$((RANDOM % 300 + 5))
    else
        delay_ms=$(( (RANDOM * 32768 + RANDOM) % max_delay_ms + 20 ))
    fi
    round_start="$({ wc -l <"$data/log.txt"; } 2>/dev/null || echo 0)"
    "$game" --headless --autoplay --seed "$((seed * 1000 + round))" --frames 100000000 --dt "$dt" \
        --window "$window" --data-dir "$data" >/dev/null 2>&1 &
    pid=$!
    sleep "$(printf '%d.%03d' $((delay_ms / 1000)) $((delay_ms % 1000)))"
    kill -STOP "$pid" 2>/dev/null || fail "the game had already ended before its kill (delay ${delay_ms} ms)"
    rm -rf "$snap"; mkdir -p "$snap"
    for f in SaveData prefs.json; do [ -f "$data/$f" ] && cp -p "$data/$f" "$snap/$f"; done
    if [ -n "$(find "$data" -maxdepth 1 -name '.*.tmp.*' -print -quit)" ]; then mid_write=$((mid_write + 1)); fi
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null || true

    # What the kill left must read as it stands.
    for f in SaveData prefs.json; do
        if [ -f "$snap/$f" ] && [ ! -f "$data/$f" ]; then fail "$f vanished"; fi
    done
    if [ -f "$data/SaveData" ]; then
        "$tool" save-dump --check --data-dir "$data" >/dev/null 2>"$out/err" || fail "SaveData: $(cat "$out/err")"
    fi
    if [ -f "$data/prefs.json" ]; then
        "$tool" prefs-dump --check --data-dir "$data" >/dev/null 2>"$out/err" || fail "prefs.json: $(cat "$out/err")"
    fi
    aside="$(find "$data" -maxdepth 1 -name '*.corrupt-*' | head -1)"
    [ -z "$aside" ] || fail "a file was set aside as damaged: $aside"
    tail -n +"$((round_start + 1))" "$data/log.txt" 2>/dev/null | grep -q "\[客户端\]初始化完成" ||
        kills_in_start=$((kills_in_start + 1))

    # The next start reads what was on disk before the kill, and saves it back on quit.
    lines_before="$({ wc -l <"$data/log.txt"; } 2>/dev/null || echo 0)"
    "$game" --headless --frames 90 --seed "$round" --window "$window" --data-dir "$data" >/dev/null 2>&1 ||
        fail "the start after the kill exited with $?"
    tail -n +"$((lines_before + 1))" "$data/log.txt" >"$out/start.log"
    grep -q "\[客户端\]初始化完成" "$out/start.log" || fail "the start after the kill did not finish its start-up"
    grep -q "\[Save Data\]" "$out/start.log" || fail "the start after the kill did not save on quit"
    damage="cannot be read|not a JSON object|does not parse|not what the game wrote|is missing|is damaged"
    damage+="|using the previous save|no readable save|corrupt"
    if grep -qE "$damage" "$out/start.log"; then
        fail "the start after the kill found damage: $(grep -E "$damage" "$out/start.log" | head -3)"
    fi
    figures "$snap" >"$out/before.txt"
    figures "$data" >"$out/after.txt"
    same_figures "$out/before.txt" "$out/after.txt" >"$out/diff" ||
        fail "the start after a kill at ${delay_ms} ms read other figures than were saved before it:
$(cat "$out/diff")"
    leftovers="$(find "$data" -maxdepth 1 -name '.*.tmp.*' | wc -l)"
    [ "$leftovers" = 0 ] || fail "$leftovers temporaries of killed writes are still there after a clean start"
    runs_seen="$(grep -c "\[GamePanel\] run over: score" "$data/log.txt" || true)"
done
echo "crashtest: $rounds kills (seed $seed, delays up to ${max_delay_ms} ms, $kills_in_start before the start-up finished, $mid_write in the middle of a write), $runs_seen runs finished in all"
echo "crashtest: final figures: $(figures "$data" | tr '\n' ' ')"
echo "crashtest passed"
