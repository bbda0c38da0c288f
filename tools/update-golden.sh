#!/usr/bin/env bash
# Regenerates the golden images in tests/golden/ from the debug build: run it after a deliberate change
# of the look, then open every picture before committing them.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build --preset debug -j4 --target app_golden_tests
HAULROAD_UPDATE_GOLDEN=1 ./build/debug/tests/app_golden_tests "$@"
echo "written: tests/golden/ ($(ls tests/golden | wc -l) pictures)"
