#!/usr/bin/env bash
# Soak: the sanitizer build plays a long stretch of simulated time headless with the built-in player,
# then the run is judged on four things:
#   - no AddressSanitizer, LeakSanitizer or UndefinedBehaviorSanitizer report (one log file per process);
#   - resident memory flat once warmed up: VmRSS is sampled every few seconds, and over the last third of
#     the run it may grow by no more than a small margin;
#   - every file left in the data folder reads: SaveData and SaveData.bak through `save-dump --check`,
#     prefs.json through `prefs-dump --check`, other *.json through `json-check`, analytics.jsonl line by
#     line, log.txt as UTF-8 text; no temporary of an unfinished write is left behind;
#   - the game quit by itself with exit code 0 after the frames asked for.
#
# usage: soak.sh BUILD_DIR [simulated minutes] [--out DIR]
# Environment: SOAK_DT (fixed step, default 1/30 s), SOAK_WINDOW (default 180x320: the small window keeps
# the software renderer cheap; layouts scale), SOAK_SAMPLE (seconds between samples, default 3),
# SOAK_RSS_MARGIN_KB / SOAK_RSS_MARGIN_PCT (allowed growth over the last third, default 4096 kB or 3 %,
# whichever is larger), SOAK_SEED (default 7).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$1"
minutes="${2:-60}"
out=""
[ "${3:-}" = "--out" ] && out="${4:-}"
dt="${SOAK_DT:-0.0333333333}"
window="${SOAK_WINDOW:-180x320}"
sample="${SOAK_SAMPLE:-3}"
margin_kb="${SOAK_RSS_MARGIN_KB:-4096}"
margin_pct="${SOAK_RSS_MARGIN_PCT:-3}"
seed="${SOAK_SEED:-7}"
game="$build/gaprush"
tool="$build/gaprush-tool"
[ -x "$game" ] && [ -x "$tool" ] || { echo "soak: no game or tool in $build" >&2; exit 2; }

if [ -z "$out" ]; then
    out="$(mktemp -d)"
    trap 'rm -rf "$out"' EXIT
fi
mkdir -p "$out"
data="$out/data"
rm -rf "$data" "$out"/san.* "$out/rss.tsv"
mkdir -p "$data"

frames="$(python3 -c "import sys; print(round(float(sys.argv[1]) * 60 / float(sys.argv[2])))" "$minutes" "$dt")"
echo "soak: $minutes simulated minutes = $frames frames of ${dt}s, window $window, seed $seed"

# A small quarantine so freed memory is reused after a few seconds: the default (256 MB) would keep
# growing the resident set for most of an hour and hide a real leak behind its own fill.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:quarantine_size_mb=16:log_path=$out/san.asan:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$out/san.ubsan:${UBSAN_OPTIONS:-}"
[ -f "$here/lsan.supp" ] && export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0:${LSAN_OPTIONS:-}"

SECONDS=0
"$game" --headless --autoplay --seed "$seed" --frames "$frames" --dt "$dt" --window "$window" \
    --data-dir "$data" >"$out/stdout.txt" 2>"$out/stderr.txt" &
pid=$!
printf 'seconds\trss_kb\n' >"$out/rss.tsv"
while kill -0 "$pid" 2>/dev/null; do
    rss="$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)"
    [ -n "$rss" ] && printf '%s\t%s\n' "$SECONDS" "$rss" >>"$out/rss.tsv"
    sleep "$sample"
done
set +e
wait "$pid"
code=$?
set -e
wall="$SECONDS"

failures=()
[ "$code" = 0 ] || failures+=("the game exited with code $code")
reports=("$out"/san.*)
if [ -e "${reports[0]}" ]; then
    failures+=("sanitizer reports: ${reports[*]}")
    for r in "${reports[@]}"; do echo "---- $r" >&2; head -40 "$r" >&2; done
fi
if grep -qE "^(==[0-9]+==ERROR|SUMMARY: (Address|Leak|UndefinedBehavior)Sanitizer)|runtime error:" "$out/stderr.txt"; then
    failures+=("sanitizer output on standard error")
fi

runs="$(grep -c "\[GamePanel\] run over: score" "$data/log.txt" 2>/dev/null || true)"
echo "soak: finished in ${wall}s of wall time, exit code $code, $runs runs played"

# Memory: the series, and growth over its last third.
if ! python3 - "$out/rss.tsv" "$margin_kb" "$margin_pct" <<'EOF'; then
import statistics, sys
rows = [line.split('\t') for line in open(sys.argv[1]).read().split('\n')[1:] if line]
series = [(float(t), int(kb)) for t, kb in rows]
margin_kb, margin_pct = int(sys.argv[2]), float(sys.argv[3])
if len(series) < 9:
    print(f"soak: only {len(series)} memory samples; too short to judge growth")
    sys.exit(0)
kb = [k for _, k in series]
tenth = max(1, len(kb) // 10)
summary = ", ".join(f"{series[i][0]:.0f}s {kb[i] / 1024:.1f}" for i in range(0, len(kb), tenth))
print(f"soak: VmRSS (MiB) every ~{len(kb) // min(10, len(kb))} samples: {summary}, end {kb[-1] / 1024:.1f}")
print(f"soak: VmRSS min {min(kb) / 1024:.1f} MiB, max {max(kb) / 1024:.1f} MiB, {len(kb)} samples")
last = kb[2 * len(kb) // 3:]
window = max(1, min(5, len(last) // 4))
begin, end = statistics.median(last[:window]), statistics.median(last[-window:])
allowed = max(margin_kb, begin * margin_pct / 100)
print(f"soak: last third {begin / 1024:.1f} -> {end / 1024:.1f} MiB (growth {(end - begin) / 1024:+.1f} MiB, "
      f"allowed {allowed / 1024:.1f} MiB)")
sys.exit(1 if end - begin > allowed else 0)
EOF
    failures+=("resident memory grew over the last third of the run")
fi

# Files left in the data folder.
check_file() {
    local f="$1" name
    name="$(basename "$f")"
    case "$name" in
        SaveData|SaveData.bak)
            local d="$out/check-save"
            rm -rf "$d"; mkdir -p "$d"; cp "$f" "$d/SaveData"
            "$tool" save-dump --check --data-dir "$d" >/dev/null 2>"$out/check.err" ;;
        prefs.json) "$tool" prefs-dump --check --data-dir "$data" >/dev/null 2>"$out/check.err" ;;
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
checked=0
while IFS= read -r -d '' f; do
    name="$(basename "$f")"
    case "$name" in
        .*.tmp.*) failures+=("a temporary of an unfinished write was left: $name"); continue ;;
        *.corrupt-*) failures+=("a file was set aside as damaged: $name"); continue ;;
    esac
    if check_file "$f"; then
        checked=$((checked + 1))
    else
        failures+=("$name does not read: $(head -c 300 "$out/check.err")")
    fi
done < <(find "$data" -type f -print0)
for required in SaveData prefs.json analytics.jsonl log.txt; do
    [ -f "$data/$required" ] || failures+=("no $required in the data folder")
done
echo "soak: $checked files in the data folder read cleanly"

if [ "${#failures[@]}" -gt 0 ]; then
    for f in "${failures[@]}"; do echo "FAIL: $f" >&2; done
    tail -15 "$data/log.txt" >&2 2>/dev/null || true
    exit 1
fi
echo "soak passed"
