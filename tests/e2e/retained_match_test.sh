#!/usr/bin/env bash
# Retained drawing shows what drawing every frame whole shows: every screen of the gallery's list, drawn
# headless on the same frames once as the game draws (idle frames presented again, still bottoms kept,
# play drawn straight into the window) and once with --full-redraw, gives the same picture. A drawable
# that animates inside Draw without changing its signature would freeze in the first and not the second.
# Skipped (exit 0 with a note) when ImageMagick is missing.
set -euo pipefail
build="$1"
src="$2"
command -v compare >/dev/null || { echo "SKIP: compare missing"; exit 0; }
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
# gallery ARGS...: the screen gallery in English; its list of faults is shown when it finds any.
gallery() {
    "$src/tools/gallery.sh" "$@" --langs en --jobs 3 > "$tmp/gallery.out" ||
        { cat "$tmp/gallery.out"; echo "FAIL: the gallery ($*) found faults"; exit 1; }
}

# The saved-card note prints the run's own data folder, a new temporary name each run; today's board
# lists its run with the time of day it ended, which moves on between the two galleries.
varying=" share-saved.png today-list.png "
printf '#!/bin/sh\nexec "%s" --full-redraw "$@"\n' "$build/gaprush" > "$tmp/game-full"
chmod +x "$tmp/game-full"

gallery --game "$build/gaprush" --out "$tmp/retained"
gallery --game "$tmp/game-full" --out "$tmp/full"
failures=0
compared=0
for reference in "$tmp"/full/en/*.png; do
    name="$(basename "$reference")"
    [[ "$varying" == *" $name "* ]] && continue
    picture="$tmp/retained/en/$name"
    [ -f "$picture" ] || { echo "FAIL: retained drawing drew no $name"; failures=$((failures + 1)); continue; }
    # Exact: both draw the same calls on the same renderer, only from different starting pixels.
    differing=$(compare -metric AE "$reference" "$picture" /dev/null 2>&1 || true)
    differing=${differing%% *}
    compared=$((compared + 1))
    if [ "$differing" != "0" ]; then
        echo "FAIL: $name: $differing pixels differ between retained and full drawing"
        failures=$((failures + 1))
    fi
done
[ "$compared" -ge 30 ] || { echo "FAIL: only $compared pictures compared"; exit 1; }
[ "$failures" -eq 0 ] || exit 1
echo "retained drawing matches full drawing: $compared pictures"
