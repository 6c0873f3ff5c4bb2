#!/usr/bin/env bash
# Instruction counts per frame under callgrind: figures that do not move with the machine's load.
#   bench/instructions.sh BUILD_DIR
# 1. The game itself, seeded and headless: playing frames 2400-2499 of the built-in player (seed 3), and
#    idle main-menu frames 300-399 (the sign-in dialog closed at frame 40). Only those frames are counted
#    (GAPRUSH_CALLGRIND_FRAMES).
# 2. The frame beside its floor (bench/MenuBench.cpp, *BesideFloor): 100 game frames and 100 bare SDL
#    replays of one of them recorded whole, counted as separate sections of one process.
set -euo pipefail
build="$(cd "${1:?build folder}" && pwd)"
command -v valgrind >/dev/null || { echo "instructions: valgrind is not installed" >&2; exit 1; }
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

count_game() {  # name frames first-last extra...
    local name="$1" frames="$2" range="$3"
    shift 3
    mkdir -p "$tmp/$name"
    GAPRUSH_CALLGRIND_FRAMES="$range" valgrind --tool=callgrind --collect-atstart=no \
        --callgrind-out-file="$tmp/$name.out" "$build/gaprush" --headless --seed 3 --frames "$frames" \
        --data-dir "$tmp/$name" "$@" >"$tmp/$name.log" 2>&1
    local total
    total=$(grep -oE 'Collected : [0-9]+' "$tmp/$name.log" | awk '{print $3}')
    awk -v n="$name" -v r="$range" -v t="$total" 'BEGIN { printf "%s\t%s frames\t%.2fM instructions a frame\n", n, r, t / 100 / 1e6 }'
}

printf '{"frame":40,"key":"Escape"}\n' > "$tmp/idle.script"
count_game "game-play" 2500 2400-2499 --autoplay &
count_game "game-idle" 400 300-399 --script "$tmp/idle.script" &
(
    cd "$tmp"
    valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$tmp/floor.out" \
        "$build/bench/gaprush-bench" --benchmark_filter=BesideFloor >"$tmp/floor.log" 2>&1
) &
wait
echo
# Every iteration dumps one section of 100 game frames, each followed by its floor; the last is read.
python3 - "$tmp" <<'PY'
import glob, re, subprocess, sys
last = {}
for path in glob.glob(sys.argv[1] + "/floor.out.*"):
    text = open(path, errors="replace").read(4096)
    desc = re.search(r"^desc: Trigger: Client Request: (.+)$", text, re.M)
    if desc:
        n = int(path.rsplit(".", 1)[-1])
        if n > last.get(desc.group(1), (0, ""))[0]:
            last[desc.group(1)] = (n, path)
def inclusive(path, name):
    out = subprocess.run(["callgrind_annotate", "--inclusive=yes", "--threshold=100", path],
                         capture_output=True, text=True).stdout
    for line in out.splitlines():
        if re.search(r":\(anonymous namespace\)::" + name + r"\(", line):
            return int(line.split()[0].replace(",", "")) / 100
    return None
for what in ("idle", "play"):
    found = last.get(what + " frames")
    game = floor = None
    if found:
        game, floor = inclusive(found[1], "GameFrame"), inclusive(found[1], "FloorFrame")
    if game and floor:
        print(f"{what}\tgame {game / 1e6:.2f}M\tfloor {floor / 1e6:.2f}M\t{game / floor:.2f}x the floor (instructions a frame)")
    else:
        print(f"{what}\tno counted section (see the benchmark's log)")
PY
