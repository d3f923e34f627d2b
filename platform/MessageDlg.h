#pragma once
// Message boxes and questions. Every box the program shows goes through here, so that a test can
// install a responder that answers instead of a person and no test ever blocks on a modal window.
// The engine (store/, data/) asks its questions through this module too.
#include <QString>

#include <functional>
#include <vector>

class QFontMetrics;
class QWidget;

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// Button set: a combination of these bits.
enum TMsgDlgBtn : unsigned {
  mbYes = 1u << 0,
  mbNo = 1u << 1,
  mbOK = 1u << 2,
  mbCancel = 1u << 3,
  mbAbort = 1u << 4,
  mbRetry = 1u << 5,
  mbIgnore = 1u << 6,
};
using TMsgDlgButtons = unsigned;
constexpr TMsgDlgButtons mbYesNo = mbYes | mbNo;
constexpr TMsgDlgButtons mbYesNoCancel = mbYes | mbNo | mbCancel;
constexpr TMsgDlgButtons mbOKCancel = mbOK | mbCancel;

// Results of modal boxes and dialogs.
enum TModalResult : int {
  mrNone = 0,
  mrOk = 1,
  mrCancel = 2,
  mrAbort = 3,
  mrRetry = 4,
  mrIgnore = 5,
  mrYes = 6,
  mrNo = 7,
};

namespace nk {

struct MessageRecord {
  QString text;
  QString caption;  // empty: the program's default caption
  TMsgDlgType type = mtInformation;
  TMsgDlgButtons buttons = mbOK;
  TMsgDlgBtn defaultButton = mbOK;
};

// A responder answers a box in place of the user; it returns a TModalResult.
using MessageResponder = std::function<int(const MessageRecord&)>;

// Installs a responder (tests); an empty function restores the real boxes.
void SetMessageResponder(MessageResponder responder);

// Every box shown since the last ClearShownMessages, oldest first (kept while a responder is set
// or modal boxes are disabled, for tests to inspect).
const std::vector<MessageRecord>& ShownMessages();
void ClearShownMessages();

// Shows a box. Without a responder and with modal boxes disabled (environment NK_NO_MODAL=1)
// the box is not shown: it is written to standard error and answered with its default button.
int ShowMessageBox(const MessageRecord& record);

// A message's text with its line breaks as the screen shows them: a CR LF pair is one break,
// and every other CR or LF one break of its own, so "\r\r" stays a blank line.
QString MessageLines(const QString& text);

// The lines of a box's text (lines as MessageLines gives them) for a text column at most maxWidth
// pixels wide: a line that fits stays whole; a longer one is broken after the last end of a
// phrase that fits ("、", "。", a closing bracket, a blank, a folder separator...) or before an
// opening bracket, and only where there is none at the last character that fits, never leaving a
// closing mark or a small kana to begin a line.
QString MessageBoxLines(const QString& lines, const QFontMetrics& metrics, int maxWidth);

}  // namespace nk

// The forms the program's code calls.
int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext = 0);
int MessageDlgDef(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, TMsgDlgBtn defaultButton);
int MessageBoxCaption(const QString& text, const QString& caption, TMsgDlgType type, TMsgDlgButtons buttons);
void ShowMessage(const QString& text);
