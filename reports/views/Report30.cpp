// The money-viewer report window: reading its hand-off, its columns and pages, the tree marks
// and the drill-down. Its drawing is in Report30Draw.cpp, its file in Report30File.cpp.
#include "reports/views/Report30.h"

#include <QMouseEvent>

#include <algorithm>

#include "controls/CompoEsControls.h"
#include "controls/TStringListEs.h"
#include "data/CatalogueTrees.h"
#include "data/Periods.h"
#include "data/ReportRequest.h"
#include "platform/IniFile.h"
#include "platform/MessageDlg.h"
#include "print/PagePanels.h"
#include "reports/frame/DrillDownList.h"
#include "reports/frame/RepoDataFile.h"
#include "reports/frame/ReportLayout.h"
#include "reports/frame/TypeDef.h"
#include "reports/views/BaseViewSet.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"

namespace nk::repo {

namespace {

// Positions outside the text give a null QChar, so the mark characters of a short or empty row can
// be compared without a length check first.
QChar Ch(const QString& s, int i) { return i >= 0 && i < s.size() ? s[i] : QChar(); }

// A list that does not exist counts as zero rows, so the rows file is then checked as if that list
// were empty.
int ListCount(const TStringListEs* list) { return list != nullptr ? list->Count() : 0; }

}  // namespace

// The request is checked before the rows file is read, because its ColSize decides how many items
// each line must hold. The row counts come from the library's own lists, so file and lists must
// describe the same rows. Each failure tells the user once and returns nothing, and ShowReport30
// then opens no window.
std::optional<TMoneyViewTable> LoadMoneyViewTable(const ReportCall& Request) {
  const TViewRequest request = ReadViewRequest(Request.Sections());
  if (!ViewRequestValid(request)) {
    ShowMessage(QStringLiteral("報告書の依頼の内容が正しくありません。\r報告書を表示できません。"));
    return std::nullopt;
  }
  const std::optional<QList<QStringList>> lines = ReadRowsFileFields(nk::RepoDataPath());
  if (!lines) {
    ShowMessage(QStringLiteral("報告書のデータがありません。\r報告書を表示できません。"));
    return std::nullopt;
  }
  TViewAmounts amounts;
  QString error;
  if (!ReadViewAmounts(*lines, ListCount(AccountList), ListCount(CategoryList), request.ColSize, amounts, error)) {
    ShowMessage(error);
    return std::nullopt;
  }
  TMoneyViewTable table;
  table.Setup(request, std::move(amounts), TMoneyViewTable::Rows(false), TMoneyViewTable::Rows(true));
  table.CategoryStart = SystemStartDate;
  return table;
}

int ShowReport30(const ReportCall& Request) {
  std::optional<TMoneyViewTable> table = LoadMoneyViewTable(Request);
  if (!table) return 0;
  auto form = std::make_unique<TReport30Form>(Request, std::move(*table), ReportParentWindow());
  return RunReportForm(*form);
}

TReport30Form::TReport30Form(const ReportCall& Request, TMoneyViewTable T, QWidget* parent)
    : TViewReportForm(Request, parent), Table(std::move(T)) {
  setObjectName(QStringLiteral("Report30Form"));
  // The "::" matters: inside the class the plain name is the member, and without it the member
  // would be assigned to itself.
  ViewLineMode = ::ViewLineMode;
  RokuyoMode = ::RokuyoMode;
  PopupList = Table.PeriodCaptions();
  ShowViewOptions();

  // Without mouse tracking Qt reports moves only while a button is held, and the hot cell would
  // not follow a free mouse.
  DetailGrid->setMouseTracking(true);
  DetailGrid->OnMouseDown = [this](QObject*, TMouseButton b, TShiftState, int x, int y) {
    DetailGridMouseDown(b, x, y);
  };
  DetailGrid->OnMouseUp = [this](QObject*, TMouseButton b, TShiftState, int x, int y) { DetailGridMouseUp(b, x, y); };
  DetailGrid->OnMouseMove = [this](QObject*, TShiftState, int x, int y) { DetailGridMouseMove(x, y); };
  DetailGrid->OnMouseLeave = [this](QObject*) { DetailGridMouseLeave(); };
}

TReport30Form::~TReport30Form() = default;

// ---- Columns and pages -------------------------------------------------------------------------

int TReport30Form::LogicalColumnCount() const { return Table.LogicalColumns(); }

// The numbers index the same field widths that DrawValueCell takes from ReportLayout.FieldLength:
// 3 for the two ratio kinds, 2 for amounts. The two choices must stay in step, or texts are fitted
// to a width the column does not have.
int TReport30Form::ColumnField(int u) const {
  if (u == 0) return 1;
  if (Table.IsTotalColumn(u)) {
    const TTotalType k = Table.KindOfColumn(u);
    return k == ttBudRatio || k == ttActRatio ? 3 : 2;
  }
  return 2;
}

int TReport30Form::ColumnPadding(int u) const { return u == 0 ? 0 : 6; }

// Room for the extra text line under the weekday, which DrawHeader draws in units 1 and 2 alone.
int TReport30Form::TitleStripExtra() const {
  return (Table.DispUnit() == 1 || Table.DispUnit() == 2) && RokuyoMode != 0 ? FldHeight : 0;
}

void TReport30Form::MakeRowPages(int Height) {
  PageList = Table.MakeRowPages(Height, FldHeight);
  // Without a page nothing of an earlier page may be drawn.
  if (PageList.isEmpty()) ValueList.clear();
}

// Fills ValueList, which drawing, hit tests and PageTexts all index by grid row, so the grid's row
// count must be set from it here. A page number outside PageList yields a default page rather than
// a failed access.
void TReport30Form::MakePageRows(TDrawGrid* Grid, int RowPage) {
  ValueList = Table.PageRows(PageList.value(RowPage), DetailPanel->height(), FldHeight);
  const int n = static_cast<int>(ValueList.size());
  Grid->SetRowCount(n);
  for (int r = 0; r < n; ++r) {
    const TViewRowRef& ref = ValueList[static_cast<std::size_t>(r)];
    // The blank row between the two lists has a negative ListIndex and gets half a row's height;
    // it must be told apart before the list is indexed.
    Grid->SetRowHeights(r, ref.ListIndex < 0 ? FldHeight / 2
                                              : TMoneyViewTable::RowHeight(
                                                    TMoneyViewTable::Rows(ref.IsCategory)[ref.ListIndex], FldHeight));
  }
  // The hot cell was a position on the page before; kept, it would point at another row's amount.
  GridCol = GridRow = -1;
  GridBtnOn = false;
}

bool TReport30Form::ExecuteViewSettings() {
  return ExecuteBaseViewSet(PopupList, Table.PeriodIndex1, Table.PeriodIndex2, Table.ViewKeyStr,
                            Table.ViewKeyNoStr) == 1;
}

// The name opens each line even when the page does not show the name column. With StartCol 5 and
// EndCol 9 a line holds the name and columns 5 to 8; with StartCol 0 the loop begins at 1, so the
// name is not added twice.
QStringList TReport30Form::PageTexts() const {
  QStringList lines;
  for (const TViewRowRef& ref : ValueList) {
    const QStringList& rows = TMoneyViewTable::Rows(ref.IsCategory);
    if (ref.ListIndex < 0 || ref.ListIndex >= rows.size()) {
      lines << QString();
      continue;
    }
    QStringList cells{rows[ref.ListIndex].section(QLatin1Char('\t'), 1, 1)};
    for (int u = std::max(1, StartCol); u < EndCol; ++u) cells << Table.ValueText(ref.IsCategory, ref.ListIndex, u, false);
    lines << cells.join(u'\t');
  }
  return lines;
}

// ---- Tree marks and drill-down -----------------------------------------------------------------

bool TReport30Form::CellDrillable(int ACol, int ARow) const {
  // Callers may pass -1 for "no cell", as DetailGridMouseMove does, so the bounds are tested
  // before ValueList is indexed.
  if (ARow < 0 || ARow >= static_cast<int>(ValueList.size()) || ACol < 0 || ACol >= DetailGrid->ColCount())
    return false;
  if (ValueList[static_cast<std::size_t>(ARow)].ListIndex < 0) return false;
  const int u = LogicalColumn(ACol);
  if (Table.IsPeriodColumn(u)) return true;
  if (!Table.IsTotalColumn(u)) return false;
  const TTotalType k = Table.KindOfColumn(u);
  // The difference and ratio columns are computed from other columns and have no lines of their
  // own to list.
  return k == ttActTotal || k == ttMonthTotal || k == ttBudTotal;
}

// An Index outside the list does not fail: the row is then empty, and so is the code, while the
// dates are still filled from the column.
TObjRec TReport30Form::FillObjRec(bool IsCategory, int Index, int u) const {
  TObjRec rec;
  const QStringList& rows = TMoneyViewTable::Rows(IsCategory);
  const QString row = Index >= 0 && Index < rows.size() ? rows[Index] : QString();
  rec.Code = row.section(QLatin1Char('\t'), 0, 0);
  // The first two characters of a row are its tree mark and its level; the eight after them are
  // the code, whose first character is the class.
  const QString code = row.mid(2, 8);
  const bool accountClass = QStringLiteral("0124").contains(Ch(row, 2));
  const TStringListEs* list = accountClass ? AccountList : CategoryList;
  if (list != nullptr) rec.KeyNoStr = GetCalcMembers(*list, code);
  const TViewAmounts& a = Table.Amounts;
  const int unit = Table.DispUnit();
  if (Table.IsPeriodColumn(u)) {
    const int p = Table.PeriodOfColumn(u);
    // Period p lies between boundaries p - 1 and p, so period 1 takes dates 0 and 1.
    rec.Date1 = a.Date(p - 1);
    rec.Date2 = a.Date(p);
    rec.DispUnit = unit <= 2 ? duDaily : unit == 3 ? duMonthly : unit == 4 ? duQuarter : unit == 5 ? duHalfYear : duYearly;
    return rec;
  }
  // A column that is neither a period nor a total is treated as the actual total.
  const TTotalType k = Table.IsTotalColumn(u) ? Table.KindOfColumn(u) : ttActTotal;
  // In the week view these two totals belong to a month, not to the week shown, so their range is
  // worked out as a month from the first boundary.
  if (unit == 2 && (k == ttMonthTotal || k == ttBudTotal)) {
    rec.Date1 = GetPeriodDate(duMonthly, 0, a.Date(0));
    rec.Date2 = GetPeriodDate(duMonthly, 1, a.Date(0));
    rec.DispUnit = duMonthly;
    return rec;
  }
  rec.Date1 = a.Date(0);
  rec.Date2 = a.Date(Table.ColSize());
  // The list behind a total is grouped more coarsely than the view's own periods: a day view by
  // month, a month view by year, and units 4 to 6 as one span.
  rec.DispUnit = unit == 1 ? duMonthly : unit == 2 ? duWeekly : unit == 3 ? duYearly : duAllYear;
  return rec;
}

void TReport30Form::DetailGridMouseDown(int Button, int X, int Y) {
  GridPressDown(TMouseButton(Button), X, Y, static_cast<int>(ValueList.size()));
}

void TReport30Form::DetailGridMouseUp(int Button, int X, int Y) {
  // Any release ends the press (the hot cell no longer shows sunken); only the left one acts.
  if (!GridPressUp(TMouseButton(Button))) return;
  int c = -1, r = -1;
  DetailGrid->MouseToCell(X, Y, c, r);
  // A tree mark swaps only where it is drawn: in the name column, which stands on the first
  // column page alone. On a later column page the first grid column holds amounts without marks
  // or names, and a click at its left edge is a click on an amount: it opens the amount's lines
  // as on any other column, rather than opening or closing a group the user cannot see there.
  if (r >= 0 && r < static_cast<int>(ValueList.size()) && c == 0 && LogicalColumn(0) == 0) {
    const TViewRowRef ref = ValueList[static_cast<std::size_t>(r)];
    TStringListEs* list = ref.IsCategory ? CategoryList : AccountList;
    if (ref.ListIndex >= 0 && list != nullptr && ref.ListIndex < list->Count()) {
      const QString row = (*list)[ref.ListIndex];
      // The row's text is read from the list itself, as the swap below writes back to that same
      // entry.
      const QChar state = Ch(row, 0);
      const TRect cell = DetailGrid->CellRect(0, r);
      // The hit area ends at the same LevelIndent where DrawNameCell places the mark; change both
      // together. A level '0' row has no indent and so nothing to hit.
      if ((state == u'+' || state == u'-') && X < cell.Left + LevelIndent(Ch(row, 1), ChrWidth, 0)) {
        // Only the first character changes, and it changes in the shared list, so the open or
        // closed state is not private to this window. The pages are rebuilt afterwards because a
        // different set of rows is now visible.
        list->Put(ref.ListIndex, (state == u'+' ? QStringLiteral("-") : QStringLiteral("+")) + row.mid(1));
        RebuildPages();
        return;
      }
    }
  }
  // From here the hot cell counts, not the point of release. It was set by DetailGridMouseMove
  // after CellDrillable agreed, so a click on a ratio or on the blank row ends here.
  if (GridCol < 0 || GridRow < 0 || GridRow >= static_cast<int>(ValueList.size())) return;
  const TViewRowRef ref = ValueList[static_cast<std::size_t>(GridRow)];
  const QStringList& rows = TMoneyViewTable::Rows(ref.IsCategory);
  if (ref.ListIndex < 0 || ref.ListIndex >= rows.size()) return;
  const QString& row = rows[ref.ListIndex];
  // Level '0' rows carry column titles, not amounts.
  if (Ch(row, 1) == u'0') return;
  const int u = LogicalColumn(GridCol);
  TActualMode mode = amActual;
  // The budget total opens budget lines instead of journal lines, except on class 'M' rows, where
  // the click does nothing.
  if (Table.IsTotalColumn(u) && Table.KindOfColumn(u) == ttBudTotal) {
    if (Ch(row, 2) == u'M') return;
    mode = amBudget;
  }
  if (ViewPopForm == nullptr) return;
  // The pop-up is given the cell in screen coordinates, while CellRect answers in those of the
  // grid's viewport.
  const TRect cell = DetailGrid->CellRect(GridCol, GridRow);
  TRect screen;
  ClientRectToScreen(DetailGrid->viewport(), cell, screen);
  ViewPopForm->ViewPopShow(this, mode, FillObjRec(ref.IsCategory, ref.ListIndex, u),
                           QRect(screen.Left, screen.Top, screen.Right - screen.Left, screen.Bottom - screen.Top),
                           ::FontSize);
  DetailGrid->viewport()->update();
}

void TReport30Form::DetailGridMouseMove(int X, int Y) {
  SplitterHide();
  int c = -1, r = -1;
  DetailGrid->MouseToCell(X, Y, c, r);
  // A cell that cannot be drilled into clears the hot cell, so the last amount does not stay lit
  // while the mouse is over a name or ratio.
  if (!CellDrillable(c, r)) c = r = -1;
  SetHotCell(c, r);
}

void TReport30Form::DetailGridMouseLeave() {
  GridCol = GridRow = -1;
  DetailGrid->viewport()->update();
}

}  // namespace nk::repo
