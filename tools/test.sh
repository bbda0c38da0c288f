#!/usr/bin/env bash
# Installs what is missing, builds the debug game with its tests and runs every test.
# With --sanitize it uses the AddressSanitizer + UndefinedBehaviorSanitizer build instead.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=debug
[ "${1:-}" = "--sanitize" ] && preset=asan
bash tools/deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset" -j "$(nproc)" --output-on-failure
