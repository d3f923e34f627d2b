#include "platform/HintPause.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>

namespace nk {

namespace {

class HintsAtOnceStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_ToolTip_WakeUpDelay) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

}  // namespace

void ShowHintsAtOnce() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  QStyle* current = QApplication::style();
  if (dynamic_cast<HintsAtOnceStyle*>(current)) return;
  // The proxy owns its base: a fresh instance of the style in use, so the looks stay the same.
  QApplication::setStyle(new HintsAtOnceStyle(QStyleFactory::create(current->name())));
}

}  // namespace nk
