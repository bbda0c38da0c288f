#!/usr/bin/env bash
# Regenerates the golden images in tests/golden/ from the debug build, after a deliberate change of
# the look; open every picture before committing them.
#  - the shots listed in tests/golden/shots.txt, rendered with `haulroad screenshot`;
#  - the world shots of tests/app/GoldenImageTest.cpp (levels by day, night and rain, the cow level,
#    free drive, the garage with each truck), written by that test.
# Usage: tools/update-golden.sh [NAME...]   (default: every shot)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
cmake --build --preset debug -j3 --target haulroad app_golden_tests
haulroad="$root/build/debug/app/haulroad"
list="$root/tests/golden/shots.txt"
grep -v '^[[:space:]]*\(#\|$\)' "$list" | while read -r name options; do
    if [ $# -gt 0 ]; then
        wanted=no
        for n in "$@"; do [ "$n" = "$name" ] && wanted=yes; done
        [ $wanted = yes ] || continue
    fi
    # shellcheck disable=SC2086 # the options are words on purpose
    "$haulroad" screenshot $options --out "$root/tests/golden/$name.png" >/dev/null
    echo "updated tests/golden/$name.png"
done
if [ $# -eq 0 ]; then
    HAULROAD_UPDATE_GOLDEN=1 ./build/debug/tests/app_golden_tests
fi
echo "tests/golden/: $(ls tests/golden | wc -l) files"
