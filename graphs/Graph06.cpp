// The ranked pie: sectors from the key list's amounts, the pulled-out sector on hover, the tip,
// and the legend grid of every group's lines with their shares.
#include "graphs/Graph06.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>

#include <algorithm>
#include <cmath>

#include "controls/AmountFit.h"
#include "platform/AmountFit.h"
#include "graphs/GrfData.h"
#include "graphs/GrfGlobals.h"
#include "graphs/SeriesTable.h"
#include "platform/Fonts.h"
#include "print/EditLabel.h"
#include "print/Printer.h"
#include "store/Funcs.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"

namespace nkgrf {

TGraph06Form* Graph06Form = nullptr;

namespace {

// The clamp comes before the narrowing: a setting of -1 would otherwise wrap to 255 decimals.
uint8_t BaseDecimals() { return static_cast<uint8_t>(std::clamp<int>(BaseMTypeDecimals, 0, 6)); }

bool IsOtherRow(const TSeriesTable& Series, int Index) { return Series.IsGathered(Index); }

}  // namespace

// The zero test comes before the division. With a total of 1,000, an amount of 20 is 2 % and
// passes, while 19 is 1.9 % and does not. The gathered row skips the percentage test but still
// needs a positive amount.
bool MajorLine(const TSeriesTable& Series, int Index, const nk::WideSum& T) {
  const nk::WideSum v = Series.Sum(Index);
  if (T.raw == 0 || v.raw <= 0) return false;
  return IsOtherRow(Series, Index) || PieRatio(v, T) * 100 >= 2;
}

// FAccounts is set after the base class is built, because Request() belongs to the base.
TGraph06Form::TGraph06Form(const GraphRequest& ARequest, const GraphWork& AWork, QWidget* parent)
    : TGraphForm(ARequest, AWork, parent), FAccounts(Request().Is({Kind::AccountShareGraph})) {
  ParamPanel->hide();
  NameLabel1 = new QLabel(QStringLiteral("総額：999,999,999"), GraphPanel);
  NameLabel1->setFont(nk::PixelFont(kPlotFont, 12, true));
  NameLabel1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The label lies over the paint box; mouse events must pass through it, or hovering would stop
  // wherever it covers the pie.
  NameLabel1->setAttribute(Qt::WA_TransparentForMouseEvents);
  NameLabel1->adjustSize();
  if (FAccounts)
    PeriodLabel->SetCaption(QStringLiteral("日付：") + Request().Date1);
  else
    AddGroupFilterLabel(kPlotFont, 18);
}

// The first call is made for the count it leaves in GridGraphCount, and its return value is
// dropped. The second fills GraphCount and supplies StartIndex. The limits differ by one, so
// legend lines and sectors are counted separately.
void TGraph06Form::TurnToPrintedPage(int Page) {
  PageKeyRange(Request().Kind, Work().KeyList, Page, GridGraphCount, kAllOnOnePage + 1);
  StartIndex = PageKeyRange(Request().Kind, Work().KeyList, Page, GraphCount, kAllOnOnePage);
}

// A group's header row stands directly above its first line, so StartIndex must already belong to
// the page wanted.
nk::WideSum TGraph06Form::GroupTotal() const { return Work().LineSum(StartIndex - 1); }

// The steps after the base call read StartIndex, which this method does not set itself, so they
// must stay behind that call.
void TGraph06Form::GraphDisp() {
  if (!FDispEnabled) return;
  // Sector numbers count from the page's first line; a number kept from the previous page would
  // pull out an unrelated sector.
  GraphIndex = -1;
  PageKeyRange(Request().Kind, Work().KeyList, PageIndex, GridGraphCount, kAllOnOnePage + 1);
  TGraphForm::GraphDisp();
  const uint8_t d = BaseDecimals();
  NameLabel1->setText(QStringLiteral("総額：") + PieAmountText(GroupTotal(), d));
  NameLabel1->adjustSize();
  const QRect box = GraphPaintBox->geometry();
  // QRect::right() is one less than left plus width, hence the + 1. In a box 600 wide at left 0, a
  // label 150 wide goes to x = 426 and ends 24 pixels before the edge.
  NameLabel1->move(box.right() + 1 - NameLabel1->width() - 24, box.top() + 10);
  NameLabel1->raise();
  // Carries the latest header's total down the list, so each line is measured against its own
  // group. This relies on headers preceding their lines.
  nk::WideSum t;
  for (int row = 0; row < Work().KeyList.size(); ++row) {
    if (Work().Series.IsHeader(row)) {
      t = Work().LineSum(row);
      LegendGrid->SetRowHeights(row, kHeaderRowHeight);
    } else {
      LegendGrid->SetRowHeights(row, MajorLine(Work().Series, row, t) ? kMajorRowHeight : kMinorRowHeight);
    }
  }
  // The cursor visits the group's last line, its first line, then the header, where it stays. With
  // StartIndex 5 and four lines these are rows 8, 5 and 4. The min and max keep the rows inside
  // the list.
  if (!Work().KeyList.isEmpty()) {
    LegendGrid->MoveTo(0, std::min<int>(StartIndex + GridGraphCount - 1, Work().KeyList.size() - 1));
    LegendGrid->MoveTo(0, StartIndex);
    LegendGrid->MoveTo(0, std::max(0, StartIndex - 1));
  }
  LegendGrid->InvalidateGrid();
}

void TGraph06Form::MakePageData(const QWidget* GraphArea) {
  // A negative count cast to size_t would become a huge size, so it is raised to 0 first.
  FPie.Values.assign(static_cast<std::size_t>(std::max(GraphCount, 0)), nk::WideSum{});
  for (int i = 0; i < GraphCount; ++i) FPie.Values[i] = Work().LineSum(StartIndex + i);
  FPie.Total = GroupTotal();
  FPie.LayOut(GraphArea->width(), GraphArea->height());
  GraphRect = FPie.Rect();
}

// Returns a Currency, whereas the pie and the tip take LineSum, which stays exact beyond an
// amount's range.
Currency TGraph06Form::SectorValue(int Sector) const { return Work().LineValue(StartIndex + Sector); }

// Whether the sector is drawn pulled out depends on GraphIndex at the time of the call, so the
// mouse handlers change GraphIndex before they redraw.
void TGraph06Form::DrawGraphSector(int Sector, TCanvas& C, const QWidget* Control) {
  if (FDispEnabled) FPie.DrawSector(C, Sector, Control, Sector == GraphIndex);
}

void TGraph06Form::DrawPaintBox(const QWidget* PaintBox, TCanvas& C, const QWidget* Control) {
  if (!FDispEnabled) {
    ClearPlot(C, PaintBox, Control);
    return;
  }
  FPie.Draw(C, PaintBox, Control, GraphIndex);
}

// ---- the hover display -------------------------------------------------------------------

void TGraph06Form::GraphPaintBoxPaint() {
  TCanvas* c = GraphPaintBox->Canvas();
  if (c == nullptr || !FDispEnabled) return;
  // The image is rendered again only when its size differs from the box; otherwise the cached one,
  // with its hovered sector, is reused.
  if (FPageImage.size() != GraphPaintBox->size()) RenderPage();
  c->Draw(0, 0, FPageImage);
  // The tip goes onto the canvas and not into the page image, so moving it leaves nothing to
  // repair. With a height of 31 and the pointer at (100, 80), its corner is at (102, 47).
  if (GraphIndex >= 0) DrawSectorTip(*c, FHoverX + 2, FHoverY - FTipHeight - 2);
}

void TGraph06Form::GraphPaintBoxMouseMove(int X, int Y) {
  if (!FDispEnabled || !FTipEnabled) return;
  const int i = HitTest(X - FPie.Center().X, Y - FPie.Center().Y);
  if (i < 0) {
    GraphPaintBoxMouseLeave();
    return;
  }
  // Redraws just the two sectors concerned, the one left before the one entered. Without a page
  // image GraphIndex stays as it is.
  if (i != GraphIndex && !FPageImage.isNull()) {
    const int previous = GraphIndex;
    GraphIndex = i;
    TCanvas canvas(&FPageImage);
    DrawGraphSector(previous, canvas, nullptr);
    DrawGraphSector(i, canvas, nullptr);
  }
  // Stored even when the sector is unchanged, so that the tip follows the pointer within it.
  FHoverX = X;
  FHoverY = Y;
  GraphPaintBox->update();
}

// Also called by the move handler when the pointer is on no sector. With no sector hovered it
// returns before asking for a repaint.
void TGraph06Form::GraphPaintBoxMouseLeave() {
  FTipRect = QRect();
  if (GraphIndex < 0) return;
  const int previous = GraphIndex;
  GraphIndex = -1;
  if (!FPageImage.isNull()) {
    TCanvas canvas(&FPageImage);
    DrawGraphSector(previous, canvas, nullptr);
  }
  GraphPaintBox->update();
}

QString TGraph06Form::TipShareText(int Sector) const {
  const nk::WideSum v = Work().LineSum(StartIndex + Sector), t = GroupTotal();
  if (t.raw == 0 || v.raw <= 0) return QStringLiteral("(---%)");
  return u'(' + FormatValue(2, 2, QStringLiteral("n"), PieRatio(v, t) * 100, QString()) + QStringLiteral("%)");
}

// Measures the widest name and amount over the page's sectors, so the box keeps one size as the
// pointer goes from sector to sector.
void TGraph06Form::PrepareTip() {
  const QFontMetrics fm(TipFont());
  const uint8_t d = BaseDecimals();
  GraphKeyWidth = GraphValueWidth = 0;
  for (int i = 0; i < GraphCount; ++i) {
    GraphKeyWidth = std::max(GraphKeyWidth, fm.horizontalAdvance(QStringLiteral("   ") + Work().Series.Name(StartIndex + i)));
    GraphValueWidth = std::max(GraphValueWidth, fm.horizontalAdvance(PieAmountText(Work().LineSum(StartIndex + i), d)));
  }
  // Nine digits leave room for the nine characters of "(100.00%)".
  GraphRateWidth = fm.horizontalAdvance(QString(9, u'9'));
  // The 32 is two margins and two gaps of 8 each. Widths of 100, 80 and 60 give 272: the name
  // spans 8 to 108, the amount 116 to 196 and the share 204 to 264, as DrawSectorTip places them.
  FTipWidth = GraphKeyWidth + GraphValueWidth + GraphRateWidth + 32;
  FTipHeight = 31;
}

void TGraph06Form::DrawSectorTip(TCanvas& Canvas, int X, int Y) {
  if (GraphIndex < 0 || GraphIndex >= GraphCount) return;
  DrawTipBox(Canvas, X, Y, [&](TCanvas& c) {
    const uint8_t d = BaseDecimals();
    DrawTipName(c, Work().Series.Name(StartIndex + GraphIndex), TRect(8, 8, GraphKeyWidth + 8, 23));
    DrawTipFigure(c, PieAmountText(Work().LineSum(StartIndex + GraphIndex), d),
                  TRect(GraphKeyWidth + 16, 8, GraphKeyWidth + GraphValueWidth + 16, 23));
    DrawTipFigure(c, TipShareText(GraphIndex), TRect(GraphKeyWidth + GraphValueWidth + 24, 8, FTipWidth - 8, 23));
  });
}

// ---- legend ------------------------------------------------------------------------------

int TGraph06Form::ReferenceHeader(int Row) const {
  // Lines of the shown group take the header above StartIndex directly; other rows climb to the
  // nearest header, and a header row finds itself.
  if (Row >= StartIndex && Row < StartIndex + GridGraphCount) return StartIndex - 1;
  int h = Row;
  while (h > 0 && !Work().Series.IsHeader(h)) --h;
  return h;
}

QChar TGraph06Form::LegendGroup(int Row) const {
  // The account pie greys every group but the one shown.
  return Work().Series.Group(FAccounts ? StartIndex : ReferenceHeader(Row));
}

bool TGraph06Form::HeaderInColour(int Row) const {
  return !FAccounts || Work().Series.Group(Row) == Work().Series.Group(StartIndex);
}

// An amount of zero or less has no share: dashes replace the percentage and the amount is
// bracketed. 250 of 1,000 shows 25.00%.
QString TGraph06Form::LegendValueText(int Row) const {
  const nk::WideSum t = Work().LineSum(ReferenceHeader(Row)), v = Work().LineSum(Row);
  const uint8_t d = BaseDecimals();
  QString text = t.raw != 0 && v.raw > 0
                     ? FormatValueZero(QStringLiteral("0.00"), 2, 2, PieRatio(v, t) * 100, QStringLiteral("n"), QString()) + u'%'
                     : QStringLiteral("   ---  ");
  const QString amount = PieAmountText(v, d);
  return PieLegendShareAndAmount(text, v.raw > 0 ? amount : u'(' + amount + u')');
}

QString TGraph06Form::LegendValueShown(int Row, TCanvas& Canvas, int Width) const {
  const QString text = LegendValueText(Row);
  if (!Work().LineSum(Row).Beyond()) return nk::AmountTextInWidth(text, Canvas, Width);
  // The amount's marks end the text (with a closing bracket for one below the range).
  const qsizetype marks = text.lastIndexOf(u'#') - text.indexOf(u'#') + 1;
  // Splits the text around its run of marks: "--- (###)" has 3 marks ending at 8, so the head is
  // "--- (" and the tail ")". Only the marks are then fitted, into the width the other two leave.
  const qsizetype end = text.lastIndexOf(u'#') + 1;
  const QString head = text.left(end - marks), tail = text.mid(end);
  const int room = Width - Canvas.TextWidth(head + tail);
  return head + nk::AmountTextInWidth(nk::AmountOverflowText(), Canvas, room) + tail;
}

void TGraph06Form::LegendGridDrawCell(TCanvas& Canvas, int ACol, int ARow, const TRect& Rect) {
  if (ARow < 0 || ARow >= Work().KeyList.size()) return;
  Canvas.Brush.Color = clWhite;
  Canvas.Brush.Style = bsSolid;
  Canvas.FillRect(Rect);
  Canvas.Brush.Style = bsClear;
  Canvas.Font.Assign(LegendGrid->font());
  const QString key = RowKey(Work().KeyList, ARow);
  if (Work().Series.IsHeader(ARow)) {
    Canvas.Font.Style = fsBold;
    Canvas.Font.Size += LegendHeaderGrowth(key);
    Canvas.Font.Color = HeaderInColour(ARow) ? clMaroon : clGray;
    // Measured from column 0 whichever column is being drawn, so the header's name runs on across
    // the column border.
    const TRect col0 = LegendGrid->CellRect(0, ARow);
    TRect r(col0.Left + 20, Rect.Top, col0.Left + 208, Rect.Bottom);
    Canvas.DrawText(Work().Series.Name(ARow), r, kLegendNameFlags);
    return;
  }
  const bool sector = ARow >= StartIndex && ARow < StartIndex + GraphCount;
  const bool major = MajorLine(Work().Series, ARow, Work().LineSum(ReferenceHeader(ARow)));
  if (ACol == 0) {
    Canvas.Pen.Style = psSolid;
    Canvas.Pen.Width = 1;
    Canvas.Brush.Style = bsSolid;
    if (sector) {
      Canvas.Pen.Color = clBlack;
      // The row's distance from StartIndex is its sector number, and the remainder keeps the
      // colour index within eight colours.
      Canvas.Brush.Color = GraphColors[PieSectorSeries(ARow - StartIndex, GraphCount, false) % 8];
      Canvas.Rectangle(Rect.Left + 6, Rect.Top + 5, Rect.Right - 6, Rect.Top + 13);
    } else if (major) {
      Canvas.Pen.Color = clSilver;
      Canvas.Brush.Color = kLightGrey;
      Canvas.Rectangle(Rect.Left + 8, Rect.Top + 6, Rect.Right - 8, Rect.Top + 12);
    }
    return;
  }
  // Lines with a sector are black. Other lines are dark grey if their group matches LegendGroup,
  // else silver, which is how the account pie fades the groups not shown.
  Canvas.Font.Color = sector ? clBlack : Work().Series.Group(ARow) == LegendGroup(ARow) ? kDarkGrey : clSilver;
  constexpr unsigned kFlags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
  if (major) {
    TRect r(Rect.Left + 1, Rect.Top + 2, LegendRight(Rect), Rect.Top + 14);
    Canvas.DrawText(Work().Series.Name(ARow), r, kLegendNameFlags);
  } else {
    Canvas.Font.Size -= 1;
    TRect r(Rect.Left + 1, Rect.Top + 2, LegendRight(Rect), Rect.Top + 12);
    Canvas.DrawText(QStringLiteral("   ") + Work().Series.Name(ARow), r, kLegendNameFlags);
  }
  // Only the typeface changes here, so a minor line's amount keeps the size reduced for its name.
  Canvas.Font.Name = kPlotFont;
  // The text ends at 30 or 26, two pixels inside the row heights of 32 and 28 that GraphDisp sets.
  TRect r = major ? TRect(Rect.Left + 1, Rect.Top + 18, Rect.Right - 4, Rect.Top + 30)
                  : TRect(Rect.Left + 1, Rect.Top + 16, Rect.Right - 4, Rect.Top + 26);
  Canvas.DrawText(LegendValueShown(ARow, Canvas, r.Width()), r, kFlags | DT_RIGHT);
}

}  // namespace nkgrf
