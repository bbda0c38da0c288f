#!/usr/bin/env bash
# Checks the game's sounds; exits non-zero on any fault. Runs from any folder.
#
#   tools/check_sounds.sh             # build, self-test, check build + assets
#   tools/check_sounds.sh --no-build  # only self-test and check assets/sounds
#   tools/check_sounds.sh DIR         # check the sounds in DIR instead
#
# Order of work:
#  1. build: run tools/make_sounds.sh into a scratch folder (the script must
#     work on this machine) and check what it made;
#  2. self-test: make broken files on purpose (silent, clipped, a loop that
#     clicks, a gap in a song, a wrong format, wrong length, an effect that
#     starts with a click) and make sure each one is rejected, and that clean
#     ones pass; a checker that passes everything is a fault too;
#  3. check the committed sounds: every file the game loads is there, mono
#     Ogg Vorbis at 22050 Hz (decoded, and the decoded sound checked: the
#     encoding must not spoil a loop), its length in range, not silent, not clipped,
#     one-shots start and end near zero, loops join end to start without a
#     jump, songs have no silent gap; total size within budget;
#  4. tell whether the committed files still match a fresh build.
set -euo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ROOT="$(cd "$HERE/.." && pwd)"
BUILD=1
DIR="$ROOT/assets/sounds"
for arg in "$@"; do
  case $arg in
    --no-build) BUILD=0 ;;
    -h | --help) sed -n '2,20p' "$0"; exit 0 ;;
    -*) echo "check_sounds: unknown option $arg" >&2; exit 2 ;;
    *) DIR=$arg ;;
  esac
done

if ! command -v sox >/dev/null 2>&1; then
  if [[ ${CI:-} == true && $(id -u) == 0 ]] && command -v apt-get >/dev/null 2>&1; then
    echo "check_sounds: installing sox"
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq sox >/dev/null
  else
    echo "check_sounds: sox is missing (Debian: apt-get install sox)" >&2
    exit 2
  fi
fi

TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT

RATE=22050
# Whole-file budget. Vorbis at quality 8 takes about 10 kB a second of these
# sounds; six songs of at least 20 s each come to about 1.3 MB, plus the effects.
BUDGET=$((1700 * 1024))

# name  min_s  max_s  loop  (loop: 1 = must join end to start without a click)
SOUNDS="
click.ogg          0.03  0.06  0
victory.ogg        1.3   1.8   0
loss.ogg           1.0   1.5   0
gas.ogg            0.6   1.0   0
refuel_loop.ogg    1.9   2.5   1
popup.ogg          0.18  0.35  0
coins_falling.ogg  1.0   1.5   0
reward.ogg         0.8   1.3   0
horn.ogg           0.7   1.1   0
menu_music.ogg     20    40    1
radio_1.ogg        20    40    1
radio_2.ogg        20    40    1
radio_3.ogg        20    40    1
radio_4.ogg        20    40    1
radio_5.ogg        20    40    1
"

# Limits (full scale = 1.0)
PEAK_MAX=0.99       # a louder peak means clipping, or no headroom for the mixer
RMS_MIN=0.02        # quieter than -34 dBFS over the file counts as silent
GAP_WINDOW=0.5      # songs: no half-second window ...
GAP_RMS_MIN=0.004   # ... quieter than -48 dBFS (a dropped voice or a hole)
EDGE_MAX=0.05       # one-shots: first and last sample this close to zero
SEAM_RATIO=3        # loops: the seam error may be 3x the RMS of the same error
SEAM_FLOOR=0.01     # over the last 256 samples, or this much, whichever is more
DROP_RATIO=3        # loops: the last 10 ms may not be louder than 3x the
DROP_FLOOR=0.01     # first 10 ms (+ this), or the sound drops out at the seam
DC_MAX=0.02         # mean sample value: a steady offset wastes headroom and thumps when mixed

FAILS=0
fail() {
  echo "  FAIL $*"
  FAILS=$((FAILS + 1))
}

# check_file FILE MIN_S MAX_S LOOP -> prints one line per fault, returns 1 on any
check_file() {
  local f=$1 min=$2 max=$3 loop=$4 name bad=0
  name=$(basename "$f")
  if [[ ! -s $f ]]; then
    echo "  FAIL $name: missing or empty"
    return 1
  fi
  local type rate ch bits enc
  # A compressed sound is checked for its format, then as the game hears it: decoded.
  if [[ $f == *.ogg ]]; then
    type=$(soxi -t "$f" 2>/dev/null || echo "?")
    rate=$(soxi -r "$f" 2>/dev/null || echo "?")
    ch=$(soxi -c "$f" 2>/dev/null || echo "?")
    if [[ $type != vorbis || $rate != "$RATE" || $ch != 1 ]]; then
      echo "  FAIL $name: format is $type $rate Hz, $ch ch (want vorbis $RATE Hz, 1 ch)"
      return 1
    fi
    mkdir -p "$TMP/decoded"
    if ! sox "$f" -b 16 -e signed-integer "$TMP/decoded/${name%.ogg}.wav" 2>/dev/null; then
      echo "  FAIL $name: does not decode"
      return 1
    fi
    f="$TMP/decoded/${name%.ogg}.wav"
  fi
  type=$(soxi -t "$f" 2>/dev/null || echo "?")
  rate=$(soxi -r "$f" 2>/dev/null || echo "?")
  ch=$(soxi -c "$f" 2>/dev/null || echo "?")
  bits=$(soxi -b "$f" 2>/dev/null || echo "?")
  enc=$(soxi -e "$f" 2>/dev/null || echo "?")
  if [[ $type != wav || $rate != "$RATE" || $ch != 1 || $bits != 16 || $enc != "Signed Integer PCM" ]]; then
    echo "  FAIL $name: format is $type $rate Hz, $ch ch, $bits bit, $enc (want wav $RATE Hz, 1 ch, 16 bit PCM)"
    return 1
  fi

  local stat len mx mn rms
  stat=$(sox "$f" -n stat 2>&1)
  len=$(awk '/^Length \(seconds\)/ { print $3 }' <<<"$stat")
  mx=$(awk '/^Maximum amplitude/ { print $3 }' <<<"$stat")
  mn=$(awk '/^Minimum amplitude/ { print $3 }' <<<"$stat")
  rms=$(awk '/^RMS +amplitude/ { print $3 }' <<<"$stat")
  local dc
  dc=$(awk '/^Mean +amplitude/ { print $3 }' <<<"$stat")

  # Sample-level measures in one pass: first and last samples; for loops the
  # seam error (how far the first sample lands from the straight-line
  # continuation of the last two) against the same error sample by sample
  # over the last K samples; RMS of the first and last 10 ms; the quietest
  # window of a song.
  local win=0 # songs (loops of 5 s and more) are also searched for gaps
  if [[ $loop == 1 ]] && awk -v l="$len" 'BEGIN { exit !(l >= 5) }'; then
    win=$(awk -v w="$GAP_WINDOW" -v r="$RATE" 'BEGIN { printf "%d", w * r }')
  fi
  local m
  m=$(sox "$f" -t dat - | awk -v win="$win" -v K=256 -v W=220 '
    /^;/ { next }
    {
      x = $2 + 0
      if (n == 0) first = x
      if (n < W) head += x * x
      sq[n % W] = x * x
      if (n >= 2) { e = x - (2 * p1 - p2); pe[n % K] = e * e }
      p2 = p1; p1 = x; n++
      if (win > 0) {
        ws += x * x; wn++
        if (wn == win) { wr = sqrt(ws / wn); if (wmin == "" || wr < wmin) wmin = wr; ws = 0; wn = 0 }
      }
    }
    END {
      seam = first - (2 * p1 - p2); if (seam < 0) seam = -seam
      for (i in pe) { s += pe[i]; c++ }
      for (i in sq) tail += sq[i]
      m = n < W ? n : W
      if (wmin == "") wmin = -1
      printf "%.6f %.6f %.6f %.6f %.6f %.6f %.6f\n", first, p1, seam, sqrt(s / (c ? c : 1)), wmin, sqrt(head / m), sqrt(tail / m)
    }')
  local first last seam typical wmin rhead rtail
  read -r first last seam typical wmin rhead rtail <<<"$m"

  local verdicts
  verdicts=$(awk -v name="$name" -v len="$len" -v min="$min" -v max="$max" -v mx="$mx" -v mn="$mn" \
    -v rms="$rms" -v loop="$loop" -v first="$first" -v last="$last" -v seam="$seam" -v typical="$typical" \
    -v wmin="$wmin" -v rhead="$rhead" -v rtail="$rtail" -v dc="$dc" -v DC_MAX="$DC_MAX" \
    -v PEAK_MAX="$PEAK_MAX" -v RMS_MIN="$RMS_MIN" -v GAP_RMS_MIN="$GAP_RMS_MIN" -v EDGE_MAX="$EDGE_MAX" \
    -v SEAM_FLOOR="$SEAM_FLOOR" -v SEAM_RATIO="$SEAM_RATIO" -v DROP_RATIO="$DROP_RATIO" -v DROP_FLOOR="$DROP_FLOOR" '
    function abs(v) { return v < 0 ? -v : v }
    BEGIN {
      pk = abs(mx) > abs(mn) ? abs(mx) : abs(mn)
      if (len < min || len > max) printf "FAIL %s: %.3f s long, want %s..%s s\n", name, len, min, max
      if (pk >= PEAK_MAX) printf "FAIL %s: peak %.4f, clipped (limit %s)\n", name, pk, PEAK_MAX
      if (rms < RMS_MIN) printf "FAIL %s: RMS %.5f, silent (limit %s)\n", name, rms, RMS_MIN
      if (abs(dc) > DC_MAX) printf "FAIL %s: steady offset %.4f (limit %s)\n", name, dc, DC_MAX
      if (loop == 1) {
        lim = SEAM_RATIO * typical; if (lim < SEAM_FLOOR) lim = SEAM_FLOOR
        if (seam > lim) printf "FAIL %s: loop clicks: end %.4f -> start %.4f, seam error %.4f, %.1fx the error just before it (limit %.4f)\n", name, last, first, seam, seam / (typical + 1e-9), lim
        if (rtail > DROP_RATIO * rhead + DROP_FLOOR) printf "FAIL %s: loop drops out at the seam: last 10 ms RMS %.4f, first 10 ms %.4f (a cut tail?)\n", name, rtail, rhead
        if (wmin >= 0 && wmin < GAP_RMS_MIN) printf "FAIL %s: silent gap: a window at RMS %.5f (limit %s)\n", name, wmin, GAP_RMS_MIN
      } else {
        if (abs(first) > EDGE_MAX) printf "FAIL %s: starts with a click (first sample %.4f)\n", name, first
        if (abs(last) > EDGE_MAX) printf "FAIL %s: ends with a click (last sample %.4f)\n", name, last
      }
      info = sprintf("%.3f s, peak %.3f, RMS %.3f", len, pk, rms)
      if (loop == 1) info = info sprintf(", seam error %.4f (%.1fx typical), seam RMS %.3f -> %.3f", seam, seam / (typical + 1e-9), rtail, rhead)
      if (wmin >= 0) info = info sprintf(", quietest window RMS %.3f", wmin)
      printf "INFO %s\n", info
    }')
  if grep -q '^FAIL' <<<"$verdicts"; then
    grep '^FAIL' <<<"$verdicts" | sed 's/^/  /'
    bad=1
  fi
  [[ ${QUIET:-0} == 1 ]] || { [[ $bad == 0 ]] && echo "  ok   $name: $(sed -n 's/^INFO //p' <<<"$verdicts")"; }
  return "$bad"
}

# check_dir DIR: every sound the game loads, plus the size budget and README
check_dir() {
  local dir=$1 name min max loop total=0
  while read -r name min max loop; do
    [[ -n $name ]] || continue
    check_file "$dir/$name" "$min" "$max" "$loop" || FAILS=$((FAILS + 1))
    [[ -f $dir/$name ]] && total=$((total + $(stat -c %s "$dir/$name")))
  done <<<"$SOUNDS"
  if ((total > BUDGET)); then
    fail "total size $((total / 1024)) KiB is over the $((BUDGET / 1024)) KiB budget"
  else
    echo "  ok   total size $((total / 1024)) KiB (budget $((BUDGET / 1024)) KiB)"
  fi
  if [[ -f $dir/README.md ]]; then
    local missing=""
    while read -r name _; do
      [[ -n $name ]] || continue
      grep -q "\`$name\`" "$dir/README.md" || missing+=" $name"
    done <<<"$SOUNDS"
    if [[ -z $missing ]]; then
      echo "  ok   README.md lists every file"
    else
      fail "README.md does not list:$missing"
    fi
  else
    fail "README.md missing in $dir"
  fi
}

# ------------------------------------------------------------------ 1. build
if ((BUILD)); then
  echo "== build: tools/make_sounds.sh into a scratch folder"
  if "$HERE/make_sounds.sh" "$TMP/build" >"$TMP/build.log" 2>&1; then
    built=("$TMP/build"/*.ogg)
    echo "  ok   built ${#built[@]} files"
    echo "== check the fresh build"
    check_dir "$TMP/build"
  else
    cat "$TMP/build.log"
    fail "tools/make_sounds.sh failed"
  fi
fi

# -------------------------------------------------------------- 2. self-test
echo "== self-test: broken files must be rejected, clean ones accepted"
F=$TMP/fixtures
mkdir -p "$F"
mk() { local out=$1; shift; sox -R -r "$RATE" -c 1 -n -b 16 "$F/$out" "$@" 2>/dev/null; }
# clean ones
mk good_loop.wav synth 44100s sine 440 vol 0.5                        # 880 whole periods
mk good_sfx.wav synth 0.5 sine 660 vol 0.5 fade q 0.01 0.5 0.2
mk good_song.wav synth 21 sine 220 vol 0.4                            # 21 s = 4620 periods
# broken ones
mk silent.wav synth 0.5 sine 660 vol 0                                # silence
mk quiet.wav synth 0.5 sine 660 vol 0.005 fade q 0.01 0.5 0.2         # -46 dBFS: as good as silent
mk clipped.wav synth 0.5 sine 660 gain 6 fade q 0.01 0.5 0.2          # driven past full scale
mk click_loop.wav synth 44111s sine 440 vol 0.5                       # stops 1/4 period late
# a note with reverb, ending at 1.9 s: the reverb still rings at the end of
# the file but not at its start, so the loop drops out at the seam
mk cut_tail.wav synth 1.9 sine 440 vol 0.5 fade q 0.01 1.9 0.05 pad 0 0.1 reverb 90 50 100 100 0 6
# a tone that plays to the very end (on a zero crossing, so no jump) but the
# file starts silent: the sound is cut off at every loop
mk cut_at_seam.wav synth 41900s sine 441 vol 0.5 pad 4200s 0 # 838 periods of 50 samples
mk abrupt_sfx.wav synth 0.5 square 660 vol 0.5                        # starts at full level
mk offset_sfx.wav synth 0.5 sine 660 vol 0.3 dcshift -0.2 fade q 0.01 0.5 0.2  # sits below zero
mk short_song.wav synth 5 sine 220 vol 0.4
# a song with a 3 s hole in the middle (faded in and out, so no click)
sox -R "$F/good_song.wav" "$F/g1.wav" trim 0 9 fade q 0 9 0.05 2>/dev/null
sox -R "$F/good_song.wav" "$F/g2.wav" trim 12 fade q 0.05 2>/dev/null
mk hole.wav trim 0 3
sox -R "$F/g1.wav" "$F/hole.wav" "$F/g2.wav" "$F/gap_song.wav" 2>/dev/null
sox -R -r 44100 -c 2 -n -b 16 "$F/stereo_44k.wav" synth 0.5 sine 660 vol 0.5 fade q 0.01 0.5 0.2 2>/dev/null
sox -R -r "$RATE" -c 1 -n -b 8 "$F/8bit.wav" synth 0.5 sine 660 vol 0.5 fade q 0.01 0.5 0.2 2>/dev/null

expect() { # expect pass|fail FILE MIN MAX LOOP WHAT
  local want=$1 file=$2 min=$3 max=$4 loop=$5 what=$6 got out
  if out=$(QUIET=1 check_file "$F/$file" "$min" "$max" "$loop"); then got=pass; else got=fail; fi
  out=$(sed 's/^ *FAIL //' <<<"$out" | paste -sd';')
  out=${out//;/; }
  if [[ $got == "$want" ]]; then
    echo "  ok   $what: ${got}ed${out:+ ($out)}"
  else
    fail "checker ${got}ed $what ($file)${out:+: $out}"
  fi
}
expect pass good_loop.wav 1.9 2.5 1 "a loop of whole periods"
expect pass good_sfx.wav 0.3 0.8 0 "a faded one-shot"
expect pass good_song.wav 20 40 1 "a steady 21 s song"
expect fail silent.wav 0.3 0.8 0 "a silent file"
expect fail quiet.wav 0.3 0.8 0 "a nearly silent file"
expect fail clipped.wav 0.3 0.8 0 "a clipped file"
expect fail click_loop.wav 1.9 2.5 1 "a loop cut mid-wave"
expect fail cut_tail.wav 1.9 2.5 1 "a loop whose reverb tail is cut"
expect fail cut_at_seam.wav 1.9 2.5 1 "a loop that cuts its sound off at the seam"
expect fail abrupt_sfx.wav 0.3 0.8 0 "a one-shot that starts at full level"
expect fail offset_sfx.wav 0.3 0.8 0 "a one-shot with a steady offset"
expect fail short_song.wav 20 40 1 "a song that is too short"
expect fail gap_song.wav 20 40 1 "a song with a 3 s hole"
expect fail stereo_44k.wav 0.3 0.8 0 "a stereo 44.1 kHz file"
expect fail 8bit.wav 0.3 0.8 0 "an 8-bit file"
expect fail no_such.wav 0.3 0.8 0 "a missing file"
# The committed form: Ogg Vorbis, checked after decoding.
sox -R "$F/good_loop.wav" -C 4 "$F/good_loop.ogg" 2>/dev/null
sox -R "$F/click_loop.wav" -C 4 "$F/click_loop.ogg" 2>/dev/null
sox -R "$F/stereo_44k.wav" -C 4 "$F/stereo_44k.ogg" 2>/dev/null
head -c 2000 "$F/good_loop.ogg" >"$F/truncated.ogg"
expect pass good_loop.ogg 1.9 2.5 1 "an encoded loop of whole periods"
expect fail click_loop.ogg 1.9 2.5 1 "an encoded loop cut mid-wave"
expect fail stereo_44k.ogg 0.3 0.8 0 "an encoded stereo 44.1 kHz file"
expect fail truncated.ogg 1.9 2.5 1 "a truncated Ogg file"

# ------------------------------------------------------- 3. committed sounds
echo "== check $DIR"
check_dir "$DIR"

# ------------------------------------------------------------ 4. up to date?
if ((BUILD)) && [[ -d $TMP/build ]]; then
  stale=""
  while read -r name _; do
    [[ -n $name ]] || continue
    cmp -s "$TMP/build/$name" "$DIR/$name" || stale+=" $name"
  done <<<"$SOUNDS"
  if [[ -z $stale ]]; then
    echo "== the committed sounds are byte-identical to a fresh build"
  else
    # not a failure: another sox build may round noise differently
    echo "== note: differs from a fresh build:$stale"
    echo "   (if tools/make_sounds.sh changed, run it and commit assets/sounds/)"
  fi
fi

if ((FAILS)); then
  echo "check_sounds: $FAILS fault(s)"
  exit 1
fi
echo "check_sounds: all good"
