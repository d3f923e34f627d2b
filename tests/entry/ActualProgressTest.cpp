// A long register shows the progress window while the rows below a deleted line move up (only
// when 100 rows or more move) and while its lines are handed to the report library (one step
// per grid row).
#include "tests/entry/ActualFixture.h"

#include "controls/ProgBar.h"
#include "data/ReportRequest.h"

#include <QMenu>
#include <QPointer>

namespace nktest {
namespace {

// Records the caption of every progress window that appears.
class ProgressWindows : public QObject {
 public:
  ProgressWindows() { qApp->installEventFilter(this); }
  ~ProgressWindows() override { qApp->removeEventFilter(this); }
  QStringList captions;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show)
      if (auto* form = qobject_cast<TProgBarForm*>(watched)) captions << form->windowTitle();
    return false;
  }
};

class ActualProgressTest : public ActualFrameTest {
 protected:
  void SetUp() override {
    ActualFrameTest::SetUp();
    nk::ReportLibraryServices().Call = [this](nk::ReportLibrary, intptr_t, QString&) {
      ++calls;
      return 0;
    };
  }
  void TearDown() override {
    nk::ResetReportLibraryCalls();
    ActualFrameTest::TearDown();
  }
  // Presses the delete button of the line whose first row is Top.
  void DeleteLine(int top) {
    frame_->SelectLine(top, false);
    frame_->GridTopRowSet(1, top);
    Run({[&] {
      const TRect r = frame_->Grid->CellRect(6, top + 1);
      ASSERT_FALSE(r.IsEmpty());
      UserClick(frame_->Grid->viewport(), QPoint(r.Left + 3, (r.Top + r.Bottom) / 2));
    }});
  }
  int calls = 0;
};

TEST_F(ActualProgressTest, LongRegisterShowsRowMovesAndTheReportHandOff) {
  ScopedMessageResponder boxes;
  for (int i = 0; i < 120; ++i)
    Store(Line(QStringLiteral("2024/05/%1").arg(1 + i % 28, 2, 10, QLatin1Char('0')), u"1A000001"_qs, u"7A000001"_qs,
               -(100 + i)));
  Open();
  ASSERT_GT(frame_->Grid->RowCount(), 250);

  const QString shifting = QStringLiteral("削除したデータの行を詰めています。　しばらくお待ちください。");
  struct Case {
    const char* name;
    bool nearTop;  // the first stored line, else the last one
    bool window;
  } cases[] = {
      {"first line: every row below moves", true, true},
      {"last stored line: only the new line moves", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int rows = frame_->Grid->RowCount();
    const int top = c.nearTop ? 3 : rows - 4;  // row 1 holds the opening line, rows - 2 the new one
    ASSERT_FALSE(IsZeroText(frame_->Grid->Cells(0, top)));
    const int moving = rows - (top + 2);
    ProgressWindows windows;
    DeleteLine(top);
    EXPECT_EQ(frame_->Grid->RowCount(), rows - 2);
    EXPECT_EQ(windows.captions, c.window ? QStringList{shifting} : QStringList());
    if (c.window) {
      EXPECT_GE(moving, 100);
      EXPECT_EQ(nk::ProgBarProgress().DoneCount, moving);
      EXPECT_DOUBLE_EQ(nk::ProgBarProgress().StepSize * 100, moving);
    }
  }

  // The report: one step per grid row below the title.
  ProgressWindows windows;
  UserClick(frame_->ReportBtn);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(windows.captions, QStringList{QStringLiteral("データを転送しています。　　しばらくお待ちください。")});
  const int gridRows = frame_->Grid->RowCount() - 1;
  EXPECT_EQ(nk::ProgBarProgress().DoneCount, gridRows);
  EXPECT_DOUBLE_EQ(nk::ProgBarProgress().StepSize * 100, gridRows);
  EXPECT_EQ(nk::ProgBarWindow(), nullptr);
  EXPECT_TRUE(frame_->isEnabled());
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'|').toStdString();
}

// Every step that disables the register around its work (and opens the progress window for a
// long register) gives the keys back to the register afterwards: disabling the frame sends them
// to the next control of the window (here the line edit above the register), where typing would
// land once the work is done.
TEST_F(ActualProgressTest, EveryLongStepGivesTheKeysBackToTheRegister) {
  auto centre = [this](int c, int r) { return frame_->Grid->CellRect(c, r).ToQRect().center(); };
  // The first stored line below the opening line, in view.
  const int top = 3;
  auto lineMenu = [&] { UserClick(frame_->Grid->viewport(), centre(0, top), Qt::RightButton); };
  auto pressOut = [&] { UserClick(frame_->Grid->viewport(), centre(5, top)); };  // the editor on the out amount
  auto clearOut = [&] {
    ASSERT_EQ(frame_->EditCol, 5);
    UserKey(QApplication::focusWidget(), Qt::Key_Delete);  // the editor comes with its text selected
  };
  auto markAll = [&] { ChooseMenu("AllLineCheck2OnPopMenu"); };
  struct Case {
    const char* name;
    std::vector<std::function<void()>> steps;
    size_t work;  // the step that starts the work
    bool sameHolder;  // the control that had the keys has them again, else the grid or the editor
  } cases[] = {
      {"a cleared line left by a click on another line",
       {pressOut, clearOut, [&] { UserClick(frame_->Grid->viewport(), centre(1, top + 4)); }}, 2, true},
      {"a cleared line moved down by Ctrl+Down",
       {pressOut, clearOut, [&] { UserKey(QApplication::focusWidget(), Qt::Key_Down, Qt::ControlModifier); }}, 2, false},
      {"line cut from the menu", {lineMenu, [&] { ChooseMenu("LineCutPopMenu"); }}, 1, false},
      {"all lines marked", {lineMenu, [&] { ChooseMenu("AllLineCheckOnPopMenu"); }, markAll}, 1, false},
      {"all marks cleared",
       {lineMenu, [&] { ChooseMenu("AllLineCheckOnPopMenu"); }, markAll, lineMenu,
        [&] { ChooseMenu("AllLineCheckOffPopMenu"); }, [&] { ChooseMenu("AllLineCheck0OffPopMenu"); }},
       4, false},
      {"category of all lines changed",
       {lineMenu, [&] { ChooseMenu("AllLineCatRepPopMenu"); }, [&] { ChooseCode(u"7A800000"_qs); }}, 1, false},
      // The main window's Edit menu offers the deletion of all lines and calls the frame for it.
      {"all lines deleted", {pressOut, [&] { frame_->AllLineCutPopMenuClick(); }}, 1, false},
      {"report", {[&] { UserClick(frame_->Grid->viewport(), centre(1, top)); }, [&] { UserClick(frame_->ReportBtn); }}, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    for (int i = 0; i < 60; ++i)
      Store(Line(QStringLiteral("2024/05/%1").arg(1 + i % 28, 2, 10, QLatin1Char('0')), u"1A000001"_qs, u"7A000001"_qs,
                 -(100 + i)));
    ScopedMessageResponder boxes(mrYes);
    Open();
    frame_->GridTopRowSet(1, top);
    QPointer<QWidget> holder;
    QPointer<QWidget> after;
    std::vector<std::function<void()>> steps = c.steps;
    steps.insert(steps.begin() + static_cast<std::ptrdiff_t>(c.work), [&] { holder = QApplication::focusWidget(); });
    steps.push_back([] {});
    steps.push_back([&] { after = QApplication::focusWidget(); });
    Run(steps);
    EXPECT_TRUE(holder);
    EXPECT_TRUE(frame_->isEnabled());
    const bool inRegister = after == frame_->Grid || (after == frame_->Edit && frame_->Panel->isVisible());
    EXPECT_TRUE(inRegister) << (after ? after->metaObject()->className() : "nothing") << " "
                            << (after ? after->objectName().toStdString() : std::string());
    if (c.sameHolder) EXPECT_EQ(after, holder);
  }
}

}  // namespace
}  // namespace nktest
