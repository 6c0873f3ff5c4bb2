#!/usr/bin/env bash
# A short crash campaign on the build under test: six kills at seeded random moments of play, each
# followed by a start that must read exactly what was saved before the kill. (`./dev crashtest` runs
# more rounds.)
set -euo pipefail
CRASH_MAX_DELAY_MS=2500 exec bash "$(dirname "${BASH_SOURCE[0]}")/release/crashtest.sh" "$1" 6 5
