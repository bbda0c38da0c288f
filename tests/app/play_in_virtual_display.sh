#!/bin/sh
# Runs `haulroad play` in a virtual X display, lets it draw the menu for a few seconds, then asks it
# to close (SIGTERM, which SDL reports as a window-close request) and expects a clean exit with the
# saved state flushed to its folder. Skips (77) where there is no xvfb-run.
haulroad="$1"
command -v xvfb-run >/dev/null 2>&1 || { echo "skipped: xvfb-run is not installed"; exit 77; }
store=$(mktemp -d)
trap 'rm -rf "$store"' EXIT
xvfb-run -a -s "-screen 0 1280x800x24" sh -c '
    "$0" play --scene Menu --store "$1" & pid=$!
    sleep 4
    kill -0 $pid 2>/dev/null || { echo "haulroad play stopped by itself"; exit 3; }
    kill -TERM $pid
    wait $pid' "$haulroad" "$store"
status=$?
[ $status -eq 0 ] || { echo "haulroad play exited with $status"; exit 1; }
[ -s "$store/store.dat" ] || { echo "the saved state was not flushed on close"; exit 1; }
echo "played, closed cleanly, store flushed"
