// The investment analysis's header row and the list's row above the grid in a window too narrow
// for their places: FrameResize puts every control where the wide window has it, then the
// controls on the left give way, so that no text stands over a control.
#include <QFontMetrics>
#include <QLabel>

#include <algorithm>

#include "controls/CompoEsCombo.h"
#include "controls/CompoEsControls.h"
#include "controls/EditEs.h"
#include "invest/InvView.h"

namespace nk {

int ComboFitWidth(const TComboEs& combo) {
  const QFontMetrics fm(combo.font());
  int text = 0;
  for (const QString& item : combo.MenuItems()) text = std::max(text, fm.horizontalAdvance(u' ' + item));
  // The caption starts 4 pixels in and ends before the button and its 1-pixel edge.
  return text + 4 + ComboButtonWidth(combo.height()) + 1 + 2;
}

}  // namespace nk

namespace {

int RightOf(const QWidget* w) { return w->x() + w->width(); }

}  // namespace

void TInvViewFrame::HeaderGiveWay(int a) {
  using nk::kInvGiveWayGap;
  const bool list = InvType == itHolder || InvType == itExpect || InvType == itReally;
  for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(HDateLabel),
                     static_cast<QWidget*>(HDateEdit), static_cast<QWidget*>(HDateBtn)})
    w->setVisible(true);
  Label2->setVisible(list);
  HelpBtn->setVisible(list);
  int dateLeft = HDateLabel->x();
  // Otherwise the date field would stand over the help link: the link gives way to the date.
  if (list && RightOf(HelpBtn) + kInvGiveWayGap > dateLeft) {
    Label2->hide();
    HelpBtn->hide();
  }
  if (RightOf(InvTypeCombo) + kInvGiveWayGap <= dateLeft) return;
  // Otherwise "評価日:" would stand over the combo: it narrows, then title, date label, date hide.
  const int fit = nk::ComboFitWidth(*InvTypeCombo);
  int comboX = InvTypeCombo->x();
  if (comboX + fit + kInvGiveWayGap > dateLeft) {
    Label1->hide();
    comboX = a + 2;
  }
  if (comboX + fit + kInvGiveWayGap > dateLeft) {
    HDateLabel->hide();
    dateLeft = HDateEdit->x();
  }
  if (comboX + fit + kInvGiveWayGap > dateLeft) {
    HDateEdit->hide();
    HDateBtn->hide();
    dateLeft = ReportBtn->x();
  }
  const int w = std::clamp(dateLeft - kInvGiveWayGap - comboX, 0, nk::kInvTypeComboWidth);
  InvTypeCombo->setGeometry(comboX, InvTypeCombo->y(), w, InvTypeCombo->height());
}

void TInvViewFrame::PanelRowGiveWay() {
  const int kindRight = RightOf(InvKindCombo) + nk::kInvGiveWayGap;
  // Otherwise the note, then the check box, would stand over the kind combo.
  CommentLabel->setVisible(CommentLabel->x() >= kindRight);
  BaseMTypeCheckBox->setVisible(BaseMTypeCheckBox->x() >= kindRight);
}
