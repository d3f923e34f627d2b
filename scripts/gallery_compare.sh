#!/usr/bin/env bash
# Before and after: renders the gallery (scripts/gallery.sh) on a base commit and on the working
# tree and lists every picture that changed, pixel by pixel and where: the windows, the dialog
# pages and the report and graph pages, at both font sizes. Run it before a change lands and name
# every changed picture in the change's note: a change nobody asked for is a regression until
# shown otherwise.
#
#   scripts/gallery_compare.sh [BASE_REV] [OUT]
#
# BASE_REV defaults to HEAD (the uncommitted change); OUT to /tmp/gallery_compare (outside the
# repository). The base is checked out in a worktree of its own (OUT/base-src) and built in
# OUT/base-build (ccache shares the objects); both galleries draw the same large data set, made
# once by the base. NK_GALLERY_BASE=DIR takes an already rendered base gallery instead, and
# NK_GALLERY_ONLY (gallery, screen, pages or reports) renders one stage on both sides.
#
# Writes OUT/base, OUT/tree and OUT/changes.txt (scripts/gallery_diff.py: one line a changed
# picture, then a summary by folder); exit status 1 when any picture changed.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
rev="${1:-HEAD}"
out="${2:-/tmp/gallery_compare}"
mkdir -p "$out"
out=$(cd "$out" && pwd)
case "$out/" in
  "$top"/*) echo "gallery_compare: $out lies inside the repository; choose a folder outside it" >&2; exit 2 ;;
esac
base_sha=$(git -C "$top" rev-parse --verify "$rev^{commit}") || exit 2
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$top}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"

base_gallery="${NK_GALLERY_BASE:-}"
if [ -z "$base_gallery" ]; then
  src="$out/base-src"
  if [ "$(git -C "$src" rev-parse HEAD 2>/dev/null)" != "$base_sha" ]; then
    git -C "$top" worktree remove --force "$src" 2>/dev/null
    rm -rf "$src"
    git -C "$top" worktree add --detach "$src" "$base_sha" >/dev/null || exit 2
  fi
  if [ ! -f "$out/base-build/build.ninja" ]; then
    cmake -S "$src" -B "$out/base-build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$out/base-configure.log" 2>&1 ||
      { cat "$out/base-configure.log"; exit 2; }
  fi
  echo "gallery_compare: the base, $(git -C "$top" log -1 --format='%h %s' "$base_sha")"
  CCACHE_BASEDIR="$src" NK_BUILD_DIR="$out/base-build" "$src/scripts/gallery.sh" "$out/base" ||
    echo "gallery_compare: the base gallery reported faults (see $out/base/*.log)"
  base_gallery="$out/base"
fi

# Both sides draw the same large data set.
mkdir -p "$out/tree"
[ -f "$base_gallery/large.bts" ] && [ ! -f "$out/tree/large.bts" ] && cp "$base_gallery/large.bts" "$out/tree/large.bts"
echo "gallery_compare: the working tree"
"$top/scripts/gallery.sh" "$out/tree" || echo "gallery_compare: the tree's gallery reported faults (see $out/tree/*.log)"

python3 "$top/scripts/gallery_diff.py" "$base_gallery" "$out/tree" >"$out/changes.txt"
status=$?
tail -n +1 "$out/changes.txt" | sed -n '/^summary:/,$p'
echo "gallery_compare: every changed picture is listed in $out/changes.txt"
exit $status
