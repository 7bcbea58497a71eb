#!/usr/bin/env bash
# Builds the C and C++ libraries the browser build links, from Debian's source packages, with
# Debian's emscripten, into a prefix cached outside the clone (emscripten's own ports download
# from the network, which this project does not rely on). The cache is keyed by the library
# versions, the compiler version and this script, so a change of any of them builds afresh.
#
#   build_libs.sh           builds the prefix if it is missing, then prints its path
#   build_libs.sh --prefix  only prints the path
set -euo pipefail

# Debian source package, version, unpacked folder name.
LIBS=(
  "zlib 1:1.2.13.dfsg-1 zlib-1.2.13.dfsg"
  "libpng1.6 1.6.39-2+deb12u5 libpng1.6-1.6.39"
  "libogg 1.3.5-3 libogg-1.3.5"
  "libvorbis 1.3.7-1 libvorbis-1.3.7"
  "freetype 2.12.1+dfsg-5+deb12u4 freetype-2.12.1+dfsg"
  "libsdl2 2.26.5+dfsg-1 libsdl2-2.26.5+dfsg"
  "libsdl2-ttf 2.20.1+dfsg-2 libsdl2-ttf-2.20.1+dfsg"
  "libsdl2-mixer 2.6.2+dfsg-2 libsdl2-mixer-2.6.2+dfsg"
  "bullet 3.24+dfsg-2 bullet-3.24+dfsg"
  "fribidi 1.0.8-2.1 fribidi-1.0.8"
  "pugixml 1.13-0.2 pugixml-1.13"
)

here="$(cd "$(dirname "$0")" && pwd)"
source "$here/env.sh"

emver="$(cat /usr/share/emscripten/emscripten-version.txt 2>/dev/null | tr -d '"' || echo none)"
key="$( (printf '%s\n' "${LIBS[@]}" "$emver"; cat "$0") | sha256sum | cut -c1-16)"
cache="${QUELMORIA_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quelmoria-web}"
prefix="$cache/libs-$emver-$key"

if [ "${1:-}" = "--prefix" ]; then
  echo "$prefix"
  exit 0
fi
if [ -f "$prefix/.complete" ]; then
  touch "$prefix/.used"
  echo "$prefix"
  exit 0
fi

# Two clones on one machine share the cache: one builds while the other waits for it, then
# finds the prefix done.
mkdir -p "$cache"
exec 9>"$cache/.lock"
if ! flock -n 9; then
  echo "Waiting for another build of the web libraries to finish" >&2
  flock 9
fi
if [ -f "$prefix/.complete" ]; then
  touch "$prefix/.used"
  echo "$prefix"
  exit 0
fi

# The libraries are installed into a private folder that is moved into place when complete, so
# no one ever sees a half-built prefix. A failed build keeps its unpacked sources (used only
# under the lock), so the next try starts where it stopped.
final_prefix="$prefix"
prefix="$cache/stage-$key-$$"
rm -rf "$cache"/stage-*  # under the lock, any other is left from a build that was killed
trap 'rm -rf "$prefix"' EXIT
work="$cache/work-$key"
mkdir -p "$work" "$prefix"
jobs="${JOBS:-$(nproc)}"
log="$work/build.log"
echo "Building the web libraries into $final_prefix (log: $log)" >&2

fetch() {  # package version folder
  [ -d "$work/$3" ] && return 0
  (cd "$work" && apt-get source -qq --download-only "$1=$2" >>"$log" 2>&1) || {
    echo "cannot fetch the Debian source package $1=$2 (is a deb-src entry configured? run 'make web-setup')" >&2
    exit 1
  }
  (cd "$work" && dpkg-source -x --no-check "${1}_${2#*:}.dsc" "$3" >>"$log" 2>&1)
}

# -fexceptions everywhere: the game's loaders catch exceptions thrown through library frames.
# -Os but for Bullet: the page's download matters more than the last per cent of speed.
flags="-fexceptions"  # optimisation comes from the build type
cmake_lib() {  # folder, then extra CMake options; BUILD_TYPE overrides MinSizeRel
  local src="$work/$1"
  shift
  emcmake cmake -S "$src" -B "$src/_build" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-MinSizeRel}" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_POLICY_DEFAULT_CMP0074=NEW "$@" >>"$log" 2>&1
  cmake --build "$src/_build" -j "$jobs" >>"$log" 2>&1
  cmake --install "$src/_build" >>"$log" 2>&1
}

configure_lib() {  # folder, then extra configure options
  (cd "$work/$1" && shift && CFLAGS="-Os $flags" emconfigure ./configure --disable-shared \
    --prefix="$prefix" "$@" && emmake make -j "$jobs" install) >>"$log" 2>&1
}
# Only this prefix's libraries, never the host's.
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"

started=$SECONDS
step() { echo "  $1 ($((SECONDS - started)) s)" >&2; }
for entry in "${LIBS[@]}"; do
  read -r pkg ver dir <<<"$entry"
  step "fetch $pkg $ver"
  fetch "$pkg" "$ver" "$dir"
done

# zlib: Debian's copy lacks files its CMake build names. Ogg and Vorbis: their CMake type-size
# checks read the compiled probe, which emscripten splits into JavaScript and wasm.
step zlib
(cd "$work/zlib-1.2.13.dfsg" && CFLAGS="-Os $flags" emconfigure ./configure --static \
  --prefix="$prefix" && emmake make -j "$jobs" install) >>"$log" 2>&1
step libpng
cmake_lib libpng1.6-1.6.39 -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_ROOT="$prefix" -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
step libogg
configure_lib libogg-1.3.5
step libvorbis
configure_lib libvorbis-1.3.7 --with-ogg="$prefix" --disable-oggtest --disable-docs --disable-examples
step freetype
# With the zlib above: without it FreeType compiles its own copy, whose symbols clash with it.
cmake_lib freetype-2.12.1+dfsg -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
step SDL2
cmake_lib libsdl2-2.26.5+dfsg -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF \
  -DSDL_THREADS=OFF
step SDL2_ttf
cmake_lib libsdl2-ttf-2.20.1+dfsg -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
# The engine decodes Ogg Vorbis itself and hands the mixer raw samples: no decoders needed.
step SDL2_mixer
cmake_lib libsdl2-mixer-2.6.2+dfsg -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_CMD=OFF
step Bullet  # the physics step is the hot path: built for speed
BUILD_TYPE=Release cmake_lib bullet-3.24+dfsg -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF \
  -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON \
  -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF
# FriBidi: only the library, compiled directly. Its Unicode tables come generated with the
# source, and its autotools build would regenerate itself (Debian's patches touch its inputs).
step FriBidi
(cd "$work/fribidi-1.0.8/lib" && \
  sed -e 's/@configure_input@/made by build_libs.sh/' -e 's/@PACKAGE@/fribidi/' \
    -e 's/@PACKAGE_NAME@/GNU FriBidi/' -e 's/@PACKAGE_BUGREPORT@//' -e 's/@FRIBIDI_VERSION@/1.0.8/' \
    -e 's/@FRIBIDI_MAJOR_VERSION@/1/' -e 's/@FRIBIDI_MINOR_VERSION@/0/' \
    -e 's/@FRIBIDI_MICRO_VERSION@/8/' -e 's/@FRIBIDI_INTERFACE_VERSION@/4/' -e 's/@SIZEOF_INT@/4/' \
    -e 's/@FRIBIDI_MSVC_BUILD_PLACEHOLDER@//' fribidi-config.h.in >fribidi-config.h && \
  for c in *.c; do
    emcc -Os $flags -DHAVE_STDLIB_H=1 -DHAVE_STRING_H=1 -DHAVE_STRINGIZE=1 -DFRIBIDI_LIB_STATIC \
      -I. -c "$c" -o "${c%.c}.o" || exit 1
  done && \
  emar rcs "$prefix/lib/libfribidi.a" ./*.o && mkdir -p "$prefix/include/fribidi" && \
  cp fribidi*.h "$prefix/include/fribidi/" && mkdir -p "$prefix/lib/pkgconfig" && \
  printf 'prefix=%s\nName: fribidi\nDescription: Unicode bidi and Arabic shaping\nVersion: 1.0.8\nLibs: -L${prefix}/lib -lfribidi\nCflags: -I${prefix}/include/fribidi -DFRIBIDI_LIB_STATIC\n' \
    "$prefix" >"$prefix/lib/pkgconfig/fribidi.pc") >>"$log" 2>&1
step pugixml
cmake_lib pugixml-1.13 -DPUGIXML_BUILD_TESTS=OFF

rm -rf "$work"
# Package and CMake files name the folder they were installed to: make them name the final one.
grep -rlIZ -F "$prefix" "$prefix" | xargs -0 -r sed -i "s|$prefix|$final_prefix|g"
touch "$prefix/.complete" "$prefix/.used"
rm -rf "$final_prefix"  # what a build interrupted before this way of building left
mv -T "$prefix" "$final_prefix"
trap - EXIT
# Builds for other versions or keys serve other clones; those unused for a fortnight go.
for old in "$cache"/libs-*; do
  [ "$old" = "$final_prefix" ] && continue
  [ -n "$(find "$old" -maxdepth 1 \( -name .used -o -name .complete \) -mtime -14)" ] || rm -rf "$old"
done
echo "  done in $((SECONDS - started)) s" >&2
echo "$final_prefix"
