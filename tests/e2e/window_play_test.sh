#!/usr/bin/env bash
# The game in a real 540x960 window under Xvfb, driven like a player with xdotool: the sign-in reward,
# the guided first run played with the mouse, then a run played with keys and clicks, pause and continue, the revive dialog and the result panel, Back
# resuming a paused run and Home leaving it, the shop, the skins board and the settings opened with clicks and closed with
# Back, the remote's arrows and OK opening a screen, a click on the sound switch that is stored, and a
# change of language through the settings, after which the game restarts itself in Chinese; Back on the
# main menu then quits. Each screen is recognised in a grab of the window by a few colours at known
# places; the log and the files left behind must agree. Skipped (exit 0 with a note) when Xvfb, xdotool
# or ImageMagick is missing.
set -euo pipefail
build="$1"
for program in Xvfb xdotool import convert compare; do
    command -v "$program" >/dev/null || { echo "SKIP: $program missing"; exit 0; }
done
tool="$build/gaprush-tool"
tmp="$(mktemp -d)"
data="$tmp/data"
log="$data/log.txt"
source "$(dirname "${BASH_SOURCE[0]}")/support/window.sh"
xvfb=""
game=""
trap stop_window_test EXIT
start_xvfb

# --- seeing the window. Each screen is a few "x,y=r,g,b" colours (window pixels, each channel within
# 40); they were chosen where no text, animation or focus frame falls, and so that no two screens agree.
declare -A SCREEN=(
    [menu]="150,540=98,208,96 400,540=98,208,96 480,880=87,157,242 270,760=109,91,219"
    [daily]="100,620=246,239,222 90,695=90,159,242 460,695=82,181,80"
    [game]="60,880=19,27,51 90,913=101,104,116 45,52=249,203,76"
    [paused]="150,450=103,209,102 150,565=91,159,242 400,450=103,209,102"
    [revive]="80,300=249,241,224 420,440=255,208,91 120,550=103,209,102 180,650=176,183,194"
    [result]="100,300=248,240,223 150,650=102,209,101 115,737=91,159,242 425,737=91,159,242"
    [shop]="120,170=249,241,225 90,235=238,177,40 270,530=184,137,99"
    [skins]="180,645=103,209,102 250,455=30,42,76 270,760=109,91,219"
    [settings]="100,620=246,239,222 330,542=90,159,242 410,313=82,186,81"
    [skins_focused]="205,820=255,212,64 205,880=255,212,64 334,850=255,212,64"
    [language]="150,290=249,241,225 130,372=92,160,242 130,460=92,160,242"
)
grab() { grab_window "$wid" "$tmp/$1.ppm"; }
# looks_like SCREEN PICTURE: every colour of the screen is where it should be.
looks_like() {
    local probe format="" want=() got i
    for probe in ${SCREEN[$1]}; do
        format+="%[fx:round(255*p{${probe%=*}}.r)] %[fx:round(255*p{${probe%=*}}.g)] %[fx:round(255*p{${probe%=*}}.b)] "
        IFS=, read -r -a rgb <<<"${probe#*=}"
        want+=("${rgb[@]}")
    done
    read -r -a got <<<"$(convert "$2" -format "$format" info:)"
    [ "${#got[@]}" = "${#want[@]}" ] || return 1
    for i in "${!want[@]}"; do
        [ $((got[i] - want[i])) -le 40 ] && [ $((want[i] - got[i])) -le 40 ] || return 1
    done
}
# expect SCREEN [WHEN [SECONDS]]: within 6 s (or SECONDS) the window shows it (dialogs grow in, scenes
# fade); the grab is kept.
expect() {
    for _ in $(seq $((${3:-6} * 5))); do
        grab now
        if looks_like "$1" "$tmp/now.ppm"; then
            cp "$tmp/now.ppm" "$tmp/$1.ppm"
            return 0
        fi
        sleep 0.2
    done
    fail "the window does not show the $1 screen${2:+ $2}"
}
# Pixels of a region that differ by more than 8% between two grabs.
changed() { compare -metric AE -fuzz 8% "$tmp/$1.ppm[$3]" "$tmp/$2.ppm[$3]" null: 2>&1 || true; }
board_area="540x130+0+150"  # rows pass through it; no panel covers it
moving() { grab m1; sleep 0.4; grab m2; [ "$(changed m1 m2 "$board_area")" -gt 2000 ]; }
# Still: two grabs 0.4 s apart agree, once whatever fades in over the board has settled (up to 3 s).
still() {
    for _ in $(seq 6); do
        grab m1
        sleep 0.4
        grab m2
        [ "$(changed m1 m2 "$board_area")" -eq 0 ] && return 0
    done
    return 1
}
not_black() {
    local mean
    mean="$(convert "$tmp/$1.ppm" -colorspace Gray -format '%[fx:round(100*mean)]' info:)"
    [ "$mean" -ge 15 ] || fail "the $1 picture is nearly black (mean grey $mean%)"
}

key() { for k in "$@"; do xdotool key --window "$wid" "$k"; sleep 0.08; done; }

# The player: finds the lowest row on the board and fires into its gap, in turn with the digit keys,
# the letter keys (every other one with Shift, which also fires the rest the column needs) and clicks.
# The window is read as a grid of 4 columns (one sample at each column's centre) by 68 rows of 10 px.
shots=0
aim() {
    local grid low=(-1 -1 -1 -1) i row=-1 gap=-1 quarter
    read -r -a grid <<<"$(import -window "$wid" ppm:- | convert ppm:- -crop 540x680+0+150 +repage \
        -sample '4x68!' -colorspace Gray -depth 8 gray:- | od -An -tu1 -v | tr -s ' \n' '  ')"
    for ((i = 0; i < ${#grid[@]}; i++)); do [ "${grid[i]}" -gt 170 ] && low[i % 4]=$((i / 4)); done
    for quarter in 0 1 2 3; do [ "${low[quarter]}" -gt "$row" ] && row=${low[quarter]}; done
    # A gap: the column's lowest block sits at least a row above the lowest row.
    for quarter in 0 1 2 3; do
        if [ "${low[quarter]}" -lt $((row - 4)) ]; then gap=$quarter; break; fi
    done
    [ "$gap" -ge 0 ] || return 0
    local digits=(1 2 3 4) letters=(d f j k)
    case $((shots % 4)) in
        0) key "${digits[gap]}" ;;
        1) key "shift+${letters[gap]}" ;;
        2) click $((67 + 135 * gap)) 700 ;;
        3) key "${letters[gap]}" ;;
    esac
    shots=$((shots + 1))
}
play_for() {
    local until=$((SECONDS + $1))
    while [ "$SECONDS" -lt "$until" ]; do aim; sleep 0.1; done
}

# --- a fresh data folder; the first start shows the sign-in reward over the main menu.
SDL_AUDIODRIVER=dummy GAPRUSH_CREDENTIAL_STORE=file LC_ALL=C.UTF-8 "$build/gaprush" --data-dir "$data" \
    --window 540x960 >"$tmp/stdout" 2>&1 &
game=$!
wid="$(timeout 20 xdotool search --sync --name '^gaprush$' | head -1)" || fail "no window appeared"
wait_log "初始化完成" 1
grep -q "设置语言:en" "$log" || fail "a fresh start on a C locale should speak English"
expect daily "at the first start"
not_black daily
click 150 695  # claim the first day's coins
sleep 0.5
key Escape
expect menu "after the sign-in dialog closed"
not_black menu
cp "$tmp/menu.ppm" "$tmp/menu-en.ppm"

# --- the first run is the guided one, played with the mouse where the finger points: the rows wait
# for a click into the gap, then for a click into a solid column (a miss, which leaves a stray row),
# then for the stray row's gaps; then they move. A click the step does not ask for changes nothing.
click 270 510
wait_log "\[GamePanel\] open" 1
expect game "after the start button"
still || fail "the board moved before the first input"
finger() { sed -nE 's/.*\[Lesson\] the finger points at column ([0-3]).*/\1/p' "$log" | tail -1; }
wait_log "\[Lesson\] the finger points at column" 1
click_column() { click $((67 + 135 * $1)) 700; }
click_column $((($(finger) + 2) % 4))
sleep 0.5
still || fail "a click beside the gap started the rows"
[ "$(logged "\[Lesson\] the gap was filled")" = 0 ] || fail "a click beside the gap played the first step"
# A step may take more than one click: a block flies on through a gap above the one it was aimed at
# when the row over it has its gap in the same column, and fills that one first.
lesson_step() {
    for _ in $(seq 8); do
        [ "$(logged "\[Lesson\] $1")" -ge 1 ] && return 0
        click_column "$(finger)"
        sleep 0.5
    done
    wait_log "\[Lesson\] $1" 1
}
for step in "the gap was filled" "a miss left a stray row"; do
    lesson_step "$step"
    still || fail "the rows moved during the lesson, after: $step"
done
lesson_step "the stray row was cleared; the rows start moving"
moving || fail "the rows did not start moving after the lesson"
play_for 2
key p
expect paused "after P"
still || fail "the board moves while paused"
not_black paused
key space
moving || fail "Space did not continue the run"
play_for 2
key Escape
expect paused "after Back in play"
key space
moving || fail "Space did not continue after Back"
# Left alone the rows reach the line: the first loss of a run offers a revive; refused, the result panel.
expect revive "when the rows reached the line" 20
click 180 650
expect result "after refusing the revive"
wait_log "\[GamePanel\] run over: score" 1
read -r score best <<<"$(sed -nE 's/.*run over: score ([0-9]+), coins \+[0-9]+, best ([0-9]+).*/\1 \2/p' "$log" | tail -1)"
[ "$score" -gt 0 ] || fail "$shots aimed shots scored nothing"
# The panel's buttons slide in first and take no input until they are in place.
wait_log "\[GamePanel\] result panel ready" 1
key Escape
expect menu "after Back on the result panel"

# A second run: its first pause is the third of the session, so the interstitial shows first; Back on
# the pause card then resumes, and the run is left with the card's Home button.
click 270 510
expect game "for the second run"
key f
moving || fail "the second run did not start"
key Escape
expect paused "in the second run"
wait_log "the advert closed; the run waits on the pause card" 1
key Escape
moving || fail "Back on the pause card did not resume the run"
key Escape
expect paused "after Back in the second run"
click 270 560
expect menu "after the Home button on the pause card"

# --- the shop, the skins board and the settings: opened with clicks, closed with Back.
for entry in "shop 480 860" "skins 270 860" "settings 487 55"; do
    read -r screen x y <<<"$entry"
    click "$x" "$y"
    expect "$screen" "after its button"
    not_black "$screen"
    key Escape
    expect menu "after Back on the $screen screen"
done

# --- the remote: the arrows show the focus frame and move it. The focus is where the last click left it
# (the settings button, top right): Down goes down to the bottom bar and stops there, never round to the
# top; Left then walks the bar to the skins button. OK presses what has it.
for arrow in Down Down Down Down Down Down Left Left Left Left; do
    key "$arrow"
    sleep 0.2
    grab now
    looks_like skins_focused "$tmp/now.ppm" && break
done
looks_like skins_focused "$tmp/now.ppm" || fail "the arrows never put the focus frame on the skins button"
key Return
expect skins "after OK on the focused skins button"
key Escape
expect menu "after Back on the screen the remote opened"

# --- settings, language, 简体中文: the game restarts itself in Chinese.
click 487 55
expect settings "for the language"
# A click on the sound switch flips it (music and effects off) and stores it; it is checked at the end.
click 411 313
sleep 0.5
grab now
[ "$(changed settings now "90x50+366+288")" -gt 1000 ] || fail "the sound switch did not change after a click"
click 385 542
expect language "after the language button"
click 270 372
wait_log "设置语言:zh" 1
wait_log "初始化完成" 2
expect menu "after the restart in Chinese" 10
not_black menu
# The start button's text changed; the coin counter beside it did not move.
play_button="280x90+130+465"
[ "$(changed menu-en menu "$play_button")" -gt 1500 ] || fail "the start button still reads the same after the change"

# --- Back on the main menu asks first; Leave quits through the normal path.
key Escape
wait_log "QuitConfirmDialog: asking before leaving" 1
# The question pops in; a click on Leave before it has settled may land beside the button, so click until
# the game has gone.
for _ in $(seq 10); do
    click 170 560
    for _ in $(seq 10); do kill -0 "$game" 2>/dev/null || break 2; sleep 0.1; done
done
kill -0 "$game" 2>/dev/null && fail "Back on the main menu did not quit"
wait "$game" || fail "the game exited with $?"
game=""
[ "$(logged "\[Save Data\]")" -ge 1 ] || fail "quitting did not save"
"$tool" prefs-dump --data-dir "$data" | grep -q "^_isMute = False" || fail "the clicked sound switch was not stored"
if grep -E "^ERROR" "$log"; then fail "errors in the log"; fi

# --- the files left behind.
prefs="$("$tool" prefs-dump --data-dir "$data")" || fail "prefs-dump failed"
grep -qx "lang = zh (encrypted)" <<<"$prefs" || fail "the stored language is not zh: $prefs"
stored_best="$(sed -nE 's/^_maxScore = ([0-9]+) \(encrypted\)$/\1/p' <<<"$prefs")"
[ "${stored_best:-0}" = "$best" ] || fail "stored best ${stored_best:-none}, the run logged best $best"
coins="$("$tool" save-dump --data-dir "$data" | grep -oE '"Coin" *: *[0-9]+' | head -1 | grep -oE '[0-9]+$' || true)"
run_coins=0
for c in $(grep -oE "run over: score [0-9]+, coins \+[0-9]+" "$log" | grep -oE '[0-9]+$'); do run_coins=$((run_coins + c)); done
[ "${coins:-0}" = "$((30 + run_coins))" ] ||
    fail "the save holds ${coins:-no} coins: 30 from the sign-in and $run_coins from the run expected"
echo "window play test passed ($shots aimed shots, best $best, $coins coins)"
