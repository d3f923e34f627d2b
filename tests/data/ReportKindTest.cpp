// The report kinds and their titles as the request file carries them: every kind has its own
// title, and a title is the name of one kind only when it matches exactly.
#include "data/ReportKind.h"

#include <gtest/gtest.h>

#include <set>

#include "data/ReportRequest.h"

namespace {

using nk::ReportKind;

// Checks a table of every report kind, its Japanese title and whether it is a graph against the
// lookups in both directions: kind to title, title to kind. The table is written out by hand, so a
// title changed in the program shows here as a mismatch. The other tests need no table: they look
// for duplicate titles, for near misses that must name no kind, and for the kind that the global
// ReportName selects.
const struct {
  ReportKind kind;
  const char16_t* title;
  bool graph;
} kTitles[] = {
    {ReportKind::AccountTotals, u"アカウント(口座)の合計　報告書", false},
    {ReportKind::AccountDetail, u"アカウント(口座)の明細　報告書", false},
    {ReportKind::CategoryTotals, u"カテゴリー(分類)の合計　報告書", false},
    {ReportKind::CategoryDetail, u"カテゴリー(分類)の明細　報告書", false},
    {ReportKind::CashFlow, u"キャッシュフロー　報告書", false},
    {ReportKind::CashFlowDetail, u"キャッシュフロー　詳細　報告書", false},
    {ReportKind::BudgetActual, u"予算・実績対比", false},
    {ReportKind::Abc, u"ＡＢＣ分析", false},
    {ReportKind::PeriodCompare, u"期間比較表", false},
    {ReportKind::LoanDetail, u"ローン明細　報告書", false},
    {ReportKind::Diary, u"日記　報告書", false},
    {ReportKind::BrandTrades, u"銘柄別運用取引明細　報告書", false},
    {ReportKind::BrandGains, u"銘柄別譲渡損益明細　報告書", false},
    {ReportKind::MoneyViewer, u"マネービュアー　報告書", false},
    {ReportKind::BudgetViewer, u"予算ビュアー　報告書", false},
    {ReportKind::TodayStatus, u"今日の状況　報告書", false},
    {ReportKind::Invest, u"投資の分析　報告書", false},
    {ReportKind::ActualData, u"アクチュアルデータ　報告書", false},
    {ReportKind::BudgetData, u"予算データ　報告書", false},
    {ReportKind::AccountTrendGraph, u"アカウント(口座)推移グラフ", true},
    {ReportKind::AccountShareTrendGraph, u"アカウント(口座)構成比推移グラフ", true},
    {ReportKind::AccountShareGraph, u"アカウント(口座)構成比グラフ", true},
    {ReportKind::CategoryTrendGraph, u"カテゴリー(分類)推移グラフ", true},
    {ReportKind::CategoryShareTrendGraph, u"カテゴリー(分類)構成比推移グラフ", true},
    {ReportKind::BudgetActualGraph, u"予算・実績対比グラフ", true},
    {ReportKind::AbcGraph, u"ＡＢＣ分析グラフ", true},
    {ReportKind::PeriodCompareGraph, u"期間比較グラフ", true},
    {ReportKind::YearOverYearGraph, u"月別前年比グラフ", true},
    {ReportKind::LoanGraph, u"ローン支払推移グラフ", true},
};

TEST(ReportKind, EveryKindHasItsTitleBothWays) {
  // A kind added to the program without a row here stops the test at once, since the loop below
  // would pass without ever looking at it.
  ASSERT_EQ(std::size(kTitles), nk::ReportKinds().size());
  for (const auto& c : kTitles) {
    const QString title = QString::fromUtf16(c.title);
    EXPECT_EQ(nk::TitleOf(c.kind), title);
    EXPECT_EQ(nk::KindOfTitle(title), c.kind) << title.toStdString();
    EXPECT_EQ(nk::InfoOf(c.kind).kind, c.kind) << title.toStdString();
    EXPECT_EQ(nk::IsGraphKind(c.kind), c.graph) << title.toStdString();
  }
}

TEST(ReportKind, TitlesAreDistinct) {
  std::set<QString> titles;
  // insert gives false in second when the title is already in the set, so the message names the
  // repeated title.
  for (const nk::ReportKindInfo& info : nk::ReportKinds())
    EXPECT_TRUE(titles.insert(QString::fromUtf16(info.title)).second) << QString::fromUtf16(info.title).toStdString();
}

TEST(ReportKind, OnlyTheExactTitleNamesAKind) {
  const char16_t* const others[] = {
      u"",
      u"投資の分析 報告書",    // a half-width blank for U+3000
      u"投資の分析　報告書 ",  // a trailing blank
      u"投資の分析",
      u"ABC分析",  // half-width letters
      u"予算・実績対比　",
  };
  // The last entry differs from the title of BudgetActual only by a U+3000 blank at its end, and
  // even that must give no kind.
  for (const char16_t* other : others) {
    const QString title = QString::fromUtf16(other);
    EXPECT_EQ(nk::KindOfTitle(title), std::nullopt) << title.toStdString();
  }
}

TEST(ReportKind, TheCurrentKindFollowsTheRequestTitle) {
  // ReportName is shared with the rest of the program, so its value is put back at the end. The
  // checks are EXPECT, not ASSERT, so a failing one still reaches that line.
  const QString saved = ReportName;
  ReportName = QStringLiteral("ローン明細　報告書");
  EXPECT_EQ(nk::CurrentReportKind(), ReportKind::LoanDetail);
  ReportName = QStringLiteral("ローン支払推移グラフ");
  EXPECT_EQ(nk::CurrentReportKind(), ReportKind::LoanGraph);
  // The beginning of both loan titles is no title itself.
  ReportName = QStringLiteral("ローン");
  EXPECT_EQ(nk::CurrentReportKind(), std::nullopt);
  ReportName = saved;
}

}  // namespace
