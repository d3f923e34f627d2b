/*
 * Shows the journal or budget entries behind a report cell in a frameless pop-up list.
 * ViewPopScope creates the single window, ViewPopShowAtCell turns a cell into a screen position,
 * and ViewPopShow reads the entries, sizes the columns, places the window and shows it. The
 * arguments of the last show are kept, so the notes menu can run it again. Scrolling goes through
 * the separate scroll bar, which drives the grid's top row. Closing just hides the window; the
 * scope object deletes it.
 */
#include "reports/frame/ViewPopForm.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>

#include <algorithm>

#include "controls/FileGrid.h"
#include "controls/TStringListEs.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueCodes.h"
#include "platform/DrawGrid.h"
#include "platform/Fonts.h"
#include "reports/frame/RData.h"
#include "reports/frame/ReportEntryRules.h"
#include "reports/frame/ReportKinds.h"
#include "reports/frame/TypeDef.h"
#include "store/Common.h"
#include "store/Funcs.h"
#include "store/FuncsScreen.h"

namespace nk::repo {

// Null while no ViewPopScope has made a window; both the scope and the window's own destructor
// clear it.
TViewPopForm* ViewPopForm = nullptr;

namespace {

const char* const kPopFont = "ＭＳ Ｐゴシック";

// A position outside the text gives a null character, so tests on a short or empty code simply
// fail.
QChar At(const QString& s, int i) { return i >= 0 && i < s.size() ? s[i] : QChar(); }
QString SettingsFile() { return TempDBPath + QStringLiteral("Nokaru.BTF"); }

// Field 3 of the currency's row (its symbol); "?" for a currency not in the list.
QString SymbolOf(const QString& MType) {
  if (MTypeList == nullptr) return QStringLiteral("?");
  const int i = MTypeList->IndexOfKey(MType);
  return i < 0 ? QStringLiteral("?") : GetTabField((*MTypeList)[i], 3);
}

// The currency of the brand held by a brand-holding account (empty for other accounts).
QString BrandMTypeOf(const QString& Code8) {
  // Field 3 of the account's line names its brand; an account with no brand there also gives an
  // empty result.
  if (!IsBrandCode(Code8) || AccountList == nullptr) return {};
  const QString brand = AccountList->FieldOfKey(Code8, 3);
  if (brand.isEmpty()) return {};
  QString mtype;
  GetBrandMType(brand, mtype);
  return mtype;
}

}  // namespace

// Starts from the common titles and changes columns 4 and 5 just for journal lists opened from the
// account totals. An own-currency line with symbol "$" and column kind 0 gets "合計<$>"; for kind 3
// the symbols appear only if a brand symbol is given.
QStringList RepoPopTitles(const QString& Code, bool Journal, bool Brand, const QString& AccSymbol, bool AccountTotals,
                          bool MLine, int ColumnKind, const QString& BrandSymbol) {
  QStringList titles = PopTitles(Code, Journal, Brand, AccSymbol);
  if (!Journal || !AccountTotals) return titles;
  if (!MLine) {
    titles[4] = QStringLiteral("金 額");
    titles[5] = ColumnKind == 3 ? QStringLiteral("残 高") : QStringLiteral("合 計");
  } else if (ColumnKind < 3) {
    titles[5] = AccSymbol.isEmpty() ? QStringLiteral("合 計") : QStringLiteral("合計<") + AccSymbol + u'>';
  } else if (Brand && !BrandSymbol.isEmpty()) {
    titles[4] = QStringLiteral("金額<") + BrandSymbol + u'>';
    titles[5] = QStringLiteral("残高<") + BrandSymbol + u'>';
  }
  return titles;
}

// --- The window -------------------------------------------------------------------------------

TViewPopForm::TViewPopForm(QWidget* parent) : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("ViewPopForm"));
  setWindowTitle(QStringLiteral("Nokaru"));
  setAutoFillBackground(true);
  setFont(nk::MakeFont(QString::fromUtf8(kPopFont), 9));
  resize(494, 453);
  Grid = CreateReportGrid(this);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->move(1, 1);
  Grid->SetColCount(7);
  Grid->SetFixedCols(0);
  Grid->SetOptions(0);
  // The grid has no bars of its own because Bar does the scrolling, and no default drawing because
  // DrawPopCell paints each cell.
  Grid->SetScrollBars(ssNone);
  Grid->SetDefaultDrawing(false);
  Grid->SetDefaultRowHeight(18);
  Grid->SetGridLineWidth(0);
  Grid->setFrameShape(QFrame::NoFrame);
  Grid->setFocusPolicy(Qt::StrongFocus);
  // The rules are worked out anew for each cell, so a repaint follows the current drill-down
  // settings and PopObjRec.
  Grid->OnDrawCell = [this](QObject*, int c, int r, const TRect& rect, TGridDrawState) {
    DrawPopCell(*Grid, CellRules(), c, r, rect, CurrentRow, PopFontSize);
  };
  Grid->OnKeyDown = [this](QObject*, int& k, TShiftState s) { GridKeyDown(k, s); };
  Grid->OnMouseDown = [this](QObject*, TMouseButton b, TShiftState, int x, int y) { GridMouseDown(b, x, y); };
  Grid->OnMouseMove = [this](QObject*, TShiftState s, int x, int y) { GridMouseMove(s, x, y); };
  Grid->OnMouseUp = [this](QObject*, TMouseButton b, TShiftState, int x, int y) { GridMouseUp(b, x, y); };
  Grid->OnMouseWheelDown = [this](QObject*, TShiftState, int, int, bool& handled) {
    SetBarPos(Bar->value() + 1);
    handled = true;
  };
  Grid->OnMouseWheelUp = [this](QObject*, TShiftState, int, int, bool& handled) {
    SetBarPos(Bar->value() - 1);
    handled = true;
  };
  // Grid and bar update each other. This ends by itself, because the bar signals only when its
  // value really changes.
  Grid->OnTopLeftChanged = [this](QObject*) {
    if (Bar->isVisible()) Bar->setValue(Grid->TopRow());
  };
  Bar = new QScrollBar(Qt::Vertical, this);
  Bar->setObjectName(QStringLiteral("Bar"));
  Bar->setFocusPolicy(Qt::NoFocus);
  connect(Bar, &QScrollBar::valueChanged, this, [this](int v) {
    // Row 0 holds the titles, so the top row starts at 1. The inner max keeps the upper bound from
    // falling below the lower one when the grid has just the title row.
    if (Bar->isVisible()) Grid->SetTopRow(std::clamp(v, 1, std::max(1, Grid->RowCount() - 1)));
  });

  ViewPopupMenu = new QMenu(this);
  ViewPopupMenu->setObjectName(QStringLiteral("ViewPopupMenu"));
  NotesModeMenu1 = ViewPopupMenu->addAction(QStringLiteral("メモを表示する"));
  NotesModeMenu1->setObjectName(QStringLiteral("NotesModeMenu1"));
  NotesModeMenu2 = ViewPopupMenu->addAction(QStringLiteral("メモを表示しない"));
  NotesModeMenu2->setObjectName(QStringLiteral("NotesModeMenu2"));
  for (QAction* a : {NotesModeMenu1, NotesModeMenu2}) a->setCheckable(true);
  // The numbers passed are the NotesMode values that get stored: 0 shows notes, 1 hides them.
  connect(NotesModeMenu1, &QAction::triggered, this, [this] { NotesModeMenuClick(0); });
  connect(NotesModeMenu2, &QAction::triggered, this, [this] { NotesModeMenuClick(1); });
}

TViewPopForm::~TViewPopForm() {
  // Qt may delete the window together with its parent; clearing the pointer here keeps
  // ViewPopScope from deleting it a second time.
  if (ViewPopForm == this) ViewPopForm = nullptr;
}

// Gathers what drawing and measuring need to know about the cells, from the stored request and the
// kind of the current report.
TPopCellRules TViewPopForm::CellRules() const {
  TPopCellRules r;
  r.Code = PopObjRec.Code;
  r.Journal = ActMode == amActual;
  r.WholeDates = !r.Journal || PopObjRec.DispUnit == duAllYear;
  // The account or category code stands behind two leading characters; its first character, at
  // position 2, is the class tested in ViewPopShow.
  const QString code8 = PopObjRec.Code.mid(2, 8);
  QString mtype;
  r.Quantities = r.Journal && IsBrandRow(PopObjRec.Code) && GetCurrencyMode(code8, mtype) == 1;
  GetAccDecimals(code8, r.MinDec, r.MaxDec, mtype);
  if (CurrentLedgerKind() == TReportKind::AccountTotals) {
    const QString brandMType = BrandMTypeOf(code8);
    // The order matters: a brand in a foreign currency first sets that currency's decimals, then a
    // line that is not an own-currency copy overrides them with the base currency's.
    if (!brandMType.isEmpty() && !IsBaseMType(brandMType)) r.MinDec = r.MaxDec = GetMTypeDecimals(brandMType);
    if (!DrillIsMLine) r.MinDec = r.MaxDec = BaseMTypeDecimals;
  }
  return r;
}

// Also serves as the refresh after a change of the notes setting, when its arguments are the
// window's own stored fields. Loading comes first, because the row count and text widths decide
// the size and place of the window.
void TViewPopForm::ViewPopShow(QWidget* PForm, TActualMode PMode, const TObjRec& ObjRec, const QRect& FRect, int PFontSize) {
  CalledForm = PForm;
  ActMode = PMode;
  PopObjRec = ObjRec;
  PopRect = FRect;
  PopFontSize = PFontSize;
  // The list belongs to the window that opens it, so it stays usable inside that window's loop.
  if (PForm != nullptr && parentWidget() != PForm) setParent(PForm, windowFlags());
  // Back to one unfixed row before reading; the title row is fixed again once the entries are in.
  Grid->Clear();
  Grid->SetColCount(7);
  Grid->SetRowCount(1);
  Grid->SetFixedRows(0);
  Grid->SetTopRow(0);
  // A mode that could not be saved takes precedence for this one show and is then dropped;
  // otherwise the settings file decides, with notes hidden by default.
  NotesMode = unsavedNotesMode_ >= 0 ? unsavedNotesMode_
                                     : IniReadInteger(SettingsFile(), QStringLiteral("SYSTEM"), QStringLiteral("NotesMode"), 1);
  unsavedNotesMode_ = -1;
  Integer count = 0;
  Grid->setUpdatesEnabled(false);
  try {
    if (DataForm != nullptr) {
      if (ActMode == amActual) count = DataForm->ActualRead(CalledForm, rtPop, Grid, PopObjRec, NotesMode);
      else count = DataForm->BudgetRead(CalledForm, rtPop, Grid, PopObjRec, NotesMode);
    }
  } catch (...) {
    // Updates must be switched on again before the error goes on, or the grid would stay frozen at
    // the next show.
    Grid->setUpdatesEnabled(true);
    hide();
    throw;
  }
  Grid->setUpdatesEnabled(true);
  // Without entries, or without a DataForm, there is nothing to show; a list that was open for a
  // refresh closes too.
  if (count < 1) {
    hide();
    return;
  }
  const bool journal = ActMode == amActual;
  const int rows = Grid->RowCount();
  const TPopCellRules rules = CellRules();
  Grid->BeginUpdate();
  const TPopTextWidths texts = MeasurePopTexts(*Grid, rules, NotesMode < 1, PopFontSize);
  // Titles.
  const QString code8 = PopObjRec.Code.mid(2, 8);
  const QChar cls = At(PopObjRec.Code, 2);
  const bool brand = (cls == u'1' || cls == u'2') && IsBrandRow(PopObjRec.Code);
  QString accSymbol, brandSymbol;
  // The account's symbol is looked up just for journal lists of classes 1 and 2 without a brand,
  // and stays empty for the base currency.
  if (journal && (cls == u'1' || cls == u'2') && !brand) {
    const QString mtype = GetAccMType(code8);
    if (!IsBaseMType(mtype)) accSymbol = SymbolOf(mtype);
  }
  if (brand) {
    const QString mtype = BrandMTypeOf(code8);
    if (!mtype.isEmpty() && !IsBaseMType(mtype)) brandSymbol = SymbolOf(mtype);
  }
  const QStringList titles = RepoPopTitles(PopObjRec.Code, journal, brand, accSymbol,
                                           CurrentLedgerKind() == TReportKind::AccountTotals, DrillIsMLine,
                                           DrillColumnKind, brandSymbol);
  for (int c = 0; c < 7; ++c) Grid->SetCells(c, 0, titles[c]);
  Grid->EndUpdate();

  int W = 0, H = 0;
  GetDigitSize(PopFontSize, W, H);
  Grid->setFont(nk::MakeFont(QString::fromUtf8(kPopFont), PopFontSize));
  // The same height, H + 4, goes to PlacePopList below; the two must agree or the grid height
  // would not match its rows.
  Grid->SetDefaultRowHeight(H + 4);
  Grid->SetFixedRows(1);
  const std::array<int, 7> widths = PopColumnWidths(rules, texts, W, journal && cls != u'M', FldLength);

  // The monitor has to be chosen before the work area is read, so that the list is fitted to the
  // screen of the clicked cell.
  SelectMonitor(PopRect.right(), PopRect.top());
  TRect work;
  GetWorkArea(work);
  const QRect workArea(work.Left, work.Top, work.Right - work.Left, work.Bottom - work.Top);
  const int barW = 16;
  const TPopPlacement place = PlacePopList(PopRect, workArea, widths, H + 4, rows, barW);
  for (int c = 0; c < 7; ++c) Grid->SetColWidths(c, place.Widths[std::size_t(c)]);
  int gridW = 0;
  for (int w : place.Widths) gridW += w;
  Grid->setGeometry(1, 1, gridW, place.GridHeight);
  if (place.Bar) {
    Bar->setGeometry(1 + gridW, 1, barW, place.GridHeight);
    Bar->setMinimum(1);
    Bar->setPageStep(std::max(place.VisibleRows, 1));
    Bar->setSingleStep(1);
    // The largest top row that still fills the page: 41 rows with the titles and 20 visible give
    // 21, which shows rows 21 to 40.
    Bar->setMaximum(std::max(1, rows - 1 - place.VisibleRows + 1));
    Bar->setValue(1);
    Bar->show();
  } else {
    Bar->hide();
  }
  setGeometry(place.Window);
  // No row is highlighted until the mouse or the Down key picks one.
  CurrentRow = -1;
  draggingTitle_ = false;
  // Set directly, because the bar's handler does nothing while the bar is hidden.
  Grid->SetTopRow(1);
  show();
  raise();
  activateWindow();
  Grid->setFocus();
}

// --- Keys and mouse -----------------------------------------------------------------------------

void TViewPopForm::SetBarPos(int Position) {
  // The bar is hidden when the placement asks for none, and then scroll requests are ignored.
  if (!Bar->isVisible()) return;
  Bar->setValue(std::clamp(Position, Bar->minimum(), Bar->maximum()));
}

// Repaints just the row that loses the highlight and the one that gains it; -1 stands for no row.
void TViewPopForm::SetCurrentRow(int Row) {
  if (Row == CurrentRow) return;
  if (CurrentRow >= 0) Grid->InvalidateRow(CurrentRow);
  CurrentRow = Row;
  if (CurrentRow >= 0) Grid->InvalidateRow(CurrentRow);
}

// Keys that reach the window instead of the grid take the same path.
void TViewPopForm::keyPressEvent(QKeyEvent* e) {
  int key = e->key();
  GridKeyDown(key, nk::ShiftStateOf(e->modifiers()));
}

void TViewPopForm::GridKeyDown(int& Key, TShiftState Shift) {
  const int key = Key;
  Key = 0;  // every key is consumed
  const bool ctrl = Shift & ssCtrl, shift = Shift & ssShift;
  // One row less than a page, so a row of the old page stays in view: 19 for 20 visible rows, and
  // at least 1.
  const int large = std::max(1, Bar->pageStep() - 1);
  switch (key) {
    case Qt::Key_Escape: FormClose(); return;
    case Qt::Key_Home: SetBarPos(Bar->minimum()); return;
    case Qt::Key_End: SetBarPos(Bar->maximum()); return;
    case Qt::Key_PageUp: SetBarPos(ctrl ? Bar->minimum() : Bar->value() - large); return;
    case Qt::Key_PageDown: SetBarPos(ctrl ? Bar->maximum() : Bar->value() + large); return;
    case Qt::Key_Up:
      if (ctrl) SetBarPos(Bar->value() - large);
      else if (shift) SetBarPos(Bar->value() - 1);
      else if (CurrentRow > Grid->FixedRows()) {
        // Reached only with a highlight below the first entry, so Up does nothing when no row is
        // highlighted.
        SetCurrentRow(CurrentRow - 1);
        if (CurrentRow < Grid->TopRow()) SetBarPos(CurrentRow);
      }
      return;
    case Qt::Key_Down: {
      if (ctrl) {
        SetBarPos(Bar->value() + large);
        return;
      }
      if (shift) {
        SetBarPos(Bar->value() + 1);
        return;
      }
      // The highlight goes at most to the second-last row; there the last row scrolls into view.
      const int last = Grid->RowCount() - 1;
      // With 10 rows, last is 9 and the highlight stops at 8, where row 9 is brought into view.
      // From no highlight, the first Down picks the first entry.
      if (CurrentRow >= last - 1) return;
      SetCurrentRow(CurrentRow < 0 ? Grid->FixedRows() : CurrentRow + 1);
      const int shown = CurrentRow == last - 1 ? last : CurrentRow;
      // Puts the wanted row at the bottom: row 12 with 5 visible rows makes 8 the top row.
      if (shown >= Grid->TopRow() + Grid->VisibleRowCount()) SetBarPos(shown - Grid->VisibleRowCount() + 1);
      return;
    }
    default: return;
  }
}

void TViewPopForm::GridMouseDown(TMouseButton Button, int X, int Y) {
  int col = -1, row = -1;
  Grid->MouseToCell(X, Y, col, row);
  if (Button == mbLeft) {
    // Kept in screen coordinates, because the window itself moves under the mouse during a title
    // drag.
    dragStart_ = Grid->viewport()->mapToGlobal(QPoint(X, Y));
    draggingTitle_ = row == 0;
  }
}

void TViewPopForm::GridMouseMove(TShiftState Shift, int X, int Y) {
  const QPoint global = Grid->viewport()->mapToGlobal(QPoint(X, Y));
  if (draggingTitle_ && (Shift & ssLeft)) {
    move(pos() + (global - dragStart_));
    // The start point moves along, so each event adds only the distance since the previous one.
    dragStart_ = global;
    return;
  }
  int col = -1, row = -1;
  Grid->MouseToCell(X, Y, col, row);
  if (row > 0) SetCurrentRow(row);
}

void TViewPopForm::GridMouseUp(TMouseButton Button, int X, int Y) {
  draggingTitle_ = false;
  if (Button != mbRight) return;
  int col = -1, row = -1;
  Grid->MouseToCell(X, Y, col, row);
  // The title row and places outside the rows have no menu.
  if (row < 1) return;
  ViewPopupMenuPopup();
  ViewPopupMenu->popup(Grid->viewport()->mapToGlobal(QPoint(X, Y)));
}

void TViewPopForm::ViewPopupMenuPopup() {
  // Set at each opening, since a click toggles a checkable action and the two are not linked to
  // each other.
  NotesModeMenu1->setChecked(NotesMode == 0);
  NotesModeMenu2->setChecked(NotesMode != 0);
}

// Stores the choice, then shows the list again with the same request, since the notes setting is
// an input to the reading of the entries.
void TViewPopForm::NotesModeMenuClick(int Tag) {
  // A failed write is told (the list still changes for this show and the setting counts as
  // changed, as the user asked for it).
  if (!IniWriteString(SettingsFile(), QStringLiteral("SYSTEM"), QStringLiteral("NotesMode"), QString::number(Tag))) {
    // ViewPopShow would otherwise read the old value back from the file.
    unsavedNotesMode_ = Tag;
    ShowInfoMessage(QStringLiteral("メモの表示設定を「Nokaru.BTF」に保存できませんでした。"));
  }
  SettingsChanged = true;
  ViewPopShow(CalledForm, ActMode, PopObjRec, PopRect, PopFontSize);
}

void TViewPopForm::FormClose() { hide(); }

void TViewPopForm::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  // Lets the calling window repaint once the list is gone, whichever way it was hidden.
  if (CalledForm != nullptr) CalledForm->update();
}

bool TViewPopForm::event(QEvent* e) {
  // Losing activation closes the list, except while its own menu is open, since the menu may be
  // what took the activation.
  if (e->type() == QEvent::WindowDeactivate && isVisible() && !ViewPopupMenu->isVisible()) FormClose();
  return QWidget::event(e);
}

// --- The list's life --------------------------------------------------------------------------

void ViewPopShowAtCell(QWidget* Form, TDrawGrid* Grid, int Col, int Row, TActualMode Mode, const TObjRec& ObjRec) {
  // Passes the cell's lower edge as a rectangle of no height: left 100, right 180 and bottom 50 on
  // the screen give x 100 to 179, width 80, at y 50.
  if (ViewPopForm == nullptr || Grid == nullptr) return;
  const TRect cell = Grid->CellRect(Col, Row);
  const QPoint left = Grid->viewport()->mapToGlobal(QPoint(cell.Left, cell.Bottom));
  const QPoint right = Grid->viewport()->mapToGlobal(QPoint(cell.Right, cell.Bottom));
  ViewPopForm->ViewPopShow(Form, Mode, ObjRec, QRect(left, QPoint(right.x() - 1, left.y() - 1)), 10);
  ViewPopForm->update();
}

// Deletes a window that is still there first, so at most one list exists at a time.
ViewPopScope::ViewPopScope(QWidget* Parent) {
  delete ViewPopForm;
  ViewPopForm = new TViewPopForm(Parent);
}

ViewPopScope::~ViewPopScope() {
  // Does nothing when the parent has already deleted the window, because its destructor set the
  // pointer to null.
  delete ViewPopForm;
  ViewPopForm = nullptr;
}

}  // namespace nk::repo
