/*
 * Shows the account detail report in a window, one page of rows at a time. MakePageData turns the
 * current PageList entry into ValueList. DrawDetail then paints single cells from that list and
 * PageTexts returns the same rows as text, so the list has to be made before either shows
 * anything. The page-break check box decides how the page list, captions and titles are built, and
 * a click on it repages from the first page. File output goes through the FileOut methods, which
 * hand the same option and title to the writers in Report02File.
 */
#include "reports/ledger/Report02.h"

#include <QFontMetrics>

#include "controls/CompoEsControls.h"
#include "data/CatalogueNames.h"
#include "platform/DrawGrid.h"
#include "print/EditLabel.h"
#include "print/Printer.h"
#include "reports/frame/RData.h"
#include "reports/frame/ReportTables.h"
#include "reports/frame/TypeDef.h"
#include "reports/ledger/Report02File.h"
#include "reports/ledger/OptionBar.h"
#include "store/Funcs.h"

namespace nk::repo {

namespace {

constexpr TColor kStripeColor = 0x02E0E0E0;  // RGB 224: every other entry of an account
constexpr int kPageRowHeight = 20;
constexpr unsigned kLeftText = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
constexpr unsigned kRightText = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
constexpr unsigned kCentredText = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;

// Text in R, left-aligned Inset pixels in, right-aligned 4 pixels in, or centred.
void CellText02(TCanvas& C, const QString& Text, TRect R, unsigned Format, const QWidget* Control, int Inset = 2) {
  // Returning early leaves the filled cell as it is; the insets below change the local copy of R,
  // not the caller's rectangle.
  if (Text.isEmpty()) return;
  if (Format & DT_RIGHT) R.Right -= 4;
  else if (!(Format & DT_CENTER)) R.Left += Inset;
  // The right-aligned cells are the amounts: never shown cut.
  if (Format & DT_RIGHT) PageDrawAmount(C, Text, R, Format, Control);
  else PageDrawText(C, Text, R, Format, Control);
}

// Draws across one cell's width, so a rule over the whole row appears once each of its cells has
// been painted.
void HLine(TCanvas& C, TColor Color, const TRect& R, int Y, const QWidget* Control) {
  PageLine(C, Color, 1, R.Left, Y, R.Right, Y, Control);
}

}  // namespace

TReport02Form::TReport02Form(const ReportCall& Request, const ReportWork& Work, QWidget* parent)
    : TReportForm(Request, Work, parent) {
  PageCheckBox = new TCheckBoxEs(BtnPanel);
  PageCheckBox->setText(QStringLiteral("アカウント別に改ページ"));
  QFont font(QStringLiteral("MS UI Gothic"));
  font.setPixelSize(13);
  PageCheckBox->setFont(font);
  // The box is ticked before the signal is connected, and clicked is not emitted by setChecked, so
  // setting the default does not repage a window still under construction.
  PageCheckBox->setChecked(true);
  // Measured with the same font the box has just been given; with another font the caption could
  // be cut.
  const int width = QFontMetrics(font).horizontalAdvance(PageCheckBox->text()) + 28;
  PlaceLedgerBevel1(Bevel1);
  PageCheckBox->setGeometry(kLedgerOptionX, 6, width, 21);
  ShowBevel2After(PageCheckBox, 4);
  connect(PageCheckBox, &QCheckBox::clicked, this, [this] { PageCheckBoxClick(); });
  // The index is built once, here, and every later page is made from it. If the table is closed at
  // this point the index stays as constructed.
  if (DataForm != nullptr && DataForm->ReportTable2 != nullptr && DataForm->ReportTable2->Active())
    FIndex.Build(*DataForm->ReportTable2);
}

QString TReport02Form::PageKey() const {
  if (PageIndex < 0 || PageIndex >= PageList.size()) return QString();
  const int k = ParseInt(PageList.at(PageIndex).section(u';', 0, 0));
  return k >= 0 && k < Work.KeyList.size() ? GetTabField(Work.KeyList.at(k), 1) : QString();
}

// Without the check box the answer is true, the same as the box's initial state.
bool TReport02Form::PageBreak() const { return PageCheckBox == nullptr || PageCheckBox->isChecked(); }

QString TReport02Form::GetTypeCaption() { return Report02TypeCaption(PageBreak(), PageKey()); }

QString TReport02Form::GetTitleText(int Index) { return Report02TitleText(Request, Index, PageKey(), PageBreak()); }

// Title numbers run one ahead of the column numbers, so titles 5 to 7 stand above columns 4 to 6,
// the three amounts, which are right-aligned too.
bool TReport02Form::TitleRightAligned(int Index) const { return Index >= 5 && Index <= 7; }

bool TReport02Form::TitleExcluded(int Index) const {
  return Report02HoldingTitles(Index, PageKey(), PageBreak());
}

void TReport02Form::PageCheckBoxClick() { RepageFromFirst(); }

void TReport02Form::MakePageData(TDrawGrid* Grid) {
  // Cleared first, so that a missing form or a page index out of range gives a grid of no rows
  // instead of the previous page's rows.
  ValueList.clear();
  if (DataForm != nullptr && PageIndex >= 0 && PageIndex < PageList.size())
    ValueList = MakeReport02Page(*DataForm, FIndex, Work.KeyList, PageList.at(PageIndex), LinePerPage, PageBreak(),
                                 PageKeyType);
  const int rows = static_cast<int>(ValueList.size());
  Grid->SetRowCount(rows);
  for (int r = 0; r < rows; ++r) Grid->SetRowHeights(r, kPageRowHeight);
}

void TReport02Form::DrawDetail(TDrawGrid* Grid, TCanvas& C, int ACol, int ARow, const TRect& PRect,
                               const QWidget* Control) {
  // Font and brush are set afresh for each cell, because the branches below change colour, size
  // and style and do not restore them.
  C.Font.Assign(Grid->font());
  C.Font.Color = clBlack;
  C.Brush.Color = Grid->Color();
  C.Brush.Style = bsSolid;
  // A grid row without an entry in ValueList is just filled with the grid's colour.
  if (ARow < 0 || ARow >= static_cast<int>(ValueList.size())) {
    C.FillRect(PageRect(PRect, Control));
    return;
  }
  const TReport02Row& r = ValueList[size_t(ARow)];
  const bool heading = r.ActNo == u"SYSLINE0";
  const bool closing = r.ActNo == u"TOTLINE0";
  // The stripe follows the row's own Cnt, not its place on the page: Cnt 1 and 3 are grey, 2 and 4
  // keep the grid's colour.
  if (r.Cnt % 2 == 1 && !heading && !closing) C.Brush.Color = kStripeColor;
  // Heading and total rows draw their caption across columns 0 to 3: each of those cells draws
  // the whole span, so the last one painted leaves it whole.
  TRect rect = PRect;
  const bool spanned = (heading || closing) && ACol <= 3;
  if (spanned) {
    rect.Left = Grid->CellRect(0, ARow).Left;
    rect.Right = Grid->CellRect(3, ARow).Right;
  }
  C.FillRect(PageRect(rect, Control));
  C.Brush.Style = bsClear;
  // A row without an ActNo is a blank one; it has its background by now and gets neither rule nor
  // text.
  if (r.ActNo.isEmpty()) return;
  if (!PageBreak() && !heading && !closing) HLine(C, clSilver, rect, rect.Bottom - 1, Control);

  if (heading) {
    // Two adjacent lines make a rule 2 pixels thick that parts this account from the rows above;
    // the first row of a page has nothing above it to part from.
    if (ARow > 0) {
      HLine(C, clBlack, rect, rect.Top, Control);
      HLine(C, clBlack, rect, rect.Top + 1, Control);
    }
    HLine(C, clSilver, rect, rect.Bottom - 1, Control);
    // Columns 4 to 6 of a heading row end here, with background and rules but no text.
    if (!spanned) return;
    C.Font.Color = clMaroon;
    C.Font.Size = 11;
    C.Font.Style = fsBold;
    CellText02(C, Report02AccountCaption(r.KeyNo), rect, kLeftText, Control);
    return;
  }
  if (closing) {
    HLine(C, clBlack, rect, rect.Top, Control);
    // The rule above a total is 2 pixels thick with a page per account and 1 pixel when accounts
    // follow one another.
    if (PageBreak()) HLine(C, clBlack, rect, rect.Top + 1, Control);
    if (spanned) {
      C.Font.Color = clMaroon;
      C.Font.Size = 10;
      C.Font.Style = fsBold;
      CellText02(C, GetAccName(r.KeyNo, 2) + QStringLiteral("の合計"), rect, kLeftText, Control);
      return;
    }
    const TReport02Cells c = Report02TotalCells(Request, r);
    // Columns 0 to 3 have returned above, so only the amount columns get here: 4 is in, 5 is out,
    // and the rest is the balance.
    CellText02(C, ACol == 4 ? c.in : ACol == 5 ? c.out : c.balance, rect, kRightText, Control);
    return;
  }

  // The first row of a page gets an empty previous date, so its date is not compared with the last
  // row of the page before.
  const QString previous = ARow > 0 ? ValueList[size_t(ARow - 1)].ActData.JDate : QString();
  const TReport02Cells c = Report02EntryCells(Request, r, previous);
  switch (ACol) {
    case 0: CellText02(C, c.date, rect, kCentredText, Control); break;
    case 1:
      if (c.systemCategory) C.Font.Color = clMaroon;
      CellText02(C, c.category, rect, c.centredCategory ? kCentredText : kLeftText, Control);
      break;
    // The category starts 2 pixels in; the memo and the group at their columns' left edges.
    case 2: CellText02(C, c.memo, rect, kLeftText, Control, 0); break;
    case 3: CellText02(C, c.group, rect, kLeftText, Control, 0); break;
    case 4:
      C.Font.Color = c.inColor;
      CellText02(C, c.in, rect, kRightText, Control);
      break;
    case 5:
      C.Font.Color = c.outColor;
      CellText02(C, c.out, rect, kRightText, Control);
      break;
    case 6: CellText02(C, c.balance, rect, kRightText, Control); break;
    default: break;
  }
}

QStringList TReport02Form::PageTexts() const {
  QStringList lines;
  // Uses the same cell functions as DrawDetail, so the text agrees with what is painted. Each row
  // adds one line, blank rows included, which keeps line numbers equal to grid rows.
  for (size_t i = 0; i < ValueList.size(); ++i) {
    const TReport02Row& r = ValueList[i];
    if (r.ActNo == u"SYSLINE0") {
      lines << Report02AccountCaption(r.KeyNo);
    } else if (r.ActNo == u"TOTLINE0") {
      const TReport02Cells c = Report02TotalCells(Request, r);
      // A total line has four fields, not seven: the caption stands once for columns 0 to 3.
      lines << QStringList{GetAccName(r.KeyNo, 2) + QStringLiteral("の合計"), c.in, c.out, c.balance}.join(u'\t');
    } else {
      const TReport02Cells c = Report02EntryCells(Request, r, i > 0 ? ValueList[i - 1].ActData.JDate : QString());
      lines << QStringList{c.date, c.category, c.memo, c.group, c.in, c.out, c.balance}.join(u'\t');
    }
  }
  return lines;
}

bool TReport02Form::FileOutScanTexts() {
  return DataForm != nullptr && ScanUnicodeTexts(Request, Work, *DataForm, ReportTitleLabel->Caption(), PageBreak());
}

void TReport02Form::FileOutHeading() { WriteHeadingRows(Request, ReportTitleLabel->Caption()); }

void TReport02Form::FileOutKey(int KeyIndex) {
  // KeyIndex is a position in KeyList, not a page number; one call writes all rows of that
  // account.
  if (DataForm != nullptr) WriteReport02Key(Request, Work, *DataForm, KeyIndex, PageBreak());
}

int ShowReport02(const ReportCall& Request, const ReportWork& Work) { return ShowReport<TReport02Form>(Request, Work); }

}  // namespace nk::repo
