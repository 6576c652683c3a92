#!/usr/bin/env bash
# Runs the browser test against build/web (scripts/web.sh builds it): serves
# the page on 127.0.0.1, drives Debian's chromium with puppeteer-core from a
# node_modules kept in the user's cache folder, keyed by the lock file.
#   tests/web/run.sh [OUTPUT_FOLDER]   (screenshots and the recorded log go there)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
out="${1:-$root/build/web-test}"
mkdir -p "$out"
[ -f "$root/build/web/pipdash.wasm" ] || { echo "web test: no page in build/web (run scripts/web.sh)" >&2; exit 1; }

# The compat headers over Emscripten's libc++ against the desktop's libstdc++:
# the same program must print the same lines under node as natively.
export NODE_PATH=/usr/share/nodejs   # em++'s JS optimiser needs Debian's acorn
g++ -std=c++20 -O2 "$here/compat_check.cpp" -o "$out/compat_native"
em++ -std=c++20 -O2 -fexceptions -Wno-deprecated-experimental-coroutine -I "$root/web/compat" \
  -isystem "$root/build/web-cmake/web-headers" "$here/compat_check.cpp" -o "$out/compat_wasm.js"
"$out/compat_native" > "$out/compat_native.txt"
node --no-experimental-fetch "$out/compat_wasm.js" > "$out/compat_wasm.txt"
if ! diff "$out/compat_native.txt" "$out/compat_wasm.txt"; then
  echo "FAIL the web build's compat headers differ from libstdc++ (above: native <, wasm >)"
  exit 1
fi
echo "ok   the compat headers print what libstdc++ does ($(wc -l < "$out/compat_native.txt") lines)"

cache="${XDG_CACHE_HOME:-$HOME/.cache}/pipdash-web"
modules="$cache/node/$(sha256sum "$here/package-lock.json" | cut -c1-16)"
if [ ! -d "$modules/node_modules/puppeteer-core" ]; then
  rm -rf "$modules" && mkdir -p "$modules"
  cp "$here/package.json" "$here/package-lock.json" "$modules/"
  (cd "$modules" && npm ci --no-audit --no-fund --silent)
fi
export NODE_PATH="$modules/node_modules"

# The native game, for the replay comparison.
export PIPDASH_NATIVE="$root/build/release/app/pipdash"
[ -x "$PIPDASH_NATIVE" ] || PIPDASH_NATIVE="$(find "$root/build/release" -maxdepth 2 -name pipdash -type f -perm -u+x | head -1)"

port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$root/build/web" >"$out/http.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/index.html')" 2>/dev/null && break
  sleep 0.1
done
SDL_AUDIODRIVER=dummy node "$here/page_test.js" "http://127.0.0.1:$port/" "$out" "$root/build/web"
