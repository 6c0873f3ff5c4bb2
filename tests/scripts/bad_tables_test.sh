#!/usr/bin/env bash
# The real game with a downloaded table asset that cannot be used: it falls back to the shipped tables,
# or keeps the modules that cannot read theirs from saving, reaches the main menu (a tap on the start
# button opens the game screen), and writes the player's gifts, skills and skins back unchanged.
set -euo pipefail
build="$1"
game="$build/gaprush"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; [ -f "$tmp/data/log.txt" ] && tail -20 "$tmp/data/log.txt" >&2; exit 1; }

items='{"GiftModule":{"GiftInfo":{"2":{"GiftLevel":3}}},"SkillModule":{"SkillInfo":{"0":{"UnlockFlag":1},"3":{"UnlockFlag":1}}},"ModGame":{"Coin":78},"SkinModule":{"SkinModule":{"0":{"UnlockFlag":1},"4":{"UnlockFlag":1}}}}'
member() { python3 -c 'import json,sys; print(json.dumps(json.load(open(sys.argv[1]))[sys.argv[2]]))' "$1" "$2"; }
# The sign-in dialog is up over the menu first: Back closes it, then the start button.
printf '{"frame":50,"key":"Escape"}\n{"frame":60,"tap":[270,510]}\n' > "$tmp/script.jsonl"

# Not JSON, tables of the wrong shape, and JSON without the tables.
for replacement in '{"Skin":[{' '{"Skin":5}' '{}'; do
    rm -rf "$tmp/data"
    mkdir -p "$tmp/data/Update"
    printf '%s' "$items" > "$tmp/data/SaveData"
    printf '%s' "$items" > "$tmp/before"
    printf '%s' "$replacement" > "$tmp/data/Update/Data"
    "$game" --headless --frames 120 --data-dir "$tmp/data" --seed 1 --script "$tmp/script.jsonl" \
        >/dev/null 2>&1 || fail "$replacement: the game exited with $?"
    log="$tmp/data/log.txt"
    grep -q "\[客户端\]初始化完成" "$log" || fail "$replacement: start-up did not finish"
    grep -q "\[GamePanel\] open" "$log" || fail "$replacement: the main menu did not open"
    grep -q "\[Save Data\]" "$log" || fail "$replacement: quitting did not save"
    for key in GiftModule SkillModule SkinModule; do
        [ "$(member "$tmp/data/SaveData" $key)" = "$(member "$tmp/before" $key)" ] ||
            fail "$replacement: $key changed to $(member "$tmp/data/SaveData" $key)"
    done
done
echo "bad tables tests passed"
