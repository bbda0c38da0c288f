#!/bin/sh
# Runs `haulroad play` in a virtual X display until it has presented its first frame of the menu,
# then asks it to close (SIGTERM, which SDL reports as a window-close request) and expects a clean
# exit with the saved state flushed to its folder. Skips (77) where there is no Xvfb.
haulroad="$1"
command -v Xvfb >/dev/null 2>&1 || { echo "skipped: Xvfb is not installed"; exit 77; }
work=$(mktemp -d)
xvfb=""
trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
mkdir "$work/store"

# The server picks a free display number itself and writes it once it listens: two of these tests
# (or any other virtual displays) started at once never race for the same number.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
read -r display <"$work/display"
[ -n "$display" ] || { echo "Xvfb did not start:"; cat "$work/xvfb.log"; exit 1; }

: >"$work/out"
DISPLAY=":$display" HAULROAD_STARTUP_TRACE=1 "$haulroad" play --scene Menu --store "$work/store" >>"$work/out" 2>&1 &
pid=$!
while ! grep -q "first frame presented" "$work/out" && kill -0 "$pid" 2>/dev/null; do sleep 0.05; done
kill -TERM "$pid" 2>/dev/null || { echo "haulroad play stopped by itself:"; cat "$work/out"; exit 1; }
wait "$pid"
status=$?
[ $status -eq 0 ] || { echo "haulroad play exited with $status:"; cat "$work/out"; exit 1; }
[ -s "$work/store/store.dat" ] || { echo "the saved state was not flushed on close"; exit 1; }
echo "played, closed cleanly, store flushed"
