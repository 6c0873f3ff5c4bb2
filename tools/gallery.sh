#!/usr/bin/env bash
# The screenshot gallery and the all-screens walk. The screens are data: tools/gallery/screens.txt, one
# line per screen (its name and the scripted steps that reach it from a fresh start; see the file's head).
#
#   tools/gallery.sh [options] [NAME...]   one headless run per screen and language on a fresh save with
#                                          a fixed seed; writes OUT/<lang>/<NAME>.png (all screens when no
#                                          NAME is given) and OUT/README.md, the pictures side by side
#   tools/gallery.sh --walk [options]      one headless run per language through every screen in turn
#                                          (a fresh main menu between screens); no pictures unless --shots
#   tools/gallery.sh --script NAME         prints the script of one screen (or of the walk: --walk --script)
#
# Options: --game PATH (default build/gaprush), --out DIR (default docs/gallery), --langs "zh zht en",
# --jobs N (parallel runs, default 4), --list FILE (default tools/gallery/screens.txt), --shots DIR (the
# walk's pictures), --update DIR (files copied into every run's data folder Update/, as downloaded
# replacements of assets: "UI_!_ShopDialog" for the layout UI/ShopDialog), --set KEY=VALUE (a setting
# for every run, e.g. --set tvMode=true for the TV build's screens), --keep (keep the runs' data
# folders and logs in build/gallery-runs/).
#
# After the steps of each screen the run checks that every shown control is the one a tap at its middle
# reaches. Every run's log is checked for a text key without a text, a sprite missing from its atlas and a
# script step that failed (a screen that did not open, a button that was not there, a control a tap does
# not reach); the faults are listed after the name of their screen and the exit code is 1 when there are
# any.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

GAME="$ROOT/build/gaprush"
OUT="$ROOT/docs/gallery"
LANGS="zh zht en"
JOBS=4
LIST="$ROOT/tools/gallery/screens.txt"
WALK=0
PRINT_SCRIPT=0
SHOTS=""
UPDATE=""
KEEP=0
SETTINGS=""
NAMES=()

die() { printf 'gallery: %s\n' "$*" >&2; exit 2; }

while [ $# -gt 0 ]; do
    case "$1" in
        --game) GAME="${2:?}"; shift ;;
        --out) OUT="${2:?}"; shift ;;
        --langs) LANGS="${2:?}"; shift ;;
        --jobs) JOBS="${2:?}"; shift ;;
        --list) LIST="${2:?}"; shift ;;
        --shots) SHOTS="${2:?}"; shift ;;
        --update) UPDATE="${2:?}"; shift ;;
        --set) SETTINGS="$SETTINGS ${2:?}"; shift ;;
        --walk) WALK=1 ;;
        --script) PRINT_SCRIPT=1 ;;
        --keep) KEEP=1 ;;
        -h|--help) awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "${BASH_SOURCE[0]}"; exit 0 ;;
        -*) die "unknown option $1" ;;
        *) NAMES+=("$1") ;;
    esac
    shift
done
[ -f "$LIST" ] || die "no screen list $LIST"
[ -z "$UPDATE" ] || [ -d "$UPDATE" ] || die "no folder $UPDATE"
[ -z "$UPDATE" ] || UPDATE="$(cd "$UPDATE" && pwd)"

# The screen names of the list, in order.
list_names() { awk '!/^[ \t]*(#|$)/ && $1 !~ /^@/ { print $1 }' "$LIST"; }

# make_script SHOTDIR NAME...: the JSON-lines script that visits the named screens in turn (a fresh main
# menu before each but the first), with a screenshot SHOTDIR/NAME.png after each when SHOTDIR is set,
# and a quit at the end.
make_script() {
    local shots="$1"
    shift
    awk -v names="$*" -v shots="$shots" '
        function fail(msg) { printf "gallery: %s: %s\n", FILENAME, msg > "/dev/stderr"; bad = 1; exit 2 }
        function emit(member, value) { printf "{\"frame\":%d,\"%s\":%s}\n", frame, member, value; frame += 2 }
        function quoted(s) { return "\"" s "\"" }
        function step(token, verb, arg, xy) {
            if (token ~ /^@/) {
                if (!(token in macro)) fail("no macro " token)
                if (++depth > 20) fail("macro " token " uses itself")
                expand(macro[token])
                depth--
                return
            }
            verb = substr(token, 1, index(token, ":") - 1)
            arg = substr(token, index(token, ":") + 1)
            if (verb == "" || arg == "" || arg ~ /["\\]/) fail("bad step \"" token "\"")
            if (verb == "wait") {
                if (arg !~ /^[0-9]+$/) fail("wait needs frames: " token)
                frame += arg
            } else if (verb == "tap") {
                if (split(arg, xy, ",") != 2 || xy[1] !~ /^[0-9.]+$/ || xy[2] !~ /^[0-9.]+$/) fail("tap needs X,Y: " token)
                emit("tap", "[" xy[1] "," xy[2] "]")
            } else if (verb == "key" || verb == "press" || verb == "do" || verb == "expect") {
                if (verb == "expect") expects++
                emit(verb, quoted(arg))
            } else {
                fail("unknown step \"" token "\"")
            }
        }
        function expand(text, parts, n, i) {
            n = split(text, parts, /[ \t]+/)
            for (i = 1; i <= n; i++) if (parts[i] != "") step(parts[i])
        }
        /^[ \t]*(#|$)/ { next }
        $1 ~ /^@/ {
            if ($2 != "=") fail("a macro line reads \"@NAME = STEP...\": " $0)
            body = $0; sub(/^[^=]*=/, "", body); macro[$1] = body
            next
        }
        {
            if ($1 in steps) fail("screen " $1 " is listed twice")
            body = $0; sub(/^[ \t]*[^ \t]+/, "", body); steps[$1] = body
        }
        END {
            if (bad) exit 2
            n = split(names, wanted, " ")
            frame = 0
            for (i = 1; i <= n; i++) {
                name = wanted[i]
                if (!(name in steps)) fail("no screen " name)
                if (i > 1) { emit("do", quoted("menu")) }
                expects = 0
                expand(steps[name])
                if (expects == 0) fail("screen " name " has no expect step")
                emit("do", quoted("touch-check"))
                if (shots != "") emit("screenshot", quoted(shots "/" name ".png"))
                emit("do", quoted("focus-check"))
            }
            emit("quit", "true")
        }' "$LIST"
}

# log_faults LOG NAME...: the faults a run's log shows, one a line, each after the name of the screen it
# was seen on, a service the wiring left out among them (the run visits the named screens in turn, a fresh main menu between them).
log_faults() {
    local log="$1"
    shift
    awk -v names="$*" '
        BEGIN { n = split(names, screen, " "); at = 1 }
        /^script do: menu$|^ERROR script do failed: menu:/ { if (at < n) at++ }
        /没有找到相应的本地化字符串|has no sprite "|^WARNING atlas "[^"]*" not found|^ERROR script |was never provided/ {
            print "[" screen[at] "] " $0
        }' "$log"
}

# run_game LANG DATADIR SCRIPT: a headless run on a fresh save in LANG (the data folder's language file).
run_game() {
    local lang="$1" data="$2" script="$3"
    rm -rf "$data"
    mkdir -p "$data/Update"
    [ -n "$UPDATE" ] && cp -R "$UPDATE"/. "$data/Update/"
    printf '%s\n' "$lang" > "$data/Update/language"
    local last
    last="$(tail -1 "$script" | sed -E 's/^\{"frame":([0-9]+).*/\1/')"
    local sets=() kv
    for kv in $SETTINGS; do sets+=(--set "$kv"); done
    "$GAME" --headless --seed 7 --data-dir "$data" --script "$script" --frames "$((last + 60))" "${sets[@]}" \
        >/dev/null 2>&1
}

if [ "$PRINT_SCRIPT" = 1 ]; then
    if [ "$WALK" = 1 ]; then make_script "$SHOTS" $(list_names); else make_script "" "${NAMES[@]:?name a screen}"; fi
    exit 0
fi
[ -x "$GAME" ] || die "no game at $GAME (./dev build)"

WORK="$(mktemp -d)"
if [ "$KEEP" = 1 ]; then
    WORK="$ROOT/build/gallery-runs"
    rm -rf "$WORK"
    mkdir -p "$WORK"
else
    trap 'rm -rf "$WORK"' EXIT
fi

# One job: "LANG NAME" (a picture) or "LANG" (the walk). Writes WORK/<job>.faults.
run_job() {
    local lang="$1" name="${2:-}" id script shots=""
    if [ -n "$name" ]; then
        id="$lang-$name"
        mkdir -p "$WORK/$id"
        make_script "$WORK/$id" "$name" > "$WORK/$id.jsonl"
    else
        id="$lang-walk"
        [ -n "$SHOTS" ] && shots="$SHOTS/$lang" && mkdir -p "$shots"
        make_script "$shots" $(list_names) > "$WORK/$id.jsonl"
    fi
    script="$WORK/$id.jsonl"
    local faults="$WORK/$id.faults"
    : > "$faults"
    if ! run_game "$lang" "$WORK/$id.data" "$script"; then
        echo "the game exited with an error" >> "$faults"
    fi
    local log="$WORK/$id.data/log.txt"
    if [ ! -f "$log" ]; then
        echo "no log written" >> "$faults"
    else
        if [ -n "$name" ]; then log_faults "$log" "$name"; else log_faults "$log" $(list_names); fi >> "$faults"
        local wanted opened
        wanted="$(grep -c '"expect"' "$script" || true)"
        opened="$(grep -c '^script expect ok: ' "$log" || true)"
        [ "$wanted" = "$opened" ] || echo "$opened of $wanted expected screens seen" >> "$faults"
    fi
    if [ -n "$name" ]; then
        if [ -s "$WORK/$id/$name.png" ]; then
            mkdir -p "$OUT/$lang"
            mv "$WORK/$id/$name.png" "$OUT/$lang/$name.png"
        else
            echo "no picture written" >> "$faults"
        fi
    fi
    [ "$KEEP" = 1 ] || rm -rf "$WORK/$id.data" "$WORK/$id"
}
export -f run_job run_game make_script log_faults list_names
export GAME OUT WORK LIST SHOTS UPDATE KEEP SETTINGS

jobs_list() {
    local lang name
    for lang in $LANGS; do
        if [ "$WALK" = 1 ]; then
            echo "$lang"
        else
            for name in "${NAMES[@]}"; do echo "$lang $name"; done
        fi
    done
}

if [ "$WALK" = 0 ] && [ ${#NAMES[@]} -eq 0 ]; then
    mapfile -t NAMES < <(list_names)
    for lang in $LANGS; do rm -rf "${OUT:?}/$lang"; done
fi
# Every screen name must be in the list before anything runs.
make_script "" "${NAMES[@]:-$(list_names | head -1)}" > /dev/null || exit 2

start=$SECONDS
jobs_list | xargs -P "$JOBS" -L 1 bash -c 'run_job "$@"' _

status=0
for faults in "$WORK"/*.faults; do
    [ -s "$faults" ] || continue
    status=1
    printf 'FAULT %s:\n' "$(basename "$faults" .faults)"
    sed 's/^/    /' "$faults"
done

if [ "$WALK" = 0 ]; then
    # The pictures side by side, every screen in every language.
    {
        echo "# Screen gallery"
        echo
        echo "Written by \`./dev gallery\` (tools/gallery.sh) from tools/gallery/screens.txt: headless runs on a"
        echo "fresh save with a fixed seed, 540x960."
        echo
        printf '| screen |'; for lang in $LANGS; do printf ' %s |' "$lang"; done; echo
        printf '|---|'; for lang in $LANGS; do printf -- '---|'; done; echo
        for name in $(list_names); do
            printf '| %s |' "$name"
            for lang in $LANGS; do
                if [ -f "$OUT/$lang/$name.png" ]; then
                    printf ' <img src="%s/%s.png" width="180"> |' "$lang" "$name"
                else
                    printf ' |'
                fi
            done
            echo
        done
    } > "$OUT/README.md"
    echo "gallery: $(jobs_list | wc -l) pictures in $OUT in $((SECONDS - start)) s"
else
    echo "walk: $(list_names | wc -l) screens in $(echo $LANGS | wc -w) languages in $((SECONDS - start)) s"
fi
[ "$status" = 0 ] || echo "gallery: faults found (above)" >&2
exit "$status"
