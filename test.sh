#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh"
cd "${NK_BUILD_DIR:-$top/build}"
ctest --output-on-failure -j"$(nproc)" --timeout 300
# Sanitizer build of the engine tests and a short run of each fuzz target (NK_QUICK=1 skips).
"$top/scripts/extra-checks.sh"
