#!/usr/bin/env bash
# Puts earlier verify previews beside the ones a built tree renders now, one scene a row, as
# docs/previews-before-after.png:
#   docs/before-after.sh <directory of earlier previews> [build directory]   (default build/)
set -euo pipefail
cd "$(dirname "$0")/.."
before=$(realpath "$1")
tree=${2:-build}
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
"$tree/ximo" --verify "$shots/after" >/dev/null
pairs=()
for scene in close-18 close-53 close-101 close-141 night-miniature empty reef full stream-7 \
  stream-45 stream-113 stream-264 rapid-feed; do
  pairs+=(-label "$scene  before" "$before/$scene.png" -label "$scene  after" "$shots/after/$scene.png")
done
/usr/bin/montage -font DejaVu-Sans -pointsize 16 -background '#1b1f22' -fill '#d8dde0' \
  "${pairs[@]}" -tile 2x -geometry 560x315+5+5 -depth 8 "PNG24:docs/previews-before-after.png"
