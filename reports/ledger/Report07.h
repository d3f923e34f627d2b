#pragma once
// TReport07Form: the budget against actual report window. The category tree of the category
// totals with, per category, its budget, its actual total, their difference and a percentage:
// the achievement of income ("達成率(%)"), the reduction of expense ("削減率(%)"), the ratio of
// calculated categories ("比率(%)"), the title following the kind of the page. A click on a budget
// lists the budget lines behind it, a click on an actual total the journal entries.
//
// Row values: Value6 the budget of the category with its sub-categories, Value the actual total,
// Value7 the budget booked on the category's own code (shown grey on an open parent).
#include <vector>

#include "reports/frame/ReportCall.h"
#include "reports/ledger/CatTreeForm.h"

namespace nk::repo {

class TReport07Form : public TCatTreeForm {
 public:
  explicit TReport07Form(const ReportCall& Request, const ReportWork& Work, QWidget* parent = nullptr);

  QString GetTitleText(int Index) override;
  bool TitleRightAligned(int Index) const override;
  bool FileOutScanTexts() override;
  void FileOutHeading() override;
  void FileOutKey(int KeyIndex) override;
  bool FileOutWritesKey(int KeyIndex) const override;
  bool FileOutUsesFont() const override;

  // What a cell of the page shows (text and colour); empty text for an empty cell.
  TCatAmount CellText(int ACol, const TCatRow& Row) const override;

 protected:
  bool HoverCell(int Col, const TCatRow& Row) const override;
  void DrawAmounts(TCanvas& PCanvas, int ACol, int ARow, const TCatRow& Row, const TRect& PRect,
                   const QWidget* Control) override;
  TActualMode DrillMode(int Col) const override;

 private:
  std::vector<int> fileLines_;
};

void ShowReport07(const ReportCall& Request, const ReportWork& Work);

}  // namespace nk::repo
