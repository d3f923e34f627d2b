// The desktop URL hook.
#include "platform/UrlOpen.h"

#include <QDesktopServices>

namespace nk {

namespace {
UrlOpenFn DesktopOpener() {
  return [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}
}  // namespace

UrlOpenFn& UrlOpenHook() {
  // Handed out by reference, so assigning to the result replaces the hook for later OpenUrl calls.
  static UrlOpenFn hook = DesktopOpener();
  return hook;
}

void ResetUrlOpenHook() { UrlOpenHook() = DesktopOpener(); }

bool OpenUrl(const QUrl& Url) {
  const UrlOpenFn& hook = UrlOpenHook();
  // Tested from left to right: an invalid or empty address never reaches the hook, and calling an
  // empty std::function would throw.
  return Url.isValid() && !Url.isEmpty() && hook && hook(Url);
}

QString NoHandlerMessage(const QString& kind) {
  return QStringLiteral("%1を開くプログラムがこのシステムに設定されていないため、\rこの機能は利用できません。").arg(kind);
}

QString NotInSetupMessage(const QString& entry) {
  return QStringLiteral("設定ファイル「NKSetup.ini」に%1がないため、\rこの機能は利用できません。").arg(entry);
}

}  // namespace nk
