#!/usr/bin/env bash
# `cmake --install` into a temporary prefix: the binaries, the assets, the desktop entry and the icons
# land where a desktop expects them, and the installed game runs headless from there with the build tree
# out of its sight (it must find its assets beside its executable), drawing the main menu.
set -euo pipefail
build="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; [ -f "$tmp/data/log.txt" ] && tail -20 "$tmp/data/log.txt" >&2; exit 1; }
prefix="$tmp/prefix"

cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1 || { cat "$tmp/install.log" >&2; fail "install failed"; }
for f in bin/gaprush bin/gaprush-tool bin/gaprush-server share/applications/gaprush.desktop \
         share/gaprush/assets/Resources/Data.json share/gaprush/assets/StreamingAssets/Settings.json \
         share/gaprush/assets/StreamingAssets/Config.json share/gaprush/assets/Atlas/UI.png; do
    [ -e "$prefix/$f" ] || fail "$f was not installed"
done
for size in 48 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/gaprush.png"
    [ -s "$icon" ] || fail "no ${size}px icon"
    if command -v identify >/dev/null; then
        [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] || fail "the ${size}px icon has another size"
    fi
done

desktop="$prefix/share/applications/gaprush.desktop"
grep -qx "Exec=$prefix/bin/gaprush" "$desktop" || fail "the desktop entry does not start the installed game: $(grep ^Exec "$desktop")"
grep -qx "Icon=gaprush" "$desktop" || fail "the desktop entry names no icon"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the entry"
fi

# The installed game, moved to another prefix, reads its assets there: a language file that only the
# installed copy has decides its language.
mv "$prefix" "$tmp/moved"
prefix="$tmp/moved"
printf 'zht' >"$prefix/share/gaprush/assets/StreamingAssets/language.txt"
"$prefix/bin/gaprush" --version | grep -qx "gaprush [0-9]*\.[0-9]*\.[0-9]*" || fail "--version: $("$prefix/bin/gaprush" --version)"
printf '{"frame":50,"key":"Escape"}\n' >"$tmp/script.jsonl"
"$prefix/bin/gaprush" --headless --frames 90 --seed 1 --data-dir "$tmp/data" --script "$tmp/script.jsonl" \
    --screenshot "$tmp/shot.png" >/dev/null 2>&1 || fail "the installed game exited with $?"
grep -q "\[客户端\]初始化完成" "$tmp/data/log.txt" || fail "the installed game did not finish its start-up"
grep -q "使用StreamingAsset中的语言:zht" "$tmp/data/log.txt" || fail "the installed game did not read its own assets"
if grep -qiE "cannot (find|load|open)|missing" "$tmp/data/log.txt"; then
    fail "the installed game missed files: $(grep -iE "cannot (find|load|open)|missing" "$tmp/data/log.txt" | head -3)"
fi
[ -s "$tmp/shot.png" ] || fail "no screenshot"
if command -v convert >/dev/null; then
    # A drawn menu has many colours; a missing atlas leaves a few flat ones.
    colours="$(convert "$tmp/shot.png" -format '%k' info:)"
    [ "$colours" -gt 500 ] || fail "the installed game's screenshot has only $colours colours"
fi
"$prefix/bin/gaprush-tool" prefs-dump --check --data-dir "$tmp/data" >/dev/null || fail "the installed tool cannot read the preferences"
echo "install tests passed"
