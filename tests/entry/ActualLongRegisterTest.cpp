// A register of 45,000 lines scrolled to its end: a line typed there is stored, and its running
// total follows from the line above it.
#include "tests/entry/ActualFixture.h"

#include <cmath>

#include "controls/ProgBar.h"
#include "data/RegisterRows.h"

namespace nktest {
namespace {

using ActualLongRegisterTest = ActualFrameTest;

TEST_F(ActualLongRegisterTest, LineTypedAtTheEndIsStoredAndItsTotalFollows) {
  ScopedMessageResponder boxes;
  nk::SetProgBarWindowless(true);
  struct Restore {
    ~Restore() { nk::SetProgBarWindowless(false); }
  } restore;
  // 45,000 lines of the account before the fixture's month, appended as the journal stores them.
  constexpr int kLines = 45000;
  {
    TActualTable& a = *form_->ActualTable;
    nk::OpenedTable open(a, 1);
    const TDateTime start = nk::EncodeDate(2015, 1, 1);
    const double days = nk::EncodeDate(2024, 4, 30) - start;
    for (int i = 0; i < kLines; ++i) {
      a.Append();
      a.SetJKey(nk::DateToText(start + std::floor(days * i / kLines)) + nk::FormatNumber(i % 10 + 1, 4) +
                nk::FormatNumber(100 + i, 8) + "0000");
      a.SetJAccNo("1A000001");
      a.SetJCatNo(i % 7 == 0 ? "6A000001" : "7A000001");
      a.SetJActType("0000000");
      a.SetJAValue(Currency::FromInt(i % 7 == 0 ? 3000 : -(i % 900) - 1));
      a.Post();
    }
  }
  frame_->FrameShow(TObjRec{u".31A000001"_qs, nk::EncodeDate(2015, 1, 1), nk::EncodeDate(2024, 6, 1), u"1A000001"_qs},
                    QString(), QString());
  const int top = frame_->Grid->RowCount() - 2;  // the empty line for a new entry
  ASSERT_GT(top, 2 * kLines);
  const Currency before = Currency::FromDouble(ParseFloat(GetSemicolonField(frame_->Grid->Cells(6, top - 2), 2)));
  Run({
      [&] {
        QTest::keyClick(frame_->Bar, Qt::Key_End);  // the scroll bar to the end
        frame_->Edit->setFocus();
        EXPECT_EQ(frame_->CurrentRow, top);
        EXPECT_GE(frame_->Grid->TopRow() + frame_->Grid->VisibleRowCount(), top);
        Type(u"2024/05/28"_qs);
        Press(Qt::Key_Return);
      },
      [&] { Press(Qt::Key_Return); },  // the category
      [&] { Press(Qt::Key_Return); },  // the account
      [&] {
        Type(u"1500"_qs);
        Press(Qt::Key_Return);
      },
      [&] { Press(Qt::Key_Return); },  // the memo
      [&] { Press(Qt::Key_Return); },  // past the line: stored
      [&] {
        EXPECT_EQ(frame_->Grid->RowCount(), top + 4);
        EXPECT_FALSE(IsZeroText(frame_->Grid->Cells(0, top)));
        EXPECT_EQ(frame_->Grid->Cells(6, top), nk::CurrencyPairText(Currency::FromInt(-1500), (before - Currency::FromInt(1500)).Within()));
      },
  });
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'\n').toStdString();
  EXPECT_TRUE(StoredAmounts().contains(u"2024/05/28 -1500"_qs)) << StoredAmounts().join(u',').toStdString();
}

}  // namespace
}  // namespace nktest
