#include "platform/Gdi.h"

#include <QFontMetrics>
#include <QPainterPath>
#include <algorithm>
#include <cstdlib>

namespace nk {

int QtTextFlags(unsigned dt) {
  int f = 0;
  if (dt & DT_CENTER) f |= Qt::AlignHCenter;
  else if (dt & DT_RIGHT) f |= Qt::AlignRight;
  else f |= Qt::AlignLeft;
  if ((dt & DT_SINGLELINE) && (dt & DT_VCENTER)) f |= Qt::AlignVCenter;
  else if ((dt & DT_SINGLELINE) && (dt & DT_BOTTOM)) f |= Qt::AlignBottom;
  else f |= Qt::AlignTop;
  if (dt & DT_SINGLELINE) f |= Qt::TextSingleLine;
  if (dt & DT_WORDBREAK) f |= Qt::TextWordWrap;
  if (dt & DT_EXPANDTABS) f |= Qt::TextExpandTabs;
  if (dt & DT_NOCLIP) f |= Qt::TextDontClip;
  if (!(dt & DT_NOPREFIX)) f |= Qt::TextShowMnemonic;
  return f;
}

QString StripPrefix(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('&')) {
      if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) {
        out += QLatin1Char('&');
        ++i;
      }
      continue;
    }
    out += text[i];
  }
  return out;
}

}  // namespace nk

namespace {

Qt::BrushStyle HatchOf(TBrushStyle s) {
  switch (s) {
    case bsHorizontal: return Qt::HorPattern;
    case bsVertical: return Qt::VerPattern;
    case bsFDiagonal: return Qt::FDiagPattern;  // "\" : down to the right
    case bsBDiagonal: return Qt::BDiagPattern;  // "/"
    case bsCross: return Qt::CrossPattern;
    case bsDiagCross: return Qt::DiagCrossPattern;
    case bsSolid: return Qt::SolidPattern;
    case bsClear: break;
  }
  return Qt::NoBrush;
}

}  // namespace

TCanvas::TCanvas(QPaintDevice* device) : owned_(std::make_unique<QPainter>(device)), painter_(owned_.get()) {
  PreparePainter();
}

TCanvas::TCanvas(QPainter* painter) : painter_(painter) { PreparePainter(); }

TCanvas::~TCanvas() = default;

void TCanvas::PreparePainter() { painter_->setRenderHint(QPainter::Antialiasing, false); }

QPen TCanvas::MakePen() const {
  if (Pen.Style == psClear) return QPen(Qt::NoPen);
  QPen p(nk::ToQColor(Pen.Color));
  p.setWidth(Pen.Width <= 1 ? 0 : Pen.Width);  // 0 = cosmetic one-pixel pen
  switch (Pen.Style) {
    case psDash: p.setStyle(Qt::DashLine); break;
    case psDot: p.setStyle(Qt::DotLine); break;
    case psDashDot: p.setStyle(Qt::DashDotLine); break;
    case psDashDotDot: p.setStyle(Qt::DashDotDotLine); break;
    default: break;
  }
  if (Pen.Width > 1) {
    p.setCapStyle(Qt::RoundCap);
    p.setJoinStyle(Qt::RoundJoin);
  }
  return p;
}

void TCanvas::FillWithBrush(const QRect& r) {
  if (Brush.Style == bsClear || r.isEmpty()) return;
  const QColor c = nk::ToQColor(Brush.Color);
  if (Brush.Style == bsSolid) {
    painter_->fillRect(r, c);
    return;
  }
  painter_->fillRect(r, Qt::white);
  painter_->fillRect(r, QBrush(c, HatchOf(Brush.Style)));
}

void TCanvas::MoveTo(int x, int y) { PenPos = {x, y}; }

void TCanvas::LineTo(int x, int y) {
  const TPoint from = PenPos;
  PenPos = {x, y};
  if (Pen.Style == psClear) return;
  if (Pen.Width > 1 || Pen.Style != psSolid) {
    painter_->setPen(MakePen());
    painter_->drawLine(from.X, from.Y, x, y);
    return;
  }
  const QColor c = nk::ToQColor(Pen.Color);
  if (from.Y == y) {  // horizontal: the end column is left out
    if (x > from.X) painter_->fillRect(from.X, y, x - from.X, 1, c);
    else if (x < from.X) painter_->fillRect(x + 1, y, from.X - x, 1, c);
    return;
  }
  if (from.X == x) {
    if (y > from.Y) painter_->fillRect(x, from.Y, 1, y - from.Y, c);
    else painter_->fillRect(x, y + 1, 1, from.Y - y, c);
    return;
  }
  // Bresenham, stopping before the end point.
  std::vector<QPoint> pts;
  int x0 = from.X, y0 = from.Y;
  const int dx = std::abs(x - x0), sx = x0 < x ? 1 : -1;
  const int dy = -std::abs(y - y0), sy = y0 < y ? 1 : -1;
  int err = dx + dy;
  while (!(x0 == x && y0 == y)) {
    pts.emplace_back(x0, y0);
    const int e2 = 2 * err;
    if (e2 >= dy) { err += dy; x0 += sx; }
    if (e2 <= dx) { err += dx; y0 += sy; }
  }
  painter_->setPen(QPen(c, 0));
  painter_->drawPoints(pts.data(), static_cast<int>(pts.size()));
}

void TCanvas::Polyline(const std::vector<TPoint>& points) {
  if (points.empty()) return;
  MoveTo(points[0].X, points[0].Y);
  for (size_t i = 1; i < points.size(); ++i) LineTo(points[i].X, points[i].Y);
}

void TCanvas::Pixel(int x, int y, TColor color) { painter_->fillRect(x, y, 1, 1, nk::ToQColor(color)); }

void TCanvas::FillRect(const TRect& r) { FillWithBrush(r.ToQRect()); }

void TCanvas::FrameRect(const TRect& r) {
  if (r.IsEmpty()) return;
  const QColor c = nk::ToQColor(Brush.Color);
  painter_->fillRect(r.Left, r.Top, r.Width(), 1, c);
  painter_->fillRect(r.Left, r.Bottom - 1, r.Width(), 1, c);
  painter_->fillRect(r.Left, r.Top, 1, r.Height(), c);
  painter_->fillRect(r.Right - 1, r.Top, 1, r.Height(), c);
}

void TCanvas::Rectangle(int l, int t, int r, int b) {
  if (r <= l || b <= t) return;
  if (Pen.Style == psClear) {
    FillWithBrush(QRect(l, t, r - l, b - t));
    return;
  }
  const int w = std::max(1, Pen.Width);
  FillWithBrush(QRect(l + w, t + w, r - l - 2 * w, b - t - 2 * w));
  if (w == 1 && Pen.Style == psSolid) {
    const QColor c = nk::ToQColor(Pen.Color);
    painter_->fillRect(l, t, r - l, 1, c);
    painter_->fillRect(l, b - 1, r - l, 1, c);
    painter_->fillRect(l, t, 1, b - t, c);
    painter_->fillRect(r - 1, t, 1, b - t, c);
    return;
  }
  QPen p = MakePen();
  p.setJoinStyle(Qt::MiterJoin);
  painter_->setPen(p);
  painter_->setBrush(Qt::NoBrush);
  painter_->drawRect(QRectF(l + w / 2.0, t + w / 2.0, r - l - w, b - t - w));
}

void TCanvas::Ellipse(int l, int t, int r, int b) {
  if (r <= l || b <= t) return;
  QPainterPath path;
  path.addEllipse(QRectF(l, t, r - l, b - t));
  if (Brush.Style != bsClear) {
    if (Brush.Style != bsSolid) painter_->fillPath(path, Qt::white);
    painter_->fillPath(path, QBrush(nk::ToQColor(Brush.Color), HatchOf(Brush.Style)));
  }
  if (Pen.Style != psClear) {
    painter_->setPen(MakePen());
    painter_->setBrush(Qt::NoBrush);
    painter_->drawEllipse(QRect(l, t, r - l - 1, b - t - 1));
  }
}

void TCanvas::Polygon(const std::vector<TPoint>& points) {
  if (points.size() < 2) return;
  QPolygon poly;
  for (const TPoint& p : points) poly << QPoint(p.X, p.Y);
  if (Brush.Style != bsClear) {
    QPainterPath path;
    path.addPolygon(poly);
    path.closeSubpath();
    if (Brush.Style != bsSolid) painter_->fillPath(path, Qt::white);
    painter_->fillPath(path, QBrush(nk::ToQColor(Brush.Color), HatchOf(Brush.Style)));
  }
  if (Pen.Style != psClear) {
    painter_->setPen(MakePen());
    painter_->setBrush(Qt::NoBrush);
    painter_->drawPolygon(poly);
  }
}

void TCanvas::TextOut(int x, int y, const QString& text) {
  const QFont f = Font.ToQFont(PixelsPerInch);
  painter_->setFont(f);
  const QFontMetrics fm(f, painter_->device());
  if (Brush.Style != bsClear)
    painter_->fillRect(x, y, fm.horizontalAdvance(text), fm.height(), nk::ToQColor(Brush.Color));
  painter_->setPen(nk::ToQColor(Font.Color));
  painter_->drawText(x, y + fm.ascent(), text);
  PenPos = {x + fm.horizontalAdvance(text), y};
}

void TCanvas::TextRect(const TRect& r, int x, int y, const QString& text) {
  painter_->save();
  painter_->setClipRect(r.ToQRect(), Qt::IntersectClip);
  if (Brush.Style != bsClear) painter_->fillRect(r.ToQRect(), nk::ToQColor(Brush.Color));
  const TBrushStyle keep = Brush.Style;
  Brush.Style = bsClear;
  TextOut(x, y, text);
  Brush.Style = keep;
  painter_->restore();
}

int TCanvas::TextWidth(const QString& text) { return TextExtent(text).cx; }

int TCanvas::TextHeight(const QString& text) { return TextExtent(text).cy; }

TSize TCanvas::TextExtent(const QString& text) {
  const QFontMetrics fm(Font.ToQFont(PixelsPerInch), painter_->device());
  return {fm.horizontalAdvance(text), fm.height()};
}

int TCanvas::DrawText(const QString& text, TRect& r, unsigned flags) {
  const QFont f = Font.ToQFont(PixelsPerInch);
  const QFontMetrics fm(f, painter_->device());
  const int qf = nk::QtTextFlags(flags);
  QString shown = text;
  if ((flags & DT_END_ELLIPSIS) && (flags & DT_SINGLELINE) && !(flags & DT_CALCRECT)) {
    QString plain = (flags & DT_NOPREFIX) ? text : nk::StripPrefix(text);
    // Only the start of a single line can show: a text of millions of characters is measured
    // by the part that can fill the rectangle (every character takes at least a pixel), so
    // painting costs the same for a line of any length.
    const qsizetype room = 2 * qsizetype(std::max(r.Width(), 64));
    const bool cut = plain.size() > room;
    if (cut) {
      qsizetype n = room;
      if (plain.at(n - 1).isHighSurrogate()) --n;
      plain.truncate(n);
      plain += QChar(0x2026);
    }
    if (fm.horizontalAdvance(plain) > r.Width()) shown = fm.elidedText(plain, Qt::ElideRight, r.Width());
    else if (cut) shown = plain;
  }
  if (flags & DT_CALCRECT) {
    const int width = (flags & DT_WORDBREAK) ? std::max(1, r.Width()) : 1 << 20;
    const QRect b = fm.boundingRect(QRect(r.Left, r.Top, width, 1 << 20), qf & ~(Qt::AlignVCenter | Qt::AlignBottom), shown);
    r.Right = r.Left + b.width();
    r.Bottom = r.Top + b.height();
    return b.height();
  }
  painter_->setFont(f);
  painter_->setPen(nk::ToQColor(Font.Color));
  QRect bounds;
  painter_->drawText(r.ToQRect(), qf, shown, &bounds);
  return bounds.height();
}

void TCanvas::Draw(int x, int y, const QImage& image) { painter_->drawImage(x, y, image); }

void TCanvas::Draw(int x, int y, const QPixmap& pixmap) { painter_->drawPixmap(x, y, pixmap); }

void TCanvas::StretchDraw(const TRect& r, const QImage& image) { painter_->drawImage(r.ToQRect(), image); }

void TCanvas::CopyRect(const TRect& dest, const QImage& image, const TRect& src) {
  painter_->drawImage(dest.ToQRect(), image, src.ToQRect());
}
