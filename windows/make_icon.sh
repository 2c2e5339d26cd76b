#!/usr/bin/env bash
# Renders the program's SVG icon at the sizes Windows shows (16 to 256 pixels) and packs them into
# one .ico. Usage: make_icon.sh ICON.svg OUT.ico
set -euo pipefail
svg=$1
ico=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pngs=()
for size in 16 24 32 48 64 256; do
    rsvg-convert -w $size -h $size "$svg" -o "$work/$size.png"
    pngs+=("$work/$size.png")
done
convert "${pngs[@]}" "$ico"
