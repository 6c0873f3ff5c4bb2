#!/usr/bin/env bash
# The built-in player, headless, for four simulated minutes: it starts runs from the main menu, plays
# them to the end, takes revives and confirms results. What it leaves behind must show whole runs: a best
# score and today's run count in the encrypting store, coins in the save document, and the log lines of
# finished runs. The same seed plays the same game.
set -euo pipefail
build="$1"
game="$build/gaprush"
tool="$build/gaprush-tool"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; [ -f "$tmp/a/log.txt" ] && tail -20 "$tmp/a/log.txt" >&2; exit 1; }
frames=14400  # 4 minutes at the default step of 1/60 s

"$game" --headless --autoplay --seed 5 --frames "$frames" --data-dir "$tmp/a" >/dev/null 2>&1 ||
    fail "game exited with $?"
log="$tmp/a/log.txt"
runs="$(grep -c "\[GamePanel\] run over: score" "$log" || true)"
[ "$runs" -ge 2 ] || fail "only $runs finished runs in four minutes"
grep -q "\[Autoplay\] start a run" "$log" || fail "the player never left the main menu"
grep -q "\[ResurrenceBoard\] revive for" "$log" || fail "no revive was taken"
grep -q "\[Autoplay\] result confirmed, back to the menu" "$log" || fail "no result was confirmed"
[ "$(grep -c "\[Autoplay\] start a run" "$log")" -ge 2 ] || fail "the player did not start again"
# Every service is wired: nothing the game does in these minutes finds a piece unconnected.
missing="$(grep -E "not connected|no advert module answers|was never provided" "$log" | head -3 || true)"
[ -z "$missing" ] || fail "unwired services in the log: $missing"

prefs="$("$tool" prefs-dump --data-dir "$tmp/a")" || fail "prefs-dump failed"
# Lines read "_maxScore = 179 (encrypted)".
stored() { printf '%s\n' "$prefs" | sed -nE "s/^$1 = ([0-9]+) \(encrypted\)\$/\1/p"; }
best="$(stored _maxScore)"
today="$(stored _playtimesOneDay)"
[ -n "$best" ] && [ "$best" -gt 0 ] || fail "no best score stored: $prefs"
[ "$today" = "$runs" ] || fail "daily run count $today, but $runs runs finished"
logged_best="$(grep -oE "run over: score [0-9]+" "$log" | grep -oE '[0-9]+$' | sort -n | tail -1)"
[ "$best" = "$logged_best" ] || fail "best score $best is not the best logged run $logged_best"

save="$("$tool" save-dump --data-dir "$tmp/a")" || fail "save-dump failed"
coins="$(printf '%s\n' "$save" | grep -oE '"Coin" *: *[0-9]+' | head -1 | grep -oE '[0-9]+$' || true)"
[ -n "$coins" ] && [ "$coins" -gt 0 ] || fail "no coins in the save document: $save"

# Deterministic: the same seed finishes the same runs with the same scores.
"$game" --headless --autoplay --seed 5 --frames "$frames" --data-dir "$tmp/b" >/dev/null 2>&1 ||
    fail "second game exited with $?"
diff <(grep -oE "run over: .*" "$log") <(grep -oE "run over: .*" "$tmp/b/log.txt") >/dev/null ||
    fail "the same seed played differently"
echo "autoplay tests passed ($runs runs, best $best, $coins coins)"
