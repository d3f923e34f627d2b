// The register's click mark (the check mark a click in its check-mark column sets) in the main
// window over a data set: chosen through the Edit menu, kept with the data set when it is saved
// and given back to the register when it is opened again; "なし" clears the current line's mark
// and leaves the click mark as it was.
#include "tests/shell/ViewsFixture.h"

#include "entry/Actual.h"
#include "store/Common.h"

namespace nktest {
namespace {

class RegisterCheckMark : public ViewsTest {
 protected:
  // A data set with today's lunch paid from the wallet, open in a new window.
  void OpenWithLunch(const QString& path) {
    MakeWindow();
    form->resize(1000, 640);
    OpenInWindow(path);
    WriteTodaysLunch();
  }
  // The data set opened again in a new window (after a save).
  void Reopen(const QString& path) {
    DataChanged = false;
    OpenAgainInNewWindow(path);
  }
  TActualFrame* Register() const { return qobject_cast<TActualFrame*>(form->ActualFrame); }
  // The first row of the lunch line in the register, -1 when it is not there.
  int LunchRow() const {
    TFileGrid* g = Register()->Grid;
    for (int r = 1; r + 1 < g->RowCount(); r += 2)
      if (g->Cells(4, r).startsWith(u"-850")) return r;
    return -1;
  }
  // The check mark of the line at row Top: the second character of its ActType.
  QString MarkOf(int Top) const { return Register()->Grid->Cells(0, Top + 1).section(u';', 0, 0).mid(1, 1); }
  // A left click on the line's place in the check-mark column.
  void ClickMark(int Top) {
    TActualFrame* f = Register();
    const int y = RegisterRowHeight + (Top - f->Grid->TopRow()) * RowHeight + RowHeight / 2;
    UserClick(f->CheckPaintBox, QPoint(f->CheckPaintBox->width() / 2, y));
    QTest::qWait(20);
  }
  // The register of the wallet's month with the lunch line made current by a click on its number.
  int OpenLunchLine() {
    Enter(kCellRegister);
    EXPECT_TRUE(InView(kCellRegister));
    if (!InView(kCellRegister)) return -1;
    const int top = LunchRow();
    EXPECT_GT(top, 0);
    if (top <= 0) return -1;
    const TRect cell = Register()->Grid->CellRect(0, top);
    UserClick(Register()->Grid->viewport(), QPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2));
    QTest::qWait(20);
    EXPECT_EQ(Register()->CurrentRow, top);
    return top;
  }
};

// The mark picked through the Edit menu is saved with the data set; opened again, a click in the
// check-mark column sets that mark.
TEST_F(RegisterCheckMark, TheClickMarkIsKeptWithTheDataSet) {
  const QString path = DataSet(QStringLiteral("marks.bts"));
  OpenWithLunch(path);
  int top = OpenLunchLine();
  ASSERT_GT(top, 0);
  EXPECT_TRUE(Choose("EditMenu", {"CheckOnMenu", "Check4OnMenu"}));
  EXPECT_EQ(MarkOf(top), u"4");
  Leave();
  {
    ScopedMessageResponder quiet(mrOk);
    QString file = path;
    ASSERT_TRUE(DataForm->DBRestore(file)) << quiet.Texts().join(" | ").toStdString();
  }
  EXPECT_EQ(IniReadString(nk::WorkSettingsFile(), QStringLiteral("SYSTEM"), QStringLiteral("CurCheckNo"), QString()), u"4");

  Reopen(path);
  top = OpenLunchLine();
  ASSERT_GT(top, 0);
  ASSERT_EQ(MarkOf(top), u"4");
  ClickMark(top);  // the mark comes off
  EXPECT_EQ(MarkOf(top), u"0");
  ClickMark(top);  // and the click mark goes on
  EXPECT_EQ(MarkOf(top), u"4");
  Leave();
}

// "なし" takes the current line's mark off; a click in the check-mark column then sets the mark
// chosen before, as it did.
TEST_F(RegisterCheckMark, NoneClearsTheLineAndKeepsTheClickMark) {
  OpenWithLunch(DataSet(QStringLiteral("none.bts")));
  const int top = OpenLunchLine();
  ASSERT_GT(top, 0);
  EXPECT_TRUE(Choose("EditMenu", {"CheckOnMenu", "Check3OnMenu"}));
  EXPECT_EQ(MarkOf(top), u"3");
  EXPECT_TRUE(Choose("EditMenu", {"CheckOnMenu", "CheckOffMenu"}));
  EXPECT_EQ(MarkOf(top), u"0");
  ClickMark(top);
  EXPECT_EQ(MarkOf(top), u"3");
  Leave();
}

}  // namespace
}  // namespace nktest
