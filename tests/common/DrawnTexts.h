#pragma once
// The texts a widget draws, with where and in which colour: the widget is rendered onto a device
// whose paint engine keeps every text item instead of pixels. Reads what a cell says without
// guessing it from ink.
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPainter>
#include <QTextItem>
#include <QWidget>

#include <memory>
#include <vector>

namespace nktest {

struct DrawnText {
  QString text;  // the text item as drawn
  QPointF at;    // its baseline start, in the widget's coordinates
  QColor color;  // the pen it was drawn with
  qreal pixelSize = 0;  // the font's pixel size (0 when given in points)
  bool bold = false;
};

class TextRecordingEngine : public QPaintEngine {
 public:
  TextRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState& state) override {
    if (state.state() & QPaintEngine::DirtyPen) pen_ = state.pen();
    if (state.state() & QPaintEngine::DirtyTransform) transform_ = state.transform();
  }
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
  void drawPath(const QPainterPath&) override {}
  void drawTextItem(const QPointF& p, const QTextItem& item) override {
    texts.push_back({item.text(), transform_.map(p), pen_.color(), item.font().pixelSize(), item.font().bold()});
  }
  Type type() const override { return QPaintEngine::User; }

  std::vector<DrawnText> texts;

 private:
  QPen pen_;
  QTransform transform_;
};

class TextRecordingDevice : public QPaintDevice {
 public:
  TextRecordingDevice(int width, int height) : width_(width), height_(height) {}
  QPaintEngine* paintEngine() const override { return &engine_; }
  std::vector<DrawnText>& Texts() { return engine_.texts; }

 protected:
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth: return width_;
      case PdmHeight: return height_;
      case PdmWidthMM: return width_ * 254 / 960;
      case PdmHeightMM: return height_ * 254 / 960;
      case PdmNumColors: return 0x7fffffff;
      case PdmDepth: return 32;
      case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
      default: return 0;
    }
  }

 private:
  int width_, height_;
  mutable TextRecordingEngine engine_;
};

// Every text `w` draws when painted whole, in its own coordinates.
inline std::vector<DrawnText> TextsDrawnBy(QWidget* w) {
  TextRecordingDevice device(w->width(), w->height());
  w->render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
  return device.Texts();
}

// The texts drawn inside `area` (by their baseline start), joined by "|".
inline QString TextsIn(const std::vector<DrawnText>& texts, const QRect& area) {
  QStringList out;
  for (const DrawnText& t : texts)
    if (area.contains(t.at.toPoint())) out << t.text;
  return out.join(u'|');
}

}  // namespace nktest
