#pragma once
// A report window's group label edited in place as a user does (a click on it, letters typed,
// Enter), and the preview left with its back button: the steps the group label windows share.
#include <QString>
#include <QTimer>

#include "common/UserInput.h"
#include "controls/EditEs.h"
#include "print/EditLabel.h"
#include "reports/frame/PreviewForm.h"
#include "reports/frame/ReportForm.h"

namespace nktest {

// Clicks the label, types Letters (a to z) over its text into the editor and leaves it with Enter.
inline void EditLabelInPlace(nk::repo::TReportForm* form, TEditLabelEs* label, const QString& letters) {
  UserClick(label, QPoint(4, label->height() / 2));
  UserKey(form->LabelEdit, Qt::Key_Home);
  UserKey(form->LabelEdit, Qt::Key_End, Qt::ShiftModifier);
  for (QChar c : letters) UserKey(form->LabelEdit, Qt::Key_A + (c.unicode() - u'a'));
  UserKey(form->LabelEdit, Qt::Key_Return);
}

// Opens the preview with the window's button and goes back from it with the preview's back button
// once it shows (it runs its own loop inside the window's). The window's next step runs after.
inline void PreviewAndBack(nk::repo::TReportForm* form) {
  auto* poll = new QTimer(form);
  QObject::connect(poll, &QTimer::timeout, poll, [poll] {
    if (nk::repo::PreviewForm == nullptr || !nk::repo::PreviewForm->isVisible()) return;
    poll->stop();
    UserClick(nk::repo::PreviewForm->FormBtn);
    poll->deleteLater();
  });
  poll->start(20);
  UserClick(form->PreviewBtn);
}

}  // namespace nktest
