// The viewer table: random journal edits posted one by one must leave the same table as a
// rebuild from the journal and as a brute-force sum of it, for several first days of the fiscal
// month (29, 30 and 31 included) and with lines around CurMonthStart and ViewerLimitDate; and
// the balance carried into a register's first date.
#include <gtest/gtest.h>

#include <QFile>

#include <cstdint>

#include <map>
#include <random>
#include <tuple>

#include "common/DateText.h"
#include "common/TestSupport.h"
#include "controls/TStringListEs.h"
#include "platform/CurrencyChecked.h"
#include "data/Catalogue.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueCodes.h"
#include "data/Journal.h"
#include "data/MoneyConvert.h"
#include "data/Periods.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/TypeDef.h"
#include "viewers/AccCarries.h"

namespace {

using ViewerSums = std::map<QString, int64_t>;

using nktest::ParsedDate;

QStringList TableRows(std::initializer_list<const char*> rows) {
  QStringList out;
  for (const char* r : rows) out << QString::fromUtf8(r).replace(u'|', u'\t');
  return out;
}

void MakeTableList(TStringListEs*& list, int pos, int len, const QStringList& rows) {
  if (!list) list = new TStringListEs;
  list->Clear();
  list->KeyPos = pos;
  list->KeyLen = len;
  list->Assign(rows);
}

// Yen cash and bank accounts, a dollar account, a card; income and expense categories and the
// system rows that transfers and the cash flow post to.
void FillTableLists() {
  BaseMTypeKey = QStringLiteral("JP");
  BaseMTypeDecimals = 0;
  CashAccStr = QStringLiteral("1A000001");
  MakeTableList(MTypeList, 1, 2, TableRows({"JP|円|￥|0|JPY", "US|ドル|$|2|USD"}));
  MakeTableList(BrandList, 1, 5, {});
  MakeTableList(AccountList, 3, 8, TableRows({
      "-00H900000|アカウントの残高||0H",
      "-11H900000|資産アカウント||1H",
      ".21A000001|現金||11|JP|2022/11/15|1000",
      ".21A000002|普通預金||12|JP|2022/12/20|250000",
      ".21A000003|ドル預金||12|US|2022/12/01|50.25",
      "-12H900000|負債アカウント||2H",
      ".22A000007|カード||21|JP|2022/12/31|-3000",
  }));
  MakeTableList(CategoryList, 3, 8, TableRows({
      "-05H900000|アクチュアルデータ||5H",
      ".16A000001|給与||6A",
      ".17A000001|食費||7A",
      ".17A000002|住居||7A",
      ".19S600001|収入||9S",
      ".19S600002|振替入||9S",
      ".19S600003|投資入||9S",
      ".19S700001|支出||9S",
      ".19S700002|振替出||9S",
      ".19S700003|投資出||9S",
      ".1MS911000|振替||MS",
      ".1MS912000|振替||MS",
      ".1MS921000|振替||MS",
      ".1MS922000|振替||MS",
  }));
  MRateCache.assign(MTypeList->Count(), {});
  BRateCache.clear();
}

class ViewerTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FillTableLists();
    StartMonthOfYear = 4;
    StartDayOfMonth = 1;
    MonthOfStartDay = QStringLiteral("Current");
    DecimalMode = 0;
    TempDBPath = nktest::MakeScratchSubdir("work") + "/";
    form = new TDataForm;
    DataForm = form;
    form->SetTableName(TempDBPath);
    for (auto* t : std::initializer_list<nk::TRecordTableBase*>{form->ActualTable, form->TradeTable, form->MRateTable,
                                                                form->BRateTable, form->ViewerTable})
      t->CreateTable();
    form->MRateTable->Open(1);
    for (auto [date, rate] : {std::pair{"2022/01/01", 130.0}, {"2023/06/15", 141.5}, {"2024/02/01", 150.0}}) {
      form->MRateTable->Append();
      form->MRateTable->SetMKey(QStringLiteral("US") + date);
      form->MRateTable->SetMRate(rate);
      form->MRateTable->Post();
    }
    form->MRateTable->Close();
  }
  void TearDown() override {
    DataForm = nullptr;
    delete form;
  }

  // Sets the first day of the fiscal month, today's month start and the end of the viewer range.
  void SetPeriods(int startDay, const char* today, const char* limit) {
    StartDayOfMonth = startDay;
    CurMonthStart = GetPeriodDate(duMonthly, 0, ParsedDate(today));
    ViewerLimitDate = GetPeriodDate(duMonthly, 0, ParsedDate(limit));
  }

  ViewerSums ReadViewer() {
    ViewerSums t;
    TViewerTable& v = *form->ViewerTable;
    v.Open(1);
    for (bool more = v.RecordCount() > 0 && !v.Eof(); more; more = v.Next()) {
      EXPECT_NE(v.VValue().raw, 0) << v.VKey().toStdString();
      t[v.VKey()] = v.VValue().raw;
    }
    v.Close();
    return t;
  }

  TDataForm* form = nullptr;
};

struct TableLine {
  QString key;  // JKey
  TActData data;
};

// The table the journal and the opening balances should give, summed without the table's code.
ViewerSums BruteForce(const std::vector<TableLine>& lines) {
  ViewerSums t;
  std::map<QString, std::map<TDateTime, int64_t>> monthly;  // balance code -> month -> amount
  const auto post = [&](const QString& code, TDateTime date, int64_t amount) {
    if (amount == 0) return;
    const TDateTime month = GetPeriodDate(duMonthly, 0, date);
    if (date < ViewerLimitDate) t[u'0' + FormatDateText(date) + code] += amount;
    if (month < ViewerLimitDate) t[u'1' + FormatDateText(month) + code] += amount;
    if (code.startsWith(u'1') || code.startsWith(u'2')) monthly[code][month] += amount;
  };
  for (int i = 0; i < AccountList->Count(); ++i) {
    const QString row = AccountList->Strings(i);
    if (!IsLeafAccRow(row)) continue;
    post(nk::RowCode(row), ParseDate(GetTabField(row, 6)), Currency::FromDouble(ParseFloat(GetTabField(row, 7))).raw);
    monthly[nk::RowCode(row)];
  }
  for (const TableLine& l : lines)
    for (int side = 1; side <= 5; ++side) {
      QString code;
      Currency amount;
      if (GetActSideValue(side, l.data, code, amount)) post(code, ParseDate(l.data.JDate), amount.raw);
    }
  // Carries: every month start after the account's first month up to CurMonthStart, found by
  // walking days (independent of the month-stepping code).
  for (const auto& [code, months] : monthly) {
    const QString row = AccountList->DataOfKey(code);
    const TDateTime first = GetPeriodDate(duMonthly, 0, ParseDate(GetTabField(row, 6)));
    int64_t carry = 0;
    TDateTime prev = first;
    for (TDateTime d = first + 1; d <= CurMonthStart; d += 1) {
      if (GetPeriodDate(duMonthly, 0, d) != d) continue;
      for (const auto& [m, amount] : months)
        if (m >= prev && m < d) carry += amount;
      prev = d;
      t[u'A' + FormatDateText(d) + code] = carry;
    }
  }
  std::erase_if(t, [](const auto& e) { return e.second == 0; });
  return t;
}

const char* const kTableAccounts[] = {"1A000001", "1A000002", "1A000003", "2A000007"};
const char* const kTableCategories[] = {"6A000001", "7A000001", "7A000002"};

TActData RandomLine(std::mt19937& rng, TDateTime from, int days) {
  TActData l;
  l.JDate = FormatDateText(from + static_cast<int>(rng() % days));
  l.AccNo = QString::fromLatin1(kTableAccounts[rng() % 4]);
  l.AValue = Currency::FromInt(static_cast<int64_t>(rng() % 20000) - 10000);
  if (rng() % 3 == 0) {
    do l.CatNo = QString::fromLatin1(kTableAccounts[rng() % 4]);
    while (l.CatNo == l.AccNo);
    l.ActType = QStringLiteral("0000200");
    // A transfer between currencies names the amount on both sides.
    if (GetAccMType(l.AccNo) != GetAccMType(l.CatNo)) l.CValue = Currency::FromInt(-(l.AValue.raw / 10000) / 3);
  } else {
    l.CatNo = QString::fromLatin1(kTableCategories[rng() % 3]);
    l.ActType = QStringLiteral("0000000");
  }
  if (rng() % 10 == 0) l.AValue = {};  // lines of amount 0 are stored too
  return l;
}

void StoreLine(TActualTable& a, const QString& key, const TActData& l) {
  a.Append();
  a.SetJKey(key);
  a.SetJAccNo(l.AccNo);
  a.SetJCatNo(l.CatNo);
  a.SetJActType(l.ActType);
  a.SetJAValue(l.AValue);
  a.SetJCValue(l.CValue);
  a.Post();
}

class ViewerTableOracleTest : public ViewerTableTest, public ::testing::WithParamInterface<int> {};

TEST_P(ViewerTableOracleTest, IncrementalPostingEqualsRebuildAndBruteForce) {
  // Today in March 2024; the viewer range ends in August 2024; lines from December 2022 to the
  // end of 2024, so some lie in today's month, after it and past the range.
  SetPeriods(GetParam(), "2024/03/10", "2024/08/15");
  form->ViewerMake(false);
  std::mt19937 rng(1234 + GetParam());
  std::vector<TableLine> lines;
  int serial = 0;
  TActualTable& a = *form->ActualTable;
  TViewerTable& v = *form->ViewerTable;
  for (int step = 0; step < 400; ++step) {
    const int op = lines.empty() ? 0 : static_cast<int>(rng() % 4);
    a.Open(2);
    v.Open(1);
    if (op <= 1) {  // add
      TableLine l{QString(), RandomLine(rng, ParsedDate("2023/01/01"), 730)};
      l.key = l.data.JDate + QStringLiteral("0000") + QStringLiteral("%1").arg(++serial, 8, 10, QLatin1Char('0')) + "0000";
      StoreLine(a, l.key, l.data);
      form->ActualViewerUpdate(emAdd, l.data);
      lines.push_back(l);
    } else {
      const size_t i = rng() % lines.size();
      form->ActualViewerUpdate(emDel, lines[i].data);
      ASSERT_TRUE(a.Find(lines[i].key.mid(14)));
      a.Delete();
      if (op == 2) {  // change: the old line out, the new one in
        TableLine l{QString(), RandomLine(rng, ParsedDate("2023/01/01"), 730)};
        l.key = l.data.JDate + lines[i].key.mid(10);
        StoreLine(a, l.key, l.data);
        form->ActualViewerUpdate(emAdd, l.data);
        lines[i] = l;
      } else {
        lines.erase(lines.begin() + static_cast<long>(i));
      }
    }
    v.Close();
    a.Close();
  }
  const ViewerSums incremental = ReadViewer();
  const ViewerSums expected = BruteForce(lines);
  EXPECT_EQ(incremental, expected);
  form->ViewerMake(false);
  EXPECT_EQ(ReadViewer(), expected);
}

INSTANTIATE_TEST_SUITE_P(StartDays, ViewerTableOracleTest, ::testing::Values(1, 25, 29, 30, 31));

// Lines dated on the last days of 1899, before the date of value 0, and just after it: the
// rebuild sums each on its own day and month, as posting them one by one does (a month may
// start on the date 0 itself).
TEST_F(ViewerTableTest, LinesAroundTheDateOfValueZeroRebuildAsPosted) {
  for (const int startDay : {1, 30}) {
    SCOPED_TRACE(startDay);
    SetPeriods(startDay, "2024/03/10", "2024/08/15");
    TActualTable& a = *form->ActualTable;
    a.Open(2);
    for (bool more = a.RecordCount() > 0 && a.First(); more && !a.Eof(); more = a.First()) a.Delete();
    a.Close();
    form->ViewerMake(false);
    int serial = 0;
    for (const auto& [date, amount] : {std::pair{"1899/12/28", 300}, {"1899/12/29", 500}, {"1899/12/29", 70},
                                       {"1900/01/02", 1100}, {"1900/01/31", 9}, {"2024/01/05", 40}}) {
      TActData l;
      l.JDate = QString::fromLatin1(date);
      l.AccNo = QStringLiteral("1A000001");
      l.CatNo = QStringLiteral("6A000001");
      l.ActType = QStringLiteral("0000000");
      l.AValue = Currency::FromInt(amount);
      a.Open(2);
      form->ViewerTable->Open(1);
      StoreLine(a, l.JDate + QStringLiteral("0000%1").arg(++serial, 8, 10, QLatin1Char('0')) + "0000", l);
      form->ActualViewerUpdate(emAdd, l);
      form->ViewerTable->Close();
      a.Close();
    }
    // The day and month entries (the carries follow the accounts' opening dates, not these).
    const auto sums = [this] {
      ViewerSums t = ReadViewer();
      std::erase_if(t, [](const auto& e) { return !e.first.startsWith(u'0') && !e.first.startsWith(u'1'); });
      return t;
    };
    const ViewerSums posted = sums();
    EXPECT_EQ(posted.count("01899/12/291A000001"), 1u) << "the lines of a day before the date 0 are on that day";
    form->ViewerMake(false);
    EXPECT_EQ(sums(), posted);
  }
}

// A bulk store gathers the viewer table's sums and writes them when its batch ends: the table
// comes out as the line-by-line postings leave it, reads meanwhile see the gathered sums, and a
// rebuild inside the batch is not counted twice.
TEST_F(ViewerTableTest, ABatchWritesTheSameTableWhenItEnds) {
  SetPeriods(1, "2024/03/10", "2024/08/15");
  form->ViewerMake(false);
  std::mt19937 rng(77);
  std::vector<TableLine> lines;
  int serial = 0;
  TActualTable& a = *form->ActualTable;
  TViewerTable& v = *form->ViewerTable;
  const auto add = [&] {
    TableLine l{QString(), RandomLine(rng, ParsedDate("2023/01/01"), 730)};
    l.key = l.data.JDate + QStringLiteral("0000") + QStringLiteral("%1").arg(++serial, 8, 10, QLatin1Char('0')) + "0000";
    StoreLine(a, l.key, l.data);
    form->ActualViewerUpdate(emAdd, l.data);
    lines.push_back(l);
  };
  const ViewerSums before = ReadViewer();
  {
    const nk::ViewerBatch batch;
    const nk::ViewerBatch inner;  // joins the outer one
    a.Open(2);
    v.Open(1);
    for (int i = 0; i < 200; ++i) add();
    v.Close();
    a.Close();
    EXPECT_EQ(ReadViewer(), before) << "nothing is written before the batch ends";
    v.Open(1);
    for (const auto& [key, value] : BruteForce(lines))
      ASSERT_EQ(form->GetViewerValue(key).raw, value) << qPrintable(key);
    v.Close();
  }
  EXPECT_EQ(ReadViewer(), BruteForce(lines));

  // A rebuild while a batch gathers counts the lines written so far once.
  {
    const nk::ViewerBatch batch;
    a.Open(2);
    v.Open(1);
    for (int i = 0; i < 50; ++i) add();
    v.Close();
    a.Close();
    form->ViewerMake(false);
  }
  EXPECT_EQ(ReadViewer(), BruteForce(lines));
}

// Key dates in a layout other than the one the program writes are read as dates all the same,
// and sum with the lines of the same day whatever the layout.
TEST_F(ViewerTableTest, RebuildReadsKeyDatesInOtherLayouts) {
  SetPeriods(25, "2024/03/10", "2024/08/15");
  const struct {
    const char* keyDate;
    const char* date;
    int amount;
    const char* catNo;
  } stored[] = {
      // The account's opening day: its opening balance sums with this line's entries.
      {"2022/12/20", "2022/12/20", -50, "7A000001"},
      {"2023/12/20", "2023/12/20", -700, "7A000001"}, {"2024/01/05", "2024/01/05", -20, "7A000001"},
      {"2024/1/5  ", "2024/01/05", -3, "7A000001"},   {"2024/1/5  ", "2024/01/05", 400, "6A000001"},
  };
  std::vector<TableLine> lines;
  TActualTable& a = *form->ActualTable;
  a.Open(2);
  int n = 0;
  for (const auto& s : stored) {
    TableLine l;
    l.data.JDate = QString::fromLatin1(s.date);
    l.data.AccNo = QStringLiteral("1A000002");
    l.data.CatNo = QString::fromLatin1(s.catNo);
    l.data.ActType = QStringLiteral("0000000");
    l.data.AValue = Currency::FromInt(s.amount);
    l.key = QString::fromLatin1(s.keyDate) + "0000" + QStringLiteral("%1").arg(++n, 8, 10, QLatin1Char('0')) + "0000";
    StoreLine(a, l.key, l.data);
    lines.push_back(l);
  }
  a.Close();
  form->ViewerMake(false);
  const ViewerSums built = ReadViewer();
  EXPECT_EQ(built, BruteForce(lines));
  EXPECT_EQ(built.at(QStringLiteral("02024/01/051A000002")), Currency::FromInt(377).raw);
  EXPECT_EQ(built.at(QStringLiteral("02022/12/201A000002")), Currency::FromInt(249950).raw);
}

TEST_F(ViewerTableTest, PostingRules) {
  SetPeriods(25, "2024/06/10", "2027/04/01");
  TViewerTable& v = *form->ViewerTable;
  v.Open(1);
  DataChanged = false;
  form->AddViewerValue(QStringLiteral("02024/05/107A000001"), {});
  EXPECT_FALSE(DataChanged);  // adding 0 changes nothing
  TActData l;
  l.JDate = QStringLiteral("2024/05/10");
  l.AccNo = QStringLiteral("1A000002");
  l.CatNo = QStringLiteral("7A000001");
  l.ActType = QStringLiteral("0000000");
  l.AValue = Currency::FromInt(-500);
  form->ActualViewerUpdate(emRep, l);  // emRep adds like emAdd
  EXPECT_TRUE(DataChanged);
  // Start day 25: May 10 lies in the fiscal month that began on April 25.
  EXPECT_EQ(form->GetViewerValue(QStringLiteral("12024/04/257A000001")), Currency::FromInt(-500));
  EXPECT_EQ(form->GetViewerValue(QStringLiteral("02024/05/101A000002")), Currency::FromInt(-500));
  // Carries into May 25 (today's month start) only, not April 25.
  EXPECT_EQ(form->GetViewerValue(QStringLiteral("A2024/05/251A000002")), Currency::FromInt(-500));
  EXPECT_EQ(form->GetViewerValue(QStringLiteral("A2024/04/251A000002")), Currency{});
  form->ActualViewerUpdate(emDel, l);
  EXPECT_EQ(v.RecordCount(), 0);  // sums back at 0 remove their entries
  v.Close();
}

// Sums beyond the range of an amount stop at its end instead of wrapping round to the other
// sign, line by line and in a batch alike, and the user is told once: two expenses of 900
// trillion yen from two accounts under one category (each account's own sum stays in range).
TEST_F(ViewerTableTest, SumsBeyondTheRangeStopAtItsEnd) {
  SetPeriods(1, "2024/06/10", "2027/04/01");
  nktest::ScopedMessageResponder answers(mrOk);
  const auto line = [](const char* acc) {
    TActData l;
    l.JDate = QStringLiteral("2024/05/10");
    l.AccNo = QString::fromLatin1(acc);
    l.CatNo = QStringLiteral("7A000001");
    l.ActType = QStringLiteral("0000000");
    l.AValue = Currency::FromInt(-900000000000000);
    return l;
  };
  const Currency lowest = Currency::FromRaw(INT64_MIN);
  TViewerTable& v = *form->ViewerTable;
  v.Open(1);
  form->ActualViewerUpdate(emAdd, line("1A000001"));
  form->ActualViewerUpdate(emAdd, line("1A000002"));
  EXPECT_EQ(form->GetViewerValue(QStringLiteral("02024/05/107A000001")), lowest);
  EXPECT_EQ(form->GetViewerValue(QStringLiteral("12024/05/017A000001")), lowest);
  EXPECT_EQ(form->GetViewerValue(QStringLiteral("02024/05/101A000002")), Currency::FromInt(-900000000000000));
  v.Close();
  ASSERT_EQ(answers.Texts().size(), 1) << "told once, however many sums stopped";
  EXPECT_TRUE(answers.Texts()[0].startsWith(QStringLiteral("集計した金額が扱える範囲を超えました。"))) << answers.Texts()[0].toStdString();

  // The same lines stored in one batch: the gathered sums stop as well.
  {
    const nk::ViewerBatch batch;
    v.Open(1);
    form->ActualViewerUpdate(emAdd, line("1A000001"));
    form->ActualViewerUpdate(emAdd, line("1A000002"));
    EXPECT_EQ(form->GetViewerValue(QStringLiteral("02024/05/107A000001")), lowest);
    v.Close();
  }
  v.Open(1);
  EXPECT_EQ(form->GetViewerValue(QStringLiteral("02024/05/107A000001")), lowest);
  EXPECT_EQ(form->GetViewerValue(QStringLiteral("02024/05/101A000001")), lowest);
  v.Close();
}

// Four incomes of +900 trillion twice and -900 trillion twice (the last 1,000 short) on one day:
// the day's sum passes the range's end and comes back to 1,000. Gathered in a batch, and by the
// rebuild, the entries are exact; posted line by line, the entry that stopped at the range's end
// stays there (its true value is lost) rather than taking the later lines off the end.
TEST_F(ViewerTableTest, SumsThatPassTheRangeEndAndComeBackAreStoredExactOrAtTheEnd) {
  SetPeriods(1, "2024/06/10", "2027/04/01");
  nktest::ScopedMessageResponder answers(mrOk);
  constexpr int64_t big = 900000000000000;
  const auto line = [](int64_t value) {
    TActData l;
    l.JDate = QStringLiteral("2024/05/10");
    l.AccNo = QStringLiteral("1A000001");
    l.CatNo = QStringLiteral("6A000001");
    l.ActType = QStringLiteral("0000000");
    l.AValue = Currency::FromInt(value);
    return l;
  };
  const int64_t values[] = {big, big, -big, -big + 1000};
  const QString keys[] = {QStringLiteral("02024/05/106A000001"), QStringLiteral("12024/05/016A000001"),
                          QStringLiteral("02024/05/101A000001"), QStringLiteral("12024/05/011A000001")};
  TViewerTable& v = *form->ViewerTable;
  const auto postAll = [&] {
    for (int64_t value : values) form->ActualViewerUpdate(emAdd, line(value));
  };
  const auto clear = [&] {
    for (const QString& key : keys)
      if (v.Find(key)) v.Delete();
  };
  enum class Way { Batch, LineByLine };
  for (const Way way : {Way::Batch, Way::LineByLine}) {
    if (way == Way::Batch) {
      const nk::ViewerBatch batch;
      v.Open(1);
      postAll();
      v.Close();  // the batch writes its sums as it ends
    } else {
      v.Open(1);
      postAll();
      v.Close();
    }
    v.Open(1);
    for (const QString& key : keys) {
      const Currency got = form->GetViewerValue(key);
      if (way == Way::Batch) EXPECT_EQ(got, Currency::FromInt(1000)) << key.toStdString();
      else EXPECT_TRUE(got == Currency::FromInt(1000) || nk::AtRangeEnd(got)) << key.toStdString() << " " << got.raw;
    }
    clear();
    v.Close();
  }
  // The rebuild from the journal sums the four lines exactly.
  TActualTable& a = *form->ActualTable;
  a.Open(2);
  int serial = 0;
  for (int64_t value : values) {
    const TActData l = line(value);
    StoreLine(a, l.JDate + QStringLiteral("0000%1").arg(++serial, 8, 10, QLatin1Char('0')) + "0000", l);
  }
  a.Close();
  form->ViewerMake(false);
  v.Open(1);
  for (const QString& key : keys) EXPECT_EQ(form->GetViewerValue(key), Currency::FromInt(1000)) << key.toStdString();
  v.Close();
}

// An entry that stopped at the range's end stands for a sum whose true value is lost: a batch's
// later postings leave it there when the batch is written out, and the entry read while the batch
// is open (a balance read in the midst of an import) is that same mark, never a figure off by the
// lost part.
TEST_F(ViewerTableTest, AnEntryAtTheRangeEndReadsTheSameInsideABatch) {
  SetPeriods(1, "2024/06/10", "2027/04/01");
  nktest::ScopedMessageResponder answers(mrOk);
  constexpr int64_t big = 900000000000000;
  const QString key = QStringLiteral("12024/05/011A000001");
  const auto post = [&](int64_t value) {
    TActData l;
    l.JDate = QStringLiteral("2024/05/10");
    l.AccNo = QStringLiteral("1A000001");
    l.CatNo = QStringLiteral("6A000001");
    l.ActType = QStringLiteral("0000000");
    l.AValue = Currency::FromInt(value);
    form->ActualViewerUpdate(emAdd, l);
  };
  TViewerTable& v = *form->ViewerTable;
  v.Open(1);
  post(big);
  post(big);
  ASSERT_TRUE(nk::AtRangeEnd(form->GetViewerValue(key)));
  v.Close();
  {
    const nk::ViewerBatch batch;
    v.Open(1);
    post(-big);
    EXPECT_EQ(form->GetViewerValue(key).raw, INT64_MAX) << "read inside the batch";
    v.Close();
  }
  v.Open(1);
  EXPECT_EQ(form->GetViewerValue(key).raw, INT64_MAX) << "written by the batch";
  v.Close();
}

// +900 trillion twice in January and -900 trillion twice in February (the last 1,000 short) into
// an account opened with nothing: January's sum and the carry into February lie beyond the range
// and stand at its end, while the carries made from them into March and on read the true 1,000.
TEST_F(ViewerTableTest, CarriesAfterAMonthBeyondTheRangeAreExact) {
  QStringList accounts;
  for (int i = 0; i < AccountList->Count(); ++i) accounts << AccountList->Strings(i);
  accounts << TableRows({".21A000009|証券口座||12|JP|2022/12/01|0"});
  MakeTableList(AccountList, 3, 8, accounts);
  SetPeriods(1, "2024/06/20", "2027/04/01");
  nktest::ScopedMessageResponder answers(mrOk);
  constexpr int64_t big = 900000000000000;
  TActualTable& a = *form->ActualTable;
  a.Open(2);
  int serial = 0;
  for (const auto& [date, value] : {std::pair{"2024/01/10", big}, {"2024/01/11", big}, {"2024/02/10", -big}, {"2024/02/11", -big + 1000}}) {
    TActData l;
    l.JDate = QString::fromLatin1(date);
    l.AccNo = QStringLiteral("1A000009");
    l.CatNo = QStringLiteral("6A000001");
    l.ActType = QStringLiteral("0000000");
    l.AValue = Currency::FromInt(value);
    StoreLine(a, l.JDate + QStringLiteral("0000%1").arg(++serial, 8, 10, QLatin1Char('0')) + "0000", l);
  }
  a.Close();
  form->ViewerMake(false);
  const Currency top = Currency::FromRaw(INT64_MAX), thousand = Currency::FromInt(1000);
  const struct {
    const char* key;
    Currency value;
  } cases[] = {
      {"12024/01/011A000009", top},       // January's sum, beyond
      {"A2024/02/011A000009", top},       // the carry into February, beyond
      {"12024/02/011A000009", Currency::FromRaw(INT64_MIN)},  // February's, beyond the other end
      {"A2024/03/011A000009", thousand},  // back inside the range
      {"A2024/06/011A000009", thousand},
  };
  form->ViewerTable->Open(1);
  for (const auto& c : cases) EXPECT_EQ(form->GetViewerValue(QString::fromLatin1(c.key)), c.value) << c.key;
  // The balance on February 20th, after the carry beyond the range, is summed from the start.
  a.Open(1);
  form->TradeTable->Open(2);
  TDateTime start = 0;
  QString label;
  const QString code = QStringLiteral("1A000009");
  const TDateTime at = ParsedDate("2024/02/20");
  EXPECT_EQ(form->GetAccCarry(code, start, at, at + 1, label, AccountList->DataOfKey(code)), thousand);
  EXPECT_EQ(nk::AccCarriesAt(*form, at).value(code), thousand);
  form->TradeTable->Close();
  a.Close();
  form->ViewerTable->Close();
}

// The rebuild and the balances read from the table stop at the end of the range as well: two
// expenses of 900 trillion yen in one month from an account without an opening balance, two
// more in today's month from the cash account. Sums that stay in range keep their figures.
TEST_F(ViewerTableTest, RebuiltSumsAndBalancesBeyondTheRangeStopAtItsEnd) {
  QStringList accounts;
  for (int i = 0; i < AccountList->Count(); ++i) accounts << AccountList->Strings(i);
  accounts << TableRows({".21A000009|証券口座||12|JP|2022/12/01|0"});
  MakeTableList(AccountList, 3, 8, accounts);
  SetPeriods(1, "2024/06/20", "2027/04/01");
  nktest::ScopedMessageResponder answers(mrOk);
  TActualTable& a = *form->ActualTable;
  a.Open(2);
  int serial = 0;
  for (const auto& [date, acc, cat] : {std::tuple{"2024/05/10", "1A000009", "7A000001"}, {"2024/05/12", "1A000009", "7A000001"},
                                       {"2024/06/05", "1A000001", "7A000002"}, {"2024/06/07", "1A000001", "7A000002"}}) {
    TActData l;
    l.JDate = QString::fromLatin1(date);
    l.AccNo = QString::fromLatin1(acc);
    l.CatNo = QString::fromLatin1(cat);
    l.ActType = QStringLiteral("0000000");
    l.AValue = Currency::FromInt(-900000000000000);
    StoreLine(a, l.JDate + QStringLiteral("0000%1").arg(++serial, 8, 10, QLatin1Char('0')) + "0000", l);
  }
  a.Close();
  form->ViewerMake(false);

  const Currency lowest = Currency::FromRaw(INT64_MIN), one = Currency::FromInt(-900000000000000);
  form->ViewerTable->Open(1);
  a.Open(1);
  form->TradeTable->Open(2);
  const auto carry = [&](const char* acc) {
    TDateTime start = 0;
    QString label;
    const QString code = QString::fromLatin1(acc);
    return form->GetAccCarry(code, start, ParsedDate("2024/06/20"), ParsedDate("2024/06/21"), label, AccountList->DataOfKey(code));
  };
  const QHash<QString, Currency> carries = nk::AccCarriesAt(*form, ParsedDate("2024/06/20"));
  const struct {
    const char* what;
    Currency got, expected;
  } cases[] = {
      {"category's day", form->GetViewerValue(QStringLiteral("02024/05/107A000001")), one},
      {"category's month", form->GetViewerValue(QStringLiteral("12024/05/017A000001")), lowest},
      {"account's month", form->GetViewerValue(QStringLiteral("12024/05/011A000009")), lowest},
      {"carry into the next month", form->GetViewerValue(QStringLiteral("A2024/06/011A000009")), lowest},
      {"balance from a carry", carry("1A000009"), lowest},
      {"balance walked through today's month", carry("1A000001"), lowest},
      {"balance of an account untouched", carry("1A000002"), Currency::FromInt(250000)},
      {"balances at once, from a carry", carries.value(QStringLiteral("1A000009")), lowest},
      // the carry of 1,000 yen and the lines summed whole, then stopped at the end once
      {"balances at once, walked", carries.value(QStringLiteral("1A000001")), lowest},
      {"balances at once, untouched", carries.value(QStringLiteral("1A000002")), Currency::FromInt(250000)},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
  form->TradeTable->Close();
  a.Close();
  form->ViewerTable->Close();
  // Told once in a session: here, unless an earlier sum in this run told already.
  ASSERT_LE(answers.Texts().size(), 1);
  for (const QString& text : answers.Texts())
    EXPECT_TRUE(text.startsWith(QStringLiteral("集計した金額が扱える範囲を超えました。"))) << text.toStdString();
}

// The code and amount of every side of lines of each kind: categories in and out, a foreign-
// currency account, transfers into and out of the cash account from either side (the cash
// flow then takes the cash account's side), a card, brand holdings on either side, a margin
// trade. A side that does not post gives the zero code.
TEST_F(ViewerTableTest, SidesOfEachKindOfLine) {
  struct Side {
    const char* code;  // nullptr: the side does not post
    int amount;
  };
  const struct {
    const char* what;
    const char* accNo;
    const char* catNo;
    const char* actType;
    TTRType trType;
    int aValue, cValue, iValue;
    Side sides[5];
  } cases[] = {
      {"cash to expense", "1A000001", "7A000001", "0000000", ttNone, -500, 0, 0,
       {{"1A000001", -500}, {"7A000001", -500}, {}, {}, {"9S700001", -500}}},
      {"income to the bank", "1A000002", "6A000001", "0000000", ttNone, 1000, 0, 0,
       {{"1A000002", 1000}, {"6A000001", 1000}, {}, {}, {}}},
      // 10 dollars at 150 yen (the rate from 2024/02/01).
      {"dollar expense", "1A000003", "7A000002", "0000000", ttNone, -10, 0, 0,
       {{"1A000003", -10}, {"7A000002", -1500}, {}, {}, {}}},
      {"bank into cash, cash side first", "1A000001", "1A000002", "0000200", ttNone, 300, 0, 0,
       {{"1A000001", 300}, {"1A000002", -300}, {}, {"MS911000", 300}, {"9S600002", 300}}},
      {"bank into cash, bank side first", "1A000002", "1A000001", "0000200", ttNone, -300, 0, 0,
       {{"1A000002", -300}, {"1A000001", 300}, {}, {"MS911000", 300}, {"9S600002", 300}}},
      {"cash out to the card", "2A000007", "1A000001", "0000200", ttNone, 2000, 0, 0,
       {{"2A000007", 2000}, {"1A000001", -2000}, {}, {"MS912000", 2000}, {"9S700002", -2000}}},
      // Between currencies each side names its amount; the move counts the lower currency code's.
      {"dollars bought with cash", "1A000001", "1A000003", "0000200", ttNone, -3000, 20, 0,
       {{"1A000001", -3000}, {"1A000003", 20}, {}, {"MS911000", 3000}, {"9S700002", -3000}}},
      {"dollars sold into cash", "1A000003", "1A000001", "0000200", ttNone, -20, 3000, 0,
       {{"1A000003", -20}, {"1A000001", 3000}, {}, {"MS911000", 3000}, {"9S600002", 3000}}},
      {"brand bought with cash", "1A000001", "1A510001", "0000100", ttNone, -5000, 5000, 0,
       {{"1A000001", -5000}, {"1A510001", 5000}, {}, {"MS911000", 5000}, {"9S700003", -5000}}},
      {"brand bought with cash, brand side first", "1A510001", "1A000001", "0000100", ttNone, 5000, -5000, 0,
       {{"1A510001", 5000}, {"1A000001", -5000}, {}, {"MS911000", 5000}, {"9S700003", -5000}}},
      {"brand bought from the bank", "1A000002", "1A510001", "0000100", ttNone, -5000, 5000, 0,
       {{"1A000002", -5000}, {"1A510001", 5000}, {}, {"MS911000", 5000}, {}}},
      {"margin sell", "1A500004", "00000000", "0001000", ttCreSell, 0, 0, 700,
       {{"1A500004", 0}, {}, {"1S500004", 700}, {}, {}}},
      {"margin buy back", "1A500004", "00000000", "0001000", ttBuyBack, 100, 0, 40,
       {{"1A500004", 100}, {}, {"1S500004", -140}, {}, {}}},
      {"no account", "00000000", "7A000001", "0000000", ttNone, -5, 0, 0,
       {{}, {"7A000001", -5}, {}, {}, {}}},
  };
  for (const auto& c : cases) {
    TActData l;
    l.JDate = QStringLiteral("2024/03/01");
    l.AccNo = QString::fromLatin1(c.accNo);
    l.CatNo = QString::fromLatin1(c.catNo);
    l.ActType = QString::fromLatin1(c.actType);
    l.TRType = c.trType;
    l.AValue = Currency::FromInt(c.aValue);
    l.CValue = Currency::FromInt(c.cValue);
    l.IValue = Currency::FromInt(c.iValue);
    for (int side = 1; side <= 5; ++side) {
      const Side& want = c.sides[side - 1];
      QString code = QStringLiteral("left over");
      Currency amount;
      const bool posts = GetActSideValue(side, l, code, amount);
      EXPECT_EQ(posts, want.code != nullptr) << c.what << ", side " << side;
      EXPECT_EQ(code, QString::fromLatin1(want.code ? want.code : "00000000")) << c.what << ", side " << side;
      if (posts) EXPECT_EQ(amount, Currency::FromInt(want.amount)) << c.what << ", side " << side;
    }
  }
}

// The rebuild reads most records straight from their bytes and the others (a trade flag, a type
// stored short) through the journal's own reader: a journal of both, on the same days, sums as
// the lines' sides say.
TEST_F(ViewerTableTest, RebuildSumsPlainAndOtherRecordsAlike) {
  SetPeriods(1, "2024/03/10", "2024/08/15");
  std::mt19937 rng(99);
  std::vector<TableLine> lines;
  TActualTable& a = *form->ActualTable;
  a.Open(2);
  for (int i = 0; i < 300; ++i) {
    TableLine l{QString(), RandomLine(rng, ParsedDate("2023/01/01"), 500)};
    l.key = l.data.JDate + QStringLiteral("0000") + QStringLiteral("%1").arg(i + 1, 8, 10, QLatin1Char('0')) + "0000";
    StoreLine(a, l.key, l.data);
    switch (i % 3) {
      case 1:  // the type stored without its last two flags, read as "…00"
        a.Find(l.key.mid(14));
        a.Edit();
        a.SetJActType(l.data.ActType.left(5));
        a.Post();
        break;
      case 2:  // a trade flag with no trade behind it: no trade amounts, sides as before
        l.data.ActType[3] = u'2';
        a.Find(l.key.mid(14));
        a.Edit();
        a.SetJActType(l.data.ActType);
        a.Post();
        break;
      default:
        break;
    }
    lines.push_back(l);
  }
  a.Close();
  form->ViewerMake(false);
  EXPECT_EQ(ReadViewer(), BruteForce(lines));
}

TEST_F(ViewerTableTest, MarginTradeLineWithoutAccountAmountsPostsItsUnsettledCash) {
  SetPeriods(1, "2024/06/10", "2027/04/01");
  TActData l;
  l.JDate = QStringLiteral("2024/05/10");
  l.AccNo = QStringLiteral("1A500004");
  l.CatNo = QStringLiteral("00000000");
  l.ActType = QStringLiteral("0001000");
  l.TRType = ttCreSell;
  l.IValue = Currency::FromInt(700);
  form->ViewerTable->Open(1);
  form->ActualViewerUpdate(emAdd, l);
  EXPECT_EQ(form->GetViewerValue(QStringLiteral("12024/05/011S500004")), Currency::FromInt(700));
  form->ViewerTable->Close();
}

TEST_F(ViewerTableTest, AccountCarryIntoARegistersFirstDate) {
  SetPeriods(1, "2024/03/10", "2027/04/01");
  TActualTable& a = *form->ActualTable;
  a.Open(2);
  TActData l;
  l.AccNo = QStringLiteral("1A000002");
  l.CatNo = QStringLiteral("7A000001");
  l.ActType = QStringLiteral("0000000");
  int n = 0;
  for (auto [date, amount] : {std::pair{"2023/01/05", -100}, {"2024/02/10", -20}, {"2024/03/02", -3}, {"2024/04/20", -4}}) {
    l.JDate = QString::fromLatin1(date);
    l.AValue = Currency::FromInt(amount);
    StoreLine(a, l.JDate + "0000" + QStringLiteral("%1").arg(++n, 8, 10, QLatin1Char('0')) + "0000", l);
  }
  a.Close();
  form->ViewerMake(false);
  const QString row = AccountList->DataOfKey(QStringLiteral("1A000002"));  // starts 2022/12/20 with 250000
  form->ViewerTable->Open(1);
  a.Open(1);
  form->TradeTable->Open(2);
  struct Case {
    const char* to;
    const char* end;
    int64_t balance;
    const char* label;
    const char* start;
  } cases[] = {
      {"2022/12/01", "2022/12/20", 0, "<開始残高>", "2022/12/20"},        // starts on the end date
      {"2022/12/20", "2022/12/21", 250000, "<開始残高>", "2022/12/20"},   // on the start date
      {"2024/02/15", "2024/02/16", 249880, "<繰越残高>", "2024/02/15"},   // carry of February + walk
      {"2024/05/01", "2024/05/02", 249873, "<繰越残高>", "2024/05/01"},   // after today's month
  };
  for (const Case& c : cases) {
    TDateTime start = 0;
    QString label;
    const Currency balance = form->GetAccCarry(QStringLiteral("1A000002"), start, ParsedDate(c.to), ParsedDate(c.end), label, row);
    EXPECT_EQ(balance, Currency::FromInt(c.balance)) << c.to;
    EXPECT_EQ(label, QString::fromUtf8(c.label)) << c.to;
    EXPECT_EQ(start, ParsedDate(c.start)) << c.to;
  }
  form->TradeTable->Close();
  a.Close();
  form->ViewerTable->Close();
}

TEST_F(ViewerTableTest, CashFlowRebuildKeepsOtherEntries) {
  SetPeriods(1, "2024/03/10", "2027/04/01");
  form->ActualTable->Open(2);
  TActData l;
  l.JDate = QStringLiteral("2024/01/05");
  l.AccNo = QStringLiteral("1A000002");  // not a cash account: no cash flow yet
  l.CatNo = QStringLiteral("7A000001");
  l.ActType = QStringLiteral("0000000");
  l.AValue = Currency::FromInt(-80);
  StoreLine(*form->ActualTable, QStringLiteral("2024/01/050000000000010000"), l);
  form->ActualTable->Close();
  form->ViewerMake(false);
  const ViewerSums before = ReadViewer();
  CashAccStr = QStringLiteral("1A000002");
  form->ViewerCashUpdate();
  ViewerSums after = ReadViewer();
  EXPECT_EQ(after[QStringLiteral("12024/01/019S700001")], Currency::FromInt(-80).raw);
  std::erase_if(after, [](const auto& e) { return e.first.mid(11, 2) == QLatin1String("9S"); });
  EXPECT_EQ(after, before);
}

}  // namespace
