#pragma once
// TReport01Form: the account totals report window. Every account of the request with its balance
// at the start, its increase, decrease, valuation gains and losses and its balance at the end of
// the period, one page group per class (assets, liabilities, calculated accounts), as a tree
// whose branches open and close with the box in front of a name, followed by the net assets. An
// account in another currency has a second, teal line with its amounts in that currency. Under
// REPORT01B (amounts at the period's end) there is no valuation column. A click on an increase,
// decrease, valuation or closing amount opens the drill-down list of what makes it up.
#include <vector>

#include "reports/frame/ReportForm.h"
#include "reports/ledger/AccountTotals.h"
#include "store/TypeDef.h"

class TCheckBoxEs;

namespace nk::repo {

class TReport01Form : public TReportForm {
 public:
  explicit TReport01Form(const ReportCall& Request, const ReportWork& Work, QWidget* parent = nullptr);

  QString GetTypeCaption() override;
  void MakePageData(TDrawGrid* Grid) override;
  void DrawDetail(TDrawGrid* Grid, TCanvas& PCanvas, int ACol, int ARow, const TRect& PRect,
                  const QWidget* Control) override;
  QString GetTitleText(int Index) override;
  bool TitleRightAligned(int Index) const override;
  void BuildPageList() override;
  bool FileOutUsesFont() const override;
  bool FileOutScanTexts() override;
  void FileOutHeading() override;
  void FileOutKey(int KeyIndex) override;
  bool FileOutWritesKey(int KeyIndex) const override;

  // The drill-down object of the amount in grid cell (Col, Row); sets the drill-down column kind
  // and whether the row is an 'M' line.
  void MakeObjRec(int Col, int Row, TObjRec& ObjRec) const;
  // Whether the layout has the valuation column (REPORT01, not REPORT01B).
  bool ValuationShown() const;
  // Whether the amount of cell (Col, Row) can be opened.
  bool CanOpen(int Col, int Row) const;
  void ResetPages();

  TCheckBoxEs* ShowCheckBox = nullptr;
  std::vector<TAccRow> ValueList;  // rows of the page MakePageData made last

 private:
  void ShowCheckBoxClick();
  // A left click on the grid: a tree mark opens or closes its branch, an amount lists its entries.
  void DetailGridClick(int X, int Y);
  void RebuildPages();
  bool AmountsOnly() const;

  std::vector<int> fileLines_;  // the KeyList lines the file output writes
};

// Shows the window for the current request.
void ShowReport01(const ReportCall& Request, const ReportWork& Work);

}  // namespace nk::repo
