/*
 * Recolours a caller's widget through its palette and adds a child label, which the widget then
 * owns and deletes.
 */
#include "exchange/TitleBand.h"

#include <QLabel>
#include <QPalette>
#include <QWidget>

namespace nk {

QLabel* FillTitleBand(QWidget* Band, const QString& Caption, int CaptionWidth) {
  // A plain child widget paints its palette's Window colour only with this on.
  Band->setAutoFillBackground(true);
  QPalette bp = Band->palette();
  bp.setColor(QPalette::Window, QColor(51, 102, 153));
  Band->setPalette(bp);
  auto* title = new QLabel(Caption, Band);
  QFont tf = title->font();
  tf.setPixelSize(16);
  tf.setBold(true);
  title->setFont(tf);
  QPalette tp = title->palette();
  tp.setColor(QPalette::WindowText, Qt::white);
  title->setPalette(tp);
  // Placed by hand, without a layout: the label spans y 4 to 28, so a lower band clips it.
  title->setGeometry(12, 4, CaptionWidth, 24);
  return title;
}

}  // namespace nk
