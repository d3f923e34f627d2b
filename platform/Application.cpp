#include "platform/Application.h"

#include <cstdio>
#include <exception>

#include "platform/ErrorText.h"
#include "platform/MessageDlg.h"

namespace nk {
namespace {

int gDispatchErrors = 0;

void ShowDispatchError(const QString& text) {
  ++gDispatchErrors;
  std::fprintf(stderr, "NK6: an event handler raised: %s\n", text.toUtf8().constData());
  try {
    MessageRecord box;
    box.text = text;
    box.type = mtError;
    ShowMessageBox(box);
  } catch (...) {  // a box that cannot be shown must not end the program either
  }
}

}  // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    // what(): the program's own exceptions give their message as UTF-8; so does one raised in
    // a library module, whose exception class is its own type.
    // An internal text (a table's or a file's words) comes under a sentence of the program's own.
    ShowDispatchError(ErrorBoxText(error));
  } catch (...) {
    ShowDispatchError(QStringLiteral("処理中にエラーが発生しました。"));
  }
  return false;
}

int TakeDispatchErrors() {
  const int n = gDispatchErrors;
  gDispatchErrors = 0;
  return n;
}

}  // namespace nk
