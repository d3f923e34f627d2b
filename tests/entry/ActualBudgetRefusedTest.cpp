// A budget line the data layer refuses keeps its edit: every time the user leaves it the message
// comes again and the register stays on the failing cell; once corrected, the line is stored.
#include "tests/entry/ActualFixture.h"

#include "data/RegisterRows.h"

namespace nktest {
namespace {

class ActualBudgetRefusedTest : public ActualFrameTest {
 protected:
  void SetUp() override {
    ActualFrameTest::SetUp();
    BudgetMode = amBudget;
  }
  void TearDown() override {
    BudgetMode = amActual;
    ActualFrameTest::TearDown();
  }
  void OpenMonth() {
    frame_->FrameShow(TObjRec{u".27A000001"_qs, nk::EncodeDate(2024, 5, 1), nk::EncodeDate(2024, 6, 1), u"7A000001"_qs},
                      QString(), QString());
  }
  QStringList StoredBudget() {
    QStringList out;
    TBudgetTable& b = *form_->BudgetTable;
    nk::OpenedTable open(b, 1);
    for (b.First(); !b.Eof(); b.Next()) out << b.BKey().left(7) + u' ' + b.BCatNo() + u' ' + nk::CurrencyText(b.BValue());
    return out;
  }
};

// Left by the Up key (towards the stored line above it) or by the close button, twice.
TEST_F(ActualBudgetRefusedTest, LeavingARefusedLineAgainShowsTheMessageAgain) {
  struct Case {
    const char* name;
    bool byKey;
  } cases[] = {{"Up key", true}, {"close button", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    form_->BudgetTable->EmptyTable();
    TBudData above;
    above.BDate = u"2024/05"_qs;
    above.CatNo = u"7A000001"_qs;
    above.Value = Currency::FromInt(-100);
    QString key = u"00000000"_qs;
    bool order = false, changed = false;
    form_->BudDataWrite(key, above, order, changed);
    ScopedMessageResponder boxes;
    FrameType = ftViewer;
    OpenMonth();
    ASSERT_EQ(FrameType, ftActual);
    const int top = frame_->Grid->RowCount() - 2;
    ASSERT_EQ(top, 3);
    QStringList afterFirst, afterSecond;
    const auto where = [&] {
      return QStringLiteral("%1 %2 %3 %4")
          .arg(FrameType == ftActual)
          .arg(frame_->CurrentRow)
          .arg(frame_->Grid->Row())
          .arg(frame_->Grid->Col());
    };
    const auto leave = [&] {
      if (c.byKey) Press(Qt::Key_Up);
      else UserClick(frame_->CloseBtn);
    };
    Run({
        [&] { Press(Qt::Key_Delete); Press(Qt::Key_Return); },  // no month
        [&] { Press(Qt::Key_Return); },                          // the register's category
        [&] { Type(u"700"_qs); leave(); },                       // leave: refused
        [&] { afterFirst = boxes.Texts(); afterFirst << where(); },
        [&] { leave(); },                                        // leave again, nothing edited
        [&] { afterSecond = boxes.Texts(); afterSecond << where(); },
        [&] { frame_->Edit->selectAll(); Type(u"2024/05"_qs); UserClick(frame_->CloseBtn); },  // corrected
    });
    const QString message = u"日付を入力してください。"_qs;
    const QString stays = QStringLiteral("1 %1 %1 1").arg(top);
    EXPECT_EQ(afterFirst, QStringList({message, stays}));
    EXPECT_EQ(afterSecond, QStringList({message, message, stays}));
    EXPECT_EQ(boxes.Texts().size(), 2);
    EXPECT_NE(FrameType, ftActual);  // the corrected line let the register close
    EXPECT_EQ(StoredBudget(), QStringList({"2024/05 7A000001 -100", "2024/05 7A000001 -700"}));
  }
}

}  // namespace
}  // namespace nktest
