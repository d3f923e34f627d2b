#pragma once
// TReport03Form: the category totals report window. Every category of the request with its total
// over the period, one page group per kind (income, expense, calculated categories), as a tree
// whose branches open and close with the box in front of a name, down to the depth chosen in
// CatLevelGroup; ShowCheckBox hides the categories without entries. A click on an amount opens the
// drill-down list of the journal entries behind it.
#include <vector>

#include "reports/frame/ReportCall.h"
#include "reports/ledger/CatTreeForm.h"

namespace nk::repo {

class TReport03Form : public TCatTreeForm {
 public:
  explicit TReport03Form(const ReportCall& Request, const ReportWork& Work, QWidget* parent = nullptr);

  void DrawAmounts(TCanvas& PCanvas, int ACol, int ARow, const TCatRow& Row, const TRect& PRect,
                   const QWidget* Control) override;
  bool TitleRightAligned(int Index) const override;
  bool FileOutScanTexts() override;
  void FileOutHeading() override;
  void FileOutKey(int KeyIndex) override;
  bool FileOutWritesKey(int KeyIndex) const override;
  bool FileOutUsesFont() const override;

  TEditLabelEs* SelectGroupLabel = nullptr;

 protected:
  bool HoverCell(int Col, const TCatRow& Row) const override;

 private:
  std::vector<int> fileLines_;  // the KeyList lines the file output writes
};


// Shows the window for the current request.
void ShowReport03(const ReportCall& Request, const ReportWork& Work);

}  // namespace nk::repo
