#include "print/ScreenPlayback.h"

#include <QFontInfo>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>

namespace {

// Qt's FreeType engine emboldens a face without bold only in fonts smaller than this (pixels).
constexpr int kEmboldenLimit = 64;
// The size bold text of a larger font is drawn in, well inside that limit.
constexpr int kEmboldenedSize = 32;

// Hands every drawing of a painter on the device to the target painter, under the target's
// transform and clip as they were when the play began.
class ForwardingEngine : public QPaintEngine {
 public:
  explicit ForwardingEngine(QPainter& target)
      : QPaintEngine(QPaintEngine::AllFeatures),
        target_(target),
        base_(target.worldTransform()),
        baseOpacity_(target.opacity()),
        baseClipped_(target.hasClipping()),
        baseClip_(target.hasClipping() ? target.worldTransform().map(target.clipPath()) : QPainterPath()) {}

  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  Type type() const override { return QPaintEngine::User; }

  void updateState(const QPaintEngineState& state) override {
    const DirtyFlags dirty = state.state();
    // The transform first: a clip given with it is in its coordinates.
    if (dirty & DirtyTransform) target_.setWorldTransform(state.transform() * base_);
    if (dirty & DirtyPen) target_.setPen(state.pen());
    if (dirty & DirtyBrush) target_.setBrush(state.brush());
    if (dirty & DirtyBrushOrigin) target_.setBrushOrigin(state.brushOrigin());
    if (dirty & DirtyBackground) target_.setBackground(state.backgroundBrush());
    if (dirty & DirtyBackgroundMode) target_.setBackgroundMode(state.backgroundMode());
    if (dirty & DirtyFont) target_.setFont(state.font());
    if (dirty & DirtyHints) {
      target_.setRenderHints(target_.renderHints(), false);
      target_.setRenderHints(state.renderHints(), true);
    }
    if (dirty & DirtyCompositionMode) target_.setCompositionMode(state.compositionMode());
    if (dirty & DirtyOpacity) target_.setOpacity(baseOpacity_ * state.opacity());
    if ((dirty & DirtyClipEnabled) && !state.isClipEnabled()) ResetClip();
    if (dirty & DirtyClipPath) {
      if (Replaces(state.clipOperation())) target_.setClipPath(state.clipPath(), ClipOperation(state.clipOperation()));
    } else if (dirty & DirtyClipRegion) {
      if (Replaces(state.clipOperation())) target_.setClipRegion(state.clipRegion(), ClipOperation(state.clipOperation()));
    }
  }

  void drawRects(const QRectF* rects, int count) override { target_.drawRects(rects, count); }
  void drawLines(const QLineF* lines, int count) override { target_.drawLines(lines, count); }
  void drawEllipse(const QRectF& r) override { target_.drawEllipse(r); }
  void drawPath(const QPainterPath& path) override { target_.drawPath(path); }
  void drawPoints(const QPointF* points, int count) override { target_.drawPoints(points, count); }
  void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
    if (mode == PolylineMode)
      target_.drawPolyline(points, count);
    else if (mode == ConvexMode)
      target_.drawConvexPolygon(points, count);
    else
      target_.drawPolygon(points, count, mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
  }
  void drawPixmap(const QRectF& r, const QPixmap& pixmap, const QRectF& source) override {
    target_.drawPixmap(r, pixmap, source);
  }
  void drawTiledPixmap(const QRectF& r, const QPixmap& pixmap, const QPointF& offset) override {
    target_.drawTiledPixmap(r, pixmap, offset);
  }
  void drawImage(const QRectF& r, const QImage& image, const QRectF& source, Qt::ImageConversionFlags flags) override {
    target_.drawImage(r, image, source, flags);
  }

  void drawTextItem(const QPointF& p, const QTextItem& item) override {
    const QFont& font = item.font();
    const int pixels = QFontInfo(font).pixelSize();
    if (!font.bold() || pixels < kEmboldenLimit) {
      target_.drawTextItem(p, item);
      return;
    }
    const qreal k = static_cast<qreal>(pixels) / kEmboldenedSize;
    QFont small = font;
    small.setPixelSize(kEmboldenedSize);
    target_.save();
    target_.scale(k, k);
    target_.setFont(small);
    target_.drawText(QPointF(p.x() / k, p.y() / k), item.text());
    target_.restore();
  }

 private:
  // A replaced clip is cut to the target's clip of the start.
  Qt::ClipOperation ClipOperation(Qt::ClipOperation op) const {
    return op == Qt::ReplaceClip && baseClipped_ ? Qt::IntersectClip : op;
  }

  // The page's clip lies inside the target's clip of the start: a replaced or removed clip goes
  // back to that one first. False when no clip is to be set.
  bool Replaces(Qt::ClipOperation op) {
    if (op == Qt::ReplaceClip || op == Qt::NoClip) ResetClip();
    return op != Qt::NoClip;
  }

  void ResetClip() {
    const QTransform now = target_.worldTransform();
    target_.setWorldTransform(QTransform());
    if (baseClipped_)
      target_.setClipPath(baseClip_);
    else
      target_.setClipping(false);
    target_.setWorldTransform(now);
  }

  QPainter& target_;
  const QTransform base_;
  const qreal baseOpacity_;
  const bool baseClipped_;
  const QPainterPath baseClip_;
};

class ForwardingDevice : public QPaintDevice {
 public:
  explicit ForwardingDevice(QPainter& target) : target_(target.device()), engine_(target) {}
  QPaintEngine* paintEngine() const override { return &engine_; }

 protected:
  // The target's measures, so that fonts and sizes resolve as they would on it; its pixel ratio
  // is the target engine's own affair.
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth: return target_->width();
      case PdmHeight: return target_->height();
      case PdmWidthMM: return target_->widthMM();
      case PdmHeightMM: return target_->heightMM();
      case PdmNumColors: return target_->colorCount();
      case PdmDepth: return target_->depth();
      case PdmDpiX: return target_->logicalDpiX();
      case PdmDpiY: return target_->logicalDpiY();
      case PdmPhysicalDpiX: return target_->physicalDpiX();
      case PdmPhysicalDpiY: return target_->physicalDpiY();
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
      default: break;
    }
    return 0;
  }

 private:
  QPaintDevice* target_;
  mutable ForwardingEngine engine_;
};

}  // namespace

void PlayPictureOnScreen(QPainter& painter, const QPicture& page) {
  if (!painter.isActive() || !painter.device()) return;
  ForwardingDevice device(painter);
  painter.save();
  {
    QPicture played = page;  // playing is not a const operation; the copy shares the data
    QPainter forward(&device);
    played.play(&forward);
  }
  painter.restore();
}
