#!/usr/bin/env bash
# Two copies of the game on one data folder: while the first runs, a second one says in one line that the
# game is already running and exits without touching any file there; once the first is gone (even by
# kill -9), the folder starts again normally.
set -euo pipefail
build="$1"
game="$build/gaprush"
tmp="$(mktemp -d)"
first=""
cleanup() { [ -n "$first" ] && kill -9 "$first" 2>/dev/null; rm -rf "$tmp"; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; [ -f "$tmp/data/log.txt" ] && tail -20 "$tmp/data/log.txt" >&2; exit 1; }
# Every file of the folder with its size, time and content digest.
snapshot() { (cd "$tmp/data" && find . -type f -printf '%P %s %T@ ' -exec md5sum {} \; | sort); }

"$game" --headless --frames 100000000 --data-dir "$tmp/data" --seed 1 >/dev/null 2>&1 &
first=$!
for _ in $(seq 300); do grep -q "\[客户端\]初始化完成" "$tmp/data/log.txt" 2>/dev/null && break; sleep 0.1; done
grep -q "\[客户端\]初始化完成" "$tmp/data/log.txt" || fail "the first copy did not start"
# The first copy writes its own files now and then: it is stopped (still holding the folder) while the
# second one runs, so any change is the second copy's.
kill -STOP "$first"
before="$(snapshot)"

set +e
"$game" --headless --frames 60 --data-dir "$tmp/data" >"$tmp/out" 2>"$tmp/err"; code=$?
set -e
[ "$code" = 1 ] || fail "the second copy exited with $code"
[ "$(wc -l < "$tmp/err")" = 1 ] || fail "the second copy printed $(wc -l < "$tmp/err") lines: $(cat "$tmp/err")"
grep -q "already running" "$tmp/err" || fail "the second copy did not say why: $(cat "$tmp/err")"
[ "$(snapshot)" = "$before" ] || fail "the second copy changed the data folder"
kill -CONT "$first"
kill -0 "$first" 2>/dev/null || fail "the first copy did not survive the second"

kill -9 "$first"; wait "$first" 2>/dev/null || true; first=""
"$game" --headless --frames 60 --data-dir "$tmp/data" >/dev/null 2>&1 || fail "a killed copy left the folder locked"
echo "second copy tests passed"
