#include "viewers/DiaryPreview.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QGuiApplication>

#include <algorithm>

namespace nk {

DiaryPreviewPopup::DiaryPreviewPopup(QWidget* parent, const QStringList& lines, std::function<int(const QPoint&)> rowAt)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), Lines(lines), FRowAt(std::move(rowAt)) {
  setObjectName(QStringLiteral("DiaryPreview"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  QFont f = parent ? parent->font() : font();
  f.setFamily(QStringLiteral("ＭＳ ゴシック"));
  setFont(f);
  int widest = 0;
  for (const QString& line : Lines) widest = std::max(widest, fontMetrics().horizontalAdvance(line));
  resize(std::max(widest + 16, kPreviewMinWidth), static_cast<int>(Lines.size()) * LineHeight() + 4);
}

int DiaryPreviewPopup::LineHeight() const { return fontMetrics().height() + 4; }

int DiaryPreviewPopup::Run(const QPoint& global) {
  QPoint at = global;
  const QScreen* screen = QGuiApplication::screenAt(global);
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (screen) {
    const QRect wa = screen->availableGeometry();
    // A day longer or wider than the work area cannot stay inside it at full size: the pop-up
    // takes the area's size and shows what fits (moved up by its whole height, its heading would
    // be above the screen).
    const int rows = std::max(1, (wa.height() - 4) / LineHeight());
    if (Lines.size() > rows) FRows = rows;
    resize(std::min(width(), wa.width()), FRows < 0 ? height() : FRows * LineHeight() + 4);
    at.setX(std::clamp(at.x(), wa.left(), std::max(wa.left(), wa.right() + 1 - width())));
    at.setY(std::clamp(at.y(), wa.top(), std::max(wa.top(), wa.bottom() + 1 - height())));
  }
  move(at);
  QEventLoop loop;
  FLoop = &loop;
  FAnswer = paNone;
  // A button still down is the click that opened the pop-up (the context menu comes with the
  // press on some systems, after the release on others): its release is not the next input.
  FHeld = QGuiApplication::mouseButtons();
  show();
  grabKeyboard();
  loop.exec();
  FLoop = nullptr;
  releaseKeyboard();
  hide();
  QCoreApplication::processEvents();
  return FAnswer;
}

void DiaryPreviewPopup::Answer(int value) {
  FAnswer = value;
  if (FLoop) FLoop->quit();
}

void DiaryPreviewPopup::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(kPreviewBackground, kPreviewBackground, kPreviewBackground));
  p.setPen(Qt::black);
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  const int h = LineHeight();
  const int rows = FRows < 0 ? static_cast<int>(Lines.size()) : FRows;
  const QFontMetrics fm = fontMetrics();
  for (int i = 0; i < rows; ++i) {
    // The last row of a pop-up too low for the day says that more follows; a line too wide for it
    // ends in "…" inside it.
    const QString text =
        FRows >= 0 && i == rows - 1 ? QStringLiteral("…") : fm.elidedText(Lines[i], Qt::ElideRight, width() - 16);
    p.drawText(QRect(8, i * h + 2, width() - 10, h), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
  }
}

void DiaryPreviewPopup::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: Answer(paEnter); break;
    case Qt::Key_Up: Answer(paUp); break;
    case Qt::Key_Down: Answer(paDown); break;
    default: Answer(paNone); break;
  }
}

// A press is only taken in: a pop-up would otherwise close on a press outside it.
void DiaryPreviewPopup::mousePressEvent(QMouseEvent* event) {
  FHeld &= ~event->button();  // pressed again: that button's next release counts
  event->accept();
}

void DiaryPreviewPopup::mouseReleaseEvent(QMouseEvent* event) {
  if (FHeld & event->button()) {
    FHeld &= ~event->button();
    return;
  }
  const bool inside = rect().contains(event->position().toPoint());
  if (event->button() == Qt::LeftButton) {
    Answer(inside ? paEnter : paNone);
  } else if (event->button() == Qt::RightButton) {
    if (inside) {
      Answer(paEnter);
      return;
    }
    const int row = FRowAt ? FRowAt(event->globalPosition().toPoint()) : -1;
    Answer(row >= 0 ? kPreviewRowAnswer + row : paNone);
  }
}

// Only a turn forward or backward answers; here a sideways turn comes as a wheel event too.
void DiaryPreviewPopup::wheelEvent(QWheelEvent* event) {
  event->accept();
  const int dy = event->angleDelta().y();
  if (dy != 0) Answer(dy > 0 ? paUp : paDown);
}

}  // namespace nk
