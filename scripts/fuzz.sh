#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and UndefinedBehaviorSanitizer on)
# into ./build-fuzz (scripts/sanitized-build.sh, shared with scripts/sanitize.sh) and runs each
# for the given number of seconds, several at once (NK_FUZZ_JOBS, default the number of cores
# but at least four).
#   scripts/fuzz.sh [seconds per target, default 10] [target names...]
# Each target starts from tests/fuzz/corpus/<target> (made by tests/fuzz/make_corpus.py) and
# adds what it learns to build-fuzz/corpus/<target>; a finding is saved in
# build-fuzz/findings/<target>/ and makes the script fail. Logs: build-fuzz/logs/<target>.log.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="${NK_FUZZ_BUILD_DIR:-$top/build-fuzz}"
seconds="${1:-10}"
shift || true
"$top/scripts/sanitized-build.sh" "$build" nkfuzz

python3 "$top/tests/fuzz/make_corpus.py" "$top/tests/fuzz/corpus"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for exe in "$build"/fuzz/fuzz_*; do targets+=("$(basename "$exe")"); done
fi
mkdir -p "$build/logs"
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# The targets run in batches of as many as there are cores (at least four), so that each gets
# time on a small machine; every target's scratch folders go when it ends, however it ends.
# One seed for every run (NK_FUZZ_SEED), so that a run of the checks mutates the same way each time;
# a longer search for findings sets another.
seed="${NK_FUZZ_SEED:-1}"
batch="${NK_FUZZ_JOBS:-$(( $(nproc) > 4 ? $(nproc) : 4 ))}"
shm=/dev/shm
[ -d "$shm" ] || shm="${TMPDIR:-/tmp}"
failed=0
for ((first = 0; first < ${#targets[@]}; first += batch)); do
  pids=()
  names=("${targets[@]:first:batch}")
  for t in "${names[@]}"; do
    seeds="$top/tests/fuzz/corpus/$t"
    work="$build/corpus/$t"
    found="$build/findings/$t"
    mkdir -p "$work" "$found"
    "$build/fuzz/$t" "$work" "$seeds" -seed="$seed" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
      -artifact_prefix="$found/" -print_final_stats=1 \
      >"$build/logs/$t.log" 2>&1 &
    pids+=("$!")
  done
  for i in "${!pids[@]}"; do
    t="${names[$i]}"
    status=0
    wait "${pids[$i]}" || status=$?
    rm -rf "$shm/nkfuzz-${pids[$i]}-"*
    if [ "$status" -eq 0 ]; then
      rate=$(grep -o 'exec/s: [0-9]*' "$build/logs/$t.log" | tail -1 || true)
      runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$build/logs/$t.log" | tail -1 || true)
      echo "fuzz $t: no finding in ${seconds}s ($rate, ${runs#stat::number_of_executed_units: } runs)"
    else
      echo "fuzz $t: FINDING, see $build/logs/$t.log and $build/findings/$t/" >&2
      tail -40 "$build/logs/$t.log" >&2
      failed=1
    fi
  done
done
exit $failed
