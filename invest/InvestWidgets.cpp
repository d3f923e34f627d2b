/*
 * Draws the marks and builds the common parts of the investment dialogs, and passes wheel turns on
 * to their grids. Two of the marks prefer a resource image and paint a substitute when it is null.
 * The header and button builders read the dialog's size once, so the dialog must have its final
 * size before they are called.
 */
#include "invest/InvestWidgets.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QPainter>
#include <QApplication>
#include <QWheelEvent>

#include "controls/EditGrid.h"
#include "controls/FileGrid.h"
#include "platform/EnterKey.h"

namespace nk {

QPixmap InvestTitleMark() { return TitleMark(); }

QPixmap InvestInfoMark() {
  QPixmap image = ResourceImage(QStringLiteral("Mark_Information.Bmp"));
  if (!image.isNull()) return image;
  QPixmap mark(32, 32);
  mark.fill(Qt::transparent);
  QPainter p(&mark);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0, 0, 160), 1));
  p.setBrush(QColor(40, 80, 220));
  p.drawEllipse(QRectF(2, 2, 28, 28));
  p.setPen(Qt::white);
  QFont f = p.font();
  f.setPixelSize(20);
  f.setBold(true);
  p.setFont(f);
  p.drawText(QRect(2, 2, 28, 28), Qt::AlignCenter, QStringLiteral("i"));
  return mark;
}

QPixmap InvestNoteMark() {
  QPixmap image = ResourceImage(QStringLiteral("Mark_Title2.Bmp"));
  if (!image.isNull()) return image;
  QPixmap mark(11, 11);
  mark.fill(Qt::transparent);
  QPainter p(&mark);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(51, 102, 153));
  p.drawEllipse(QRectF(0.5, 0.5, 10, 10));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(4.5, 4.5, 2, 4));
  p.drawRect(QRectF(4.5, 2, 2, 1.5));
  return mark;
}

QLabel* MakeHeaderBand(QWidget* dialog) {
  auto* header = new QWidget(dialog);
  header->setGeometry(0, 0, dialog->width(), kInvestHeaderHeight);
  // A plain child widget does not paint its Window colour by itself; without this the band's blue
  // would not show.
  header->setAutoFillBackground(true);
  QPalette hp = header->palette();
  hp.setColor(QPalette::Window, QColor(51, 102, 153));
  header->setPalette(hp);
  auto* mark = new QLabel(header);
  mark->setPixmap(InvestTitleMark());
  mark->setGeometry(8, 6, 32, 32);
  auto* caption = new QLabel(header);
  // The caption starts 8 pixels after the mark (8 + 32 + 8 = 48) and stops 8 before the right
  // edge: in a dialog 400 wide it is 344 wide and ends at 392.
  caption->setGeometry(48, 6, dialog->width() - 56, 32);
  QFont hf = caption->font();
  hf.setPixelSize(16);
  hf.setBold(true);
  caption->setFont(hf);
  QPalette lp = caption->palette();
  lp.setColor(QPalette::WindowText, Qt::white);
  caption->setPalette(lp);
  return caption;
}

void MakeBottomButtons(QWidget* dialog, int above, const QString& okCaption, QPushButton*& help, QPushButton*& ok,
                       QPushButton*& cancel) {
  help = new QPushButton(QStringLiteral("ヘルプ"), dialog);
  ok = new QPushButton(okCaption, dialog);
  cancel = new QPushButton(QStringLiteral("キャンセル"), dialog);
  // The distance runs to the top of the buttons, not their lower edge: 36 leaves 10 pixels free
  // below the 26-pixel row.
  const int by = dialog->height() - above;
  help->setGeometry(16, by, 84, 26);
  ok->setGeometry(dialog->width() - 196, by, 88, 26);
  cancel->setGeometry(dialog->width() - 100, by, 88, 26);
  for (QPushButton* b : {help, ok, cancel}) nk::PressOnEnter(b);
}

bool WheelToGridFrame(QWidget* dialog, TEditGridFrame* frame, QWheelEvent* event) {
  if (frame == nullptr || frame->Grid == nullptr) return false;
  QWidget* focus = QApplication::focusWidget();
  // No focus at all counts as focus on the dialog. With the focus in some other field the result
  // is false and the caller keeps the wheel.
  if (focus != nullptr && focus != dialog && focus != frame && !frame->isAncestorOf(focus)) return false;
  // The pointer may be anywhere, so the copy gets a fixed point inside the viewport; deltas,
  // buttons and phase are passed on unchanged.
  QWheelEvent toGrid(QPointF(1, 1), event->globalPosition(), event->pixelDelta(), event->angleDelta(), event->buttons(),
                     event->modifiers(), event->phase(), event->inverted());
  QCoreApplication::sendEvent(frame->Grid->viewport(), &toGrid);  // the grid reads wheels on its viewport
  return true;
}

}  // namespace nk
