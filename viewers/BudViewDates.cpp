// The budget viewer's period buttons: their right-click menus and the button released with Ctrl.
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>

#include "controls/CompoEsControls.h"
#include "data/Periods.h"
#include "store/Common.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "viewers/BudView.h"
#include "viewers/ViewerPeriods.h"

void TBudViewFrame::MakeDateMenus() {
  PrevDatePopMenu = new QMenu(this);
  PrevDatePopMenu->setObjectName(QStringLiteral("PrevDatePopMenu"));
  NextDatePopMenu = new QMenu(this);
  NextDatePopMenu->setObjectName(QStringLiteral("NextDatePopMenu"));
  for (bool next : {false, true}) {
    QMenu* menu = next ? NextDatePopMenu : PrevDatePopMenu;
    menu->addAction(next ? QStringLiteral("翌月") : QStringLiteral("前月"), this, [this, next] { DateMenuClick(next, false); });
    menu->addAction(next ? QStringLiteral("翌年") : QStringLiteral("前年"), this, [this, next] { DateMenuClick(next, true); });
    connect(menu, &QMenu::aboutToShow, this, [this, next] { DateMenuPopup(next); });
  }
  for (TSpeedButtonEs* b : {PrevDateBtn, NextDateBtn}) b->installEventFilter(this);
}

// "前月"/"翌月" only in the year view (a month is one column there); "前年"/"翌年" in every unit.
void TBudViewFrame::DateMenuPopup(bool Next) {
  const QList<QAction*> items = (Next ? NextDatePopMenu : PrevDatePopMenu)->actions();
  if (items.size() < 2) return;
  items[0]->setEnabled(DispUnit == duYearly);
  items[1]->setEnabled(true);
}

// One column in the year view and one year in the others act as the button; a year in the year
// view moves the whole fiscal year (forward also past the data, to plan ahead, up to the year that
// holds 2099/12; back not before the first year).
void TBudViewFrame::DateMenuClick(bool Next, bool Year) {
  if (!Year || DispUnit != duYearly) {
    if (Next) NextDateClick();
    else PrevDateClick();
    return;
  }
  ClearUndoInfo();
  if (Next) {
    if (!NextYearAllowed()) return;  // no fiscal year from 2100 on
    NextDateBtn->setEnabled(false);
  } else {
    if (DateL[0] <= SystemStartDate) return;
    PrevDateBtn->setEnabled(false);
  }
  ViewDate = GetPeriodDate(duYearly, Next ? 1 : -1, ViewDate);
  DateChange();
  Refill();
  DatePaintBox->update();
  UpdateDateButtons();
}

void TBudViewFrame::DateBtnMouseUp(bool Next, TShiftState Shift) {
  if (Shift & ssCtrl) DateMenuClick(Next, true);
  else if (Next) NextDateClick();
  else PrevDateClick();
}

// A left release inside an enabled button acts with the keys held then; a right click opens the
// button's menu and goes no further (the title panel's mode menu is not for the buttons).
bool TBudViewFrame::DateBtnEvent(QObject* Watched, QEvent* Event) {
  if (Watched != PrevDateBtn && Watched != NextDateBtn) return false;
  auto* b = static_cast<TSpeedButtonEs*>(Watched);
  const QEvent::Type t = Event->type();
  if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonRelease && t != QEvent::MouseButtonDblClick) return false;
  auto* me = static_cast<QMouseEvent*>(Event);
  if (me->button() == Qt::RightButton) {
    // A disabled button takes no click, so it opens no menu either.
    if (t == QEvent::MouseButtonRelease && b->isEnabled())
      (b == PrevDateBtn ? PrevDatePopMenu : NextDatePopMenu)->popup(me->globalPosition().toPoint());
    return true;
  }
  if (t != QEvent::MouseButtonRelease || me->button() != Qt::LeftButton) return false;
  if (!b->rect().contains(me->position().toPoint()) || !b->isEnabled()) return false;
  b->setDown(false);
  DateBtnMouseUp(b == NextDateBtn, nk::ShiftStateOf(me->modifiers()));
  return true;
}
