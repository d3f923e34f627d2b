#pragma once
// Opening an address in the desktop's browser (the hyperlink service of the original system).
// The default goes to the desktop's URL handler; tests replace the hook to watch the calls.
#include <QString>
#include <QUrl>

#include <functional>

namespace nk {

using UrlOpenFn = std::function<bool(const QUrl& url)>;
// The hook OpenUrl calls; an empty hook means no handler (OpenUrl gives false).
UrlOpenFn& UrlOpenHook();
// Puts the desktop's handler back into the hook.
void ResetUrlOpenHook();
// True when the address was handed to a handler.
bool OpenUrl(const QUrl& Url);

// What the user is told when an address could not be opened: no program on this system opens
// `kind` ("HTML ファイル", "Web ページ").
QString NoHandlerMessage(const QString& kind);
// ... or the installation settings file "NKSetup.ini" names no `entry` ("Web ページのアドレス").
QString NotInSetupMessage(const QString& entry);

}  // namespace nk
