#!/usr/bin/env bash
# Builds the page into build/web/ (index.html, pipdash.js, pipdash.wasm,
# pipdash.data) on a fresh machine: Debian packages, the wasm32 libraries
# (cached in the user's cache folder, scripts/web_libs.sh), the native
# generators' sounds and promo frames, then the game with Emscripten.
#   scripts/web.sh            then: cd build/web && python3 -m http.server
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
export NODE_PATH=/usr/share/nodejs   # emcc's JS optimiser needs Debian's acorn, wherever node came from
scripts/setup.sh
scripts/setup.sh scripts/web_packages.txt
# Some machines' node comes with its own npm (and conflicts with Debian's).
if ! command -v npm >/dev/null; then
  mkdir -p build && echo npm > build/.web-npm.txt && scripts/setup.sh build/.web-npm.txt
fi

libs="$(scripts/web_libs.sh | tail -1)"

# Sounds and promo clips are made by native programs; the page takes their
# output (the clips as frame packs, as the desktop plays them).
scripts/build.sh release generated_assets >/dev/null
native="$root/build/release"
gen="$root/build/web-generated"
mkdir -p "$gen"
# Only the files the manifest names: a build folder may hold older ones.
for kind in audio video; do
  mapfile -t files < <(grep -o "\"kind\": *\"$kind\", *\"file\": *\"[^\"]*\"" assets/manifest.json | sed 's/.*"file": *"\([^"]*\)"/\1/')
  [ ${#files[@]} -gt 0 ] || { echo "web: assets/manifest.json names no $kind files" >&2; exit 1; }
  rm -rf "$gen/$kind.new" && mkdir -p "$gen/$kind.new" "$gen/$kind"
  for f in "${files[@]}"; do cp -p "$native/generated/$f" "$gen/$kind.new/"; done
  # Unchanged files keep their times, so the data file is packed again only when one changed.
  for f in "$gen/$kind.new"/*; do cmp -s "$f" "$gen/$kind/$(basename "$f")" || cp -p "$f" "$gen/$kind/"; done
  for f in "$gen/$kind"/*; do [ -e "$gen/$kind.new/$(basename "$f")" ] || rm -f "$f"; done
  rm -rf "$gen/$kind.new"
done

# A file that went away packs the data again too: the page's link depends on this list.
listing="$(cd "$gen" && find . -type f -printf '%p %s %T@\n' | sort)"
[ -f "$gen.list" ] && [ "$(cat "$gen.list")" = "$listing" ] || echo "$listing" > "$gen.list"

if [ ! -f build/web-cmake/build.ninja ] || ! grep -q "^PIPDASH_WEB_LIBS:PATH=$libs\$" build/web-cmake/CMakeCache.txt; then
  PIPDASH_WEB_LIBS="$libs" cmake --preset web >/dev/null
fi
cmake --build build/web-cmake -j "${JOBS:-$(nproc)}"
# The tab's and the home screen's icon: the desktop entry's picture.
cp -p "$native/generated/icons/pipdash_128.png" build/web/icon.png

echo "web: the page is in build/web (bytes: as built, gzip -9)"
total_raw=0; total_gz=0
for f in build/web/index.html build/web/icon.png build/web/pipdash.js build/web/pipdash.wasm build/web/pipdash.data; do
  raw=$(stat -c%s "$f"); gz=$(gzip -9c "$f" | wc -c)
  total_raw=$((total_raw + raw)); total_gz=$((total_gz + gz))
  printf "  %-24s %10d %10d\n" "$(basename "$f")" "$raw" "$gz"
done
printf "  %-24s %10d %10d\n" "total" "$total_raw" "$total_gz"
