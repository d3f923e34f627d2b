/*
 * Decides which print and graph entries exist, when one is refused, what its option page holds and
 * how the filled page becomes a ReportRequest. Entries travel as title texts; KindOfTitle turns a
 * title into a ReportKind, and a title that gives none matches no entry. The functions follow a
 * dialog's course: refusal, page, opening period, check of the choices, then the request with its
 * dates, groups and key list. They keep no state of their own but read the shared lists
 * AccountList, BrandList, CategoryList and MTypeList, each tested for null before use. The check
 * and the key list apply the same row filters, so a change to one needs the other.
 */
#include "shell/PrnMenuRules.h"

#include <QHash>
#include <QSet>

#include "controls/TStringListEs.h"
#include "data/CataloguePickLists.h"
#include "data/Catalogue.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueNames.h"
#include "data/CatalogueTrees.h"
#include "data/Periods.h"
#include "data/ReportKind.h"
#include "data/ReportRequest.h"
#include "store/CommonIni.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"

namespace nk {

namespace {

// The entries, told by their report kind; their names are the kinds' titles.
using Kind = std::optional<ReportKind>;
constexpr ReportKind kAccTotal = ReportKind::AccountTotals;
constexpr ReportKind kAccDetail = ReportKind::AccountDetail;
constexpr ReportKind kCatTotal = ReportKind::CategoryTotals;
constexpr ReportKind kCatDetail = ReportKind::CategoryDetail;
constexpr ReportKind kCash = ReportKind::CashFlow;
constexpr ReportKind kCashDetail = ReportKind::CashFlowDetail;
constexpr ReportKind kBudget = ReportKind::BudgetActual;
constexpr ReportKind kAbc = ReportKind::Abc;
constexpr ReportKind kCompare = ReportKind::PeriodCompare;
constexpr ReportKind kLoan = ReportKind::LoanDetail;
constexpr ReportKind kDiary = ReportKind::Diary;
constexpr ReportKind kBrandTrade = ReportKind::BrandTrades;
constexpr ReportKind kBrandGain = ReportKind::BrandGains;
constexpr ReportKind kAccTrendG = ReportKind::AccountTrendGraph;
constexpr ReportKind kAccShareTrendG = ReportKind::AccountShareTrendGraph;
constexpr ReportKind kAccShareG = ReportKind::AccountShareGraph;
constexpr ReportKind kCatTrendG = ReportKind::CategoryTrendGraph;
constexpr ReportKind kCatShareTrendG = ReportKind::CategoryShareTrendGraph;
constexpr ReportKind kBudgetG = ReportKind::BudgetActualGraph;
constexpr ReportKind kAbcG = ReportKind::AbcGraph;
constexpr ReportKind kCompareG = ReportKind::PeriodCompareGraph;
constexpr ReportKind kYearG = ReportKind::YearOverYearGraph;
constexpr ReportKind kLoanG = ReportKind::LoanGraph;

// Pairs a kind with its text directly, so unlike the report and graph tables these entries need no
// second array kept in step.
struct ViewEntry {
  ReportKind kind;
  const char16_t* description;
};
// The order is fixed: PrnViewEntry picks by number, 0 to 3 for the four viewer views, 4 and 5 for
// the actual frame without and with budget mode.
const ViewEntry kViewEntries[6] = {
    {ReportKind::MoneyViewer,
     u"マネービュアーを印刷できます。\r\r「予算」「今日の状況」「投資の分析」の画面の印刷は、各画面を表示後、「レポート＆グラフ」メニューから選択します。"},
    {ReportKind::BudgetViewer, u"予算ビュアーを印刷できます。"},
    {ReportKind::TodayStatus, u"今日の状況を印刷できます。"},
    {ReportKind::Invest, u"投資の分析を印刷できます。"},
    {ReportKind::ActualData, u"アクチュアルデータの明細を印刷できます。"},
    {ReportKind::BudgetData, u"予算データの明細を印刷できます。"},
};

// Runs parallel to kReportEntries: PrnDescription finds a kind's place there and reads the text at
// the same place here. The compiler does not notice two swapped rows, so insert or move in both
// arrays together.
const char16_t* const kReportDescriptions[13] = {
    u"資産アカウントと負債アカウントを集計して、資産の増減をレポートします。",
    u"アカウント別の利用明細と合計をレポートします。",
    u"カテゴリー別の合計をレポートします。",
    u"カテゴリー別の利用明細と合計をレポートします。",
    u"現金ベースの入出金データを、収支・資金移動・運用取引の３つに分類して集計しレポートします。\rクレジットカードでモノを買った場合のように、具体的な入出金を伴わない支出はこのレポートには反映されません。",
    u"現金ベースの入出金データを、収支・資金移動・運用取引の３つに分類し、それぞれのアカウント・カテゴリーごとに集計しレポートします。\rクレジットカードでモノを買った場合のように、具体的な入出金を伴わない支出はこのレポートには反映されません。",
    u"予算と実績をカテゴリー別に比較します。\r予算設定で予算を入力しないと計算されません。",
    u"カテゴリーを金額の大きいものから順にならべたり、小さいものから順にならべます。",
    u"指定した期間をカテゴリー別に比較して、割合をレポートします。",
    u"ローン口座の返済状況の明細をレポートします。",
    u"カレンダーに記入した日記（メモ）を印刷できます。",
    u"銘柄別の運用取引の明細をレポートします。銘柄を売却した場合は、損益も表示します。",
    u"株式銘柄の運用取引の譲渡損益明細および合計をレポートします。\r利息、配当などの株数の増減の伴わない取引は含まれません。",
};

// The image names are kept as one joined string and split only when PrnGraphImages is asked, since
// a graph may have one sample picture or two.
struct GraphText {
  const char16_t* description;
  const char* images;  // ";"-joined
};
// Runs parallel to kGraphEntries, in the same way as the report texts: place g here belongs to the
// kind at place g there.
const GraphText kGraphTexts[10] = {
    {u"指定した期間のアカウントの金額の推移を期間別にグラフにします。", "Image_Graph2.Bmp;Image_Graph3.Bmp"},
    {u"指定した期間のアカウントの金額の構成比の推移を期間別にグラフにします。\r最大１０個までアカウントを指定できます。", "Image_Graph6.Bmp"},
    {u"指定した期日のアカウントの金額の構成比をグラフにします。", "Image_Graph1.Bmp"},
    {u"指定した期間のカテゴリーの金額の推移を期間別にグラフにします。", "Image_Graph2.Bmp;Image_Graph3.Bmp"},
    {u"指定した期間のカテゴリーの金額の構成比の推移を期間別にグラフにします。\r最大１０個までカテゴリーを指定できます。", "Image_Graph6.Bmp"},
    {u"予算と実績をカテゴリー別に比較してグラフにします。予算設定で予算を入力しないと計算されません。", "Image_Graph7.Bmp"},
    {u"カテゴリーを金額の大きいものから順にならべたり、小さいものから順にならべてグラフにします。", "Image_Graph1.Bmp"},
    {u"指定した期間をカテゴリー別に比較してグラフにします。", "Image_Graph7.Bmp"},
    {u"指定した年度と前年度の金額をカテゴリー別に月ごとにグラフにします。", "Image_Graph4.Bmp"},
    {u"ローン口座の支払状況をグラフにします。", "Image_Graph5.Bmp"},
};

// The order is both the order in which PrnReportEntries lists the titles and the index into
// kReportDescriptions.
constexpr ReportKind kReportEntries[13] = {kAccTotal, kAccDetail, kCatTotal, kCatDetail, kCash,  kCashDetail, kBudget,
                                          kAbc,      kCompare,   kLoan,     kDiary,     kBrandTrade, kBrandGain};
constexpr ReportKind kGraphEntries[10] = {kAccTrendG, kAccShareTrendG, kAccShareG, kCatTrendG, kCatShareTrendG,
                                          kBudgetG,   kAbcG,           kCompareG,  kYearG,     kLoanG};

// The place of a kind in a list of entries, -1 when it is not there.
template <size_t N>
int IndexOf(const ReportKind (&entries)[N], Kind kind) {
  // An empty Kind compares unequal to any entry, so an unknown title ends in -1 without a test of
  // its own.
  for (size_t i = 0; i < N; ++i)
    if (kind == entries[i]) return static_cast<int>(i);
  return -1;
}

// An empty kind is in no list, so callers can pass the result of KindOfTitle unchecked.
bool OneOf(Kind kind, std::initializer_list<ReportKind> kinds) {
  for (const ReportKind k : kinds)
    if (kind == k) return true;
  return false;
}

bool IsLoanEntry(Kind n) { return n == kLoan || n == kLoanG; }
bool IsBrandReport(Kind n) { return n == kBrandTrade || n == kBrandGain; }
bool IsComparison(Kind n) { return n == kCompare || n == kCompareG; }
bool IsMonthsEntry(Kind n) { return n == kBudget || n == kBudgetG; }
bool IsAccountGraph(Kind n) { return OneOf(n, {kAccTrendG, kAccShareTrendG, kAccShareG}); }
bool IsParentRow(const QString& row) { return RowState(row) == u'+' || RowState(row) == u'-'; }
// States 1 and 2 count as checked, 0 as unchecked. State 3 is the partly checked row: it is not
// accepted here, and code that wants such rows tests for the range 1 to 3 instead.
bool Checked(uint8_t s) { return s == 1 || s == 2; }
// A state vector shorter than its row list is allowed: a row without a state counts as unchecked.
// A negative index gives 0 too.
uint8_t StateAt(const std::vector<uint8_t>& states, qsizetype i) {
  return i >= 0 && static_cast<size_t>(i) < states.size() ? states[static_cast<size_t>(i)] : 0;
}
// Rows of the dialog's lists carry two lead characters before the code, as in the ".2" that
// PrnBrandTree writes. Rows of the program's own lists are read with RowCode instead.
QString CodeOfRow(const QString& row) { return row.mid(2, kCodeLen); }

// Field 4 of an account row holds its type, and 13 marks an investment account. Without an account
// list no account counts as one, so its parent row is then skipped by the account graphs.
bool IsInvestmentAccount(const QString& code) {
  return AccountList != nullptr && AccountList->FieldOfKey(code, 4) == QLatin1String("13");
}

// The account graphs count a parent row only for an investment account, and never the deposit
// or brand rows below it.
bool SkippedByAccountGraph(const QString& row) {
  // The two tests are independent: a parent row that passes the first as an investment account is
  // still skipped if its sub kind is 4 or 5.
  const QString code = CodeOfRow(row);
  if (IsParentRow(row) && !IsInvestmentAccount(code)) return true;
  return CodeSubKind(code) == u'4' || CodeSubKind(code) == u'5';
}

QString Text(const char16_t* s) { return QString::fromUtf16(s); }

QString FmtDate(TDateTime d) { return FormatDateText(d); }

}  // namespace

// PrnPageOf sets only a flag, o3, for this option; its texts are the same wherever it appears and
// so stand here once.
const QString kO3Title = QStringLiteral("外貨/銘柄の評価");
const QStringList kO3Items = {QStringLiteral("差損益を評価する"), QStringLiteral("差損益を評価しない")};

// --- Entries ------------------------------------------------------------------------------

QStringList PrnReportEntries() {
  QStringList names;
  for (const ReportKind k : kReportEntries) names << TitleOf(k);
  return names;
}

QStringList PrnGraphEntries() {
  QStringList names;
  for (const ReportKind k : kGraphEntries) names << TitleOf(k);
  return names;
}

// The frame decides first: in the actual frame the view is ignored, and budgetMode matters there
// only. A frame or view without a print entry gives an empty title.
QString PrnViewEntry(TFrameType frame, TViewType view, bool budgetMode) {
  if (frame == ftActual) return TitleOf(kViewEntries[budgetMode ? 5 : 4].kind);
  if (frame != ftViewer) return {};
  switch (view) {
    case vtBase: return TitleOf(kViewEntries[0].kind);
    case vtBud: return TitleOf(kViewEntries[1].kind);
    case vtInfo: return TitleOf(kViewEntries[2].kind);
    case vtInv: return TitleOf(kViewEntries[3].kind);
  }
  return {};
}

bool IsPrnGraphEntry(const QString& name) {
  const Kind kind = KindOfTitle(name);
  return kind && IsGraphKind(*kind);
}

bool IsPrnViewEntry(const QString& name) {
  const Kind kind = KindOfTitle(name);
  for (const ViewEntry& e : kViewEntries)
    if (kind == e.kind) return true;
  return false;
}

// Looks through reports, graphs and views in turn. A title found in none of them gives an empty
// text rather than an error.
QString PrnDescription(const QString& name) {
  const Kind kind = KindOfTitle(name);
  const int r = IndexOf(kReportEntries, kind);
  if (r >= 0) return Text(kReportDescriptions[r]);
  const int g = IndexOf(kGraphEntries, kind);
  if (g >= 0) return Text(kGraphTexts[g].description);
  for (const ViewEntry& e : kViewEntries)
    if (kind == e.kind) return Text(e.description);
  return {};
}

// A name that is no graph entry gives an empty list. The early return matters, because splitting
// an empty string would give a list with one empty name.
QStringList PrnGraphImages(const QString& name) {
  const int g = IndexOf(kGraphEntries, KindOfTitle(name));
  if (g < 0) return {};
  return QString::fromLatin1(kGraphTexts[g].images).split(u';');
}

// Uses the same conditions as PrnRefusal, which gives the reason in words. Change both together,
// or an entry could look usable and still be refused, or the reverse.
bool PrnEntryGreyed(const QString& title) {
  const Kind name = KindOfTitle(title);
  if (IsLoanEntry(name)) return !ExistLoanAcc();
  if (name == kBrandTrade) return !ExistBrandAcc();
  if (name == kBrandGain) return !ExistStockBrandAcc();
  return false;
}

// An empty text means the entry may open. fromMenuCommand changes only the wording for the brand
// trade report, not whether it is refused.
QString PrnRefusal(const QString& title, bool fromMenuCommand) {
  const Kind name = KindOfTitle(title);
  if (IsLoanEntry(name) && !ExistLoanAcc()) return QStringLiteral("ローンアカウントは作成されていません。");
  if (name == kBrandTrade && !ExistBrandAcc())
    return fromMenuCommand ? QStringLiteral("株式銘柄は作成されていません。") : QStringLiteral("投資銘柄は作成されていません。");
  if (name == kBrandGain && !ExistStockBrandAcc()) return QStringLiteral("投資銘柄は作成されていません。");
  return {};
}

// --- Option pages -------------------------------------------------------------------------

bool ForeignOrBrandAccountsExist() {
  if (AccountList == nullptr) return false;
  for (const QString& row : *AccountList) {
    const QString code = RowCode(row);
    if (CodeKind(code) != u'A') continue;
    if (CodeSubKind(code) == u'5' || !IsBaseMType(GetAccMType(code))) return true;
  }
  return false;
}

bool InvestmentAccountExists() {
  if (AccountList == nullptr) return false;
  for (const QString& row : *AccountList)
    if (GetTabField(row, 4) == QLatin1String("13")) return true;
  return false;
}

// Each letter stands for a fixed set of heading codes, and the letters are those PrnPageOf puts
// into accChecks and catChecks. "AC" gives six codes: two for A, then four for C. An unknown
// letter adds nothing, and an empty string gives no codes, so nothing is checked beforehand.
QStringList PrnPreCheckCodes(const QString& sets) {
  QStringList codes;
  for (const QChar c : sets) {
    if (c == u'A') codes << QStringLiteral("1H900000") << QStringLiteral("2H900000");
    if (c == u'C')
      codes << QStringLiteral("4H900000") << QStringLiteral("4H100000") << QStringLiteral("4H200000")
            << QStringLiteral("4H300000");
    if (c == u'I') codes << QStringLiteral("6H900000") << QStringLiteral("7H900000");
    if (c == u'K')
      codes << QStringLiteral("9H900000") << QStringLiteral("9H600000") << QStringLiteral("9H700000")
            << QStringLiteral("9H800000");
  }
  return codes;
}

// Starts from a default PrnPage and lets one branch set what differs, so a field no branch touches
// keeps its default. The two flags come from the caller, which keeps the account list out of this
// function.
PrnPage PrnPageOf(const QString& title, bool foreignOrBrand, bool investment) {
  const Kind n = KindOfTitle(title);
  PrnPage p;
  const QString reportRange = QStringLiteral("レポートの期間を設定してください。");
  const QString graphRange = QStringLiteral("グラフの期間を設定してください。");
  const QString compareRange = QStringLiteral("比較したい期間を設定してください。");
  const QString accReport = QStringLiteral("レポートを作成したいアカウントを指定してください。");
  const QString accGraph = QStringLiteral("グラフを作成したいアカウントを指定してください。");
  const QString catReport = QStringLiteral("レポートを作成したいカテゴリーを指定してください。");
  const QString catGraph = QStringLiteral("グラフを作成したいカテゴリーを指定してください。");
  const QString catCompare = QStringLiteral("比較したいカテゴリーを指定してください。");
  const QString catCondition = QStringLiteral("集計の対象となるカテゴリーの条件");
  const QStringList catConditionItems = {QStringLiteral("入出金がないカテゴリーをのぞく"), QStringLiteral("すべてのカテゴリー")};
  const QString invTitle = QStringLiteral("投資口座の表示方法");
  const QStringList invItems = {QStringLiteral("投資口座ごとにまとめて表示する"), QStringLiteral("銘柄別に表示する")};
  const auto accounts = [&p](int mode, const QString& title, const char* checks) {
    p.accMode = mode;
    p.accTitle = title;
    p.accChecks = QLatin1String(checks);
  };
  // Switches the level choice on together with the category list; a page that wants the list
  // without it must reset levelChoice after this call, as the cash flow page does.
  const auto categories = [&p](const QString& title, const char* checks, bool groups) {
    p.categories = true;
    p.levelChoice = true;
    p.catTitle = title;
    p.catChecks = QLatin1String(checks);
    p.groups = groups;
  };
  // Set before the chain so that a branch may replace it. Entries that compare periods, ask for a
  // single date or a year, or report on brands do so.
  p.periodTitle = n && IsGraphKind(*n) ? graphRange : reportRange;
  if (n == kAccTotal) {
    accounts(5, accReport, "AC");
    p.o1Title = QStringLiteral("アカウントの集計方法");
    p.o1Items = {QStringLiteral("ビュアーの表示順に集計する"), QStringLiteral("アカウントタイプ別に集計する")};
    p.o2Title = QStringLiteral("集計の対象となるアカウントの条件");
    p.o2Items = {QStringLiteral("入出金及び残高がないアカウントをのぞく"), QStringLiteral("すべてのアカウント")};
    p.o2Default = 1;
    p.o3 = foreignOrBrand;
  } else if (n == kAccDetail) {
    accounts(5, accReport, "A");
    // Without foreign or brand accounts the choice between original amounts and converted ones has
    // no object, so both options stay off the page.
    if (foreignOrBrand) {
      p.o1Title = QStringLiteral("集計の対象となる外貨/銘柄の条件");
      p.o1Items = {QStringLiteral("外貨の金額・銘柄の数量で表示する"), QStringLiteral("円換算して表示する")};
      p.o3 = true;
    }
  } else if (n == kCatTotal) {
    categories(catReport, "I", true);
    p.o1Title = catCondition;
    p.o1Items = catConditionItems;
  } else if (n == kCatDetail) {
    categories(catReport, "I", true);
  } else if (n == kCash) {
    categories(catReport, "IK", true);
    // Must follow the call above, which sets it to true.
    p.levelChoice = false;
  } else if (n == kCashDetail) {
    categories(catReport, "IK", true);
  } else if (n == kBudget) {
    p.period = PrnPeriodForm::Months;
    p.periodTitle = compareRange;
    categories(catCompare, "I", false);
    p.o1Title = catCondition;
    p.o1Items = catConditionItems;
  } else if (n == kAbc) {
    categories(catReport, "IK", true);
    p.o1Title = QStringLiteral("集計の対象となるカテゴリーの表示順");
    p.o1Items = {QStringLiteral("降順 金額の大きいものから順に並べる"), QStringLiteral("昇順 金額の小さいものから順に並べる")};
  } else if (n == kCompare) {
    p.period = PrnPeriodForm::TwoRanges;
    p.periodTitle = compareRange;
    categories(catCompare, "I", true);
    p.o1Title = catCondition;
    p.o1Items = catConditionItems;
  } else if (n == kLoan) {
    accounts(6, QStringLiteral("レポートを作成したいローン口座を指定してください。"), "AC");
  } else if (n == kDiary) {
    // the period only
  } else if (IsBrandReport(n)) {
    p.periodTitle = QStringLiteral("レポートの期間を設定してください");
    accounts(7, QStringLiteral("レポートを作成したい投資銘柄を指定してください。"), "AC");
    p.brandTree = true;
    p.o1Title = QStringLiteral("集計の対象となる銘柄の集計方法");
    // The order of the items carries meaning: order1 is 0 for the first, by account, and 1 for the
    // second, by brand. CheckPrnChoices and PrnKeyList use it to choose between the account rows
    // and the brand tree.
    p.o1Items = {QStringLiteral("アカウント別に集計する"), QStringLiteral("銘柄別に集計する")};
  } else if (n == kAccTrendG || n == kAccShareTrendG || n == kAccShareG) {
    if (n == kAccShareTrendG) {
      // No rows are checked beforehand, because this graph takes at most ten accounts per side and
      // a full preselection could break that limit from the start.
      accounts(5, QStringLiteral("グラフを作成したいアカウントをチェックしてください。"), "");
      p.nonCheckShow = true;
      p.note = QStringLiteral("（資産,負債ごとに最大１０個まで指定できます）");
    } else {
      accounts(5, accGraph, "AC");
    }
    if (n == kAccShareG) {
      p.period = PrnPeriodForm::OneDate;
      p.periodTitle = QStringLiteral("グラフの評価日を設定してください。");
    } else {
      p.o3 = foreignOrBrand;
    }
    // Here too the item order matters: order1 0 counts an investment account as one row through
    // its parent, while 1 takes the checked rows below it.
    if (investment) {
      p.o1Title = invTitle;
      p.o1Items = invItems;
    }
  } else if (n == kCatTrendG) {
    categories(catGraph, "IK", true);
  } else if (n == kCatShareTrendG) {
    // Starts with nothing checked for the same reason as the account composition trend:
    // CheckPrnChoices allows at most ten categories per side.
    categories(QStringLiteral("グラフを作成したいカテゴリーをチェックしてください。"), "", true);
    p.levelAboveList = true;
    p.nonCheckShow = true;
    p.note = QStringLiteral("（収入,支出ごとに最大１０個まで指定できます）");
  } else if (n == kBudgetG) {
    p.period = PrnPeriodForm::Months;
    p.periodTitle = compareRange;
    categories(catCompare, "IK", false);
  } else if (n == kAbcG) {
    categories(catGraph, "IK", true);
  } else if (n == kCompareG) {
    p.period = PrnPeriodForm::TwoRanges;
    p.periodTitle = compareRange;
    categories(catCompare, "IK", true);
  } else if (n == kYearG) {
    p.period = PrnPeriodForm::FiscalYear;
    p.periodTitle = QStringLiteral("前年と比較したい年度を入力してください。");
    categories(catCompare, "IK", true);
  } else if (n == kLoanG) {
    accounts(6, QStringLiteral("グラフを作成したいローン口座を指定してください。"), "AC");
  }
  return p;
}

// Builds the brand list in two passes: first the brand keys that account rows refer to, split by
// kind of position, then the rows of BrandList sorted into three sections. A brand that no such
// account row names is left out, and without either list the tree is empty.
QStringList PrnBrandTree(bool stocksOnly) {
  if (AccountList == nullptr || BrandList == nullptr) return {};
  // Brands held by brand-holding rows, by kind of position.
  QSet<QString> cash, margin;
  for (const QString& row : *AccountList) {
    const QString code = RowCode(row);
    if (CodeClass(code) != u'1' || CodeKind(code) != u'A' || CodeSubKind(code) != u'5') continue;
    const QString type = GetTabField(row, 4);
    (type == u"16" || type == u"17" ? margin : cash).insert(GetTabField(row, 3));
  }
  const auto label = [](QChar kind) {
    switch (kind.unicode()) {
      case u'1': return QStringLiteral("株式：");
      case u'2': return QStringLiteral("投信：");
      case u'3': return QStringLiteral("債券：");
      default: return QStringLiteral("その他：");
    }
  };
  QStringList sections[3];
  for (const QString& row : *BrandList) {
    QStringList fields = row.split(u'\t');
    const QString key = fields.value(0);
    const QChar kind = CharAt(key, 1);
    if (fields.size() < 2) continue;
    const QString name = fields[1];
    // Starts from the saved name each time, not from fields[1], because the same row may be added
    // twice. A stock held in cash and on margin would otherwise get its label twice in the second
    // section.
    const auto add = [&](int section, const QString& prefix) {
      fields[1] = prefix + name;
      sections[section] << QStringLiteral(".2") + fields.join(u'\t');
    };
    if (cash.contains(key) && (!stocksOnly || kind == u'1')) add(0, label(kind));
    if (margin.contains(key) && kind == u'1') add(1, label(kind));
    // With the two lines above, this puts margin brands of kind 1 in section 1 and of kind 4 in
    // section 2. BrandKeys relies on it when it tells the two apart by the brand's kind alone.
    if (margin.contains(key) && kind == u'4' && !stocksOnly) add(2, label(kind));
  }
  // BrandKeys recognises a section by words inside these titles, so a reworded title must keep
  // them or its rows would be keyed as cash holdings.
  const char16_t* titles[3] = {u"投資銘柄(現物取引)", u"投資銘柄(信用取引)", u"投資銘柄(金融商品)"};
  QStringList tree;
  for (int s = 0; s < 3; ++s) {
    // An empty section gets no heading, so the number of headings varies and a section cannot be
    // told by counting them.
    if (sections[s].isEmpty()) continue;
    tree << QStringLiteral("-1\t") + Text(titles[s]);
    tree << sections[s];
  }
  return tree;
}

// --- The period a page opens on ---------------------------------------------------------------

PrnPeriod PrnPeriodFor(const QString& title, bool graphMode, const PrnViewerState& v, TFrameType frame,
                       TViewType view, TDateTime today, TDateTime viewDate) {
  // Works in two steps: first an anchor day d and a unit u, taken from what the viewer shows, then
  // the date fields from them. The later branches reshape those fields for entries whose page has
  // another period form.
  const Kind name = KindOfTitle(title);
  TDateTime d = 0;
  int u = 3;
  const bool viewer = frame == ftViewer && (view == vtBase || view == vtBud) && v.present && v.dateL.size() >= 2;
  // dateL holds the start of each column plus one closing date, so 13 dates make 12 columns.
  // Column i runs from dateL[i] to the day before dateL[i + 1].
  const int colSize = viewer ? static_cast<int>(v.dateL.size()) - 1 : 0;
  const bool bigUnit = v.unit == duQuarter || v.unit == duHalfYear || v.unit == duAllYear;
  const bool dayUnit = v.unit == duMonthly || v.unit == duWeekly;
  // Selected columns are counted with an offset of 2: selectedCol 2 is the first period. With 12
  // periods the values 2 to 13 are accepted, and others count as no period column.
  const bool periodCol = viewer && v.selectedCol >= 2 && v.selectedCol - 2 < colSize;
  if (viewer) {
    if (v.otherGrid || (!v.budgetViewer && dayUnit)) {
      d = v.dateL[0];
      // Unit 6 makes the range end at the viewer's last day. Comparisons stay out of it because
      // they need a unit that can be stepped back by one to find the earlier period.
      if (bigUnit && !IsComparison(name))
        u = 6;
      else if (dayUnit && !graphMode && !IsLoanEntry(name))
        u = 1;
      else
        u = 3;
    } else {
      // The anchor is the selected period if there is one, else today if the viewer's range holds
      // it, else the start of the range. The closing date itself is outside the range.
      if (periodCol)
        d = v.dateL[static_cast<size_t>(v.selectedCol - 2)];
      else if (today >= v.dateL[0] && today < v.dateL[static_cast<size_t>(colSize)])
        d = today;
      else
        d = v.dateL[0];
      u = (bigUnit || graphMode || IsLoanEntry(name)) ? 3 : 1;
    }
  } else if (frame == ftViewer && (view == vtInfo || view == vtInv)) {
    d = viewDate;
  } else {
    // The other views get this fiscal year: fields left as they were would start a new
    // dialog empty, or on an entry of another period form.
    d = GetPeriodDate(duYearly, 0, today);
  }
  const auto unit = static_cast<TDispUnit>(u);
  // Stays 0 outside the viewer. That value does not reach a date field, since u becomes 6 only in
  // the viewer branch and the other use below is under a viewer test as well.
  const TDateTime lastDay = viewer ? v.dateL[static_cast<size_t>(colSize)] - 1 : 0;
  PrnPeriod p;
  TDateTime start = GetPeriodDate(unit, 0, d);
  // The end is the day before the next period starts, so both dates are inclusive.
  TDateTime end = u == 6 ? lastDay : GetPeriodDate(unit, 1, d) - 1;
  p.date1 = FmtDate(start);
  p.date2 = FmtDate(end);
  // The period around d moves to the second pair of fields, and the first pair takes the one
  // before it. If the unit covers a month and d lies in May, sdate1 and sdate2 span May while
  // date1 and date2 span April.
  if (IsComparison(name)) {
    p.sdate1 = p.date1;
    p.sdate2 = p.date2;
    p.date1 = FmtDate(GetPeriodDate(unit, -1, d));
    p.date2 = FmtDate(GetPeriodDate(unit, 0, d) - 1);
  } else if (IsBrandReport(name)) {
    int y = 0, m = 0, dd = 0;
    // Brand reports open on the whole calendar year of d, whatever the unit; only the end gives
    // way to the viewer's last day when u is 6.
    DecodeDate(d, y, m, dd);
    p.date1 = FmtDate(EncodeDate(y, 1, 1));
    p.date2 = FmtDate(u == 6 ? lastDay : EncodeDate(y, 12, 31));
  } else if (name == kAccShareG) {
    // Picks one evaluation day: today if the shown period holds it, else that period's last day.
    // With an April column selected and today in May, it is April 30. Outside the viewer viewDate
    // is used as it is.
    TDateTime day = viewDate;
    if (viewer && periodCol && !v.otherGrid) {
      const TDateTime from = v.dateL[static_cast<size_t>(v.selectedCol - 2)];
      const TDateTime to = v.dateL[static_cast<size_t>(v.selectedCol - 1)];
      day = today >= from && today < to ? today : to - 1;
    } else if (viewer) {
      day = today >= v.dateL[0] && today < v.dateL[static_cast<size_t>(colSize)] ? today : lastDay;
    }
    // The hidden end field keeps the period's end: the request hands it on.
    p.date1 = FmtDate(day);
  } else if (IsMonthsEntry(name)) {
    // Month entries carry a month text instead of a day. PrnReportDates later cuts the year from
    // its first four characters and the month from the two at index 5, so the two must agree on
    // the form.
    p.date1 = GetMonthName(start);
    p.date2 = GetMonthName(u == 6 ? lastDay : GetPeriodDate(unit, 1, end) - 1);
  } else if (name == kYearG) {
    // Only a year is asked for; PrnReportDates appends the month and day to it, and the end stays
    // empty.
    p.date1 = GetYearName(start);
    p.date2.clear();
  }
  return p;
}

// --- The check of the option page -----------------------------------------------------------

PrnCheckResult CheckPrnChoices(const PrnChoices& c) {
  const auto fail = [](const char16_t* text, PrnFocus focus) { return PrnCheckResult{Text(text), focus}; };
  const Kind n = KindOfTitle(c.name);
  // 1. Period (texts compare as texts).
  if (IsComparison(n) || IsMonthsEntry(n)) {
    const auto range = [&](const QString& a, const QString& b, PrnFocus fa, PrnFocus fb) -> PrnCheckResult {
      if (a.isEmpty()) return fail(u"比較開始日を指定してください。", fa);
      if (b.isEmpty()) return fail(u"比較終了日を指定してください。", fb);
      // Comparing texts orders dates rightly only while they are zero-padded with the year first:
      // "2024/09/30" sorts before "2024/10/01", but "2024/9/30" would sort after it. Equal dates
      // are accepted as a range of one day or month.
      if (a > b) return fail(u"比較終了日が比較開始日より前になっています。", fb);
      return {};
    };
    PrnCheckResult r = range(c.date1, c.date2, PrnFocus::DateEdit1, PrnFocus::DateEdit2);
    // The second range is looked at only if the first one passed, otherwise its result would
    // overwrite the earlier message. Month entries have no second range.
    if (r.message.isEmpty() && IsComparison(n)) r = range(c.sdate1, c.sdate2, PrnFocus::SDateEdit1, PrnFocus::SDateEdit2);
    if (!r.message.isEmpty()) return r;
  } else if (n == kYearG) {
    if (c.date1.isEmpty()) return fail(u"比較年度を指定してください。", PrnFocus::DateEdit1);
  } else if (n == kAccShareG) {
    if (c.date1.isEmpty()) return fail(u"出力評価日を指定してください。", PrnFocus::DateEdit1);
  } else {
    if (c.date1.isEmpty()) return fail(u"出力開始日を指定してください。", PrnFocus::DateEdit1);
    if (c.date2.isEmpty()) return fail(u"出力終了日を指定してください。", PrnFocus::DateEdit2);
    if (c.date1 > c.date2) return fail(u"出力終了日が出力開始日より前になっています。", PrnFocus::DateEdit2);
  }
  const auto anyChecked = [](const std::vector<uint8_t>& states) {
    for (uint8_t s : states)
      if (Checked(s)) return true;
    return false;
  };
  // 2. At least one account.
  const bool brandByAccount = IsBrandReport(n) && c.order1 == 0;
  if (OneOf(n, {kAccTotal, kAccDetail, kLoan, kAccTrendG, kLoanG}) || brandByAccount) {
    if (!anyChecked(c.accStates))
      return fail(IsBrandReport(n) ? u"銘柄を１つ以上選択してください。" : u"アカウントを１つ以上選択してください。",
                  PrnFocus::AccFrame);
  }
  // 3. The account composition trend: at most ten per side and per calculation group.
  if (n == kAccShareTrendG) {
    int assets = 0, liabilities = 0, total = 0;
    QHash<QString, int> calc;
    // The group in force until a heading row sets another. Rows that are neither assets nor
    // liabilities are counted under the last heading seen, so the order of the rows matters.
    QString group = QStringLiteral("4H300000");
    for (qsizetype i = 0; i < c.accRows.size(); ++i) {
      const QString& row = c.accRows[i];
      const QString code = CodeOfRow(row);
      if (code == u"4H100000" || code == u"4H200000" || code == u"4H300000") group = code;
      const uint8_t s = StateAt(c.accStates, i);
      // The same filters as in PrnKeyList, so the limit applies to the keys that will be sent. By
      // brand, only checked rows below a parent count; by account, partly checked ones (state 3)
      // count too, since an investment account's parent can stand for part of its rows.
      if (c.order1 == 1) {
        if (IsParentRow(row) || !Checked(s)) continue;
      } else {
        if (SkippedByAccountGraph(row) || s < 1 || s > 3) continue;
      }
      ++total;
      if (CodeClass(code) == u'1')
        ++assets;
      else if (CodeClass(code) == u'2')
        ++liabilities;
      else
        ++calc[group];
    }
    if (total == 0) return fail(u"アカウントを１つ以上選択してください。", PrnFocus::AccFrame);
    // The limit holds per side, not for the total: ten assets and ten liabilities pass, while
    // eleven assets fail even with no liabilities.
    if (assets >= 11) return fail(u"資産アカウントに１１個以上の指定はできません。", PrnFocus::AccFrame);
    if (liabilities >= 11) return fail(u"負債アカウントに１１個以上の指定はできません。", PrnFocus::AccFrame);
    for (int k : calc)
      if (k >= 11) return fail(u"計算アカウントに１１個以上の指定はできません。", PrnFocus::AccFrame);
  }
  // 4. At least one category.
  if (c.catShown && n != kCatShareTrendG && !anyChecked(c.catStates))
    return fail(u"カテゴリーを１つ以上選択してください。", PrnFocus::CatFrame);
  // 5. The category composition trend.
  if (n == kCatShareTrendG) {
    int income = 0, expense = 0, total = 0;
    QHash<QString, int> calc;
    // Plays the same part as the group of the account trend: calculated categories are counted per
    // heading, each with its own limit of ten.
    QString group = QStringLiteral("9H800000");
    for (qsizetype i = 0; i < c.catRows.size(); ++i) {
      const QString& row = c.catRows[i];
      const QString code = CodeOfRow(row);
      if (code == u"9H600000" || code == u"9H700000" || code == u"9H800000") group = code;
      if (IsParentRow(row) || !Checked(StateAt(c.catStates, i))) continue;
      ++total;
      if (CodeClass(code) == u'6')
        ++income;
      else if (CodeClass(code) == u'7')
        ++expense;
      else
        ++calc[group];
    }
    if (total == 0) return fail(u"カテゴリーを１つ以上選択してください。", PrnFocus::CatFrame);
    if (income >= 11) return fail(u"収入カテゴリーに１１個以上の指定はできません。", PrnFocus::CatFrame);
    if (expense >= 11) return fail(u"支出カテゴリーに１１個以上の指定はできません。", PrnFocus::CatFrame);
    for (int k : calc)
      if (k >= 11) return fail(u"計算カテゴリーに１１個以上の指定はできません。", PrnFocus::CatFrame);
  }
  // 6. At least one group (or brand of the tree).
  const bool brandByBrand = IsBrandReport(n) && c.order1 == 1;
  // For a brand report the group rows hold the brand tree, so they matter only when order1 is 1.
  // For other entries the list is checked whenever it is shown.
  if ((c.groupShown && !IsBrandReport(n)) || brandByBrand) {
    if (!anyChecked(c.groupStates))
      return fail(IsBrandReport(n) ? u"銘柄を１つ以上選択してください。" : u"グループを１つ以上選択してください。",
                  PrnFocus::GroupFrame);
  }
  return {};
}

// --- The request ----------------------------------------------------------------------------

void PrnReportDates(const PrnChoices& c, QString& date1, QString& date2) {
  const Kind kind = KindOfTitle(c.name);
  if (IsMonthsEntry(kind)) {
    // Tells whether a month begins in the calendar month of its name or in the one before. With a
    // start day of 25, April 2024 runs from 2024/04/25 to 2024/05/24 if this is true, and from
    // 2024/03/25 to 2024/04/24 if not.
    const bool current = MonthOfStartDay == u"Current";
    const auto ym = [](const QString& text, int& y, int& m) {
      y = text.left(4).toInt();
      m = text.mid(5, 2).toInt();
    };
    int y1 = 0, m1 = 0, y2 = 0, m2 = 0;
    ym(c.date1, y1, m1);
    ym(c.date2, y2, m2);
    // A month at an end of the calendar has no start before it or after it (MonthDayDate gives 0):
    // its period runs from the calendar's first or to its last day.
    const TDateTime first = MonthDayDate(y1, current ? m1 : m1 - 1, StartDayOfMonth, true);
    const TDateTime after = MonthDayDate(y2, current ? m2 + 1 : m2, StartDayOfMonth, true);
    date1 = first != 0 ? FmtDate(first) : QStringLiteral("0001/01/01");
    date2 = after != 0 ? FmtDate(after - 1) : QStringLiteral("9999/12/31");
    return;
  }
  if (kind == kYearG) {
    date1 = c.date1 + QStringLiteral("/01/01");
    date2.clear();
    return;
  }
  date1 = c.date1;
  date2 = c.date2;
}

// Lists the same kinds for which PrnPageOf asks for groups. Keep the two in step: a kind missing
// here would show the group list and then drop the user's choice from the request.
bool PrnWritesGroups(const QString& title) {
  return OneOf(KindOfTitle(title), {kCatTotal, kCatDetail, kCash, kCashDetail, kAbc, kCompare, kCatTrendG, kCatShareTrendG,
                   kAbcG, kCompareG, kYearG});
}

void PrnGroupSelection(const QStringList& rows, const std::vector<uint8_t>& states, QStringList& keys,
                       QString& summary) {
  // Collects the keys of the checked groups and a readable summary in one pass. If no group row is
  // left unchecked, both come back empty, which stands for no restriction; an empty list of rows
  // ends the same way.
  keys.clear();
  const QString more = QStringLiteral("，．．．");
  summary = QStringLiteral("グループ指定 [");
  bool all = true;
  bool first = true;
  for (qsizetype i = 0; i < rows.size(); ++i) {
    const QString& row = rows[i];
    // Only rows starting with a dot are groups. Headings must be passed over before the state is
    // tested, or an unchecked heading would count as an unchecked group.
    if (!row.startsWith(u'.')) continue;
    if (!Checked(StateAt(states, i))) {
      all = false;
      continue;
    }
    keys << row.mid(2, 6);
    const QString name = GetTabField(row, 2);
    // The room for a name always counts its separator, the first name's too.
    if (summary.size() + 1 + name.size() <= 80) {
      summary += first ? name : QStringLiteral("，") + name;
    } else if (!summary.endsWith(more)) {
      summary += more;
    }
    first = false;
  }
  summary += u']';
  if (all) {
    keys.clear();
    summary.clear();
  }
}

namespace {

bool KeyListOfCategories(Kind n) {
  return OneOf(n, {kCatTotal, kCatDetail, kCash, kCashDetail, kBudget, kAbc, kCompare, kCatTrendG,
                   kCatShareTrendG, kBudgetG, kAbcG, kCompareG, kYearG});
}

// Brand reports are missing on purpose of the rule in PrnKeyList: they use the account rows only
// when order1 is 0, which is tested there.
bool KeyListOfAccounts(Kind n) {
  return OneOf(n, {kAccTotal, kAccDetail, kLoan, kLoanG, kAccTrendG, kAccShareTrendG, kAccShareG});
}

// Members of a partly checked row: the members of its checked descendants. A checked row's
// members already hold its whole subtree, so its descendants are not added a second time.
QString PartlyCheckedMembers(const TStringListEs& list, const QString& code, const QHash<QString, qsizetype>& dialogRow,
                             const std::vector<uint8_t>& states) {
  const int at = IndexOfCode(list, code);
  if (at < 0) return {};
  // The subtree is the unbroken run of rows after this one with a greater level, so the loop ends
  // at the first row of the same or a smaller level.
  const QChar level = RowLevel(list[at]);
  QStringList members;
  // The loop header has no step because both branches move i themselves: by one row, or past a
  // whole subtree.
  for (int i = at + 1; i < list.Count() && RowLevel(list[i]) > level;) {
    const QString sub = RowCode(list[i]);
    // A descendant the dialog does not show has no state. It is passed over like an unchecked one,
    // but the rows below it are still visited.
    const qsizetype row = dialogRow.value(sub, -1);
    if (row >= 0 && Checked(StateAt(states, row))) {
      members << GetCalcMembers(list, sub);
      const QChar subLevel = RowLevel(list[i]);
      // Skips the rows the checked one already covers. If A is checked with A1 and A2 below it,
      // and B is unchecked with B1 checked, the result holds the members of A and of B1.
      for (++i; i < list.Count() && RowLevel(list[i]) > subLevel;) ++i;
    } else {
      ++i;
    }
  }
  return members.join(u';');
}

QList<QStringList> BrandKeys(const PrnChoices& c) {
  QList<QStringList> out;
  // Carried from the last heading row to the brand rows after it, since a brand row does not tell
  // its section itself.
  int section = 0;  // 0 cash, 1 margin, 2 financial
  for (qsizetype i = 0; i < c.groupRows.size(); ++i) {
    const QString& row = c.groupRows[i];
    if (row.startsWith(QStringLiteral("-1"))) {
      const QString title = GetTabField(row, 2);
      section = title.contains(QStringLiteral("信用取引")) ? 1 : title.contains(QStringLiteral("金融商品")) ? 2 : 0;
      continue;
    }
    if (!Checked(StateAt(c.groupStates, i))) continue;
    // The brand code is five characters long and starts with its kind, which decides the lead
    // digit of the key below.
    const QString brand = row.mid(2, 5);
    const QString kind = brand.left(1);
    const QString name = BrandList != nullptr ? BrandList->FieldOfKey(brand, 2) : QString();
    if (section == 0) {
      // A cash holding gives one key, the kind repeated before the code: brand "10023" becomes
      // "110023". On margin it gives two, "510023" and "610023", one for the selling and one for
      // the buying side. The third field, the members, stays empty for brands.
      out.append({kind + brand, name, QString()});
    } else if (kind == u"1") {
      out.append({QStringLiteral("5") + brand, name + QStringLiteral(":信売"), QString()});
      out.append({QStringLiteral("6") + brand, name + QStringLiteral(":信買"), QString()});
    } else {
      out.append({QStringLiteral("7") + brand, name + QStringLiteral(":金融売"), QString()});
      out.append({QStringLiteral("8") + brand, name + QStringLiteral(":金融買"), QString()});
    }
  }
  return out;
}

}  // namespace

// Gives one entry per chosen row: code, display name and members. The report's kind picks the
// brand tree, the category rows or the account rows; a kind that uses none of them, such as the
// diary, gives an empty list.
QList<QStringList> PrnKeyList(const PrnChoices& c) {
  const Kind n = KindOfTitle(c.name);
  if (IsBrandReport(n) && c.order1 == 1) return BrandKeys(c);
  const bool cats = KeyListOfCategories(n);
  const bool accs = KeyListOfAccounts(n) || (IsBrandReport(n) && c.order1 == 0);
  if (!cats && !accs) return {};
  const QStringList& rows = cats ? c.catRows : c.accRows;
  const std::vector<uint8_t>& states = cats ? c.catStates : c.accStates;
  const TStringListEs* program = cats ? CategoryList : AccountList;
  // These reports print parent rows too, so a partly checked parent is a key of its own. The
  // others take only checked rows that are not parents.
  const bool withParents =
      OneOf(n, {kAccTotal, kCatTotal, kBudget, kCompare}) || (IsAccountGraph(n) && c.order1 == 0);
  const bool symbol = IsAccountGraph(n) || n == kLoanG;
  const bool cashFlowName = OneOf(n, {kCatTrendG, kCompareG, kYearG});
  // Lets PartlyCheckedMembers go from a code in the program's list to the dialog's state without a
  // search per descendant. If a code occurs twice, the later row wins.
  QHash<QString, qsizetype> dialogRow;  // code -> row of the dialog's list, made once
  dialogRow.reserve(rows.size());
  for (qsizetype i = 0; i < rows.size(); ++i) dialogRow.insert(CodeOfRow(rows[i]), i);
  QList<QStringList> out;
  for (qsizetype i = 0; i < rows.size(); ++i) {
    const QString& row = rows[i];
    const uint8_t s = StateAt(states, i);
    if (withParents) {
      if (s < 1 || s > 3) continue;
      if (IsAccountGraph(n) && SkippedByAccountGraph(row)) continue;
    } else {
      if (IsParentRow(row) || !Checked(s)) continue;
    }
    const QString code = CodeOfRow(row);
    QString name;
    if (cats) {
      // For these graphs, level 3 rows with codes starting in 9S take their name from the row
      // itself behind a cash flow prefix, not from GetCatName.
      name = cashFlowName && RowLevel(row) == u'3' && code.startsWith(QStringLiteral("9S"))
                 ? QStringLiteral("ｷｬｯｼｭﾌﾛｰ/") + GetTabField(row, 2)
                 : GetCatName(code, QStringLiteral("/"));
    } else {
      name = GetAccName(code, 2);
      const QString mtype = GetAccMType(code);
      // Accounts not in the base MType get it added in angle brackets; graphs take field 3 of
      // MTypeList for it and reports field 2. Without that list the name stays plain.
      if (!IsBaseMType(mtype) && MTypeList != nullptr)
        name += QStringLiteral(" <") + MTypeList->FieldOfKey(mtype, symbol ? 3 : 2) + u'>';
    }
    QString members;
    // A row whose code the program's list does not hold still goes out as a key, with empty
    // members. State 3 gets here only when parents are taken, since the other path has already
    // dropped it.
    if (program != nullptr && IndexOfCode(*program, code) >= 0)
      members = Checked(s) ? GetCalcMembers(*program, code) : PartlyCheckedMembers(*program, code, dialogRow, states);
    out.append({code, name, members});
  }
  return out;
}

// Packs the choices without checking them, so they should have passed CheckPrnChoices first. The
// first pair of dates goes through PrnReportDates, while the second is handed on as the page holds
// it.
ReportRequest PrnReportRequest(const PrnChoices& c, const QWidget* reference) {
  ReportRequest r;
  r.reportName = c.name;
  QString date1, date2;
  PrnReportDates(c, date1, date2);
  r.keys = {{kReportDate1Key, date1},
            {kReportDate2Key, date2},
            {kReportSDate1Key, c.sdate1},
            {kReportSDate2Key, c.sdate2},
            {kCatLevelKey, QString::number(c.catLevel)},
            {kOrder1Key, QString::number(c.order1)},
            {kOrder2Key, QString::number(c.order2)},
            {kOrder3Key, QString::number(PrnOrder3(c))}};
  AddCommonReportKeys(r, reference);
  // Both group keys are written together or not at all. For a kind with groups they are present
  // but empty when no group was left unchecked.
  if (PrnWritesGroups(c.name)) {
    QStringList keys;
    QString summary;
    PrnGroupSelection(c.groupRows, c.groupStates, keys, summary);
    r.keys.append({kGroupListKey, JoinCommaText(keys)});
    r.keys.append({kSelectGroupKey, summary});
  }
  r.keyList = PrnKeyList(c);
  return r;
}

}  // namespace nk
