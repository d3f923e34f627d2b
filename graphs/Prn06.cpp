/*
 * Prints the pages of a pie graph window, each with a legend at the left, the pie beside it and a
 * label with a leader line for the sectors. PrevReport sets the window's page fields, lets
 * MakePageData build the page and then calls DrawLegend, the window's DrawPaintBox and
 * DrawSectorLabels in turn. The legend reads KeyList lines directly, while the sector labels come
 * from PieLabels, which uses the pie geometry of the page just made and spaces the boxes with
 * SpreadPieLabels. Two graph windows share this layout.
 */
#include "graphs/Prn06.h"

#include <QImage>

#include <algorithm>
#include <cmath>

#include "graphs/GCommon.h"
#include "graphs/Graph06.h"
#include "graphs/Graph10.h"
#include "graphs/GrfData.h"
#include "graphs/GrfGlobals.h"
#include "graphs/GrfHeadless.h"
#include "graphs/GrfPage.h"
#include "graphs/GrfPreview.h"
#include "platform/DateTime.h"
#include "print/EditLabel.h"
#include "print/LineRect.h"
#include "print/PagePanels.h"
#include "print/Printer.h"
#include "store/Funcs.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"

namespace nkgrf {

namespace {

// Fixed pitch, which the space-padded share and amount columns of the legend rely on; kPGothic is
// proportional and used for names.
const QString kGothic = QStringLiteral("ＭＳ ゴシック");
const QString kPGothic = QStringLiteral("ＭＳ Ｐゴシック");

QFont PixelFont(const QString& name, int pixels, bool bold) {
  QFont f(name);
  f.setPixelSize(pixels);
  f.setBold(bold);
  return f;
}

// Limits the setting before the narrowing cast: 9 gives 6, and -1 gives 0 instead of 255.
uint8_t BaseDecimals() { return static_cast<uint8_t>(std::clamp<int>(BaseMTypeDecimals, 0, 6)); }
QString Amount(Currency v) {
  const uint8_t d = BaseDecimals();
  return FormatValueZero(QString(), d, d, v.ToExtended(), QStringLiteral("n"), QString());
}
// Both raw values have the same scale, so it cancels out: 2500 over 10000 is 0.25. DrawLegend
// tests t for zero before calling.
double Ratio(Currency v, Currency t) { return static_cast<double>(v.raw) / static_cast<double>(t.raw); }
TRect Down(TRect r, int dy) { return TRect(r.Left, r.Top + dy, r.Right, r.Bottom + dy); }

}  // namespace

// An offset from the first row, to which callers add a label's own y. With Count 3 and Pitch 32,
// row 2 is at 64, row 3 at 96 and row 4 at 124.
int LegendRowTop(int I, int Count, int Pitch) {
  return I < Count ? I * Pitch : Count * Pitch + (I - Count) * (Pitch - 4);
}

// Half the row's own height below its top: with Count 3 and Pitch 32, row 2 gives 64 + 16 = 80 and
// row 4 gives 124 + 14 = 138.
int LegendRowMiddle(int I, int Count, int Pitch) {
  return LegendRowTop(I, Count, Pitch) + (I < Count ? Pitch / 2 : (Pitch - 4) / 2);
}

TPrn06Form::TPrn06Form(TGraph06Form* Source) : TPrn01Form(Source), FSource(Source) {
  // DrawLegend takes its row pitch from the distance between ColorLabel and ColorLabel2, so moving
  // this label changes the spacing of the whole printed legend.
  ColorLabel2->move(16, 46);
  SelectGroupLabel->setFont(PixelFont(kPGothic, 12, true));
  NameLabel1 = new TLabel(GraphBand);
  NameLabel1->setGeometry(912, 12, 116, 12);
  NameLabel1->setFont(PixelFont(kGothic, 12, true));
  NameLabel1->Alignment = taRightJustify;
  NameLabel1->Transparent = true;
  NameLabel1->hide();
}

// Rows below GraphCount have a sector and a swatch, later rows are the smaller ones without. Needs
// the StartIndex and GraphCount that PrevReport has set for this page.
void TPrn06Form::DrawLegend(TCanvas& Canvas, int Page) {
  const int d = ColorLabel2->y() - ColorLabel->y();
  const int c = FSource->GraphCount;
  const int start = FSource->StartIndex;
  // The line just before the group's first one holds the group's total, so start must be at least
  // 1.
  const Currency t = LineValue(start - 1);
  Currency rest = t;
  int count = 0;
  const int last = Page == FSource->PageCount - 1 ? static_cast<int>(KeyList.size()) - 1
                                                  : PageKeyRange(Page + 1, count, kAllOnOnePage) - 2;
  const int n = last - start + 1;
  for (int i = 0; i < n; ++i) {
    const int line = start + i;
    const Currency v = LineValue(line);
    // When the row below would start past the band's bottom edge, this row becomes the summary.
    // The last line never does, as nothing follows it.
    const bool overflow = i < n - 1 && LegendRowTop(i + 1, c, d) + NameLabel->y() > GraphBand->height();
    const int top = LegendRowTop(i, c, d);
    if (i < c) {
      Canvas.Pen.Width = ScreenToPrinterX(1);
      FillPrintedSwatch(Canvas, PrinterRect(Down(TRect::FromQRect(ColorLabel->geometry()), top), GraphBand, 0), i);
    }
    Canvas.Brush.Color = clWhite;
    Canvas.Brush.Style = bsClear;
    // Resets the font for each row, undoing the fixed-pitch name and the smaller size the row
    // before may have set.
    Canvas.Font.Assign(NameLabel->font());
    Canvas.Font.Color = i >= c ? kDarkGrey : clBlack;
    // The count includes this line: with 20 lines and a summary at i = 17 it is 3.
    const QString name = overflow ? QStringLiteral("    他%1件").arg(n - i) : KeyList[line].section(u'\t', 1, 1);
    TRect nameRect = PrinterRect(Down(TRect::FromQRect(NameLabel->geometry()), top), GraphBand, 0);
    Canvas.DrawText(name, nameRect, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
    // A summary row stands for the lines from here on: their amount is what is left of T.
    const Currency a = overflow ? rest : v;
    if (RowKey(line).mid(1, 1) != u"W") rest -= v;
    // Both forms are 8 characters wide so that the amounts after them line up. The zero test comes
    // first and keeps Ratio from dividing by nothing.
    QString text = !t.IsZero() && a > Currency()
                       ? (FormatValueZero(QStringLiteral("0.00"), 2, 2, Ratio(a, t) * 100, QStringLiteral("n"), QString()) + u'%')
                             .rightJustified(8)
                       : QStringLiteral("   ---  ");
    text += (a > Currency() ? Amount(a) : u'(' + Amount(a) + u')').rightJustified(13);
    if (i >= c) {
      text = QStringLiteral("   ") + text;
      Canvas.Font.Size -= 1;
    }
    Canvas.Font.Name = kGothic;
    TRect valueRect =
        PrinterRect(Down(TRect::FromQRect(NameLabel->geometry()), LegendRowMiddle(i, c, d)), GraphBand, 0);
    Canvas.DrawText(text, valueRect, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
    if (overflow) break;
  }
  DrawLegendSwatch(Canvas, nullptr, NameLabel1, 0, QStringLiteral("総額：") + Amount(t), GraphBand);
}

// Boxes and RightSide run in parallel and must have the same length. Boxes are only shifted, never
// resized, and left boxes keep their horizontal place.
void SpreadPieLabels(std::vector<TRect>& Boxes, const std::vector<bool>& RightSide, const TRect& Bounds, int Gap) {
  const auto shift = [](TRect& r, int dx, int dy) { r = TRect(r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy); };
  // Each side of the pie as a column, in the boxes' order from the top: pushed down just far
  // enough that each box clears the one above, then up from the bottom edge of Bounds.
  for (const bool right : {false, true}) {
    std::vector<std::size_t> column;
    for (std::size_t i = 0; i < Boxes.size(); ++i)
      if (RightSide[i] == right) column.push_back(i);
    // Top + Bottom is twice the centre, which compares heights without halving. The stable sort
    // leaves boxes at equal height in sector order.
    std::stable_sort(column.begin(), column.end(), [&](std::size_t a, std::size_t b) {
      return Boxes[a].Top + Boxes[a].Bottom < Boxes[b].Top + Boxes[b].Bottom;
    });
    // With Gap 2, boxes at 0-20 and 10-30 become 0-20 and 22-42.
    int floor = Bounds.Top;
    for (std::size_t i : column) {
      if (Boxes[i].Top < floor) shift(Boxes[i], 0, floor - Boxes[i].Top);
      floor = Boxes[i].Bottom + Gap;
    }
    // Continuing with a bottom edge of 40, the second box goes up to 20-40 and the first to -2-18.
    // The bottom edge wins: a column too tall for Bounds sticks out at the top.
    int ceiling = Bounds.Bottom;
    for (auto it = column.rbegin(); it != column.rend(); ++it) {
      TRect& r = Boxes[*it];
      if (r.Bottom > ceiling) shift(r, 0, ceiling - r.Bottom);
      ceiling = r.Top - Gap;
    }
  }
  // Near twelve and six o'clock the two columns meet: a right box that still reaches a left one
  // at its height moves right, clear of it.
  for (std::size_t i = 0; i < Boxes.size(); ++i) {
    if (!RightSide[i]) continue;
    // Starting from the box's own Left means it can only move right. A left box ending at 105 with
    // Gap 2 pushes it to 107 or beyond.
    int least = Boxes[i].Left;
    for (std::size_t j = 0; j < Boxes.size(); ++j)
      if (!RightSide[j] && Boxes[j].Top < Boxes[i].Bottom + Gap && Boxes[i].Top < Boxes[j].Bottom + Gap)
        least = std::max(least, Boxes[j].Right + Gap);
    shift(Boxes[i], least - Boxes[i].Left, 0);
  }
}

// Reads the window's current page, so MakePageData must have run for it. The result can be shorter
// than GraphCount, because skipped sectors get no entry.
std::vector<TPieLabel> PieLabels(const TGraph06Form& Form, const TRect& Bounds) {
  std::vector<TPieLabel> labels;
  std::vector<TRect> boxes;
  std::vector<bool> right;
  const Currency t = Form.GroupTotal();
  const TPoint c = Form.Center();
  for (int i = 0; i < Form.GraphCount; ++i) {
    // Entry i + 1 belongs to sector i; an X below -999 marks a sector that gets no label.
    if (Form.Positions()[std::size_t(i) + 1].X < -999) continue;
    const int line = Form.StartIndex + i;
    TPieLabel l;
    l.Name = RowKey(line).mid(1, 1) == u"W" ? QStringLiteral("その他") : KeyList[line].section(u'\t', 1, 1);
    l.Share = FormatValue(2, 2, QStringLiteral("n"), Ratio(Form.SectorValue(i), t) * 100, QString()) + QStringLiteral(" %");
    int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    MeasureText(kPGothic, 9, 0, w1, h1, l.Name);
    MeasureText(kGothic, 9, 0, w2, h2, l.Share);
    const int w = w1 + w2 + 16, h = std::max(h1, h2) + 8;
    const double x = Form.MiddleX(i), y = Form.MiddleY(i);
    // The middle direction has y pointing up while pixels count downwards, so y is subtracted: x =
    // 0, y = 1 is the top of the pie.
    l.Rim = {c.X + static_cast<int>(std::lrint(x * kPieRadiusX)), c.Y - static_cast<int>(std::lrint(y * kPieRadiusY))};
    // 32 pixels beyond the rim plus half the box, along the sector's middle radius.
    const TPoint q{static_cast<int>(std::lrint((w / 2 + 214) * x + c.X)), static_cast<int>(std::lrint(c.Y - (h / 2 + 208) * y))};
    l.Box = TRect(q.X - w / 2, q.Y - h / 2, q.X + w / 2, q.Y + h / 2);
    boxes.push_back(l.Box);
    // A sector centred exactly at twelve or six o'clock counts as right, the side that can still
    // move sideways.
    right.push_back(x >= 0);
    labels.push_back(l);
  }
  // Small sectors side by side would put their labels over each other.
  SpreadPieLabels(boxes, right, Bounds, kPieLabelGap);
  // Only the box is replaced. Rim stays on the sector, so the leader line still starts there after
  // the label has moved.
  for (std::size_t i = 0; i < labels.size(); ++i) labels[i].Box = boxes[i];
  return labels;
}

// The leader line runs to the centre of the box and is drawn first; the white fill then hides its
// inner end, leaving the text on a clear ground.
void TPrn06Form::DrawSectorLabels(TCanvas& Canvas) {
  for (const TPieLabel& l : PieLabels(*FSource, TRect(0, 0, GraphPaintBox->width(), GraphPaintBox->height()))) {
    const TPoint q{(l.Box.Left + l.Box.Right) / 2, (l.Box.Top + l.Box.Bottom) / 2};
    DrawLineRect(Canvas, clGray, ScreenToPrinterX(1), PrinterRectOf(l.Rim.X, l.Rim.Y, q.X, q.Y, GraphPaintBox, 0));
    const TRect box = PrinterRect(l.Box, GraphPaintBox, 0);
    Canvas.Brush.Color = clWhite;
    Canvas.Brush.Style = bsSolid;
    Canvas.FillRect(box);
    Canvas.Brush.Style = bsClear;
    TRect r = box;
    Canvas.Font.Name = kPGothic;
    Canvas.DrawText(l.Name, r, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
    Canvas.Font.Name = kGothic;
    r = box;
    Canvas.DrawText(l.Share, r, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
  }
}

// Handles one group a page with the window's own paging, and stops at the first page that cannot
// be saved.
bool TPrn06Form::PrevReport(TPreviewForm& Preview) {
  Preview.SetPaperInfo(PreviewReport1->RepoPage.PaperSize, PreviewReport1->RepoPage.Orientation);
  const int right = NameLabel->x() + NameLabel->width();
  // The pie gets the room right of the legend, with 8 pixels free on either side.
  GraphPaintBox->setGeometry(right + 8, 32, GraphBand->width() - right - 16, GraphBand->height() - 16);
  Preview.setWindowTitle(FSource->windowTitle());
  ReportTitleLabel->SetCaption(FSource->ReportTitleLabel->Caption());
  PeriodLabel->SetCaption(FSource->PeriodLabel->Caption());
  if (FSource->SelectGroupLabel != nullptr) {
    SelectGroupLabel->SetCaption(FSource->SelectGroupLabel->Caption());
    SelectGroupLabel->setVisible(!FSource->SelectGroupLabel->Caption().isEmpty());
  }
  SysDateLabel->SetCaption(QStringLiteral("作成日:") + nk::FormatDateTime(u"yyyy/mm/dd", nk::Today()));
  SysDateLabel->move(HeaderBand->width() - 110, SysDateLabel->y());
  SysPageLabel->move(HeaderBand->width() - 110, SysPageLabel->y());
  NameLabel1->move(GraphBand->width() - NameLabel1->width() - 24, NameLabel1->y());
  bool ok = true;
  int written = 0;
  for (int p = 0; p < FSource->PageCount && ok; ++p) {
    FSource->PageIndex = p;
    // Called only for the count it stores in GridGraphCount; the start index comes from the next
    // call. Both must precede MakePageData.
    PageKeyRange(p, FSource->GridGraphCount, kAllOnOnePage + 1);
    FSource->StartIndex = PageKeyRange(p, FSource->GraphCount, kAllOnOnePage);
    FSource->MakePageData(GraphPaintBox);
    TCanvas& canvas = Preview.BeginDoc();
    // A page whose drawing fails is still ended, so the pages keep their numbers.
    try {
      SysPageLabel->SetCaption(QStringLiteral("ページ: %1").arg(p + 1));
      QString caption;
      KeyGroupCaption(RowKey(FSource->StartIndex), caption);
      TypeLabel->SetCaption(caption);
      DrawBandControls(canvas, HeaderBand, 0);
      DrawLineRect(canvas, clBlack, ScreenToPrinterX(3), PrinterRectOf(0, 0, GraphBand->width(), 0, GraphBand, 0));
      canvas.Pen.Color = clBlack;
      canvas.Pen.Width = ScreenToPrinterX(1);
      DrawLegend(canvas, p);
      FSource->DrawPaintBox(GraphPaintBox, canvas, GraphPaintBox);
      // DrawSectorLabels changes only the font name, so the size and style of its texts come from
      // here and not from what the legend or the pie left behind.
      canvas.Font.Assign(NameLabel->font());
      DrawSectorLabels(canvas);
    } catch (...) {
    }
    ok = Preview.EndDoc(p + 1);
    if (ok) ++written;
  }
  Preview.PageCount = written;
  Preview.FromPage = FSource->FromPage;
  Preview.ToPage = std::min(FSource->ToPage, written);
  return ok;
}

namespace {

void PrintPie(TGraph06Form* Form, bool Preview) {
  PrintGraphPages(Form, Preview, [Form](TPreviewForm& preview) {
    TPrn06Form layout(Form);
    return layout.PrevReport(preview);
  });
}

// Both entries use TPrn06Form, which works because TGraph10Form converts to the TGraph06Form its
// constructor takes.
const bool kRegistered = [] {
  SetHeadlessGraph(kAbc, HeadlessGraphOf<TGraph06Form, TPrn06Form>());
  SetHeadlessGraph(kAccShare, HeadlessGraphOf<TGraph10Form, TPrn06Form>());
  return true;
}();

}  // namespace

namespace Prn06 {
void PrintGraph(bool Preview) { PrintPie(Graph06Form, Preview); }
}  // namespace Prn06
namespace Prn10 {
void PrintGraph(bool Preview) { PrintPie(Graph10Form, Preview); }
}  // namespace Prn10

}  // namespace nkgrf
