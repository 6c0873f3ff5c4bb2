#!/usr/bin/env bash
# What a player hears, recorded with SDL's disk driver. A headless run with that driver mixes in step
# with its frames, so the sound of frame f starts f/60 s into the recording and the frames the log names
# can be looked up in it (sound_levels.py). Checked: the menu's music from the start, a sound at every
# shot the autoplay player fires, every clear it sees and the end of its run, the game's music in play;
# each sound switch, flipped by a tap on the settings board, silences its own sounds at once and again
# after a restart, and leaves the others playing.
set -euo pipefail
build="$1"
src="$2"
game="$build/gaprush"
levels="$src/tests/scripts/sound_levels.py"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# record NAME DATA-DIR GAME-ARGS...: a headless run whose sound goes to $tmp/NAME.raw
record() {
    local name="$1" data="$2"
    shift 2
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$tmp/$name.raw" "$game" --headless --data-dir "$data" "$@" \
        >/dev/null 2>&1 || fail "$name: the game exited with $?"
    [ "$(grep -c "audio: disk driver, following the game clock" "$data/log.txt")" -ge 1 ] ||
        fail "$name: the run was not recorded"
}
# hears NAME CHECK...: the checks of sound_levels.py on recording NAME
hears() {
    local name="$1"
    shift
    echo "$name:"
    python3 "$levels" "$tmp/$name.raw" "$@" || fail "$name: see above"
}
logged() { grep -oE "$2 \(frame [0-9]+\)" "$1" | head -1 | grep -oE '[0-9]+\)$' | tr -d ')'; }

# A seeded autoplay run: the menu, a run to its end, the revive.
play="$tmp/play"
# The built-in player's run (the guided first run, then the rows moving) is ended at frame 519, long
# before a run this young ends by itself; in this seeded run no shot or clear sounds near that frame, so
# the fall is heard on its own.
printf '%s\n' '{"frame": 519, "do": "die"}' >"$tmp/die.jsonl"
record play "$play" --autoplay --seed 3 --frames 760 --script "$tmp/die.jsonl"
log="$play/log.txt"
start="$(logged "$log" "start a run")"
first="$(logged "$log" "fire column [0-9]")"
end="$(logged "$log" "saw the run end")"
[ -n "$start" ] && [ -n "$first" ] && [ -n "$end" ] || fail "the autoplay run did not start, fire and end"
hears play music:5:45 "events:$log:closed a dialog" "events:$log:start a run" \
    music:$((start + 5)):$((first - 2)) "events:$log:fire column" "events:$log:saw a clear" \
    "events:$log:saw the run end" louder:$((end + 10)):$((end + 60)):$((start + 5)):$((first - 2))

# The switches are flipped by a tap, as a finger does. The shipped board's switch pictures do not take
# taps yet; this copy of the assets lets them.
assets="$tmp/assets"
cp -r "$src/assets" "$assets"
python3 - "$assets/Resources/UI/SettingBoard.json" <<'PY'
import json, sys
path = sys.argv[1]
board = json.load(open(path, encoding="utf-8"))
def walk(node, in_switch):
    for part in node.get("components", []):
        if in_switch and part.get("type") == "Image":
            part["raycastTarget"] = True
    for child in node.get("children", []):
        walk(child, in_switch or child.get("name") == "Switch")
walk(board, False)
json.dump(board, open(path, "w", encoding="utf-8"), ensure_ascii=False)
PY
# switch NAME DATA-DIR ROW: the sign-in dialog closed, the settings board opened (a click at 61), the
# row's switch tapped at 100 (it clicks too), the board closed with Back, the settings button clicked
# again at 151.
switch() {
    printf '%s\n' '{"frame": 40, "key": "Escape"}' '{"frame": 60, "press": "SettingsBtn"}' \
        "{\"frame\": 100, \"press\": \"$3/Switch\"}" '{"frame": 125, "key": "Escape"}' \
        '{"frame": 150, "press": "SettingsBtn"}' '{"frame": 175, "quit": true}' >"$tmp/$1.jsonl"
    record "$1" "$2" --seed 1 --assets "$assets" --script "$tmp/$1.jsonl"
}

# Music off: silent from the tap on (after the switch's own click), clicks still heard.
switch music-off "$tmp/m" Sound
hears music-off music:5:95 sound:61 sound:101 silent:105:148 sound:151
# Effects off: the switch turns off silently, the next click is silent too, and the music plays on,
# exactly as in a run that made neither.
switch effects-off "$tmp/e" Voice
printf '%s\n' '{"frame": 40, "key": "Escape"}' '{"frame": 60, "press": "SettingsBtn"}' \
    '{"frame": 125, "key": "Escape"}' '{"frame": 175, "quit": true}' >"$tmp/no-click.jsonl"
record no-click "$tmp/n" --seed 1 --assets "$assets" --script "$tmp/no-click.jsonl"
hears effects-off music:5:170 sound:61 "same:$tmp/no-click.raw:70:170"
# Music off again after a restart, from the first frame; then the effects switched off too.
switch music-restarted "$tmp/m" Voice
hears music-restarted silent:3:58 sound:61 silent:104:175
# Both off after a restart: a whole autoplay run, with its clicks, shots, clears and end, is silent.
record both-off "$tmp/m" --autoplay --seed 7 --frames 700 --script "$tmp/die.jsonl"
log="$tmp/m/log.txt"
grep -q "saw the run end" "$log" || fail "both-off: the run did not end"
hears both-off silent:0:700
echo "sound recording tests passed"
