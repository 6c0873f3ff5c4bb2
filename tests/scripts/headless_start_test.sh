#!/usr/bin/env bash
# The real game, headless: it starts from the menu scene, reaches the main menu, writes a screenshot of
# it, quits through the normal path (which saves), and leaves readable files behind. A scripted tap on
# the start button opens the game screen.
set -euo pipefail
build="$1"
game="$build/gaprush"
tool="$build/gaprush-tool"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; [ -f "$tmp/data/log.txt" ] && tail -20 "$tmp/data/log.txt" >&2; exit 1; }

# 540x960 window: the start button sits at the middle of the screen, a little below the centre. A fresh
# save has a sign-in reward waiting, so its dialog is up over the menu first: Back closes it.
printf '{"frame":50,"key":"Escape"}\n{"frame":60,"tap":[270,510]}\n' > "$tmp/script.jsonl"
LC_ALL=fr_FR.UTF-8 "$game" --headless --frames 120 --data-dir "$tmp/data" --seed 1 \
    --script "$tmp/script.jsonl" --screenshot "$tmp/shot.png" 2>/dev/null || fail "game exited with $?"

log="$tmp/data/log.txt"
grep -q "客户端开始初始化" "$log" || fail "client start not logged"
grep -q "\[客户端\]初始化完成" "$log" || fail "client start-up did not finish"
grep -q "设置语言:en" "$log" || fail "a French system language should give en"
grep -q "\[GamePanel\] open" "$log" || fail "the start button did not open the game screen"
grep -q "\[Save Data\]" "$log" || fail "quitting did not save"
"$tool" json-check "$tmp/data/SaveData" >/dev/null || fail "SaveData does not parse"
"$tool" json-check "$tmp/data/prefs.json" >/dev/null || fail "prefs.json does not parse"
[ -s "$tmp/shot.png" ] || fail "no screenshot"
if command -v identify >/dev/null; then
    [ "$(identify -format '%wx%h' "$tmp/shot.png")" = "540x960" ] || fail "screenshot size"
fi

# A returning player's start draws its first frame from what the first start kept (fitted text sizes,
# drawn texts): the same picture as the first start's, and nothing written again. The pictures are taken
# at frame 30, once the menu has settled: in its first frames the bottom bar's place still follows when
# the banner's answer arrives, which a busy machine moves by a frame; the texts drawn from what was kept
# are the same ones.
for run in first second; do
    "$game" --headless --frames 30 --data-dir "$tmp/again" --seed 1 --screenshot "$tmp/$run.png" 2>/dev/null ||
        fail "the $run start exited with $?"
    [ "$run" = first ] && cp "$tmp/again/drawntexts.bin" "$tmp/kept.bin"
done
[ -s "$tmp/again/textfits.txt" ] || fail "the first start kept no text sizes"
cmp -s "$tmp/kept.bin" "$tmp/again/drawntexts.bin" || fail "the second start wrote its drawn texts again"
if command -v compare >/dev/null; then
    differ="$(compare -metric AE "$tmp/first.png" "$tmp/second.png" null: 2>&1 || true)"
    [ "$differ" = 0 ] || fail "the second start's menu differs from the first start's in $differ pixels"
fi

# Bad command lines: one line on standard error and exit code 2.
set +e
"$game" --frames nope >/dev/null 2>"$tmp/err"; code=$?
set -e
[ "$code" = 2 ] || fail "malformed option gave exit $code"
[ "$(wc -l < "$tmp/err")" = 1 ] || fail "malformed option printed more than one line"
"$game" --version | grep -q "^gaprush " || fail "--version"
echo "headless start tests passed"
