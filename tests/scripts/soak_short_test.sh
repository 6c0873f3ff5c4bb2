#!/usr/bin/env bash
# A short soak of the build under test: three simulated minutes with the built-in player, after which the
# game must have quit cleanly and every file it left in the data folder must read. (`./dev soak` is the
# long form, with the sanitizer build.)
set -euo pipefail
SOAK_SAMPLE=1 exec bash "$(dirname "${BASH_SOURCE[0]}")/release/soak.sh" "$1" 3
