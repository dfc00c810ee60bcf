#!/usr/bin/env bash
# `cmake --install` into a fresh prefix: the installed program, started by its path and through a
# symbolic link elsewhere, finds its resources in <prefix>/share/ximo (not the build tree's) and
# writes the thirteen verify previews; the desktop entries, icons, metadata, manual and the
# screensaver hack are in place, and AppStream accepts the installed tree (the metadata's
# launchable entry is there).
set -euo pipefail
build=$1
root=$(mktemp -d)
prefix=$root/usr
# cmake --install rewrites the build tree's list of installed files: keep the user's own.
manifest=$build/install_manifest.txt
[ -f "$manifest" ] && cp -p "$manifest" "$root/manifest"
restore() {
  if [ -f "$root/manifest" ]; then cp -p "$root/manifest" "$manifest"; else rm -f "$manifest"; fi
  rm -rf "$root"
}
trap restore EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

for file in share/applications/ximo.desktop share/icons/hicolor/scalable/apps/ximo.svg \
  share/icons/hicolor/{48x48,128x128,256x256}/apps/ximo.png share/man/man1/ximo.1.gz \
  share/ximo/Water.glsl share/ximo/crawl.bin share/xscreensaver/config/ximo.xml \
  share/applications/screensavers/ximo.desktop; do
  [ -s "$prefix/$file" ] || { echo "missing: $file" >&2; exit 1; }
done
ls "$prefix"/share/metainfo/*.metainfo.xml >/dev/null
# XScreenSaver's name for the hack runs the installed program.
[ "$("$prefix/libexec/xscreensaver/ximo" --version)" = "$("$prefix/bin/ximo" --version)" ] ||
  { echo "the screensaver hack does not run the installed ximo" >&2; exit 1; }
png_signature=89504e470d0a1a0a
[ "$(head -c 8 "$prefix/share/icons/hicolor/48x48/apps/ximo.png" | od -An -tx1 | tr -d ' \n')" = \
  "$png_signature" ] || { echo "the 48 px icon is not a PNG" >&2; exit 1; }
appstreamcli validate-tree --no-net "$root" >/dev/null

mkdir "$prefix/elsewhere"
ln -s "$prefix/bin/ximo" "$prefix/elsewhere/ximo"
for program in "$prefix/bin/ximo" "$prefix/elsewhere/ximo"; do
  out=$(mktemp -d "$prefix/out.XXXXXX")
  lines=$(env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME="$prefix/config" "$program" --verify "$out")
  [ "$(echo "$lines" | wc -l)" -eq 3 ] || { echo "$program: expected three lines" >&2; exit 1; }
  [ "$(find "$out" -type f | wc -l)" -eq 13 ] || { echo "$program: expected 13 previews" >&2; exit 1; }
done
echo "installed under $prefix: runs and finds its resources"
