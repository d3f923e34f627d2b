/*
 * Builds the plain white caption band from an ordinary label, so no painting code of its own is
 * involved; label and rule become children of the dialog, which deletes them.
 */
#include "shell/DialogHeader.h"

#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPainter>

#include "controls/FieldButtons.h"
#include "store/Common.h"
#include "store/TypeDef.h"

namespace nk {

QLabel* MakeDialogHeader(QWidget* dialog, const QString& caption, int width, int height, int indent, bool rule) {
  auto* header = new QLabel(caption, dialog);
  header->setObjectName(QStringLiteral("HeaderPanel"));
  header->setGeometry(0, 0, width, height);
  header->setIndent(indent);
  // Without this a label leaves its background unpainted, and the white Window colour set below
  // would not show.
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

QPixmap DialogTitleMark() { return TitleMark(); }

}  // namespace nk
