/*
 * Turns an exception thrown while a page is drawn into a message for the user and a false result.
 */
#include "print/PageDrawFailure.h"

#include <QString>

#include <exception>

#include "platform/Exception.h"
#include "platform/MessageDlg.h"

namespace nk {

QString CurrentFailureText() {
  try {
    // Rethrows the exception being handled to sort it by type; with none in flight this ends the
    // program through std::terminate.
    throw;
  } catch (const Exception& e) {
    return e.Message();
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return QString();
  }
}

bool DrawPageOrTell(int Page, const std::function<void()>& Draw) {
  QString detail;
  try {
    Draw();
    return true;
  } catch (...) {
    detail = CurrentFailureText();
  }
  QString text = QStringLiteral("%1ページ目を描画できませんでした。").arg(Page);
  if (!detail.isEmpty()) text += u'\r' + detail;
  MessageDlg(text, mtError, mbOK);
  return false;
}

}  // namespace nk
