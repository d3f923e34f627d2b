#pragma once
// TReport09Form: the period comparison report window. The category tree of the category totals
// with, per category, the total of a first and of a second period, their difference (second less
// first, turned round for expense) and the second as a percentage of the first. The periods stand
// in the titles of their columns on two lines (start, "～" end); the header shows the group label
// instead of a period. A click on a total lists the journal entries of its period.
//
// Row values: Value the first period's total, Value6 the second's.
#include <vector>

#include "reports/frame/ReportCall.h"
#include "reports/ledger/CatTreeForm.h"

namespace nk::repo {

// Heights of the header band and title row, which hold the periods on two lines.
constexpr int kReport09HeaderHeight = 107;
constexpr int kReport09TitleHeight = 28;

class TReport09Form : public TCatTreeForm {
 public:
  explicit TReport09Form(const ReportCall& Request, const ReportWork& Work, QWidget* parent = nullptr);

  void DrawHeader(const QWidget* PaintBox, TCanvas& PCanvas, const QWidget* Control) override;
  bool TitleRightAligned(int Index) const override;
  void MakeObjRec(int Col, int Row, TObjRec& ObjRec) const override;
  bool FileOutScanTexts() override;
  void FileOutHeading() override;
  void FileOutKey(int KeyIndex) override;
  bool FileOutWritesKey(int KeyIndex) const override;
  bool FileOutUsesFont() const override;

  // What a cell of the page shows (text and colour); empty text for an empty cell.
  TCatAmount CellText(int ACol, const TCatRow& Row) const override;

  TEditLabelEs* SelectGroupLabel = nullptr;

 protected:
  bool HoverCell(int Col, const TCatRow& Row) const override;
  void DrawAmounts(TCanvas& PCanvas, int ACol, int ARow, const TCatRow& Row, const TRect& PRect,
                   const QWidget* Control) override;
  void LayoutOwnLabels() override;

 private:
  std::vector<int> fileLines_;
};

void ShowReport09(const ReportCall& Request, const ReportWork& Work);

}  // namespace nk::repo
