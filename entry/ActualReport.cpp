#include "entry/ActualReport.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QToolButton>

#include <algorithm>

#include "controls/FileGrid.h"
#include "controls/ProgBar.h"
#include "data/ReportKind.h"
#include "data/ReportRequest.h"
#include "entry/Actual.h"
#include "platform/DisabledWhile.h"
#include "platform/MessageDlg.h"
#include "store/CommonIni.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"

namespace {

constexpr int kLineCells = 7;  // cells of each of a line's two rows
// Registers from this many grid rows on show the progress window while their rows are handed on.
constexpr int kTransferProgressRows = 100;

QString DateOrEmpty(TDateTime date) { return date == 0 ? QString() : nk::DateToText(date); }

}  // namespace

namespace nk {

QList<QStringList> RegisterReportRows(TFileGrid& grid, const std::function<void()>& rowStep) {
  QList<QStringList> rows;
  const int count = grid.RowCount();
  for (int r = 1; r < count; ++r) {
    if (rowStep) rowStep();
    // A line's first row (an odd one) holds its key; its second row follows it.
    if (r % 2 == 0 || r + 1 >= count || IsZeroText(grid.Cells(0, r))) continue;
    QStringList cells;
    for (int half = 0; half < 2; ++half)
      for (int c = 0; c < kLineCells; ++c) cells << grid.Cells(c, r + half);
    rows << cells;
  }
  return rows;
}

QString RegisterHeaderTitle(TFileGrid& grid, bool budget) {
  QStringList titles;
  for (int c = 0; c < kLineCells; ++c)
    if (!(budget && c == 3)) titles << grid.Cells(c, 0);
  return JoinCommaText(titles);
}

}  // namespace nk

void TActualFrame::ReportBtnClick() {
  if (!Active()) return;
  ClearUndoInfo();
  if (!SelectLine(-1, false)) return;
  // The cursor goes to the first column after the fixed one (the line of its row is current
  // again, stored).
  if (Grid->RowCount() > 1) Grid->MoveTo(1, std::max(1, Grid->Row()));
  FlushCarry();
  // The opening line alone is worth a report.
  if (DataForm == nullptr || !DataForm->ActGridExist(Grid, 1)) {
    ShowInfoMessage(QStringLiteral("レポートに出力するデータがありません。\r\r始めに出力するデータを検索してください。"));
    return;
  }
  nk::ReportRequest r;
  r.reportName = nk::TitleOf(Budget() ? nk::ReportKind::BudgetData : nk::ReportKind::ActualData);
  r.keys = {{nk::kReportDate1Key, DateOrEmpty(ActObjRec.Date1)},
            {nk::kReportDate2Key, DateOrEmpty(ActObjRec.Date2)},
            {nk::kSystemStartDateKey, DateOrEmpty(SystemStartDate)},
            {nk::kOperationModeKey, QString::number(MaintenanceMode)},
            {nk::kActObjRecCodeKey, ActObjRec.Code},
            {nk::kActualTypeTitleKey, ActualTypeLabel->text()},
            {nk::kHeaderTitleKey, nk::RegisterHeaderTitle(*Grid, Budget())},
            {nk::kBoundsKey, nk::ReportBounds(window())}};
  // The frame itself takes no keys: the control in it that had them (the editor or the grid) takes
  // them again once the report is done.
  QWidget* focus = QApplication::focusWidget();
  const QPointer<QWidget> keys = focus != nullptr && isAncestorOf(focus) ? focus : Grid;
  {
    // The rows are handed over one grid row at a time: a long register shows the progress
    // window meanwhile, closed whatever happens, and the frame takes no input.
    nk::DisabledScope disabled(this);
    ProgBarOpen(window(), QStringLiteral("データを転送しています。　　しばらくお待ちください。"), Grid->RowCount() - 1,
                kTransferProgressRows, false);
    struct Done {
      ~Done() { ProgBarClose(); }
    } done;
    r.rows = nk::RegisterReportRows(*Grid, [] { ProgBarStep(QString(), 1, false); });
  }
  r.ansiRows = true;
  r.window = this;
  nk::ExecuteReportRequest(r);
  if (keys && keys->isVisible() && keys->isEnabled()) keys->setFocus();
  else Grid->setFocus();
}
