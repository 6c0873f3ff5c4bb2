#!/usr/bin/env bash
# Every test binary run whole, as a developer runs one, each with a temporary folder of its own: all its
# tests pass together (no state of one test leaks into the next), and nothing is left in that folder.
set -euo pipefail
build="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

pids=()
names=()
for binary in "$build"/tests/test-*; do
    [ -f "$binary" ] && [ -x "$binary" ] || continue
    name="$(basename "$binary")"
    mkdir -p "$tmp/$name/tmp"
    TMPDIR="$tmp/$name/tmp" "$binary" --gtest_brief=1 >"$tmp/$name/out" 2>&1 &
    pids+=("$!")
    names+=("$name")
done
[ "${#names[@]}" -gt 0 ] || { echo "FAIL: no test binary in $build/tests" >&2; exit 1; }

failed=0
for i in "${!pids[@]}"; do
    name="${names[$i]}"
    if ! wait "${pids[$i]}"; then
        echo "FAIL: $name run whole:" >&2
        grep -E '^\[  FAILED  \]|Failure' "$tmp/$name/out" | head -20 >&2
        failed=1
    fi
    left="$(ls -A "$tmp/$name/tmp")"
    if [ -n "$left" ]; then
        echo "FAIL: $name left in TMPDIR: $(echo $left | head -c 400)" >&2
        failed=1
    fi
done
[ "$failed" = 0 ] || exit 1
echo "${#names[@]} test binaries passed whole and left nothing behind"
