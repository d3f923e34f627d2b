#pragma once
// A page that fails while it is drawn for the preview or the printer. The report and graph page
// loops draw each page through DrawPageOrTell: a failure is told to the user at once (what failed
// and why), instead of a print that prints nothing or a preview that never opens without a word.
// The caller still ends (saves) the page, so the pages keep their numbers.
#include <QString>

#include <functional>

namespace nk {

// Inside a catch block: the text of the failure being handled (an own exception's message, a
// standard one's what()), empty for anything else.
QString CurrentFailureText();

// Runs Draw, the drawing of page Page (1-based). When it throws, the user is told
// "<Page>ページ目を描画できませんでした。" with the failure's own text on a line below, and the
// result is false; true otherwise.
bool DrawPageOrTell(int Page, const std::function<void()>& Draw);

}  // namespace nk
