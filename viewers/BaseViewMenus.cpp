// TBaseViewFrame: the context menus (account, category, total mode, sizes, previous and next
// date), the previous and next buttons, the rokuyo switch, the diary buttons of the date header
// and the balance-graph panel.
#include <QActionGroup>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>

#include <algorithm>

#include "controls/CompoEsCombo.h"
#include "controls/TStringListEs.h"
#include "data/MasterListLinks.h"
#include "data/Periods.h"
#include "store/Common.h"
#include "store/Data.h"
#include "store/DataLifecycle.h"
#include "store/FuncsScreen.h"
#include "viewers/BaseView.h"
#include "viewers/BaseViewCalls.h"
#include "viewers/BaseViewCells.h"
#include "viewers/Diary.h"
#include "viewers/GraphTip.h"
#include "viewers/ViewerRules.h"
#include "viewers/ViewerPeriods.h"

namespace {


// Builds the frame's popup menus once and brings each one up to date just before it shows, so that
// captions, marks and greyed items follow the selected row, the unit and the period on view.
// BuildMenus has to run first, because the popup handlers look items up by the object names it
// gives. Work that belongs outside the frame goes through the hooks of nk::BaseViewServices(),
// each tested before it is called. A change of period sets ViewDate, then calls DateChange, then
// hands ColDates to the data form. The mouse handlers of the date header and the graph panel keep
// hover and drag state between events.
QAction* Item(QMenu* menu, const char* name, const QString& caption, int tag = 0) {
  QAction* a = menu->addAction(caption);
  a->setObjectName(QLatin1String(name));
  a->setData(tag);
  return a;
}

// Looks through the menu's children first, then through its action list and down into submenus. An
// unknown name gives null, and the callers here use the result directly, so a name looked up must
// match one set in BuildMenus.
QAction* Find(QMenu* menu, const QString& name) {
  for (QAction* a : menu->findChildren<QAction*>())
    if (a->objectName() == name) return a;
  for (QAction* a : menu->actions()) {
    if (a->objectName() == name) return a;
    if (a->menu() != nullptr)
      if (QAction* b = Find(a->menu(), name)) return b;
  }
  return nullptr;
}

// The position of a caption is also its bit number in TotalMode, so the order has to stay in step
// with the column kinds that TotalArrowAt turns into item numbers.
const char* const kTotalCaptions[] = {"合計", "月計", "予算", "予算差", "予算％"};

}  // namespace

// The menus get the frame as parent and live as long as it does. PrevDateBtn and NextDateBtn must
// exist already, and a second call would connect their signals twice.
void TBaseViewFrame::BuildMenus() {
  AccountPopMenu = new QMenu(this);
  AccountPopMenu->setObjectName(QStringLiteral("AccountPopMenu"));
  Item(AccountPopMenu, "AccAddPopMenu", QStringLiteral("アカウントの新規登録．．．"));
  Item(AccountPopMenu, "AccRepPopMenu", QStringLiteral("アカウントの変更．．．"));
  Item(AccountPopMenu, "AccDelPopMenu", QStringLiteral("アカウントの削除．．．"));
  QMenu* accPos = AccountPopMenu->addMenu(QStringLiteral("アカウントの位置変更"));
  // The name goes on the submenu's entry in its parent, not on the submenu, because the popup
  // handlers set the text and enabled state of that entry.
  accPos->menuAction()->setObjectName(QStringLiteral("AccPosPopMenu"));
  CategoryPopMenu = new QMenu(this);
  CategoryPopMenu->setObjectName(QStringLiteral("CategoryPopMenu"));
  Item(CategoryPopMenu, "CatAddPopMenu", QStringLiteral("カテゴリーの新規登録．．．"));
  Item(CategoryPopMenu, "CatRepPopMenu", QStringLiteral("カテゴリーの変更．．．"));
  Item(CategoryPopMenu, "CatDelPopMenu", QStringLiteral("カテゴリーの削除．．．"));
  QMenu* catPos = CategoryPopMenu->addMenu(QStringLiteral("カテゴリーの位置変更"));
  catPos->menuAction()->setObjectName(QStringLiteral("CatPosPopMenu"));
  for (QMenu* pos : {accPos, catPos}) {
    // The prefix keeps the two sets of names apart: the first item becomes AccPosUpPopMenu in one
    // menu and CatPosUpPopMenu in the other.
    const QString prefix = pos == accPos ? QStringLiteral("Acc") : QStringLiteral("Cat");
    const std::pair<const char*, int> items[] = {{"PosUpPopMenu", Qt::Key_Up}, {"PosDownPopMenu", Qt::Key_Down},
                                                 {"LevelUpPopMenu", Qt::Key_Left}, {"LevelDownPopMenu", Qt::Key_Right}};
    const char* const captions[] = {"行を上げる", "行を下げる", "レベルを上げる", "レベルを下げる"};
    for (int i = 0; i < 4; ++i) {
      QAction* a = pos->addAction(QString::fromUtf8(captions[i]));
      a->setObjectName(prefix + QLatin1String(items[i].first));
      const int key = items[i].second;
      // MoveSelectedRow is given Qt key codes here, while UpdatePositionItems asks PosChangeCheck
      // with the kVk codes. A new direction needs an entry in both tables.
      connect(a, &QAction::triggered, this, [this, key] { MoveSelectedRow(key); });
    }
  }
  AccountPopMenu->addSeparator();
  Item(AccountPopMenu, "AccMovPopMenu", QStringLiteral("銘柄アカウントを銘柄整理へ移動する"));
  // The commands go to the main window's items of the same name.
  const std::pair<const char*, const char*> commands[] = {{"AccRepPopMenu", "AccRepMenu"}, {"AccDelPopMenu", "AccDelMenu"},
                                                          {"AccMovPopMenu", "AccMovMenu"}, {"CatRepPopMenu", "CatRepMenu"},
                                                          {"CatDelPopMenu", "CatDelMenu"}};
  for (const auto& [mine, theirs] : commands) {
    QMenu* menu = QByteArray(mine).startsWith("Acc") ? AccountPopMenu : CategoryPopMenu;
    const QString target = QLatin1String(theirs);
    connect(Find(menu, QLatin1String(mine)), &QAction::triggered, this, [target] {
      // The hooks are fetched at each click instead of being captured, so those in force at that
      // moment are used. Without RunCommand the click does nothing.
      const nk::BaseViewCalls& calls = nk::BaseViewServices();
      if (calls.RunCommand) calls.RunCommand(target);
    });
  }
  for (QMenu* menu : {AccountPopMenu, CategoryPopMenu}) {
    QAction* add = Find(menu, menu == AccountPopMenu ? QStringLiteral("AccAddPopMenu") : QStringLiteral("CatAddPopMenu"));
    connect(add, &QAction::triggered, this, [add] {
      const nk::BaseViewCalls& calls = nk::BaseViewServices();
      // The add entries have no fixed target. The popup handlers store the command for the
      // selected row in this property, and an empty one makes the click do nothing.
      const QString target = add->property("command").toString();
      if (calls.RunCommand && !target.isEmpty()) calls.RunCommand(target);
    });
  }

  TotalModePopMenu = new QMenu(this);
  TotalModePopMenu->setObjectName(QStringLiteral("TotalModePopMenu"));
  for (int i = 0; i < 5; ++i) {
    // The temporary byte array lives until the call returns, and Item copies the name into a
    // QString, so the pointer is not needed afterwards.
    TotalModeItems[i] = Item(TotalModePopMenu, QStringLiteral("TotalMode%1PopMenu").arg(i).toLatin1().constData(),
                             QString::fromUtf8(kTotalCaptions[i]) + QStringLiteral("を表示する"), i);
    connect(TotalModeItems[i], &QAction::triggered, this, [this, i] { TotalModePopMenuClick(i); });
  }

  SizePopMenu = new QMenu(this);
  SizePopMenu->setObjectName(QStringLiteral("SizePopMenu"));
  QMenu* accLen = SizePopMenu->addMenu(QStringLiteral("口座名の表示文字数"));
  accLen->menuAction()->setObjectName(QStringLiteral("AccLenPopMenu"));
  // Radio items, one group per submenu: the menu draws them with radio marks.
  auto* accGroup = new QActionGroup(accLen);
  for (int tag : {4, 6, 8, 10, 12, 14, 16, 18, 20}) {
    // The tag is the width handed to AccLenMenuClick and also part of the name. The field width of
    // 2 pads the single digits, so 4 lines up under 10.
    QAction* a = Item(accLen, QStringLiteral("AccLen%1PopMenu").arg(tag).toLatin1().constData(), QStringLiteral("%1 文字").arg(tag, 2), tag);
    a->setCheckable(true);
    accGroup->addAction(a);
    // "14 文字" acts like its neighbours (the width by its tag).
    connect(a, &QAction::triggered, this, [tag] {
      const nk::BaseViewCalls& calls = nk::BaseViewServices();
      if (calls.AccLenMenuClick) calls.AccLenMenuClick(tag);
    });
  }
  QAction* accAuto = Item(SizePopMenu, "AccLenAutoPopMenu", QStringLiteral("口座名の文字数を自動調整する"));
  accAuto->setVisible(false);
  connect(accAuto, &QAction::triggered, this, [] {
    const nk::BaseViewCalls& calls = nk::BaseViewServices();
    // A value of -1 asks for the automatic width, where the radio items pass their tag.
    if (calls.AccLenMenuClick) calls.AccLenMenuClick(-1);
  });
  QMenu* fldLen = SizePopMenu->addMenu(QStringLiteral("金額の表示桁数"));
  fldLen->menuAction()->setObjectName(QStringLiteral("FldLenPopMenu"));
  // The first number is the caption, the second the tag passed on. The tag equals the length of
  // the amount written with thousands commas: 7 digits give 9, as in 1,234,567, and 10 digits give
  // 13.
  const std::pair<int, int> fld[] = {{4, 5}, {5, 6}, {6, 7}, {7, 9}, {8, 10}, {9, 11}, {10, 13}, {11, 14}, {12, 15}};
  auto* fldGroup = new QActionGroup(fldLen);
  for (const auto& [digits, tag] : fld) {
    QAction* a = Item(fldLen, QStringLiteral("FldLen%1PopMenu").arg(tag).toLatin1().constData(), QStringLiteral("%1 桁").arg(digits), tag);
    a->setCheckable(true);
    fldGroup->addAction(a);
    const int t = tag;
    connect(a, &QAction::triggered, this, [t] {
      const nk::BaseViewCalls& calls = nk::BaseViewServices();
      if (calls.FldLenMenuClick) calls.FldLenMenuClick(t);
    });
  }
  QAction* fldAuto = Item(SizePopMenu, "FldLenAutoPopMenu", QStringLiteral("金額の桁数を自動調整する"));
  connect(fldAuto, &QAction::triggered, this, [] {
    const nk::BaseViewCalls& calls = nk::BaseViewServices();
    if (calls.FldLenMenuClick) calls.FldLenMenuClick(-1);
  });

  // Day, week, month, year: the position is the item number that DateMenuClick, OneColumnItem and
  // the table in DateMenuPopup work with, so these must change together.
  const char* const prev[] = {"前日", "前週", "前月", "前年"};
  const char* const next[] = {"翌日", "翌週", "翌月", "翌年"};
  PrevDatePopMenu = new QMenu(this);
  PrevDatePopMenu->setObjectName(QStringLiteral("PrevDatePopMenu"));
  NextDatePopMenu = new QMenu(this);
  NextDatePopMenu->setObjectName(QStringLiteral("NextDatePopMenu"));
  for (int i = 0; i < 4; ++i) {
    connect(Item(PrevDatePopMenu, "", QString::fromUtf8(prev[i]), i), &QAction::triggered, this, [this, i] { DateMenuClick(false, i); });
    connect(Item(NextDatePopMenu, "", QString::fromUtf8(next[i]), i), &QAction::triggered, this, [this, i] { DateMenuClick(true, i); });
  }
  // The date menus refresh themselves through this signal. The other menus are refreshed by
  // GridMouseUp before it pops them up.
  connect(PrevDatePopMenu, &QMenu::aboutToShow, this, [this] { DateMenuPopup(false); });
  connect(NextDatePopMenu, &QMenu::aboutToShow, this, [this] { DateMenuPopup(true); });
  for (QToolButton* b : {PrevDateBtn, NextDateBtn}) {
    b->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(b, &QToolButton::customContextMenuRequested, this, [this, b](const QPoint& at) {
      (b == PrevDateBtn ? PrevDatePopMenu : NextDatePopMenu)->popup(b->mapToGlobal(at));
    });
  }
}

// --- Account and category menus -----------------------------------------------------------------

void TBaseViewFrame::AccountPopMenuPopup() {
  // The row comes from SelectCell: a right press chooses this menu only on a name cell that is
  // already selected.
  const nk::BaseViewCalls& calls = nk::BaseViewServices();
  // Both hooks are needed, since a command whose state is known but which cannot be run would be
  // of no use. Otherwise a default state is returned.
  const auto state = [&](const QString& item) {
    return calls.CommandState && calls.RunCommand ? calls.CommandState(item) : nk::ViewerCommandState{};
  };
  QString text;
  int index = -1;
  GetRowData(SelectCell.Row, 0, text, index);
  // The row text holds the tree sign at 0, the level at 1 and the code from 2 on. A code starting
  // with '4' turns the add entry into the one for calculation accounts, AccAdd3Menu.
  const bool calc = text.size() > 2 && text[2] == u'4';
  QAction* add = Find(AccountPopMenu, QStringLiteral("AccAddPopMenu"));
  const QString addItem = calc ? QStringLiteral("AccAdd3Menu") : QStringLiteral("AccAdd1Menu");
  // The click handler made in BuildMenus reads this back, so the command that runs is the one
  // whose state is tested below.
  add->setProperty("command", addItem);
  add->setText(calc ? QStringLiteral("計算アカウントの新規登録．．．") : QStringLiteral("アカウントの新規登録．．．"));
  // A '5' as the third character of the code greys the entry whatever state the command reports.
  add->setEnabled(state(addItem).enabled && !(text.size() > 4 && text[4] == u'5'));
  // The main window's captions (a brand-holding row names its brand commands) and, for the
  // move to the clean-up row, its visibility.
  for (const char* pair : {"AccRep", "AccDel", "AccMov"}) {
    // One stem gives both names: AccRep asks for the state of AccRepMenu and applies it to
    // AccRepPopMenu.
    const nk::ViewerCommandState s = state(QLatin1String(pair) + QStringLiteral("Menu"));
    QAction* a = Find(AccountPopMenu, QLatin1String(pair) + QStringLiteral("PopMenu"));
    a->setEnabled(s.enabled);
    // With an empty caption the text from the previous popup, or from BuildMenus, stays.
    if (!s.caption.isEmpty()) a->setText(s.caption);
    // The hooks are tested again so that the entry is hidden when they are not set, whatever the
    // default state says about visibility.
    if (QByteArray(pair) == "AccMov") a->setVisible(s.visible && calls.CommandState && calls.RunCommand);
  }
  const nk::ViewerCommandState pos = state(QStringLiteral("AccPosMenu"));
  if (!pos.caption.isEmpty()) Find(AccountPopMenu, QStringLiteral("AccPosPopMenu"))->setText(pos.caption);
  // Whether the position entry is enabled depends on the moves the row allows, not on the state
  // fetched above, which gives just its caption.
  UpdatePositionItems(AccountPopMenu, QStringLiteral("Acc"));
}

// Chooses the add command by the first character of the selected row's code. A row of another kind
// leaves the command empty, which greys the entry and also clears the command left by an earlier
// popup.
void TBaseViewFrame::CategoryPopMenuPopup() {
  const nk::BaseViewCalls& calls = nk::BaseViewServices();
  const auto state = [&](const QString& item) {
    return calls.CommandState && calls.RunCommand ? calls.CommandState(item) : nk::ViewerCommandState{};
  };
  QString text;
  int index = -1;
  GetRowData(SelectCell.Row, 1, text, index);
  // A null character stands in for a text that is too short; it matches none of the kinds below.
  const QChar cls = text.size() > 2 ? text[2] : QChar();
  QAction* add = Find(CategoryPopMenu, QStringLiteral("CatAddPopMenu"));
  QString caption = QStringLiteral("カテゴリーの新規登録．．．");
  QString item;
  if (cls == u'6') {
    caption = QStringLiteral("収入カテゴリーの新規登録．．．");
    item = QStringLiteral("CatAdd1Menu");
  } else if (cls == u'7') {
    caption = QStringLiteral("支出カテゴリーの新規登録．．．");
    item = QStringLiteral("CatAdd2Menu");
  } else if (cls == u'9') {
    caption = QStringLiteral("計算カテゴリーの新規登録．．．");
    item = QStringLiteral("CatAdd3Menu");
  }
  // A category of kind 'A' with sub digit '0': the main window's same-level command.
  if ((cls == u'6' || cls == u'7') && text.size() > 4 && text[3] == u'A' && text[4] == u'0')
    item = cls == u'6' ? QStringLiteral("CatAdd11Menu") : QStringLiteral("CatAdd21Menu");
  // A code starting 6A0 thus runs CatAdd11Menu under the same caption as CatAdd1Menu.
  add->setText(caption);
  add->setProperty("command", item);
  add->setEnabled(!item.isEmpty() && state(item).enabled);
  for (const char* pair : {"CatRep", "CatDel"})
    Find(CategoryPopMenu, QLatin1String(pair) + QStringLiteral("PopMenu"))->setEnabled(state(QLatin1String(pair) + QStringLiteral("Menu")).enabled);
  UpdatePositionItems(CategoryPopMenu, QStringLiteral("Cat"));
}

// Puts each of the four moves to PosChangeCheck for the selected row and uses just the answer. The
// level and index it fills in are thrown away.
void TBaseViewFrame::UpdatePositionItems(QMenu* Menu, const QString& Prefix) {
  QString text;
  int index = -1;
  // The tests run from left to right: SelectCell.Grid must be known before it is used, and the
  // text and index are fetched only for a name cell of a main grid.
  const bool row = SelectCell.Grid != nullptr && IsMainGrid(SelectCell.Grid) && SelectCell.Col == 0 &&
                   GetRowData(SelectCell.Row, SideOf(SelectCell.Grid), text, index);
  bool any = false;
  const std::pair<const char*, int> items[] = {{"PosUpPopMenu", kVkUp}, {"PosDownPopMenu", kVkDown},
                                               {"LevelUpPopMenu", kVkLeft}, {"LevelDownPopMenu", kVkRight}};
  for (const auto& [name, vk] : items) {
    QChar level;
    // Each check starts from the row's own index, so what one of them writes cannot carry over to
    // the next.
    int newIndex = index;
    const bool on = row && PosChangeCheck(uint16_t(vk), index, text, level, newIndex);
    Find(Menu, Prefix + QLatin1String(name))->setEnabled(on);
    any = any || on;
  }
  // The submenu opens if at least one move is possible.
  Find(Menu, Prefix + QStringLiteral("PosPopMenu"))->setEnabled(any);
}

// --- Total mode and sizes -----------------------------------------------------------------------

void TBaseViewFrame::TotalModePopMenuPopup() {
  for (int i = 0; i < 5; ++i) {
    // Bit i of TotalMode says whether column kind i is shown, and the caption offers the opposite.
    const bool on = (TotalMode & (1 << i)) != 0;
    TotalModeItems[i]->setText(QString::fromUtf8(kTotalCaptions[i]) + (on ? QStringLiteral("を表示しない") : QStringLiteral("を表示する")));
  }
  // Item 1 is offered in the weekly view alone; TotalArrowAt passes over it in the other units.
  TotalModeItems[1]->setVisible(DispUnit == duWeekly);
}

void TBaseViewFrame::TotalModePopMenuClick(int Item) {
  if (Item < 0 || Item > 4) return;
  // Flips the item's bit and keeps 32 set, which lies above the five item bits 1 to 16. From 33,
  // item 2 gives 37 and item 0 gives 32, so the mode never becomes 0.
  TotalMode = uint8_t(TotalMode ^ (1u << Item)) | 32;
  ColSizeS = SummaryColCount(TDispUnit(DispUnit), TotalMode, 0);
  DataChanged = true;
  AttachTopLeft(false);
  // The grids keep one column even when no total is shown.
  for (TDrawGrid* g : {AccGridS, CatGridS}) g->SetColCount(std::max(ColSizeS, 1));
  // The selection, the hovered cell and the hovered arrow hold column numbers of the old layout,
  // so all three are dropped.
  GridSelLeave();
  CurCell = {};
  arrowHover_ = {};
  SetColumnWidths();
  AttachTopLeft(true);
  FrameResize();
  for (TDrawGrid* g : {AccGridS, CatGridS}) {
    g->SetLeftCol(0);
    g->InvalidateGrid();
  }
  UpdateDateButtons();
  DatePaintBox->update();
}

// Returns the title-row column whose arrow lies under the point and which of its two arrows it is.
// The default result has a negative Col and means none.
TBaseViewFrame::TTotalArrow TBaseViewFrame::TotalArrowUnder(int X, int Y) const {
  const int cols = AccGridS->ColCount();
  for (int c = 0; c < cols; ++c) {
    const TRect r = AccGridS->CellRect(c, 0);
    if (r.IsEmpty()) continue;
    const int kind = GetTotalColKind(TDispUnit(DispUnit), TotalMode, c);
    // The first column has no left neighbour, which -1 tells HasOpenArrow.
    const int prevKind = c > 0 ? GetTotalColKind(TDispUnit(DispUnit), TotalMode, c - 1) : -1;
    // The hit area is one pixel larger than the drawn arrow on every side.
    const QRect open = TotalArrowRect(r, true).adjusted(-1, -1, 1, 1);
    const QRect close = TotalArrowRect(r, false).adjusted(-1, -1, 1, 1);
    if (HasOpenArrow(kind, prevKind, DispUnit == duWeekly) && open.contains(X, Y)) return {c, true};
    // The last column has no closing arrow. Where the two areas overlap, the opening arrow wins
    // because it is tested first.
    if (c < cols - 1 && close.contains(X, Y)) return {c, false};
  }
  return {};
}

// Turns the arrow under the point into the item number for TotalModePopMenuClick, or -1 when there
// is nothing to switch.
int TBaseViewFrame::TotalArrowAt(int X, int Y) const {
  const TTotalArrow arrow = TotalArrowUnder(X, Y);
  if (arrow.Col < 0) return -1;
  const int kind = GetTotalColKind(TDispUnit(DispUnit), TotalMode, arrow.Col);
  if (arrow.Open) {
    // An opening arrow brings back the kind before its column. Before kind 2 that is kind 1 in the
    // weekly view and kind 0 elsewhere; kind 3 gives item 2.
    if (kind == 2) return DispUnit == duWeekly ? 1 : 0;
    return kind - 1;
  }
  // A closing arrow hides its own column; kinds above 4 have no item.
  return kind <= 4 ? kind : -1;
}

// Repaints just the arrow left and the arrow entered, and does nothing while the mouse stays on
// the same one. GridMouseLeave passes -1, -1 to clear it.
void TBaseViewFrame::TotalArrowHover(int X, int Y) {
  const TTotalArrow now = TotalArrowUnder(X, Y);
  if (now == arrowHover_) return;
  const TTotalArrow old = arrowHover_;
  arrowHover_ = now;
  if (old.Col >= 0) RepaintCell(AccGridS, old.Col, 0);
  if (now.Col >= 0) RepaintCell(AccGridS, now.Col, 0);
}

void TBaseViewFrame::SizePopMenuPopup() {
  // The widths in use are turned into item tags first, so that they can be compared with the data
  // stored on the items.
  const int accTag = AccLenItemTag(BaseNameSize), fldTag = FldLenItemTag(FldLength);
  for (QAction* a : SizePopMenu->findChildren<QAction*>()) {
    // Passes over the submenu entries and the two automatic items, which carry no radio mark.
    if (!a->isCheckable()) continue;
    const bool acc = a->objectName().startsWith(QStringLiteral("AccLen"));
    a->setChecked(a->data().toInt() == (acc ? accTag : fldTag));
  }
  for (QMenu* m : SizePopMenu->findChildren<QMenu*>())
    for (QAction* a : m->actions())
      if (a->isCheckable()) {
        const bool acc = a->objectName().startsWith(QStringLiteral("AccLen"));
        a->setChecked(a->data().toInt() == (acc ? accTag : fldTag));
      }
  const nk::BaseViewCalls& calls = nk::BaseViewServices();
  Find(SizePopMenu, QStringLiteral("AccLenPopMenu"))->setEnabled(bool(calls.AccLenMenuClick));
  Find(SizePopMenu, QStringLiteral("FldLenPopMenu"))->setEnabled(bool(calls.FldLenMenuClick));
  Find(SizePopMenu, QStringLiteral("FldLenAutoPopMenu"))->setEnabled(bool(calls.FldLenMenuClick));
}

// --- Periods ------------------------------------------------------------------------------------

void TBaseViewFrame::TitlePanelDblClick() {
  if (DispUnit != duMonthly && DispUnit != duWeekly) return;
  // Flips between 0 and 1, so RokuyoMode must hold one of these.
  RokuyoMode = 1 - RokuyoMode;
  IniWriteInteger(nk::WorkSettingsFile(), QStringLiteral("SYSTEM"), QStringLiteral("RokuyoMode"), RokuyoMode);
  FrameResize();
  DatePaintBox->update();
}

void TBaseViewFrame::PrevDateBtnMouseUp(TShiftState Shift) {
  ClearUndoInfo();
  // Forgets the left column that GridMouseWheel stores, as the columns are about to show other
  // dates.
  ViewLeftCol = -1;
  if (Shift & ssCtrl) {
    // With Ctrl the step is a month in the monthly view, a week in the weekly view and otherwise a
    // year.
    DateMenuClick(false, DispUnit == duMonthly ? 2 : DispUnit == duWeekly ? 1 : 3);
    return;
  }
  PrevDateClick();
}

void TBaseViewFrame::NextDateBtnMouseUp(TShiftState Shift) {
  ClearUndoInfo();
  ViewLeftCol = -1;
  if (Shift & ssCtrl) {
    DateMenuClick(true, DispUnit == duMonthly ? 2 : DispUnit == duWeekly ? 1 : 3);
    return;
  }
  NextDateClick();
}

namespace {

// The items of the date menus whose step is one column of Unit.
bool OneColumnItem(int Unit, int Item) {
  // A column is a day in the monthly and weekly views and a month in the yearly view; from
  // duQuarter on, the year item counts as one column. This relies on the order of the unit values.
  return (Item == 0 && (Unit == duMonthly || Unit == duWeekly)) || (Item == 2 && Unit == duYearly) ||
         (Item == 3 && Unit >= duQuarter);
}

}  // namespace

void TBaseViewFrame::DateMenuPopup(bool Next) {
  QMenu* menu = Next ? NextDatePopMenu : PrevDatePopMenu;
  // Items are addressed by position, so a separator among them would shift the numbers.
  const QList<QAction*> items = menu->actions();
  const int u = DispUnit;
  const bool enabled[4] = {u == duMonthly || u == duWeekly, u == duWeekly, u == duMonthly || u == duYearly,
                           u == duMonthly || (u >= duYearly && u <= duAllYear)};
  // At the ends: an item of one column is greyed with the button; the others, which change
  // the period, once there is no period after the one holding 2099/12/31 (or before the first).
  const bool button = Next ? NextDateBtn->isEnabled() : PrevDateBtn->isEnabled();
  // Column k runs from ColDates[k] up to ColDates[k + 1], so the entry at ColSize is the end of
  // the last column.
  const bool period = Next ? ColDates[std::size_t(ColSize)] < ViewEndDate() : ColDates[0] > SystemStartDate;
  for (int i = 0; i < 4 && i < items.size(); ++i) items[i]->setEnabled(enabled[i] && (OneColumnItem(u, i) ? button : period));
}

void TBaseViewFrame::DateMenuClick(bool Next, int Item) {
  // A Ctrl click on a button arrives here without passing the menu, so the limits are checked
  // again and not left to the greyed items.
  const int u = DispUnit;
  // An item whose step is one column acts as the button.
  if (OneColumnItem(u, Item)) {
    if (Next) NextDateClick();
    else PrevDateClick();
    return;
  }
  // Past the period holding 2099/12/31, or before the data set's first, the view stays: a date
  // held back into the range would show the same period again.
  if (Next ? ColDates[std::size_t(ColSize)] >= ViewEndDate() : ColDates[0] <= SystemStartDate) return;
  const int dir = Next ? 1 : -1;
  TDateTime date = ViewDate;
  // The target is counted from ViewDate. A year back in the monthly view is GetPeriodDate with -12
  // months; a combination not listed leaves the view and the undo information untouched.
  if (Item == 2 && (u == duMonthly || u == duYearly)) date = GetPeriodDate(duMonthly, dir, ViewDate);
  else if (Item == 1 && u == duWeekly) date = GetPeriodDate(duWeekly, dir, ViewDate);
  else if (Item == 3 && u == duMonthly) date = GetPeriodDate(duMonthly, 12 * dir, ViewDate);
  else if (Item == 3 && u == duYearly) date = GetPeriodDate(duYearly, dir, ViewDate);
  else return;
  ClearUndoInfo();
  ViewDate = date;
  // Comes after ViewDate is set and before the data form is given ColDates.
  DateChange();
  if (DataForm != nullptr && AccountList != nullptr && CategoryList != nullptr)
    DataForm->BaseViewDisp(*AccountList, *CategoryList, TDispUnit(DispUnit), ColSize, std::span<const TDateTime>(ColDates));
  DatePaintBox->update();
}

// --- Diary buttons of the date header -----------------------------------------------------------

int TBaseViewFrame::DiaryButtonAt(QPoint Pos) const {
  if (DispUnit != duMonthly && DispUnit != duWeekly) return -1;
  for (int i = 0; i * ValueColWidth < DatePaintBox->width(); ++i) {
    // The corners are inclusive, hence the -1: with a column width of 80 the first button covers x
    // 56 to 75 and y 4 to 27, which is 20 by 24 pixels.
    const QRect r(QPoint(ValueColWidth * (i + 1) - 24, 4), QPoint(ValueColWidth * (i + 1) - 4 - 1, 28 - 1));
    if (r.contains(Pos)) {
      // The grid's first two columns are the name and the carry, so with LeftCol 5 the second
      // column on screen is period 4, counted from 0.
      const int k = i + AccGrid->LeftCol() - 2;
      // The week round the first and the last day held shows days no diary may be kept for.
      return k >= 0 && k < ColSize && nk::IsHeldDay(ColDates[std::size_t(k)]) ? k : -1;
    }
  }
  return -1;
}

void TBaseViewFrame::DatePaintBoxMouse(QEvent::Type Type, QMouseEvent* Event) {
  // The event filter passes a null Event for Leave, so this case must return before Event is read.
  if (Type == QEvent::Leave) {
    diaryHover_ = -1;
    DiaryBtnDown = false;
    DiaryTitlePanel->hide();
    DatePaintBox->update();
    return;
  }
  const QPoint pos = Event->position().toPoint();
  const int k = DiaryButtonAt(pos);
  if (Type == QEvent::MouseButtonPress && Event->button() == Qt::LeftButton) {
    DiaryBtnDown = k >= 0;
  } else if (Type == QEvent::MouseButtonRelease) {
    // The button under the release opens its day, wherever the press was.
    const bool open = k >= 0 && Event->button() == Qt::LeftButton;
    // The pressed flag is cleared before the hook runs, so it does not stay set while the diary
    // opens.
    DiaryBtnDown = false;
    DatePaintBox->update();
    if (open) {
      const nk::BaseViewCalls& calls = nk::BaseViewServices();
      if (calls.OpenDiary) calls.OpenDiary(ColDates[std::size_t(k)]);
    }
    return;
  }
  if (k != diaryHover_) {
    diaryHover_ = k;
    DatePaintBox->update();
    if (k >= 0 && !DiaryTitles[std::size_t(k)].isEmpty()) {
      DiaryTitlePanel->setText(DiaryTitles[std::size_t(k)]);
      DiaryTitlePanel->adjustSize();
      // Undoes the shift made in DiaryButtonAt to get back the column's place on screen.
      const int i = k - (AccGrid->LeftCol() - 2);
      const QPoint at = DatePaintBox->mapTo(this, QPoint(ValueColWidth * (i + 1) - 24, 4 + 30));
      // Keeps the title inside the right edge: in a frame 800 wide, a title of 200 wanted at 700
      // goes to 600. One wider than the frame starts at 0.
      DiaryTitlePanel->move(std::min(at.x(), std::max(0, width() - DiaryTitlePanel->width())), at.y());
      DiaryTitlePanel->show();
      DiaryTitlePanel->raise();
    } else {
      DiaryTitlePanel->hide();
    }
  }
}

// --- Balance graph panel ------------------------------------------------------------------------

void TBaseViewFrame::AccGraphComboSelected(int Index) {
  ClearUndoInfo();
  // The caption shows the graph on view, whatever was chosen (the last item is a command).
  ShowAccGraphCaption();
  const nk::BaseViewCalls& calls = nk::BaseViewServices();
  // FillAccGraphCombo adds the settings command after the graphs, so its index equals the size of
  // the list.
  if (Index >= AccGraphList.size()) {
    if (calls.AccGraphMenuClick) calls.AccGraphMenuClick();
    return;
  }
  if (Index < 0) {
    AccGraphMode = false;
    IniWriteInteger(nk::WorkSettingsFile(), QStringLiteral("ACCGRAPH"), QStringLiteral("AccGraphMode"), 0);
  } else {
    // Has to be set before ShowAccGraphCaption, which reads it.
    AccGraphIndex = Index;
    AccGraphMode = true;
    ShowAccGraphCaption();
    IniWriteInteger(nk::WorkSettingsFile(), QStringLiteral("ACCGRAPH"), QStringLiteral("AccGraphMode"), 1);
    IniWriteInteger(nk::WorkSettingsFile(), QStringLiteral("ACCGRAPH"), QStringLiteral("AccGraphIndex"), Index);
  }
  DataChanged = true;
  FrameResize();
  if (DataForm != nullptr && AccountList != nullptr && CategoryList != nullptr)
    DataForm->BaseViewDisp(*AccountList, *CategoryList, TDispUnit(DispUnit), ColSize, std::span<const TDateTime>(ColDates));
}

void TBaseViewFrame::FillAccGraphCombo() {
  QStringList items;
  // The rows are tab-separated, and the combo shows the first field.
  for (const QString& row : AccGraphList) items << row.section(u'\t', 0, 0);
  items << nk::kAccGraphSettingsItem;
  AccGraphCombo->SetMenuItems(items);
  ShowAccGraphCaption();
}

void TBaseViewFrame::ShowAccGraphCaption() {
  // The inner max keeps the upper bound from falling below 0 for an empty list, as std::clamp
  // requires. With 3 graphs an index of 5 becomes 2.
  AccGraphCombo->SetItemIndex(std::clamp(AccGraphIndex, 0, std::max(0, int(AccGraphList.size()) - 1)));
}

void TBaseViewFrame::ShowGraphTip(const QPoint& Point, TDateTime Date) { AccGraphTip->ShowAt(mapToGlobal(Point), GraphTipText(Date)); }

void TBaseViewFrame::HideGraphTip() { AccGraphTip->hide(); }

void TBaseViewFrame::AccGraphPanelMouse(QEvent::Type Type, QMouseEvent* Event) {
  if (Type == QEvent::Leave) {
    // During a drag the pointer may leave the panel, and the sizing cursor stays until the drag
    // ends.
    if (!graphPanelMoved_) AccGraphPanel->unsetCursor();
    HideGraphTip();
    return;
  }
  const QPoint pos = Event->position().toPoint();
  const QRect graph = AccGraphPaintBox->geometry();
  // The panel is gripped by a strip near its top, y 3 to 12, to the left or right of the graph.
  const bool band = pos.y() >= 3 && pos.y() <= 12 && (pos.x() < graph.left() || pos.x() > graph.right());
  const bool longUnit = DispUnit >= duYearly;
  if (Type == QEvent::MouseButtonPress) {
    if (band && Event->button() == Qt::LeftButton) {
      graphPanelMoved_ = true;
      graphDownPos_ = pos;
      AccGraphHeight = AccGraphPanel->height();  // the drag starts from the height shown
    }
    return;
  }
  if (Type == QEvent::MouseMove) {
    if (graphPanelMoved_) {
      const int maxH = height() - TitlePanel->height() - AccGrid->height() - Level0RowHeight;
      // Moving up makes the panel higher: pressed at y 8 with height 100, a pointer at y -12 gives
      // 120. The result stays at 40 or more, also when the frame has less room than that.
      const int h = std::clamp(graphDownPos_.y() + AccGraphHeight - pos.y(), 40, std::max(40, maxH));
      if (h != AccGraphHeight) {
        AccGraphHeight = h;
        FrameResize();
      }
      return;
    }
    if (band) AccGraphPanel->setCursor(Qt::SizeVerCursor);
    else if (graph.contains(pos) && longUnit) AccGraphPanel->setCursor(Qt::CrossCursor);
    else AccGraphPanel->unsetCursor();
    // The tip needs the pointer on the graph with no button held; 0 stands for no date.
    const TDateTime d = graph.contains(pos) && Event->buttons() == Qt::NoButton ? GraphPosToDate(pos.x() - graph.left()) : 0;
    if (d > 0) ShowGraphTip(AccGraphPanel->mapTo(this, pos), d);
    else HideGraphTip();
    return;
  }
  // Release.
  if (graphPanelMoved_) {
    graphPanelMoved_ = false;
    // The height is saved once, at the end of the drag, not at each move.
    IniWriteInteger(nk::WorkSettingsFile(), QStringLiteral("ACCGRAPH"), QStringLiteral("AccGraphHeight"), AccGraphHeight);
    return;
  }
  if (Event->button() != Qt::LeftButton || !graph.contains(pos) || !longUnit) return;
  // A disabled window means that a switch begun by an earlier click is still running, so this
  // click is dropped.
  if (window() != nullptr && !window()->isEnabled()) return;
  const TDateTime d = GraphPosToDate(pos.x() - graph.left());
  if (d <= 0) return;
  ClearUndoInfo();
  HideGraphTip();
  // Set before the unit changes, so that the new view is built around the clicked date.
  ViewDate = d;
  QWidget* main = window();
  // Pairs with the isEnabled test above: while the switch runs, another click on the graph cannot
  // start a second one.
  main->setEnabled(false);
  DispUnitComboSelected(false, DispUnit == duYearly ? 0 : 2);
  main->setEnabled(true);
}
