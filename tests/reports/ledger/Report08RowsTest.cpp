// The ABC analysis's ranking: group totals of any number of groups, ranks per group in both
// orders with negative and equal amounts, pages of one group, and the captions, colours and
// shares its rows show.
#include "reports/ledger/Report08Rows.h"
#include "store/Funcs.h"
#include "store/TypeDef.h"

#include <gtest/gtest.h>

using namespace nk::repo;

namespace nktest::report08rows_test {
namespace {

QString L(const char* code, int group, const char* amount) {
  return QString::fromLatin1(code) + QStringLiteral("\tname\t") + QString::fromLatin1(code) + u'\t' +
         QString::number(group) + u'\t' + QString::fromLatin1(amount) + QStringLiteral("\t0");
}

// Six groups, their kinds interleaved in the request's order.
QStringList SixGroups() {
  return {L("6A000001", 1, "300"), L("7A000001", 2, "-50"),   L("9A600001", 3, "10"), L("6A000002", 1, "1000"),
          L("9A700001", 4, "5"),   L("9A600002", 5, "7"),     L("9A700002", 6, "8"),  L("7A000002", 2, "200"),
          L("7A000003", 2, "-1000"), L("9A700003", 6, "0"),   L("6A000003", 1, "300")};
}

QStringList Order(const QStringList& lines) {
  QStringList out;
  for (const QString& l : lines) out << GetTabField(l, 1) + u'#' + GetTabField(l, 6);
  return out;
}

TEST(Report08Ranking, SixGroupsTotalEveryGroup) {
  const QMap<int, nk::WideSum> t = AbcGroupTotals(SixGroups());
  ASSERT_EQ(t.size(), 6) << "more groups than five are kept";
  EXPECT_EQ(t.value(1), Currency::FromInt(1600));
  EXPECT_EQ(t.value(2), Currency::FromInt(-850));
  EXPECT_EQ(t.value(5), Currency::FromInt(7));
  EXPECT_EQ(t.value(6), Currency::FromInt(8));
}

TEST(Report08Ranking, RanksRunPerGroupInBothOrders) {
  struct Case {
    bool ascending;
    QStringList order;
  } cases[] = {
      {false,
       {"6A000002#1", "6A000001#2", "6A000003#3", "7A000002#1", "7A000001#2", "7A000003#3", "9A600001#1", "9A700001#1",
        "9A600002#1", "9A700002#1", "9A700003#2"}},
      {true,
       {"6A000001#1", "6A000003#2", "6A000002#3", "7A000003#1", "7A000001#2", "7A000002#3", "9A600001#1", "9A700001#1",
        "9A600002#1", "9A700003#1", "9A700002#2"}},
  };
  for (const Case& c : cases) {
    QStringList lines = SixGroups();
    RankLines(lines, c.ascending, 1000);
    EXPECT_EQ(Order(lines), c.order) << "ascending " << c.ascending << ": negative amounts in numeric order, equal "
                                     << "amounts in code order";
  }
}

TEST(Report08Ranking, PagesHoldOneGroupAndAtMostTheirRows) {
  QStringList lines = SixGroups();
  EXPECT_EQ(RankLines(lines, false, 1000), QStringList({"0", "3", "6", "7", "8", "9"}));
  EXPECT_EQ(RankLines(lines, false, 40), QStringList({"0", "2", "3", "5", "6", "7", "8", "9"}));
}

TEST(Report08Ranking, WholeUnitsDecideTheOrderThenTheCode) {
  // 10.4 and 10.2 round to the same whole amount: the codes decide.
  QStringList lines = {L("6A000009", 1, "10.4"), L("6A000001", 1, "10.2"), L("6A000005", 1, "-3")};
  RankLines(lines, false, 1000);
  EXPECT_EQ(Order(lines), QStringList({"6A000001#1", "6A000009#2", "6A000005#3"}));
}

TEST(Report08Ranking, TotalsPastTheAmountRangeRankByTheirTrueSize) {
  // Two totals past the range (shown as marks) and one at its end: by size, not by code, in both
  // orders, on either side.
  struct Case {
    bool ascending;
    QStringList order;
  } cases[] = {
      {false, {"6A000003#1", "6A000001#2", "6A000002#3", "6A000004#4", "6A000006#5", "6A000005#6"}},
      {true, {"6A000005#1", "6A000006#2", "6A000004#3", "6A000002#4", "6A000001#5", "6A000003#6"}},
  };
  for (const Case& c : cases) {
    QStringList lines = {L("6A000001", 1, "1000000000000000"), L("6A000002", 1, "922337203685477.5807"),
                         L("6A000003", 1, "2000000000000000"), L("6A000004", 1, "100"),
                         L("6A000005", 1, "-2000000000000000"), L("6A000006", 1, "-1000000000000000")};
    RankLines(lines, c.ascending, 1000);
    EXPECT_EQ(Order(lines), c.order) << "ascending " << c.ascending;
  }
}

TEST(Report08Ranking, HalfUnitsRoundWithTheOrdersKey) {
  // Descending keys are 10^14 less the amount, rounded half away from zero: a half unit goes down
  // with them (100.5 ties with 100) and up with the ascending key (100.5 ties with 101); ties are
  // ranked by code.
  struct Case {
    bool ascending;
    QStringList order;
  } cases[] = {
      {false, {"6A000001#1", "6A000003#2", "6A000002#3", "6A000004#4", "6A000005#5", "6A000006#6"}},
      {true, {"6A000005#1", "6A000006#2", "6A000004#3", "6A000001#4", "6A000002#5", "6A000003#6"}},
  };
  for (const Case& c : cases) {
    QStringList lines = {L("6A000004", 1, "100"),   L("6A000002", 1, "100.5"), L("6A000003", 1, "101"),
                         L("6A000001", 1, "100.51"), L("6A000006", 1, "-100.5"), L("6A000005", 1, "-101")};
    RankLines(lines, c.ascending, 1000);
    EXPECT_EQ(Order(lines), c.order) << "ascending " << c.ascending;
  }
}

TEST(Report08Texts, CaptionsColoursAndShares) {
  BaseMTypeDecimals = 0;
  EXPECT_EQ(AbcGroupCaption("6A000001"), "収　入");
  EXPECT_EQ(AbcGroupCaption("7A000001"), "支　出");
  EXPECT_EQ(AbcGroupCaption("9A700001"), "計算カテゴリー(支出)");
  EXPECT_EQ(AbcGroupCaption("1A000001"), "");
  EXPECT_EQ(AbcTypeCaption("7A000001", Currency::FromInt(12345)), "支　出(総額：12,345)");
  struct Case {
    char16_t type, mode;
    int64_t value;
    TColor color;
  } cases[] = {{u'6', u'A', -1, clRed},  {u'7', u'A', -1, clBlue}, {u'9', u'7', -1, clBlue},
               {u'9', u'6', -1, clRed},  {u'1', u'A', -1, clBlack}, {u'6', u'A', 5, clBlack}};
  for (const Case& c : cases)
    EXPECT_EQ(AbcAmountColor(QChar(c.type), QChar(c.mode), Currency::FromInt(c.value)), c.color) << c.value;
  EXPECT_EQ(AbcShareText(Currency::FromInt(1), Currency::FromInt(3)), "33.33");
  EXPECT_EQ(AbcShareText(Currency::FromInt(2), Currency::FromInt(3)), "66.67");
  EXPECT_EQ(AbcShareText(Currency::FromInt(5), Currency()), "") << "a zero total leaves the share empty";
}

}  // namespace
}  // namespace nktest::report08rows_test
