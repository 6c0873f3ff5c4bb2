#!/usr/bin/env bash
# Whole-process cold start of the game against its bare SDL peer, measured in one run: the game starts
# headless, draws its first main-menu frame (frame 2: frame 1 is blank) and quits through the normal quit
# path; the peer starts SDL, opens the same headless window, presents one frame and exits. Runs alternate
# so both see the same machine state; the wall and CPU medians and their ratios are printed. Peak resident
# memory is each process's own (VmHWM, printed by the process itself under GAPRUSH_STARTUP_TRACE, in runs
# of their own so that the printing does not enter the timings): the figure a parent gets from wait4
# includes what the parent held when it forked, the measuring Python's 14 MB here. Last, the game's peak
# at the settled main menu (two seconds of frames) beside the peer's. Then the first start: a new player's,
# on an empty data folder each time (no save, no remembered font, text fits or drawn texts), beside the
# peer again. GAPRUSH_STARTUP_TRACE=1 on one game run shows where its start-up time goes.
#
# usage: tools/measure-coldstart.sh [BUILD_DIR] [RUNS]      (defaults: build, 21)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
RUNS="${2:-21}"
GAME="$BUILD/gaprush"
PEER="$BUILD/bench/gaprush-coldstart-peer"
FRAMES="${GAPRUSH_COLDSTART_FRAMES:-2}"
for exe in "$GAME" "$PEER"; do
    [ -x "$exe" ] || { echo "measure-coldstart: $exe is not built" >&2; exit 2; }
done

DATA="$(mktemp -d)"
trap 'rm -rf "$DATA"' EXIT
# A first start writes the save and the preferences; the measured starts are those of a returning player.
"$GAME" --headless --frames "$FRAMES" --data-dir "$DATA" >/dev/null 2>&1

python3 - "$GAME" "$PEER" "$DATA" "$FRAMES" "$RUNS" <<'EOF'
import os, re, statistics, subprocess, sys, time

game, peer, data, frames, runs = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4], int(sys.argv[5])
game_cmd = [game, "--headless", "--frames", frames, "--data-dir", data]
peer_cmd = [peer]

import shutil, tempfile

def run(cmd):
    start = time.perf_counter()
    proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    wall = (time.perf_counter() - start) * 1000
    if status != 0:
        sys.exit(f"measure-coldstart: {cmd[0]} failed with status {status}")
    return wall, (usage.ru_utime + usage.ru_stime) * 1000

def own_peak(cmd):
    """The process's own peak resident memory in MB, as it prints it last under the start-up trace."""
    env = dict(os.environ, GAPRUSH_STARTUP_TRACE="1")
    done = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env, text=True)
    peaks = re.findall(r"peak\s+([0-9.]+) MB", done.stderr)
    if done.returncode != 0 or not peaks:
        sys.exit(f"measure-coldstart: {cmd[0]} printed no peak (status {done.returncode})")
    return float(peaks[-1])

game_ms, game_cpu, peer_ms, peer_cpu = [], [], [], []
for _ in range(runs):
    wall, cpu = run(game_cmd)
    game_ms.append(wall)
    game_cpu.append(cpu)
    wall, cpu = run(peer_cmd)
    peer_ms.append(wall)
    peer_cpu.append(cpu)
game_rss = statistics.median(own_peak(game_cmd) for _ in range(3))
peer_rss = statistics.median(own_peak(peer_cmd) for _ in range(3))

g, p = statistics.median(game_ms), statistics.median(peer_ms)
print(f"coldstart  runs {runs}  game median {g:7.1f} ms (min {min(game_ms):.1f})  "
      f"peer median {p:6.1f} ms (min {min(peer_ms):.1f})  ratio {g / p:5.2f}x  "
      f"peak RSS game {game_rss:.1f} MB peer {peer_rss:.1f} MB")
# CPU time (user + system, all threads) moves less than wall time on a loaded machine.
gc, pc = statistics.median(game_cpu), statistics.median(peer_cpu)
print(f"coldstart  cpu  game median {gc:7.1f} ms  peer median {pc:6.1f} ms  ratio {gc / max(pc, 0.1):5.2f}x")
# The main menu once it has settled (120 frames): what a player idling on it holds.
menu_cmd = [game, "--headless", "--frames", "120", "--data-dir", data]
menu_rss = statistics.median(own_peak(menu_cmd) for _ in range(3))
print(f"menu RSS   game at the settled main menu {menu_rss:.1f} MB (peak, median of 3)  "
      f"peer {peer_rss:.1f} MB  ratio {menu_rss / peer_rss:5.2f}x")

first_ms, first_cpu, peer_ms, peer_cpu = [], [], [], []
for _ in range(runs):
    fresh = tempfile.mkdtemp(prefix="gaprush-first-")
    try:
        wall, cpu = run([game, "--headless", "--frames", frames, "--data-dir", fresh])
    finally:
        shutil.rmtree(fresh, ignore_errors=True)
    first_ms.append(wall)
    first_cpu.append(cpu)
    wall, cpu = run(peer_cmd)
    peer_ms.append(wall)
    peer_cpu.append(cpu)
f, p = statistics.median(first_ms), statistics.median(peer_ms)
fc, pc = statistics.median(first_cpu), statistics.median(peer_cpu)
print(f"firststart runs {runs}  game median {f:7.1f} ms (min {min(first_ms):.1f})  "
      f"peer median {p:6.1f} ms (min {min(peer_ms):.1f})  ratio {f / p:5.2f}x  "
      f"cpu {fc:.1f} / {pc:.1f} ms  ratio {fc / max(pc, 0.1):5.2f}x")
EOF
