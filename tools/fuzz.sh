#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang and runs each for a bounded time on a copy of
# its seed corpus (tests/fuzz/corpus/NAME or tests/fuzz/NAME). Usage: bash tools/fuzz.sh [SECONDS_PER_TARGET] (default 30).
# Exits non-zero when a target finds a crash; the input is left in build/fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
build=build/fuzz

cmake -S tests/fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"${FUZZ_JOBS:-4}"

mkdir -p "$build/findings"
status=0
for target in date_time_fuzz world_clock_answer_fuzz promo_feed_fuzz promo_integer_fuzz; do
  name="${target%_fuzz}"
  work="$(mktemp -d)"
  for seeds in "tests/fuzz/corpus/$name" "tests/fuzz/$name"; do
    if [ -d "$seeds" ]; then cp "$seeds"/* "$work"/; fi
  done
  echo "fuzz: $target for ${seconds} s"
  if ! "$build/$target" -max_total_time="$seconds" -max_len=4096 -timeout=10 -print_final_stats=0 \
      -artifact_prefix="$build/findings/${target}-" "$work" 2> "$build/$target.log"; then
    echo "fuzz: $target failed; see $build/$target.log and $build/findings/"
    tail -n 30 "$build/$target.log"
    status=1
  fi
  rm -rf "$work"
done
exit $status
