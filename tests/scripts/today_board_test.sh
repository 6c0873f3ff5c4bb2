#!/usr/bin/env bash
# Today's board, headless: the built-in player plays a day's board (--daily) from the main menu's Play.
# The same day with the same inputs plays the same runs to the same scores, and the board's seed is the
# day's, whatever else the session drew. Runs of today's board are listed in the save document
# (ModTodayBoard) and counted in the daily run count, never as the usual best; a run of another day's
# board is played but not listed. A share address names the board as well; a bad day is refused.
set -euo pipefail
build="$1"
game="$build/gaprush"
tool="$build/gaprush-tool"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export GAPRUSH_CREDENTIAL_STORE=file
frames=14400  # 4 minutes at the default step of 1/60 s

play() {  # play DATA-DIR AUTOPLAY-SEED DAY
    "$game" --headless --autoplay --seed "$2" --daily "$3" --frames "$frames" --data-dir "$1" >/dev/null 2>&1 ||
        fail "the game on $3 exited with $?"
}
# The seed of a day: SplitMix64's finaliser of the days since 1970-01-01 (every player's game agrees).
day_seed() {
    python3 -c '
import datetime, sys
z = ((datetime.date.fromisoformat(sys.argv[1]) - datetime.date(1970, 1, 1)).days + 0x9E3779B97F4A7C15) % 2**64
z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) % 2**64
z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) % 2**64
print(z ^ (z >> 31))' "$1"
}
runs_on() { grep -oE "\[TodayBoard\] a run on the board of $2 \(seed [0-9]+\)" "$1/log.txt" || true; }
ends() { grep -oE "\[TodayBoard\] run over on the board of .*" "$1/log.txt" || true; }

# --- the same day and the same inputs: the same runs, each on the day's seed.
play "$tmp/a" 4 2027-01-05 &
play "$tmp/b" 4 2027-01-05 &
play "$tmp/c" 9 2027-01-05 &
wait
seed="$(day_seed 2027-01-05)"
[ "$(ends "$tmp/a" | wc -l)" -ge 1 ] || fail "no run on the day's board finished"
[ -z "$(runs_on "$tmp/a" 2027-01-05 | grep -v "(seed $seed)")" ] || fail "a run was not on the day's seed $seed"
diff <(ends "$tmp/a") <(ends "$tmp/b") >/dev/null || fail "the same day with the same inputs played differently"
grep -q "not today's board: not listed" "$tmp/a/log.txt" || fail "another day's run was listed"
# Another player (other taps, other draws of the game's generator) gets the same board's seed.
[ "$(runs_on "$tmp/c" 2027-01-05 | sort -u)" = "$(runs_on "$tmp/a" 2027-01-05 | sort -u)" ] ||
    fail "another player's runs of the day were not on its seed"
grep -q "\[TodayBoard\] this session plays the board of 2027-01-05" "$tmp/a/log.txt" ||
    fail "the start did not say which board the session plays"

# --- today's board: listed, counted as runs of the day, not as the usual best; kept across a start.
today="$(date +%F)"
play "$tmp/t" 4 "$today"
runs="$(ends "$tmp/t" | wc -l)"
[ "$runs" -ge 1 ] || fail "no run on today's board finished"
logged_best="$(ends "$tmp/t" | grep -oE "score [0-9]+" | grep -oE "[0-9]+" | sort -n | tail -1)"
"$game" --headless --frames 30 --data-dir "$tmp/t" >/dev/null 2>&1 || fail "the restart exited with $?"
save="$("$tool" save-dump --data-dir "$tmp/t")" || fail "save-dump failed"
member="$(printf '%s\n' "$save" | python3 -c 'import json, sys; print(json.dumps(json.load(sys.stdin)["ModTodayBoard"]))')"
read -r day listed best <<<"$(printf '%s' "$member" | python3 -c '
import json, sys
m = json.load(sys.stdin)
print(m["Day"], len(m["Runs"]), m["Runs"][0]["Score"] if m["Runs"] else -1)')"
[ "$day" = "$today" ] || fail "the list is kept for $day, not today $today: $member"
[ "$listed" = "$((runs < 10 ? runs : 10))" ] || fail "$listed runs listed of $runs played: $member"
[ "$best" = "$logged_best" ] || fail "today's best $best is not the best logged run $logged_best"
prefs="$("$tool" prefs-dump --data-dir "$tmp/t")" || fail "prefs-dump failed"
if printf '%s\n' "$prefs" | grep -qE "^_maxScore = [1-9]"; then fail "today's runs changed the usual best: $prefs"; fi
printf '%s\n' "$prefs" | grep -qE "^_playtimesOneDay = $runs \(encrypted\)$" ||
    fail "the daily run count is not the $runs runs of today's board: $prefs"

# --- a friend's share address names the board; a day that is no date is refused.
"$game" --headless --frames 30 --daily "https://gaprush.example/s?board=2027-01-05" --data-dir "$tmp/s" \
    >/dev/null 2>&1 || fail "a share address was not taken"
grep -q "this session plays the board of 2027-01-05" "$tmp/s/log.txt" || fail "the share address's board was not chosen"
for bad in 2027-02-30 yesterday "https://gaprush.example/s"; do
    status=0
    out="$("$game" --headless --frames 1 --daily "$bad" --data-dir "$tmp/x" 2>&1)" || status=$?
    [ "$status" = 2 ] || fail "--daily $bad exited with $status"
    printf '%s' "$out" | grep -q -- "--daily needs a day" || fail "--daily $bad said: $out"
done
echo "today's board tests passed ($runs runs today, best $best; seed of 2027-01-05: $seed)"
