#!/usr/bin/env bash
# Today's board in a real 540x960 window under Xvfb, played with the mouse: the main menu's button opens
# the card of today's board (no runs yet), its Play starts a run on the day's seed, the run is left to
# end and the revive refused; the result says today's best, and the card then lists the run. The usual
# best score stays unset and the save document keeps the run. Skipped (exit 0 with a note) when Xvfb,
# xdotool or ImageMagick is missing.
set -euo pipefail
build="$1"
for program in Xvfb xdotool import convert; do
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
export GAPRUSH_CREDENTIAL_STORE=file
start_xvfb

key() { xdotool key --window "$wid" "$1"; sleep 0.1; }
# colour_at X Y: "r g b" of a window pixel.
colour_at() { import -window "$wid" ppm:- | convert ppm:- -format "%[fx:round(255*p{$1,$2}.r)] %[fx:round(255*p{$1,$2}.g)] %[fx:round(255*p{$1,$2}.b)]" info:; }
# green_at X Y: within 3 s (the card grows in) the pixel is the Play button's green.
green_at() {
    local r g b
    for _ in $(seq 15); do
        read -r r g b <<<"$(colour_at "$1" "$2")"
        [ "$g" -gt 160 ] && [ "$g" -gt $((r + 60)) ] && [ "$g" -gt $((b + 60)) ] && return 0
        sleep 0.2
    done
    return 1
}

# The day's seed, worked out here as any player's game works it out (SplitMix64's finaliser of the days
# since 1970-01-01 of the local date).
today="$(date +%F)"
seed="$(python3 -c '
import datetime, sys
z = ((datetime.date.fromisoformat(sys.argv[1]) - datetime.date(1970, 1, 1)).days + 0x9E3779B97F4A7C15) % 2**64
z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) % 2**64
z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) % 2**64
print(z ^ (z >> 31))' "$today")"

# A player past the guided first run, on a fresh save otherwise.
mkdir -p "$data"
echo '{"_firstRunTaught": {"int": 1}}' >"$data/prefs.json"
SDL_AUDIODRIVER=dummy LC_ALL=C.UTF-8 "$build/gaprush" --data-dir "$data" --window 540x960 >"$tmp/stdout" 2>&1 &
game=$!
wid="$(timeout 20 xdotool search --sync --name '^gaprush$' | head -1)" || fail "no window appeared"
wait_log "初始化完成"
sleep 0.5
key Escape  # the sign-in reward waits on a fresh save
sleep 0.5

# --- the card from the main menu's button, then its Play.
click 270 615
wait_log "\[TodayBoard\] the card shows $today: 0 runs, best 0"
green_at 175 790 || fail "the card shows no Play button where it is drawn ($(colour_at 175 790))"
click 270 777
wait_log "\[TodayBoard\] a run on the board of $today (seed $seed)"
wait_log "\[GamePanel\] open"
sleep 0.5
click 135 700  # the first shot starts the rows
# Left alone the rows reach the line: the revive is offered and refused, then the result.
wait_log "\[Board\] a row reached the shooter: first death" 1 30
sleep 1.5  # the revive dialog grows in
click 180 650
wait_log "\[TodayBoard\] run over on the board of $today" 1 10
read -r score best <<<"$(sed -nE "s/.*run over on the board of $today: score ([0-9]+), today's best ([0-9]+)$/\1 \2/p" "$log" | tail -1)"
[ -n "$score" ] && [ "$best" = "$score" ] || fail "the first run of today ($score) is not today's best ($best)"

# --- back on the main menu the card lists the run.
wait_log "\[GamePanel\] result panel ready"
key Escape
sleep 1
key Escape  # the sign-in dialog comes again while its reward waits
sleep 0.5
click 270 615
wait_log "\[TodayBoard\] the card shows $today: 1 runs, best $score"
key Escape
sleep 0.3
kill -TERM "$game"
wait "$game" 2>/dev/null || true
game=""

prefs="$("$tool" prefs-dump --data-dir "$data")" || fail "prefs-dump failed"
if printf '%s\n' "$prefs" | grep -qE "^_maxScore = [1-9]"; then fail "today's run changed the usual best"; fi
"$tool" save-dump --data-dir "$data" | python3 -c '
import json, sys
m = json.load(sys.stdin)["ModTodayBoard"]
sys.exit(0 if m["Day"] == sys.argv[1] and [r["Score"] for r in m["Runs"]] == [int(sys.argv[2])] else 1)' \
    "$today" "$score" || fail "the save document does not keep today's run"
echo "window today's board test passed (score $score, seed $seed)"
