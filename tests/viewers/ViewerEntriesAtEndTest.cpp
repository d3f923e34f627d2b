// Viewer table entries stored at the range's end (a day's, a month's or a carry's sum beyond what
// one amount holds) under every display unit: each cell of the money viewer, its totals and the
// balance graph's points equal the sums of the journal worked directly, a figure whose true value
// lies beyond the range showing the mark (the range's end on its side), never another figure.
//
// The data: +900 trillion twice on January 10th and back on the 11th (two days beyond, the month
// not), +900 trillion on February 10th and 20th and back on March 5th and 25th (two months and the
// carry into March beyond, the quarter, half and year not), between the cash account and the
// salary, with ordinary lines around them; and a line posted alone onto January 10th's entries.
#include <gtest/gtest.h>

#include <QStringList>

#include <vector>

#include "common/DateText.h"
#include "common/TabLists.h"
#include "common/TestSupport.h"
#include "controls/TStringListEs.h"
#include "data/CatalogueCodes.h"
#include "data/CataloguePickLists.h"
#include "data/AmountRange.h"
#include "data/Journal.h"
#include "data/MoneyConvert.h"
#include "data/Periods.h"
#include "platform/CurrencyChecked.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/TypeDef.h"
#include "viewers/ViewerCalls.h"
#include "viewers/ViewerMatrices.h"
#include "viewers/ViewerPeriods.h"

namespace {

using nktest::ParsedDate;

constexpr int64_t kBig = 900'000'000'000'000;

inline void MakeEndList(TStringListEs*& list, std::initializer_list<const char*> rows) { nktest::MakeTabList(list, 3, 8, rows); }

// What a cell shows for a true sum: the sum itself when it fits, else the range's end on its side.
Currency ShownOf(__int128 sum) {
  if (sum > INT64_MAX) return Currency::FromRaw(INT64_MAX);
  if (sum < INT64_MIN) return Currency::FromRaw(INT64_MIN);
  return Currency::FromRaw(static_cast<int64_t>(sum));
}

class ViewerEntriesAtEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    nk::ResetSumBeyondRangeTold();
    BaseMTypeKey = QStringLiteral("JP");
    BaseMTypeDecimals = 0;
    CashAccStr = QStringLiteral("1A000001");
    MakeEndList(MTypeList, {});
    MTypeList->KeyPos = 1;
    MTypeList->KeyLen = 2;
    MTypeList->Assign(QStringList{QStringLiteral("JP\t円\t￥\t0\tJPY")});
    MakeEndList(BrandList, {});
    MakeEndList(AccountList, {
        "-00H900000|アカウントの残高||0H",
        "-11H900000|資産アカウント||1H",
        ".21A000001|現金||11|JP|2023/04/01|30000",
        ".21A000002|普通預金||12|JP|2023/04/01|850000",
    });
    MakeEndList(CategoryList, {
        "-05H900000|アクチュアルデータ||5H",
        "-16H900000|収　入||6H",
        ".26A000001|給与||6A",
        "-17H900000|支　出||7H",
        ".27A000001|食費||7A",
        ".29S600001|収入||9S",
        ".29S700001|支出||9S",
    });
    MRateCache.assign(1, {});
    BRateCache.clear();
    AccGraphList = QStringList{QStringLiteral("現金の推移\t1A000001")};
    MonthOfStartDay = QStringLiteral("Current");
    StartDayOfMonth = 1;
    StartMonthOfYear = 1;
    StartDayOfWeek = 1;
    SystemStartDate = ParsedDate("2023/04/01");
    CurMonthStart = ParsedDate("2024/06/01");
    CurYearStart = ParsedDate("2024/01/01");
    ViewerLimitDate = ParsedDate("2026/01/01");
    TempDBPath = nktest::MakeScratchSubdir("viewerends") + "/";
    form = new TDataForm;
    DataForm = form;
    form->SetTableName(TempDBPath);
    for (auto* t : std::initializer_list<nk::TRecordTableBase*>{form->ActualTable, form->TradeTable, form->MRateTable,
                                                                form->BRateTable, form->ViewerTable, form->BudgetTable})
      t->CreateTable();
    nk::ResetViewerCalls();
    nk::ViewerCalls& calls = nk::ViewerServices();
    calls.AccGraphMode = [] { return true; };
    calls.AccGraphIndex = [] { return 0; };
    calls.AccGraphSize = [this] { return graphSize; };
    calls.SetAccGraphCarryMax = [](Currency) {};
    calls.LastDataDate = [] { return ParsedDate("2024/12/31"); };
    for (const char* month : {"2023/11", "2023/12", "2024/01", "2024/02", "2024/03", "2024/04"}) {
      const QByteArray m(month);
      Store((m + "/25").constData(), "1A000002", "6A000001", 280000);
      Store((m + "/05").constData(), "1A000001", "7A000001", -3200);
    }
    for (const auto& [date, value] : {std::pair{"2024/01/10", kBig}, {"2024/01/10", kBig}, {"2024/01/11", -kBig},
                                      {"2024/01/11", -kBig + 1000}, {"2024/02/10", kBig}, {"2024/02/20", kBig},
                                      {"2024/03/05", -kBig}, {"2024/03/25", -kBig + 1000}})
      Store(date, "1A000001", "6A000001", value);
    nktest::ScopedMessageResponder answers(mrOk);
    form->ViewerMake(false);
  }
  void TearDown() override {
    nk::ResetViewerCalls();
    nk::ResetSumBeyondRangeTold();
    DataForm = nullptr;
    delete form;
  }

  void Store(const char* date, const char* acc, const char* cat, int64_t value) {
    TActData l;
    l.JDate = QString::fromLatin1(date);
    l.AccNo = QString::fromLatin1(acc);
    l.CatNo = QString::fromLatin1(cat);
    l.ActType = QStringLiteral("0000000");
    l.AValue = Currency::FromInt(value);
    TActualTable& a = *form->ActualTable;
    a.Open(2);
    a.Append();
    a.SetJKey(l.JDate + QStringLiteral("0000") + QStringLiteral("%1").arg(++serial, 8, 10, QLatin1Char('0')) + "0000");
    a.SetJAccNo(l.AccNo);
    a.SetJCatNo(l.CatNo);
    a.SetJActType(l.ActType);
    a.SetJAValue(l.AValue);
    a.Post();
    a.Close();
    lines.push_back(l);
  }

  // The exact sum of code's sides dated from `from` to before `to`, with its opening balance.
  __int128 Sum(const QString& code, TDateTime from, TDateTime to) const {
    __int128 sum = 0;
    const QString row = AccountList->DataOfKey(code);
    if (!row.isEmpty()) {
      const TDateTime start = ParseDate(GetTabField(row, 6));
      if (start >= from && start < to) sum += Currency::FromDouble(ParseFloat(GetTabField(row, 7))).raw;
    }
    for (const TActData& l : lines) {
      const TDateTime d = ParseDate(l.JDate);
      if (d < from || d >= to) continue;
      QString side;
      Currency amount;
      for (int s = 1; s <= 5; ++s)
        if (GetActSideValue(s, l, side, amount) && side == code) sum += amount.raw;
    }
    return sum;
  }
  __int128 Balance(const QString& code, TDateTime before) const { return Sum(code, 0, before); }

  // Every cell of the rows checked and every graph point of the fill of unit at the view date.
  void CheckView(TDispUnit unit, TDateTime view) {
    const int cs = GetColSize(unit, view);
    std::vector<TDateTime> dates(std::size_t(cs) + 1);
    FillColDates(unit, view, cs, dates);
    graphSize = GraphPointCount(unit, cs, dates);
    form->BaseViewDisp(*AccountList, *CategoryList, unit, cs, dates);
    const std::string what = "unit " + std::to_string(int(unit)) + " view " + FormatDateText(view).toStdString();
    const bool longUnit = unit == duQuarter || unit == duHalfYear || unit == duAllYear;
    const TDateTime ms0 = GetPeriodDate(duMonthly, 0, dates[0]), ms1 = GetPeriodDate(duMonthly, 1, dates[0]);
    const QStringList accounts{"1A000001", "1A000002"};
    // Accounts: balances at each column's end; the folder their sum.
    std::vector<__int128> folder(std::size_t(cs) + 4);
    for (const QString& code : accounts) {
      const int r = AccountList->IndexOfKey(code);
      std::vector<__int128> e(std::size_t(cs) + 4);
      for (int c = longUnit ? 1 : 0; c <= cs; ++c) e[std::size_t(c)] = Balance(code, dates[std::size_t(c)]);
      e[std::size_t(cs) + 1] = e[std::size_t(cs)];
      if (unit == duWeekly) {
        e[std::size_t(cs) + 2] = Balance(code, ms1);
        e[std::size_t(cs) + 3] = Balance(code, ms0);
      }
      for (int c = 0; c <= cs + 3; ++c) {
        EXPECT_EQ(GetAccViewValue(r, c), ShownOf(e[std::size_t(c)])) << what << " " << code.toStdString() << " column " << c;
        if (c <= cs + 2) folder[std::size_t(c)] += e[std::size_t(c)];
      }
    }
    const int f = AccountList->IndexOfKey(QStringLiteral("1H900000"));
    for (int c = 0; c <= cs + 2; ++c)
      EXPECT_EQ(GetAccViewValue(f, c), ShownOf(folder[std::size_t(c)])) << what << " folder column " << c;
    // Categories: flows of each column, their total and (weekly) the week's month; the folder.
    for (const char* code : {"6A000001", "6H900000", "7A000001"}) {
      const int r = CategoryList->IndexOfKey(QString::fromLatin1(code));
      const QString leaf = QString::fromLatin1(code) == QLatin1String("6H900000") ? QStringLiteral("6A000001") : QString::fromLatin1(code);
      __int128 total = 0;
      for (int c = 1; c <= cs; ++c) {
        const __int128 flows = Sum(leaf, dates[std::size_t(c) - 1], dates[std::size_t(c)]);
        total += flows;
        EXPECT_EQ(GetCatViewValue(r, c), ShownOf(flows)) << what << " " << code << " column " << c;
      }
      EXPECT_EQ(GetCatViewValue(r, cs + 1), ShownOf(total)) << what << " " << code << " total";
      if (unit == duWeekly) EXPECT_EQ(GetCatViewValue(r, cs + 2), ShownOf(Sum(leaf, ms0, ms1))) << what << " " << code << " month";
    }
    // The graph of the cash account: point i the balance at the end of day or month i.
    ASSERT_EQ(AccGraphMatrixSize, graphSize) << what;
    for (int i = 0; i <= graphSize; ++i) {
      const TDateTime end = i == 0 ? dates[0] : longUnit ? GetPeriodDate(duMonthly, i, dates[0]) : dates[0] + i;
      const Currency expected = longUnit && i == 0 ? Currency{} : ShownOf(Balance(QStringLiteral("1A000001"), end));
      EXPECT_EQ(GetAccGraphValue(1, i), expected) << what << " graph point " << i;
      EXPECT_EQ(GetAccGraphValue(0, i), expected) << what << " graph total, point " << i;
    }
  }

  void CheckAllViews() {
    for (const char* view : {"2024/01/10", "2024/02/10", "2024/03/10", "2024/04/10"}) CheckView(duMonthly, ParsedDate(view));
    for (const char* view : {"2024/01/10", "2024/01/12", "2024/02/21", "2024/03/06"}) CheckView(duWeekly, ParsedDate(view));
    CheckView(duYearly, ParsedDate("2024/01/10"));
    for (TDispUnit u : {duQuarter, duHalfYear, duAllYear}) CheckView(u, ParsedDate("2024/01/10"));
  }

  TDataForm* form = nullptr;
  std::vector<TActData> lines;
  int serial = 0;
  int graphSize = 0;
};

TEST_F(ViewerEntriesAtEndTest, EveryCellAndGraphPointIsTheTrueSumOrTheMark) {
  nktest::ScopedMessageResponder answers(mrOk);
  CheckAllViews();
}

// A line posted alone onto January 10th, whose entries stand at the range's end and stay there
// until the table is rebuilt: the viewer reads the day, the month and the balances true.
TEST_F(ViewerEntriesAtEndTest, ALinePostedOntoAnEntryAtTheEndIsReadTrue) {
  nktest::ScopedMessageResponder answers(mrOk);
  Store("2024/01/10", "1A000001", "6A000001", -kBig);
  {
    const nk::OpenedTable open(*form->ViewerTable, 1);
    form->ActualViewerUpdate(emAdd, lines.back());
    ASSERT_EQ(form->GetViewerValue(QStringLiteral("02024/01/106A000001")), Currency::FromRaw(INT64_MAX));
  }
  CheckAllViews();
}

// In a batch, an entry standing at the range's end reads there under the batch's additions, as
// they are written, never as a figure off by the lost part; a balance after it reads true.
TEST_F(ViewerEntriesAtEndTest, AnEntryAtTheEndReadsThereUnderABatch) {
  nktest::ScopedMessageResponder answers(mrOk);
  const Currency top = Currency::FromRaw(INT64_MAX);
  Store("2024/02/12", "1A000001", "6A000001", -5000);
  const nk::ViewerBatch batch;
  const nk::OpenedTable open(*form->ViewerTable, 1);
  form->ActualViewerUpdate(emAdd, lines.back());
  EXPECT_EQ(form->GetViewerValue(QStringLiteral("12024/02/016A000001")), top);
  EXPECT_EQ(form->GetViewerValue(QStringLiteral("A2024/03/011A000001")), top);
  const nk::OpenedTable openActual(*form->ActualTable, 1), openTrade(*form->TradeTable, 2);
  TDateTime start = 0;
  QString label;
  const QString cash = QStringLiteral("1A000001");
  const TDateTime at = ParsedDate("2024/03/20");
  EXPECT_EQ(form->GetAccCarry(cash, start, at, at + 1, label, AccountList->DataOfKey(cash)), ShownOf(Balance(cash, at)));
}

// Today's status reads the salary over the year from the month entries: the months beyond the
// range come back to the year's true sum.
TEST_F(ViewerEntriesAtEndTest, TodaysStatusSumsMonthsAtTheEndTrue) {
  nktest::ScopedMessageResponder answers(mrOk);
  TStringListEs cat;
  cat.KeyPos = 3;
  cat.KeyLen = 8;
  MakeCatClassList(cat, QChar(u'5'));
  form->InfoViewCatDisp(ParsedDate("2024/01/01"), ParsedDate("2024/12/31"), duYearly, cat, 3, 4);
  const QString salary = QStringLiteral("6A000001");
  const Currency expected = ShownOf(Sum(salary, ParsedDate("2024/01/01"), ParsedDate("2025/01/01")));
  EXPECT_EQ(Currency::FromDouble(ParseFloat(cat.FieldOfKey(salary, 4))), expected);
  EXPECT_EQ(Currency::FromDouble(ParseFloat(cat.FieldOfKey(QStringLiteral("6H900000"), 4))), expected);
}

}  // namespace
