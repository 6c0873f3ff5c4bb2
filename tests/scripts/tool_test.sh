#!/usr/bin/env bash
# gaprush-tool against real files: JSON checks, the configuration cipher and the dumps.
set -euo pipefail
build="$1"
tool="$build/gaprush-tool"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

printf '{"a": [1, 1.5E3, "x"]}' > "$tmp/good.json"
[ "$("$tool" json-check "$tmp/good.json")" = '{"a":[1,1500.0,"x"]}' ] || fail "json-check output"
printf '{"a": [1,' > "$tmp/bad.json"
if "$tool" json-check "$tmp/bad.json" 2>/dev/null; then fail "json-check accepted broken text"; fi

# The build's enciphered configuration deciphers to its plain source.
"$tool" config-decrypt "$build/assets/StreamingAssets/Config.json" | grep -q '"VersionCode": 1' \
    || fail "Config.json does not decipher to its source"
printf '{"TVMode": true}' > "$tmp/plain.json"
"$tool" config-encrypt "$tmp/plain.json" "$tmp/Config.json"
[ "$("$tool" config-decrypt "$tmp/Config.json")" = '{"TVMode": true}' ] || fail "config round trip"
printf 'garbage!' > "$tmp/garbage"
if "$tool" config-decrypt "$tmp/garbage" 2>/dev/null; then fail "garbage deciphered"; fi

mkdir -p "$tmp/data"
printf '{"_push_on":{"int":1}}' > "$tmp/data/prefs.json"
"$tool" prefs-dump --data-dir "$tmp/data" | grep -q '_push_on = 1 (int)' || fail "prefs-dump"
printf '{"ModGame":{"coin":5}}' > "$tmp/data/SaveData"
"$tool" save-dump --data-dir "$tmp/data" | grep -q '"coin": 5' || fail "save-dump"
# --check reads the files as they stand and fails on damage, leaving the folder as it was.
"$tool" save-dump --data-dir "$tmp/data" --check | grep -q '"coin": 5' || fail "save-dump --check"
"$tool" prefs-dump --data-dir "$tmp/data" --check >/dev/null || fail "prefs-dump --check"
mkdir -p "$tmp/bad"
printf '{"ModGame":{"coin":' > "$tmp/bad/SaveData"
printf '{"_push_on":{"int":1},"x":{"int":"7"}}' > "$tmp/bad/prefs.json"
for what in save-dump prefs-dump; do
    if "$tool" "$what" --data-dir "$tmp/bad" --check >/dev/null 2>&1; then fail "$what --check accepted damage"; fi
    if "$tool" "$what" --data-dir "$tmp/empty" --check >/dev/null 2>&1; then fail "$what --check without a file"; fi
done
[ "$(ls -A "$tmp/bad" | sort | tr '\n' ' ')" = "SaveData prefs.json " ] || fail "--check changed the folder"
# Bytes changed on the disk after the game wrote them: the digest beside the document tells.
digest() { sha256sum | cut -d' ' -f1; }
mkdir -p "$tmp/flipped"
printf '{"ModGame":{"Coin":84}}' > "$tmp/flipped/SaveData"
body="$(digest < "$tmp/flipped/SaveData")"
printf '%s\n%s\n' "$body" "$(printf '%s\n' "$body" | digest)" > "$tmp/flipped/SaveData.sum"
"$tool" save-dump --data-dir "$tmp/flipped" --check | grep -q '"Coin": 84' || fail "save-dump --check refused a good save"
printf '{"ModGame":{"Coin":94}}' > "$tmp/flipped/SaveData"
if "$tool" save-dump --data-dir "$tmp/flipped" --check >/dev/null 2>"$tmp/err"; then fail "save-dump --check accepted changed bytes"; fi
grep -q "is not what the game wrote" "$tmp/err" || fail "save-dump --check does not say why: $(cat "$tmp/err")"
if command -v zbarimg >/dev/null; then
    "$tool" qr "https://gaprush.example/s?id=7&x=中文" "$tmp/qr.png"
    [ "$(zbarimg -q --raw "$tmp/qr.png" 2>/dev/null)" = "https://gaprush.example/s?id=7&x=中文" ] || fail "qr does not decode"
fi
echo "tool tests passed"
