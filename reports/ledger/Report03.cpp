/*
 * Shows the category totals in a tree window built on TCatTreeForm and supplies this report's own
 * parts of its file output. FileOutHeading must run before FileOutKey: it fills fileLines_, from
 * which FileOutWritesKey decides whether a key line is written. Titles for the file are read from
 * the labels, so edits made in the window reach it.
 */
#include "reports/ledger/Report03.h"

#include "platform/Fonts.h"
#include "print/EditLabel.h"
#include "print/PagePanels.h"
#include "reports/frame/TypeDef.h"
#include "reports/ledger/Report03File.h"

namespace nk::repo {

TReport03Form::TReport03Form(const ReportCall& Request, const ReportWork& Work, QWidget* parent)
    : TCatTreeForm(Request, Work, parent, QStringLiteral("0"), 496, 648) {
  setObjectName(QStringLiteral("Report03Form"));
  SelectGroupLabel = MakeSelectGroupLabel(18);
  // Laid out once: an in-place edit of the group holds while the window is open, also back from
  // the preview, as the period's does.
  LayoutSelectGroupLabel(SelectGroupLabel, Request.SelectGroup);
}

bool TReport03Form::TitleRightAligned(int Index) const { return Index == 2; }

// The amount reacts to the mouse where DrawAmounts shows one and entries exist behind it; an open
// parent, marked by a leading '-', has none to click.
bool TReport03Form::HoverCell(int Col, const TCatRow& Row) const {
  return Col == 1 && !Row.Code.startsWith(u'-') && Row.ActExist;
}

void TReport03Form::DrawAmounts(TCanvas& PCanvas, int ACol, int ARow, const TCatRow& Row, const TRect& PRect,
                                const QWidget* Control) {
  // An open parent shows no amount; its total line does.
  if (ACol != 1 || Row.Code.startsWith(u'-')) return;
  DrawAmountCell(PCanvas, ACol, ARow, Row, Row.Value, true, PRect, Control);
}

// ---- File output -------------------------------------------------------------------------------

bool TReport03Form::FileOutUsesFont() const { return false; }

bool TReport03Form::FileOutScanTexts() {
  return ScanReport03Texts(ReportTitleLabel->Caption(), SelectGroupLabel->Caption(), Work.KeyList, AmountsOnly());
}

void TReport03Form::FileOutHeading() {
  fileLines_ = Report03FileLines(Work.KeyList, AmountsOnly());
  WriteReport03Heading(Request, ReportTitleLabel->Caption(), SelectGroupLabel->Caption());
}

bool TReport03Form::FileOutWritesKey(int KeyIndex) const {
  // The binary search needs fileLines_ in ascending order. Until FileOutHeading has filled it, no
  // line is found and nothing is written.
  return std::binary_search(fileLines_.begin(), fileLines_.end(), KeyIndex);
}

void TReport03Form::FileOutKey(int KeyIndex) {
  if (FileOutWritesKey(KeyIndex)) WriteReport03Line(Work.KeyList[KeyIndex]);
}

void ShowReport03(const ReportCall& Request, const ReportWork& Work) { ShowReport<TReport03Form>(Request, Work); }

}  // namespace nk::repo
