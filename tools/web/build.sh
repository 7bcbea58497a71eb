#!/usr/bin/env bash
# Builds the page into OUT (default build/web): the libraries first (cached, see build_libs.sh),
# then the game with emscripten's CMake toolchain in BUILD_DIR (default build/web-cmake).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:-$root/build/web}"
build_dir="${2:-$root/build/web-cmake}"
source "$root/tools/web/env.sh"
prefix="$(bash "$root/tools/web/build_libs.sh")"
# Configured every time: the library prefix changes with their versions.
# Built for size: the download is what a phone waits for.
emcmake cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DQUELMORIA_WEB_LIBS="$prefix" -DQUELMORIA_WEB_OUT="$out" >/dev/null
cmake --build "$build_dir" -j "${JOBS:-$(nproc)}"
echo "The page is in $out"
