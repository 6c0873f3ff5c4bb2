#!/usr/bin/env bash
# The account screen in a real 540x960 window under Xvfb, against the reference server on loopback:
# a new player types a user name and a password with xdotool and signs up; on the next start, the same
# player types them on the login panel and logs in. The server must hold the account under the game's
# app id with a session for each, and the typed password must be found in the credential store and
# nowhere else: not in the preferences (deciphered), the save, the log, the game's output, the server's
# log or its database. Skipped (exit 0 with a note) when Xvfb, xdotool or ImageMagick is missing.
set -euo pipefail
build="$1"
for program in Xvfb xdotool import convert python3; do
    command -v "$program" >/dev/null || { echo "SKIP: $program missing"; exit 0; }
done
python3 -c 'import sqlite3' 2>/dev/null || { echo "SKIP: python3's sqlite3 module missing"; exit 0; }
tool="$build/gaprush-tool"
tmp="$(mktemp -d)"
data="$tmp/data"
log="$data/log.txt"
db="$tmp/server.db"
user="canary_$((RANDOM % 9000 + 1000))"
password="Cn4ry@$((RANDOM % 9000 + 1000))x"
source "$(dirname "${BASH_SOURCE[0]}")/support/window.sh"
xvfb=""
game="" server=""
cleanup() {
    [ -n "$game" ] && kill "$game" 2>/dev/null || true
    [ -n "$server" ] && kill "$server" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    [ -f "$log" ] && tail -15 "$log" >&2
    [ -f "$tmp/server.log" ] && tail -5 "$tmp/server.log" >&2
    if [ -n "${GAPRUSH_E2E_KEEP:-}" ] && [ -f "$tmp/now.ppm" ]; then convert "$tmp/now.ppm" "$GAPRUSH_E2E_KEEP"; fi
    exit 1
}
start_xvfb

sql() { python3 -c 'import sqlite3, sys
for row in sqlite3.connect(sys.argv[1]).execute(sys.argv[2], sys.argv[3:]): print("|".join(str(v) for v in row))' \
    "$db" "$@"; }
# until SECONDS COMMAND...: polls the command every 0.1 s.
until_ok() {
    local limit=$(($1 * 10))
    shift
    for _ in $(seq "$limit"); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
    return 1
}

# --- the reference server on a free port.
"$build/gaprush-server" --listen 127.0.0.1:0 --db "$db" 2>"$tmp/server.log" &
server=$!
until_ok 10 grep -q "listening on http://127.0.0.1:" "$tmp/server.log" || fail "the server did not start"
url="$(sed -nE 's|.*listening on (http://127\.0\.0\.1:[0-9]+).*|\1|p' "$tmp/server.log" | head -1)"

# --- the panels, each known by a few "x,y=r,g,b" colours (window pixels, each channel within 40) on
# its buttons and card, away from texts.
declare -A SCREEN=(
    [login]="120,540=101,209,100 420,638=75,150,241 120,638=255,204,75 300,700=245,237,221"
    [register]="120,540=247,239,223 420,638=89,205,87 120,638=75,150,241 300,700=245,237,221"
)
grab() { grab_window "$wid" "$tmp/$1.ppm"; }
looks_like() {
    local probe format="" want=() got i
    for probe in ${SCREEN[$1]}; do
        format+="%[fx:round(255*p{${probe%=*}}.r)] %[fx:round(255*p{${probe%=*}}.g)] %[fx:round(255*p{${probe%=*}}.b)] "
        IFS=, read -r -a rgb <<<"${probe#*=}"
        want+=("${rgb[@]}")
    done
    read -r -a got <<<"$(convert "$2" -format "$format" info:)"
    [ "${#got[@]}" = "${#want[@]}" ] || return 1
    for i in "${!want[@]}"; do
        [ $((got[i] - want[i])) -le 40 ] && [ $((want[i] - got[i])) -le 40 ] || return 1
    done
}
# expect PANEL WHEN: within 10 s the window shows it, grown to its place.
expect() {
    for _ in $(seq 50); do
        grab now
        looks_like "$1" "$tmp/now.ppm" && return 0
        sleep 0.2
    done
    fail "the window does not show the $1 panel $2"
}
# type_into X Y TEXT: focuses the field, empties it and types the text as keys.
type_into() {
    click "$1" "$2"
    xdotool key --window "$wid" --repeat 24 --delay 15 BackSpace
    xdotool type --window "$wid" --delay 40 "$3"
}
sessions() { sql "SELECT COUNT(*) FROM account_tokens t JOIN accounts a ON a.id = t.account_id WHERE a.username = ? AND a.app_id = ?" "$user" "$1"; }
has_sessions() { [ "$(sessions "$1")" -ge "$2" ]; }

# start_game: the game in a window with a fresh or the kept data folder; the script opens the account
# screen once the menu is up (as the login module does when a platform login is asked for).
start_game() {
    printf '{"frame":30,"do":"login"}\n' >"$tmp/open-login.jsonl"
    SDL_AUDIODRIVER=dummy GAPRUSH_CREDENTIAL_STORE=file LC_ALL=C.UTF-8 "$build/gaprush" --data-dir "$data" \
        --window 540x960 --script "$tmp/open-login.jsonl" --set "accountBaseUrl=$url" \
        --set "userCenterBaseUrl=$url" >>"$tmp/stdout" 2>&1 &
    game=$!
    wid="$(timeout 20 xdotool search --sync --name '^gaprush$' | head -1)" || fail "no window appeared"
    until_ok 20 grep -q "script do: login" "$log" || fail "the account screen was not opened"
}
quit_game() {
    kill -TERM "$game"
    wait "$game" || fail "the game did not quit cleanly"
    game=""
}

# --- first start: sign up with a new name and password, typed.
start_game
expect login "when it opens"
click 360 622  # Sign Up
expect register "after Sign Up"
type_into 270 347 "$user"
type_into 270 420 "$password"
type_into 270 492 "$password"
click 360 622
until_ok 15 has_sessions gaprush 1 || fail "the server holds no account $user of app gaprush: $(sql "SELECT app_id, username FROM accounts")"
# A successful answer closes the screen.
for _ in $(seq 50); do grab now; looks_like register "$tmp/now.ppm" || break; sleep 0.2; done
looks_like register "$tmp/now.ppm" && fail "the account screen stayed open after signing up"
quit_game

# --- second start: log in with what the player types.
start_game
expect login "on the second start"
type_into 270 352 "$user"
type_into 270 430 "$password"
click 270 537  # Log In
until_ok 15 has_sessions gaprush 2 || fail "the login did not reach the server as a session of $user"
for _ in $(seq 50); do grab now; looks_like login "$tmp/now.ppm" || break; sleep 0.2; done
looks_like login "$tmp/now.ppm" && fail "the account screen stayed open after logging in"
quit_game

# --- where the password is: in the credential store, readable by the player alone, and nowhere else.
store="$data/credentials.json"
grep -qF -- "$password" "$store" || fail "the credential store does not hold the password"
[ "$(stat -c %a "$store")" = 600 ] || fail "the credential store is readable by others: $(stat -c %a "$store")"
leaks="$(grep -rlaF -- "$password" "$data" "$tmp/stdout" "$tmp/server.log" "$db" | grep -vx "$store" || true)"
[ -z "$leaks" ] || fail "the password is also in: $leaks"
"$tool" prefs-dump --data-dir "$data" >"$tmp/prefs.txt" || fail "prefs-dump failed"
grep -qF -- "$password" "$tmp/prefs.txt" && fail "the password is in the preferences"
grep -qx "RVPass_Username = $user (encrypted)" "$tmp/prefs.txt" || fail "the user name was not kept: $(grep RVPass "$tmp/prefs.txt")"
if grep -E "^ERROR" "$log"; then fail "errors in the log"; fi
echo "window account test passed ($user signed up and logged in)"
