#!/usr/bin/env bash
# Builds every sound of Haulroad from scratch with sox synthesis: no samples,
# no recordings. Output: Ogg Vorbis, mono, 22050 Hz (made from 16-bit WAVs in a
# scratch folder), in assets/sounds/ (or in the folder given as the first
# argument), plus assets/sounds/README.md.
#
#   tools/make_sounds.sh            # writes assets/sounds/
#   tools/make_sounds.sh /tmp/out   # writes somewhere else (used by the checks)
#
# Repeatable: every sox call runs with -R, which seeds sox's noise generator
# and dither with a fixed number, so the same sox build gives byte-identical
# files on every run. A different sox build may round differently; the noise
# then differs bit-wise but not audibly.
#
# How the music loops without a click:
#  * a song is a grid of 16th-note steps; every step is a whole number of
#    samples, so a bar and the whole loop are whole numbers of samples;
#  * each voice is a row of notes laid end to end; every note is rendered to
#    exactly its slot length and fades to zero inside its slot;
#  * effects with a memory (reverb, filters, compression) run over the loop
#    played twice, and only the second pass is kept: its start already holds
#    the reverb tail of its own end, so the end joins the start as in
#    steady-state playback and nothing is faded at the loop point.
set -euo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ROOT="$(cd "$HERE/.." && pwd)"
OUT="${1:-$ROOT/assets/sounds}"
RATE=22050

command -v sox >/dev/null 2>&1 || {
  echo "make_sounds: sox is missing (Debian: apt-get install sox)" >&2
  exit 1
}
mkdir -p "$OUT"
OUT="$(cd "$OUT" && pwd)"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
mkdir -p "$TMP/notes" "$TMP/wav"
# Vorbis quality of the committed files: transparent for these sounds, and
# loops still join without a click (at 4 and 6 some songs click at the seam).
OGG_QUALITY=8

# Intermediate audio is headerless 32-bit float mono: it concatenates with cat.
RAW=(-t f32 -r "$RATE" -c 1)

# sox wrapper: repeatable mode, and any clipping anywhere is a build error.
sx() {
  local err
  if ! err="$(sox -R "$@" 2>&1)"; then
    echo "make_sounds: sox $* failed:" >&2
    echo "$err" >&2
    exit 1
  fi
  if [[ -n "$err" ]]; then
    echo "$err" >&2
    if grep -qi 'clipped' <<<"$err"; then
      echo "make_sounds: clipping in: sox $*" >&2
      exit 1
    fi
  fi
}

# Frequencies of note names (C4 = middle C, A4 = 440 Hz; sharps "#", flats "b").
declare -A HZ
while read -r name f; do HZ[$name]=$f; done < <(awk 'BEGIN {
  split("C C# D D# E F F# G G# A A# B", s, " ")
  split("C Db D Eb E F Gb G Ab A Bb B", b, " ")
  for (o = 0; o <= 8; o++) for (i = 1; i <= 12; i++) {
    m = 12 * (o + 1) + i - 1
    f = 440 * 2 ^ ((m - 69) / 12)
    printf "%s%d %.3f\n%s%d %.3f\n", s[i], o, f, b[i], o, f
  }
}')

hz() { # hz NOTE -> frequency
  [[ -n "${HZ[$1]:-}" ]] || { echo "make_sounds: unknown note '$1'" >&2; exit 1; }
  echo "${HZ[$1]}"
}

mul() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a * b }'; }

# tone OUT NSAMPLES "wave freq gain ..." [effects...]
# One synth call with a channel per partial; remix sums them with their gains.
tone() {
  local out=$1 n=$2 partials=$3
  shift 3
  local -a words synth=()
  local remix="" k=0 i
  read -ra words <<<"$partials"
  for ((i = 0; i < ${#words[@]}; i += 3)); do
    synth+=("${words[i]}" "${words[i + 1]}")
    k=$((k + 1))
    remix+="${remix:+,}${k}v${words[i + 2]}"
  done
  if [[ " $partials " == *" pluck "* ]]; then
    # sox plucks only at 44.1 kHz and up: pluck at twice the rate, then halve
    sx -r $((2 * RATE)) -c "$k" -n "${RAW[@]}" "$out" synth $((2 * n))s "${synth[@]}" \
      remix "$remix" rate "$RATE" "$@"
  else
    sx -r "$RATE" -c "$k" -n "${RAW[@]}" "$out" synth "${n}s" "${synth[@]}" remix "$remix" "$@"
  fi
}

# silence OUT NSAMPLES (a float zero is four zero bytes)
silence() { head -c $((4 * $2)) /dev/zero >"$1"; }

# fit IN OUT NSAMPLES: cut or pad a rendered hit to exactly its slot.
fit() {
  local in=$1 out=$2 n=$3 have
  have=$(($(stat -c %s "$in") / 4))
  if ((have >= n)); then
    head -c $((4 * n)) "$in" >"$out"
  else
    { cat "$in"; head -c $((4 * (n - have))) /dev/zero; } >"$out"
  fi
}

# ---------------------------------------------------------------- instruments
# instrument NAME "FREQS" NSAMPLES VEL PARAM OUT
# Every instrument fills exactly NSAMPLES and ends at zero.
instrument() {
  local name=$1 freqs=$2 n=$3 vel=$4 param=$5 out=$6
  local partials="" f m a r
  local -a fl
  read -ra fl <<<"$freqs"
  case $name in
    pad) # warm chord: triangle plus a slightly detuned saw per chord tone
      for f in "${fl[@]}"; do partials+="triangle $f 0.22 sawtooth $(mul "$f" 1.004) 0.08 "; done
      a=$((n / 4)); r=$((n / 3))
      tone "$out" "$n" "$partials" lowpass 1400 fade h "${a}s" "${n}s" "${r}s" vol "$vel" ;;
    spad) # brighter synth-pop pad
      for f in "${fl[@]}"; do partials+="sawtooth $f 0.12 sawtooth $(mul "$f" 1.006) 0.12 "; done
      a=$((n / 8)); r=$((n / 4))
      tone "$out" "$n" "$partials" lowpass 2200 fade h "${a}s" "${n}s" "${r}s" vol "$vel" ;;
    soft) # menu melody: triangle with a little octave, soft attack
      f=${fl[0]}
      tone "$out" "$n" "triangle $f 0.5 sine $(mul "$f" 2) 0.1" lowpass 3000 \
        fade q 600s "${n}s" $((n * 2 / 5))s vol "$vel" ;;
    bell) # bell: near-harmonic partials, fast attack, long decay
      f=${fl[0]}
      tone "$out" "$n" "sine $f 0.45 sine $(mul "$f" 2.01) 0.18 sine $(mul "$f" 3.0) 0.08 sine $(mul "$f" 4.2) 0.05" \
        fade q 40s fade l 0 "${n}s" $((n - 40))s vol "$vel" ;;
    harp) # plucked string, quiet
      f=${fl[0]}
      tone "$out" "$n" "pluck $f 0.5" highpass 120 lowpass 2200 fade q 20s "${n}s" $((n / 5))s vol "$vel" ;;
    bass) # round bass: triangle + sine
      f=${fl[0]}
      tone "$out" "$n" "triangle $f 0.4 sine $f 0.35" lowpass 700 \
        fade q 150s "${n}s" $((n / 4))s vol "$vel" ;;
    cbass) # country bass: plucky triangle with a fast decay
      f=${fl[0]}
      tone "$out" "$n" "triangle $f 0.45 pluck $(mul "$f" 2) 0.25" lowpass 900 \
        fade q 60s fade l 0 "${n}s" $((n - 60))s vol "$vel" ;;
    strum) # strummed chord: plucked strings, each a little later, short ring
      m=$((RATE / 4)); ((m < n)) || m=$n
      local -a strings=()
      local i=0
      for f in "${fl[@]}"; do
        tone "$TMP/str$i.f32" "$m" "pluck $f 0.2" pad "$((i * 90))s" trim 0 "${m}s"
        strings+=(-v 1 "${RAW[@]}" "$TMP/str$i.f32")
        i=$((i + 1))
      done
      sx -m "${strings[@]}" "${RAW[@]}" "$TMP/strum.f32" highpass 220 lowpass 4500 \
        fade q 10s "${m}s" $((m / 2))s vol "$(mul "$vel" 0.5)"
      fit "$TMP/strum.f32" "$out" "$n" ;;
    twang) # country lead guitar: pluck with a little square bite
      f=${fl[0]}
      tone "$out" "$n" "pluck $f 0.5 square $f 0.04" lowpass 3800 overdrive 3 gain -6 \
        fade q 30s "${n}s" $((n / 4))s vol "$vel" ;;
    power) # distorted power chord, palm-muted length set by the slot
      for f in "${fl[@]}"; do partials+="sawtooth $f 0.2 sawtooth $(mul "$f" 1.005) 0.15 "; done
      r=$((n / 5))
      tone "$out" "$n" "$partials" overdrive 22 12 gain -9 lowpass 3000 highpass 90 \
        fade q 40s "${n}s" "${r}s" vol "$vel" ;;
    rbass) # picked rock bass
      f=${fl[0]}
      tone "$out" "$n" "sawtooth $f 0.3 sine $f 0.3" lowpass 650 \
        fade q 40s "${n}s" $((n / 4))s vol "$vel" ;;
    rlead) # overdriven lead
      f=${fl[0]}
      tone "$out" "$n" "sawtooth $f 0.25 square $(mul "$f" 1.003) 0.15" overdrive 14 15 gain -9 lowpass 4200 \
        fade q 80s "${n}s" $((n / 4))s vol "$vel" ;;
    arp) # synth-pop arpeggio: square, short
      f=${fl[0]}
      tone "$out" "$n" "square $f 0.22 square $(mul "$f" 2.004) 0.06" lowpass 3200 \
        fade q 30s fade l 0 "${n}s" $((n - 30))s vol "$vel" ;;
    sbass) # synth-pop bass: saw and square sub
      f=${fl[0]}
      tone "$out" "$n" "sawtooth $f 0.3 square $(mul "$f" 0.5) 0.15" lowpass 900 \
        fade q 40s "${n}s" $((n / 3))s vol "$vel" ;;
    plead) # synth-pop lead: two detuned saws
      f=${fl[0]}
      tone "$out" "$n" "sawtooth $f 0.2 sawtooth $(mul "$f" 1.007) 0.2" lowpass 3500 \
        fade q 200s "${n}s" $((n / 4))s vol "$vel" ;;
    keys) # lo-fi electric piano: sine with soft overtones and a wobble
      for f in "${fl[@]}"; do partials+="sine $f 0.3 sine $(mul "$f" 2) 0.06 sine $(mul "$f" 3) 0.02 "; done
      tone "$out" "$n" "$partials" tremolo 4.5 18 lowpass 2400 \
        fade q 220s fade l 0 "${n}s" $((n - 220))s vol "$vel" ;;
    lbass) # lo-fi bass: dark sine
      f=${fl[0]}
      tone "$out" "$n" "sine $f 0.55 triangle $f 0.15" lowpass 380 \
        fade q 200s "${n}s" $((n / 3))s vol "$vel" ;;
    acid) # techno bass line: resonant low-passed saw, cutoff in PARAM
      f=${fl[0]}
      tone "$out" "$n" "sawtooth $f 0.3" lowpass "${param:-900}" 4q overdrive 6 gain -9 \
        fade q 20s "${n}s" $((n / 3))s vol "$vel" ;;
    stab) # techno chord stab, very short
      for f in "${fl[@]}"; do partials+="sawtooth $f 0.14 square $(mul "$f" 1.01) 0.05 "; done
      m=$((RATE / 8)); ((m < n)) || m=$n
      tone "$TMP/stab.f32" "$m" "$partials" lowpass 2400 fade q 20s fade l 0 "${m}s" $((m - 20))s vol "$vel"
      fit "$TMP/stab.f32" "$out" "$n" ;;
    drum) # one drum hit, name in FREQS: k kick, s snare, b brush, h hat,
      # o open hat, c clap, t rim tick, x crash, v vinyl crackle
      local d=${fl[0]}
      case $d in
        k) m=$((RATE * 22 / 100)); tone "$TMP/hit.f32" "$m" "sine 140/42 0.8 sine 280/84 0.1" \
             fade q 8s fade l 0 "${m}s" $((m - 8))s ;;
        s) m=$((RATE * 18 / 100)); tone "$TMP/hit.f32" "$m" "whitenoise 0 0.45 sine 190/170 0.35" \
             highpass 160 lowpass 7500 fade q 5s fade l 0 "${m}s" $((m - 5))s ;;
        b) m=$((RATE * 16 / 100)); tone "$TMP/hit.f32" "$m" "pinknoise 0 0.5" \
             highpass 1500 lowpass 6000 fade h 300s fade l 0 "${m}s" $((m - 300))s ;;
        h) m=$((RATE * 5 / 100)); tone "$TMP/hit.f32" "$m" "whitenoise 0 0.35" \
             highpass 7000 fade q 3s fade l 0 "${m}s" $((m - 3))s ;;
        o) m=$((RATE * 22 / 100)); tone "$TMP/hit.f32" "$m" "whitenoise 0 0.3" \
             highpass 6500 fade q 3s fade h 0 "${m}s" $((m - 3))s ;;
        c) m=$((RATE * 15 / 100)); tone "$TMP/hit.f32" "$m" "whitenoise 0 0.6" \
             bandpass 1400 1.2q fade q 5s fade l 0 "${m}s" $((m - 5))s ;;
        t) m=$((RATE * 4 / 100)); tone "$TMP/hit.f32" "$m" "sine 1700 0.3 whitenoise 0 0.2" \
             highpass 800 fade q 3s fade l 0 "${m}s" $((m - 3))s ;;
        x) m=$((RATE * 12 / 10)); tone "$TMP/hit.f32" "$m" "whitenoise 0 0.3 pinknoise 0 0.2" \
             highpass 4000 fade q 10s fade l 0 "${m}s" $((m - 10))s ;;
        v) m=$((RATE * 1 / 100)); tone "$TMP/hit.f32" "$m" "brownnoise 0 0.5 whitenoise 0 0.3" \
             highpass 900 fade q 2s fade l 0 "${m}s" $((m - 2))s ;;
        *) echo "make_sounds: unknown drum '$d'" >&2; exit 1 ;;
      esac
      ((m < n)) || m=$n
      # hits longer than their slot are cut with a short fade so they end at zero
      local cut=$((m < 200 ? m : 200))
      sx "${RAW[@]}" "$TMP/hit.f32" "${RAW[@]}" "$TMP/hit2.f32" trim 0 "${m}s" \
        fade t 0 "${m}s" "${cut}s" vol "$vel"
      fit "$TMP/hit2.f32" "$out" "$n" ;;
    *) echo "make_sounds: unknown instrument '$name'" >&2; exit 1 ;;
  esac
  local got=$(($(stat -c %s "$out") / 4))
  ((got == n)) || { echo "make_sounds: $name rendered $got samples, wanted $n" >&2; exit 1; }
}

# ------------------------------------------------------------------ sequencer
# voice OUT INSTRUMENT STEP_SAMPLES TOTAL_STEPS "tokens"
# token: NOTE[:STEPS[:VEL[:PARAM]]]; NOTE is a note name, a chord "C4+E4+G4",
# a drum letter, or r for a rest. Identical notes are rendered once.
voice() {
  local out=$1 inst=$2 step=$3 total=$4 toks=$5
  local -a files=()
  local tok note len vel param n key f freqs sum=0
  for tok in $toks; do
    IFS=: read -r note len vel param <<<"$tok"
    len=${len:-1} vel=${vel:-1} param=${param:-}
    n=$((len * step))
    sum=$((sum + len))
    key="$TMP/notes/${inst}_${note}_${n}_${vel}_${param}.f32"
    if [[ ! -f $key ]]; then
      if [[ $note == r ]]; then
        silence "$key" "$n"
      else
        if [[ $inst == drum ]]; then
          freqs=$note
        else
          freqs=""
          for f in ${note//+/ }; do freqs+="$(hz "$f") "; done
        fi
        instrument "$inst" "$freqs" "$n" "$vel" "$param" "$key"
      fi
    fi
    files+=("$key")
  done
  ((sum == total)) || {
    echo "make_sounds: voice $(basename "$out") ($inst) has $sum steps, the song has $total" >&2
    exit 1
  }
  cat "${files[@]}" >"$out"
}

# rep N "tokens" -> the tokens N times
rep() {
  local i s=""
  for ((i = 0; i < $1; i++)); do s+="$2 "; done
  echo "$s"
}

# mixdown OUT FILE GAIN [FILE GAIN ...]
mixdown() {
  local out=$1
  shift
  local -a args=()
  while (($#)); do
    args+=(-v "$2" "${RAW[@]}" "$1")
    shift 2
  done
  if ((${#args[@]} > 9)); then # more than one input: mix them
    sx -m "${args[@]}" "${RAW[@]}" "$out"
  else
    sx "${args[@]}" "${RAW[@]}" "$out"
  fi
}

# loopfx IN OUT LOOP_SAMPLES effects...: apply effects to the loop in steady
# state (loop played twice, second pass kept).
loopfx() {
  local in=$1 out=$2 len=$3
  shift 3
  sx "${RAW[@]}" "$in" "${RAW[@]}" "$in" "${RAW[@]}" "$out" "$@" trim "${len}s"
  local got=$(($(stat -c %s "$out") / 4))
  ((got == len)) || { echo "make_sounds: loop effects gave $got samples, wanted $len" >&2; exit 1; }
}

# encode NAME.wav: the scratch WAV becomes the committed NAME.ogg. Vorbis keeps
# the exact sample count, so loops stay whole numbers of samples.
encode() {
  sx "$TMP/wav/$1" -C "$OGG_QUALITY" "$OUT/${1%.wav}.ogg"
}

# finish IN NAME PEAK_DB: normalise to a peak level and write the sound.
finish() {
  sx "${RAW[@]}" "$1" -r "$RATE" -c 1 -b 16 -e signed-integer "$TMP/wav/$2" gain -n "$3"
  encode "$2"
  echo "  ${2%.wav}.ogg"
}

# finish_music IN NAME: bring every song to the same loudness (RMS -16 dBFS)
# so switching radio stations does not jump in level, but never past a
# -1 dBFS peak. A constant gain, so the loop stays seamless.
finish_music() {
  local g
  g=$(sox "${RAW[@]}" "$1" -n stat 2>&1 | awk '
    /^Maximum amplitude/ { mx = $3 } /^Minimum amplitude/ { mn = -$3 }
    /^RMS +amplitude/ { rms = $3 }
    END {
      pk = (mx > mn ? mx : mn)
      g = -16 - 20 * log(rms) / log(10); lim = -1 - 20 * log(pk) / log(10)
      printf "%.2f", (g < lim ? g : lim)
    }')
  sx "${RAW[@]}" "$1" -r "$RATE" -c 1 -b 16 -e signed-integer "$TMP/wav/$2" gain "$g"
  encode "$2"
  echo "  ${2%.wav}.ogg (gain $g dB)"
}

# song NAME BPM_STEP BARS MASTER_EFFECTS... -- voices are made beforehand by
# the caller into $TMP/v_*.f32 and listed in MIX (file gain pairs).
song() {
  local name=$1 len=$2
  shift 2
  # the voices are summed with plenty of headroom, then set to -8 dB peak
  # before the master effects so the compressor sees the same level in
  # every song
  local -a quiet=()
  local i
  for ((i = 0; i < ${#MIX[@]}; i += 2)); do quiet+=("${MIX[i]}" "$(mul "${MIX[i + 1]}" 0.25)"); done
  mixdown "$TMP/mix.f32" "${quiet[@]}"
  local got=$(($(stat -c %s "$TMP/mix.f32") / 4))
  ((got == len)) || { echo "make_sounds: $name mix is $got samples, wanted $len" >&2; exit 1; }
  sx "${RAW[@]}" "$TMP/mix.f32" "${RAW[@]}" "$TMP/mixn.f32" gain -n -8
  loopfx "$TMP/mixn.f32" "$TMP/master.f32" "$len" "$@"
  finish_music "$TMP/master.f32" "$name"
  rm -f "$TMP"/v_*.f32
}

# place OUT TOTAL_SECONDS "file:start_seconds:gain ..." -- mix one-shot
# pieces at given times (for the short effects).
place() {
  local out=$1 total=$2 items=$3 it file at g
  local n
  n=$(awk -v s="$total" -v r="$RATE" 'BEGIN { printf "%d", s * r + 0.5 }')
  silence "$out.bed" "$n" # sets the length: the mix is as long as its longest input
  local -a args=(-v 1 "${RAW[@]}" "$out.bed")
  for it in $items; do
    IFS=: read -r file at g <<<"$it"
    sx "${RAW[@]}" "$file" "${RAW[@]}" "$file.p" pad "$at"
    args+=(-v "$g" "${RAW[@]}" "$file.p")
  done
  sx -m "${args[@]}" "${RAW[@]}" "$out" trim 0 "${n}s"
}

S=$TMP # short name for scratch files below

echo "make_sounds: writing $OUT"

# =============================================================== sound effects

# click: bright two-partial tick plus a hair of high noise, high-passed so it
# has no low thump. 40 ms.
tone "$S/c1.f32" 882 "sine 3200 0.5 sine 5150 0.3" fade q 6s fade l 0 882s 870s
tone "$S/c2.f32" 882 "whitenoise 0 0.5" highpass 3000 fade q 2s fade l 0 300s 298s pad 0 582s
place "$S/click.f32" 0.04 "$S/c1.f32:0:1 $S/c2.f32:0:0.6"
sx "${RAW[@]}" "$S/click.f32" "${RAW[@]}" "$S/click2.f32" highpass 900 fade q 4s 882s 120s
finish "$S/click2.f32" click.wav -3

# victory: C5 E5 G5 C6 arpeggio, square+saw brightness, a held chord at the
# top and a short reverb. 1.5 s.
vic_note() { # OUT FREQ SECONDS
  local n
  n=$(awk -v s="$3" -v r="$RATE" 'BEGIN { printf "%d", s * r }')
  tone "$1" "$n" "square $2 0.25 sawtooth $2 0.2 sine $(mul "$2" 2) 0.15" lowpass 5500 \
    fade q 60s fade l 0 "${n}s" $((n * 9 / 10))s
}
vic_note "$S/v1.f32" 523.251 0.6
vic_note "$S/v2.f32" 659.255 0.6
vic_note "$S/v3.f32" 783.991 0.6
vic_note "$S/v4.f32" 1046.502 1.1
tone "$S/v5.f32" $((RATE * 11 / 10)) "triangle 523.251 0.25 triangle 659.255 0.2 triangle 783.991 0.2" \
  fade h 400s fade t 0 $((RATE * 11 / 10))s $((RATE * 8 / 10))s
place "$S/vic.f32" 1.5 "$S/v1.f32:0:0.8 $S/v2.f32:0.11:0.8 $S/v3.f32:0.22:0.8 $S/v4.f32:0.33:0.9 $S/v5.f32:0.33:0.7"
sx "${RAW[@]}" "$S/vic.f32" "${RAW[@]}" "$S/vic2.f32" reverb 35 50 50 fade t 0 1.5 0.35
finish "$S/vic2.f32" victory.wav -1

# loss: a falling four-note "wah wah wah waaah", muted brass-like saw; the
# last note sags and wobbles. 1.2 s.
loss_note() { # OUT FREQ SECONDS [extra effects]
  local out=$1 f=$2 n
  n=$(awk -v s="$3" -v r="$RATE" 'BEGIN { printf "%d", s * r }')
  shift 3
  tone "$out" "$n" "sawtooth $f 0.3 triangle $f 0.3" lowpass 1100 "$@" \
    fade q 400s "${n}s" $((n / 3))s
}
loss_note "$S/l1.f32" 392.0 0.24
loss_note "$S/l2.f32" 369.994 0.24
loss_note "$S/l3.f32" 349.228 0.24
n_l4=$((RATE * 50 / 100))
tone "$S/l4.f32" "$n_l4" "sawtooth 329.628/293.665 0.3 triangle 329.628/293.665 0.3" lowpass 1000 \
  tremolo 5.5 35 fade q 400s "${n_l4}s" $((n_l4 / 2))s
place "$S/loss.f32" 1.2 "$S/l1.f32:0:1 $S/l2.f32:0.24:1 $S/l3.f32:0.48:1 $S/l4.f32:0.70:1"
# A high-pass first: the saw and triangle voices left a steady offset of about -0.2 in the mix.
sx "${RAW[@]}" "$S/loss.f32" "${RAW[@]}" "$S/loss2.f32" highpass 25 reverb 25 60 40 fade t 0 1.2 0.05
finish "$S/loss2.f32" loss.wav -2

# gas: nozzle clunk (low knock, a metal tick) then a filtered hiss. 0.8 s.
tone "$S/g1.f32" $((RATE * 14 / 100)) "sine 110/48 0.7 brownnoise 0 0.3" lowpass 900 \
  fade q 10s fade l 0 $((RATE * 14 / 100))s $((RATE * 13 / 100))s
tone "$S/g2.f32" $((RATE * 5 / 100)) "sine 1850 0.3 sine 2930 0.2" fade q 5s fade l 0 $((RATE * 5 / 100))s $((RATE * 5 / 100 - 5))s
tone "$S/g3.f32" $((RATE * 72 / 100)) "pinknoise 0 0.5 whitenoise 0 0.2" highpass 1300 lowpass 6500 \
  tremolo 23 18 fade h $((RATE * 8 / 100))s $((RATE * 72 / 100))s $((RATE * 30 / 100))s
place "$S/gas.f32" 0.8 "$S/g1.f32:0:1 $S/g2.f32:0.004:0.8 $S/g3.f32:0.07:0.7"
finish "$S/gas.f32" gas.wav -2

# refuel_loop: fuel hiss with a pump hum and two small glugs, 2 s, seamless.
# The noise is made periodic by cross-fading its overshoot into its start
# (equal power); hum and flutter repeat a whole number of times in 2 s.
L=$((RATE * 2))
X=$((RATE / 5))
sx -r "$RATE" -c 1 -n "${RAW[@]}" "$S/rn.f32" synth $((L + X))s pinknoise
sx "${RAW[@]}" "$S/rn.f32" "${RAW[@]}" "$S/rna.f32" trim 0 "${L}s" fade q "${X}s"
sx "${RAW[@]}" "$S/rn.f32" "${RAW[@]}" "$S/rnb.f32" trim "${L}s" fade q 0 "${X}s" "${X}s"
mixdown "$S/rnp.f32" "$S/rna.f32" 0.5 "$S/rnb.f32" 0.5
loopfx "$S/rnp.f32" "$S/rhiss.f32" "$L" highpass 900 lowpass 5000 tremolo 8 12
tone "$S/rhum.f32" "$L" "sine 100 0.25 triangle 200 0.08 sine 50 0.15" tremolo 4 20
tone "$S/rg1.f32" $((RATE * 12 / 100)) "sine 380/620 0.3" fade h 200s fade h 0 $((RATE * 12 / 100))s $((RATE * 8 / 100))s
tone "$S/rg2.f32" $((RATE * 10 / 100)) "sine 430/700 0.25" fade h 200s fade h 0 $((RATE * 10 / 100))s $((RATE * 7 / 100))s
place "$S/rglug.f32" 2 "$S/rg1.f32:0.55:0.6 $S/rg2.f32:1.42:0.5"
mixdown "$S/refuel.f32" "$S/rhiss.f32" 0.9 "$S/rhum.f32" 0.8 "$S/rglug.f32" 0.6
finish "$S/refuel.f32" refuel_loop.wav -3

# popup: soft rising blip. 0.25 s.
n_p=$((RATE / 4))
tone "$S/pop.f32" "$n_p" "sine 420/980 0.5 triangle 840/1960 0.08" lowpass 3000 \
  fade h 300s "${n_p}s" $((n_p * 6 / 10))s
finish "$S/pop.f32" popup.wav -4

# coins_falling: many short metallic pings; times, pitches and levels come
# from a fixed pseudo-random sequence, so they look random but never change.
i=0
items=""
while read -r at f amp secs; do
  n=$(awk -v s="$secs" -v r="$RATE" 'BEGIN { printf "%d", s * r }')
  tone "$S/coin$i.f32" "$n" "sine $f 0.4 sine $(mul "$f" 1.483) 0.3 sine $(mul "$f" 2.74) 0.12" \
    fade q 4s fade l 0 "${n}s" $((n - 4))s
  items+="$S/coin$i.f32:$at:$amp "
  i=$((i + 1))
done < <(awk 'BEGIN {
  # Park-Miller generator: exact in double precision, so any awk agrees
  x = 20240611
  t = 0
  for (k = 0; k < 30; k++) {
    x = (x * 16807) % 2147483647; u1 = x / 2147483647
    x = (x * 16807) % 2147483647; u2 = x / 2147483647
    x = (x * 16807) % 2147483647; u3 = x / 2147483647
    f = 2600 + 2600 * u1
    amp = (0.35 + 0.65 * u2) * (1 - t / 1.4)
    secs = 0.07 + 0.16 * u3
    printf "%.3f %.1f %.3f %.3f\n", t, f, amp * 0.35, secs
    t += 0.012 + 0.05 * u3 * (0.4 + k / 30)
    if (t > 1.0) break
  }
}')
place "$S/coins.f32" 1.2 "$items"
sx "${RAW[@]}" "$S/coins.f32" "${RAW[@]}" "$S/coins2.f32" highpass 1500 reverb 20 50 30 fade t 0 1.2 0.08
finish "$S/coins2.f32" coins_falling.wav -2

# reward: three bell tones G5 D6 G6 with a few high sparkles. 1 s.
bell_tone() { # OUT FREQ SECONDS
  local n
  n=$(awk -v s="$3" -v r="$RATE" 'BEGIN { printf "%d", s * r }')
  tone "$1" "$n" "sine $2 0.4 sine $(mul "$2" 2.01) 0.2 sine $(mul "$2" 3.0) 0.1 sine $(mul "$2" 5.4) 0.05" \
    fade q 30s fade l 0 "${n}s" $((n - 30))s
}
bell_tone "$S/b1.f32" 783.991 0.8
bell_tone "$S/b2.f32" 1174.659 0.75
bell_tone "$S/b3.f32" 1567.982 0.7
bell_tone "$S/b4.f32" 6271.9 0.08
bell_tone "$S/b5.f32" 7040.0 0.07
bell_tone "$S/b6.f32" 5587.7 0.08
place "$S/reward.f32" 1.0 "$S/b1.f32:0:0.8 $S/b2.f32:0.1:0.7 $S/b3.f32:0.2:0.7 \
  $S/b4.f32:0.26:0.25 $S/b5.f32:0.37:0.2 $S/b6.f32:0.47:0.18"
sx "${RAW[@]}" "$S/reward.f32" "${RAW[@]}" "$S/reward2.f32" reverb 45 40 60 fade t 0 1.0 0.15
finish "$S/reward2.f32" reward.wav -1

# horn: two detuned tones (311 Hz saw, 370 Hz square) for a truck air horn,
# quick attack and release. 0.9 s.
n_h=$((RATE * 9 / 10))
tone "$S/horn.f32" "$n_h" "sawtooth 311 0.16 sawtooth 312.2 0.08 square 370 0.12 square 371.1 0.05" \
  highpass 160 lowpass 2600 overdrive 6 gain -6 fade q 350s "${n_h}s" $((RATE * 9 / 100))s
finish "$S/horn.f32" horn.wav -2

# ======================================================================= music
# Each song: STEP = samples per 16th note, BARS bars of 16 steps.

# menu_music: calm, 90 BPM, C major, pad + bass + bell melody + soft harp.
STEP=3675 BARS=8 T=$((BARS * 16))
voice "$S/v_pad.f32" pad "$STEP" "$T" "C4+E4+G4+B4:16 A3+C4+E4+G4:16 F3+A3+C4+E4:16 G3+B3+D4+E4:16
  C4+E4+G4+B4:16 E3+G3+B3+D4:16 F3+A3+C4+E4:16 G3+C4+D4:8 G3+B3+D4:8"
voice "$S/v_bass.f32" bass "$STEP" "$T" "C2:8 G2:8 A2:8 E2:8 F2:8 C3:8 G2:8 D2:8
  C2:8 G2:8 E2:8 B2:8 F2:8 C3:8 G2:8 G2:4 B2:4"
voice "$S/v_mel.f32" bell "$STEP" "$T" "E5:4 G5:4 A5:2 G5:2 E5:4  C5:6 D5:2 E5:8  F5:4 A5:4 G5:4 F5:4  E5:4 D5:4 B4:8
  E5:4 G5:4 C6:4 B5:4  G5:6 E5:2 B4:8  A4:4 C5:4 F5:4 E5:4  D5:8 r:8"
voice "$S/v_harp.f32" harp "$STEP" "$T" "$(echo C4 E4 G4 B4 C5 B4 G4 E4 A3 C4 E4 G4 A4 G4 E4 C4 \
  F3 A3 C4 E4 F4 E4 C4 A3 G3 B3 D4 E4 G4 E4 D4 B3 C4 E4 G4 B4 C5 B4 G4 E4 E3 G3 B3 D4 E4 D4 B3 G3 \
  F3 A3 C4 E4 F4 E4 C4 A3 G3 C4 D4 G4 G3 B3 D4 G4 | sed 's/\([A-G][#b]*[0-9]\)/\1:2/g')"
MIX=("$S/v_pad.f32" 1.0 "$S/v_bass.f32" 0.9 "$S/v_mel.f32" 0.8 "$S/v_harp.f32" 0.45)
song menu_music.wav $((T * STEP)) reverb 60 50 80 100 20

# radio_1 "Country": 144 BPM boom-chick in G, plucked chords, twangy lead,
# brushes. 12 bars.
STEP=2297 BARS=12 T=$((BARS * 16))
G="G3+B3+D4+G4" C="C3+E3+G3+C4" D="D3+F#3+A3+D4"
chick() { echo "r:4 $1:4 r:4 $1:2 $1:2"; }
voice "$S/v_bass.f32" cbass "$STEP" "$T" "$(for ch in G2:D2 G2:D2 C2:G2 G2:D2 D2:A2 C2:G2 G2:D2 D2:A2 G2:D2 C2:G2 D2:A2 G2:B2; do
  echo "${ch%%:*}:4 r:4 ${ch##*:}:4 r:4"; done)"
voice "$S/v_gtr.f32" strum "$STEP" "$T" "$(for ch in $G $G $C $G $D $C $G $D $G $C $D $G; do chick "$ch"; done)"
voice "$S/v_lead.f32" twang "$STEP" "$T" "
  r:8 D4:2 E4:2 G4:2 A4:2  B4:4 A4:2 G4:2 E4:4 D4:4  E4:2 G4:2 C5:4 B4:2 A4:2 G4:4  B4:6 A4:2 G4:8
  A4:2 B4:2 D5:4 C5:2 B4:2 A4:4  G4:2 E4:2 G4:4 E4:4 C4:4  D4:2 E4:2 G4:4 A4:4 B4:4  A4:8 F#4:4 D4:4
  G4:2 A4:2 B4:2 D5:2 B4:4 G4:4  C5:4 B4:2 A4:2 G4:4 E4:4  F#4:2 G4:2 A4:4 D5:4 C5:4  B4:4 A4:4 G4:8"
voice "$S/v_kick.f32" drum "$STEP" "$T" "$(rep 12 "k:4:0.9 r:4 k:4:0.7 r:4")"
voice "$S/v_brush.f32" drum "$STEP" "$T" "$(rep 12 "b:2:0.5 b:2:0.3 b:2:1 b:2:0.35 b:2:0.5 b:2:0.3 b:2:1 b:2:0.4")"
MIX=("$S/v_bass.f32" 0.7 "$S/v_gtr.f32" 1.0 "$S/v_lead.f32" 0.8 "$S/v_kick.f32" 0.35 "$S/v_brush.f32" 1.2)
song radio_1.wav $((T * STEP)) reverb 25 50 40 compand 0.002,0.2 -60,-60,-30,-18,0,-8 -2

# radio_2 "Rock": 132 BPM in A minor, distorted power chords in 8ths,
# picked bass, overdriven lead in the second half, kick + noise snare + hats.
STEP=2506 BARS=12 T=$((BARS * 16))
A5="A2+E3+A3" F5="F2+C3+F3" G5="G2+D3+G3" E5="E2+B2+E3" D5="D2+A2+D3"
pw() { rep 6 "$1:2:1"; echo "$1:4:1"; }
voice "$S/v_gtr.f32" power "$STEP" "$T" "$(for ch in $A5 $F5 $G5 $E5 $A5 $F5 $G5 $E5 $D5 $F5 $G5 $E5; do pw "$ch"; done)"
voice "$S/v_bass.f32" rbass "$STEP" "$T" "$(for p in A1:A2 F1:F2 G1:G2 E1:E2 A1:A2 F1:F2 G1:G2 E1:E2 D2:D3 F1:F2 G1:G2 E1:E2; do
  rep 6 "${p%:*}:2"; echo "${p#*:}:2 ${p%:*}:2"; done)"
voice "$S/v_lead.f32" rlead "$STEP" "$T" "r:64 r:64
  A4:4 C5:4 D5:4 E5:4  F5:6 E5:2 D5:4 C5:4  D5:4 E5:4 G5:4 E5:4  E5:12 r:4"
voice "$S/v_kick.f32" drum "$STEP" "$T" "$(rep 12 "k:4 r:2 k:2 k:4 r:4")"
voice "$S/v_snare.f32" drum "$STEP" "$T" "$(rep 11 "r:4 s:4 r:4 s:4") r:4 s:4 s:2:0.7 s:2:0.8 s:2:0.9 s:2:1"
voice "$S/v_hat.f32" drum "$STEP" "$T" "$(rep 96 "h:2:0.9")"
voice "$S/v_crash.f32" drum "$STEP" "$T" "x:32:0.8 r:160"
MIX=("$S/v_gtr.f32" 0.8 "$S/v_bass.f32" 1.0 "$S/v_lead.f32" 0.7 "$S/v_kick.f32" 1.0 "$S/v_snare.f32" 0.8 "$S/v_hat.f32" 0.4 "$S/v_crash.f32" 0.5)
song radio_2.wav $((T * STEP)) reverb 20 50 50 compand 0.005,0.15 -60,-60,-30,-16,0,-7 -2

# radio_3 "Synth-pop": 120 BPM in A minor, square arpeggios in 16ths,
# saw pad, octave bass, four-on-the-floor kick with claps, detuned lead.
STEP=2756 BARS=12 T=$((BARS * 16))
arp16() { local a=$1 b=$2 c=$3 d=$4; rep 2 "$a:1 $b:1 $c:1 $d:1 $b:1 $c:1 $d:1 $b:1"; }
voice "$S/v_arp.f32" arp "$STEP" "$T" "$(for k in 1 2 3; do
  arp16 A4 C5 E5 A5; arp16 F4 A4 C5 F5; arp16 C5 E5 G5 C6; arp16 G4 B4 D5 G5; done)"
voice "$S/v_pad.f32" spad "$STEP" "$T" "$(rep 3 "A3+C4+E4:16 F3+A3+C4:16 C4+E4+G4:16 G3+B3+D4:16")"
voice "$S/v_bass.f32" sbass "$STEP" "$T" "$(for k in 1 2 3; do for p in A2:A3 F2:F3 C3:C4 G2:G3; do
  rep 8 "${p%:*}:1 ${p#*:}:1"; done; done)"
voice "$S/v_lead.f32" plead "$STEP" "$T" "r:64
  E5:4 E5:2 D5:2 C5:4 A4:4  A4:4 C5:4 F5:8  G5:4 E5:4 C5:4 E5:4  D5:8 B4:8
  E5:4 G5:4 A5:8  F5:4 E5:4 C5:8  E5:4 D5:4 C5:4 D5:4  B4:12 r:4"
voice "$S/v_kick.f32" drum "$STEP" "$T" "$(rep 48 "k:4")"
voice "$S/v_clap.f32" drum "$STEP" "$T" "$(rep 24 "r:4 c:4")"
voice "$S/v_hat.f32" drum "$STEP" "$T" "$(rep 48 "r:2 h:1:0.8 h:1:0.4")"
MIX=("$S/v_arp.f32" 0.6 "$S/v_pad.f32" 0.6 "$S/v_bass.f32" 0.9 "$S/v_lead.f32" 0.7 "$S/v_kick.f32" 0.9 "$S/v_clap.f32" 0.6 "$S/v_hat.f32" 0.4)
song radio_3.wav $((T * STEP)) reverb 35 40 60 compand 0.005,0.15 -60,-60,-30,-16,0,-7 -2

# radio_4 "Lo-fi": 76 BPM, jazzy seventh chords on a wobbly electric piano,
# dark bass, lazy swung drums, vinyl crackle, dull top end. 8 bars.
STEP=4352 BARS=8 T=$((BARS * 16))
voice "$S/v_keys.f32" keys "$STEP" "$T" "$(rep 2 "F3+A3+C4+E4:10 F3+A3+C4+E4:6 E3+G3+B3+D4:10 E3+G3+B3+D4:6
  D3+F3+A3+C4:10 D3+F3+A3+C4:6 C3+E3+G3+B3:8 A2+C3+E3+G3:8")"
voice "$S/v_bass.f32" lbass "$STEP" "$T" "$(rep 2 "F2:10 C2:6 E2:10 B1:6 D2:10 A1:6 C2:8 A1:8")"
voice "$S/v_mel.f32" bell "$STEP" "$T" "r:16 r:16 r:16 r:16
  A5:4 G5:2 E5:10  G5:4 E5:2 D5:10  F5:4 E5:2 C5:6 A4:4  B4:8 r:8"
swing="k:4 t:3:1 t:1:0.5 s:4:0.8 t:3:1 t:1:0.5 k:3 k:1:0.6 t:3:1 t:1:0.5 s:4:0.8 t:3:1 t:1:0.7"
voice "$S/v_drums.f32" drum "$STEP" "$T" "$(rep 4 "$swing")"
voice "$S/v_vinyl.f32" drum "$STEP" "$T" "$(rep 4 "v:3:0.5 v:7:0.3 v:2:0.6 v:5:0.4 v:9:0.3 v:6:0.5")"
MIX=("$S/v_keys.f32" 1.0 "$S/v_bass.f32" 1.0 "$S/v_mel.f32" 0.35 "$S/v_drums.f32" 0.9 "$S/v_vinyl.f32" 0.25)
song radio_4.wav $((T * STEP)) lowpass 4800 reverb 50 70 70 compand 0.01,0.3 -60,-60,-30,-18,0,-9 -2

# radio_5 "Techno": 140 BPM in A minor, four-on-the-floor, offbeat open hats,
# 16th hats, claps, an acid bass line whose filter opens and closes over the
# loop, and a chord stab.
STEP=2363 BARS=12 T=$((BARS * 16))
acid_line=""
for bar in $(seq 0 11); do
  # cutoff rises for six bars, falls for six: the sweep repeats with the loop
  cut=$((bar < 6 ? 500 + bar * 350 : 500 + (11 - bar) * 350))
  for n in A1 A2 A1 C2 A1 A1 E2 A1 A1 A2 A1 G2 A1 D2 A1 E2; do acid_line+="$n:1:1:$cut "; done
done
voice "$S/v_acid.f32" acid "$STEP" "$T" "$acid_line"
voice "$S/v_kick.f32" drum "$STEP" "$T" "$(rep 48 "k:4")"
voice "$S/v_open.f32" drum "$STEP" "$T" "$(rep 48 "r:2 o:2:0.7")"
voice "$S/v_hat.f32" drum "$STEP" "$T" "$(rep 96 "h:1:0.5 h:1:0.25")"
voice "$S/v_clap.f32" drum "$STEP" "$T" "$(rep 24 "r:4 c:4:0.8")"
voice "$S/v_stab.f32" stab "$STEP" "$T" "$(rep 4 "r:3 A3+C4+E4:3 r:10 r:6 A3+C4+G4:2 r:8 r:16")"
MIX=("$S/v_acid.f32" 0.8 "$S/v_kick.f32" 1.0 "$S/v_open.f32" 0.35 "$S/v_hat.f32" 0.3 "$S/v_clap.f32" 0.5 "$S/v_stab.f32" 0.5)
song radio_5.wav $((T * STEP)) reverb 20 50 40 compand 0.003,0.1 -60,-60,-30,-15,0,-6 -2

# ====================================================================== README
describe() {
  case $1 in
    click.wav) echo "UI click|Two high sine partials and a hair of noise, high-passed, fast decay" ;;
    victory.wav) echo "Victory jingle, rising|C5-E5-G5-C6 square+saw arpeggio over a held C chord, light reverb" ;;
    loss.wav) echo "Loss tone, falling|G4-F#4-F4 then E4 sagging to D4 with tremolo, low-passed saw+triangle" ;;
    gas.wav) echo "Fuel nozzle|Low sine knock + metal tick, then band-passed pink noise hiss with flutter" ;;
    refuel_loop.wav) echo "Refuelling, loops|Cross-faded periodic noise hiss, 50/100/200 Hz pump hum, two glugs" ;;
    popup.wav) echo "Popup blip, rising|Sine sweep 420 to 980 Hz with a faint triangle octave" ;;
    coins_falling.wav) echo "Coins falling|30 inharmonic high pings at fixed pseudo-random times, light reverb" ;;
    reward.wav) echo "Reward chime|Bell tones G5, D6, G6 (inharmonic partials) with high sparkles, reverb" ;;
    horn.wav) echo "Truck air horn|Detuned 311 Hz saws + 370 Hz squares, overdriven, quick attack/release" ;;
    menu_music.wav) echo "Menu music, loops|90 BPM, 8 bars: triangle pad, round bass, bell melody, harp arpeggio, reverb" ;;
    radio_1.wav) echo "Radio: country, loops|144 BPM, 12 bars: boom-chick bass, plucked strums, twang lead, brushes" ;;
    radio_2.wav) echo "Radio: rock, loops|132 BPM, 12 bars: overdriven power chords, picked bass, lead, kick/noise snare/hats" ;;
    radio_3.wav) echo "Radio: synth-pop, loops|120 BPM, 12 bars: square arpeggios, saw pad, octave bass, claps, lead" ;;
    radio_4.wav) echo "Radio: lo-fi, loops|76 BPM, 8 bars: wobbly electric piano sevenths, swung kick/snare/rim ticks, vinyl crackle" ;;
    radio_5.wav) echo "Radio: techno, loops|140 BPM, 12 bars: four-on-the-floor, acid bass with filter sweep, stabs" ;;
    *) echo "?|?" ;;
  esac
}
{
  echo "# Sounds"
  echo
  echo "Every file here is synthesised by \`tools/make_sounds.sh\` with sox (no"
  echo "recordings or samples); \`tools/check_sounds.sh\` checks them. Ogg Vorbis,"
  echo "mono, 22050 Hz. Files marked \"loops\" join end to start without a click."
  echo "Do not edit these files by hand: change the script and run it again."
  echo
  echo "| File | What it is | Length | How it was made |"
  echo "| --- | --- | --- | --- |"
  for f in click victory loss gas refuel_loop popup coins_falling reward horn \
    menu_music radio_1 radio_2 radio_3 radio_4 radio_5; do
    secs=$(soxi -D "$OUT/$f.ogg")
    IFS='|' read -r what how <<<"$(describe "$f.wav")"
    printf '| `%s` | %s | %.2f s | %s |\n' "$f.ogg" "$what" "$secs" "$how"
  done
} >"$OUT/README.md"
echo "  README.md"
echo "make_sounds: done"
