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
  EXPECT_EQ(nk::GetSameActNo(*form_, claims, 3, "2024/04/01", kBank, kSameLineFood, Currency::FromInt(-500), {}), QString());
  claims.Release(2);
  EXPECT_EQ(nk::GetSameActNo(*form_, claims, 3, "2024/04/01", kBank, kSameLineFood, Currency::FromInt(-500), {}), second);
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

}  // namespace
}  // namespace nktest
