#!/usr/bin/env bash
# Builds the engine tests (store and data folders) with AddressSanitizer and
# UndefinedBehaviorSanitizer into the sanitized build that the fuzz targets share (./build-fuzz,
# scripts/sanitized-build.sh) and runs them through CTest.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="${NK_ASAN_BUILD_DIR:-${NK_FUZZ_BUILD_DIR:-$top/build-fuzz}}"
# Only the engine's test programs: the widget-heavy programs are not needed here.
"$top/scripts/sanitized-build.sh" "$build" test_store test_data
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
cd "$build"
# Test programs of the other folders are not built here; CTest lists them as *_NOT_BUILT.
ctest --output-on-failure -j"$(nproc)" --timeout 600 -E '_NOT_BUILT'
