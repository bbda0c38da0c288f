#!/bin/sh
# Turns the interface's vector art (tools/art/ui/*.svg) into the PNGs the game draws
# (assets/ui/NAME.png). Needs rsvg-convert (Debian: librsvg2-bin) and the Roboto font for the
# wordmark (fonts-roboto-unhinted); the build never runs this, the PNGs are committed.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out="$here/../../assets/ui"
mkdir -p "$out"
command -v rsvg-convert >/dev/null || { echo "rsvg-convert missing: apt-get install librsvg2-bin" >&2; exit 2; }
for svg in "$here"/ui/*.svg; do
    name=$(basename "$svg" .svg)
    rsvg-convert "$svg" -o "$out/$name.png"
    echo "assets/ui/$name.png"
done
