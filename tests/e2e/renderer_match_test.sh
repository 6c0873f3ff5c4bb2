#!/usr/bin/env bash
# The accelerated renderers draw what the software one draws: every screen of the gallery's list (the wave
# effect included), drawn headless on the same frames with SDL's "opengl" and "opengles2" drivers in a
# hidden window under Xvfb (Mesa), matches the software renderer's picture within a small per-pixel
# tolerance. Android draws through OpenGL ES 2, so this is the check that phones see the tested picture.
# Skipped (exit 0 with a note) when Xvfb or ImageMagick is missing, or when the display has no GL.
set -euo pipefail
build="$1"
src="$2"
for program in Xvfb compare; do
    command -v "$program" >/dev/null || { echo "SKIP: $program missing"; exit 0; }
done
tmp="$(mktemp -d)"
source "$(dirname "${BASH_SOURCE[0]}")/support/window.sh"
xvfb=""
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$tmp"' EXIT
# gallery ARGS...: the screen gallery in English; its list of faults is shown when it finds any.
gallery() {
    "$src/tools/gallery.sh" "$@" --langs en --jobs 3 > "$tmp/gallery.out" ||
        { cat "$tmp/gallery.out"; echo "FAIL: the gallery ($*) found faults"; exit 1; }
}
start_xvfb

# A channel may differ by this much (rounding of blends and filtered scaling differ between back ends);
# a picture may have this share of its pixels beyond it: GL filters rotated sprites (the wheel's prizes,
# burst fragments) linearly where SDL's software rotation does not, which moves up to 1.8% of a frame's
# pixels; a missing or wrongly blended sprite moves far more.
fuzz="6%"
max_share_permille=25
# The saved-card note prints the run's own data folder, a new temporary name each run; today's board
# lists its run with the time of day it ended, which moves on between the galleries.
varying=" share-saved.png today-list.png "

# gallery.sh runs "$GAME --headless ..."; the wrapper adds the renderer.
for renderer in opengl opengles2; do
    printf '#!/bin/sh\nexec "%s" --renderer %s "$@"\n' "$build/gaprush" "$renderer" > "$tmp/game-$renderer"
    chmod +x "$tmp/game-$renderer"
    "$tmp/game-$renderer" --headless --frames 1 --data-dir "$tmp/probe-$renderer" >/dev/null 2>&1 || true
    if ! grep -q "renderer: $renderer (headless)" "$tmp/probe-$renderer/log.txt" 2>/dev/null; then
        echo "SKIP: the display offers no $renderer renderer"
        exit 0
    fi
done

gallery --game "$build/gaprush" --out "$tmp/software"
failures=0
compared=0
for renderer in opengl opengles2; do
    gallery --game "$tmp/game-$renderer" --out "$tmp/$renderer"
    for reference in "$tmp"/software/en/*.png; do
        name="$(basename "$reference")"
        [[ "$varying" == *" $name "* ]] && continue
        picture="$tmp/$renderer/en/$name"
        [ -f "$picture" ] || { echo "FAIL: $renderer drew no $name"; failures=$((failures + 1)); continue; }
        pixels=$(identify -format '%[fx:w*h]' "$reference")
        differing=$(compare -metric AE -fuzz "$fuzz" "$reference" "$picture" /dev/null 2>&1 || true)
        differing=${differing%% *}
        compared=$((compared + 1))
        echo "$((differing * 1000 / pixels)) permille $renderer $name" >> "$tmp/shares"
        if [ $((differing * 1000)) -gt $((pixels * max_share_permille)) ]; then
            echo "FAIL: $renderer $name: $differing of $pixels pixels differ by more than $fuzz"
            failures=$((failures + 1))
        fi
    done
done
echo "largest differences (permille of pixels beyond $fuzz):"
sort -rn "$tmp/shares" | head -4
[ "$compared" -ge 60 ] || { echo "FAIL: only $compared pictures compared"; exit 1; }
[ "$failures" -eq 0 ] || exit 1
echo "renderers match: $compared pictures of opengl and opengles2 against software"
