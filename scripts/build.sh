#!/usr/bin/env bash
# Configures and builds the program and its tests into ./build with Ninja (ccache when present).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="${NK_BUILD_DIR:-$top/build}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
fi
cmake --build "$build" -- -j"$(nproc)"
