#include "platform/Color.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace nk {
namespace {

QColor SystemColor(int index) {
  QPalette pal = qApp ? QApplication::palette() : QPalette();
  switch (index) {
    case 2: return QColor(10, 36, 106);         // active caption
    case 3: return QColor(128, 128, 128);       // inactive caption
    case 5: return QColor(Qt::white);           // window background
    case 8: return QColor(Qt::black);           // window text
    case 7: return QColor(Qt::black);           // menu text
    case 9: return QColor(Qt::white);           // caption text
    case 13: return QColor(0, 120, 215);        // highlight
    case 14: return QColor(Qt::white);          // highlight text
    case 4:                                     // menu
    case 15: return QColor(240, 240, 240);      // button face
    case 16: return QColor(160, 160, 160);      // button shadow
    case 17: return QColor(109, 109, 109);      // gray text
    case 18: return QColor(Qt::black);          // button text
    case 20: return QColor(Qt::white);          // button highlight
    case 21: return QColor(105, 105, 105);      // 3D dark shadow
    case 22: return QColor(227, 227, 227);      // 3D light
    case 23: return QColor(Qt::black);          // tooltip text
    case 24: return QColor(255, 255, 225);      // tooltip background
    default: return pal.color(QPalette::Window);
  }
}

}  // namespace

QColor ToQColor(TColor color) {
  uint32_t v = static_cast<uint32_t>(color);
  if (v & 0x80000000u) return SystemColor(static_cast<int>(v & 0xFF));
  return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

TColor FromQColor(const QColor& color) { return RGBColor(color.red(), color.green(), color.blue()); }

TColor ColorToRGB(TColor color) {
  if (static_cast<uint32_t>(color) & 0x80000000u) return FromQColor(ToQColor(color));
  return static_cast<TColor>(static_cast<uint32_t>(color) & 0x00FFFFFFu);
}

void SetWindowColor(QWidget* W, TColor Color) {
  QPalette pal = W->palette();
  pal.setColor(QPalette::Window, ToQColor(Color));
  W->setPalette(pal);
  W->setAutoFillBackground(true);
}

}  // namespace nk
