// Budget lines: register line checks, numbering and orders, moving lines within a month, deletes,
// the first month of a category and the three-year proposal.
#include "tests/data/JournalFixture.h"

#include <functional>

#include "data/CatalogueTrees.h"
#include "data/LineOrders.h"
#include "platform/Exception.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"

namespace nktest {
namespace {

class BudgetTest : public JournalTest {
 protected:
  void SetUp() override {
    JournalTest::SetUp();
    StartMonthOfYear = 1;
    DataChanged = false;
  }
  // Stores a new line and returns its number.
  QString Add(const QString& month, const QString& cat, int64_t amount, const QString& memo = QString()) {
    TBudData l;
    l.BDate = month;
    l.CatNo = cat;
    l.Value = Currency::FromInt(amount);
    l.Notes = memo;
    QString key = "00000000";
    bool order = false, changed = false;
    form_->BudDataWrite(key, l, order, changed);
    return key;
  }
  QStringList Keys() {
    QStringList keys;
    TBudgetTable& b = *form_->BudgetTable;
    nk::OpenedTable open(b, 1);
    for (b.First(); !b.Eof(); b.Next()) keys << b.BKey();
    return keys;
  }
  // Lines of another number at the orders From..To of Month, written straight into the table.
  void PlaceMonthLines(const QString& month, int from, int to) {
    TBudgetTable& b = *form_->BudgetTable;
    nk::OpenedTable open(b, 2);
    for (int order = from; order <= to; ++order) {
      b.Append();
      b.SetBKey(month + nk::FormatNumber(order, 4) + nk::FormatNumber(50000000 + order, 8));
      b.SetBCatNo("7A000001");
      b.SetBNotNo(QString());
      b.SetBValue(Currency::FromInt(-1));
      b.Post();
    }
  }
  // A register holding one line at rows 1 and 2.
  void FillGrid(TFileGrid& g, const QString& key, const QString& month, const QString& cat, const QString& amount) {
    g.SetRowCount(3);
    g.SetCells(0, 1, key);
    g.SetCells(1, 1, month);
    g.SetCells(2, 1, cat);
    g.SetCells(4, 1, amount);
    g.SetCells(2, 2, ";memo");
    nk::ActLineModifiedFlag() = true;
  }
};

TEST_F(BudgetTest, RegisterLineChecks) {
  struct Case {
    const char *month, *cat, *amount;
    bool ok;
    int col;
    const char* message;
  } cases[] = {
      {"1979/12", "7A000001", "-100", false, 1, "1980年より前の日付は登録できません。"},
      {"1980/01", "7A000001", "-100", true, 0, nullptr},
      {"2099/12", "7A000001", "-100", true, 0, nullptr},
      {"2100/01", "7A000001", "-100", false, 1, "2100年以降の日付は登録できません。"},
      {"", "7A000001", "-100", false, 1, "日付を入力してください。"},
      {"2026/13", "7A000001", "-100", false, 1, "日付を入力してください。"},  // no such month
      {"2026/00", "7A000001", "-100", false, 1, "日付を入力してください。"},
      {"2024/05", "00000000", "-100", false, 2, "カテゴリー(分類)を指定してください。"},
      {"2024/05", "7A000001", "0", false, -1, nullptr},  // nothing to store
  };
  for (const Case& c : cases) {
    ScopedMessageResponder answers;
    TFileGrid g;
    FillGrid(g, "00000000", c.month, c.cat, c.amount);
    int col = 0, row = 0;
    EXPECT_EQ(form_->BudGridWrite(&g, 2, col, row, false), c.ok) << c.month << " " << c.cat;
    if (c.ok) {
      EXPECT_FALSE(IsZeroText(g.Cells(0, 1))) << c.month;
      EXPECT_EQ(GetSemicolonField(g.Cells(2, 2), 2), "memo");
      continue;
    }
    EXPECT_EQ(col, c.col) << c.month;
    EXPECT_EQ(row, c.col < 0 ? -1 : 1) << c.month;
    EXPECT_EQ(answers.Texts(), c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{}) << c.month;
  }
  EXPECT_EQ(Keys().size(), 2u);
}

// A refused line keeps its edit: the flag stays set, so leaving it again checks it again; only a
// store clears the flag.
TEST_F(BudgetTest, RefusedLineKeepsItsEditUntilStored) {
  struct Case {
    const char *month, *cat;
    const char* message;
  } cases[] = {
      {"", "7A000001", "日付を入力してください。"},
      {"1979/12", "7A000001", "1980年より前の日付は登録できません。"},
      {"2100/01", "7A000001", "2100年以降の日付は登録できません。"},
      {"2024/05", "00000000", "カテゴリー(分類)を指定してください。"},
  };
  for (const Case& c : cases) {
    form_->BudgetTable->EmptyTable();
    ScopedMessageResponder answers;
    TFileGrid g;
    FillGrid(g, "00000000", c.month, c.cat, "-100");
    for (int leave = 0; leave < 2; ++leave) {
      int col = 0, row = 0;
      EXPECT_FALSE(form_->BudGridWrite(&g, 2, col, row, false)) << c.month << " " << leave;
      EXPECT_EQ(row, 1) << c.month;
      EXPECT_TRUE(nk::ActLineModifiedFlag()) << c.month << " " << leave;
    }
    const QString message = QString::fromUtf8(c.message);
    EXPECT_EQ(answers.Texts(), QStringList({message, message})) << c.month;
    EXPECT_TRUE(Keys().isEmpty()) << c.month;
    g.SetCells(1, 1, "2024/05");
    g.SetCells(2, 1, "7A000001");
    EXPECT_TRUE(form_->BudGridWrite(&g, 1, false)) << c.month;
    EXPECT_FALSE(nk::ActLineModifiedFlag()) << c.month;
    EXPECT_EQ(Keys(), QStringList({"2024/05000100000001"})) << c.month;
    EXPECT_EQ(answers.Texts().size(), 2) << c.month;
  }
}

TEST_F(BudgetTest, ZeroAmountOnAStoredLineDeletesIt) {
  const QString key = Add("2024/05", "7A000001", -100);
  TFileGrid g;
  FillGrid(g, key, "", "", "0");  // no checks on the way to the delete
  EXPECT_TRUE(form_->BudGridWrite(&g, 1, false));
  EXPECT_EQ(g.Cells(0, 1), "00000000");
  EXPECT_TRUE(Keys().isEmpty());
  // An unmodified register line is left alone.
  FillGrid(g, "00000000", "2024/05", "7A000001", "-5");
  nk::ActLineModifiedFlag() = false;
  EXPECT_TRUE(form_->BudGridWrite(&g, 1, false));
  EXPECT_TRUE(Keys().isEmpty());
}

TEST_F(BudgetTest, NumbersOrdersAndReorder) {
  EXPECT_EQ(Add("2024/05", "7A000001", -100), "00000001");
  Add("2024/05", "7A000001", -200);
  Add("2024/04", "7A000001", -300);
  EXPECT_EQ(Keys(), QStringList({"2024/04000100000003", "2024/05000100000001", "2024/05000200000002"}));
  form_->BudgetReorder();
  EXPECT_EQ(Keys(), QStringList({"2024/04000000000003", "2024/05000000000001", "2024/05000100000002"}));
}

TEST_F(BudgetTest, UnchangedLineIsNotRewrittenAndAMonthChangeTakesANewOrder) {
  const QString key = Add("2024/05", "7A000001", -100);
  Add("2024/06", "7A000001", -100);
  TBudData l;
  {
    nk::OpenedTable open(*form_->BudgetTable, 2);
    nk::OpenedTable notes(*form_->NotesTable, 2);
    ASSERT_TRUE(form_->BudgetExist(key));
    form_->BudDataGet(l, true);
  }
  DataChanged = false;
  QString k = key;
  bool order = false, changed = false;
  form_->BudDataWrite(k, l, order, changed);
  EXPECT_FALSE(order);
  EXPECT_FALSE(DataChanged);
  l.BDate = "2024/06";
  form_->BudDataWrite(k, l, order, changed);
  EXPECT_TRUE(order);
  EXPECT_TRUE(DataChanged);
  EXPECT_EQ(Keys().last(), "2024/060002" + key);
}

TEST_F(BudgetTest, MemoTextIsStoredUnderTheCategoryAndReadBack) {
  const QString key = Add("2024/05", "7A000001", -100, "lunch");
  TBudData l;
  nk::OpenedTable open(*form_->BudgetTable, 2);
  nk::OpenedTable notes(*form_->NotesTable, 2);
  ASSERT_TRUE(form_->BudgetExist(key));
  form_->BudDataGet(l, true);
  EXPECT_EQ(l.NotNo, "000001");
  EXPECT_EQ(l.Notes, "lunch");
  EXPECT_EQ(form_->GetNotes("7A000001", "000001"), "lunch");
}

// A memo cell holds "number;text": a memo that itself contains ";" is stored whole.
TEST_F(BudgetTest, MemoWithSemicolonIsStoredWhole) {
  TFileGrid g;
  FillGrid(g, "00000000", "2024/05", "7A000001", "-100");
  g.SetCells(2, 2, ";rent; parking;extra");
  EXPECT_TRUE(form_->BudGridWrite(&g, 1, false));
  TFileGrid copy;
  copy.SetRowCount(2);
  copy.SetCells(1, 1, "2024/06");
  copy.SetCells(2, 1, "7A000001");
  copy.SetCells(3, 1, "-50");
  copy.SetCells(5, 1, ";a;b");
  EXPECT_TRUE(form_->BudgetGridWrite(&copy, 1));
  nk::OpenedTable open(*form_->BudgetTable, 2);
  nk::OpenedTable notes(*form_->NotesTable, 2);
  QStringList memos;
  TBudgetTable& b = *form_->BudgetTable;
  for (b.First(); !b.Eof(); b.Next()) {
    TBudData l;
    form_->BudDataGet(l, true);
    memos << l.Notes;
  }
  memos.sort();
  EXPECT_EQ(memos, QStringList({"a;b", "rent; parking;extra"}));
}

TEST_F(BudgetTest, OrderChangeMovesALineDownOrUp) {
  struct Case {
    int from, to;  // positions of A and B among orders 0001..0006
    QStringList expected;
  } cases[] = {
      {1, 4, {"0001:1", "0002:3", "0003:4", "0004:5", "0005:2", "0006:6"}},  // A 0002 to B 0005
      {4, 1, {"0001:1", "0002:5", "0003:2", "0004:3", "0005:4", "0006:6"}},  // A 0005 to B 0002
  };
  for (const Case& c : cases) {
    SetUp();
    QStringList n;
    for (int i = 0; i < 6; ++i) n << Add("2024/05", "7A000001", -(i + 1));
    form_->BOrderChange("2024/05", n[c.from], n[c.to]);
    QStringList got;
    for (const QString& k : Keys()) got << k.mid(7, 4) + ":" + QString::number(k.mid(11).toInt());
    EXPECT_EQ(got, c.expected) << c.from << "->" << c.to;
  }
}

TEST_F(BudgetTest, DeletesByCategoryTreeAndByMonths) {
  Add("2024/04", "6A000001", 100);
  Add("2024/05", "7A000001", -100);
  Add("2024/06", "7A800000", -100);
  EXPECT_TRUE(form_->BudgetExist("2024/05", "2024/06"));
  EXPECT_FALSE(form_->BudgetExist("2024/07", "2025/01"));
  form_->BudgetDelete("6F000001");  // the folder takes its member with it
  EXPECT_EQ(Keys().size(), 2u);
  form_->BudgetDelete("2024/05", "2024/06");
  ASSERT_EQ(Keys().size(), 1u);
  EXPECT_TRUE(Keys()[0].startsWith("2024/06"));
}

TEST_F(BudgetTest, FirstMonthOfACategoryReachesTheCatalogue) {
  Add("2024/06", "7A000001", -100);
  Add("2024/03", "6A000001", 100);
  const auto& first = nk::CatalogueServices().BudgetCatFirstMonth;
  ASSERT_TRUE(first);
  EXPECT_EQ(first("7A000001"), "2024/06");
  EXPECT_EQ(first("00000000"), "2024/03");
  EXPECT_EQ(first("9A600002"), "2024/03");  // a calculation category through its members
  EXPECT_EQ(first("7A800000"), "");
}

TEST_F(BudgetTest, ProposalAveragesOverTheYearsThereAre) {
  TStringListEs cats;
  cats.KeyPos = 3;
  cats.KeyLen = 8;
  cats.Assign(Rows({u"-17H900000|支出", u".27A000001|食費"}));
  // 3000 in January and in July of each of the three years before 2024.
  for (int y = 2021; y <= 2023; ++y)
    for (int m : {1, 7}) Store(Line(QString("%1/%2/10").arg(y).arg(m, 2, 10, QChar('0')), "1A000001", "7A000001", -3000));
  struct Case {
    TDateTime start;
    int64_t january, july;
  } cases[] = {
      {nk::EncodeDate(2015, 1, 1), -3000, -3000},  // three years of data everywhere
      {nk::EncodeDate(2021, 4, 1), -4500, -3000},  // January has two years, July three
      {nk::EncodeDate(2022, 4, 1), -9000, -4500},  // January one year (kept), July two
  };
  for (const Case& c : cases) {
    SystemStartDate = c.start;
    std::vector<Currency> v;
    EXPECT_EQ(form_->BudgetDataMake(cats, nk::EncodeDate(2024, 5, 1), "7A000001", v), 6);
    ASSERT_EQ(v.size(), 24u);
    EXPECT_EQ(v[12 + 0], Currency::FromInt(c.january)) << c.start;
    EXPECT_EQ(v[12 + 6], Currency::FromInt(c.july)) << c.start;
    EXPECT_EQ(v[1], Currency());  // the header row (level 1) gets nothing
  }
}

// Where the years divide a sum to half a ten-thousandth, the average takes the even one.
TEST_F(BudgetTest, ProposalRoundsHalvesOfTheLastDecimalToEven) {
  TStringListEs cats;
  cats.KeyPos = 3;
  cats.KeyLen = 8;
  cats.Assign(Rows({u"-17H900000|支出", u".27A000001|食費"}));
  struct Case {
    int64_t sum, average;  // raw ten-thousandths of the January sum and of its average
  } cases[] = {
      {-10000001, -5000000},  // -1,000.0001 / 2 = -500.00005: to the even -500.0000
      {-10000003, -5000002},  // -500.00015: to the even -500.0002
      {10000001, 5000000},
      {-10000002, -5000001},  // no tie
  };
  for (const Case& c : cases) {
    form_->ActualTable->CreateTable();
    TActData l = Line("2023/01/10", "1A000001", "7A000001", 0);
    l.AValue = Currency::FromRaw(c.sum);
    Store(l);
    SystemStartDate = nk::EncodeDate(2021, 4, 1);  // January has two years of data
    std::vector<Currency> v;
    EXPECT_EQ(form_->BudgetDataMake(cats, nk::EncodeDate(2024, 5, 1), "7A000001", v), 1);
    ASSERT_EQ(v.size(), 24u);
    EXPECT_EQ(v[12 + 0].raw, c.average) << c.sum;
  }
}

// The cells of a grid's rows from..to, columns joined by "|", rows as list items.
QStringList GridRows(TFileGrid& g, int from, int to, int cols = 7) {
  QStringList out;
  for (int r = from; r <= to; ++r) {
    QStringList cells;
    for (int c = 0; c < cols; ++c) cells << g.Cells(c, r);
    out << cells.join("|");
  }
  return out;
}

TObjRec BudgetCell(const QString& keys, TDateTime date1, TDateTime date2) {
  TObjRec o;
  o.Code = ".27A000001";
  o.Date1 = date1;
  o.Date2 = date2;
  o.KeyNoStr = keys;
  o.DispUnit = duMonthly;
  return o;
}

// Budget lines of +900 trillion twice, then -900 trillion twice: the running total passes the
// range's end (shown at the end, positive) and comes back, exact again, in the register and the
// drill-down list.
TEST_F(BudgetTest, ARunningTotalPastTheRangeAndBackIsExactAgain) {
  constexpr int64_t big = 900000000000000;
  for (const char* month : {"2021/04", "2021/05"}) Add(QString::fromLatin1(month), "6A000001", big);
  for (const char* month : {"2021/06", "2021/07"}) Add(QString::fromLatin1(month), "6A000001", -big);
  const TObjRec cell = BudgetCell("6A000001", nk::EncodeDate(2021, 4, 1), nk::EncodeDate(2021, 8, 1));
  const QString top = nk::CurrencyText(Currency::FromRaw(INT64_MAX));
  TFileGrid g;
  ASSERT_EQ(form_->BudgetRead(nullptr, rtAct, &g, cell, 0), 8);
  EXPECT_EQ(QStringList({g.Cells(6, 3), g.Cells(6, 5), g.Cells(6, 7)}),
            QStringList({"900000000000000;" + top, "-900000000000000;900000000000000", "-900000000000000;0"}));
  TFileGrid pop;
  ASSERT_EQ(form_->BudgetRead(nullptr, rtPop, &pop, cell, 0), 4);
  EXPECT_EQ(QStringList({pop.Cells(5, 2), pop.Cells(5, 3), pop.Cells(5, 4)}),
            QStringList({"900000000000000;" + top, "-900000000000000;900000000000000", "-900000000000000;0"}));
}

TEST_F(BudgetTest, ReadListsTheCellsMonthsWithoutTheEndMonth) {
  Add("2021/03", "7A000001", -100);
  const QString april = Add("2021/04", "7A000001", -200, "lunch");
  const QString may = Add("2021/05", "6A000001", 300);
  const QString june = Add("2021/06", "7A000001", -400);
  Add("2021/07", "7A000001", -500);
  const TObjRec cell = BudgetCell("7A000001", nk::EncodeDate(2021, 4, 1), nk::EncodeDate(2021, 7, 1));

  QWidget caller;
  TFileGrid g;
  EXPECT_EQ(form_->BudgetRead(&caller, rtAct, &g, cell, 0), 4);
  EXPECT_TRUE(caller.isEnabled());
  EXPECT_FALSE(RegisterReading);
  EXPECT_EQ(g.RowCount(), 5);
  EXPECT_EQ(g.FixedRows(), 1);
  EXPECT_EQ(GridRows(g, 1, 4), QStringList({april + "|2021/04|7A000001|00000000|-200||-200;-200",
                                            "||000001;lunch|||7|1",
                                            june + "|2021/06|7A000001|00000000|-400||-400;-600",
                                            "||;|||7|2"}));

  // The drill-down list: one row a line; NotesMode 1 reads no memo texts.
  TFileGrid pop;
  const TObjRec both = BudgetCell("6A000001;7A000001", cell.Date1, cell.Date2);
  EXPECT_EQ(form_->BudgetRead(nullptr, rtPop, &pop, both, 1), 3);
  EXPECT_EQ(GridRows(pop, 1, 3), QStringList({april + "|2021/04|7A000001||-200|-200;-200|",
                                              may + "|2021/05|6A000001||300|300;100|",
                                              june + "|2021/06|7A000001||-400|-400;-300|"}));

  // A failure while reading (a memo table that cannot be read) gives the form and the flag back
  // and leaves no table open. (A row longer than the grid's record is cut, no longer a failure.)
  const QString notesFile = form_->NotesTable->TableName() + ".BTF";
  const QByteArray notesBytes = nktest::ReadAllBytes(notesFile);
  ASSERT_TRUE(nktest::WriteAllBytes(notesFile, QByteArray(40, 'x')));
  TFileGrid failing;
  EXPECT_ANY_THROW(form_->BudgetRead(&caller, rtAct, &failing, cell, 0));
  EXPECT_TRUE(caller.isEnabled());
  EXPECT_FALSE(RegisterReading);
  EXPECT_FALSE(form_->BudgetTable->Active());
  EXPECT_FALSE(form_->NotesTable->Active());
  ASSERT_TRUE(nktest::WriteAllBytes(notesFile, notesBytes));

  // A cell over months without lines leaves the grid empty.
  EXPECT_EQ(form_->BudgetRead(nullptr, rtAct, &g, BudgetCell("7A000001", nk::EncodeDate(2022, 1, 1),
                                                        nk::EncodeDate(2022, 2, 1)), 0), 0);
  EXPECT_EQ(g.RowCount(), 1);
}

TEST_F(BudgetTest, SearchReadIncludesTheEndMonthAndMeetsTheConditions) {
  Add("2021/03", "7A000001", -100, "lunch");
  Add("2021/04", "7A000001", -200, "lunch box");
  Add("2021/05", "6A000001", 300, "bonus");
  Add("2021/06", "7A000001", -400);
  Add("2021/07", "7A000001", -500, "lunch");
  TSearchInfo all;
  all.Date1 = nk::EncodeDate(2021, 4, 1);
  all.Date2 = nk::EncodeDate(2021, 6, 30);
  all.Value1 = Currency::FromInt(0);
  all.Value2 = Currency::FromInt(100000000);
  struct Case {
    const char* name;
    void (*set)(TSearchInfo&);
    QStringList months;
  } cases[] = {
      {"no condition", [](TSearchInfo&) {}, {"2021/04", "2021/05", "2021/06"}},
      {"category", [](TSearchInfo& s) { s.CatStr = "7A000001"; }, {"2021/04", "2021/06"}},
      {"memo word", [](TSearchInfo& s) { s.Notes1 = "lunch"; }, {"2021/04"}},
      {"amount range by the category's side", [](TSearchInfo& s) { s.Value1 = Currency::FromInt(250); },
       {"2021/05", "2021/06"}},
  };
  for (const Case& c : cases) {
    TSearchInfo info = all;
    c.set(info);
    TFileGrid g;
    const int lines = form_->BudgetSearchRead(&g, info);
    QStringList months;
    for (int r = 1; r < g.RowCount(); r += 2) months << g.Cells(1, r);
    EXPECT_EQ(months, c.months) << c.name;
    EXPECT_EQ(lines, c.months.size()) << c.name;
    EXPECT_EQ(g.RowCount(), 1 + 2 * lines) << c.name;
  }
  TFileGrid g;
  ASSERT_EQ(form_->BudgetSearchRead(&g, all), 3);
  EXPECT_EQ(GridRows(g, 1, 2).mid(0, 2)[1], "||000002;lunch box|||7|0");
  EXPECT_EQ(g.Cells(6, 3), "300;100");
}

TEST_F(BudgetTest, CopyListsSourceMonthsUnderTheTargetMonths) {
  Add("2024/03", "7A000001", -50);
  Add("2024/04", "7A000001", -100, "lunch");
  Add("2024/04", "6A000001", 500);
  Add("2024/05", "7A000001", -200);
  Add("2024/06", "7A000001", -300);
  Add("2024/07", "7A000001", -999);
  struct Case {
    int count;
    const char* cats;
    QStringList rows;
  } cases[] = {
      {3, "7A000001",
       {"1|2025/01|7A000001|-100||000001;lunch", "2|2025/02|7A000001|-200||;", "3|2025/03|7A000001|-300||;"}},
      {1, "6A000001;7A000001", {"1|2025/01|7A000001|-100||000001;lunch", "2|2025/01|6A000001|500||;"}},
      {0, "7A000001", {}},
      {3, "", {}},
  };
  for (const Case& c : cases) {
    TFileGrid g;
    const int rows = form_->BudgetDataCopy(&g, "2024/04", "2025/01", c.count, c.cats);
    EXPECT_EQ(rows, c.rows.size()) << c.count << " " << c.cats;
    EXPECT_EQ(g.RowCount(), rows + 1);
    EXPECT_EQ(GridRows(g, 1, rows, 6), c.rows) << c.count << " " << c.cats;
  }
  EXPECT_EQ(Keys().size(), 6u);  // listing stores nothing
}

TEST_F(BudgetTest, CopiedRowsStoredAreWhatTheBudgetReadShows) {
  Add("2024/04", "7A000001", -100, "lunch");
  Add("2024/05", "7A000001", -200);
  TFileGrid copy;
  ASSERT_EQ(form_->BudgetDataCopy(&copy, "2024/04", "2024/11", 2, "7A000001"), 2);
  ViewReshowNeeded = false;
  for (int r = 1; r <= 2; ++r) EXPECT_TRUE(form_->BudgetGridWrite(&copy, r));

  TFileGrid g;
  const TObjRec cell = BudgetCell("7A000001", nk::EncodeDate(2024, 11, 1), nk::EncodeDate(2025, 1, 1));
  ASSERT_EQ(form_->BudgetRead(nullptr, rtAct, &g, cell, 0), 4);
  QStringList got;
  for (int r = 1; r < g.RowCount(); r += 2)
    got << g.Cells(1, r) + " " + g.Cells(4, r) + " " + GetSemicolonField(g.Cells(2, r + 1), 2);
  EXPECT_EQ(got, QStringList({"2024/11 -100 lunch", "2024/12 -200 "}));
  // The copy reuses the memo entry of its source line.
  EXPECT_EQ(GetSemicolonField(g.Cells(2, 2), 1), "000001");
  EXPECT_EQ(Keys().size(), 4u);
  // A row with amount 0 or without a category stores nothing and still reports success.
  copy.SetCells(3, 1, "0");
  copy.SetCells(2, 2, "");
  EXPECT_TRUE(form_->BudgetGridWrite(&copy, 1));
  EXPECT_TRUE(form_->BudgetGridWrite(&copy, 2));
  EXPECT_EQ(Keys().size(), 4u);
}

// Rows of the automatic budget and the copy are stored with any month, 2100 and later included;
// only a text the key's month cannot hold is refused, with nothing stored.
TEST_F(BudgetTest, BudgetGridWriteStoresAnyMonthTheKeyCanHold) {
  struct Case {
    const char* month;
    bool stored;
  } cases[] = {
      {"1979/12", true}, {"1980/01", true}, {"2099/12", true}, {"2100/01", true}, {"2100/05", true},
      {"9999/12", true}, {"10000/01", false}, {"2100/13", false}, {"2100/00", false}, {"bad", false}, {"", false},
  };
  TFileGrid copy;
  copy.SetColCount(6);
  copy.SetRowCount(2);
  QStringList expected;
  for (const Case& c : cases) {
    const QString month = QString::fromLatin1(c.month);
    const QString cells[] = {"1", month, "7A000001", "-100", "", ";"};
    copy.SetRowCells(1, cells, 6);
    EXPECT_EQ(TDataForm::BudgetMonthFits(month), c.stored) << c.month;
    EXPECT_EQ(form_->BudgetGridWrite(&copy, 1), c.stored) << c.month;
    if (c.stored) expected << month;
  }
  expected.sort();
  QStringList kept;
  for (const QString& k : Keys()) {
    EXPECT_EQ(k.size(), 19) << k.toStdString();
    kept << k.left(7);
  }
  EXPECT_EQ(kept, expected);
}

// A month takes 9,999 budget lines: every way a new line comes in refuses a further one in the
// program's words and stores nothing; a stored line of the month still changes, another month
// still takes lines.
TEST_F(BudgetTest, AFullMonthRefusesAFurtherLine) {
  const QString full = Add("2024/05", "7A000001", -100);
  {
    TBudgetTable& b = *form_->BudgetTable;
    nk::OpenedTable open(b, 2);
    ASSERT_TRUE(form_->BudgetExist(full));
    b.Edit();
    b.SetBKey("2024/05" "9999" + full);
    b.Post();
  }
  PlaceMonthLines("2024/05", 1, 9998);
  {
    nk::OpenedTable open(*form_->BudgetTable, 1);
    EXPECT_EQ(form_->GetNewBOrder("2024/05"), "10000") << "past the last order, not beside it";
  }
  const QStringList before = Keys();
  ScopedMessageResponder answers;
  TFileGrid g;
  FillGrid(g, "00000000", "2024/05", "7A000001", "-200");
  Integer col = -1, row = -1;
  EXPECT_FALSE(form_->BudGridWrite(&g, 1, col, row, false));
  EXPECT_EQ(col, 1);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(answers.Texts(), QStringList{nk::MonthFullMessage("2024/05")});
  TFileGrid copy;
  copy.SetRowCount(2);
  copy.SetCells(1, 1, "2024/05");
  copy.SetCells(2, 1, "7A000001");
  copy.SetCells(3, 1, "-50");
  EXPECT_FALSE(form_->BudgetGridWrite(&copy, 1));
  TBudData l;
  l.BDate = "2024/05";
  l.CatNo = "7A000001";
  l.Value = Currency::FromInt(-300);
  QString key = "00000000";
  bool order = false, changed = false;
  try {
    form_->BudDataWrite(key, l, order, changed);
    ADD_FAILURE() << "a further line was stored";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), nk::MonthFullMessage("2024/05"));
  }
  EXPECT_EQ(Keys(), before);

  FillGrid(g, full, "2024/05", "7A000001", "-400");
  EXPECT_TRUE(form_->BudGridWrite(&g, 1, false)) << "a stored line keeps its order";
  FillGrid(g, "00000000", "2024/06", "7A000001", "-200");
  EXPECT_TRUE(form_->BudGridWrite(&g, 1, false));
  EXPECT_EQ(Keys().size(), before.size() + 1);
  EXPECT_EQ(answers.Texts().size(), 1);
}

// A month holds 9,999 budget lines however it is numbered: the reorder numbers a month from
// "0000", so that a month of 9,999 lines may end at order 9998 and still refuses a further line.
TEST_F(BudgetTest, AMonthOf9999LinesIsFullHoweverItIsNumbered) {
  const struct {
    const char* what;
    int from, to;
    bool takes;
  } cases[] = {{"9,999 lines from 0000", 0, 9998, false}, {"9,998 lines from 0000", 0, 9997, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    PlaceMonthLines("2024/05", c.from, c.to);
    const QStringList before = Keys();
    ScopedMessageResponder answers;
    TFileGrid g;
    FillGrid(g, "00000000", "2024/05", "7A000001", "-200");
    EXPECT_EQ(form_->BudGridWrite(&g, 1, false), c.takes);
    EXPECT_EQ(answers.Texts(), c.takes ? QStringList() : QStringList{nk::MonthFullMessage("2024/05")});
    EXPECT_EQ(Keys().size(), before.size() + (c.takes ? 1 : 0));
  }
}

// A month whose last order is taken but which holds fewer lines takes a further line, in every
// way a line comes in: the month is numbered again from "0001" in its order, each line keeping its
// number, and the new line follows.
TEST_F(BudgetTest, AMonthWhoseLastOrderIsTakenIsNumberedAgainForAFurtherLine) {
  const struct {
    const char* what;
    std::function<bool()> store;
  } cases[] = {
      {"the register",
       [&] {
         TFileGrid g;
         FillGrid(g, "00000000", "2024/05", "7A000001", "-200");
         return form_->BudGridWrite(&g, 1, false);
       }},
      {"a copy",
       [&] {
         TFileGrid copy;
         copy.SetRowCount(2);
         copy.SetCells(1, 1, "2024/05");
         copy.SetCells(2, 1, "7A000001");
         copy.SetCells(3, 1, "-50");
         return form_->BudgetGridWrite(&copy, 1);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    PlaceMonthLines("2024/05", 3, 3);
    PlaceMonthLines("2024/05", 9999, 9999);
    const QStringList before = Keys();
    ScopedMessageResponder answers;
    EXPECT_TRUE(c.store());
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join('\n').toStdString();
    const QStringList after = Keys();
    ASSERT_EQ(after.size(), 3);
    EXPECT_EQ(after[0], "2024/05" "0001" + before[0].mid(11));
    EXPECT_EQ(after[1], "2024/05" "0002" + before[1].mid(11));
    EXPECT_EQ(after[2].left(11), "2024/05" "0003");
  }
}

}  // namespace
}  // namespace nktest
