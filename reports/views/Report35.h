#pragma once
// The investment analysis' tables report window: the holdings list, the forecast or the actual
// performance, by account or by brand, as the main program's analysis hands them over in the
// request's [INVEST] section (Report35Rows.h). Pages of 20-pixel rows whose groups open and close
// with a click on their mark; the number columns' titles are edited in place; printed through
// the shared print layout and written to a file in four formats.
//
// The lines live in the window's key list (Work.KeyList) for its lifetime, so the file frame
// walks them; opening and closing a group changes only this copy.
#include <vector>

#include "reports/frame/ReportForm.h"
#include "reports/views/Report35Rows.h"

namespace nk::repo {

class TReport35Form : public TReportForm {
 public:
  explicit TReport35Form(const ReportCall& Request, QWidget* parent = nullptr);

  QString GetTypeCaption() override;
  bool TypeCaptionByPage() const override;
  void MakePageData(TDrawGrid* Grid) override;
  void DrawDetail(TDrawGrid* Grid, TCanvas& PCanvas, int ACol, int ARow, const TRect& PRect,
                  const QWidget* Control) override;
  // The title strip: a grey band over the columns, the number columns' titles, white rules at
  // the column boundaries (doubled before the first number column), a silver frame.
  void DrawHeader(const QWidget* PaintBox, TCanvas& PCanvas, const QWidget* Control) override;
  QString GetTitleText(int Index) override;
  bool TitleRightAligned(int Index) const override;
  void BuildPageList() override;
  bool FileOutScanTexts() override;
  void FileOutHeading() override;
  void FileOutKey(int KeyIndex) override;
  bool FileOutWritesKey(int KeyIndex) const override;
  QString FileOutStepText(int KeyIndex) const override;
  int FileOutRowCount() const override;
  bool FileOutUsesFont() const override;

  // Page list rebuilt after a group was opened or closed; the shown page stays where it can.
  void RePage();
  // The row currency's code and decimals of a line.
  QString GetRowCurrency(const InvestLine& Line, int& Decimals) const;

  InvestTable Table = InvestTable::Holder;
  TDateTime InvestDate = 0;
  TInvKind InvKind = ikAccount;
  bool AsBaseMType = false;
  std::vector<int> ValueList;  // the line index shown in each grid row of the current page
  QLabel* InvestDateLabel = nullptr;

 private:
  void DetailGridMouseDown(TMouseButton Button, int X, int Y);
  void DetailGridMouseUp(TMouseButton Button, int X, int Y);
  int FileSkipTo_ = 0;
  int PagedHeight_ = -1;  // the detail band's height the page list was made for
};

namespace Report35 {
void ShowReport(const ReportCall& Request);
bool WriteReportFile(const ReportCall& Request, const QString& OutPath, QString& Error);
}  // namespace Report35

}  // namespace nk::repo
