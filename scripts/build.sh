#!/usr/bin/env bash
# Configures and builds the program and its tests into ./build with Ninja (ccache when present).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="${NK_BUILD_DIR:-$top/build}"
# Let ccache reuse objects between checkouts in different folders (CI builds a fresh clone).
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$top}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
fi
cmake --build "$build" -- -j"$(nproc)"
