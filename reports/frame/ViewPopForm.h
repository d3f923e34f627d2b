#pragma once
// TViewPopForm of the report library: the list of the journal entries (or budget lines) behind
// one amount of a report line, opened beside the clicked cell. It reads through the library's
// readers (DataForm->ActualRead / BudgetRead, with the carry, opening, valuation and total
// lines), knows the account totals' amount columns, and has no line moving and no jump to a
// register: closing it only hides it and repaints the report window.
//
// ReportExec makes the one instance (ViewPopForm, through ViewPopScope) before the report window
// and frees it after. The texts, painting, widths and placement rules are the program's list's
// (viewers/ViewPop.h); what differs for the library is here.
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "platform/Events.h"
#include "store/TypeDef.h"
#include "viewers/ViewPop.h"

class QMenu;
class QAction;
class QScrollBar;
class TFileGrid;
class TDrawGrid;

namespace nk::repo {

// Titles of the list's columns for a line Code read in Journal mode (else budget lines). Brand:
// the line is a brand holding counted in quantities; AccSymbol: the currency symbol of an account
// in another currency (else empty). In the account totals report (AccountTotals) the clicked
// column (ColumnKind 0 increase, 1 decrease, 2 valuation, 3 closing balance) and whether the line
// is an account's own-currency line (MLine) decide the amount titles further; BrandSymbol is the
// symbol of a brand holding's currency when that is not the base currency.
QStringList RepoPopTitles(const QString& Code, bool Journal, bool Brand, const QString& AccSymbol, bool AccountTotals,
                          bool MLine, int ColumnKind, const QString& BrandSymbol);

class TViewPopForm : public QWidget {
 public:
  explicit TViewPopForm(QWidget* parent = nullptr);
  ~TViewPopForm() override;

  // Reads the lines of ObjRec into the grid and shows the list beside FRect (screen coordinates
  // of the clicked cell); shows nothing when the line has no entry. PForm is the report window.
  void ViewPopShow(QWidget* PForm, TActualMode PMode, const TObjRec& ObjRec, const QRect& FRect, int PFontSize);

  TFileGrid* Grid = nullptr;
  QScrollBar* Bar = nullptr;
  QMenu* ViewPopupMenu = nullptr;
  QAction* NotesModeMenu1 = nullptr;  // "メモを表示する", tag 0
  QAction* NotesModeMenu2 = nullptr;  // "メモを表示しない", tag 1

  QWidget* CalledForm = nullptr;  // the report window
  TActualMode ActMode = amActual;
  QRect PopRect;                  // the clicked cell on screen
  int PopFontSize = 10;
  int CurrentRow = -1;            // the highlighted row, -1 none
  TObjRec PopObjRec;              // the line shown
  int NotesMode = 1;              // 0 memos shown, 1 hidden

  void ViewPopupMenuPopup();
  // Stores Tag as the memo setting of the data set, tells the user when that fails, and shows
  // the list again with the new setting.
  void NotesModeMenuClick(int Tag);
  // The rules the cell texts follow for the line shown.
  TPopCellRules CellRules() const;

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  void GridKeyDown(int& Key, TShiftState Shift);
  void GridMouseDown(TMouseButton Button, int X, int Y);
  void GridMouseMove(TShiftState Shift, int X, int Y);
  void GridMouseUp(TMouseButton Button, int X, int Y);
  void SetBarPos(int Position);
  void SetCurrentRow(int Row);
  void FormClose();

  QPoint dragStart_;
  bool draggingTitle_ = false;
  int unsavedNotesMode_ = -1;  // the memo setting the user chose but that could not be stored
};

// The library's one list while a report runs (null otherwise).
extern TViewPopForm* ViewPopForm;

// A report window's click on amount cell (Col, Row) of its Grid: the list of ObjRec in Mode,
// opened along the cell's lower edge (a rectangle of zero height in screen coordinates), font
// size 10; then the list is repainted. Nothing without a list.
void ViewPopShowAtCell(QWidget* Form, TDrawGrid* Grid, int Col, int Row, TActualMode Mode, const TObjRec& ObjRec);

// Makes ViewPopForm (a child of Parent, the caller's window, when given) for the guard's life.
class ViewPopScope {
 public:
  explicit ViewPopScope(QWidget* Parent);
  ~ViewPopScope();
  ViewPopScope(const ViewPopScope&) = delete;
  ViewPopScope& operator=(const ViewPopScope&) = delete;
};

}  // namespace nk::repo
