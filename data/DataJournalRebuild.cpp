// Maintenance of the journal as a whole: renumbering the orders of every date.
//
// The order part of a key (characters 11-14) places a line among the lines of its date. Edits and
// deletes leave gaps; ActualReorder numbers each date's lines again "0000", "0001", ... in their
// present order. The new keys are collected on index 1 first and written on index 2 (by actual
// number), since rewriting keys of the index being walked would move the cursor.
#include "data/Journal.h"
#include "store/Common.h"
#include "store/Data.h"
#include "store/DataLifecycle.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"

#include <QCoreApplication>

namespace {

// The wait box over the disabled main window for one maintenance run, removed on every way out.
struct WaitBox {
  WaitBox() { ShowWaitMessage(QStringLiteral("Wait a moment.."), nk::LifecycleLinks().MainWindow); }
  ~WaitBox() {
    QCoreApplication::processEvents();
    HideWaitMessage();
  }
};

}  // namespace

void TDataForm::ActualReorder() {
  WaitBox wait;
  WorkList.clear();
  TActualTable& a = *ActualTable;
  {
    nk::OpenedTable open(a, 1);
    QString date;
    int count = 0;
    for (bool ok = a.First(); ok && !a.Eof(); ok = a.Next()) {
      const QString key = a.JKey();
      if (nk::KeyDate(key) != date) {
        date = nk::KeyDate(key);
        count = 0;
      }
      const QString order = nk::FormatNumber(count++, 4);
      if (nk::KeyOrder(key) != order) WorkList << date + order + nk::KeyActNo(key);
    }
  }
  nk::OpenedTable open(a, 2);
  for (const QString& entry : std::as_const(WorkList)) {
    if (!ActualExist(nk::KeyActNo(entry))) {
      WriteCheckLog(QStringLiteral("Order Reset : ActNo Error : ") + entry);
      ShowInfoMessage(QStringLiteral("Order Reset : ActNo Error"));
      continue;
    }
    a.Edit();
    a.SetJKey(entry);
    a.Post();
  }
}
