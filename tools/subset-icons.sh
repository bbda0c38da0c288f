#!/usr/bin/env bash
# Cuts the Material icon font down to the icons the interface names in engine/render/gl/IconNames.cpp,
# the only ones it ever draws, and writes assets/fonts/MaterialIcons-Regular.ttf. The full font comes
# from Debian's fonts-material-design-icons-iconfont and the cutting from fontTools (python3-fonttools);
# both are installed when missing. Rerun after adding an icon to that table:
#
#   bash tools/subset-icons.sh
set -euo pipefail
cd "$(dirname "$0")/.."

full=/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf
missing=()
[ -f "$full" ] || missing+=(fonts-material-design-icons-iconfont)
/usr/bin/python3 -c 'import fontTools.subset' 2>/dev/null || missing+=(python3-fonttools)
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get install -y --no-install-recommends -o DPkg::Lock::Timeout=600 "${missing[@]}"
fi

# The table's codepoints: {"name", 0xe034} pairs.
codepoints=$(grep -o '{"[a-z_0-9]*", *0x[0-9a-fA-F]*}' engine/render/gl/IconNames.cpp |
    sed 's/.*0x\([0-9a-fA-F]*\)}/U+\1/' | sort -u | paste -sd, -)
if [ -z "$codepoints" ]; then
    echo "subset-icons: no icons found in engine/render/gl/IconNames.cpp" >&2
    exit 1
fi
out=assets/fonts/MaterialIcons-Regular.ttf
# The game looks icons up by codepoint: no ligatures, hinting or names beyond what a font needs.
/usr/bin/python3 -m fontTools.subset "$full" --unicodes="$codepoints" --output-file="$out" \
    --layout-features= --no-hinting --desubroutinize --name-IDs='*' --notdef-outline
echo "subset-icons: $(tr ',' '\n' <<<"$codepoints" | wc -l) icons, $(wc -c <"$out") bytes in $out"
