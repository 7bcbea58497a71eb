#!/usr/bin/env bash
# Builds the page into OUT (default build/web): the libraries first (cached, see build_libs.sh),
# then the game with emscripten's CMake toolchain in BUILD_DIR (default build/web-cmake).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:-$root/build/web}"
build_dir="${2:-$root/build/web-cmake}"
source "$root/tools/web/env.sh"
prefix="$(bash "$root/tools/web/build_libs.sh")"
# A build against another library prefix (other versions) starts afresh: CMake keeps the
# libraries it found, and the objects were compiled against the old headers.
if [ "$(cat "$build_dir/.libs-prefix" 2>/dev/null)" != "$prefix" ]; then
  rm -rf "$build_dir"
fi
# Built for size: the download is what a phone waits for.
emcmake cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DQUELMORIA_WEB_LIBS="$prefix" -DQUELMORIA_WEB_OUT="$out" >/dev/null
echo "$prefix" >"$build_dir/.libs-prefix"
cmake --build "$build_dir" -j "${JOBS:-$(nproc)}"
echo "The page is in $out"
