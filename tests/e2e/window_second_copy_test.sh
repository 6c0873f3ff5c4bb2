#!/usr/bin/env bash
# A second copy started in a window while another copy holds the data folder: it shows a message box that
# the game is already running, writes one line, and exits with code 1 once the box is closed with Return.
# Skipped (exit 0 with a note) when Xvfb, xdotool or xwininfo is missing.
set -euo pipefail
build="$1"
for tool in Xvfb xdotool xwininfo; do command -v "$tool" >/dev/null || { echo "SKIP: $tool missing"; exit 0; }; done
tmp="$(mktemp -d)"
source "$(dirname "${BASH_SOURCE[0]}")/support/window.sh"
xvfb=""
first=""
second=""
cleanup() {
    for pid in $second $first $xvfb; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
start_xvfb

"$build/gaprush" --headless --frames 100000000 --data-dir "$tmp/data" >/dev/null 2>&1 &
first=$!
# Every wait below is on the game's state, however long a busy machine takes; ctest's timeout bounds a
# copy that never gets there.
until grep -q "\[客户端\]初始化完成" "$tmp/data/log.txt" 2>/dev/null; do
    kill -0 "$first" 2>/dev/null || fail "the first copy ended before it was ready"
    sleep 0.1
done

SDL_AUDIODRIVER=dummy "$build/gaprush" --data-dir "$tmp/data" >/dev/null 2>"$tmp/err" &
second=$!
box=""
until [ -n "$box" ]; do
    kill -0 "$second" 2>/dev/null || fail "no message box appeared ($(cat "$tmp/err"))"
    sleep 0.1
    box="$(xwininfo -root -tree 2>/dev/null | awk '/"Gap Rush"/ {print $1; exit}')"
done
xwininfo -root -tree | grep -q '"gaprush"' && fail "the second copy opened a game window"
# A box just mapped may not take keys yet: Return again until the copy has gone.
while kill -0 "$second" 2>/dev/null; do
    xdotool key --window "$box" Return 2>/dev/null || true
    sleep 0.3
done
set +e
wait "$second"; code=$?
set -e
second=""
[ "$code" = 1 ] || fail "the second copy exited with $code"
[ "$(wc -l < "$tmp/err")" = 1 ] && grep -q "already running" "$tmp/err" || fail "standard error: $(cat "$tmp/err")"
kill -0 "$first" 2>/dev/null || fail "the first copy did not survive"
echo "window second copy test passed"
