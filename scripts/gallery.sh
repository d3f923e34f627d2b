#!/usr/bin/env bash
# The gallery: every window, dialog and pop-up of the program rendered off screen with Japanese
# data, at the default font size and at the largest the program offers, for a reader to look at.
#
#   scripts/gallery.sh [OUT]        (OUT defaults to /tmp/gallery; keep it out of the repository)
#
# OUT/font10 and OUT/font18: the gallery program (tests/gallery) over a household's data set
#   (two years of lines, budgets, a loan, a stock) and over a generated set of 20,000 lines: the
#   views in their states (open and closed groups, a selected cell, a highlighted slice, the
#   journal, budget and search registers), each menu opened, every window that each enabled menu
#   item opens in each view (with its tab pages), the context menus and the cells' pop-up lists,
#   the loan window of a loan line, the calculator and the diary, the password windows.
#   Each folder's index.txt lists the pictures (class, size, caption), faults.txt the texts that
#   do not fit and windows past the screen, messages.txt the message boxes met on the way.
# OUT/pages: every dialog page by page as the text-fit check walks them, at both font sizes.
# OUT/reports: each report and graph of the menus, its set-up page, window and preview (and the
#   printed PDF), from the report tour.
# Set NK_GALLERY_ONLY=gallery to skip the pages and the reports.
# Builds what it runs into the build folder (scripts/build.sh configures it first).
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="${NK_BUILD_DIR:-$top/build}"
out="${1:-/tmp/gallery}"
jobs="${NK_GALLERY_JOBS:-3}"
case "$(cd "$(dirname "$out")" 2>/dev/null && pwd)/" in
  "$top"/*) echo "gallery: $out lies inside the repository; choose a folder outside it" >&2; exit 2 ;;
esac
targets=(nkgallery nkbench_gen)
[ "${NK_GALLERY_ONLY:-}" = gallery ] || targets+=(test_shell test_tour)
cmake --build "$build" --target "${targets[@]}" -- -j"$jobs" || exit 1
mkdir -p "$out"
status=0

# The large data set, made once: 20,000 lines over the twelve years up to the end of this one.
if [ ! -f "$out/large.bts" ]; then
  "$build/bench/nkbench_gen" "$out/large.bts" --lines 20000 --years 12 >"$out/large.log" 2>&1 ||
    { cat "$out/large.log"; exit 1; }
fi

for size in 10 18; do
  rm -rf "$out/font$size"
  echo "gallery: font size $size"
  NK_GALLERY_DIR="$out" NK_GALLERY_FONT=$size NK_GALLERY_BIG="$out/large.bts" \
    "$build/tests/nkgallery" >"$out/font$size.log" 2>&1 || { echo "gallery: see $out/font$size.log"; status=1; }
done

if [ "${NK_GALLERY_ONLY:-}" != gallery ]; then
  rm -rf "$out/pages" "$out/reports"
  mkdir -p "$out/pages" "$out/reports"
  echo "gallery: dialog pages"
  NK_SCREENSHOT="$out/pages" QT_QPA_PLATFORM=offscreen "$build/tests/test_shell" \
    --gtest_filter='*WindowTextFit*' >"$out/pages.log" 2>&1 || echo "gallery: text-fit faults, see $out/pages.log"
  echo "gallery: reports and graphs"
  NK_TOUR_PICTURES="$out/reports" "$build/tests/test_tour" >"$out/reports.log" 2>&1 ||
    echo "gallery: see $out/reports.log"
fi
echo "gallery: $(find "$out" -name '*.png' | wc -l) pictures in $out"
exit $status
