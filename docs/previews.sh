#!/usr/bin/env bash
# Renders the thirteen verify previews with a built tree and lays them out as docs/previews.png:
#   docs/previews.sh [build directory]   (default build/)
set -euo pipefail
cd "$(dirname "$0")/.."
tree=${1:-build}
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
"$tree/ximo" --verify "$shots" >/dev/null
cd "$shots"
/usr/bin/montage -label '%t' -font DejaVu-Sans -pointsize 16 -background '#1b1f22' -fill '#d8dde0' \
  close-18.png close-53.png close-101.png close-141.png night-miniature.png empty.png reef.png \
  full.png stream-7.png stream-45.png stream-113.png stream-264.png rapid-feed.png \
  -tile 3x -geometry 460x259+5+5 -depth 8 "PNG24:$OLDPWD/docs/previews.png"
