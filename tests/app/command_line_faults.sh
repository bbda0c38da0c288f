#!/bin/sh
# Bad arguments, bad files and bad folders against the haulroad executable: each gives a clear
# one-line error and the right exit status, nothing hangs or reports success for a failure.
# Usage: command_line_faults.sh HAULROAD ASSETS_DIR
haulroad="$1"
assets="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

# expect NAME STATUS TEXT -- COMMAND...: runs COMMAND, wants STATUS and TEXT in its output. A command
# that hangs holds the script until the test's own time limit, and the last line says which it was.
expect() {
  name="$1" want="$2" text="$3"
  shift 4
  echo "run  $name"
  "$@" </dev/null >"$work/out" 2>&1
  got=$?
  if [ "$got" -ne "$want" ] || { [ -n "$text" ] && ! grep -qF -- "$text" "$work/out"; }; then
    echo "FAIL $name: exit $got (wanted $want), output:"
    head -c 2000 "$work/out"
    echo
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

printf 'start Menu\nexpect scene Menu\n' >"$work/menu.txt"
: >"$work/empty.txt"
mkdir "$work/folder"
echo "not a folder" >"$work/file"

expect empty-command 2 'unknown command ""' -- "$haulroad" ""
expect levels-trailing-text 2 "--levels takes A-B" -- "$haulroad" autoplay --levels 3x-4y
expect levels-plus-signs 2 "--levels takes A-B" -- "$haulroad" autoplay --levels +1-+1
expect levels-empty 2 "--levels takes A-B" -- "$haulroad" autoplay --levels ""
expect touchplay-control 2 "--control takes wheel, buttons or tilt" -- "$haulroad" touchplay --control sideways
expect touchplay-truck 2 "--truck takes the garage's truck 0..3" -- "$haulroad" touchplay --truck 4
expect touchplay-levels 2 "--levels takes A-B" -- "$haulroad" touchplay --levels 9-3
expect after-too-long 2 "--after takes seconds from 0 to 3600" -- \
  "$haulroad" screenshot --scene Menu --after 1e12 --out "$work/x.png"
expect missing-value 2 'unknown option or missing value: "--store"' -- "$haulroad" scenario "$work/menu.txt" --store
expect scenario-folder 2 "is a folder, not a file" -- "$haulroad" scenario "$work/folder"
expect scenario-empty 2 "no commands: an empty script checks nothing" -- "$haulroad" scenario "$work/empty.txt"
expect record-audio-unwritable 2 "--record-audio $work/nowhere/x.wav: No such file or directory" -- \
  "$haulroad" scenario "$work/menu.txt" --record-audio "$work/nowhere/x.wav"
printf 'store int Coins 5\nexpect int Coins 5\n' >"$work/coins.txt"
expect store-is-a-file 1 "progress could not be saved" -- "$haulroad" scenario "$work/coins.txt" --store "$work/file"
expect autoplay-store-is-a-file 1 "autoplay: progress could not be saved" -- \
  "$haulroad" autoplay --levels 0-0 --store "$work/file"

# A FIFO used to hang the start for ever; now it is set aside, said on stderr, and the run goes on.
mkdir "$work/fifo"
mkfifo "$work/fifo/store.dat"
expect store-fifo 0 "'$work/fifo/store.dat' is a FIFO, not a file" -- \
  "$haulroad" scenario "$work/menu.txt" --store "$work/fifo"

# A second instance on the same folder: the lock is held by a process of the test's own, which says
# so once it has it, and holds it until the test ends it.
mkdir "$work/shared"
mkfifo "$work/held"
(exec 9>"$work/shared/store.lock"; flock 9; echo held; exec sleep 3600) >"$work/held" 2>/dev/null &
holder=$!
trap 'kill "$holder" 2>/dev/null; rm -rf "$work"' EXIT
read -r _ <"$work/held"
expect second-autoplay 1 "autoplay: another instance of the game is using the store folder" -- \
  "$haulroad" autoplay --levels 0-0 --store "$work/shared"
expect second-scenario 0 "another instance of the game is using '$work/shared'; this one runs without saving" -- \
  "$haulroad" scenario "$work/menu.txt" --store "$work/shared"
kill "$holder" 2>/dev/null
wait "$holder" 2>/dev/null

# A broken career file is said at once without --verbose, and the autoplay plays nothing.
cp -r "$assets" "$work/assets"
printf '{"levels": [' >"$work/assets/levels/career.json"
HAULROAD_ASSETS="$work/assets" expect broken-career 1 "career.json: not valid JSON" -- "$haulroad" autoplay
cp "$assets/levels/career.json" "$work/assets/levels/career.json"

# A recording or a screenshot onto a full disk used to exit 0 with a cut file: now the reason and exit 1.
expect record-audio-full-disk 1 "writing the recording /dev/full failed: No space left on device" -- \
  "$haulroad" scenario "$work/menu.txt" --record-audio /dev/full
# A screenshot draws through the GL driver: under AddressSanitizer, LeakSanitizer's end-of-run scan
# crashes among the software renderer's threads ("Tracer caught signal 11"), so these two run without
# the leak scan, as the other programs that draw do.
gl_asan="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
if ASAN_OPTIONS="$gl_asan" "$haulroad" screenshot --scene Menu --after 0 --out "$work/shot.png" >/dev/null 2>&1; then
  ASAN_OPTIONS="$gl_asan" expect screenshot-full-disk 1 "cannot write /dev/full: No space left on device" -- \
    "$haulroad" screenshot --scene Menu --after 0 --out /dev/full
else
  echo "skip screenshot-full-disk: no offscreen GL context here"
fi

# A store lock that cannot be taken (here a folder under its name) keeps the game from writing at all.
mkdir -p "$work/lockfolder/store.lock"
expect lock-is-a-folder 0 "cannot open '$work/lockfolder/store.lock': Is a directory; this one runs without saving" -- \
  "$haulroad" scenario "$work/coins.txt" --store "$work/lockfolder"
if [ -e "$work/lockfolder/store.dat" ]; then
  echo "FAIL lock-is-a-folder: store.dat was written without the lock"
  failures=$((failures + 1))
fi

# A sound file that is a folder aborted the game at start-up; now it is one error line and silence.
rm "$work/assets/sounds/click.ogg"
mkdir "$work/assets/sounds/click.ogg"
printf 'start\nframes 30\nexpect logprefix sound file %s: %s\n' "$work/assets/sounds/click.ogg" \
  "'$work/assets/sounds/click.ogg' is a folder, not a file" >"$work/sound.txt"
HAULROAD_ASSETS="$work/assets" expect sound-folder 0 "" -- "$haulroad" scenario "$work/sound.txt"

# SIGTERM and SIGINT end a run at once, after flushing, with 128 + the signal's number. The run waits
# in a frame for an answer that the runner's own server holds back (until the request's 300 s limit),
# and the signal goes only once the game has said it started: the run is certainly still going then,
# however quick or busy the machine.
printf '%s\n' 'store int Coins 7' 'serve /settings.txt hold' 'promo server $SERVER' 'start Menu' \
  'set CrossPromo.requestTimeout 300' 'wait 3600' >"$work/long.txt"
for sig in TERM INT; do
  mkdir "$work/sig$sig"
  # Each run its own output, empty before it starts: a line left by an earlier run must not send the
  # signal before this one can take it (a background job of a script ignores SIGINT until then).
  out="$work/sig$sig.out"
  : >"$out"
  HAULROAD_STARTUP_TRACE=1 "$haulroad" scenario "$work/long.txt" --store "$work/sig$sig" >>"$out" 2>&1 &
  pid=$!
  while ! grep -q "scenario started" "$out" && kill -0 "$pid" 2>/dev/null; do sleep 0.05; done
  kill -s "$sig" "$pid" 2>/dev/null
  # A run that missed the signal stays held for minutes, and the test's own time limit reports it.
  wait "$pid"
  status=$?
  want=143
  [ "$sig" = INT ] && want=130
  if [ $status -ne $want ] || [ ! -s "$work/sig$sig/store.dat" ] || ! grep -q "stopped by signal" "$out"; then
    echo "FAIL signal-$sig: exit $status (wanted $want), store.dat $(ls "$work/sig$sig")"
    cat "$out"
    failures=$((failures + 1))
  else
    echo "ok   signal-$sig"
  fi
done

[ $failures -eq 0 ] || { echo "$failures failed"; exit 1; }
