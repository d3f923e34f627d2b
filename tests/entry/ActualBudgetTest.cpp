// The budget register of one month of the food category: a line typed into it counts in the
// month's total at once, whichever day the months start on and whichever month they are named
// after; reopened, the register shows the same total.
#include "tests/entry/ActualFixture.h"

#include "data/Periods.h"

namespace nktest {
namespace {

class ActualBudgetTest : public ActualFrameTest {
 protected:
  void SetUp() override {
    ActualFrameTest::SetUp();
    saved_ = {StartDayOfMonth, MonthOfStartDay};
    BudgetMode = amBudget;
  }
  void TearDown() override {
    BudgetMode = amActual;
    StartDayOfMonth = saved_.first;
    MonthOfStartDay = saved_.second;
    ActualFrameTest::TearDown();
  }
  void OpenMonth(TDateTime from, TDateTime to) {
    frame_->FrameShow(TObjRec{u".27A000001"_qs, from, to, u"7A000001"_qs}, QString(), QString());
  }
  std::pair<int, QString> saved_;
};

TEST_F(ActualBudgetTest, ATypedLineCountsInTheMonthAtOnce) {
  struct Case {
    int startDay;
    const char* naming;
    TDateTime from, to;  // the period the budget viewer's column of December 2023 covers
  };
  const Case cases[] = {
      {1, "Current", nk::EncodeDate(2023, 12, 1), nk::EncodeDate(2024, 1, 1)},
      {1, "Next", nk::EncodeDate(2023, 11, 1), nk::EncodeDate(2023, 12, 1)},
      {25, "Current", nk::EncodeDate(2023, 12, 25), nk::EncodeDate(2024, 1, 25)},
      {25, "Next", nk::EncodeDate(2023, 11, 25), nk::EncodeDate(2023, 12, 25)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("start day %1, %2").arg(c.startDay).arg(QLatin1String(c.naming)).toStdString());
    StartDayOfMonth = c.startDay;
    MonthOfStartDay = QLatin1String(c.naming);
    ASSERT_EQ(GetMonthName(c.from), u"2023/12");
    ASSERT_EQ(GetMonthName(c.to), u"2024/01");
    ScopedMessageResponder boxes;
    FrameType = ftViewer;
    OpenMonth(c.from, c.to);
    ASSERT_EQ(FrameType, ftActual);
    const int top = frame_->Grid->RowCount() - 2;
    QString total;
    Run({
        [&] {
          EXPECT_EQ(frame_->EditCol, 1);
          frame_->Edit->selectAll();
          Type(u"2023/12"_qs);
          Press(Qt::Key_Return);
        },
        [&] {
          EXPECT_EQ(frame_->EditCol, 2);  // the category, the register's own
          Press(Qt::Key_Return);
        },
        [&] {
          EXPECT_EQ(frame_->EditCol, 5);  // an expense: the spending column
          Type(u"30000"_qs);
          Press(Qt::Key_Return);
        },
        [&] {
          total = frame_->Grid->Cells(6, top);
          if (const QString dir = qEnvironmentVariable("NK_SHOT_DIR"); !dir.isEmpty())
            host_->grab().save(QStringLiteral("%1/budget_register_%2_%3.png").arg(dir).arg(c.startDay).arg(QLatin1String(c.naming)));
        },
    });
    EXPECT_EQ(frame_->Grid->Cells(1, top), u"2023/12");
    EXPECT_EQ(total.section(u';', 0, 0), u"-30000") << total.toStdString();
    EXPECT_EQ(total.section(u';', 1, 1), u"-30000") << total.toStdString();
    ASSERT_TRUE(frame_->Closed());
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'\n').toStdString();

    // Read back, the stored line shows the same total.
    OpenMonth(c.from, c.to);
    int stored = -1;
    for (int r = 1; r + 1 < frame_->Grid->RowCount(); r += 2)
      if (frame_->Grid->Cells(1, r) == u"2023/12" && frame_->Grid->Cells(6, r).section(u';', 0, 0) == u"-30000") stored = r;
    EXPECT_GT(stored, 0);
    ASSERT_TRUE(frame_->Closed());
    // The next case starts from no budget lines.
    form_->BudgetTable->EmptyTable();
  }
}

}  // namespace
}  // namespace nktest
