#pragma once
// TReport30Form: the money-viewer report ("マネービュアー　報告書", layout REPORT30). It shows what
// the program's money viewer showed: the account tree and the category tree as rows, the
// viewer's periods as columns, then the total columns; pages cut by rows and by columns. Every
// amount comes from the rows file the viewer wrote; the window computes only the budget
// differences and the ratios. Rows open and close by their tree marks, an amount opens the
// library's list of the journal (or budget) lines behind it, "表示設定" chooses the periods and
// rows shown.
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include "reports/frame/ReportCall.h"
#include "reports/views/Report30Table.h"
#include "reports/views/ViewReportForm.h"

struct TObjRec;

namespace nk::repo {

// What the window reads before it opens: the keys of Request's file and the rows file, checked
// against the library's lists. None (after telling the user) when the rows file is missing,
// damaged or short, or the request's counts are not usable.
std::optional<TMoneyViewTable> LoadMoneyViewTable(const ReportCall& Request);

class TReport30Form : public TViewReportForm {
  Q_OBJECT
  // What the shown page holds as text, one line per row: the name, then the texts of the page's
  // columns after the name, tab-separated (the blank row between the lists empty): for assistive
  // tools and for tests that reach the window only through Qt, as a window of the loaded library is.
  Q_PROPERTY(QStringList PageTexts READ PageTexts)
 public:
  TReport30Form(const ReportCall& Request, TMoneyViewTable Table, QWidget* parent = nullptr);
  ~TReport30Form() override;

  // ---- The viewer report's parts ---------------------------------------------------------------

  int LogicalColumnCount() const override;
  int ColumnField(int u) const override;
  int ColumnPadding(int u) const override;
  void MakeRowPages(int Height) override;
  void MakePageRows(TDrawGrid* Grid, int RowPage) override;
  bool ExecuteViewSettings() override;
  int TitleStripExtra() const override;

  void DrawHeader(const QWidget* PaintBox, TCanvas& PCanvas, const QWidget* Control) override;
  void DrawDetail(TDrawGrid* Grid, TCanvas& PCanvas, int ACol, int ARow, const TRect& PRect,
                  const QWidget* Control) override;

  int FileOutRowCount() const override;
  bool FileOutScanTexts() override;
  void FileOutHeading() override;
  bool FileOutRows() override;

  QStringList PageTexts() const;

  // The drill-down record of a cell: the row's code and members, the period or total range.
  TObjRec FillObjRec(bool IsCategory, int Index, int u) const;
  // The cell (grid column and row of the current page) can be drilled into.
  bool CellDrillable(int ACol, int ARow) const;
  // The logical column of grid column ACol on the current page (category rows join 0 and 1).
  int LogicalColumn(int ACol) const { return StartCol + ACol; }

  TMoneyViewTable Table;
  int RokuyoMode = 0;
  QStringList PopupList;                // the period captions of the settings dialog
  std::vector<TViewRowRef> ValueList;   // the rows of the page MakePageData made last

 private:
  void DetailGridMouseDown(int Button, int X, int Y);
  void DetailGridMouseUp(int Button, int X, int Y);
  void DetailGridMouseMove(int X, int Y);
  void DetailGridMouseLeave();

  void DrawNameCell(TCanvas& C, const TRect& Span, const TRect& Cell, const QString& Row, int ARow, bool IsCategory,
                    const QWidget* Control);
  void RuleCell(TCanvas& C, const TRect& R, int ACol, int ARow, const QString& Row, TColor LineColor,
                const QWidget* Control);
  void DrawValueCell(TCanvas& C, const TRect& R, const TViewRowRef& Ref, const QString& Row, int u, int ACol,
                     int ARow, const QWidget* Control);
};

// The window for the request: reads the hand-off (telling the user and showing nothing when it
// is unusable), shows the report modally and returns its result (0 when it did not open).
int ShowReport30(const ReportCall& Request);

}  // namespace nk::repo
