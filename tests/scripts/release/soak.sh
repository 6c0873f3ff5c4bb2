#!/usr/bin/env bash
# Soak: the sanitizer build plays a long stretch of simulated time headless with the built-in player,
# then the run is judged on four things:
#   - no AddressSanitizer, LeakSanitizer or UndefinedBehaviorSanitizer report (one log file per process);
#   - resident memory flat once warmed up: VmRSS is sampled every few seconds, and over the last third of
#     the run it may grow by no more than a small margin; the peak (the process's own high-water mark,
#     VmHWM, which also holds what happened between samples) is reported beside it, and judged against
#     SOAK_PEAK_MB when that is set. AddressSanitizer's own allocator (quarantine,
#     size-class regions, stack depot) moves the resident set by itself, so with --plain BUILD the same
#     game, seed and frames also run in the plain build beside it, and that series is the one judged;
#     the sanitizer build's series is reported as well;
#   - every file left in the data folder reads: SaveData and SaveData.bak through `save-dump --check`,
#     prefs.json and prefs.json.bak through `prefs-dump --check` (each beside the digests the game
#     recorded, so a generation changed on the disk fails), other *.json through `json-check`,
#     analytics.jsonl line by line, log.txt as UTF-8 text; no temporary of an unfinished write and no
#     set-aside damaged file;
#   - each game quit by itself with exit code 0 after the frames asked for.
#
# usage: soak.sh BUILD_DIR [simulated minutes] [--plain PLAIN_BUILD_DIR] [--out DIR]
# Environment: SOAK_DT (fixed step, default 1/30 s), SOAK_WINDOW (default 180x320: the small window keeps
# the software renderer cheap; layouts scale), SOAK_SAMPLE (seconds between samples, default 3),
# SOAK_RSS_MARGIN_KB / SOAK_RSS_MARGIN_PCT (allowed growth over the last third, default 4096 kB or 3 %,
# whichever is larger), SOAK_SEED (default 7), SOAK_PEAK_MB (a ceiling on the judged series' peak; none
# by default).
set -euo pipefail
build="$1"
shift
minutes=60
plain=""
out=""
while [ $# -gt 0 ]; do
    case "$1" in
        --plain) plain="$2"; shift ;;
        --out) out="$2"; shift ;;
        *) minutes="$1" ;;
    esac
    shift
done
dt="${SOAK_DT:-0.0333333333}"
window="${SOAK_WINDOW:-180x320}"
sample="${SOAK_SAMPLE:-3}"
margin_kb="${SOAK_RSS_MARGIN_KB:-4096}"
margin_pct="${SOAK_RSS_MARGIN_PCT:-3}"
seed="${SOAK_SEED:-7}"
for b in "$build" $plain; do
    [ -x "$b/gaprush" ] && [ -x "$b/gaprush-tool" ] || { echo "soak: no game or tool in $b" >&2; exit 2; }
done
tool="$build/gaprush-tool"

if [ -z "$out" ]; then
    out="$(mktemp -d)"
    trap 'rm -rf "$out"' EXIT
fi
mkdir -p "$out"
rm -rf "$out"/data "$out"/data-plain "$out"/san.* "$out"/rss*.tsv

frames="$(python3 -c "import sys; print(round(float(sys.argv[1]) * 60 / float(sys.argv[2])))" "$minutes" "$dt")"
echo "soak: $minutes simulated minutes = $frames frames of ${dt}s, window $window, seed $seed"

# A small quarantine so freed memory is reused after a few seconds rather than piling up to 256 MB.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:quarantine_size_mb=16:log_path=$out/san.asan:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$out/san.ubsan:${UBSAN_OPTIONS:-}"

names=() pids=() datas=()
start_game() {  # NAME BUILD DATA
    mkdir -p "$3"
    "$2/gaprush" --headless --autoplay --seed "$seed" --frames "$frames" --dt "$dt" --window "$window" \
        --data-dir "$3" >"$out/$1.stdout" 2>"$out/$1.stderr" &
    names+=("$1") pids+=("$!") datas+=("$3")
    printf 'seconds\trss_kb\thwm_kb\n' >"$out/rss-$1.tsv"
}
SECONDS=0
# Series are named by build folder.
start_game "$(basename "$build")" "$build" "$out/data"
[ -n "$plain" ] && start_game "$(basename "$plain")-plain" "$plain" "$out/data-plain"
while :; do
    alive=0
    for i in "${!pids[@]}"; do
        rss="$(awk '/^VmRSS:/ {r = $2} /^VmHWM:/ {h = $2} END {if (r != "") print r "\t" h}' \
            "/proc/${pids[$i]}/status" 2>/dev/null || true)"
        if [ -n "$rss" ] && kill -0 "${pids[$i]}" 2>/dev/null; then
            printf '%s\t%s\n' "$SECONDS" "$rss" >>"$out/rss-${names[$i]}.tsv"
            alive=1
        fi
    done
    [ "$alive" = 1 ] || break
    sleep "$sample"
done
failures=()
for i in "${!pids[@]}"; do
    set +e
    wait "${pids[$i]}"
    code=$?
    set -e
    [ "$code" = 0 ] || failures+=("the ${names[$i]} game exited with code $code")
done
wall="$SECONDS"

reports=("$out"/san.*)
if [ -e "${reports[0]}" ]; then
    failures+=("sanitizer reports: ${reports[*]}")
    for r in "${reports[@]}"; do echo "---- $r" >&2; head -40 "$r" >&2; done
fi
if grep -qE "^(==[0-9]+==ERROR|SUMMARY: (Address|Leak|UndefinedBehavior)Sanitizer)|runtime error:" "$out"/*.stderr; then
    failures+=("sanitizer output on standard error")
fi
runs="$(grep -c "\[GamePanel\] run over: score" "$out/data/log.txt" 2>/dev/null || true)"
echo "soak: finished in ${wall}s of wall time, $runs runs played"

# Memory: each series, and the growth over the last third of the judged one.
judged="${names[0]}"
[ -n "$plain" ] && judged="${names[1]}"
for name in "${names[@]}"; do
    if ! python3 - "$out/rss-$name.tsv" "$name" "$margin_kb" "$margin_pct" "$([ "$name" = "$judged" ] && echo judge || echo report)" "${SOAK_PEAK_MB:-}" <<'EOF'; then
import statistics, sys
path, name, margin_kb, margin_pct, mode = sys.argv[1], sys.argv[2], int(sys.argv[3]), float(sys.argv[4]), sys.argv[5]
peak_limit_mb = float(sys.argv[6]) if sys.argv[6] else None
rows = [line.split('\t') for line in open(path).read().split('\n')[1:] if line]
series = [(float(t), int(kb)) for t, kb, *_ in rows]
peak_kb = max((int(r[2]) for r in rows if len(r) > 2 and r[2]), default=0)
if peak_kb:
    over = mode == "judge" and peak_limit_mb is not None and peak_kb / 1024 > peak_limit_mb
    limit = f", ceiling {peak_limit_mb:.0f} MiB" if peak_limit_mb is not None and mode == "judge" else ""
    print(f"soak: {name}: peak {peak_kb / 1024:.1f} MiB (VmHWM){limit}")
    if over:
        print(f"soak: {name}: the peak is over the ceiling")
        sys.exit(1)
if len(series) < 9:
    print(f"soak: {name}: only {len(series)} memory samples; too short to judge growth")
    sys.exit(0)
kb = [k for _, k in series]
step = max(1, len(kb) // 10)
summary = ", ".join(f"{series[i][0]:.0f}s {kb[i] / 1024:.1f}" for i in range(0, len(kb), step))
print(f"soak: {name}: VmRSS MiB at {summary}, end {kb[-1] / 1024:.1f} ({len(kb)} samples, "
      f"min {min(kb) / 1024:.1f}, max {max(kb) / 1024:.1f})")
last = kb[2 * len(kb) // 3:]
window = max(1, min(5, len(last) // 4))
begin, end = statistics.median(last[:window]), statistics.median(last[-window:])
allowed = max(margin_kb, begin * margin_pct / 100)
verdict = "judged" if mode == "judge" else "reported only"
print(f"soak: {name}: last third {begin / 1024:.1f} -> {end / 1024:.1f} MiB (growth {(end - begin) / 1024:+.1f} MiB, "
      f"allowed {allowed / 1024:.1f} MiB, {verdict})")
sys.exit(1 if mode == "judge" and end - begin > allowed else 0)
EOF
        failures+=("resident memory of the $name game grew over the last third of the run or peaked over its ceiling")
    fi
done

# Files left in the data folders.
check_file() {  # FILE DATA_DIR
    local f="$1" name
    name="$(basename "$f")"
    case "$name" in
        SaveData|SaveData.bak|prefs.json|prefs.json.bak)
            # Each generation alone in a folder with the digests, so it is judged as the game would.
            local d="$out/check-kept" kept="${name%.bak}" dump=save-dump
            [ "$kept" = prefs.json ] && dump=prefs-dump
            rm -rf "$d"; mkdir -p "$d"; cp "$f" "$d/$kept"
            [ -f "$2/$kept.sum" ] && cp "$2/$kept.sum" "$d/"
            "$tool" "$dump" --check --data-dir "$d" >/dev/null 2>"$out/check.err" ;;
        *.jsonl) python3 -c '
import json, sys
for n, line in enumerate(open(sys.argv[1], encoding="utf-8"), 1):
    try: json.loads(line)
    except ValueError as e: sys.exit(f"line {n}: {e}")' "$f" 2>"$out/check.err" ;;
        *.json) "$tool" json-check "$f" >/dev/null 2>"$out/check.err" ;;
        log.txt) python3 -c '
import sys
text = open(sys.argv[1], "rb").read().decode("utf-8")
if "\0" in text or not text.endswith("\n"): sys.exit("not line text")' "$f" 2>"$out/check.err" ;;
        *) return 0 ;;
    esac
}
for data in "${datas[@]}"; do
    checked=0
    while IFS= read -r -d '' f; do
        name="$(basename "$f")"
        case "$name" in
            .*.tmp.*) failures+=("a temporary of an unfinished write was left: $f"); continue ;;
            *.corrupt-*) failures+=("a file was set aside as damaged: $f"); continue ;;
        esac
        if check_file "$f" "$data"; then
            checked=$((checked + 1))
        else
            failures+=("$f does not read: $(head -c 300 "$out/check.err")")
        fi
    done < <(find "$data" -type f -print0)
    for required in SaveData prefs.json analytics.jsonl log.txt; do
        [ -f "$data/$required" ] || failures+=("no $required in $data")
    done
    echo "soak: $checked files in $(basename "$data") read cleanly"
done
if [ -n "$plain" ] && ! diff <(grep -oE "run over: .*" "$out/data/log.txt") \
        <(grep -oE "run over: .*" "$out/data-plain/log.txt") >/dev/null; then
    echo "soak: note: the plain build played other runs than the sanitizer build with the same seed"
fi

if [ "${#failures[@]}" -gt 0 ]; then
    for f in "${failures[@]}"; do echo "FAIL: $f" >&2; done
    tail -15 "$out/data/log.txt" >&2 2>/dev/null || true
    exit 1
fi
echo "soak passed"
