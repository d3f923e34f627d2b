#include "platform/MessageDlg.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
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

int RunRealBox(const MessageRecord& r) {
  QMessageBox box(QApplication::activeWindow());
  box.setIcon(IconOf(r.type));
  box.setWindowTitle(r.caption.isEmpty() ? QApplication::applicationDisplayName() : r.caption);
  box.setText(MessageLines(r.text));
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
