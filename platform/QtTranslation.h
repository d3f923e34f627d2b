#pragma once
// Qt's own texts (the standard file and print dialogs, their buttons and questions) in the
// user's language: the program speaks Japanese, and so must the dialogs it borrows from Qt.
class QLocale;
class QTranslator;

namespace nk {

// When `locale` is Japanese, loads Qt's translation of its base module ("qtbase_ja" from the
// system's Qt translations folder, Debian package qt6-translations-l10n) and installs it in the
// application. Returns the installed translator (owned by the application), or null when the
// language is another one or the translation is not installed (Qt's English texts stay).
QTranslator* InstallQtTranslation(const QLocale& locale);

}  // namespace nk
