#!/usr/bin/env bash
# Builds the libraries the web build links (SDL2, SDL2_mixer, SDL2_ttf,
# freetype, Bullet) for wasm32 from Debian's source packages, at the versions
# the machine's own -dev packages have, into the user's cache folder. Prints
# the install prefix on its last line. A prefix that is already complete is
# reused as it stands: a fresh clone on the same machine starts from it.
#   scripts/web_libs.sh            (JOBS=N to change the parallel jobs)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
jobs="${JOBS:-$(nproc)}"
cache="${XDG_CACHE_HOME:-$HOME/.cache}/pipdash-web"
export NODE_PATH=/usr/share/nodejs   # emcc's JS optimiser needs Debian's acorn, wherever node came from

version_of() { dpkg-query -W -f='${source:Version}' "$1" 2>/dev/null; }
declare -A src_version=(
  [libsdl2]="$(version_of libsdl2-dev)"
  [libsdl2-mixer]="$(version_of libsdl2-mixer-dev)"
  [libsdl2-ttf]="$(version_of libsdl2-ttf-dev)"
  [freetype]="$(version_of libfreetype-dev)"
  [bullet]="$(version_of libbullet-dev)"
)
for p in "${!src_version[@]}"; do
  [ -n "${src_version[$p]}" ] || { echo "web_libs: no installed version of $p's -dev package (run scripts/setup.sh)" >&2; exit 1; }
done
emcc_version="$(emcc -dumpversion)"
# Raise with any change to the options below: a new prefix is built instead of
# mixing objects of two recipes.
recipe=r1
key="emcc${emcc_version}-sdl${src_version[libsdl2]}-mix${src_version[libsdl2-mixer]}-ttf${src_version[libsdl2-ttf]}-ft${src_version[freetype]}-bt${src_version[bullet]}-${recipe}"
key="${key//[^A-Za-z0-9.+_-]/_}"
prefix="$cache/libs/$key"
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

# Sources, by version. The deb-src list is private to this cache and points at
# the same archive and suite the machine already installs from.
srcdir="$cache/src"
mkdir -p "$srcdir"
need_download=()
for p in "${!src_version[@]}"; do
  upstream="${src_version[$p]#*:}"; upstream="${upstream%-*}"
  ls "$srcdir/${p}_${upstream}".orig.tar.* >/dev/null 2>&1 || need_download+=("$p=${src_version[$p]}")
done
if [ ${#need_download[@]} -gt 0 ]; then
  suite="$(. /etc/os-release; echo "$VERSION_CODENAME")"
  archive="$( { grep -h '^URIs:' /etc/apt/sources.list.d/*.sources 2>/dev/null | awk '{print $2}' || true
                grep -h '^deb ' /etc/apt/sources.list 2>/dev/null | tr ' ' '\n' | grep '^http' || true; } \
              | grep -v security | head -1)"
  [ -n "$archive" ] || { echo "web_libs: no Debian archive found in the apt sources" >&2; exit 1; }
  apt_dir="$cache/apt"
  mkdir -p "$apt_dir/lists/partial"
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $archive $suite main" > "$apt_dir/src.list"
  aptsrc=(-o Dir::Etc::sourcelist="$apt_dir/src.list" -o Dir::Etc::sourceparts=- -o Dir::State::Lists="$apt_dir/lists"
          -o APT::Sandbox::User=root)
  apt-get "${aptsrc[@]}" update -qq
  (cd "$srcdir" && apt-get "${aptsrc[@]}" source --download-only -qq "${need_download[@]}" >/dev/null)
fi

work="$cache/build/$key"
rm -rf "$work" "$prefix"
mkdir -p "$work/src" "$prefix"
unpack() {  # unpack PACKAGE -> prints the source folder
  local upstream="${src_version[$1]#*:}"; upstream="${upstream%-*}"
  local tarball; tarball="$(ls "$srcdir/${1}_${upstream}".orig.tar.* | head -1)"
  local top; top="$(tar tf "$tarball" | head -1 | cut -d/ -f1)"
  tar xf "$tarball" -C "$work/src"
  echo "$work/src/$top"
}
sdl_src="$(unpack libsdl2)"; mix_src="$(unpack libsdl2-mixer)"; ttf_src="$(unpack libsdl2-ttf)"
ft_src="$(unpack freetype)"; bt_src="$(unpack bullet)"

log="$work/build.log"
t0=$(date +%s)
built() { echo "web_libs: $1 built ($(( $(date +%s) - t0 )) s so far)" >&2; }
common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix"
        -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF)
build_one() {  # build_one NAME SOURCE [cmake options...]
  local name="$1" src="$2"; shift 2
  if ! { emcmake cmake -S "$src" -B "$work/$name" "${common[@]}" "$@" \
         && cmake --build "$work/$name" -j "$jobs" && cmake --install "$work/$name"; } >>"$log" 2>&1; then
    echo "web_libs: $name failed; the last lines of $log:" >&2
    tail -30 "$log" >&2
    exit 1
  fi
  built "$name"
}
# Every CMake check under emcc would otherwise link a whole wasm program (over
# a second each, a few hundred of them in SDL's configure). A static-library
# check only compiles; Emscripten's libc declares what it provides, so the
# answers are the same.
build_one sdl2 "$sdl_src" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
  -DCMAKE_TRY_COMPILE_TARGET_TYPE=STATIC_LIBRARY
build_one freetype "$ft_src" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build_one ttf "$ttf_src" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
# Ogg Vorbis through the stb_vorbis decoder built into SDL2_mixer: no libogg/libvorbis to port.
build_one mixer "$mix_src" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON
if ! { emcmake cmake -S "$bt_src" -B "$work/bullet" "${common[@]}" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
         -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF \
         -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DUSE_DOUBLE_PRECISION=OFF \
       && cmake --build "$work/bullet" -j "$jobs" --target BulletCollision BulletDynamics LinearMath; } >>"$log" 2>&1; then
  echo "web_libs: bullet failed; the last lines of $log:" >&2; tail -30 "$log" >&2; exit 1
fi
# Only the three libraries the game uses; Bullet's install step wants all of them.
mkdir -p "$prefix/lib" "$prefix/include/bullet"
cp "$work/bullet/src/BulletDynamics/libBulletDynamics.a" "$work/bullet/src/BulletCollision/libBulletCollision.a" \
   "$work/bullet/src/LinearMath/libLinearMath.a" "$prefix/lib/"
(cd "$bt_src/src" && find . -name '*.h' -print0 | xargs -0 cp --parents -t "$prefix/include/bullet")
built bullet
rm -rf "$work"
touch "$prefix/.complete"
echo "$prefix"
