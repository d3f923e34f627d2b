/*
 * Passes mouse input on page and band panels to their owner's callbacks, and shows rules and
 * labels in two ways: on the screen through each widget's paintEvent, on paper through
 * DrawBandControls. The paper path reads the same widgets and maps their screen geometry to
 * printer pixels. ShownCaption picks the text for both, so a figure cut down on the screen is not
 * printed whole.
 */
#include "print/PagePanels.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

#include "controls/AmountFit.h"

namespace {

void PassRelease(const TPanelEvents& events, QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && events.OnClick) events.OnClick();
}

// OnMouseWheel sees the event first and ends it by returning true. Otherwise the sign of the
// vertical angle decides: -120 goes to OnMouseWheelDown, 120 to OnMouseWheelUp, and 0 (a sideways
// turn) to neither.
void PassWheel(const TPanelEvents& events, QWheelEvent* event) {
  if (events.OnMouseWheel && events.OnMouseWheel(event)) return;
  const int delta = event->angleDelta().y();
  if (delta < 0 && events.OnMouseWheelDown) events.OnMouseWheelDown(event);
  if (delta > 0 && events.OnMouseWheelUp) events.OnMouseWheelUp(event);
}

void WhiteBackground(QWidget* widget) {
  widget->setAutoFillBackground(true);
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, Qt::white);
  widget->setPalette(palette);
}

}  // namespace

TPreviewReport::TPreviewReport(QWidget* parent) : QFrame(parent) {
  WhiteBackground(this);
  setFrameShape(QFrame::NoFrame);
  const int margin = MillimetersToScreen(10);
  RepoPage.LeftMargin = margin;
  RepoPage.TopMargin = margin;
  RepoPage.RightMargin = margin;
  RepoPage.BottomMargin = margin;
}

void TPreviewReport::mouseReleaseEvent(QMouseEvent* event) { PassRelease(Events, event); }

void TPreviewReport::mouseMoveEvent(QMouseEvent* event) {
  if (Events.OnMouseMove) Events.OnMouseMove(event);
}

void TPreviewReport::wheelEvent(QWheelEvent* event) { PassWheel(Events, event); }

TReportBand::TReportBand(QWidget* parent) : QFrame(parent) {
  // No background of its own: the page's white shows through.
  setAutoFillBackground(false);
  setFrameShape(QFrame::NoFrame);
}

void TReportBand::mouseReleaseEvent(QMouseEvent* event) { PassRelease(Events, event); }

void TReportBand::mouseMoveEvent(QMouseEvent* event) {
  if (Events.OnMouseMove) Events.OnMouseMove(event);
}

void TReportBand::wheelEvent(QWheelEvent* event) { PassWheel(Events, event); }

// ---------------------------------------------------------------------------------------------

TShape::TShape(QWidget* parent) : QWidget(parent) {}

void TShape::paintEvent(QPaintEvent*) {
  TCanvas canvas(this);
  canvas.Brush = Brush;
  canvas.Pen = Pen;
  canvas.Rectangle(0, 0, width(), height());
}

TLabel::TLabel(QWidget* parent) : QWidget(parent) {}

void TLabel::SetCaption(const QString& caption) {
  caption_ = caption;
  FitWidth();
  update();
}

void TLabel::SetAutoSize(bool on) {
  autoSize_ = on;
  FitWidth();
}

// Runs from SetCaption and SetAutoSize only, so a font set afterwards changes the width at the
// next such call.
void TLabel::FitWidth() {
  if (autoSize_) resize(fontMetrics().horizontalAdvance(caption_), height());
}

QString TLabel::ShownCaption() const {
  if (Holds == Fit::Text || autoSize_) return caption_;
  const QFontMetrics fm = fontMetrics();
  const int room = width();
  if (fm.horizontalAdvance(caption_) <= room) return caption_;
  if (Holds == Fit::Rate) {
    const qsizetype dot = caption_.indexOf(u'.');
    QString t = caption_;
    // Drops decimals while the text is too wide: "12.34" becomes "12.3", then "12", the point
    // leaving with the last decimal. The loop then stops at the point's position, so the whole
    // number is never shortened. Without a point it does not run.
    while (dot >= 0 && t.size() > dot && fm.horizontalAdvance(t) > room) {
      t.chop(1);
      if (t.size() == dot + 1) t.chop(1);  // no bare decimal point
    }
    if (fm.horizontalAdvance(t) <= room) return t;
  }
  // Starts again from the full caption, not from the shortened rate.
  return nk::AmountTextInWidth(caption_, fm, room);
}

void TLabel::paintEvent(QPaintEvent*) {
  TCanvas canvas(this);
  const TRect r(0, 0, width(), height());
  if (!Transparent) {
    canvas.Brush.Color = Color;
    canvas.Brush.Style = bsSolid;
    canvas.FillRect(r);
  }
  QPainter& p = canvas.Painter();
  p.setFont(font());
  p.setPen(nk::ToQColor(FontColor));
  const Qt::Alignment h = Alignment == taRightJustify ? Qt::AlignRight
                          : Alignment == taCenter     ? Qt::AlignHCenter
                                                      : Qt::AlignLeft;
  p.drawText(r.ToQRect(), static_cast<int>(h | Qt::AlignVCenter | Qt::TextSingleLine), ShownCaption());
}

// ---------------------------------------------------------------------------------------------

TRect BandLabelRect(const TRect& R, int TextWidth, bool AutoSize) {
  TRect r = R;
  if (r.Width() >= TextWidth) return r;
  // 2 % in whole pixels, without floating point: w <= 1.02 * width.
  if (AutoSize || static_cast<long long>(TextWidth) * 100 <= static_cast<long long>(r.Width()) * 102)
    r.Right = r.Left + TextWidth;
  // At a width of 100, a text of 102 widens the rectangle (10200 <= 10200) and one of 103 (10300)
  // does not. Only Right moves, whatever the label's alignment.
  return r;
}

namespace {

// A dotted rule as dashes and gaps of `step` printer pixels along one axis, filled in the
// canvas's brush.
void FillDashes(TCanvas& Canvas, const TRect& R, bool vertical) {
  // At least 1, since a step of 0 would keep the loop below from advancing.
  const int step = std::max(1, vertical ? ScreenToPrinterY(3) : ScreenToPrinterX(3));
  const int end = vertical ? R.Bottom : R.Right;
  int pos = vertical ? R.Top : R.Left;
  const auto dash = [&](int from, int to) {
    Canvas.FillRect(vertical ? TRect(R.Left, from, R.Right, to) : TRect(from, R.Top, to, R.Bottom));
  };
  // With step 12 from 0 to 30, this draws 0 to 12 and moves to 24; the line after it fills the
  // short rest, 24 to 30. An end inside a gap adds nothing.
  for (; pos + step <= end; pos += 2 * step) dash(pos, pos + step);
  if (pos < end) dash(pos, end);
}

void DrawShape(TCanvas& Canvas, const TShape& shape, QWidget* Band, int DX, int DY) {
  const TRect r = PrinterRect(TRect::FromQRect(shape.geometry()), Band, DX, DY);
  Canvas.Brush = shape.Brush;
  Canvas.Pen = shape.Pen;
  const bool dotted = shape.Pen.Style == psDot;
  // A dotted shape exactly as wide as its pen is a vertical rule, one as high as its pen a
  // horizontal rule. The sizes compared are the widget's own, before scaling to the printer.
  if (dotted && shape.width() == shape.Pen.Width) {
    FillDashes(Canvas, r, true);
  } else if (dotted && shape.height() == shape.Pen.Width) {
    FillDashes(Canvas, r, false);
  } else {
    Canvas.FillRect(r);
  }
}

void DrawLabel(TCanvas& Canvas, const TLabel& label, QWidget* Band, int DX, int DY) {
  TRect r = PrinterRect(TRect::FromQRect(label.geometry()), Band, DX, DY);
  Canvas.Brush.Color = label.Color;
  Canvas.Brush.Style = label.Transparent ? bsClear : bsSolid;
  Canvas.Font.Assign(label.font());
  Canvas.Font.Color = label.FontColor;
  QString text = label.ShownCaption();
  // TextWidth measures in the canvas font, so the font must be assigned first.
  if (!text.isEmpty()) r = BandLabelRect(r, Canvas.TextWidth(text), label.AutoSize());
  const bool figure = label.Holds != TLabel::Fit::Text && !label.AutoSize();
  // A figure the window shows whole is printed whole (PageDrawAmount); one it shows cut down
  // (a rate's decimals, the "#" marks) keeps the marks that fit the printed label.
  const bool whole = figure && text == label.Caption();
  if (figure && !whole) text = nk::AmountTextInWidth(text, Canvas, r.Width());
  // Comes before the return for empty text, so a blank opaque label still paints its colour.
  Canvas.FillRect(r);
  if (text.isEmpty()) return;
  const unsigned align = label.Alignment == taRightJustify ? DT_RIGHT
                         : label.Alignment == taCenter     ? DT_CENTER
                                                           : DT_LEFT;
  const unsigned format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | align;
  if (whole) {
    // Back to screen pixels, shifted by DX and DY, because r is already scaled. QRect's right() is
    // left + width - 1, so the far edges are built from width and height.
    const QRect g = label.geometry().translated(DX, DY);
    PageDrawAmount(Canvas, text, TRect(g.left(), g.top(), g.left() + g.width(), g.top() + g.height()), format, Band);
    return;
  }
  Canvas.DrawText(text, r, format);
}

}  // namespace

void DrawBandControls(TCanvas& Canvas, QWidget* Band, int DX, int DY) {
  if (Band == nullptr) return;
  // Two passes put labels on top of shapes whatever order the children were created in; otherwise
  // a box's fill could cover its text.
  const QObjectList children = Band->children();
  for (QObject* child : children) {
    const auto* shape = qobject_cast<TShape*>(child);
    // isHidden is true only for a control hidden itself. isVisible would also be false for the
    // children of a window not on show, and their band would print empty.
    if (shape != nullptr && !shape->isHidden()) DrawShape(Canvas, *shape, Band, DX, DY);
  }
  for (QObject* child : children) {
    const auto* label = qobject_cast<TLabel*>(child);
    if (label != nullptr && !label->isHidden()) DrawLabel(Canvas, *label, Band, DX, DY);
  }
}
