#!/usr/bin/env bash
# The settings switches as a player uses them: the real game, headless, opens the settings board from the
# main menu and taps each switch at the middle of where it is drawn (through the game's own input). The
# stored settings change with each tap and hold across a restart, where the board shows them again.
set -euo pipefail
build="$1"
src="$2"
game="$build/gaprush"
tool="$build/gaprush-tool"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; [ -f "$tmp/data/log.txt" ] && grep script "$tmp/data/log.txt" >&2; exit 1; }

cat > "$tmp/screens.txt" <<'LIST'
@settings = wait:40 key:Escape wait:25 press:SettingsBtn wait:45
all-three   @settings press:Sound/Switch wait:10 press:Voice/Switch wait:10 press:Push/Switch wait:10 expect:SettingBoard
sound-back  @settings press:Sound/Switch wait:10 expect:SettingBoard
LIST
# run NAME: one start of the game on the shared data folder, playing that line's steps.
run() {
    "$src/tools/gallery.sh" --list "$tmp/screens.txt" --script "$1" > "$tmp/$1.jsonl"
    "$game" --headless --seed 7 --data-dir "$tmp/data" --script "$tmp/$1.jsonl" --frames 240 \
        >/dev/null 2>&1 || fail "the game exited with $? in $1"
}
steps_done() { ! grep -q "^ERROR script" "$tmp/data/log.txt" || fail "a scripted step failed in $1"; }
# stored KEY: the value prefs-dump shows for a setting.
stored() { "$tool" prefs-dump --data-dir "$tmp/data" | sed -n "s/^$1 = \([^ ]*\).*/\1/p"; }
expect() { [ "$(stored "$1")" = "$2" ] || fail "after $3: $1 is '$(stored "$1")', not $2"; }

# The switches read inverted: on means music, effects or the reminder off.
run all-three
expect _isMute False "tapping the sound switch"
expect _sound_on False "tapping the effects switch"
expect _push_on 0 "tapping the reminder switch"
steps_done all-three

run sound-back
expect _isMute True "tapping the sound switch again after a restart"
expect _sound_on False "leaving the effects switch"
expect _push_on 0 "leaving the reminder switch"
steps_done sound-back
echo "settings touch tests passed"
