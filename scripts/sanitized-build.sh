#!/usr/bin/env bash
# Configures (once) and builds targets of the sanitized build that scripts/sanitize.sh and
# scripts/fuzz.sh share: clang, AddressSanitizer and UndefinedBehaviorSanitizer, the fuzz targets
# and the test programs, no benchmarks; the libraries are compiled once for both.
#   scripts/sanitized-build.sh <build folder> <targets...>
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$1"
shift
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$top}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
# The options are given on every run: a build folder configured by an older script (the fuzz
# targets alone, without the test programs) is brought to what this script builds.
options=(-DNK_FUZZ=ON -DNK_SANITIZE=ON -DNK_BUILD_TESTS=ON -DNK_BUILD_BENCH=OFF)
# Line tables are all a sanitizer's report needs (file and line of each frame); full debug
# information would double the compile and link time of this second build on a small machine.
if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" "${options[@]}"
elif ! grep -q '^NK_BUILD_TESTS:BOOL=ON' "$build/CMakeCache.txt"; then
  cmake -S "$top" -B "$build" "${options[@]}"
fi
cmake --build "$build" --target "$@" -- -j"$(nproc)"
