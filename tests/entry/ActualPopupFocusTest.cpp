// The register on an X server with a window manager: a calendar or calculator opened from a cell
// with the editor's button and closed without a choice, by Esc or because another program's
// window took the focus. Back in the register, typed keys reach the cell's editor without a click.
#include <QProcess>

#include "controls/CompoEsPopup.h"
#include "tests/common/XServer.h"
#include "tests/entry/ActualFixture.h"

namespace nktest {
namespace {

class ActualPopupOnXTest : public ActualFrameTest {
 protected:
  void SetUp() override {
    ActualFrameTest::SetUp();
    nk::CreateSharedPopups();
  }
  // A real click at `pos` of `w`, through the X server.
  static void XClick(QWidget* w, QPoint pos) {
    const QPoint at = w->mapToGlobal(pos);
    XDoTool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y()), "click", "1"});
  }
};

TEST_F(ActualPopupOnXTest, ACellKeepsTheKeysAfterItsPopUpClosedWithoutAChoice) {
  if (!OnXServer()) {
    ExpectPassesOnXServer(QStringLiteral("ActualPopupOnXTest.*"));
    return;
  }
  ScopedMessageResponder boxes;
  Open();
  int top = -1;
  for (int r = 1; r < frame_->Grid->RowCount(); r += 2)
    if (frame_->Grid->Cells(1, r) == u"2024/05/07") top = r;
  ASSERT_GT(top, 0);
  struct Case {
    const char* what;
    int col;             // the cell whose editor's button opens the pop-up
    bool otherProgram;   // closed by another program taking the focus, else by Esc
    const char* key;     // typed once back in the register
    QString typed;       // what the editor then holds
  } cases[] = {
      {"calculator of the out column, another program", 5, true, "7", u"7"_qs},
      {"calendar of the date, another program", 1, true, "2", u"2"_qs},
      {"calculator of the out column, Esc", 5, false, "7", u"7"_qs},
      {"calendar of the date, Esc", 1, false, "2", u"2"_qs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(QTest::qWaitForWindowActive(host_.get(), kWindowWaitMs));
    const QPoint cell = frame_->Grid->CellRect(c.col, top).ToQRect().center();
    XClick(frame_->Grid->viewport(), cell);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return frame_->Panel->isVisible() && frame_->EditCol == c.col && frame_->Edit->hasFocus(); },
        kWindowWaitMs));
    const QString shown = frame_->Edit->text();
    // While the pop-up runs, another program maps a window, and the window manager gives it the
    // focus; or the user presses Esc. The pop-up closes without a choice.
    QProcess program;
    bool opened = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (opened || OpenPopup() == nullptr) return;
      opened = true;
      if (c.otherProgram) StartOtherProgram(program);
      else XDoTool({"key", "Escape"});
    });
    watch.start(10);
    XClick(frame_->Btn, frame_->Btn->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened && OpenPopup() == nullptr; }, kWindowWaitMs)) << "the pop-up opened";
    watch.stop();
    if (c.otherProgram) {
      ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::applicationState() != Qt::ApplicationActive; },
                                  kWindowWaitMs))
          << program.readAllStandardError().toStdString();
      // The user comes back through the window manager.
      XDoTool({"windowactivate", "--sync", QString::number(host_->winId())});
    }
    ASSERT_TRUE(QTest::qWaitForWindowActive(host_.get(), kWindowWaitMs));
    frame_->Edit->selectAll();
    XDoTool({"key", c.key});
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame_->Edit->text() == c.typed; }, kWindowWaitMs))
        << "the keys reached "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "no widget");
    if (c.otherProgram) {
      program.closeWriteChannel();
      if (!program.waitForFinished(10000)) program.kill();
    }
    frame_->Edit->setText(shown);  // the line stays as it was when the next cell is clicked
  }
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'\n').toStdString();
}

}  // namespace
}  // namespace nktest
