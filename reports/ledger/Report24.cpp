/*
 * Shows trades group by group, each with a heading, carry row, trades and total, in a window with
 * two options: sales only, and a new page per group. Options gathers the boxes, the page length
 * and the request into one record, and page list, page rows and file output all take it from
 * there, so they follow the same settings. MakePageData turns a page list entry into ValueList;
 * DrawDetail and PageTexts then get their cell texts from Report24Cell. A change of either option
 * rebuilds the pages and returns to the first.
 */
#include "reports/ledger/Report24.h"

#include <QEvent>
#include <QLabel>

#include "controls/CompoEsControls.h"
#include "controls/TStringListEs.h"
#include "data/CatalogueNames.h"
#include "platform/DrawGrid.h"
#include "platform/Fonts.h"
#include "print/EditLabel.h"
#include "print/PagePanels.h"
#include "print/Printer.h"
#include "reports/frame/RCommon.h"
#include "reports/frame/ReportLayout.h"
#include "reports/frame/TypeDef.h"
#include "reports/ledger/DetailDrawing.h"
#include "reports/ledger/Report24File.h"
#include "reports/ledger/OptionBar.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"

namespace nk::repo {
namespace {

// Pixels between the two option boxes.
constexpr int kCheckGap = 12;
constexpr int kCommentRight = 8;   // the comment ends this far left of the header's right edge
constexpr int kCommentTop = 61;    // on the type caption's line
constexpr TColor kRed24 = 0x020000FF;  // RGB 255, 0, 0

// Judges by the formatted text, so a number cell turns red only when its text begins with a minus
// sign.
bool IsNegativeText(const QString& Text) { return Text.startsWith(u'-'); }

// Number cell: its text right-aligned, red below zero.
TReport24Cell Number24(const QString& Text) { return {Text, TReport24Cell::Right, IsNegativeText(Text)}; }

}  // namespace

// Gives the text, alignment and colour of one cell. Above is the row before it on the same page,
// or null on the page's first row; it only decides whether the account name is repeated. Headings
// get an empty cell here, and so does a total outside column 10, because their captions span
// several columns and are supplied by the callers.
TReport24Cell Report24Cell(const TReport24Row& Row, const TReport24Row* Above, int ACol, int Order,
                           const QString& Date1) {
  const int dec = BrandDecimals(Row.Key, Order);
  if (Row.Kind == kBrandTradeRow) {
    switch (ACol) {
      case 0:
        return {FormatDateEraInitial(ReportLayout.DateFmt, ParseDate(GetTabField(Row.Line, 2))), TReport24Cell::Centre};
      case 1: {
        // The account is named once for a run of trades in it.
        const QString account = GetTabField(Row.Line, 1).mid(2, 6);
        if (Above != nullptr && Above->Kind == kBrandTradeRow && GetTabField(Above->Line, 1).mid(2, 6) == account)
          return {};
        // With Order 0 the carry row has already named its account. The digits are used as an
        // index into AccountList, "000012" giving entry 12, and the name is left out when that
        // entry's key is the carry row's.
        if (Above != nullptr && Above->Kind == kBrandCarryRow && Order == 0 && AccountList != nullptr &&
            AccountList->Key(account.toInt()) == Above->Key)
          return {};
        return {TradeAccountName(Row.Line), TReport24Cell::Left};
      }
      case 2:
        return {TradeTypeName(Row.Key, Row.Line, Order), TReport24Cell::Centre};
      default:
        // Columns 3 to 10 map to texts 0 to 7, so column 7 shows text 4.
        if (ACol >= 3 && ACol <= 10) return Number24(TradeNumberTexts(Row.Line, dec)[ACol - 3]);
        return {};
    }
  }
  if (Row.Kind == kBrandCarryRow) {
    // Only three numbers exist for a carried position; they go to columns 7, 8 and 9, and the
    // other number columns stay empty.
    const QStringList n = CarryNumberTexts(Row.Line, dec);
    switch (ACol) {
      case 0: return {FormatDateEraInitial(ReportLayout.DateFmt, ParseDate(Date1)), TReport24Cell::Centre};
      // A name appears only with Order 0; otherwise the cell is blank, and the first trade below
      // names its account itself.
      case 1: return {Order == 0 ? GetAccName(GetTabField(Row.Line, 1), 0) : QString(), TReport24Cell::Left};
      case 2: return {QStringLiteral("繰越"), TReport24Cell::Centre};
      case 7: return Number24(n[0]);
      case 8: return Number24(n[1]);
      case 9: return Number24(n[2]);
      default: return {};
    }
  }
  if (Row.Kind == kBrandTotalRow && ACol == 10) return Number24(GainSumText(Row.Line, dec));
  return {};
}

TReport24Form::TReport24Form(const ReportCall& Request, const ReportWork& Work, QWidget* parent)
    : TReportForm(Request, Work, parent) {
  setObjectName(QStringLiteral("Report24Form"));
  // Each box as wide as its caption needs.
  ShowCheckBox = AddOptionCheckBox(QStringLiteral("売却取引のみ"), 0, kLedgerOptionX);
  PlaceLedgerBevel1(Bevel1);
  ShowCheckBox->setFocusPolicy(Qt::NoFocus);
  PageCheckBox = AddOptionCheckBox(QStringLiteral("銘柄別に改ページ"), 0, ShowCheckBox->geometry().right() + kCheckGap,
                                   QStringLiteral("ＭＳ ゴシック"));
  PageCheckBox->setFocusPolicy(Qt::NoFocus);
  Bevel3 = new QFrame(BtnPanel);
  Bevel3->setFrameShape(QFrame::VLine);
  Bevel3->setFrameShadow(QFrame::Sunken);
  Bevel3->setGeometry(PageCheckBox->geometry().right() + 6, 4, 2, 25);
  Bevel2->hide();
  // Set before Options is called further down, which reads this box for its page break setting.
  PageCheckBox->setChecked(true);

  CommentLabel = new QLabel(HeaderPanel);
  CommentLabel->setObjectName(QStringLiteral("CommentLabel"));
  CommentLabel->setFont(nk::PixelFont(QStringLiteral("ＭＳ Ｐゴシック"), 11));
  CommentLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  CommentLabel->setText(kBrandComment);
  CommentLabel->adjustSize();
  // Needed for PlaceComment to run again when the header changes its width; see eventFilter.
  HeaderPanel->installEventFilter(this);
  PlaceComment();

  // Sales only is offered when some group sold something in the period.
  TReport24Options sales = Options();
  sales.SalesOnly = true;
  // Only whether the list is empty counts here, so this number need not match the real page
  // length.
  sales.LinePerPage = 30;
  ShowCheckBox->setEnabled(!MakeGroupPageList(Work.KeyList, Work.InvestList, sales).isEmpty());
  ShowCheckBox->setChecked(false);
  connect(ShowCheckBox, &QCheckBox::clicked, this, [this] { ShowCheckBoxClick(); });
  connect(PageCheckBox, &QCheckBox::clicked, this, [this] { PageCheckBoxClick(); });
}

// A box that is still null counts as unchecked, and a page length that is not positive is replaced
// by 30.
TReport24Options TReport24Form::Options() const {
  TReport24Options o;
  o.SalesOnly = ShowCheckBox != nullptr && ShowCheckBox->isChecked();
  o.PageBreak = PageBreak();
  o.LinePerPage = LinePerPage > 0 ? LinePerPage : 30;
  o.Order = Request.Order1;
  o.Date1 = Request.Date1;
  return o;
}

// The first field of a page entry is a line number in KeyList, and the key is that line's first
// field. The result is empty when the page or the line does not exist, which the callers treat as
// kind '0'.
QString TReport24Form::PageFirstKey() const {
  if (PageIndex < 0 || PageIndex >= PageList.size()) return QString();
  const int k = ParseInt(GetSemicolonField(PageList[PageIndex], 1));
  return k >= 0 && k < Work.KeyList.size() ? GetTabField(Work.KeyList[k], 1) : QString();
}

// Besides returning the caption this sets the comment for the page. Without a page per group the
// key is empty: there is no caption, the kind is '0' and the comment shows.
QString TReport24Form::GetTypeCaption() {
  const QString key = PageBreak() ? PageFirstKey() : QString();
  const QChar kind = key.isEmpty() ? QChar(u'0') : BrandTradeKind(key, Request.Order1);
  // The moving-average comment does not concern a margin or financial-product position.
  CommentLabel->setText(kind >= u'5' && kind <= u'8' ? QString() : kBrandComment);
  PlaceComment();
  return key.isEmpty() ? QString() : BrandGroupCaption(key, Request.Order1);
}

void TReport24Form::PlaceComment() {
  CommentLabel->adjustSize();
  // Anchored at the right edge: a 200 pixel label in a 700 pixel header starts at 492. The label's
  // width follows its text, so this has to run after each change of text as well as after a
  // resize.
  CommentLabel->move(HeaderPanel->width() - CommentLabel->width() - kCommentRight, kCommentTop);
}

bool TReport24Form::eventFilter(QObject* watched, QEvent* event) {
  if (watched == HeaderPanel && event->type() == QEvent::Resize) PlaceComment();
  return TReportForm::eventFilter(watched, event);
}

// Entries are valid only for the options they were built with; MakePageData passes the same
// Options when it reads them back.
void TReport24Form::BuildPageList() { PageList = MakeGroupPageList(Work.KeyList, Work.InvestList, Options()); }

void TReport24Form::MakePageData(TDrawGrid* Grid) {
  ValueList.clear();
  // Titles edited in place are stored as the ordinary titles, whatever group the page shows.
  PageKeyType = QLatin1Char('0');
  // An index outside the list leaves ValueList empty and the grid without rows.
  if (PageIndex >= 0 && PageIndex < PageList.size())
    ValueList = MakeReport24Page(Work.KeyList, Work.InvestList, PageList[PageIndex], Options());
  Grid->SetRowCount(static_cast<int>(ValueList.size()));
  for (int r = 0; r < Grid->RowCount(); ++r) Grid->SetRowHeights(r, kDetailRowHeight);
}

void TReport24Form::DrawDetail(TDrawGrid* Grid, TCanvas& PCanvas, int ACol, int ARow, const TRect& PRect,
                               const QWidget* Control) {
  DetailCellGround(Grid, PCanvas, PRect, false, Control);
  if (ARow < 0 || ARow >= static_cast<int>(ValueList.size())) return;
  const TReport24Row& row = ValueList[static_cast<size_t>(ARow)];
  // A row without a kind separates groups and gets only its background.
  if (row.Kind.isEmpty()) return;
  if (row.Kind == kBrandHeadingRow) {
    HeadingRowRules(PCanvas, PRect, ARow, Control);
    DrawSpanCaption(Grid, PCanvas, ACol, PRect, 0, 7, BrandGroupCaption(row.Key, Request.Order1), 11, Control);
    return;
  }
  // The total's caption spans columns 0 to 2, so these return early; the columns after them go on
  // to the ordinary cell drawing, where only column 10 has a text.
  if (row.Kind == kBrandTotalRow) {
    TotalRowRules(PCanvas, PRect, PageBreak(), Control);
    if (ACol <= 2) {
      DrawSpanCaption(Grid, PCanvas, ACol, PRect, 0, 2, BrandTotalCaption(row.Key, Request.Order1), 10, Control);
      return;
    }
  } else if (!PageBreak()) {
    LineRowRule(PCanvas, PRect, Control);
  }
  // Taken from this page only, so the first row of a page names its account again even when the
  // run began on the page before.
  const TReport24Row* above = ARow > 0 ? &ValueList[static_cast<size_t>(ARow - 1)] : nullptr;
  const TReport24Cell cell = Report24Cell(row, above, ACol, Request.Order1, Request.Date1);
  if (cell.Text.isEmpty()) return;
  if (cell.Alignment == TReport24Cell::Right) DrawAmountText(PCanvas, PRect, cell.Text, cell.Negative ? kRed24 : clBlack, Control);
  else DrawCellText(PCanvas, PRect, cell.Text, cell.Alignment == TReport24Cell::Centre, Control);
}

QString TReport24Form::GetTitleText(int Index) {
  // Unlike the caption, the titles follow the kind of the page's first group even when groups
  // share pages; PageBreak is passed along for Report24TitleText to weigh.
  const QString key = PageFirstKey();
  return Report24TitleText(Index, key.isEmpty() ? QChar(u'0') : BrandTradeKind(key, Request.Order1), PageBreak());
}

// Titles count from 1 and cells from 0: titles 4 to 11 stand over the number columns 3 to 10.
bool TReport24Form::TitleRightAligned(int Index) const { return Index >= 4 && Index <= 11; }

bool TReport24Form::PageBreak() const { return PageCheckBox != nullptr && PageCheckBox->isChecked(); }

bool TReport24Form::FileOutScanTexts() {
  return report24::ScanUnicodeTexts(Work, ReportTitleLabel->Caption(), Options());
}

void TReport24Form::FileOutHeading() { report24::WriteHeadingRows(ReportTitleLabel->Caption(), Options()); }

// Options are read anew at each call, so the boxes must keep their state while a file is being
// written.
void TReport24Form::FileOutKey(int KeyIndex) { report24::WriteKeyRows(Work, KeyIndex, Options()); }

bool TReport24Form::FileOutUsesFont() const { return false; }

// Both options change which rows fall on which page, so the old page number has no meaning
// afterwards.
void TReport24Form::OptionClick() { RepageFromFirst(); }

void TReport24Form::ShowCheckBoxClick() { OptionClick(); }

void TReport24Form::PageCheckBoxClick() { OptionClick(); }

// Gives the page as text, a line per row, with the cells separated by tabs and the empty ones at
// the end removed. A carry row thus ends at column 9 or earlier, and a separator row becomes an
// empty line.
QStringList TReport24Form::PageTexts() const {
  QStringList lines;
  for (size_t i = 0; i < ValueList.size(); ++i) {
    const TReport24Row& r = ValueList[i];
    if (r.Kind == kBrandHeadingRow) {
      lines << BrandGroupCaption(r.Key, Request.Order1);
      continue;
    }
    QStringList cells;
    for (int c = 0; c < 11; ++c) {
      // Report24Cell has no text for a total's first column, so the caption that DrawDetail
      // spreads over three columns is put in here.
      if (r.Kind == kBrandTotalRow && c == 0) cells << BrandTotalCaption(r.Key, Request.Order1);
      else cells << Report24Cell(r, i > 0 ? &ValueList[i - 1] : nullptr, c, Request.Order1, Request.Date1).Text;
    }
    while (!cells.isEmpty() && cells.last().isEmpty()) cells.removeLast();
    lines << cells.join(u'\t');
  }
  return lines;
}

void ShowReport24(const ReportCall& Request, const ReportWork& Work) {
  nk::repo::ShowReport<TReport24Form>(Request, Work);
}

}  // namespace nk::repo
