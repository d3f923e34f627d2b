/*
 * Maps rectangles and a band's child widgets from screen coordinates onto a page canvas. Both
 * rectangle functions end in the print engine's global PrinterRectOf with 0 as the sideways shift,
 * and DrawBandControls sends each shape and label it draws through them. Shapes are painted in a
 * first pass and labels in a second, so captions lie over the shapes whatever the order of the
 * children.
 */
#include "graphs/GrfPage.h"

#include "print/PagePanels.h"
#include "print/Printer.h"

namespace nkgrf {

TRect PrinterRectOf(int Left, int Top, int Right, int Bottom, const QWidget* Control, int DY) {
  return ::PrinterRectOf(Left, Top, Right, Bottom, Control, 0, DY);
}

TRect PrinterRect(const TRect& R, const QWidget* Control, int DY) {
  return PrinterRectOf(R.Left, R.Top, R.Right, R.Bottom, Control, DY);
}

namespace {

unsigned AlignmentFlag(TAlignment alignment) {
  switch (alignment) {
    case taRightJustify: return DT_RIGHT;
    case taCenter: return DT_CENTER;
    case taLeftJustify: break;
  }
  return DT_LEFT;
}

}  // namespace

void DrawBandControls(TCanvas& Canvas, QWidget* Band, int DY) {
  if (Band == nullptr) return;
  const QObjectList children = Band->children();
  for (QObject* child : children) {
    const auto* shape = qobject_cast<TShape*>(child);
    if (shape == nullptr || shape->isHidden()) continue;
    Canvas.Brush = shape->Brush;
    Canvas.FillRect(PrinterRect(TRect::FromQRect(shape->geometry()), Band, DY));
  }
  for (QObject* child : children) {
    const auto* label = qobject_cast<TLabel*>(child);
    if (label == nullptr || label->isHidden()) continue;
    TRect r = PrinterRect(TRect::FromQRect(label->geometry()), Band, DY);
    Canvas.Brush.Color = label->Color;
    Canvas.Brush.Style = label->Transparent ? bsClear : bsSolid;
    Canvas.Font.Assign(label->font());
    Canvas.Font.Color = label->FontColor;
    Canvas.FillRect(r);
    const QString text = label->Caption();
    // An empty caption is skipped only here, after the fill, so a label without text still paints
    // its background.
    if (text.isEmpty()) continue;
    Canvas.DrawText(text, r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP | AlignmentFlag(label->Alignment));
  }
}

}  // namespace nkgrf
