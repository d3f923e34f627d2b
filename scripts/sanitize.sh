#!/usr/bin/env bash
# Builds the engine tests (store and data folders) with AddressSanitizer and
# UndefinedBehaviorSanitizer into ./build-asan and runs them through CTest.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="${NK_ASAN_BUILD_DIR:-$top/build-asan}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$top}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
    -DNK_SANITIZE=ON -DNK_BUILD_BENCH=OFF
fi
# Only the engine's test programs: the widget-heavy programs are not needed here.
cmake --build "$build" --target test_store test_data -- -j"$(nproc)"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
cd "$build"
# Test programs of the other folders are not built here; CTest lists them as *_NOT_BUILT.
ctest --output-on-failure -j"$(nproc)" --timeout 600 -E '_NOT_BUILT'
