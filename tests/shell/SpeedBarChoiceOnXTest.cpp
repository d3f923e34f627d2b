// The speed bar's font size box on the X server, with a data set open in the money viewer (which
// enables the box) and the window's own font size command behind it: a click, a tap with the
// pointer resting on it or a press held 60 ms opens its list, which stays open, with no list open
// and with another window's pick list open (as the register's category list); the size chosen
// with the mouse is taken once and the viewer shows it.
#include <gtest/gtest.h>

#include <QTest>

#include "common/FieldPopupsOnX.h"
#include "common/UserInput.h"
#include "common/XServer.h"
#include "controls/CompoEsCombo.h"
#include "controls/EditEs.h"
#include "controls/PopList.h"
#include "store/Common.h"
#include "tests/shell/FileMenuFixture.h"

namespace nktest {
namespace {

class SpeedBarChoiceOnX : public FileMenuTest {};

TEST_F(SpeedBarChoiceOnX, TheFontSizeBoxOpensItsListAndTakesOneChoice) {
  if (!OnXServer()) {
    ExpectPassesOnXServer(QStringLiteral("SpeedBarChoiceOnX.*"));
    return;
  }
  const QString file = DataSet(QStringLiteral("fonts.bts"));
  MakeWindow();
  form->setGeometry(100, 80, 700, 500);
  OpenInWindow(file);
  TComboEs* box = form->FontSizeCombo;
  ASSERT_TRUE(box->isVisible());
  ASSERT_TRUE(box->isEnabled()) << "the money viewer enables the font size box";
  int chosen = 0;
  const auto sizeChosen = box->OnSelected;
  box->OnSelected = [&, sizeChosen](QObject* s, int i) {
    ++chosen;
    sizeChosen(s, i);
  };
  // Another window with a field whose pick list opens below it, clear of the speed bar.
  QWidget other;
  other.setWindowTitle(QStringLiteral("出納帳"));
  other.setGeometry(300, 500, 300, 200);
  auto* field = new TEditEs(&other);
  field->setGeometry(10, 10, 120, 22);
  other.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&other, kWindowWaitMs));
  const QPoint rest = form->mapToGlobal(QPoint(form->width() - 30, form->height() - 30));
  int cases = 0;
  for (const FieldPopupCase& c : kFieldPopupOpenings) {
    if (c.open == PopupOpen::Down) continue;  // a choice box opens by the mouse
    SCOPED_TRACE(c.name);
    ++cases;
    form->FontSizeComboSelected(4);  // back to 100 %, as the View menu sets it
    ASSERT_EQ(FontSize, 10);
    ASSERT_TRUE(nktest::ActivateOnServer(form.get())) << "the window did not become active on the X server";
    ExpectChoiceBoxOpensAndTakesOneChoice(
        box, c, rest,
        [&] {
          ExecutePopList(field, {"食費", "交通費", "雑費"}, 0, [](QObject*, int) { ADD_FAILURE() << "a choice from the list"; },
                         nullptr, false);
        },
        chosen);
    EXPECT_EQ(box->Caption(), QStringLiteral("70 %"));
    EXPECT_EQ(FontSize, 7) << "the size chosen reaches the viewer";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_EQ(chosen, cases);
}

}  // namespace
}  // namespace nktest
