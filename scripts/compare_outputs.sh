#!/usr/bin/env bash
# Writes every report and graph of the report and graph menus with two builds of nkbench over the
# same benchmark data set and compares the files: the guard for changes of structure in reports/
# and graphs/, which must leave every file and picture as it was.
#
#   scripts/compare_outputs.sh OLD_BUILD_DIR NEW_BUILD_DIR [WORK_DIR]
#
# OLD_BUILD_DIR and NEW_BUILD_DIR are build folders holding bench/nkbench and bench/nkbench_gen
# (build the "before" commit in a worktree of its own: git worktree add /tmp/before REV, then
# scripts/build.sh there, or only its nkbench and nkbench_gen targets). The data set is made once,
# by the old build's nkbench_gen (100,000 lines over 2015-2024 plus a year; see its usage).
# Each report is written as .csv, .txt, .slk and .htm over 2025 and over 2016-2025, the period
# comparison with the year before as its second period; the two register list reports for an
# account and a category; each graph as .png and .pdf over the same periods. Report files are
# compared byte for byte, the creation-date line aside ("作成日"); PNG files byte for byte, and
# when they differ pixel by pixel (scripts/png_diff.py, NK_PNG_TOLERANCE per channel, default 0);
# PDF files by their text (pdftotext). A run that fails on one side must fail on the other with
# the same message. Prints one line per difference and a summary; exit status 1 on any difference.
set -uo pipefail
old=$(cd "$1" && pwd) new=$(cd "$2" && pwd)
work=${3:-$(mktemp -d /tmp/compare_outputs.XXXXXX)}
top=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$work"
cd "$work" || exit 2

if [ ! -f set.bts ]; then
  "$old/bench/nkbench_gen" set.bts --years 11 >gen.log 2>&1 || { cat gen.log; exit 2; }
fi

reports=("アカウント(口座)の合計　報告書" "アカウント(口座)の明細　報告書" "カテゴリー(分類)の合計　報告書"
         "カテゴリー(分類)の明細　報告書" "キャッシュフロー　報告書" "キャッシュフロー　詳細　報告書"
         "予算・実績対比" "ＡＢＣ分析" "期間比較表" "ローン明細　報告書" "日記　報告書"
         "銘柄別運用取引明細　報告書" "銘柄別譲渡損益明細　報告書")
graphs=("アカウント(口座)推移グラフ" "アカウント(口座)構成比推移グラフ" "アカウント(口座)構成比グラフ"
        "カテゴリー(分類)推移グラフ" "カテゴリー(分類)構成比推移グラフ" "ローン支払推移グラフ"
        "予算・実績対比グラフ" "月別前年比グラフ" "ＡＢＣ分析グラフ" "期間比較グラフ")
periods=("2025/01/01 2025/12/31 2024/01/01 2024/12/31" "2016/01/01 2025/12/31 2006/01/01 2015/12/31")

# One job line per run: side, tag, then nkbench's arguments after the data set (tab-separated).
jobs=jobs.txt
: >"$jobs"
n=0
for p in "${periods[@]}"; do
  read -r from to from2 to2 <<<"$p"
  for name in "${reports[@]}"; do
    for ext in csv txt slk htm; do
      n=$((n + 1))
      printf 'r%03d.%s\t--report\t%s\t--from\t%s\t--to\t%s\t--from2\t%s\t--to2\t%s\t--out\t@.%s\n' \
        "$n" "$ext" "$name" "$from" "$to" "$from2" "$to2" "$ext" >>"$jobs"
    done
  done
  for name in "${graphs[@]}"; do
    n=$((n + 1))
    printf 'g%03d.png\t--graph\t%s\t--from\t%s\t--to\t%s\t--from2\t%s\t--to2\t%s\t--out\t@.png\t--pdf\t@.pdf\n' \
      "$n" "$name" "$from" "$to" "$from2" "$to2" >>"$jobs"
  done
done
for ext in csv htm; do
  n=$((n + 1))
  printf 'l%03d.%s\t--register\t1A000001\t--report\tアクチュアルデータ　報告書\t--out\t@.%s\n' "$n" "$ext" "$ext" >>"$jobs"
done

# run SIDE LINE: one nkbench run on a copy of the data set, in a home of its own.
run() {
  local side=$1 line=$2 bin
  bin=$old/bench/nkbench
  [ "$side" = new ] && bin=$new/bench/nkbench
  IFS=$'\t' read -r -a f <<<"$line"
  local tag=${f[0]%.*} dir=$work/$side
  local args=() a
  for a in "${f[@]:1}"; do args+=("${a//@/$dir/$tag}"); done
  local home=$work/home/$side.$tag
  mkdir -p "$dir" "$home/rt" && chmod 700 "$home/rt"
  cp set.bts "$home/set.bts"
  HOME=$home XDG_CONFIG_HOME=$home/.config XDG_RUNTIME_DIR=$home/rt QT_QPA_PLATFORM=offscreen \
    timeout 600 "$bin" open "$home/set.bts" "${args[@]}" >"$dir/$tag.log" 2>&1
  echo "rc=$?" >>"$dir/$tag.log"
  rm -rf "$home"
}
export -f run
export old new work
for side in old new; do
  while IFS= read -r line; do printf '%s\0%s\0' "$side" "$line"; done <"$jobs"
done | xargs -0 -n2 -P"${NK_COMPARE_JOBS:-4}" bash -c 'run "$0" "$1"'

# The phase timings and the peak memory differ from run to run: only messages and the status count.
messages() { grep -v -E '^(unpack|index|viewer|register|view|views|graph|report|peak|save|rebuild)\b' "$1"; }
differ=0 same=0
while IFS=$'\t' read -r tag rest; do
  base=${tag%.*}
  for f in "$work"/old/"$base".*; do
    file=${f##*/}
    g=$work/new/$file
    case $file in
      *.log)
        if ! cmp -s <(messages "$f") <(messages "$g"); then echo "DIFF $file: ${rest%%	--from*}"; differ=$((differ + 1)); else same=$((same + 1)); fi ;;
      *.png)
        if cmp -s "$f" "$g"; then same=$((same + 1))
        elif python3 "$top/scripts/png_diff.py" "$f" "$g" "${NK_PNG_TOLERANCE:-0}"; then same=$((same + 1))
        else echo "DIFF $file: ${rest%%	--from*}"; differ=$((differ + 1)); fi ;;
      *.pdf)
        if cmp -s <(pdftotext -layout "$f" - 2>/dev/null) <(pdftotext -layout "$g" - 2>/dev/null); then same=$((same + 1))
        else echo "DIFF $file (text): ${rest%%	--from*}"; differ=$((differ + 1)); fi ;;
      *)
        # Report files: CP932 text with a creation-date line.
        if [ ! -f "$g" ] || ! cmp -s <(iconv -f CP932 -t UTF-8 "$f" 2>/dev/null | grep -v '作成日') \
                                     <(iconv -f CP932 -t UTF-8 "$g" 2>/dev/null | grep -v '作成日'); then
          echo "DIFF $file: ${rest%%	--from*}"; differ=$((differ + 1))
        else same=$((same + 1)); fi ;;
    esac
  done
done <"$jobs"
missing=$(comm -13 <(ls "$work/old") <(ls "$work/new") | wc -l)
[ "$missing" -gt 0 ] && { echo "files only in the new run: $missing"; differ=$((differ + missing)); }
echo "compared in $work: $same the same, $differ different"
[ "$differ" -eq 0 ]
