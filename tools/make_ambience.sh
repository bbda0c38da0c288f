#!/usr/bin/env bash
# Builds the level ambience loops with sox synthesis (no recordings): a dry-weather background, rain,
# a market crowd, birds and machinery. Ogg Vorbis, mono, 22050 Hz, 6 s each, in assets/ambience/
# (or the folder given as the first argument), then checks each one.
#
#   tools/make_ambience.sh            # writes assets/ambience/
#   tools/make_ambience.sh /tmp/out   # writes somewhere else
#   tools/make_ambience.sh --check    # only checks the committed files (the test suite runs this)
#
# How a noise loop joins end to start without a click: white noise of the loop's length is played
# twice in a row through the filters and only the second pass is kept. White noise has no continuity
# to break at the seam, and the filtered second pass already carries its own end in the filters'
# memory, so it is exactly periodic. Slow wobbles (tremolo) run a whole number of cycles per loop.
# Every sox call runs with -R (fixed noise seed), so the files are repeatable.
set -euo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ROOT="$(cd "$HERE/.." && pwd)"
CHECK_ONLY=0
if [[ ${1:-} == --check ]]; then
  CHECK_ONLY=1
  shift
fi
OUT="${1:-$ROOT/assets/ambience}"
RATE=22050
LEN=6          # seconds; tremolo rates below are multiples of 1/6 Hz
command -v sox >/dev/null 2>&1 || { echo "make_ambience: sox is missing (apt-get install sox)" >&2; exit 1; }
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
FMT=(-r "$RATE" -c 1 -b 16)

# check: each file is 6 s long, not silent, not clipped (peak either way) and without a steady offset.
check() {
  local f stats len mx mn rms dc fail=0
  for f in background rain market machinery birds; do
    stats="$(sox "$OUT/$f.ogg" -n stat 2>&1 || true)"
    len=$(awk '/^Length/ {print $3}' <<<"$stats")
    mx=$(awk '/^Maximum amplitude/ {print $3}' <<<"$stats")
    mn=$(awk '/^Minimum amplitude/ {print $3}' <<<"$stats")
    rms=$(awk '/^RMS +amplitude/ {print $3}' <<<"$stats")
    dc=$(awk '/^Mean +amplitude/ {print $3}' <<<"$stats")
    if [[ -n $len ]] && awk -v l="$len" -v mx="$mx" -v mn="$mn" -v r="$rms" -v d="$dc" -v want="$LEN" \
      'BEGIN { exit !(l > want - 0.01 && l < want + 0.01 && mx < 0.99 && mn > -0.99 && r > 0.005 && d < 0.02 && d > -0.02) }'; then
      echo "  ok   $f.ogg  ${len} s  peak $mx/$mn  rms $rms"
    else
      echo "  FAIL $f.ogg: length ${len:-?} peak ${mx:-?}/${mn:-?} rms ${rms:-?} offset ${dc:-?}" >&2
      fail=1
    fi
  done
  return $fail
}

if ((CHECK_ONLY)); then
  check
  exit $?
fi
mkdir -p "$OUT"

# loop NAME NOISE EFFECTS...: a periodic loop of filtered noise (see above)
loop() {
  local name=$1 noise=$2
  shift 2
  sox -R -n "${FMT[@]}" "$TMP/$name-src.wav" synth "$LEN" "$noise"
  sox -R "$TMP/$name-src.wav" "$TMP/$name-src.wav" "${FMT[@]}" "$TMP/$name.wav" "$@" trim "$LEN" "$LEN"
}

# Dry weather: distant wind and traffic rumble, breathing twice a loop.
loop background brownnoise lowpass 420 lowpass 420 tremolo 0.3333 35 gain -n -14
cp "$TMP/background.wav" "$OUT/background.wav"

# Rain: a hiss of drops over a softer wash.
loop rain pinknoise highpass 900 lowpass 7000 tremolo 1.5 12 gain -n -12
cp "$TMP/rain.wav" "$OUT/rain.wav"

# Market: a murmur of voices in the speech band, with overlapping swells.
loop market pinknoise sinc 250-2200 tremolo 0.8333 45 tremolo 2.1667 30 gain -n -16
cp "$TMP/market.wav" "$OUT/market.wav"

# Machinery: a 50 Hz motor hum with its harmonics (a whole number of cycles per loop) and a metal
# knock every 1.5 s.
sox -R -n "${FMT[@]}" "$TMP/hum.wav" synth "$LEN" sine 50 sine 100 sine 150 remix 1v0.5,2v0.3,3v0.15 \
  tremolo 4 15 gain -n -16
sox -R -n "${FMT[@]}" "$TMP/knock1.wav" synth 0.18 pinknoise sinc 900-2600 fade q 0.002 0.18 0.17 gain -n -10
sox -R -n "${FMT[@]}" "$TMP/gap.wav" trim 0 1.32
knocks=()
for i in 1 2 3 4; do knocks+=("$TMP/knock1.wav" "$TMP/gap.wav"); done
sox -R "${knocks[@]}" "$TMP/knocks.wav"
sox -R -m "$TMP/hum.wav" "$TMP/knocks.wav" "${FMT[@]}" "$OUT/machinery.wav" trim 0 "$LEN" gain -n -14

# Birds: chirps (quick rising and falling sine sweeps) spread over the loop, silence between them,
# so the loop starts and ends at rest.
chirp() { # chirp OUT FROM-TO SECONDS
  sox -R -n "${FMT[@]}" "$1" synth "$3" sine "$2" fade q 0.01 "$3" 0.04 gain -n -8
}
chirp "$TMP/c1.wav" 2600-3900 0.12
chirp "$TMP/c2.wav" 3800-2900 0.09
chirp "$TMP/c3.wav" 3100-4400 0.07
parts=()
for spec in "0.40 c1" "0.08 c1" "0.90 c2" "0.05 c3" "0.05 c3" "1.60 c1" "0.10 c2" "1.10 c3"; do
  read -r pause which <<<"$spec"
  sox -R -n "${FMT[@]}" "$TMP/p$pause.wav" trim 0 "$pause"
  parts+=("$TMP/p$pause.wav" "$TMP/$which.wav")
done
sox -R -n "${FMT[@]}" "$TMP/tail.wav" trim 0 2
sox -R "${parts[@]}" "$TMP/tail.wav" "${FMT[@]}" "$OUT/birds.wav" trim 0 "$LEN" gain -n -10
# The committed loops are Ogg Vorbis, made from the WAVs above (Vorbis keeps the exact sample count,
# so each loop stays whole).
for f in background rain market machinery birds; do
  sox -R "$OUT/$f.wav" -C 4 "$OUT/$f.ogg"
  rm "$OUT/$f.wav"
done
check
