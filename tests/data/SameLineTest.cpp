// The equal-line search of the statement imports over a small stored journal.
#include <gtest/gtest.h>

#include "controls/FileGrid.h"
#include "data/SameLine.h"
#include "tests/data/JournalFixture.h"

namespace nktest {
namespace {

const QString kBank = QStringLiteral("1A000001");
const QString kSameLineUsd = QStringLiteral("1A000002");
const QString kSameLineCard = QStringLiteral("2A000007");
const QString kSameLineFood = QStringLiteral("7A000001");

class SameLineTest : public JournalTest {
 protected:
  // An import grid of n rows below the title, column 1 holding matched numbers.
  void MakeGrid(int n) {
    grid_.SetColCount(2);
    grid_.SetRowCount(n + 1);
  }
  QString Same(int row, const QString& date, const QString& acc, const QString& cat, int64_t v,
               const QString& pay = QString()) {
    return form_->GetSameActNo(&grid_, row, 1, date, acc, cat, Currency::FromInt(v), pay);
  }
  TFileGrid grid_;
};

TEST_F(SameLineTest, TwoEqualImportedRowsClaimTwoEqualStoredLines) {
  const QString first = Store(Line("2024/04/01", kBank, kSameLineFood, -500));
  const QString second = Store(Line("2024/04/01", kBank, kSameLineFood, -500));
  MakeGrid(3);
  EXPECT_EQ(Same(1, "2024/04/01", kBank, kSameLineFood, -500), first);
  grid_.SetCells(1, 1, first);
  EXPECT_EQ(Same(2, "2024/04/01", kBank, kSameLineFood, -500), second);
  grid_.SetCells(1, 2, second);
  EXPECT_EQ(Same(3, "2024/04/01", kBank, kSameLineFood, -500), QString());
  // A row's own earlier match does not count against it.
  EXPECT_EQ(Same(1, "2024/04/01", kBank, kSameLineFood, -500), first);

  // The claims kept by the caller give the same answers.
  nk::ClaimedActNos claims(grid_, 1);
  const auto exact = nk::SameLineSearch::Exact;
  EXPECT_EQ(nk::GetSameActNo(*form_, claims, 3, "2024/04/01", kBank, kSameLineFood, Currency::FromInt(-500), {}, exact),
            QString());
  claims.Release(2);
  EXPECT_EQ(nk::GetSameActNo(*form_, claims, 3, "2024/04/01", kBank, kSameLineFood, Currency::FromInt(-500), {}, exact),
            second);
}

TEST_F(SameLineTest, DatesAmountsAndTransferSides) {
  TActData transfer = Line("2024/04/02", kSameLineUsd, kBank, 100);
  transfer.CValue = Currency::FromInt(-15000);
  const QString t = Store(transfer);
  Store(Line("2024/04/03", kBank, kSameLineFood, -700));
  MakeGrid(1);
  EXPECT_EQ(Same(1, "2024/04/02", kBank, kSameLineUsd, -15000), t) << "seen from the other account";
  EXPECT_EQ(Same(1, "2024/04/02", kSameLineUsd, kBank, 100), t);
  EXPECT_EQ(Same(1, "2024/04/04", kBank, kSameLineFood, -700), QString()) << "one day later";
  EXPECT_EQ(Same(1, "2024/04/03", kBank, kSameLineFood, -701), QString());
  EXPECT_EQ(Same(1, "2024/04/03", kBank, kSameLineFood, 0), QString());
  EXPECT_EQ(Same(1, "2024/04/03", QString(), kSameLineFood, -700), QString());
}

TEST_F(SameLineTest, CardSettlementDateOnlyTellsWebLinesApart) {
  TActData web = Line("2024/04/05", kSameLineCard, kSameLineFood, -3000, "0020000");
  web.PayDate = "2024/05/10";
  const QString w = Store(web);
  MakeGrid(1);
  EXPECT_EQ(Same(1, "2024/04/05", kSameLineCard, kSameLineFood, -3000, "2024/06/10"), QString());
  EXPECT_EQ(Same(1, "2024/04/05", kSameLineCard, kSameLineFood, -3000, "2024/05/10"), w);
  EXPECT_EQ(Same(1, "2024/04/05", kSameLineCard, kSameLineFood, -3000), w);

  TActData hand = Line("2024/04/06", kSameLineCard, kSameLineFood, -3000);
  hand.PayDate = "2024/05/10";
  const QString h = Store(hand);
  EXPECT_EQ(Same(1, "2024/04/06", kSameLineCard, kSameLineFood, -3000, "2024/06/10"), h);
}

// A line the statement or e-money import stored is the same transaction when taken in again,
// whatever category it was given in the register since. A line typed by hand still needs the
// row's own category; an equal line of the row's category comes first; a row without a category
// matches nothing.
TEST_F(SameLineTest, LinesTakenInFromAStatementAreFoundUnderAnyCategory) {
  const QString kOther = QStringLiteral("7A800000");
  const QString web = Store(Line("2024/04/07", kBank, kOther, -2200, "0020000"));
  const QString edy = Store(Line("2024/04/08", kBank, kOther, -300, "0040000"));
  Store(Line("2024/04/09", kBank, kOther, -400));
  Store(Line("2024/04/10", kBank, kOther, -500, "0030000"));
  const QString handFood = Store(Line("2024/04/11", kBank, kSameLineFood, -600));
  Store(Line("2024/04/11", kBank, kOther, -600, "0020000"));
  MakeGrid(2);
  struct Case {
    const char* what;
    QString date, cat;
    int64_t value;
    QString found;
  } cases[] = {
      {"web line, row without category", "2024/04/07", QString(), -2200, QString()},
      {"web line, row of another category", "2024/04/07", kSameLineFood, -2200, web},
      {"web line, other amount", "2024/04/07", kSameLineFood, -2201, QString()},
      {"e-money line", "2024/04/08", kSameLineFood, -300, edy},
      {"e-money line, row of zeros for a category", "2024/04/08", QStringLiteral("00000000"), -300, QString()},
      {"typed by hand, other category", "2024/04/09", kSameLineFood, -400, QString()},
      {"handheld line", "2024/04/10", kSameLineFood, -500, QString()},
      {"the row's own category first", "2024/04/11", kSameLineFood, -600, handFood},
  };
  for (const Case& c : cases) EXPECT_EQ(Same(1, c.date, kBank, c.cat, c.value), c.found) << c.what;

  // Claimed by another row: the second row finds none.
  grid_.SetCells(1, 1, web);
  EXPECT_EQ(Same(2, "2024/04/07", kBank, kSameLineFood, -2200), QString());
}

// Two rows of one statement, その他 first and 食費 second, and one stored web line of 食費: searched
// exactly for every row first, the 食費 row takes its own line and the その他 row then finds none,
// where searching each row in turn under any category gave the 食費 line to the その他 row.
TEST_F(SameLineTest, TheExactSearchOfEveryRowComesBeforeAnyCategory) {
  const QString kOther = QStringLiteral("7A800000");
  const QString food = Store(Line("2024/04/12", kBank, kSameLineFood, -2200, "0020000"));
  nk::ClaimedActNos claims;
  const QString cats[3] = {QString(), kOther, kSameLineFood};
  QString found[3];
  for (const nk::SameLineSearch search : {nk::SameLineSearch::Exact, nk::SameLineSearch::AnyCategory})
    for (int r = 1; r <= 2; ++r) {
      if (!found[r].isEmpty()) continue;
      found[r] = nk::GetSameActNo(*form_, claims, r, "2024/04/12", kBank, cats[r], Currency::FromInt(-2200), {}, search);
      claims.Claim(r, found[r]);
    }
  EXPECT_EQ(found[1], QString()) << "その他 is new";
  EXPECT_EQ(found[2], food);
  // Asked alone, a row of another category takes the line no other row holds.
  nk::ClaimedActNos none;
  EXPECT_EQ(nk::GetSameActNo(*form_, none, 1, "2024/04/12", kBank, kOther, Currency::FromInt(-2200), {},
                             nk::SameLineSearch::AnyCategory),
            food);
  EXPECT_EQ(nk::GetSameActNo(*form_, none, 1, "2024/04/12", kBank, kOther, Currency::FromInt(-2200), {},
                             nk::SameLineSearch::Exact),
            QString());
}

}  // namespace
}  // namespace nktest
