#!/usr/bin/env bash
# The game in a real window under Xvfb: xdotool clicks the start button and the game sees the click.
# Skipped (exit 0 with a note) when Xvfb or xdotool is missing.
set -euo pipefail
build="$1"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "SKIP: Xvfb or xdotool missing"; exit 0; }
tmp="$(mktemp -d)"
source "$(dirname "${BASH_SOURCE[0]}")/support/window.sh"
xvfb=""
cleanup() { kill "$game" 2>/dev/null || true; kill "$xvfb" 2>/dev/null || true; rm -rf "$tmp"; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; [ -f "$tmp/data/log.txt" ] && tail -20 "$tmp/data/log.txt" >&2; exit 1; }
start_xvfb

SDL_AUDIODRIVER=dummy GAPRUSH_CREDENTIAL_STORE=file "$build/gaprush" --data-dir "$tmp/data" --window 540x960 \
    >/dev/null 2>&1 &
game=$!
wid="$(timeout 20 xdotool search --sync --name '^gaprush$' | head -1)" || fail "no window appeared"
for _ in $(seq 100); do grep -q "初始化完成" "$tmp/data/log.txt" 2>/dev/null && break; sleep 0.1; done
sleep 0.5
# A fresh save has a sign-in reward waiting: its dialog opens over the menu; Back closes it.
xdotool key --window "$wid" Escape
sleep 0.3
xdotool mousemove --window "$wid" 270 510 click 1
for _ in $(seq 50); do grep -q "\[GamePanel\] open" "$tmp/data/log.txt" 2>/dev/null && break; sleep 0.1; done
grep -q "\[GamePanel\] open" "$tmp/data/log.txt" || fail "the click on the start button did not open the game screen"
xdotool key --window "$wid" Escape >/dev/null 2>&1 || true
kill -TERM "$game"; wait "$game" 2>/dev/null || true
echo "window start test passed"
