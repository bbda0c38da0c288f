#!/usr/bin/env bash
# Builds the libFuzzer targets once (preset "fuzz": clang, ASan + UBSan) and runs each for SECONDS
# (default 60) or FUZZ_MAX_RUNS inputs (default 2000000), whichever comes first.
#
#   bash tools/fuzz.sh [SECONDS] [NAME...]     NAME: store_format, career_file, ... (default: all)
#
# A target is tests/fuzz/NAME_fuzz.cpp (LLVMFuzzerTestOneInput) with its seed corpus in
# tests/fuzz/NAME/; nothing else needs listing. Inputs found along the way collect in
# build/fuzz/corpus/NAME (the seeds in the tree are never written to); a crash is kept in
# build/fuzz/artifacts/NAME/ and makes the script exit 1.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
max_runs="${FUZZ_MAX_RUNS:-2000000}"

bash tools/deps.sh

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${FUZZ_BUILD_JOBS:-4}"

names=("$@")
if [ "${#names[@]}" -eq 0 ]; then
  for source in tests/fuzz/*_fuzz.cpp; do
    base="$(basename "$source" .cpp)"
    names+=("${base%_fuzz}")
  done
fi

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# One target per core at a time (FUZZ_JOBS), each for its own SECONDS: the same fuzzing in a
# fraction of the wall time. Each target's lines are printed together when it ends.
jobs="${FUZZ_JOBS:-$(nproc)}"
fuzz_one() {
  local name="$1"
  local program="build/fuzz/tests/fuzz/fuzz_$name"
  local seeds="tests/fuzz/$name"
  local corpus="build/fuzz/corpus/$name"
  local artifacts="build/fuzz/artifacts/$name"
  mkdir -p "$corpus" "$artifacts"
  [ -x "$program" ] || { echo "fuzz: no program $program" >&2; return 1; }
  [ -d "$seeds" ] || { echo "fuzz: no seed corpus $seeds" >&2; return 1; }
  if ! "$program" -max_total_time="$seconds" -runs="$max_runs" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus" "$seeds" 2>"build/fuzz/$name.log"; then
    echo "fuzz: $name FAILED; see build/fuzz/$name.log and $artifacts/" >&2
    tail -n 40 "build/fuzz/$name.log" >&2
    return 1
  fi
  echo "fuzz: $name for ${seconds} s or $max_runs inputs"
  grep -E '^stat::number_of_executed_units|^stat::average_exec_per_sec|Done [0-9]+ runs' \
    "build/fuzz/$name.log" || true
}

status=0
running=0
for name in "${names[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
  fuzz_one "$name" > "build/fuzz/$name.out" 2>&1 && cat "build/fuzz/$name.out" || { cat "build/fuzz/$name.out" >&2; exit 1; } &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
exit "$status"
