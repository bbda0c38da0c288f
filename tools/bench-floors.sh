#!/usr/bin/env bash
# The whole-process figures, each beside its floor measured in the same run, release build, one core:
#   - the career autoplay of levels 6-15, game seconds per wall second, against a bare Bullet truck
#     stepped for the same game time (gameplay_frame_bench's floor);
#   - the window build's cold start, `haulroad play --frames 1`, against `sdl_window_floor` (an SDL
#     window that clears once), under xvfb-run when there is no display;
#   - the drawn frames of `render_bench` against a cleared frame, on llvmpipe with one thread;
#   - the browser build's download before the first frame, gzipped, and its navigation to the first
#     frame and driving frame interval at each quality tier in headless Chromium (tools/web-timing.mjs;
#     when build/web exists).
# Runs alternate project and floor, so a busy machine slows both alike; medians of the runs. The
# autoplay and the cold start are also given in CPU time (user + system, the process's threads
# together), which a machine busy with other work changes far less than the wall clock.
#
#   bash tools/bench-floors.sh [autoplay|start|render|web ...]     (default: all of them)
#   HAULROAD_BENCH_RUNS=N (default 5), HAULROAD_BENCH_CPU=N (the core to pin to, default the last)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
runs=${HAULROAD_BENCH_RUNS:-5}
cpu=${HAULROAD_BENCH_CPU:-$(($(nproc) - 1))}
release=$root/build/release
parts=("$@")
[ ${#parts[@]} -gt 0 ] || parts=(autoplay start render web)

if [ ! -x "$release/app/haulroad" ]; then
    echo "bench-floors: no release build; run: cmake --preset release && cmake --build --preset release" >&2
    exit 1
fi
pin=(taskset -c "$cpu")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
now_ms() { date +%s%N | awk '{ printf "%.3f\n", $1 / 1e6 }'; }
row() { printf '%-58s %12s %12s %8s\n' "$@"; }
# CPU ms (user + system, every thread) of a command whose output goes to the file $1.
cpu_ms() {
    local out=$1 TIMEFORMAT='%3U %3S' t
    shift
    t=$({ time "$@" >"$out" 2>/dev/null; } 2>&1)
    awk -v t="$t" 'BEGIN { split(t, p, " "); printf "%.1f\n", (p[1] + p[2]) * 1000 }'
}

bench_autoplay() {
    local project=() floor=() ratio=() cpuProject=() cpuFloor=() cpuRatio=()
    for ((i = 0; i < runs; i++)); do
        local line game wall rate base cpu cpuRate cpuBase
        cpu=$(HAULROAD_ASSETS=$root/assets cpu_ms "$scratch/autoplay.out" "${pin[@]}" "$release/app/haulroad" \
            autoplay --levels 6-15 --store "$scratch/autoplay-$i")
        line=$(tail -n 1 "$scratch/autoplay.out")
        game=$(sed -n 's/.* in \([0-9.]*\) s of game time (\([0-9.]*\) s wall).*/\1/p' <<<"$line")
        wall=$(sed -n 's/.* in \([0-9.]*\) s of game time (\([0-9.]*\) s wall).*/\2/p' <<<"$line")
        if [ -z "$game" ] || [ -z "$wall" ]; then
            echo "bench-floors: the autoplay did not finish: $line" >&2
            return 1
        fi
        rate=$(awk -v g="$game" -v w="$wall" 'BEGIN { printf "%.1f", g / w }')
        "${pin[@]}" "$release/bench/gameplay_frame_bench" --benchmark_filter='^BM_FloorBareTruckRun' \
            --benchmark_out="$scratch/floor.json" --benchmark_out_format=json >/dev/null 2>&1
        base=$(python3 -c 'import json,sys; print(round(json.load(open(sys.argv[1]))["benchmarks"][0]["game_s_per_wall_s"], 1))' "$scratch/floor.json")
        # The floor's CPU time: 60 s of game time an iteration, timed by the benchmark's CPU clock.
        cpuBase=$(python3 -c 'import json,sys; b = json.load(open(sys.argv[1]))["benchmarks"][0]; print(round(60000.0 / b["cpu_time"], 1))' "$scratch/floor.json")
        cpuRate=$(awk -v g="$game" -v c="$cpu" 'BEGIN { printf "%.1f", g / (c / 1000) }')
        project+=("$rate")
        floor+=("$base")
        ratio+=("$(awk -v a="$rate" -v b="$base" 'BEGIN { printf "%.3f", a / b }')")
        cpuProject+=("$cpuRate")
        cpuFloor+=("$cpuBase")
        cpuRatio+=("$(awk -v a="$cpuRate" -v b="$cpuBase" 'BEGIN { printf "%.3f", a / b }')")
    done
    row "autoplay 6-15, game s per wall s / bare truck" \
        "$(printf '%s\n' "${project[@]}" | median)" "$(printf '%s\n' "${floor[@]}" | median)" \
        "$(printf '%s\n' "${ratio[@]}" | median)"
    row "autoplay 6-15, game s per CPU s / bare truck" \
        "$(printf '%s\n' "${cpuProject[@]}" | median)" "$(printf '%s\n' "${cpuFloor[@]}" | median)" \
        "$(printf '%s\n' "${cpuRatio[@]}" | median)"
}

bench_start() {
    if [ ! -x "$release/bench/sdl_window_floor" ]; then
        echo "bench-floors: no sdl_window_floor (the window build needs SDL2 and GL ES)" >&2
        return 0
    fi
    local project=() floor=() ratio=() cpuProject=() cpuFloor=() cpuRatio=()
    for ((i = 0; i < runs; i++)); do
        local t0 t1 t2 a b ca cb
        t0=$(now_ms)
        ca=$(HAULROAD_ASSETS=$root/assets cpu_ms /dev/null "${pin[@]}" "$release/app/haulroad" play --frames 1 \
            --store "$scratch/start")
        t1=$(now_ms)
        cb=$(cpu_ms /dev/null "${pin[@]}" "$release/bench/sdl_window_floor")
        t2=$(now_ms)
        a=$(awk -v x="$t0" -v y="$t1" 'BEGIN { printf "%.1f", y - x }')
        b=$(awk -v x="$t1" -v y="$t2" 'BEGIN { printf "%.1f", y - x }')
        project+=("$a")
        floor+=("$b")
        ratio+=("$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.3f", a / b }')")
        cpuProject+=("$ca")
        cpuFloor+=("$cb")
        cpuRatio+=("$(awk -v a="$ca" -v b="$cb" 'BEGIN { printf "%.3f", a / b }')")
    done
    row "cold start ms, play --frames 1 / sdl_window_floor" \
        "$(printf '%s\n' "${project[@]}" | median)" "$(printf '%s\n' "${floor[@]}" | median)" \
        "$(printf '%s\n' "${ratio[@]}" | median)"
    row "cold start CPU ms, play --frames 1 / sdl_window_floor" \
        "$(printf '%s\n' "${cpuProject[@]}" | median)" "$(printf '%s\n' "${cpuFloor[@]}" | median)" \
        "$(printf '%s\n' "${cpuRatio[@]}" | median)"
}

bench_render() {
    if [ ! -x "$release/bench/render_bench" ]; then
        echo "bench-floors: no render_bench (the window build needs SDL2 and GL ES)" >&2
        return 0
    fi
    # render_bench prints its own table of each drawn frame beside the cleared frame.
    LP_NUM_THREADS=0 "${pin[@]}" "$release/bench/render_bench" --benchmark_repetitions="$runs" \
        --benchmark_report_aggregates_only=true 2>/dev/null | sed -n '/^project \/ floor/,$p'
}

bench_web() {
    local web=$root/build/web
    if [ ! -f "$web/index.html" ]; then
        echo "bench-floors: no browser build (bash tools/build-web.sh)" >&2
        return 0
    fi
    # What the page fetches before it can draw: the page, the loader, the module and the data file.
    local bytes=0 f
    for f in index.html haulroad.js haulroad.wasm haulroad.data; do
        [ -f "$web/$f" ] && bytes=$((bytes + $(gzip -9 -c "$web/$f" | wc -c)))
    done
    row "browser download before the first frame, KB gzip / goal" \
        "$((bytes / 1024))" "1200" "$(awk -v a="$bytes" 'BEGIN { printf "%.2f", a / 1024 / 1200 }')"
    # The first frame and the driving frame interval in headless Chromium, beside a clearing page.
    if [ -d tests/web/node_modules/puppeteer-core ]; then
        HAULROAD_BENCH_RUNS=$runs node tools/web-timing.mjs | tail -n 5
    else
        echo "bench-floors: no browser test packages for the browser's timing (bash tools/build-web.sh)" >&2
    fi
}

if [[ " ${parts[*]} " == *" start "* || " ${parts[*]} " == *" render "* ]] && [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] &&
    [ -z "${HAULROAD_BENCH_XVFB:-}" ] && command -v xvfb-run >/dev/null; then
    # The cold start opens a real window: give it a virtual display.
    exec env HAULROAD_BENCH_XVFB=1 xvfb-run -a bash "$0" "${parts[@]}"
fi

echo "release build, pinned to core $cpu, medians of $runs runs, each figure beside its floor from the same runs"
row "figure" "project" "floor" "ratio"
for part in "${parts[@]}"; do
    case $part in
        autoplay) bench_autoplay ;;
        start) bench_start ;;
        render) bench_render ;;
        web) bench_web ;;
        *)
            echo "bench-floors: unknown part $part (autoplay, start, render, web)" >&2
            exit 2
            ;;
    esac
done
