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
"$here/sanitize.sh"
"$here/fuzz.sh" "${NK_FUZZ_SECONDS:-10}"
