#pragma once
// TReport03Form: the category totals report window. Every category of the request with its total
// over the period, one page group per kind (income, expense, calculated categories), as a tree
// whose branches open and close with the box in front of a name, down to the depth chosen in
// CatLevelGroup; ShowCheckBox hides the categories without entries. A click on an amount opens the
// drill-down list of the journal entries behind it.
#include <vector>

#include "reports/frame/ReportForm.h"
#include "reports/ledger/CategoryTree.h"
#include "store/TypeDef.h"

class TCheckBoxEs;
class TRadioGroupEs;

namespace nk::repo {

class TReport03Form : public TReportForm {
 public:
  explicit TReport03Form(QWidget* parent = nullptr);

  QString GetTypeCaption() override;
  void MakePageData(TDrawGrid* Grid) override;
  void DrawDetail(TDrawGrid* Grid, TCanvas& PCanvas, int ACol, int ARow, const TRect& PRect,
                  const QWidget* Control) override;
  bool TitleRightAligned(int Index) const override;
  void BuildPageList() override;
  bool FileOutScanTexts() override;
  void FileOutHeading() override;
  void FileOutKey(int KeyIndex) override;
  bool FileOutUsesFont() const override;

  // The drill-down object of page row Row.
  void MakeObjRec(int Row, TObjRec& ObjRec) const;
  // Page list, page count and range rebuilt; back to the first page.
  void ResetPages();

  TRadioGroupEs* CatLevelGroup = nullptr;
  TCheckBoxEs* ShowCheckBox = nullptr;
  TEditLabelEs* SelectGroupLabel = nullptr;

  std::vector<TCatRow> ValueList;  // rows of the page MakePageData made last
  int GridIndex = -1;              // the row whose amount is under the mouse, -1 none
  bool GridBtnOn = false;          // a mouse button is down on the grid
  int BtnDownRow = -1;             // row and x of a left press in the category column
  int BtnDownX = -1;

 private:
  // The page list for the shown level and amounts-only choice.
  void BuildPages();
  void CatLevelGroupClick();
  void ShowCheckBoxClick();
  void DetailGridMouseDown(TMouseButton Button, int X, int Y);
  void DetailGridMouseMove(int X, int Y);
  void DetailGridMouseUp(TMouseButton Button, int X, int Y);
  void DetailGridMouseLeave();
  void RebuildPages();
  void RedrawCell(int ACol, int ARow);
  int MarkerX(int Row) const;
  bool AmountsOnly() const;

  std::vector<int> fileLines_;  // the KeyList lines the file output writes
};

// Shows the window for the current request.
void ShowReport03();

}  // namespace nk::repo
