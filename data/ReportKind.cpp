/*
 * Keeps one constant table with a row per report or graph kind and answers lookups in both
 * directions. From a kind, the enum value is the row index, which a compile-time check protects;
 * from a title, the rows are searched for an exact match. The kind of the current request comes
 * from the global ReportName through that search, with the last answer kept between calls.
 */
#include "data/ReportKind.h"

#include <QStringView>

#include <iterator>

#include "data/ReportRequest.h"

namespace nk {

namespace {

using K = ReportKind;
using S = DataStep;
using W = ReportWindow;

// REPORT01B and the investment layouts (REPORT35 .. REPORT39) are chosen by the request's options.
constexpr ReportKindInfo kKinds[] = {
    {K::AccountTotals, u"アカウント(口座)の合計　報告書", "REPORT01", S::ReportTable, W::Report01},
    {K::AccountDetail, u"アカウント(口座)の明細　報告書", "REPORT02", S::ReportTable2, W::Report02},
    {K::CategoryTotals, u"カテゴリー(分類)の合計　報告書", "REPORT03", S::ReportTable, W::Report03},
    {K::CategoryDetail, u"カテゴリー(分類)の明細　報告書", "REPORT04", S::ReportTable2, W::Report04},
    {K::CashFlow, u"キャッシュフロー　報告書", "REPORT05", S::ReportTable, W::Report05},
    {K::CashFlowDetail, u"キャッシュフロー　詳細　報告書", "REPORT06", S::ReportTable, W::Report05},
    {K::BudgetActual, u"予算・実績対比", "REPORT07", S::ReportTable, W::Report07},
    {K::Abc, u"ＡＢＣ分析", "REPORT08", S::ReportTable, W::Report08},
    {K::PeriodCompare, u"期間比較表", "REPORT09", S::ReportTable, W::Report09},
    {K::LoanDetail, u"ローン明細　報告書", "REPORT10", S::ReportTable2, W::Report10},
    {K::Diary, u"日記　報告書", "REPORT11", S::DiaryKeys, W::Report11},
    {K::BrandTrades, u"銘柄別運用取引明細　報告書", "REPORT25", S::InvestList, W::Report24},
    {K::BrandGains, u"銘柄別譲渡損益明細　報告書", "REPORT24", S::InvestList, W::Report24},
    {K::MoneyViewer, u"マネービュアー　報告書", "REPORT30", S::None, W::Report30},
    {K::BudgetViewer, u"予算ビュアー　報告書", "REPORT31", S::None, W::Report31},
    {K::TodayStatus, u"今日の状況　報告書", "REPORT34", S::None, W::Report34},
    {K::Invest, u"投資の分析　報告書", "", S::None, W::Report35},
    {K::ActualData, u"アクチュアルデータ　報告書", "REPORT41", S::None, W::Report41},
    {K::BudgetData, u"予算データ　報告書", "REPORT42", S::None, W::Report42},
    {K::AccountTrendGraph, u"アカウント(口座)推移グラフ", "", S::Graph, W::None},
    {K::AccountShareTrendGraph, u"アカウント(口座)構成比推移グラフ", "", S::Graph, W::None},
    {K::AccountShareGraph, u"アカウント(口座)構成比グラフ", "", S::Graph, W::None},
    {K::CategoryTrendGraph, u"カテゴリー(分類)推移グラフ", "", S::Graph, W::None},
    {K::CategoryShareTrendGraph, u"カテゴリー(分類)構成比推移グラフ", "", S::Graph, W::None},
    {K::BudgetActualGraph, u"予算・実績対比グラフ", "", S::Graph, W::None},
    {K::AbcGraph, u"ＡＢＣ分析グラフ", "", S::Graph, W::None},
    {K::PeriodCompareGraph, u"期間比較グラフ", "", S::Graph, W::None},
    {K::YearOverYearGraph, u"月別前年比グラフ", "", S::Graph, W::None},
    {K::LoanGraph, u"ローン支払推移グラフ", "", S::Graph, W::None},
};

// Compares each row's kind with its index: CategoryTotals has the value 2, so it must stand in row
// 2. The loop walks the rows, not the enum, so a kind added at the enum's end needs its row added
// along with it.
constexpr bool InEnumOrder() {
  for (size_t i = 0; i < std::size(kKinds); ++i)
    if (static_cast<size_t>(kKinds[i].kind) != i) return false;
  return true;
}
static_assert(InEnumOrder(), "the kinds' table is indexed by the kind");

}  // namespace

std::span<const ReportKindInfo> ReportKinds() { return kKinds; }

// Indexes without a range check, so the kind must be an enumerator that has a row.
const ReportKindInfo& InfoOf(ReportKind kind) { return kKinds[static_cast<size_t>(kind)]; }

// Whole titles are compared, case and blanks included: "予算・実績対比" gives BudgetActual, while the
// same text followed by "グラフ" gives BudgetActualGraph.
std::optional<ReportKind> KindOfTitle(const QString& title) {
  for (const ReportKindInfo& info : kKinds)
    if (title == QStringView(info.title)) return info.kind;
  return std::nullopt;
}

QString TitleOf(ReportKind kind) { return QString::fromUtf16(InfoOf(kind).title); }

// Decided by the row's data step, so a new graph's row must carry S::Graph to count as one.
bool IsGraphKind(ReportKind kind) { return InfoOf(kind).step == DataStep::Graph; }

std::optional<ReportKind> CurrentReportKind() {
  // ReportName changes once a request; asked for on every line of a report, the kind is
  // looked up again only when the title has changed.
  static QString title;
  static std::optional<ReportKind> kind;
  // Before the first lookup both statics are empty; an empty ReportName then matches and yields no
  // kind, which is right since no row has an empty title. An unknown title is remembered as well,
  // with no kind.
  if (ReportName != title) {
    title = ReportName;
    kind = KindOfTitle(title);
  }
  return kind;
}

}  // namespace nk
