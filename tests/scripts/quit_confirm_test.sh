#!/usr/bin/env bash
# Back on the main menu asks before the game closes: Back again (or "Keep Playing") stays, "Leave" quits
# through the normal path (which saves). Played headless with the remote's keys.
set -euo pipefail
build="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; cat "$tmp/data/log.txt" >&2 || true; exit 1; }
# Frame 40 closes the sign-in dialog of a fresh save; 70 is Back on the main menu.
cat > "$tmp/script.jsonl" <<JSON
{"frame":40,"key":"Escape"}
{"frame":70,"key":"Escape"}
{"frame":110,"screenshot":"$tmp/asking.png"}
{"frame":112,"key":"Escape"}
{"frame":140,"screenshot":"$tmp/stayed.png"}
{"frame":142,"key":"Escape"}
{"frame":170,"key":"Left"}
{"frame":180,"key":"Left"}
{"frame":190,"key":"Return"}
{"frame":300,"screenshot":"$tmp/still-running.png"}
JSON
"$build/gaprush" --headless --seed 7 --frames 400 --data-dir "$tmp/data" --script "$tmp/script.jsonl" >/dev/null 2>&1 ||
    fail "the game did not end cleanly"
[ -f "$tmp/asking.png" ] && [ -f "$tmp/stayed.png" ] || fail "Back on the main menu ended the game"
grep -q "QuitConfirmDialog: the player leaves" "$tmp/data/log.txt" || fail "Leave was not taken"
[ ! -f "$tmp/still-running.png" ] || fail "Leave did not end the game"
tail -1 "$tmp/data/log.txt" | grep -q "\[Save Data\]" || fail "leaving did not save"
echo "quit confirmation passed"
