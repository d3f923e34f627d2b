#pragma once
// The dialogs of the investment folder over the trade fixture of the data tests: a data module on
// scratch tables with the small catalogue, and helpers that act on the running modal dialog the
// way a user does (typing, clicking, choosing in a pick list).
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>
#include <QTimer>

#include <functional>

#include "controls/PopList.h"
#include "invest/InvestCalls.h"
#include "platform/DrawGrid.h"
#include "store/Common.h"
#include "store/FuncsScreen.h"
#include "tests/common/TestSupport.h"
#include "tests/data/TradeFixture.h"

namespace nktest {

class InvestDialogTest : public TradeFixture {
 protected:
  void SetUp() override {
    TradeFixture::SetUp();
    nk::ResetInvestCalls();
    // A fund quoted per 10,000 units in yen, shown in the lists.
    BrandList->Add(QStringLiteral("20002\t日本株ファンド\tF02\t-1\tJP\t1\t4\t0"));
  }
  void TearDown() override {
    nk::ResetInvestCalls();
    TradeFixture::TearDown();
  }
};

// The dialog of type F in front (the running modal one).
template <typename F>
F* Front() {
  return qobject_cast<F*>(QApplication::activeModalWidget());
}

// Runs steps on the dialog of type F once its modal loop runs (and its show handling, which may
// pump events behind a wait box, has finished).
template <typename F>
void WhenShown(std::function<void(F&)> steps, int tries = 300) {
  QTimer::singleShot(tries == 300 ? 0 : 10, [steps, tries] {
    F* f = Front<F>();
    if (f == nullptr || !f->isVisible() || nk::WaitLevel() > 0) {
      if (tries > 0) {
        WhenShown<F>(steps, tries - 1);
        return;
      }
      ADD_FAILURE() << "no dialog in front";
      if (QWidget* w = QApplication::activeModalWidget()) w->close();
      return;
    }
    QApplication::setActiveWindow(f);
    QCoreApplication::processEvents();
    steps(*f);
  });
}

// The open pick list, or null.
inline TPopListForm* OpenPickList() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* p = qobject_cast<TPopListForm*>(w); p != nullptr && p->isVisible() && !p->IsClosing()) return p;
  return nullptr;
}

// Chooses line `row` of the open pick list by the arrow keys and Enter, from no highlighted line.
inline bool PickLine(int row) {
  TPopListForm* p = OpenPickList();
  if (p == nullptr) return false;
  for (int i = p->CurrentRow; i < row; ++i) QTest::keyClick(p->Grid, Qt::Key_Down);
  QTest::keyClick(p->Grid, Qt::Key_Return);
  QCoreApplication::processEvents();
  return true;
}

// Types text into a field: ASCII by keys, everything else as the input method commits it.
inline void TypeText(QWidget* w, const QString& text) {
  w->setFocus();
  for (QChar ch : text) {
    if (ch.unicode() < 0x80) {
      QTest::keyClicks(w, QString(ch));
    } else {
      QInputMethodEvent ev;
      ev.setCommitString(QString(ch));
      QCoreApplication::sendEvent(w, &ev);
    }
  }
}

// Clicks a button as the user does.
inline void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center()); }

}  // namespace nktest
