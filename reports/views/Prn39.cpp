/*
 * Prints the portfolio report: a note, a legend with a name and a value for each line, and the
 * pie. CopyGraphLayout and DrawBody both call PFolioLegendLines with the same arguments, so the
 * note is placed for the number of lines that will be printed. The hidden template labels supply
 * the positions, and a swatch's colour or pattern follows the line's place in the list.
 */
#include "reports/views/Prn39.h"

#include <QLabel>

#include "platform/Fonts.h"
#include "platform/PaintBox.h"
#include "print/Hatching.h"
#include "print/PagePanels.h"
#include "print/Printer.h"
#include "reports/frame/TypeDef.h"
#include "reports/views/Report39.h"

namespace nk::repo {

TPrn39Form::TPrn39Form(TReport39Form& Window) : TGraphPrnForm(Window), FReport(Window) {
  GraphPaintBox = new TPaintBox(GraphBand);
  PFolioLabel = BandLabel(GraphBand, nk::MakeFont(QStringLiteral("ＭＳ ゴシック"), 9), clBlack, taLeftJustify);
  ColorLabel = BandLabel(GraphBand, font(), clBlack, taLeftJustify);
  ColorLabel->setGeometry(16, 14, 32, 8);
  ColorLabel2 = BandLabel(GraphBand, font(), clBlack, taLeftJustify);
  ColorLabel2->setGeometry(16, 46, 32, 8);
  NameLabel = BandLabel(GraphBand, nk::MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 9), clBlack, taLeftJustify);
  NameLabel->setGeometry(56, 12, 208, 12);
}

void TPrn39Form::CopyGraphLayout() {
  GraphPaintBox->setGeometry(FReport.GraphPaintBox->geometry());
  // The note prints where the window shows it, under the legend; only a list whose printed lines
  // reach down to it (20 on the default page, then the line that sums up the rest) moves it under
  // the pie, where no line runs into it.
  const QRect note = FReport.PFolioLabel->geometry();
  const int step = ColorLabel2->y() - ColorLabel->y();
  const int lines = static_cast<int>(PFolioLegendLines(FReport.PFolioList, FReport.PFolioOrder, FReport.TotalValue,
                                                       GraphBand->height(), step, ColorLabel->y(), NameLabel->y())
                                         .size());
  // The last line's value sits half a step under its name. With a step of 32, 20 lines end at 12 +
  // 19 * 32 + 16 + 12 = 648, so a note at 600 counts as crowded.
  const int legendBottom = NameLabel->y() + (lines - 1) * step + step / 2 + NameLabel->height();
  const bool crowded = lines > 0 && legendBottom > note.y();
  // Only the left edge changes; the note keeps its height on the page and its size.
  PFolioLabel->setGeometry(crowded ? GraphPaintBox->x() : note.x(), note.y(), note.width(), note.height());
  PFolioLabel->SetCaption(FReport.PFolioLabel->text());
  for (TLabel* l : {ColorLabel, ColorLabel2, NameLabel}) l->hide();
}

void TPrn39Form::DrawBody(TCanvas& Canvas) {
  const int step = ColorLabel2->y() - ColorLabel->y();
  const bool coloured = PrinterType != 0;
  const std::vector<PFolioLegendLine> lines = PFolioLegendLines(
      FReport.PFolioList, FReport.PFolioOrder, FReport.TotalValue, GraphBand->height(), step, ColorLabel->y(), NameLabel->y());
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    const PFolioLegendLine& line = lines[static_cast<size_t>(i)];
    if (line.Swatch) {
      Canvas.Pen = TPen{clBlack, std::max(1, ScreenToPrinterX(1)), psSolid};
      // Eight colours repeat: i = 8 takes colour 0 again. On a printer without colour the line's
      // index picks the brush instead.
      Canvas.Brush = coloured ? TBrush{GraphColors[static_cast<size_t>(i % 8)], bsSolid} : MonochromeBrush(i);
      const QRect g = ColorLabel->geometry().translated(0, i * step);
      Canvas.Rectangle(PrinterRectOf(g.left(), g.top(), g.left() + g.width(), g.top() + g.height(), GraphBand, 0, 0));
    }
    Canvas.Brush = TBrush{clWhite, bsClear};
    DrawInLabel(Canvas, NameLabel, line.Name, i * step, DT_LEFT, clBlack);
    // The value uses the name's own label, moved half a step down and aligned right: for i = 2 the
    // name is 64 below the first and the value 80.
    DrawInLabel(Canvas, NameLabel, line.Value, i * step + step / 2, DT_RIGHT, clBlack, QStringLiteral("ＭＳ ゴシック"));
  }
  FReport.DrawPaintBox(GraphPaintBox, Canvas, GraphPaintBox);
}

}  // namespace nk::repo
