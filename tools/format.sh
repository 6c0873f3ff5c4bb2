#!/usr/bin/env bash
# Formats the repository's C++ with its own .clang-format (clang-format 14, Debian 12's), or with
# --check lists every file that differs and fails. Tracked files and new ones not ignored by git.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
FORMAT="${CLANG_FORMAT:-clang-format-14}"
command -v "$FORMAT" >/dev/null || { echo "format: $FORMAT is not installed (./dev setup installs it)" >&2; exit 2; }

mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' | while read -r f; do
    [ -f "$f" ] && echo "$f"; done)

if [ "${1:-}" = "--check" ]; then
    mapfile -t drifted < <(printf '%s\0' "${files[@]}" |
        xargs -0 -P "$(nproc)" -n 20 "$FORMAT" --dry-run 2>&1 | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning:.*/\1/p' | sort -u)
    if [ "${#drifted[@]}" -gt 0 ]; then
        printf 'not formatted: %s\n' "${drifted[@]}" >&2
        echo "format: ${#drifted[@]} of ${#files[@]} files differ from .clang-format; ./dev format fixes them" >&2
        exit 1
    fi
    echo "format: ${#files[@]} files match .clang-format"
else
    printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 20 "$FORMAT" -i
    echo "format: ${#files[@]} files formatted"
fi
