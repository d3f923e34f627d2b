#include "platform/FrontWindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>

namespace nk {

bool IsFrontWindow(const QWidget* window) {
  if (window == nullptr || !window->isVisible()) return false;
  if (window->isActiveWindow()) return true;
  return QGuiApplication::platformName() == QLatin1String("offscreen") && QApplication::activeWindow() == nullptr;
}

}  // namespace nk
