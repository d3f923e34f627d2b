#!/usr/bin/env bash
# Processor time of a clean default build (configure and build every target, compiler cache off)
# of two commits, one after the other on this machine, so the two figures are comparable.
#   scripts/buildtime.sh <old commit> [new commit, default HEAD; "-" builds only the old one]
# Each commit is exported (git archive) into a scratch folder and built there with Ninja at
# NK_BUILD_JOBS jobs (default 4) and nice 19; the figures are the user and system time of every
# process of the build (/usr/bin/time counts the waited-for children) and the wall time.
# NK_BUILDTIME_DIR keeps the scratch folders (default: a new temporary folder, removed at the end);
# with NK_BUILDTIME_KEEP=1 a commit already built there is not built again (its figures stay).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
old="${1:?usage: scripts/buildtime.sh <old commit> [new commit]}"
new="${2:-HEAD}"
jobs="${NK_BUILD_JOBS:-4}"
if [ -n "${NK_BUILDTIME_DIR:-}" ]; then
  work="$NK_BUILDTIME_DIR"
  mkdir -p "$work"
else
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
export CCACHE_DISABLE=1

# build <label> <commit>: prints "<label> <commit> user <s> sys <s> user+sys <s> wall <s>".
build() {
  local label=$1 commit=$2 src="$work/$1/src" out="$work/$1/build" times="$work/$1/times"
  local id
  id=$(git -C "$top" rev-parse "$commit")
  if [ "${NK_BUILDTIME_KEEP:-0}" = "1" ] && [ -f "$times" ] && [ "$(cat "$work/$label/commit")" = "$id" ]; then
    echo "$label: figures of the earlier build of $commit"
  else
    rm -rf "$work/$label"
    mkdir -p "$src"
    echo "$id" >"$work/$label/commit"
    git -C "$top" archive "$commit" | tar -x -C "$src"
    /usr/bin/time -o "$times" -f "%U %S %e" nice -n 19 bash -c '
      cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$2.configure.log" 2>&1 &&
      cmake --build "$2" -- -j"$3" >"$2.build.log" 2>&1' _ "$src" "$out" "$jobs" ||
      { echo "$label: build of $commit failed, see $out.build.log" >&2; tail -20 "$out.build.log" >&2; exit 1; }
  fi
  read -r user sys wall <"$times"
  awk -v l="$label" -v c="$(git -C "$top" rev-parse --short "$commit")" -v u="$user" -v s="$sys" -v w="$wall" \
    'BEGIN { printf "%-4s %s  user %8.1f s  sys %7.1f s  user+sys %8.1f s (%5.1f min)  wall %7.1f s\n",
                    l, c, u, s, u + s, (u + s) / 60, w }'
  echo "$user $sys" >>"$work/sums"
}

rm -f "$work/sums"
echo "Clean builds, compiler cache off, -j$jobs, load average now: $(cut -d' ' -f1-3 /proc/loadavg)"
build old "$old"
[ "$new" = "-" ] || build new "$new"   # "-": only the old one, for now
echo "Load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
awk '{ t[NR] = $1 + $2 } END { if (NR == 2 && t[1] > 0) printf "new / old processor time: %.2f\n", t[2] / t[1] }' "$work/sums"
