#!/usr/bin/env bash
# The dev script's own promises, on a copy of it whose tools are stand-ins that record their calls:
# `./dev run` without a display says so in one line, suggests --headless and starts no build; `./dev run`
# builds only the game's targets and passes the game its arguments; installing packages without root and
# without sudo says so plainly and runs no installer.
set -euo pipefail
source_dir="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() {
    echo "FAIL: $*" >&2
    for f in "$tmp"/*.out "$tmp"/calls; do [ -f "$f" ] && { echo "--- $f" >&2; cat "$f" >&2; }; done
    exit 1
}

root="$tmp/root"
mkdir -p "$root/build" "$tmp/bin"
cp "$source_dir/dev" "$root/dev"
# Stand-ins: each records its arguments; dpkg-query answers as $INSTALLED says.
for tool in cmake apt-get sudo; do
    printf '#!/bin/sh\necho "%s $*" >>"%s/calls"\n' "$tool" "$tmp" >"$tmp/bin/$tool"
done
cat >"$tmp/bin/dpkg-query" <<'EOF'
#!/bin/sh
[ "$INSTALLED" = yes ] && printf 'install ok installed'
exit 0
EOF
printf '#!/bin/sh\necho 1000\n' >"$tmp/bin/id"
printf '#!/bin/sh\necho "game $*" >>"%s/calls"\n' "$tmp" >"$root/build/gaprush"
chmod +x "$tmp/bin"/* "$root/build/gaprush"
# The few real programs the script needs besides its stand-ins (no sudo among them).
for program in dirname grep nproc; do ln -s "$(command -v "$program")" "$tmp/bin/$program"; done
dev() { env -i HOME="$HOME" PATH="$tmp/bin" "$@"; }

# --- no display: one line naming --headless, an exit code that says it failed, nothing built.
: >"$tmp/calls"
if dev INSTALLED=yes "$BASH" "$root/dev" run >"$tmp/nodisplay.out" 2>&1; then fail "./dev run without a display succeeded"; fi
[ "$(wc -l <"$tmp/nodisplay.out")" = 1 ] || fail "more than one line without a display"
grep -q -- "--headless" "$tmp/nodisplay.out" || fail "no --headless suggestion"
grep -qi "display" "$tmp/nodisplay.out" || fail "the line does not say the display is missing"
[ ! -s "$tmp/calls" ] || fail "something was built or started without a display"
# Asked for a headless run, it needs none.
dev INSTALLED=yes "$BASH" "$root/dev" run -- --headless --frames 1 >"$tmp/headless.out" 2>&1 ||
    fail "./dev run -- --headless failed without a display"
grep -qx "game --headless --frames 1" "$tmp/calls" || fail "the headless game was not started"

# --- with a display: only the game's targets are built, then the game gets its arguments.
: >"$tmp/calls"
dev INSTALLED=yes DISPLAY=:99 "$BASH" "$root/dev" run -- --seed 3 >"$tmp/run.out" 2>&1 || fail "./dev run failed"
builds="$(grep "^cmake --build" "$tmp/calls" || true)"
[ "$(wc -l <<<"$builds")" = 1 ] || fail "expected one build: $builds"
grep -q -- "--target gaprush gaprush-assets gaprush-config$" <<<"$builds" || fail "not only the game's targets: $builds"
[ "$(tail -1 "$tmp/calls")" = "game --seed 3" ] || fail "the game did not get its arguments last"

# --- packages missing, not root, no sudo: said plainly, nothing installed.
: >"$tmp/calls"
rm "$tmp/bin/sudo"
if dev INSTALLED=no "$BASH" "$root/dev" setup >"$tmp/nosudo.out" 2>&1; then fail "setup without root or sudo succeeded"; fi
grep -q "needs root" "$tmp/nosudo.out" || fail "no word that root is needed"
grep -q "sudo is not installed" "$tmp/nosudo.out" || fail "no word that sudo is missing"
grep -q "libsdl2-dev" "$tmp/nosudo.out" || fail "the missing packages are not named"
[ ! -s "$tmp/calls" ] || fail "an installer ran"
echo "dev script tests passed"
