#!/bin/sh
# Renders every shot of tests/golden/shots.txt into tests/golden/NAME.png with `haulroad screenshot`
# (offscreen, no display needed), replacing the references the GoldenImages test compares with.
# Usage: tools/update-golden.sh [HAULROAD] [NAME...]   (default: build/debug/app/haulroad, every shot)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
haulroad=${1:-"$root/build/debug/app/haulroad"}
[ $# -gt 0 ] && shift
[ -x "$haulroad" ] || { echo "no haulroad executable at $haulroad (build it first)" >&2; exit 2; }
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
