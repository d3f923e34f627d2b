#pragma once
// TCatTreeForm: the window of the category reports (category totals, budget against actual,
// period comparison). Every category of the request, one page group per kind (income, expense,
// calculated categories), as a tree whose branches open and close with the box in front of a
// name, down to the depth chosen in CatLevelGroup; ShowCheckBox hides the categories without any
// amount. A click on an amount cell that can be opened shows the drill-down list behind it.
//
// The reports differ in their amount columns: which cells can be opened (HoverCell), how the
// columns after the category are drawn (DrawAmounts), and what a click opens (DrillMode,
// MakeObjRec). The category column, the total rules, paging, level choice, expand boxes and the
// hover state are drawn and kept here.
//
// The file output steps its progress once for every key line, written or hidden, so that the
// bar, whose total is the number of key lines, runs full.
#include <vector>

#include "reports/frame/ReportForm.h"
#include "reports/ledger/CategoryTree.h"
#include "store/TypeDef.h"

class QFrame;
class TCheckBoxEs;
class TRadioGroupEs;

namespace nk::repo {

class TCatTreeForm : public TReportForm {
  Q_OBJECT
  // The rows of the page on screen (category name, then the amount columns as drawn,
  // tab-separated): for assistive tools and for tests that reach the window only through Qt, as
  // a window of the loaded library is.
  Q_PROPERTY(QStringList PageTexts READ PageTexts)
 public:
  // Absent: the presence field of a line without amounts ("0", "00", "000"); CheckBoxX and
  // Bevel3X: where the amounts-only box and the bevel after it stand on the button bar.
  TCatTreeForm(const ReportCall& Request, const ReportWork& Work, QWidget* parent, const QString& Absent, int CheckBoxX,
               int Bevel3X);

  QString GetTypeCaption() override;
  void MakePageData(TDrawGrid* Grid) override;
  void DrawDetail(TDrawGrid* Grid, TCanvas& PCanvas, int ACol, int ARow, const TRect& PRect,
                  const QWidget* Control) override;
  void BuildPageList() override;

  // The drill-down object of the cell (Col, Row) of the page: the row's category and members
  // over the request's period.
  virtual void MakeObjRec(int Col, int Row, TObjRec& ObjRec) const;
  // Page list, page count and range rebuilt; back to the first page.
  void ResetPages();
  bool AmountsOnly() const;
  QStringList PageTexts() const;
  // What amount column ACol >= 1 of a row shows (text and colour); empty text for an empty cell.
  virtual TCatAmount CellText(int ACol, const TCatRow& Row) const;
  // Whether a line is a row of the screen under the amounts-only choice.
  const QString& AbsentMark() const { return FAbsent; }

  TRadioGroupEs* CatLevelGroup = nullptr;
  TCheckBoxEs* ShowCheckBox = nullptr;
  QFrame* Bevel3 = nullptr;

  std::vector<TCatRow> ValueList;  // rows of the page MakePageData made last

 protected:
  // Whether cell (Col, Row) of the page can be opened (Col >= 1).
  virtual bool HoverCell(int Col, const TCatRow& Row) const = 0;
  // Draws the amount column ACol >= 1 of row Row (font, ground and the total rules are set).
  virtual void DrawAmounts(TCanvas& PCanvas, int ACol, int ARow, const TCatRow& Row, const TRect& PRect,
                           const QWidget* Control) = 0;
  // The list a click on column Col opens: the journal entries, or the budget lines.
  virtual TActualMode DrillMode(int Col) const;
  // Lays out the report's own header labels with the others at each show (report 09 hides its
  // period label; a group label is laid out once, at creation).
  virtual void LayoutOwnLabels() {}

  // An amount cell: on the screen the hover fill and frame when the cell is the hover cell, the
  // amount by the category sign rule in Colour (clDefault: the rule's colour), right-aligned.
  void DrawAmountCell(TCanvas& PCanvas, int ACol, int ARow, const TCatRow& Row, nk::WideSum Value, bool ShowText,
                      const TRect& PRect, const QWidget* Control, TColor Colour = clDefault);
  // A plain right-aligned text cell (difference, percentage).
  void DrawTextCell(TCanvas& PCanvas, const QString& Text, TColor Colour, const TRect& PRect, const QWidget* Control);

 private:
  void BuildPages();
  void CatLevelGroupClick();
  void ShowCheckBoxClick();
  // A left click on the grid: a tree mark opens or closes its branch, an amount opens its list.
  void DetailGridClick(int X, int Y);
  void RebuildPages();
  int MarkerX(int Row) const;

  QString FAbsent;
};

}  // namespace nk::repo
