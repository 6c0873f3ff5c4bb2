#!/usr/bin/env bash
# The desktop game's command line and window, played headless through the real binary:
# - --assets DIR holding only a changed Settings.json adds to the shipped assets (every text and table
#   still loads) and its review address is the one "Rate Us" opens;
# - a page the browser cannot open (xdg-open exits 3: no browser) is said in a tip on screen;
# - --window below the least size opens at 360x640;
# - --set tvMode=true turns the TV build on without another Config.json.
set -euo pipefail
build="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; cat "$tmp/data/log.txt" >&2 || true; exit 1; }

mkdir -p "$tmp/mod/StreamingAssets" "$tmp/bin"
sed 's|"reviewUrl": "[^"]*"|"reviewUrl": "https://changed.example/review"|' \
    "$2/assets/StreamingAssets/Settings.json" > "$tmp/mod/StreamingAssets/Settings.json"
printf '#!/bin/sh\nexit 3\n' > "$tmp/bin/xdg-open"
chmod +x "$tmp/bin/xdg-open"
# Frame 40 closes the sign-in dialog of a fresh save. The tip waits for the browser's process to end,
# which on a busy machine takes any number of frames: the script holds until it shows, and the frame
# count only bounds a run whose tip never comes.
cat > "$tmp/rate.jsonl" <<JSON
{"frame":40,"key":"Escape"}
{"frame":65,"press":"SettingsBtn"}
{"frame":110,"press":"ReviewBtn"}
{"frame":111,"until":"CommonTip"}
{"frame":111,"expect":"CommonTip"}
{"frame":112,"screenshot":"$tmp/rate.png"}
{"frame":113,"quit":true}
JSON
PATH="$tmp/bin:$PATH" "$build/gaprush" --headless --frames 20000 --window 250x300 --assets "$tmp/mod" \
    --data-dir "$tmp/data" --script "$tmp/rate.jsonl" > "$tmp/out" 2>&1 || fail "the game did not end cleanly"
grep -q "opening https://changed.example" "$tmp/data/log.txt" || fail "--assets did not change the review address"
grep -q "没有找到相应的本地化字符串\|not loaded" "$tmp/data/log.txt" && fail "--assets hid shipped texts or tables"
grep -q "xdg-open ended with status 3" "$tmp/data/log.txt" || fail "the failed browser was not noticed"
grep -q "script expect ok: CommonTip" "$tmp/data/log.txt" || fail "no tip showed that the page did not open"
grep -q "window grown from 250x300 to its least size 360x640" "$tmp/data/log.txt" || fail "no least window size"
[ "$(identify -format '%wx%h' "$tmp/rate.png")" = 360x640 ] || fail "the frame is not 360x640"

rm -rf "$tmp/data"
"$build/gaprush" --headless --frames 5 --set tvMode=true --data-dir "$tmp/data" > /dev/null 2>&1 ||
    fail "the TV start did not end cleanly"
grep -q "TV mode on by the setting tvMode" "$tmp/data/log.txt" || fail "--set tvMode=true was not taken"
echo "desktop options passed"
