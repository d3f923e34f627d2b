#pragma once
// The master-data dialogs of entry/ over the journal fixture of the data tests (a data module on
// scratch tables with the small catalogue), and helpers that act on the running modal dialog the
// way a user does: clicking boxes and buttons, typing, answering nested dialogs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>

#include "controls/ShutGrid.h"
#include "entry/EntryCalls.h"
#include "platform/MessageDlg.h"
#include "store/DataLifecycle.h"
#include "tests/common/TestSupport.h"
#include "tests/data/JournalFixture.h"

namespace nktest {

class EntryDialogTest : public JournalTest {
 protected:
  void SetUp() override {
    JournalTest::SetUp();
    form_->LoanTable->CreateTable();
    NotesOrder = 0;
    ClassOrder = 0;
    DataChanged = false;
    nk::EntryServices() = nk::EntryCalls();
  }
  void TearDown() override {
    nk::EntryServices() = nk::EntryCalls();
    JournalTest::TearDown();
  }
};

// The dialog of type F in front.
template <typename F>
F* Front() {
  return qobject_cast<F*>(QApplication::activeModalWidget());
}

// Runs steps on the dialog of type F once its modal loop runs.
template <typename F>
void WhenShown(std::function<void(F&)> steps, int tries = 300) {
  QTimer::singleShot(tries == 300 ? 0 : 10, [steps, tries] {
    F* f = Front<F>();
    if (f == nullptr || !f->isVisible()) {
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

inline void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center()); }

// Replaces a field's text as the user does: select all, then type (non-ASCII through the input
// method).
inline void TypeInto(QLineEdit* w, const QString& text) {
  w->setFocus();
  w->selectAll();
  QTest::keyClick(w, Qt::Key_Delete);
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

// The grid row of list line `index` of a check-list frame, scrolled into view; -1 when hidden.
inline int ShowLine(TShutGridFrame* f, int index) {
  for (size_t r = 0; r < f->IndexList.size(); ++r)
    if (f->IndexList[r] == index) {
      const int row = static_cast<int>(r);
      const int fixed = f->Grid->FixedRows();  // the title row, when the list has one
      const int visible = nk::ShutGridFitRows(f->height()) - fixed;
      if (row < f->Grid->TopRow() || row >= f->Grid->TopRow() + visible) f->Grid->SetTopRow(std::max(fixed, row - 1));
      return row;
    }
  return -1;
}

// A click on the check box (x 5) or the text (x 80) of list line `index`.
inline void ClickLine(TShutGridFrame* f, int index, int x) {
  const int row = ShowLine(f, index);
  ASSERT_GE(row, 0) << "line " << index << " is not shown";
  const TRect r = f->Grid->CellRect(0, row);
  QTest::mouseClick(f->Grid->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(r.Left + x, r.Top + 10));
  QCoreApplication::processEvents();
}
inline void ClickBox(TShutGridFrame* f, int index) { ClickLine(f, index, 5); }

// The index of the line whose first field holds code at characters 3 to 10.
inline int LineOfCode(const QStringList& list, const QString& code) {
  for (int i = 0; i < list.size(); ++i)
    if (list[i].mid(2, 8) == code) return i;
  return -1;
}

// Saves the widget's picture into the folder NK_SHOT_DIR names (nothing when unset), to look at.
inline void Shot(QWidget* w, const QString& name) {
  const QString dir = qEnvironmentVariable("NK_SHOT_DIR");
  if (!dir.isEmpty()) w->grab().save(dir + QLatin1Char('/') + name);
}

}  // namespace nktest
