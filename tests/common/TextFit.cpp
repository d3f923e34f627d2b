#include "common/TextFit.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <QToolButton>

#include <algorithm>
#include <vector>

namespace nktest {

namespace {

// A text on the window: the widget that draws it and the rectangle its text takes, in window
// coordinates.
struct Text {
  const QWidget* widget;
  QRect rect;
};

QString Describe(const QWidget* w) {
  QString path;
  for (const QWidget* p = w; p != nullptr && !p->isWindow(); p = p->parentWidget()) {
    const QString name = p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className()) : p->objectName();
    path = path.isEmpty() ? name : name + QLatin1Char('/') + path;
  }
  QString text;
  if (const auto* l = qobject_cast<const QLabel*>(w)) text = l->text();
  if (const auto* b = qobject_cast<const QAbstractButton*>(w)) text = b->text();
  text.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return QStringLiteral("%1 「%2」").arg(path, text.left(40));
}

bool ShownIn(const QWidget* w, const QWidget* window) {
  for (const QWidget* p = w; p != nullptr; p = p->parentWidget()) {
    if (p->isHidden() || p->size().isEmpty()) return false;
    // A print layout lives in its window but is never drawn on the screen.
    if (p->testAttribute(Qt::WA_DontShowOnScreen)) return false;
    if (p == window) return true;
  }
  return false;
}

bool IsPlainText(const QLabel* l) {
  return l->textFormat() == Qt::PlainText || (l->textFormat() == Qt::AutoText && !Qt::mightBeRichText(l->text()));
}

// The size the label's text needs and where it is drawn inside the label.
QRect LabelTextRect(const QLabel* l, QStringList& faults) {
  const QRect contents = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
  QSize need;
  if (!IsPlainText(l)) {
    QTextDocument doc;
    doc.setDefaultFont(l->font());
    doc.setDocumentMargin(0);
    doc.setHtml(l->text());
    if (l->wordWrap()) doc.setTextWidth(contents.width());
    need = doc.size().toSize();
  } else {
    const QFontMetrics fm(l->font());
    int flags = Qt::TextExpandTabs;
    if (l->wordWrap()) flags |= Qt::TextWordWrap;
    // Blanks at the end of a left-aligned text (a counter padded to clear its old value) draw
    // nothing.
    QString text = l->text();
    if (!l->wordWrap() && (l->alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignLeading) == 0)
      while (text.endsWith(u' ')) text.chop(1);
    need = fm.boundingRect(QRect(0, 0, l->wordWrap() ? contents.width() : 100000, 100000), flags, text).size();
  }
  if (need.width() > contents.width())
    faults << QStringLiteral("%1: text %2 px wide in %3 px").arg(Describe(l)).arg(need.width()).arg(contents.width());
  if (need.height() > contents.height())
    faults << QStringLiteral("%1: text %2 px high in %3 px").arg(Describe(l)).arg(need.height()).arg(contents.height());
  const QSize drawn = need.boundedTo(contents.size());
  return QStyle::alignedRect(l->layoutDirection(), l->alignment(), drawn, contents);
}

// Radio buttons and check boxes: the indicator and the text, from the left.
QRect ButtonTextRect(const QAbstractButton* b, QStringList& faults) {
  const QSize need = b->sizeHint();
  if (need.width() > b->width())
    faults << QStringLiteral("%1: needs %2 px, has %3 px").arg(Describe(b)).arg(need.width()).arg(b->width());
  const int textHeight = QFontMetrics(b->font()).height();
  if (textHeight > b->height())
    faults << QStringLiteral("%1: text %2 px high in %3 px").arg(Describe(b)).arg(textHeight).arg(b->height());
  const int h = std::min(textHeight, b->height());
  return QRect(0, (b->height() - h) / 2, std::min(need.width(), b->width()), h);
}

// Controls a text must not cover.
bool IsInputControl(const QWidget* w) {
  return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
         qobject_cast<const QPushButton*>(w) || qobject_cast<const QToolButton*>(w) ||
         (qobject_cast<const QAbstractScrollArea*>(w) && !qobject_cast<const QLabel*>(w));
}

// A field whose text is wider than its room shows the start of it (a name's beginning), unless
// the user is typing in it; the caret decides which end a line edit shows.
void LineEditFault(const QLineEdit* e, QStringList& faults) {
  if (e->hasFocus() && !e->isReadOnly()) return;
  const QMargins m = e->textMargins();
  const int room = e->contentsRect().width() - m.left() - m.right() - 4;  // the edit's own 2-pixel sides
  const int need = e->fontMetrics().horizontalAdvance(e->displayText());
  if (need > room && e->cursorPosition() != 0)
    faults << QStringLiteral("%1 「%2」: shows the end of its text").arg(Describe(e), e->text().left(40));
}

// What the window shows of w: its rectangle cut by every parent's (a page in a scroll
// area's viewport shows only what the viewport shows).
QRect VisibleRect(const QWidget* w, const QWidget* window) {
  QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
  for (const QWidget* p = w->parentWidget(); p != nullptr && p != window; p = p->parentWidget())
    r &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
  return r;
}

bool IsAncestor(const QWidget* a, const QWidget* w) {
  for (const QWidget* p = w->parentWidget(); p != nullptr; p = p->parentWidget())
    if (p == a) return true;
  return false;
}

}  // namespace

QStringList TextFitFaults(const QWidget* window) {
  QStringList faults;
  std::vector<Text> texts;
  std::vector<const QWidget*> inputs;
  for (const QWidget* w : window->findChildren<QWidget*>()) {
    if (!ShownIn(w, window)) continue;
    QRect local;
    if (const auto* l = qobject_cast<const QLabel*>(w)) {
      if (l->text().trimmed().isEmpty() || l->pixmap().isNull() == false) continue;
      local = LabelTextRect(l, faults);
    } else if (qobject_cast<const QRadioButton*>(w) || qobject_cast<const QCheckBox*>(w)) {
      const auto* b = static_cast<const QAbstractButton*>(w);
      if (b->text().trimmed().isEmpty()) continue;
      local = ButtonTextRect(b, faults);
    } else {
      if (const auto* e = qobject_cast<const QLineEdit*>(w)) LineEditFault(e, faults);
      if (IsInputControl(w)) inputs.push_back(w);
      continue;
    }
    // Cut by a parent: the text must lie inside every parent up to the window.
    const QWidget* child = w;
    QRect r = local;
    for (const QWidget* p = w->parentWidget(); p != nullptr; p = p->parentWidget()) {
      r.translate(child->pos());
      if (!p->rect().contains(r)) {
        faults << QStringLiteral("%1: cut by %2").arg(Describe(w), Describe(p));
        break;
      }
      if (p == window) break;
      child = p;
    }
    texts.push_back({w, QRect(w->mapTo(window, local.topLeft()), local.size())});
  }
  for (size_t i = 0; i < texts.size(); ++i) {
    for (size_t j = i + 1; j < texts.size(); ++j)
      if (texts[i].rect.intersects(texts[j].rect))
        faults << QStringLiteral("%1 overlaps %2").arg(Describe(texts[i].widget), Describe(texts[j].widget));
    for (const QWidget* input : inputs) {
      if (IsAncestor(input, texts[i].widget) || IsAncestor(texts[i].widget, input)) continue;
      const QRect r = VisibleRect(input, window);
      if (texts[i].rect.intersects(r)) faults << QStringLiteral("%1 overlaps %2").arg(Describe(texts[i].widget), Describe(input));
    }
  }
  return faults;
}

}  // namespace nktest
