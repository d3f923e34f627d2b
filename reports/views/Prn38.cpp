/*
 * Prints the price report: notes, currency name, an eight-line legend and two graphs. The
 * constructor makes the labels and fixes the legend's template positions, CopyGraphLayout takes
 * bounds and texts from the window, and DrawBody asks the same window for the legend cells and the
 * drawing. The three templates are hidden so that they do not print as labels themselves, but
 * their geometry still places the legend lines.
 */
#include "reports/views/Prn38.h"

#include <QLabel>

#include "platform/Fonts.h"
#include "platform/PaintBox.h"
#include "print/PagePanels.h"
#include "reports/views/Report38.h"

namespace nk::repo {

namespace {

const QString kGothicPrn38 = QStringLiteral("ＭＳ ゴシック");
constexpr int kNoteWidth = 202;
constexpr int kMTypeNameWidth = 160;

}  // namespace

TPrn38Form::TPrn38Form(TReport38Form& Window) : TGraphPrnForm(Window), FReport(Window) {
  GraphPaintBox1 = new TPaintBox(GraphBand);
  GraphPaintBox2 = new TPaintBox(GraphBand);
  const QFont note = nk::MakeFont(kGothicPrn38, 9);
  for (size_t i = 0; i < Window.NoteLabels.size(); ++i) NoteLabels.push_back(BandLabel(GraphBand, note, clBlack, taLeftJustify));
  QFont name = nk::MakeFont(kGothicPrn38, 9);
  name.setPixelSize(15);
  MTypeNameLabel = BandLabel(GraphBand, name, clBlack, taRightJustify);
  const QFont legend = nk::MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 9);
  NameLabel = BandLabel(GraphBand, legend, clBlack, taLeftJustify);
  NameLabel->setGeometry(16, 20, 89, 12);
  NameLabel2 = BandLabel(GraphBand, legend, clBlack, taLeftJustify);
  NameLabel2->setGeometry(16, 42, 89, 12);
  ValueLabel = BandLabel(GraphBand, legend, clBlack, taRightJustify);
  ValueLabel->setGeometry(104, 20, 113, 12);
}

void TPrn38Form::CopyGraphLayout() {
  GraphPaintBox1->setGeometry(FReport.GraphPaintBox1->geometry());
  GraphPaintBox2->setGeometry(FReport.GraphPaintBox2->geometry());
  for (size_t i = 0; i < NoteLabels.size(); ++i) {
    const QLabel* w = FReport.NoteLabels[i];
    NoteLabels[i]->setGeometry(w->x(), w->y(), kNoteWidth, w->height());
    NoteLabels[i]->SetCaption(w->text());
  }
  const QRect m = FReport.MTypeNameLabel->geometry();
  // Sets the width to 160 while keeping the right edge: x 300 and width 100 give right() 399, so
  // the new left is 240 and the edge stays at 400.
  MTypeNameLabel->setGeometry(m.right() + 1 - kMTypeNameWidth, m.y(), kMTypeNameWidth, m.height());
  MTypeNameLabel->SetCaption(FReport.MTypeNameLabel->text());
  for (TLabel* l : {NameLabel, NameLabel2, ValueLabel}) l->hide();
}

void TPrn38Form::DrawBody(TCanvas& Canvas) {
  // The graphs first: the price graph's white ground starts 3 pixels left of the value column's
  // right edge, and would cut the values' last digits.
  FReport.DrawPaintBox(rtBrand, GraphPaintBox1, Canvas, GraphPaintBox1);
  FReport.DrawPaintBox(rtMType, GraphPaintBox2, Canvas, GraphPaintBox2);
  // Tops 42 and 20 give a step of 22, so the last line, i = 7, prints 154 lower than the first.
  const int step = NameLabel2->y() - NameLabel->y();
  for (int i = 0; i < 8; ++i) {
    // Row 0 of the window's legend is not printed; the first line shows row 1, the last row 8.
    const int row = i + 1;
    DrawInLabel(Canvas, NameLabel, FReport.GetLegendCells(0, row), i * step, DT_LEFT, clBlack);
    DrawInLabel(Canvas, ValueLabel, FReport.GetLegendCells(1, row), i * step, DT_RIGHT,
                FReport.LegendCellRed(row) ? MinusColor : clBlack);
  }
}

}  // namespace nk::repo
