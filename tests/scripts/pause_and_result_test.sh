#!/usr/bin/env bash
# A run paused three times shows the interstitial; the keys a player presses while it is up (Space, P,
# a column key) never resume the run behind it, and when it closes the run still waits on the pause card.
# Back there resumes; the Home button leaves. A run that beats the best shows "New best!", and OK on the
# result panel plays again rather than starting the video offer; the new best's fanfare is heard. Played
# headless with the keyboard.
set -euo pipefail
build="$1"
src="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
log="$tmp/data/log.txt"
fail() { echo "FAIL: $*" >&2; cat "$log" >&2 || true; exit 1; }
# 40 closes the sign-in dialog of a fresh save; 109 is the first shot. Space at 140-180 pauses, continues,
# pauses, continues and pauses: the third pause's interstitial is up for two seconds from 180. Back on the
# main menu at 420 closes today's reward dialog, which waits there again.
cat > "$tmp/script.jsonl" <<JSON
{"frame":40,"key":"Escape"}
{"frame":67,"press":"StartBtn"}
{"frame":109,"tap":[135,620]}
{"frame":140,"key":"Space"}
{"frame":150,"key":"Space"}
{"frame":160,"key":"Space"}
{"frame":170,"key":"Space"}
{"frame":180,"key":"Space"}
{"frame":190,"expect":"SimulatedInterstitialAd"}
{"frame":200,"key":"Space"}
{"frame":210,"key":"P"}
{"frame":220,"key":"Space"}
{"frame":230,"key":"Space"}
{"frame":240,"key":"1"}
{"frame":330,"expect":"PauseCard"}
{"frame":340,"key":"Escape"}
{"frame":360,"key":"Escape"}
{"frame":370,"expect":"PauseCard"}
{"frame":380,"press":"HomeBtn"}
{"frame":420,"key":"Escape"}
{"frame":440,"expect":"MainBoard"}
{"frame":450,"press":"StartBtn"}
{"frame":500,"tap":[135,620]}
{"frame":510,"do":"clear-rows"}
{"frame":512,"do":"die"}
{"frame":590,"press":"CancelButton"}
{"frame":690,"expect":"NewBest"}
{"frame":700,"key":"Down"}
{"frame":710,"key":"Return"}
{"frame":760,"screenshot":"$tmp/again.png"}
JSON
# Recorded with SDL's disk driver (in step with the frames), so the fanfare can be heard at its frame.
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$tmp/run.raw" "$build/gaprush" --headless --seed 7 --frames 780 \
    --data-dir "$tmp/data" --script "$tmp/script.jsonl" >/dev/null 2>&1 || fail "the game did not end cleanly"
! grep -q "script .* failed" "$log" || fail "a script step failed"
# What happened between the third pause and the advert's end, in order.
during="$(awk '/\[GamePanel\] paused/ { n++ } n == 3 { print } /advert closed/ && n == 3 { exit }' "$log")"
[ "$(grep -c "\[GamePanel\] paused" "$log")" -ge 3 ] || fail "the run was not paused three times"
grep -q "advert closed; the run waits on the pause card" "$log" || fail "no interstitial closed"
[ -n "$during" ] || fail "the third pause was not found"
! grep -q "the run goes on" <<<"$during" || fail "a key pressed during the advert resumed the run"
after="$(sed -n '/advert closed/,$p' "$log")"
grep -q "the run goes on" <<<"$after" || fail "Back on the pause card did not resume the run"
grep -q "\[GamePanel\] run over: .*a new best" "$log" || fail "the scoring run was not a new best"
# The result reports the new best and today's run count with their analytics ids, each number its own key.
best="$(sed -n 's/.*run over: .*best \([0-9]*\), .*a new best.*/\1/p' "$log" | head -1)"
grep -q "\"actionId\":\"玩家最高分\",\"parameters\":{\"玩家最高分$best\":1}" "$tmp/data/analytics.jsonl" ||
    fail "the new best $best was not reported"
grep -q '"actionId":"玩家每日游戏局数","parameters":{"玩家每日游戏局数1":1}' "$tmp/data/analytics.jsonl" ||
    fail "today's run was not counted"
python3 "$src/tests/scripts/sound_levels.py" "$tmp/run.raw" "events:$log:the fanfare plays" ||
    fail "the new best's fanfare was not heard"
grep -q "\[GamePanel\] play again" "$log" || fail "OK on the result panel did not play again"
! grep -q "gaincoin" "$log" || fail "OK on the result panel started the video offer"
echo "pause and result passed"
