// Budget lines: register line checks, numbering and orders, moving lines within a month, deletes,
// the first month of a category and the three-year proposal.
#include "tests/data/JournalFixture.h"

#include "data/CatalogueTrees.h"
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

}  // namespace
}  // namespace nktest
