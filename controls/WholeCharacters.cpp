#include "controls/WholeCharacters.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QValidator>

#include "store/Funcs.h"

namespace nk {

QString WithoutHalfCharacters(const QString& text, int& pos) {
  QString out;
  out.reserve(text.size());
  const int before = pos;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
      out += c;
      out += text.at(++i);
    } else if (c.isSurrogate()) {
      if (i < before) --pos;
    } else {
      out += c;
    }
  }
  return out;
}

namespace {

// Every text is acceptable; a half character is taken out of it.
class WholeCharactersValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& pos) const override {
    for (QChar c : input)
      if (c.isSurrogate()) {
        input = WithoutHalfCharacters(input, pos);
        break;
      }
    return Acceptable;
  }
};

// Text coming into the field is cut to its room on a whole character before it goes in, so the
// field's own cut never parts a character: the validator's mend would set the text afresh and
// take Ctrl+Z's history with it. Text that fits goes Qt's own way.
class WholeCharactersInput : public QObject {
 public:
  explicit WholeCharactersInput(QLineEdit* edit) : QObject(edit), FEdit(edit) { edit->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != FEdit || FEdit->isReadOnly() || FInside) return false;
    switch (event->type()) {
      case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Paste)) return InsertCut(Clip(QClipboard::Clipboard));
        if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return false;
        const QString text = key->text();
        for (QChar c : text)
          if (c.unicode() < 32 || c.unicode() == 127) return false;  // Enter, Backspace, Esc...
        return InsertCut(text);
      }
      case QEvent::InputMethod: {
        auto* composed = static_cast<QInputMethodEvent*>(event);
        const QString commit = composed->commitString();
        const QString fits = Fitting(commit, composed->replacementLength());
        if (fits.size() == commit.size()) return false;
        QInputMethodEvent cut(composed->preeditString(), composed->attributes());
        cut.setCommitString(fits, composed->replacementStart(), composed->replacementLength());
        Send(&cut);
        return true;
      }
      case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection()) return false;
        const QString clip = Clip(QClipboard::Selection);
        if (Fitting(clip).size() == clip.size()) return false;
        FEdit->deselect();
        FEdit->setCursorPosition(FEdit->cursorPositionAt(mouse->position().toPoint()));
        return InsertCut(clip);
      }
      case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (drop->source() == FEdit || !drop->mimeData()->hasText()) return false;
        const QString text = drop->mimeData()->text();
        if (Fitting(text).size() == text.size()) return false;
        drop->acceptProposedAction();
        FEdit->deselect();
        FEdit->setCursorPosition(FEdit->cursorPositionAt(drop->position().toPoint()));
        return InsertCut(text);
      }
      case QEvent::ContextMenu: {
        // The menu's paste goes the same way; Qt names the item only by its text, ending in its key.
        QPointer<QMenu> menu = FEdit->createStandardContextMenu();
        if (!menu) return false;
        const QString pasteKey = u'\t' + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
        for (QAction* a : menu->actions()) {
          if (a->objectName() != QLatin1String("edit-paste") && !a->text().endsWith(pasteKey)) continue;
          a->disconnect();
          QPointer<QLineEdit> edit = FEdit;
          connect(a, &QAction::triggered, this, [this, edit] {
            if (edit && !InsertCut(Clip(QClipboard::Clipboard))) edit->paste();
          });
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
      }
      default:
        return false;
    }
  }

 private:
  static QString Clip(QClipboard::Mode mode) { return QGuiApplication::clipboard()->text(mode); }

  // What of `text` fits the field's room (the selection it replaces and `replaced` units freed).
  QString Fitting(const QString& text, int replaced = 0) const {
    const qsizetype room = FEdit->maxLength() - FEdit->text().size() + FEdit->selectedText().size() + replaced;
    return LeftWhole(text, room);
  }

  // Puts in what fits of `text` when the field would cut it; false (nothing done) when it fits.
  bool InsertCut(const QString& text) {
    const QString fits = Fitting(text);
    if (fits.size() == text.size()) return false;
    if (!fits.isEmpty() || FEdit->hasSelectedText()) FEdit->insert(fits);
    return true;
  }

  void Send(QEvent* event) {
    FInside = true;
    QCoreApplication::sendEvent(FEdit, event);
    FInside = false;
  }

  QLineEdit* FEdit;
  bool FInside = false;
};

}  // namespace

void CheckWholeCharacters(QLineEdit* edit) { edit->setValidator(new WholeCharactersValidator(edit)); }

void KeepWholeCharacters(QLineEdit* edit) {
  CheckWholeCharacters(edit);
  new WholeCharactersInput(edit);
}

}  // namespace nk
