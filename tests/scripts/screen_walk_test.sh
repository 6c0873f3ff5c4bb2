#!/usr/bin/env bash
# The all-screens walk: one headless run per language (zh, zht, en) goes through every screen of the
# gallery's list in turn (tools/gallery/screens.txt, a fresh main menu between screens) and fails on a
# text key without a text, a sprite missing from its atlas, a screen that did not open, a button that
# was not there, a shown control that a tap at its middle does not reach, or a focus move of the arrows
# that goes against its arrow, round or across the screen, to a control that is not the nearest that way,
# or nowhere though a control lies that way, and a control no walk of arrows reaches. The walk's pictures are left in the build folder (walk-shots/<lang>/) to look at.
set -euo pipefail
build="$1"
src="$2"
"$src/tools/gallery.sh" --walk --game "$build/gaprush" --shots "$build/walk-shots" --jobs 3
# The TV build's screens (its texts, its remote-only dialogs) once more, in one language.
"$src/tools/gallery.sh" --walk --game "$build/gaprush" --langs en --set tvMode=true --jobs 3

# The checks catch each kind of fault the real game logs: a rules board replaced by one with a text key
# that has no text, a sprite that is not in the atlas and a button hidden under another (no arrow reaches it), a settings board whose switch pictures ignore
# taps, a button that is not there, a screen that does not open.
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; cat "$tmp/out" >&2; exit 1; }
mkdir "$tmp/update"
cat > "$tmp/update/UI_!_RuleBoard" <<'JSON'
{"name": "RuleBoard", "rect": {"stretch": true}, "components": [{"type": "RuleBoard"}],
 "children": [
  {"name": "Label", "rect": {"size": [600, 100]}, "components": [{"type": "Text", "key": "NoSuchTextKey"}]},
  {"name": "Picture", "rect": {"pos": [0, 300], "size": [200, 200]}, "components": [{"type": "Image", "sprite": "UI/no_such_sprite"}]},
  {"name": "Under", "rect": {"pos": [0, -300], "size": [300, 120]}, "components": [{"type": "Image", "sprite": "UI/btn_green"}, {"type": "Button"}]},
  {"name": "Over", "rect": {"pos": [0, -300], "size": [300, 120]}, "components": [{"type": "Image", "sprite": "UI/btn_green"}, {"type": "Button"}]}
 ]}
JSON
sed -E 's/"UI\/switch_(on|off)", "preserveAspect": true/&, "raycastTarget": false/' \
    "$src/assets/Resources/UI/SettingBoard.json" > "$tmp/update/UI_!_SettingBoard"
printf '%s\n' '@home = wait:40 key:Escape wait:25' \
    'broken-rules     @home press:RuleBtn wait:45 expect:RuleBoard' \
    'deaf-switches    @home press:SettingsBtn wait:45 expect:SettingBoard' \
    'no-such-button   @home press:NoSuchButton wait:5 expect:MainBoard' \
    'no-such-screen   @home expect:NoSuchScreen' > "$tmp/screens.txt"
if "$src/tools/gallery.sh" --walk --game "$build/gaprush" --list "$tmp/screens.txt" --update "$tmp/update" \
    --langs en > "$tmp/out" 2>&1; then
    fail "a walk with faults passed"
fi
grep -q "没有找到相应的本地化字符串:NoSuchTextKey" "$tmp/out" || fail "the missing text key was not reported"
grep -q 'has no sprite "no_such_sprite"' "$tmp/out" || fail "the missing sprite was not reported"
grep -q "script press failed: no shown NoSuchButton" "$tmp/out" || fail "the missing button was not reported"
grep -q "script expect failed: NoSuchScreen is not shown" "$tmp/out" || fail "the screen that did not open was not reported"
grep -q "\[deaf-switches\] ERROR script touch check failed: SettingBoard/Content/Sound/Switch (toggle)" "$tmp/out" ||
    fail "the switch a tap does not reach was not reported with its screen"
grep -qE "\[broken-rules\] ERROR script focus check failed: .*RuleBoard/(Under|Over): no walk of arrows reaches it" "$tmp/out" ||
    fail "the button no arrow reaches was not reported with its screen"
grep -q "\[no-such-button\] ERROR script press failed: no shown NoSuchButton" "$tmp/out" ||
    fail "a fault was not reported with its screen"
grep -q "3 of 4 expected screens seen" "$tmp/out" || fail "the count of screens seen is wrong"
echo "screen walk passed"
