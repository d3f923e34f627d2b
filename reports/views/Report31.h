#pragma once
// The budget-viewer report window "予算ビュアー　報告書": the budget viewer's category tree as
// rows and, per period, a group of columns (the budget and, by the viewer's comparison mode, the
// actual amount, the difference and the ratio), then the total group unless the viewer has its
// totals closed. Pages are cut by rows and by whole groups of columns. The settings button
// chooses the periods, the comparison mode and the categories for as long as the window is open.
//
// The rows come from the budget viewer through the request; a missing or damaged hand-over is
// told to the user and no window opens (Report31::ShowReport).
#include <QStringList>

#include <vector>

#include "reports/frame/ReportCall.h"
#include "reports/views/Report31Columns.h"
#include "reports/views/Report31Data.h"
#include "reports/views/Report31File.h"
#include "store/TypeDef.h"
#include "reports/views/ViewReportForm.h"

namespace nk::repo {

// Pixels of the colours the window draws with.
inline constexpr TColor kBudLevel1Color = 0x02E0E0E0;
inline constexpr TColor kBudOffColor = 0x02F8F8F8;
inline constexpr TColor kBudHotColor = 0x02F0FFF0;

class TReport31Form : public TViewReportForm {
  Q_OBJECT
 public:
  TReport31Form(const ReportCall& Request, TBudReportData Data, QWidget* parent = nullptr);

  int LogicalColumnCount() const override;
  int ColumnField(int u) const override;
  int ColumnPadding(int u) const override;
  void BuildPageList() override;
  void MakeRowPages(int Height) override;
  void MakePageRows(TDrawGrid* Grid, int RowPage) override;
  bool ExecuteViewSettings() override;
  void DrawHeader(const QWidget* PaintBox, TCanvas& PCanvas, const QWidget* Control) override;
  void DrawDetail(TDrawGrid* Grid, TCanvas& PCanvas, int ACol, int ARow, const TRect& PRect,
                  const QWidget* Control) override;
  int FileOutRowCount() const override;
  bool FileOutScanTexts() override;
  void FileOutHeading() override;
  bool FileOutRows() override;

  // The drill-down request of the value cell (logical column a) of list row Row.
  TObjRec FillObjRec(int Row, int a) const;
  // The sheet the file output writes: every period group of the range, the shown rows.
  TBudSheet Sheet() const;

  TBudReportData Data;          // BaseBudList and the amounts
  int BudActMode = 5;           // the comparison mode shown (the settings dialog may change it)
  int GridSOpened = 0;          // the viewer's total columns are closed: no total group
  int PeriodIndex1 = 0;         // first and last period shown
  int PeriodIndex2 = -1;
  QStringList PopupList;        // the periods' labels
  QString ViewKeyStr;           // the rows checked in the settings dialog
  QString ViewKeyNoStr;         // every row that shows
  TBudColumns Cols;             // the logical columns of the current settings
  std::vector<int> Shown;       // the rows shown, in list order
  std::vector<int> RowPages;    // positions in Shown where a row page begins
  std::vector<int> ValueList;   // list rows of the page MakePageRows made last

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void DetailGridMouseDown(TMouseButton Button, int X, int Y);
  void DetailGridMouseMove(int X, int Y);
  void DetailGridMouseUp(TMouseButton Button, int X, int Y);
  void DetailGridMouseLeave();
  // The cell (ACol, ARow) opens lines: a budget or actual cell of a period or the totals.
  bool Drillable(int ACol, int ARow) const;
  void DrawNameCell(TCanvas& PCanvas, const QString& Line, const TRect& PRect, int ARow, const QWidget* Control);
  void RuleCell(TDrawGrid* Grid, TCanvas& PCanvas, const QString& Line, int ACol, int ARow, const TRect& PRect,
                const QWidget* Control);
  // The x of boundary i of the current page in Control's coordinates (screen: the live splitters).
  int Boundary(int i, const QWidget* Control) const;
};

// Reads the hand-over and shows the window; a missing or damaged hand-over is told instead.
namespace Report31 {
void ShowReport(const ReportCall& Request);
// The report at the viewer's settings written to OutPath (format by its extension) as the file
// button writes it; false with Error set when nothing was written.
bool WriteReportFile(const ReportCall& Request, const QString& OutPath, QString& Error);
}  // namespace Report31

}  // namespace nk::repo
