#pragma once
// TPassWordForm: the small modal window that asks for a data-set password. An icon, the prompt
// (Label1), the rules (Label2), the removal hint (Label3), the entry field and OK / キャンセル.
// Which labels show, where, and whether the entry is masked is set by the caller (PassWord.h).
#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

class TPassWordForm : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kClientWidth = 352;
  static constexpr int kClientHeight = 193;
  static constexpr int kMaxLength = 20;  // characters the entry field accepts

  explicit TPassWordForm(QWidget* parent = nullptr);

  // Places the icon and Label1 at top, and Label2 at label2Top.
  void PlaceLabels(int top, int label2Top);
  // Shows the rules in Label2, a run of blanks that pads a line to the label's edge taken as the
  // line's end.
  void SetRules(const QString& text);
  // Masks the entry with '*' or shows it in plain text.
  void SetMasked(bool masked);
  // Empties and focuses the entry field (done again each time the window is shown).
  void ClearEntry();
  // Shows the window modally centred in the work area of the screen that holds (x, y); a test
  // responder answers instead when one is installed, and without a responder a process that
  // may not show modal windows (NK_NO_MODAL=1) gets Cancel.
  int Run(int x, int y);

  QLabel* Image4 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLineEdit* PassWordEdit = nullptr;
  QPushButton* OkBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
};

namespace nk {

// Answers password windows in place of the user (tests): it may inspect the prepared window,
// types into PassWordEdit and returns mrOk or mrCancel. An empty function restores the window.
using PassWordFormResponder = std::function<int(TPassWordForm& form)>;
void SetPassWordFormResponder(PassWordFormResponder responder);

}  // namespace nk
