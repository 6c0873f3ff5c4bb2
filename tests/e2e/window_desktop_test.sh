#!/usr/bin/env bash
# The desktop window under Xvfb, played with xdotool as a desktop player would: F11 and Alt+Enter toggle
# fullscreen (Alt+Enter presses no button: the focused Play button stays unpressed), a resize below the
# least size is held at 360x640, and the mouse wheel over the skills list scrolls it.
# Skipped (exit 0 with a note) when Xvfb, xdotool or ImageMagick is missing.
set -euo pipefail
build="$1"
for tool in Xvfb xdotool import compare; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool missing"; exit 0; }
done
tmp="$(mktemp -d)"
source "$(dirname "${BASH_SOURCE[0]}")/support/window.sh"
xvfb=""
game=""
cleanup() { [ -n "$game" ] && kill "$game" 2>/dev/null; kill "$xvfb" 2>/dev/null || true; rm -rf "$tmp"; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; [ -f "$tmp/data/log.txt" ] && tail -20 "$tmp/data/log.txt" >&2; exit 1; }
start_xvfb
log="$tmp/data/log.txt"
# Waits (up to 5 s) for the log to hold the text N times.
wait_log() {
    local text="$1" times="${2:-1}"
    for _ in $(seq 50); do [ "$(grep -c -- "$text" "$log" 2>/dev/null)" -ge "$times" ] && return 0; sleep 0.1; done
    return 1
}
size() { xdotool getwindowgeometry "$wid" | awk '/Geometry/ { print $2 }'; }

SDL_AUDIODRIVER=dummy GAPRUSH_CREDENTIAL_STORE=file "$build/gaprush" --data-dir "$tmp/data" --window 540x960 \
    >/dev/null 2>&1 &
game=$!
wid="$(timeout 20 xdotool search --sync --name '^gaprush$' | head -1)" || fail "no window appeared"
wait_log "初始化完成" || fail "the game did not start"
sleep 0.5
xdotool key --window "$wid" Escape  # the sign-in dialog of a fresh save
sleep 0.3
xdotool key --window "$wid" Down  # shows the focus frame on the Play button
sleep 0.2

xdotool key --window "$wid" F11
wait_log "window fullscreen" || fail "F11 did not go fullscreen"
xdotool key --window "$wid" F11
wait_log "window windowed" || fail "F11 did not leave fullscreen"
xdotool key --window "$wid" alt+Return
wait_log "window fullscreen" 2 || fail "Alt+Enter did not go fullscreen"
xdotool key --window "$wid" alt+Return
wait_log "window windowed" 2 || fail "Alt+Enter did not leave fullscreen"
sleep 0.3
grep -q "\[GamePanel\] open" "$log" && fail "Alt+Enter pressed the focused Play button"

xdotool windowsize "$wid" 250 300
sleep 0.5
[ "$(size)" = 360x640 ] || fail "a resize to 250x300 left the window at $(size)"
xdotool windowsize "$wid" 540 960
sleep 0.5

# The skills board (the Skills button at the bottom left), then the wheel over its list.
xdotool mousemove --window "$wid" 57 870 click 1
sleep 1.5
import -window "$wid" "$tmp/before.png"
xdotool mousemove --window "$wid" 270 600 click 5 click 5 click 5
sleep 0.5
import -window "$wid" "$tmp/after.png"
changed="$(compare -metric AE -crop 540x600+0+200 "$tmp/before.png" "$tmp/after.png" null: 2>&1 || true)"
[ "${changed%% *}" -gt 10000 ] 2>/dev/null || fail "the wheel did not scroll the skills list ($changed pixels changed)"
echo "window desktop test passed (the wheel changed $changed pixels of the list)"
