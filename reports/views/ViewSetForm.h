#pragma once
// TViewSetForm: what the settings dialogs of the money-viewer and budget-viewer reports share.
// The user picks the first and last period of the report from two read-only fields that open a
// pick list, and checks in a tree of accounts or categories the lines the report shows. The
// dialog works on copies: the caller's values and the open or closed state of its tree change
// only when its Execute function sees OK, and nothing is written to a file.
//
// Key strings are 8-character codes joined with ";" in the order of the lines: the checked key
// string holds the lines checked directly (state 1), the marked key string every line checked
// directly, through its group (2) or a group with checked lines below (3).
#include <QDialog>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "controls/TStringListEs.h"

class QLabel;
class QPushButton;
class TEditEs;
class TShutGridFrame;

namespace nk::repo {

// Geometry of both dialogs, in pixels of the client area.
constexpr int kViewSetWidth = 332;
constexpr int kViewSetHeaderHeight = 35;
constexpr int kViewSetButtonPanelHeight = 33;
constexpr int kViewSetIndent = 37;        // bullets, period label, combo and check list
constexpr int kViewSetTextLeft = 53;      // texts after a bullet
constexpr int kViewSetColumnWidth = 240;  // the check list's one column
constexpr int kViewSetListWidth = 258;    // the column, the scroll bar and the frame's edges
constexpr int kPeriodEditTop = 31;
constexpr int kPeriodEditLeft = 72;
constexpr int kPeriodEditHeight = 21;
constexpr int kPeriodGap = 4;             // between an edit and the "～" between them

// Codes (characters 3 to 10 of the first field) of the lines whose state passes `take`, joined
// with ";". A line without a state (a state list shorter than the lines) counts as unchecked.
QString KeyStrOf(const QStringList& lines, const std::vector<uint8_t>& states, bool (*take)(uint8_t));
inline QString CheckedKeyStr(const QStringList& lines, const std::vector<uint8_t>& states) {
  return KeyStrOf(lines, states, [](uint8_t s) { return s == 1; });
}
inline QString MarkedKeyStr(const QStringList& lines, const std::vector<uint8_t>& states) {
  return KeyStrOf(lines, states, [](uint8_t s) { return s >= 1 && s <= 3; });
}

// Each row cut to its first two fields (state, level and code; name); with skipNew the rows of
// kind 'N' (the "make a new one" rows) are left out.
QStringList ViewKeyLines(const QStringList& rows, bool skipNew);

// Checks, in `states` (one per line of `list`, all 0), the lines whose codes `keyStr` lists,
// each as a click on its box would, so that its group below and the groups above follow. Codes
// without a line are skipped.
void RestoreChecks(const TStringListEs& list, std::vector<uint8_t>& states, const QString& keyStr);

// The line of List with the code of Line (characters 3 to 10) takes Line's first character (its
// open or closed state) when it differs; Changed is set then. Nothing happens without such a line.
void CopyOpenState(const QString& Line, TStringListEs& List, bool& Changed);

// The first and last period after a choice in the first (or the last) field: the other one moves
// along so that the first never lies after the last.
struct PeriodRange {
  int First = 0;
  int Last = 0;
  bool operator==(const PeriodRange&) const = default;
};
PeriodRange ChoosePeriod(PeriodRange range, bool firstField, int index);

// How the Execute functions run a made dialog modally: exec(), unless a test puts its own run
// (which drives the dialog with a user's input) here. Reset puts exec() back.
// The owner of a settings dialog: the report window that asked (the active modal window).
QWidget* ViewSetOwner();

using TModalRun = std::function<int(QDialog*)>;
TModalRun& ViewSetModalRun();
void ResetViewSetModalRun();

class TViewSetForm;

// Runs a made settings dialog modally (ViewSetModalRun) and releases it. Returns 1 when it closed
// with OK and Accepted (run only then) says the caller's values changed, else 2: the result of
// the Execute functions.
int RunViewSet(std::unique_ptr<TViewSetForm> Form, const std::function<bool()>& Accepted);

class TViewSetForm : public QDialog {
  Q_OBJECT

 public:
  // A dialog `height` high with the header caption `title`; the check list `listHeight` high at
  // `listTop` of the body, with the hint `listHint` above it.
  TViewSetForm(const QString& title, const QString& listHint, int height, int listTop, int listHeight,
               QWidget* parent = nullptr);
  ~TViewSetForm() override;

  QLabel* HeaderPanel = nullptr;
  QWidget* BodyPanel = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* PeriodLabel1 = nullptr;
  TEditEs* PeriodEdit1 = nullptr;
  QLabel* PeriodLabel2 = nullptr;
  TEditEs* PeriodEdit2 = nullptr;
  QLabel* TitleLabel = nullptr;
  TShutGridFrame* ViewKeyFrame = nullptr;
  QWidget* BtnPanel = nullptr;
  QPushButton* HelpBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* OkBtn = nullptr;

  QStringList PopupList;       // period captions
  int PeriodIndex1 = 0;        // first period, index into PopupList
  int PeriodIndex2 = 0;        // last period
  QString ViewKeyStr;          // the codes checked directly; set from the checks by OK
  TStringListEs ViewKeyList;   // the lines of the check list (key: the code)
  QStringList GridLines;       // the lines as the check list shows them, with their open states

  // The periods and their fields: the edits are sized to the first caption and show the
  // captions of both indexes.
  void SetPeriods(const QStringList& PeriodList, int Index1, int Index2);
  // Fills the check list from ViewKeyList and ViewKeyStr (run when the dialog shows).
  void FormShow();
  void PeriodEditClick(QObject* Sender);
  void PopupSelected(QObject* Sender, int Index);
  // Takes the checked codes; closes with OK when there are any, else says so and stays open.
  void OkBtnClick();
  // The marked key string of the current checks.
  QString ViewKeyNoStr() const;
  // After OK: when Changed is set or the periods or the checked codes differ from the caller's
  // (Index1, Index2, KeyStr), these take the dialog's, KeyNoStr its marked key string, and true
  // is returned; otherwise nothing changes.
  bool TakeChoice(bool Changed, int& Index1, int& Index2, QString& KeyStr, QString& KeyNoStr) const;

 protected:
  void showEvent(QShowEvent* event) override;
  // The body, for the controls a dialog adds.
  QWidget* Body() const { return BodyPanel; }
  // A bullet mark at (x, y) of the body.
  void AddBullet(int x, int y);

 private:
  bool FShown = false;
};

}  // namespace nk::repo
