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
  static UrlOpenFn hook = DesktopOpener();
  return hook;
}

void ResetUrlOpenHook() { UrlOpenHook() = DesktopOpener(); }

bool OpenUrl(const QUrl& Url) {
  const UrlOpenFn& hook = UrlOpenHook();
  return Url.isValid() && !Url.isEmpty() && hook && hook(Url);
}

}  // namespace nk
