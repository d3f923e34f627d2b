#include "shell/DialogHeader.h"

#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPainter>

#include "store/Common.h"
#include "store/TypeDef.h"

namespace nk {

QLabel* MakeDialogHeader(QWidget* dialog, const QString& caption, int width, int height, int indent, bool rule) {
  auto* header = new QLabel(caption, dialog);
  header->setObjectName(QStringLiteral("HeaderPanel"));
  header->setGeometry(0, 0, width, height);
  header->setIndent(indent);
  header->setAutoFillBackground(true);
  QPalette palette = header->palette();
  palette.setColor(QPalette::Window, Qt::white);
  header->setPalette(palette);
  QFont font = header->font();
  font.setPixelSize(16);
  font.setBold(true);
  header->setFont(font);
  if (rule) {
    auto* line = new QFrame(dialog);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(0, height, width, 2);
  }
  return header;
}

QPixmap DialogTitleMark() {
  QImage image(ResolveFileCase(ResourcePath + QStringLiteral("Mark_Title.Bmp")));
  if (!image.isNull()) return QPixmap::fromImage(image);
  QPixmap mark(32, 32);
  mark.fill(Qt::transparent);
  QPainter painter(&mark);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(0, 64, 128), 2));
  painter.setBrush(QColor(64, 128, 200));
  painter.drawEllipse(QRectF(3, 3, 26, 26));
  painter.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(QPointF(10, 16), QPointF(15, 22));
  painter.drawLine(QPointF(15, 22), QPointF(23, 10));
  return mark;
}

}  // namespace nk
