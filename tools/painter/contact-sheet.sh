#!/usr/bin/env bash
# Renders the painted pictures for review: docs/fish-sheet.png (all ten fish, large, over water
# blue, with a strip of each at its on-screen sizes) and docs/backdrops.png (the three backdrops).
# Usage: tools/painter/contact-sheet.sh [resource dir] (default build/resources)
set -euo pipefail
cd "$(dirname "$0")/../.."
resources=${1:-build/resources}
convert=/usr/bin/convert
water='#2d6f9a'
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

species=(tetra guppy angel cory clownfish blueTang yellowTang bannerfish flameAngel mandarinfish)
large=() small=() tiny=()
for s in "${species[@]}"; do
  "$convert" -size 512x256 "xc:$water" "$resources/$s.png" -composite "$work/$s.png"
  "$convert" -size 130x64 "xc:$water" \( "$resources/$s.png" -resize 110x55 \) -gravity center \
    -composite "$work/$s-110.png"
  "$convert" -size 64x32 "xc:$water" \( "$resources/$s.png" -resize 48x24 \) -gravity center \
    -composite "$work/$s-48.png"
  large+=("$work/$s.png") small+=("$work/$s-110.png") tiny+=("$work/$s-48.png")
done
"$convert" \( "${large[0]}" "${large[1]}" +append \) \( "${large[2]}" "${large[3]}" +append \) \
  \( "${large[4]}" "${large[5]}" +append \) \( "${large[6]}" "${large[7]}" +append \) \
  \( "${large[8]}" "${large[9]}" +append \) -append "$work/large.png"
"$convert" "${small[@]:0:5}" +append "$work/small1.png"
"$convert" "${small[@]:5:5}" +append "$work/small2.png"
"$convert" "${tiny[@]}" +append "$work/tiny.png"
"$convert" "$work/large.png" \( -size 1024x8 "xc:$water" \) \
  \( "$work/small1.png" -gravity west -background "$water" -extent 1024x64 \) \
  \( "$work/small2.png" -gravity west -background "$water" -extent 1024x64 \) \
  \( "$work/tiny.png" -gravity west -background "$water" -extent 1024x32 \) \
  -gravity west -append docs/fish-sheet.png

"$convert" "$resources/habitat.jpg" "$resources/stream.jpg" "$resources/reef.jpg" \
  -resize 1024x512 -append docs/backdrops.png
