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
#   the loan window of a loan line, the calculator and the diary, the password windows; the
#   master-data and entry dialogs opened on rows of the data (brands, currencies, trades,
#   transfers, names, the rate note), the account wizard's and the loan window's pages filled,
#   the schedule with payments due, the menus of the viewers' title rows, and the main window
#   while a second data set opens.
#   Each folder's index.txt lists the pictures (class, size, caption), faults.txt the texts that
#   do not fit and windows past the screen, messages.txt the message boxes met on the way.
# OUT/pages: every dialog page by page as the text-fit check walks them, at both font sizes.
# OUT/reports/font10 and OUT/reports/font18: every report and graph (the report and graph menus,
#   the trade menu's brand reports, the viewers' reports, each analysis of the investment view, the
#   list reports of a register and of a budget register) over the household's data set at both
#   font sizes: its option page, every page of its window, its display settings, every page of its
#   print preview, and the PDF its print button writes, kept as <name>.pdf and rendered page by
#   page at 60 dpi as <name>_paper-<n>.png; reports of many pages again over the large set
#   (Large_<name>). missing.txt there names the reports not shown, and why.
# OUT/screen: the opening of a second data set under a window manager on an X server (Xvfb and
#   openbox, scripts/packages.txt), taken as the whole screen shows it; left out without them.
# NK_GALLERY_ONLY runs one stage alone: gallery (the windows), screen, pages (the dialog pages) or reports.
# Builds what it runs into the build folder (scripts/build.sh configures it first).
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="${NK_BUILD_DIR:-$top/build}"
out="${1:-/tmp/gallery}"
jobs="${NK_GALLERY_JOBS:-3}"
case "$(cd "$(dirname "$out")" 2>/dev/null && pwd)/" in
  "$top"/*) echo "gallery: $out lies inside the repository; choose a folder outside it" >&2; exit 2 ;;
esac
only="${NK_GALLERY_ONLY:-}"
case "$only" in
  ""|gallery|screen|pages|reports) ;;
  *) echo "gallery: NK_GALLERY_ONLY is gallery, screen, pages or reports" >&2; exit 2 ;;
esac
stage() { [ -z "$only" ] || [ "$only" = "$1" ]; }
targets=()
stage gallery && targets+=(nkgallery nkbench_gen)
stage pages && targets+=(test_shell)
stage reports && targets+=(nkgallery nkbench_gen)
stage screen && targets+=(nkgallery)
cmake --build "$build" --target "${targets[@]}" -- -j"$jobs" || exit 1
mkdir -p "$out"
status=0
# The windows show paths under the tests' scratch folder: one fixed folder keeps them the same from
# run to run, so that two galleries compare picture by picture; a lock keeps a second run waiting.
export NK_TEST_SCRATCH_DIR="${TMPDIR:-/tmp}/nkgallery-scratch"
exec 9>"$NK_TEST_SCRATCH_DIR.lock"
flock 9

# The large data set, made once: 20,000 lines over the twelve years up to the end of this one.
if { stage gallery || stage reports; } && [ ! -f "$out/large.bts" ]; then
  "$build/bench/nkbench_gen" "$out/large.bts" --lines 20000 --years 12 >"$out/large.log" 2>&1 ||
    { cat "$out/large.log"; exit 1; }
fi

if stage gallery; then
  for size in 10 18; do
    rm -rf "$out/font$size"
    echo "gallery: font size $size"
    NK_GALLERY_DIR="$out" NK_GALLERY_FONT=$size NK_GALLERY_BIG="$out/large.bts" \
      "$build/tests/nkgallery" --gtest_filter='-*ReportGallery*' >"$out/font$size.log" 2>&1 ||
      { echo "gallery: see $out/font$size.log"; status=1; }
  done
fi

if stage screen && command -v Xvfb >/dev/null && command -v openbox >/dev/null; then
  echo "gallery: the screen under a window manager"
  rm -rf "$out/screen"
  mkdir -p "$out/screen"
  exec 3< <(Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>"$out/screen/xvfb.log")
  xvfb_pid=$!
  read -r -t 30 display <&3 || display=
  if [ -n "$display" ]; then
    ready="$out/screen/openbox.ready"
    DISPLAY=":$display" openbox --sm-disable --startup "touch $ready" >"$out/screen/openbox.log" 2>&1 &
    openbox_pid=$!
    for _ in $(seq 300); do [ -f "$ready" ] && break; sleep 0.1; done
    DISPLAY=":$display" QT_QPA_PLATFORM=xcb NK_GALLERY_DIR="$out/screen" NK_GALLERY_FONT=10 \
      "$build/tests/nkgallery" --gtest_filter='DialogGallery.NextDataSetOpening' >"$out/screen.log" 2>&1 ||
      echo "gallery: see $out/screen.log"
    kill "$openbox_pid" 2>/dev/null
    wait "$openbox_pid" 2>/dev/null
  else
    echo "gallery: Xvfb gave no display, see $out/screen/xvfb.log"
  fi
  kill "$xvfb_pid" 2>/dev/null
  exec 3<&-
fi

if stage pages; then
  rm -rf "$out/pages"
  mkdir -p "$out/pages"
  echo "gallery: dialog pages"
  NK_SCREENSHOT="$out/pages" QT_QPA_PLATFORM=offscreen "$build/tests/test_shell" \
    --gtest_filter='*WindowTextFit*' >"$out/pages.log" 2>&1 || echo "gallery: text-fit faults, see $out/pages.log"
fi

if stage reports; then
  command -v pdftoppm >/dev/null || { echo "gallery: pdftoppm (poppler-utils) is needed for the printed pages" >&2; status=1; }
  for size in 10 18; do
    rm -rf "$out/reports/font$size"
    echo "gallery: reports and graphs, font size $size"
    : >"$out/reports$size.log"
    # One program a report: the libraries, loaded once, keep the work folder of the first data set.
    for test in $("$build/tests/nkgallery" --gtest_list_tests --gtest_filter='*ReportGallery*' |
                  awk '/^[^ ]/ { suite = $1 } /^  / { print suite $1 }'); do
      NK_GALLERY_DIR="$out" NK_GALLERY_FONT=$size NK_GALLERY_BIG="$out/large.bts" \
        "$build/tests/nkgallery" --gtest_filter="$test" >>"$out/reports$size.log" 2>&1 ||
        { echo "gallery: $test, see $out/reports$size.log"; status=1; }
    done
    # The printed pages as a reader sees them on paper.
    for pdf in "$out/reports/font$size"/*.pdf; do
      [ -f "$pdf" ] || continue
      pdftoppm -r 60 -png "$pdf" "${pdf%.pdf}_paper" || echo "gallery: cannot render $pdf"
    done
    [ -s "$out/reports/font$size/missing.txt" ] && { echo "gallery: not shown:"; cat "$out/reports/font$size/missing.txt"; }
  done
fi
echo "gallery: $(find "$out" -name '*.png' | wc -l) pictures in $out"
exit $status
