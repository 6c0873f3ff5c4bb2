#!/usr/bin/env bash
# The tree stays formatted: every C++ file matches .clang-format (./dev format fixes drift).
set -euo pipefail
exec "$2/tools/format.sh" --check
