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
