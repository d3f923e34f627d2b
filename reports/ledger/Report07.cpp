/*
 * Shows a category tree page with budget, actual, difference and percentage columns, and passes
 * the same report on to the file writer. CellText decides the text and colour of an amount column,
 * and DrawAmounts paints from that result, so both agree on which cells are empty. For a file,
 * FileOutHeading has to run before FileOutKey: it fills fileLines_, which FileOutWritesKey
 * searches.
 */
#include "reports/ledger/Report07.h"

#include "print/EditLabel.h"
#include "reports/frame/ReportLayout.h"
#include "reports/frame/TypeDef.h"
#include "reports/ledger/CategoryCompare.h"
#include "reports/ledger/Report07File.h"

namespace nk::repo {

namespace {

constexpr TColor kGrey07 = 0x02808080;

// The leading '-' of Code marks the open parent. CellText then leaves columns 2 to 4 empty, and
// column 1 changes from Value6 to Value7.
bool OpenParent07(const TCatRow& Row) { return Row.Code.startsWith(u'-'); }
// The size test comes first, so a Presence of one character or none counts as no budget: "01"
// gives true, "1" gives false.
bool BudExist(const TCatRow& Row) { return Row.Presence.size() > 1 && Row.Presence[1] == u'1'; }

}  // namespace

TReport07Form::TReport07Form(const ReportCall& Request, const ReportWork& Work, QWidget* parent)
    : TCatTreeForm(Request, Work, parent, QStringLiteral("000"), 498, 652) {
  setObjectName(QStringLiteral("Report07Form"));
}

// Column 5 is titled by the kind of the page; an edit in place is stored for that kind too (the
// frame passes PageKeyType).
QString TReport07Form::GetTitleText(int Index) { return GetFieldName(Index, PageKeyType); }

bool TReport07Form::TitleRightAligned(int Index) const { return Index >= 2 && Index <= 5; }

bool TReport07Form::HoverCell(int Col, const TCatRow& Row) const {
  // An open parent's budget opens the budget lines of its branch, even where its own is empty.
  if (Col == 1) return BudExist(Row);
  return Col == 2 && !OpenParent07(Row) && Row.ActExist;
}

TActualMode TReport07Form::DrillMode(int Col) const { return Col == 1 ? amBudget : amActual; }

TCatAmount TReport07Form::CellText(int ACol, const TCatRow& Row) const {
  const bool open = OpenParent07(Row);
  switch (ACol) {
    case 1:
      if (open) {
        // A zero own budget leaves the cell empty, while a row that is not an open parent goes
        // through CatAmountText even at zero.
        if (Row.Value7.raw == 0) return {};
        TCatAmount own = CatAmountText(PageKeyType, Row.Code, Row.Value7, BaseMTypeDecimals);
        own.Color = kGrey07;
        return own;
      }
      return CatAmountText(PageKeyType, Row.Code, Row.Value6, BaseMTypeDecimals);
    case 2:
      return open ? TCatAmount{} : CatAmountText(PageKeyType, Row.Code, Row.Value, BaseMTypeDecimals);
    case 3:
      return open ? TCatAmount{} : DifferenceCell(CompareDifference(PageKeyType, Row.Code, Row.Value6, Row.Value));
    case 4:
      return open ? TCatAmount{} : BudgetPercentCell(PageKeyType, Row.Value6, Row.Value);
    default:
      return {};
  }
}

void TReport07Form::DrawAmounts(TCanvas& PCanvas, int ACol, int ARow, const TCatRow& Row, const TRect& PRect,
                                const QWidget* Control) {
  const TCatAmount cell = CellText(ACol, Row);
  if (ACol == 1 || ACol == 2) {
    // The value chosen here must be the one CellText formatted for the same cell; change the
    // Value6 and Value7 choice in both places together.
    const nk::WideSum value = ACol == 2 ? Row.Value : OpenParent07(Row) ? Row.Value7 : Row.Value6;
    DrawAmountCell(PCanvas, ACol, ARow, Row, value, !cell.Text.isEmpty(), PRect, Control, cell.Color);
  } else if (!cell.Text.isEmpty()) {
    DrawTextCell(PCanvas, cell.Text, cell.Color, PRect, Control);
  }
}

// ---- File output -------------------------------------------------------------------------------

bool TReport07Form::FileOutUsesFont() const { return false; }

bool TReport07Form::FileOutScanTexts() {
  return ScanReport07Texts(ReportTitleLabel->Caption(), Work.KeyList, AmountsOnly());
}

void TReport07Form::FileOutHeading() {
  // These are indexes into Work.KeyList as it stands now; reordering the list afterwards would
  // make them point at other lines.
  fileLines_ = Report07FileLines(Work.KeyList, AmountsOnly());
  WriteReport07Heading(Request, ReportTitleLabel->Caption());
}

bool TReport07Form::FileOutWritesKey(int KeyIndex) const {
  // The binary search relies on ascending indexes. Until FileOutHeading has run the list is empty,
  // so no key is written.
  return std::binary_search(fileLines_.begin(), fileLines_.end(), KeyIndex);
}

void TReport07Form::FileOutKey(int KeyIndex) {
  if (FileOutWritesKey(KeyIndex)) WriteReport07Line(Work.KeyList[KeyIndex]);
}

void ShowReport07(const ReportCall& Request, const ReportWork& Work) { ShowReport<TReport07Form>(Request, Work); }

}  // namespace nk::repo
