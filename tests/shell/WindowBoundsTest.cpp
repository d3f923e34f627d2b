// The main window's normal bounds once a data set is open: reading the data set's settings
// detaches the window's own resize handler for good, and the money viewer's layout takes the
// bounds instead, so a resize while another view is shown is not what the window keeps.
#include <QApplication>

#include "shell/MainForm.h"
#include "store/TypeDef.h"
#include "tests/shell/FileMenuFixture.h"

namespace nktest {
namespace {

TEST_F(FileMenuTest, OnceADataSetIsOpenTheBoundsAreThoseOfTheMoneyViewersLayout) {
  const QString a = DataSet("a.bts");
  MakeWindow();
  const auto resize = [this](int w, int h) {
    form->resize(w, h);
    QApplication::processEvents();
    return nk::FormBoundsText(form->geometry());
  };
  // No data set yet: the window's own handler takes each resize.
  const QString first = resize(780, 580);
  EXPECT_EQ(MainFormBounds, first);
  OpenInWindow(a);
  ASSERT_EQ(ViewType, vtBase);
  const QString opened = resize(800, 600);
  EXPECT_EQ(MainFormBounds, opened) << "the viewer's layout ran";

  form->FrameTypeChange(ftViewer, vtInfo);
  QApplication::processEvents();
  const QString elsewhere = resize(700, 500);
  EXPECT_EQ(MainFormBounds, opened) << "a resize while today's status is shown";

  form->FrameTypeChange(ftViewer, vtBase);
  QApplication::processEvents();
  EXPECT_EQ(MainFormBounds, elsewhere) << "the viewer laid out for the size it shows at";
  EXPECT_EQ(MainFormBounds, resize(760, 520));
}

// A move changes no layout, yet the window's place is part of its normal bounds: a window
// moved and then maximized comes back where it was moved to, at the size the viewer laid out
// for, whatever view is shown at the move.
TEST_F(FileMenuTest, OnceADataSetIsOpenAMoveStillTakesTheWindowsPlace) {
  const QString a = DataSet("a.bts");
  MakeWindow();
  OpenInWindow(a);
  ASSERT_EQ(ViewType, vtBase);
  form->resize(800, 600);
  QApplication::processEvents();
  const QRect laidOut = form->geometry();
  ASSERT_EQ(MainFormBounds, nk::FormBoundsText(laidOut));
  for (const TViewType view : {vtBase, vtInfo}) {
    SCOPED_TRACE(int(view));
    form->FrameTypeChange(ftViewer, view);
    QApplication::processEvents();
    const QPoint to = form->pos() + QPoint(37, 23);
    form->move(to);
    QApplication::processEvents();
    ASSERT_EQ(form->pos(), to);
    EXPECT_EQ(MainFormBounds, nk::FormBoundsText(QRect(form->geometry().topLeft(), laidOut.size())));
  }
}

}  // namespace
}  // namespace nktest
