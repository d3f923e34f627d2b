#!/usr/bin/env bash
# The checks ./test.sh runs after the ordinary tests: the sanitizer build of the engine tests and
# a short run of every fuzz target. NK_QUICK=1 skips them; NK_FUZZ_SECONDS sets the fuzzing time
# per target (default 10).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ "${NK_QUICK:-0}" = "1" ]; then
  echo "NK_QUICK=1: sanitizer build and fuzzing skipped"
  exit 0
fi
# Both steps use one sanitized build; its engine tests and fuzz targets are built in one call, so
# that the compiler keeps every core busy until the last link.
top=$(cd "$here/.." && pwd)
fuzz_build="${NK_FUZZ_BUILD_DIR:-$top/build-fuzz}"
if [ "${NK_ASAN_BUILD_DIR:-$fuzz_build}" = "$fuzz_build" ]; then
  "$here/sanitized-build.sh" "$fuzz_build" test_store test_data nkfuzz
fi
"$here/sanitize.sh"
"$here/fuzz.sh" "${NK_FUZZ_SECONDS:-10}"
