/*
 * Builds the window for one already computed status page and paints or prints it. ReadPage turns
 * the rows file into a StatusPage before a window exists; the form keeps its own copy, BuildBody
 * places shapes and labels on DetailPanel, and FillBody then puts the page's strings and colours
 * into them. On the screen these controls show the page themselves and GraphPaintBox calls
 * GrawInfoGraph for the pie; on paper DrawDetail hands the whole page to PrintStatusBody through a
 * one-cell grid. File output bypasses the controls: it goes from the StatusPage through
 * MakeStatusFileTexts to the scan and the writer.
 */
#include "reports/views/Report34.h"

#include <QLabel>

#include <memory>

#include "controls/CompoEsControls.h"
#include "data/CatalogueNames.h"
#include "data/ReportRequest.h"
#include "platform/DrawGrid.h"
#include "platform/Fonts.h"
#include "platform/GdiPie.h"
#include "platform/MessageDlg.h"
#include "print/EditLabel.h"
#include "print/ExportWriter.h"
#include "print/Hatching.h"
#include "print/PagePanels.h"
#include "print/Printer.h"
#include "reports/frame/RepoDataFile.h"
#include "reports/frame/ReportLayout.h"
#include "reports/frame/TypeDef.h"
#include "reports/views/Prn34.h"
#include "reports/views/Report34File.h"
#include "store/Funcs.h"
#include "store/FuncsScreen.h"

namespace nk::repo {
namespace {

// WriteHtmlRows in Report34File.cpp repeats these four values as literals, so a colour changed
// here has to be changed there too if window and HTML file are to match.
constexpr TColor kBarColor = 0x02E2C4C4;
constexpr TColor kAssetColor = 0x0280F0F0;
constexpr TColor kIncomeColor = 0x0283FCBF;
constexpr TColor kCashColor = 0x02D8D8D8;
// Passed as int64_t beside real colours; neither clWhite nor the box colours used as fills here
// equal -1, so the value can stand for "no fill".
constexpr int kNoFill = -1;  // a transparent label
const QString kGothic34 = QStringLiteral("ＭＳ ゴシック");

// setPixelSize replaces the 9 points given to MakeFont. The body is laid out in fixed band pixels,
// so its text must not grow or shrink with the screen's resolution.
QFont BodyFont(int pixels, bool bold) {
  QFont f = nk::MakeFont(kGothic34, 9, bold ? TFontStyles{fsBold} : TFontStyles{0});
  f.setPixelSize(pixels);
  return f;
}

// A label of the page body: autosized when Width is 0, else fixed (values, right-aligned).
TLabel* Text34(QWidget* band, int x, int y, int pixels, bool bold, const QString& caption, int width = 0,
             TAlignment align = taLeftJustify, int64_t fill = kNoFill) {
  // The font goes in first because both the height below and the autosized width are measured with
  // it.
  auto* l = new TLabel(band);
  l->setFont(BodyFont(pixels, bold));
  l->Alignment = align;
  l->Transparent = fill == kNoFill;
  if (fill != kNoFill) l->Color = static_cast<TColor>(fill);
  const int height = QFontMetrics(l->font()).height();
  if (width == 0) {
    l->SetAutoSize(true);
    l->SetCaption(caption);
    l->move(x, y);
    // Autosizing decides the width; the height is then set to that of the font, so autosized and
    // fixed labels with the same y and font line up.
    l->resize(l->width(), height);
  } else {
    l->setGeometry(x, y, width, height);
    l->SetCaption(caption);
  }
  return l;
}

// Without a pen the shape is pure fill, which lets a box of height 1 serve as a ruled line. Create
// a box before the labels that lie on it: Qt stacks later siblings on top, and a box made
// afterwards would cover them.
TShape* Box(QWidget* band, int x, int y, int w, int h, TColor colour) {
  auto* s = new TShape(band);
  s->Brush.Color = colour;
  s->Brush.Style = bsSolid;
  s->Pen.Style = psClear;
  s->setGeometry(x, y, w, h);
  return s;
}

// A right-aligned caption that takes the width of its text and keeps its right edge, so that a
// longer caption grows to the left instead of being cut.
void SetRightAnchored(TLabel* l, const QString& text) {
  // The old right edge must be taken before the caption changes the width. A label built at x 424
  // with width 64 ends at 488; if the new text needs 80 pixels, the label moves to x 408 and still
  // ends at 488.
  const int right = l->x() + l->width();
  l->SetAutoSize(true);
  l->SetCaption(text);
  l->move(right - l->width(), l->y());
}

void SetAmount(TLabel* l, const QString& text) {
  l->SetCaption(text);
  // The colour is derived from the formatted text itself, so callers need no numeric value beside
  // the string.
  l->FontColor = AmountTextColor(text);
  l->update();
}

QString FittedName(const QString& code, int width, const QFont& font) {
  // A zero code marks a row without a category; it gets an empty name instead of a catalogue
  // lookup.
  if (IsZeroText(code)) return QString();
  QString name;
  FitTextWidth(GetCatName(code, QStringLiteral("/")), width, font, name, u'/');
  return name;
}

}  // namespace

// Page is copied into Page_, so the caller's object need not outlive the window. The base class
// has to be constructed first, as the panels and labels hidden below come from it.
TReport34Form::TReport34Form(const ReportCall& Request, const StatusPage& Page, QWidget* parent)
    : TReportForm(Request, parent), Page_(Page) {
  setObjectName(QStringLiteral("Report34Form"));
  // One fixed page: no title row, period, type caption, page label or header rule; the window
  // has no key list, so the file frame walks none.
  TitlePanel->setHidden(true);
  PeriodLabel->setHidden(true);
  TypeLabel->setHidden(true);
  Bevel1->setHidden(true);  // no options, no separators
  SysPageLabel->setHidden(true);
  HeaderBottomLabel->setHidden(true);
  HeaderPanel->resize(HeaderPanel->width(), kStatusHeaderHeight);
  DetailGrid->setHidden(true);
  // BuildBody creates the labels that FillBody writes through; before it runs their pointers are
  // null.
  BuildBody();
  FillBody();
}

// Lays out the body from top to bottom in band pixels, as children of DetailPanel. Positions are
// absolute, so moving one block means adjusting its boxes, rules and labels together.
void TReport34Form::BuildBody() {
  QWidget* b = DetailPanel;
  const QString placeholder = QStringLiteral("999,999,999");
  // Net worth bar.
  Box(b, -2, 0, 1049, 41, kBarColor);
  InfoDateLabel = Text34(b, 20, 11, 16, true, QString());
  Text34(b, 116, 11, 16, true, QStringLiteral("現在のマネー状況：　資産－負債＝"));
  CarryLabel = Text34(b, 395, 11, 16, true, placeholder);
  AccModeLabel = Text34(b, 533, 11, 16, true, QString(), 190, taRightJustify);
  SCarryLabel = Text34(b, 731, 11, 16, true, QString());
  // Assets and liabilities.
  Box(b, 40, 46, 457, 21, kAssetColor);
  Text34(b, 50, 48, 16, true, QStringLiteral("資産"));
  Box(b, 560, 46, 481, 21, kAssetColor);
  Text34(b, 570, 48, 16, true, QStringLiteral("負債"));
  struct CarrySlot {
    const char16_t* title;
    int x, valueX, y;
  };
  // The position in this table is the index into CarryLabels and Page_.Carry: 0 to 3 are the asset
  // balances, 4 their total, 5 to 7 the liabilities, 8 their total. WriteStatusFile's rows rely on
  // the same order, so entries must not be rearranged here alone.
  static constexpr CarrySlot kCarry[] = {
      {u"現金口座の残高", 64, 348, 72},       {u"預金口座の残高", 64, 348, 92},
      {u"証券口座の残高", 64, 348, 112},      {u"その他資産口座の残高", 64, 348, 132},
      {u"合　計", 144, 348, 158},             {u"カード口座の利用残高", 584, 896, 72},
      {u"ローン口座の返済残高", 584, 896, 92}, {u"その他負債口座の残高", 584, 896, 112},
      {u"合　計", 664, 896, 158},
  };
  for (size_t i = 0; i < CarryLabels.size(); ++i) {
    Text34(b, kCarry[i].x, kCarry[i].y, 15, false, QString::fromUtf16(kCarry[i].title));
    CarryLabels[i] = Text34(b, kCarry[i].valueX, kCarry[i].y, 15, false, placeholder, 132, taRightJustify);
    CarryLabels[i]->Holds = TLabel::Fit::Amount;
  }
  Box(b, 44, 153, 450, 1, clBlack);
  Box(b, 564, 153, 474, 1, clBlack);
  // Period bar.
  Box(b, -2, 188, 1049, 35, kBarColor);
  ActTitleLabel = Text34(b, 12, 196, 16, true, QStringLiteral("アクチュアルデータ集計："));
  TermDateLabel = Text34(b, 220, 196, 16, true, QString());
  // Income and expense.
  Box(b, 40, 230, 457, 20, kIncomeColor);
  Text34(b, 50, 231, 16, true, QStringLiteral("収支"));
  LastTermTitleLabel = Text34(b, 424, 231, 15, false, QString(), 64, taRightJustify);
  static constexpr const char16_t* kPayment[] = {u"収　入", u"支　出", u"収支合計"};
  static constexpr int kPaymentY[] = {253, 273, 297};
  for (int r = 0; r < 3; ++r) {
    Text34(b, r == 2 ? 56 : 64, kPaymentY[r], 15, false, QString::fromUtf16(kPayment[r]));
    // Two labels per row: the even index is the left amount, the odd index the one under the
    // LastTerm caption. For the expense row, r = 1, these are 2 and 3. The right column ends at
    // 368 + 120 = 488, the same edge the LastTerm caption keeps.
    PaymentLabels[2 * r] = Text34(b, 240, kPaymentY[r], 15, false, placeholder, 113, taRightJustify);
    PaymentLabels[2 * r + 1] = Text34(b, 368, kPaymentY[r], 15, false, placeholder, 120, taRightJustify);
    PaymentLabels[2 * r]->Holds = PaymentLabels[2 * r + 1]->Holds = TLabel::Fit::Amount;
  }
  Box(b, 44, 292, 450, 1, clBlack);
  // Expense top five and the pie.
  Box(b, 560, 230, 481, 20, kIncomeColor);
  GraphTypeLabel = Text34(b, 570, 231, 16, true, QStringLiteral("支出トップ５"));
  Text34(b, 1004, 231, 16, true, QStringLiteral("％"));
  for (size_t k = 0; k < 6; ++k) {
    const int y = 252 + 16 * static_cast<int>(k);
    // A legend box is a label without text whose background shows the row's colour. The offset of
    // 3 and the height of 9 leave it roughly centred in the 16-pixel row.
    ColorLabels[k] = Text34(b, 569, y + 3, 9, false, QString(), 24, taLeftJustify, clWhite);
    ColorLabels[k]->resize(24, 9);
    GNameLabels[k] = Text34(b, 600, y, 15, false, QString());
    // Text34 autosizes when no width is given, so this is switched off again before the width is
    // fixed. The name then ends at 600 + 256 = 856, just short of the amount label at 860.
    GNameLabels[k]->SetAutoSize(false);
    GNameLabels[k]->resize(kExpenseNameWidth, GNameLabels[k]->height());
    GValueLabels[k] = Text34(b, 860, y, 15, false, QString(), 113, taRightJustify);
    GRateLabels[k] = Text34(b, 985, y, 15, false, QString(), 49, taRightJustify);
    GValueLabels[k]->Holds = TLabel::Fit::Amount;
    // The label keeps its 49 pixels; a share too wide for them loses decimals, never digits.
    GRateLabels[k]->Holds = TLabel::Fit::Rate;
  }
  Box(b, 565, 349, 473, 1, clBlack);
  GraphPaintBox = new TPaintBoxEs(b);
  GraphPaintBox->setObjectName(QStringLiteral("GraphPaintBox"));
  GraphPaintBox->setGeometry(kStatusPieBox);
  GraphPaintBox->OnPaint = [this](QObject*) {
    // A null Control tells GrawInfoGraph that it draws for the screen, which also rules out
    // hatching.
    if (DispEnabled && GraphPaintBox->Canvas() != nullptr)
      GrawInfoGraph(*GraphPaintBox->Canvas(), TRect(0, 0, GraphPaintBox->width(), GraphPaintBox->height()), nullptr);
  };
  // Cash flow (its labels opaque in the box colour).
  Box(b, 40, 344, 457, 91, kCashColor);
  Text34(b, 50, 349, 16, true, QStringLiteral("キャッシュフローの入出金"), 0, taLeftJustify, kCashColor);
  CLastTermTitleLabel = Text34(b, 424, 349, 15, false, QString(), 64, taRightJustify, kCashColor);
  static constexpr const char16_t* kCash[] = {u"入　金", u"出　金", u"入出金合計"};
  static constexpr int kCashY[] = {371, 391, 415};
  for (int r = 0; r < 3; ++r) {
    Text34(b, r == 2 ? 56 : 64, kCashY[r], 15, false, QString::fromUtf16(kCash[r]), 0, taLeftJustify, kCashColor);
    CashLabels[2 * r] = Text34(b, 240, kCashY[r], 15, false, placeholder, 113, taRightJustify, kCashColor);
    CashLabels[2 * r + 1] = Text34(b, 368, kCashY[r], 15, false, placeholder, 120, taRightJustify, kCashColor);
    CashLabels[2 * r]->Holds = CashLabels[2 * r + 1]->Holds = TLabel::Fit::Amount;
  }
  Box(b, 44, 410, 450, 1, clBlack);
  // Budget over, worst five.
  Box(b, 40, 494, 521, 20, kIncomeColor);
  Text34(b, 50, 495, 16, true, QStringLiteral("予算オーバー(支出ワースト５)"));
  Text34(b, 298, 516, 15, false, QStringLiteral("予　算"));
  Text34(b, 421, 516, 15, false, QStringLiteral("実　績"));
  Text34(b, 516, 516, 15, false, QStringLiteral("％"));
  Box(b, 44, 533, 512, 1, clBlack);
  for (size_t k = 0; k < 5; ++k) {
    const int y = 536 + 20 * static_cast<int>(k);
    // The name label ends at 48 + 192 = 240, exactly where the budget amount begins; widening
    // kBudgetNameWidth would make the two overlap.
    BNameLabels[k] = Text34(b, 48, y, 15, false, QString(), kBudgetNameWidth);
    BValueLabels[k] = Text34(b, 240, y, 15, false, QString(), 113, taRightJustify);
    CValueLabels[k] = Text34(b, 375, y, 15, false, QString(), 105, taRightJustify);
    SRateLabels[k] = Text34(b, 497, y, 15, false, QString(), 49, taRightJustify);
    BValueLabels[k]->Holds = CValueLabels[k]->Holds = TLabel::Fit::Amount;
    // The label keeps its 49 pixels; "3626.10" shows as "3626.1": a rate too wide loses decimals
    // from the right, never a leading digit (the mark when the whole number alone is too wide).
    SRateLabels[k]->Holds = TLabel::Fit::Rate;
  }
  Box(b, 44, 634, 512, 1, clBlack);
}

// Copies ready-made strings and colours from Page_ into the labels; no amounts are calculated
// here. Names are the exception, as they are looked up and shortened to the label width on the
// way.
void TReport34Form::FillBody() {
  const StatusPage& p = Page_;
  InfoDateLabel->SetCaption(p.InfoDate);
  AccModeLabel->SetCaption(p.AccMode);
  TermDateLabel->SetCaption(p.TermDate);
  // Both captions rely on the geometry BuildBody gave them, since the right edge is read from the
  // label.
  SetRightAnchored(LastTermTitleLabel, p.LastTerm);
  SetRightAnchored(CLastTermTitleLabel, p.LastTerm);
  SetAmount(CarryLabel, p.NetWorth);
  SCarryLabel->SetCaption(p.Change);
  SCarryLabel->FontColor = p.ChangeColor;
  for (size_t i = 0; i < CarryLabels.size(); ++i) SetAmount(CarryLabels[i], p.Carry[i]);
  for (size_t i = 0; i < 6; ++i) {
    SetAmount(PaymentLabels[i], p.Payment[i]);
    SetAmount(CashLabels[i], p.Cash[i]);
  }
  for (size_t k = 0; k < 5; ++k) {
    const StatusBudgetRow& r = p.Budget[k];
    BNameLabels[k]->SetCaption(BudgetName(static_cast<int>(k)));
    SetAmount(BValueLabels[k], r.Budget);
    SetAmount(CValueLabels[k], r.Actual);
    SRateLabels[k]->SetCaption(r.Rate);
  }
  for (size_t k = 0; k < 6; ++k) {
    const StatusExpenseRow& r = p.Expense[k];
    // The same Color field fills this row's pie sector in GrawInfoGraph, which is what ties the
    // legend to the pie.
    ColorLabels[k]->Color = r.Color;
    ColorLabels[k]->update();
    GNameLabels[k]->SetCaption(ExpenseName(static_cast<int>(k)));
    SetAmount(GValueLabels[k], r.Amount);
    GRateLabels[k]->SetCaption(r.Share);
    // The colour follows the row's numeric amount, not the text of the share shown in the label.
    GRateLabels[k]->FontColor = AmountColor(r.Value);
  }
}

QString TReport34Form::BudgetName(int Row) const {
  return FittedName(Page_.Budget[static_cast<size_t>(Row)].Code, kBudgetNameWidth, BodyFont(15, false));
}

QString TReport34Form::ExpenseName(int Row) const {
  const QString& code = Page_.Expense[static_cast<size_t>(Row)].Code;
  // The sixth row collects the remaining categories, so its code only tells whether the row is
  // present and is not looked up as a name.
  if (Row == 5) return IsZeroText(code) ? QString() : QStringLiteral("その他");
  return FittedName(code, kExpenseNameWidth, BodyFont(15, false));
}

QString TReport34Form::GetTypeCaption() { return QString(); }

void TReport34Form::BuildPageList() { PageList = QStringList{QStringLiteral("0")}; }

// Called with the window's DetailGrid or with another grid. Either becomes a single cell of the
// band's size, but only the window's own grid is also moved into place.
void TReport34Form::MakePageData(TDrawGrid* Grid) {
  // One cell as large as the band: the print layout draws the page body through it.
  Grid->SetColCount(1);
  Grid->SetRowCount(1);
  Grid->SetColWidths(0, DetailPanel->width());
  Grid->SetRowHeights(0, DetailPanel->height());
  if (Grid == DetailGrid) DetailGrid->setGeometry(0, 0, DetailPanel->width(), DetailPanel->height());
  GraphPaintBox->update();
}

void TReport34Form::DrawDetail(TDrawGrid*, TCanvas& PCanvas, int ACol, int ARow, const TRect&, const QWidget* Control) {
  // On the screen the band's own controls show the page.
  if (Control == nullptr || ACol != 0 || ARow != 0) return;
  PrintStatusBody(*this, PCanvas, Control);
}

// Draws one sector per expense row between neighbouring points from StatusPiePoints: sector k lies
// between points k - 1 and k and belongs to Expense[k - 1]. Coordinates are worked out in Box and
// converted by PageRect or PageRectOf for the given Control, so screen and paper share the same
// geometry.
void TReport34Form::GrawInfoGraph(TCanvas& PCanvas, const TRect& Box, const QWidget* Control) {
  std::array<nk::WideSum, 6> values;
  for (size_t k = 0; k < 6; ++k) values[k] = Page_.Expense[k].Value;
  const std::vector<StatusPiePoint> points = StatusPiePoints(values);
  const int cx = Box.Left + Box.Width() / 2;
  const int cy = Box.Top + (Box.Bottom - Box.Top) / 2;
  // Points are relative to the centre with y upwards, hence the minus. The conversion works on
  // rectangles, so the point is sent through as a rectangle without extent and its left top corner
  // is taken back.
  const auto at = [&](TPoint p) {
    const TRect r = PageRectOf(cx + p.X, cy - p.Y, cx + p.X, cy - p.Y, Control);
    return TPoint{r.Left, r.Top};
  };
  const bool hatched = Control != nullptr && PrinterType == 0;
  const long double total = static_cast<long double>(Page_.TotalGValue.raw);
  nk::WideSum exact;  // the sectors' own total, as their boundaries are worked out
  for (const nk::WideSum& v : values) exact += v;
  // Runs from the last row to the first, so where neighbouring sectors share an edge the sector of
  // the earlier row is painted on top.
  for (size_t k = points.size() - 1; k >= 1; --k) {
    if (!points[k].Drawn) continue;
    // Boundaries rounded to one point are the whole ellipse to the pie rule: right for a sector
    // of more than half the total (the others thinner than a pixel); a thin one drawn so would
    // cover the sectors drawn before it ("その他" among them), so it is drawn as nothing.
    if (points[k].P == points[k - 1].P &&
        !nk::MetRaysAreTheWholePie(exact.raw > 0 ? values[k - 1].ToExtended() / exact.ToExtended() : 0))
      continue;
    const TPoint start = at(points[k].P);
    const TPoint end = at(points[k - 1].P);
    // j insets the ellipse on every side while start and end stay the same, so the rings keep one
    // centre and one pair of boundary rays. An inset that leaves no area draws nothing.
    const auto slice = [&](int j) {
      const TRect r(cx - kStatusPieRX + j, cy - kStatusPieRY + j, cx + kStatusPieRX - j, cy + kStatusPieRY - j);
      if (r.IsEmpty()) return;
      nk::Pie(PCanvas, PageRect(r, Control), start, end);
    };
    PCanvas.Pen.Style = psSolid;
    PCanvas.Pen.Width = 1;
    if (hatched) {
      PCanvas.Pen.Color = clBlack;
      PCanvas.Brush.Color = 0x808080;
      const long double share = static_cast<long double>(Page_.Expense[k - 1].Value.raw) / total;
      // A sector below a quarter of a percent is left unfilled: 2,000 of 1,000,000 is 0.002 and
      // gets an outline only. Other rows take their pattern by row number, starting again when the
      // patterns run out.
      PCanvas.Brush.Style = share < 0.0025L ? bsClear : HatchStyles[(k - 1) % kHatchStyleCount];
      slice(0);
      PCanvas.Brush.Style = bsSolid;
      continue;
    }
    // Rings from a darker rim inwards to the row's own colour, then a darker outline.
    const TColor base = Page_.Expense[k - 1].Color;
    PCanvas.Brush.Style = bsSolid;
    for (int j = 0; j <= 8; ++j) {
      // Runs from -48 at j = 0 through -24 at j = 4 to 0 at j = 8, which stays within int8_t. The
      // innermost ring therefore has exactly the legend's colour. Larger rings must come first,
      // since each smaller one paints over the middle of the last.
      const auto s = static_cast<int8_t>(6 * j - 48);
      PCanvas.Pen.Color = ShiftColor(base, s, s, s);
      PCanvas.Brush.Color = PCanvas.Pen.Color;
      slice(j);
    }
    PCanvas.Pen.Color = ShiftColor(base, -48, -48, -48);
    // With a clear brush the two passes leave the rings visible and add only an outline, two steps
    // deep.
    PCanvas.Brush.Style = bsClear;
    slice(0);
    slice(1);
    PCanvas.Brush.Style = bsSolid;
  }
}

// Uses the same page and title caption as FileOutHeading, so the texts examined are the ones
// written afterwards.
bool TReport34Form::FileOutScanTexts() { return ScanStatusTexts(Page_, MakeStatusFileTexts(Page_, ReportTitleLabel->Caption())); }

void TReport34Form::FileOutHeading() { WriteStatusFile(Page_, MakeStatusFileTexts(Page_, ReportTitleLabel->Caption())); }

namespace Report34 {
namespace {

// Returns no page in two cases and sets Error in both: the file gave no lines, or it gave lines
// that ReadStatusPage rejects. The second message names the line count, so 40 lines are reported
// as 40. On success Error is left untouched.
std::optional<StatusPage> ReadPage(QString& Error) {
  const std::optional<QStringList> lines = ReadRowsFileLines(nk::RepoDataPath());
  std::optional<StatusPage> page = lines ? ReadStatusPage(*lines) : std::nullopt;
  if (!page)
    Error = lines ? QStringLiteral("今日の状況のデータが足りません（%1 行）。").arg(lines->size())
                  : QStringLiteral("今日の状況のデータがありません。");
  return page;
}

}  // namespace

void ShowReport(const ReportCall& Request) {
  QString error;
  const std::optional<StatusPage> page = ReadPage(error);
  if (!page) {
    MessageDlg(error, mtError, mbOK);
    return;
  }
  // The unique_ptr keeps the form alive while RunReportForm works on it and destroys it on return,
  // even though it also has a parent window.
  std::unique_ptr<TReport34Form> form(new TReport34Form(Request, *page, ReportParentWindow()));
  RunReportForm(*form);
}

// Needs no window: the page goes straight from the rows file to the writer, and the title comes
// from ReportLayout instead of a label. A page that can't be read returns false before OutPath is
// used.
bool WriteReportFile(const ReportCall& Request, const QString& OutPath, QString& Error) {
  const std::optional<StatusPage> page = ReadPage(Error);
  if (!page) return false;
  return WriteReportFileByExtension(OutPath, Request.Title, Error, [&](const QString& work) {
    // Built once and captured by both callables below, so the scan and the writing see identical
    // texts.
    const StatusFileTexts texts = MakeStatusFileTexts(*page, ReportLayout.ReportTitle);
    return WriteReportWorkFile(
        work, [&] { ScanStatusTexts(*page, texts); }, [&] { WriteStatusFile(*page, texts); });
  });
}

}  // namespace Report34
}  // namespace nk::repo
