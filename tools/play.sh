#!/usr/bin/env bash
# Installs what is missing, builds the release game and starts it. Extra arguments go to haulroad.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target haulroad
exec ./build/release/app/haulroad "$@"
