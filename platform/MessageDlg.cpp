#include "platform/MessageDlg.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStringList>

#include <algorithm>
#include <cstdio>

namespace nk {
namespace {

MessageResponder& Responder() {
  static MessageResponder responder;
  return responder;
}

std::vector<MessageRecord>& Shown() {
  static std::vector<MessageRecord> shown;
  return shown;
}

bool ModalDisabled() { return qEnvironmentVariable("NK_NO_MODAL") == QLatin1String("1"); }

int ResultOf(TMsgDlgBtn b) {
  switch (b) {
    case mbYes: return mrYes;
    case mbNo: return mrNo;
    case mbOK: return mrOk;
    case mbCancel: return mrCancel;
    case mbAbort: return mrAbort;
    case mbRetry: return mrRetry;
    case mbIgnore: return mrIgnore;
  }
  return mrNone;
}

QMessageBox::Icon IconOf(TMsgDlgType type) {
  switch (type) {
    case mtWarning: return QMessageBox::Warning;
    case mtError: return QMessageBox::Critical;
    case mtInformation: return QMessageBox::Information;
    case mtConfirmation: return QMessageBox::Question;
    case mtCustom: break;
  }
  return QMessageBox::NoIcon;
}

// The Japanese captions Windows gives these buttons.
QString ButtonText(TMsgDlgBtn b) {
  switch (b) {
    case mbYes: return QStringLiteral("はい(&Y)");
    case mbNo: return QStringLiteral("いいえ(&N)");
    case mbOK: return QStringLiteral("OK");
    case mbCancel: return QStringLiteral("キャンセル");
    case mbAbort: return QStringLiteral("中止(&A)");
    case mbRetry: return QStringLiteral("再試行(&R)");
    case mbIgnore: return QStringLiteral("無視(&I)");
  }
  return {};
}

// A line may end after these, or break before an opening bracket.
bool EndsPhrase(QChar c) {
  static const QString ends = QStringLiteral("、。，．,.)）」』】〕］]>＞!！?？:：;；/\\ 　・");
  return ends.contains(c);
}
bool OpensPhrase(QChar c) {
  static const QString opens = QStringLiteral("（(「『【〔［[<＜");
  return opens.contains(c);
}
// Characters that never begin a line: closing marks, the long vowel mark, small kana.
bool NeverStartsLine(QChar c) {
  static const QString marks = QStringLiteral("、。，．,.)）」』】〕］]！？!?ー‐ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ々ゝゞヽヾ");
  return marks.contains(c) || c.isLowSurrogate();
}

// Breaks one line that is wider than maxWidth into lines that fit (as far as a character fits).
QStringList BreakLine(QString line, const QFontMetrics& metrics, int maxWidth) {
  QStringList out;
  while (line.size() > 1 && metrics.horizontalAdvance(line) > maxWidth) {
    qsizetype fit = 1;
    while (fit < line.size() && metrics.horizontalAdvance(line.left(fit + 1)) <= maxWidth) ++fit;
    qsizetype cut = -1;
    for (qsizetype i = fit; i > 0 && cut < 0; --i)
      if (EndsPhrase(line[i - 1]) || OpensPhrase(line[i])) cut = i;
    if (cut < 0) {
      cut = fit;
      while (cut > 1 && NeverStartsLine(line[cut])) --cut;
    }
    // Never between the halves of one character.
    if (line[cut - 1].isHighSurrogate() && cut < line.size() && line[cut].isLowSurrogate()) cut += cut > 1 ? -1 : 1;
    out << line.left(cut);
    line = line.mid(cut);
    while (line.startsWith(u' ')) line.remove(0, 1);
  }
  out << line;
  return out;
}

// The widest the text column of a box may be on the screen of parent: the box itself stays
// within what Qt allows a message box on that screen, with room for its icon and margins.
int MessageTextLimit(QWidget* parent) {
  QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return 500;
  const int screenWidth = screen->availableGeometry().width();
  const int boxLimit = screenWidth <= 1024 ? screenWidth : std::min(screenWidth - 480, 1000);
  constexpr int kIconAndMargins = 120;
  return std::max(200, boxLimit - kIconAndMargins);
}

int RunRealBox(const MessageRecord& r) {
  QMessageBox box(QApplication::activeWindow());
  box.setIcon(IconOf(r.type));
  box.setWindowTitle(r.caption.isEmpty() ? QApplication::applicationDisplayName() : r.caption);
  // Qt's box wraps any text wider than 500 pixels wherever a break is allowed, inside a word too:
  // each line is kept whole as far as the screen allows, and a longer one broken between phrases.
  QLabel* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  const QFontMetrics metrics(label != nullptr ? label->font() : box.font());
  const int limit = MessageTextLimit(box.parentWidget());
  const QString text = MessageBoxLines(MessageLines(r.text), metrics, limit);
  box.setText(text);
  if (label != nullptr) {
    int widest = 0;
    for (const QString& line : text.split(u'\n')) widest = std::max(widest, metrics.horizontalAdvance(line));
    // A few pixels more than the text, so that no rounding of the layout wraps it again.
    label->setMinimumWidth(std::min(widest + 4, limit));
  }
  std::vector<std::pair<QAbstractButton*, TMsgDlgBtn>> buttons;
  const TMsgDlgBtn order[] = {mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore};
  for (TMsgDlgBtn b : order) {
    if (!(r.buttons & b)) continue;
    QMessageBox::ButtonRole role = (b == mbNo || b == mbCancel) ? QMessageBox::RejectRole : QMessageBox::AcceptRole;
    QPushButton* button = box.addButton(ButtonText(b), role);
    buttons.emplace_back(button, b);
    if (b == r.defaultButton) box.setDefaultButton(button);
    if (b == mbCancel || (b == mbNo && !(r.buttons & mbCancel))) box.setEscapeButton(button);
  }
  box.exec();
  for (auto& [button, b] : buttons)
    if (box.clickedButton() == button) return ResultOf(b);
  return (r.buttons & mbCancel) ? mrCancel : mrNone;
}

TMsgDlgBtn FirstButton(TMsgDlgButtons buttons) {
  const TMsgDlgBtn order[] = {mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore};
  for (TMsgDlgBtn b : order)
    if (buttons & b) return b;
  return mbOK;
}

}  // namespace

QString MessageLines(const QString& text) {
  return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

QString MessageBoxLines(const QString& lines, const QFontMetrics& metrics, int maxWidth) {
  QStringList out;
  for (const QString& line : lines.split(u'\n')) out << BreakLine(line, metrics, maxWidth);
  return out.join(u'\n');
}

void SetMessageResponder(MessageResponder responder) { Responder() = std::move(responder); }

const std::vector<MessageRecord>& ShownMessages() { return Shown(); }

void ClearShownMessages() { Shown().clear(); }

int ShowMessageBox(const MessageRecord& record) {
  if (Responder()) {
    Shown().push_back(record);
    return Responder()(record);
  }
  if (ModalDisabled() || !qApp) {
    Shown().push_back(record);
    if (record.caption.isEmpty()) std::fprintf(stderr, "[message] %s\n", record.text.toUtf8().constData());
    else std::fprintf(stderr, "[message] (%s) %s\n", record.caption.toUtf8().constData(), record.text.toUtf8().constData());
    return ResultOf(record.defaultButton);
  }
  return RunRealBox(record);
}

}  // namespace nk

int MessageDlgDef(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, TMsgDlgBtn defaultButton) {
  nk::MessageRecord r;
  r.text = text;
  r.type = type;
  r.buttons = buttons;
  r.defaultButton = (buttons & defaultButton) ? defaultButton : nk::FirstButton(buttons);
  return nk::ShowMessageBox(r);
}

int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, int) {
  return MessageDlgDef(text, type, buttons, nk::FirstButton(buttons));
}

int MessageBoxCaption(const QString& text, const QString& caption, TMsgDlgType type, TMsgDlgButtons buttons) {
  nk::MessageRecord r;
  r.text = text;
  r.caption = caption;
  r.type = type;
  r.buttons = buttons;
  r.defaultButton = nk::FirstButton(buttons);
  return nk::ShowMessageBox(r);
}

void ShowMessage(const QString& text) { MessageDlg(text, mtCustom, mbOK); }
