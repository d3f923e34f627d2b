/*
 * Draws a category tree with the totals of two periods, their difference and their percentage, and
 * passes the same lines on to a file. CellText settles what a cell shows; DrawAmounts takes the
 * difference and percentage from it but paints the two period columns from the row's totals. For
 * file output FileOutHeading fills fileLines_, which FileOutWritesKey and FileOutKey then consult,
 * so the heading has to come before the keys.
 */
#include "reports/ledger/Report09.h"

#include "controls/CompoEsControls.h"
#include "print/EditLabel.h"
#include "print/PagePanels.h"
#include "print/Printer.h"
#include "reports/frame/PagePlacement.h"
#include "reports/frame/TypeDef.h"
#include "reports/ledger/CategoryCompare.h"
#include "reports/ledger/Report03.h"
#include "reports/ledger/Report09File.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"

namespace nk::repo {

namespace {

// A code that begins with '-' marks a row without amounts; CellText, DrawAmounts and HoverCell
// test for it.
bool OpenParent09(const TCatRow& Row) { return Row.Code.startsWith(u'-'); }
// Presence holds one character per period, index 0 for the first, and '1' means present; a text
// too short for the period counts as absent.
bool Present(const TCatRow& Row, int Period) { return Row.Presence.size() > Period && Row.Presence[Period] == u'1'; }

}  // namespace

TReport09Form::TReport09Form(const ReportCall& Request, const ReportWork& Work, QWidget* parent)
    : TCatTreeForm(Request, Work, parent, QStringLiteral("00"), 496, 650) {
  setObjectName(QStringLiteral("Report09Form"));
  // The periods stand in the column titles: no period label, a taller header and title row.
  PeriodLabel->hide();
  HeaderPanel->resize(HeaderPanel->width(), kReport09HeaderHeight);
  TitlePanel->resize(TitlePanel->width(), kReport09TitleHeight);
  // The splitters get the same height as the title row, so that they span both lines of the
  // periods.
  for (TPaintBoxEs* s : Splitter) s->resize(s->width(), kReport09TitleHeight);
  SelectGroupLabel = MakeSelectGroupLabel(2);
  // Laid out once: an in-place edit of the group holds while the window is open, also back from
  // the preview, as the period's does.
  LayoutSelectGroupLabel(SelectGroupLabel, Request.SelectGroup);
}

void TReport09Form::LayoutOwnLabels() { PeriodLabel->hide(); }

// Title indexes run one ahead of the cell columns: titles 2 to 5 stand over columns 1 to 4, the
// amounts of CellText.
bool TReport09Form::TitleRightAligned(int Index) const { return Index >= 2 && Index <= 5; }

// The two period columns show their periods instead of a title, on two lines, also while the
// column boundaries are being adjusted (their stored titles are never drawn).
void TReport09Form::DrawHeader(const QWidget* PaintBox, TCanvas& PCanvas, const QWidget* Control) {
  // The base class draws first; the white fill below then covers what it put into the two period
  // titles.
  TReportForm::DrawHeader(PaintBox, PCanvas, Control);
  const QString periods[2][2] = {{Request.Date1, Request.Date2}, {Request.SDate1, Request.SDate2}};
  for (int k = 0; k < 2; ++k) {
    const TRect r = GetTitleRect(PaintBox, 2 + k, Control != nullptr, QStringLiteral("9999/99/99  "));
    if (r.Left >= r.Right) continue;
    PCanvas.Font.Assign(PaintBox->font());
    PCanvas.Brush.Color = clWhite;
    PCanvas.Brush.Style = bsSolid;
    PCanvas.FillRect(PageRect(r, Control));
    PCanvas.Brush.Style = bsClear;
    PCanvas.Font.Color = clBlack;
    // Each date gets half the height: a rectangle from 0 to 28 splits at 14.
    const int middle = (r.Top + r.Bottom) / 2;
    const unsigned flags = DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX;
    // The two trailing spaces make up for the wide "～" of the second line: with ten-character
    // dates in a fixed-pitch font both lines are twelve half-widths wide, so the start date begins
    // right above the "～".
    PageDrawText(PCanvas, periods[k][0] + QStringLiteral("  "), TRect(r.Left + 2, r.Top, r.Right - 2, middle), flags,
                 Control);
    PageDrawText(PCanvas, QStringLiteral("～") + periods[k][1], TRect(r.Left + 2, middle, r.Right - 2, r.Bottom), flags,
                 Control);
    PCanvas.Brush.Style = bsSolid;
  }
}

// Columns 1 and 2 map to Presence 0 and 1, so a period's total reacts only if that period is
// present.
bool TReport09Form::HoverCell(int Col, const TCatRow& Row) const {
  return (Col == 1 || Col == 2) && !OpenParent09(Row) && Present(Row, Col - 1);
}

void TReport09Form::MakeObjRec(int Col, int Row, TObjRec& ObjRec) const {
  TCatTreeForm::MakeObjRec(Col, Row, ObjRec);
  if (Col != 2) return;
  // The second period's column replaces the dates set by the base class; the end is the day after
  // the last day, so 2024/03/31 becomes 2024/04/01.
  ObjRec.Date1 = ParseDate(Request.SDate1);
  ObjRec.Date2 = ParseDate(Request.SDate2) + 1;
}

TCatAmount TReport09Form::CellText(int ACol, const TCatRow& Row) const {
  if (OpenParent09(Row)) return {};
  switch (ACol) {
    case 1: return CatAmountText(PageKeyType, Row.Code, Row.Value, BaseMTypeDecimals);
    case 2: return CatAmountText(PageKeyType, Row.Code, Row.Value6, BaseMTypeDecimals);
    case 3: return DifferenceCell(CompareDifference(PageKeyType, Row.Code, Row.Value, Row.Value6));
    case 4: return PeriodPercentCell(Row.Value, Row.Value6);
    default: return {};
  }
}

void TReport09Form::DrawAmounts(TCanvas& PCanvas, int ACol, int ARow, const TCatRow& Row, const TRect& PRect,
                                const QWidget* Control) {
  if (OpenParent09(Row)) return;
  if (ACol == 1 || ACol == 2) {
    DrawAmountCell(PCanvas, ACol, ARow, Row, ACol == 1 ? Row.Value : Row.Value6, true, PRect, Control);
    return;
  }
  const TCatAmount cell = CellText(ACol, Row);
  if (!cell.Text.isEmpty()) DrawTextCell(PCanvas, cell.Text, cell.Color, PRect, Control);
}

// ---- File output -------------------------------------------------------------------------------

bool TReport09Form::FileOutUsesFont() const { return false; }

bool TReport09Form::FileOutScanTexts() {
  return ScanReport09Texts(ReportTitleLabel->Caption(), SelectGroupLabel->Caption(), Work.KeyList, AmountsOnly());
}

void TReport09Form::FileOutHeading() {
  fileLines_ = Report09FileLines(Work.KeyList, AmountsOnly());
  WriteReport09Heading(ReportTitleLabel->Caption(), SelectGroupLabel->Caption());
}

// The binary search needs fileLines_ in ascending order; before FileOutHeading has run the list is
// empty and no key is written.
bool TReport09Form::FileOutWritesKey(int KeyIndex) const {
  return std::binary_search(fileLines_.begin(), fileLines_.end(), KeyIndex);
}

void TReport09Form::FileOutKey(int KeyIndex) {
  if (FileOutWritesKey(KeyIndex)) WriteReport09Line(Request, Work.KeyList[KeyIndex]);
}

void ShowReport09(const ReportCall& Request, const ReportWork& Work) { ShowReport<TReport09Form>(Request, Work); }

}  // namespace nk::repo
