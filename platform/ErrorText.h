#pragma once
// What a message box says of an error: the program's own sentence. An error raised with a text
// of the program's own (Japanese) is shown as it stands; one that carries only a table's, a
// file's or a library's internal words is shown under a sentence of the program's own, the
// internal words kept in brackets below it, as a save that failed shows the system's words.
#include <QString>

#include <exception>

namespace nk {

// The error's own text: Exception::Message(), else what() as UTF-8.
QString ErrorMessageText(const std::exception& error);
// True when the text is the program's own sentence (it holds kana or "。").
bool IsOwnErrorText(const QString& text);
// The text for a message box. Lead: the sentence put above the error's text (for an internal
// text, "処理中にエラーが発生しました。" when none is given); a full disk adds that the disk may
// be full.
QString ErrorBoxText(const std::exception& error, const QString& Lead = QString());

}  // namespace nk
