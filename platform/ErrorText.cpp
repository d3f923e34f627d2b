#include "platform/ErrorText.h"

#include <cerrno>

#include "platform/Exception.h"

namespace nk {

QString ErrorMessageText(const std::exception& error) {
  if (const auto* own = dynamic_cast<const Exception*>(&error)) return own->Message();
  return QString::fromUtf8(error.what());
}

bool IsOwnErrorText(const QString& text) {
  // A sentence of the program's own holds kana or the ideographic full stop; an internal text
  // may hold other characters past ASCII only in a file or table name it quotes.
  for (QChar c : text)
    if ((c.unicode() >= 0x3040 && c.unicode() <= 0x30FF) || c.unicode() == 0x3002) return true;
  return false;
}

QString ErrorBoxText(const std::exception& error, const QString& Lead) {
  const QString text = ErrorMessageText(error).trimmed();
  if (IsOwnErrorText(text)) return Lead.isEmpty() ? text : Lead + QStringLiteral("\r\r") + text;
  QString lead = Lead.isEmpty() ? QStringLiteral("処理中にエラーが発生しました。") : Lead;
  if (const auto* io = dynamic_cast<const EInOutError*>(&error)) {
    if (io->ErrorCode == ENOSPC || io->ErrorCode == EFBIG || io->ErrorCode == EDQUOT)
      lead += QStringLiteral("\r（ディスクがいっぱいの可能性があります）");
  }
  return text.isEmpty() ? lead : lead + QStringLiteral("\r\r（") + text + QStringLiteral("）");
}

}  // namespace nk
