#pragma once
// The account detail report's window: the report window with the page-per-account option, pages
// of account rows (reports/ledger/Report02Rows.h) and its file rows (Report02File.h).
//
// Columns: 0 date, 1 category, 2 memo, 3 group, 4 in, 5 out, 6 balance. An account's heading and
// total rows draw their caption across columns 0 to 3.
#include <vector>

#include "reports/frame/ReportForm.h"
#include "reports/ledger/Report02Rows.h"

class TCheckBoxEs;

namespace nk::repo {

class TReport02Form : public TReportForm {
  Q_OBJECT
  // What the shown page holds as text, one line per row (date, category, memo, group, in, out,
  // balance, tab-separated; a heading or total row its caption and amounts): for assistive tools
  // and for tests that reach the window only through Qt, as a window of the loaded library is.
  Q_PROPERTY(QStringList PageTexts READ PageTexts)
 public:
  // ReportTable2 is open (the dispatcher opens it around the window) and filled by the data step.
  explicit TReport02Form(const ReportCall& Request, const ReportWork& Work, QWidget* parent = nullptr);

  QString GetTypeCaption() override;
  void MakePageData(TDrawGrid* Grid) override;
  void DrawDetail(TDrawGrid* Grid, TCanvas& PCanvas, int ACol, int ARow, const TRect& PRect,
                  const QWidget* Control) override;
  QString GetTitleText(int Index) override;
  bool TitleRightAligned(int Index) const override;
  bool TitleExcluded(int Index) const override;
  bool PageBreak() const override;
  bool FileOutScanTexts() override;
  void FileOutHeading() override;
  void FileOutKey(int KeyIndex) override;

  QStringList PageTexts() const;

  // The option: the page list rebuilt, back to page 1.
  void PageCheckBoxClick();

  TCheckBoxEs* PageCheckBox = nullptr;
  // The rows of the page last made (ValueList).
  std::vector<TReport02Row> ValueList;

 private:
  // Account code of the first key line of the shown page (empty without pages).
  QString PageKey() const;
  Report02RowIndex FIndex;
};

// The unit's entry: makes, shows and releases the window; its modal result.
int ShowReport02(const ReportCall& Request, const ReportWork& Work);

}  // namespace nk::repo
