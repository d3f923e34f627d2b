#pragma once
// The kinds of report and graph the report library and the graph library make, and one table
// that holds per kind what every layer asks of it: its title, its layout, its data step and the
// window unit that shows it and writes its file. The program, the menus and both libraries tell
// a report by its kind; the title is the kind's name only where it crosses the request file
// (REPORTNAME), where it is written and read exactly, the full-width blank U+3000 included.
#include <QString>

#include <optional>
#include <span>

namespace nk {

enum class ReportKind {
  // The report library's reports.
  AccountTotals,     // "アカウント(口座)の合計　報告書"
  AccountDetail,     // "アカウント(口座)の明細　報告書"
  CategoryTotals,    // "カテゴリー(分類)の合計　報告書"
  CategoryDetail,    // "カテゴリー(分類)の明細　報告書"
  CashFlow,          // "キャッシュフロー　報告書"
  CashFlowDetail,    // "キャッシュフロー　詳細　報告書"
  BudgetActual,      // "予算・実績対比"
  Abc,               // "ＡＢＣ分析"
  PeriodCompare,     // "期間比較表"
  LoanDetail,        // "ローン明細　報告書"
  Diary,             // "日記　報告書"
  BrandTrades,       // "銘柄別運用取引明細　報告書"
  BrandGains,        // "銘柄別譲渡損益明細　報告書"
  MoneyViewer,       // "マネービュアー　報告書"
  BudgetViewer,      // "予算ビュアー　報告書"
  TodayStatus,       // "今日の状況　報告書"
  Invest,            // "投資の分析　報告書"
  ActualData,        // "アクチュアルデータ　報告書"
  BudgetData,        // "予算データ　報告書"
  // The graph library's graphs.
  AccountTrendGraph,        // "アカウント(口座)推移グラフ"
  AccountShareTrendGraph,   // "アカウント(口座)構成比推移グラフ"
  AccountShareGraph,        // "アカウント(口座)構成比グラフ"
  CategoryTrendGraph,       // "カテゴリー(分類)推移グラフ"
  CategoryShareTrendGraph,  // "カテゴリー(分類)構成比推移グラフ"
  BudgetActualGraph,        // "予算・実績対比グラフ"
  AbcGraph,                 // "ＡＢＣ分析グラフ"
  PeriodCompareGraph,       // "期間比較グラフ"
  YearOverYearGraph,        // "月別前年比グラフ"
  LoanGraph,                // "ローン支払推移グラフ"
};

// The data step of a report before its window is shown.
enum class DataStep {
  None,          // the window reads the request's rows itself
  ReportTable,   // the data module's report tables
  ReportTable2,  // the report tables, the second one open around the window
  DiaryKeys,     // the diary's key list, the diary table open around the window
  InvestList,    // the brand reports' trade lines
  Graph,         // the graph library's own data step
};

// The window units of the report library; each shows its window and writes its file. One unit
// may serve several kinds (the two cash flows, the two brand reports) and the investment report
// has one by its InvType (Report35, Report38, Report39).
enum class ReportWindow {
  None,  // a graph: the graph library chooses its window
  Report01,
  Report02,
  Report03,
  Report04,
  Report05,
  Report07,
  Report08,
  Report09,
  Report10,
  Report11,
  Report24,
  Report30,
  Report31,
  Report34,
  Report35,
  Report38,
  Report39,
  Report41,
  Report42,
};

struct ReportKindInfo {
  ReportKind kind;       // the row's kind; rows are in the order of the enum
  const char16_t* title;  // REPORTNAME of the request file, the caption the menus show
  const char* layout;    // layout ID of the report's pages; "" when chosen by an option
  DataStep step;         // what runs before the window
  ReportWindow window;   // the unit that shows the window and writes the file
};

// Every kind, in the order of the enum.
std::span<const ReportKindInfo> ReportKinds();
const ReportKindInfo& InfoOf(ReportKind kind);

// The kind a request's title names; none for a title no kind has.
std::optional<ReportKind> KindOfTitle(const QString& title);
QString TitleOf(ReportKind kind);

// The graph library's kinds; the others are the report library's.
bool IsGraphKind(ReportKind kind);

// The kind of the request being prepared or served (ReportName); none for another title.
std::optional<ReportKind> CurrentReportKind();

}  // namespace nk
