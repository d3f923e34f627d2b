/*
 * Shows loan accounts with their repayments, one loan to a page or all in sequence. PageList
 * entries point into KeyList; MakePageData reads the rows of the current page into ValueList, and
 * DrawDetail paints them by grid row, taking its texts from LoanCellText. The check box decides
 * the paging through PageBreak, and a click on it pages again from the first page. File output
 * goes through the report10 functions and does not use ValueList.
 */
#include "reports/ledger/Report10.h"

#include "controls/CompoEsControls.h"
#include "data/CatalogueNames.h"
#include "platform/CurrencyChecked.h"
#include "platform/DrawGrid.h"
#include "print/EditLabel.h"
#include "reports/frame/RCommon.h"
#include "reports/frame/RData.h"
#include "reports/frame/ReportLayout.h"
#include "reports/frame/TypeDef.h"
#include "reports/ledger/DetailDrawing.h"
#include "reports/ledger/Report10File.h"
#include "reports/ledger/OptionBar.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"

namespace nk::repo {
namespace {

constexpr int kCheckWidth10 = 123;  // "ローン別に改ページ"

// Values of ActNo that mark a loan's caption row and its totals row instead of a repayment.
const QString kHeading10 = QStringLiteral("SYSLINE0");
const QString kTotal10 = QStringLiteral("TOTLINE0");

}  // namespace

// A start row shows number, date and balance only; a total row shows only the amounts of columns 3
// to 6. Column 5 is worked out here: principal 10,000 and interest 500 give 10,500.
QString LoanCellText(const TReport10Row& Row, int ACol, const QString& DateFmt, bool& Centred) {
  Centred = ACol <= 1;
  const bool total = Row.ActNo == kTotal10;
  const bool start = IsLoanStartRow(Row);
  switch (ACol) {
    case 0:
      return total ? QString() : LoanCountText(Row);
    case 1:
      return total ? QString() : FormatDateEraInitial(DateFmt, ParseDate(Row.LDate));
    case 2:
      return total || start ? QString() : LoanRateText(Row.LRate);
    case 3:
      return start ? QString() : LoanAmountText(Row.KeyNo, Row.PayValue);
    case 4:
      return start ? QString() : LoanAmountText(Row.KeyNo, Row.Interest);
    case 5:
      return start ? QString() : LoanAmountText(Row.KeyNo, (Row.PayValue + Row.Interest).Within());
    case 6:
      return LoanAmountText(Row.KeyNo, Row.Carry);
    default:
      return QString();
  }
}

TReport10Form::TReport10Form(const ReportCall& Request, const ReportWork& Work, QWidget* parent)
    : TReportForm(Request, Work, parent) {
  setObjectName(QStringLiteral("Report10Form"));
  PageCheckBox = AddOptionCheckBox(QStringLiteral("ローン別に改ページ"), kCheckWidth10, kLedgerOptionX);
  // Setting the state in code does not emit clicked, so opening the window does not set off a
  // repaging.
  PageCheckBox->setChecked(true);
  PageCheckBox->setFocusPolicy(Qt::NoFocus);
  connect(PageCheckBox, &QCheckBox::clicked, this, [this] { PageCheckBoxClick(); });
  PlaceLedgerBevel1(Bevel1);
  ShowBevel2After(PageCheckBox, 2);
}

QString TReport10Form::GetTypeCaption() {
  if (!PageCheckBox->isChecked() || PageIndex < 0 || PageIndex >= PageList.size()) return QString();
  // Field 1 of a page entry is a zero-based index into KeyList, so "2;..." names the third loan;
  // an index out of range gives no caption.
  const int k = ParseInt(GetSemicolonField(PageList[PageIndex], 1));
  if (k < 0 || k >= Work.KeyList.size()) return QString();
  return LoanCaption(GetTabField(Work.KeyList[k], 1));
}

void TReport10Form::MakePageData(TDrawGrid* Grid) {
  ValueList.clear();
  PageKeyType = QLatin1Char('0');
  if (DataForm != nullptr && PageIndex >= 0 && PageIndex < PageList.size())
    ValueList = ReadReport10Page(*DataForm, Work.KeyList, PageList[PageIndex], LinePerPage, PageBreak());
  // The row count follows ValueList, because DrawDetail uses the grid row as its index; without a
  // DataForm the grid has no rows.
  Grid->SetRowCount(static_cast<int>(ValueList.size()));
  for (int r = 0; r < Grid->RowCount(); ++r) Grid->SetRowHeights(r, kDetailRowHeight);
}

// The order matters: the ground is painted for each row, an empty ActNo (a separator) stops there,
// and a caption row ends before the cell texts. Odd Cnt values get the alternate ground, except on
// caption and total rows.
void TReport10Form::DrawDetail(TDrawGrid* Grid, TCanvas& PCanvas, int ACol, int ARow, const TRect& PRect,
                               const QWidget* Control) {
  if (ARow < 0 || ARow >= static_cast<int>(ValueList.size())) return;
  const TReport10Row& row = ValueList[static_cast<size_t>(ARow)];
  const QString& a = row.ActNo;
  const bool system = a == kHeading10 || a == kTotal10;
  DetailCellGround(Grid, PCanvas, PRect, row.Cnt % 2 == 1 && !system, Control);
  if (a.isEmpty()) return;
  if (a == kHeading10) {
    HeadingRowRules(PCanvas, PRect, ARow, Control);
    DrawSpanCaption(Grid, PCanvas, ACol, PRect, 0, 2, LoanCaption(row.KeyNo), 11, Control);
    return;
  }
  if (a == kTotal10) {
    TotalRowRules(PCanvas, PRect, PageBreak(), Control);
    // The label spans columns 0 to 2, and each of these cells is painted by this call; columns 3
    // to 6 go on to the amounts below.
    if (ACol <= 2) {
      DrawSpanCaption(Grid, PCanvas, ACol, PRect, 0, 2, GetAccName(row.KeyNo, 0) + QStringLiteral("の合計"), 10,
                      Control);
      return;
    }
  } else if (!PageBreak()) {
    // Rules between repayments are drawn only when the loans follow one another on a page.
    LineRowRule(PCanvas, PRect, Control);
  }
  bool centred = false;
  const QString text = LoanCellText(row, ACol, ReportLayout.DateFmt, centred);
  if (centred) DrawCellText(PCanvas, PRect, text, true, Control);
  else DrawAmountText(PCanvas, PRect, text, clBlack, Control);
}

// Title n stands over column n - 1: titles 3 to 7 cover the rate and the amounts, while number and
// date are centred.
bool TReport10Form::TitleRightAligned(int Index) const { return Index >= 3 && Index <= 7; }

// The pointer is null until the constructor has created the box; until then the answer is no.
bool TReport10Form::PageBreak() const { return PageCheckBox != nullptr && PageCheckBox->isChecked(); }

bool TReport10Form::FileOutScanTexts() {
  return DataForm != nullptr && report10::ScanUnicodeTexts(Work, *DataForm, ReportTitleLabel->Caption());
}

void TReport10Form::FileOutHeading() { report10::WriteHeadingRows(Request, ReportTitleLabel->Caption()); }

void TReport10Form::FileOutKey(int KeyIndex) {
  if (DataForm != nullptr && KeyIndex >= 0 && KeyIndex < Work.KeyList.size())
    report10::WriteKeyRows(*DataForm, Work.KeyList[KeyIndex]);
}

bool TReport10Form::FileOutUsesFont() const { return false; }

// The box changes how the loans are divided into pages, so the old page index no longer fits.
void TReport10Form::PageCheckBoxClick() { RepageFromFirst(); }

void ShowReport10(const ReportCall& Request, const ReportWork& Work) {
  nk::repo::ShowReport<TReport10Form>(Request, Work);
}

}  // namespace nk::repo
