# Sourced by the window tests. start_xvfb starts a private X server and returns once it takes clients.
# The server picks a free display number itself (-displayfd), so tests running at once, here or in
# another checkout, never share a display (a shared one shows each test the other's windows). Sets
# DISPLAY and xvfb (the server's process id, for the test's clean-up); needs $tmp.
start_xvfb() {
    local number="$tmp/xvfb-display"
    : > "$number"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$number" >/dev/null 2>&1 &
    xvfb=$!
    # The number is written, with its line end, once the server is ready.
    until [ "$(wc -l < "$number")" -ge 1 ]; do
        kill -0 "$xvfb" 2>/dev/null || { echo "FAIL: Xvfb did not start" >&2; return 1; }
        sleep 0.05
    done
    DISPLAY=":$(head -1 "$number")"
    export DISPLAY
}

# grab_window WINDOW FILE: the window's picture, as ImageMagick's import reads it. A busy server can
# refuse one read of a window it is still mapping or redrawing ("unable to read X window image"): the
# window is read again while the game ($game) runs, up to 50 times.
grab_window() {
    local tries=0
    until import -window "$1" "$2" 2>"$tmp/import.err"; do
        tries=$((tries + 1))
        if ! kill -0 "$game" 2>/dev/null || [ "$tries" -ge 50 ]; then
            cat "$tmp/import.err" >&2
            return 1
        fi
        sleep 0.1
    done
}

# What most window tests share; they use $tmp, and where needed $game (the game's process id), $wid (its
# window) and $log (its log). A test with more to stop or report defines its own cleanup or fail after
# sourcing this.

# stop_window_test: the EXIT trap of a window test: the game and the X server stopped, $tmp removed.
stop_window_test() {
    if [ -n "${game:-}" ]; then kill "$game" 2>/dev/null || true; fi
    if [ -n "${xvfb:-}" ]; then kill "$xvfb" 2>/dev/null || true; fi
    wait 2>/dev/null || true
    rm -rf "$tmp"
}

# fail MESSAGE: the message and the end of the game's log; GAPRUSH_E2E_KEEP=FILE.png keeps the last grab
# of the window ($tmp/now.ppm).
fail() {
    echo "FAIL: $*" >&2
    [ -f "${log:-}" ] && tail -15 "$log" >&2
    if [ -n "${GAPRUSH_E2E_KEEP:-}" ] && [ -f "$tmp/now.ppm" ]; then convert "$tmp/now.ppm" "$GAPRUSH_E2E_KEEP"; fi
    exit 1
}

# click X Y: a left click at window pixel (X, Y).
click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; sleep 0.1; }

# logged TEXT: how many lines of the game's log hold TEXT (a grep pattern).
logged() { grep -c -- "$1" "$log" 2>/dev/null || true; }

# wait_log TEXT [COUNT [SECONDS]]: the log holds TEXT at least COUNT times (1) within SECONDS (10).
wait_log() {
    local count="${2:-1}" seconds="${3:-10}"
    for _ in $(seq $((seconds * 10))); do [ "$(logged "$1")" -ge "$count" ] && return 0; sleep 0.1; done
    fail "the log never showed \"$1\" ($count times)"
}
