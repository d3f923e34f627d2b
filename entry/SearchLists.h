#pragma once
// What the searches of journal and budget lines share besides the criteria: the criterion fields
// greyed while their box is off, the "全てチェック" / "全てクリア" radio groups over a check list,
// and showing a list with its headings checked.
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <initializer_list>

#include "controls/EditEs.h"
#include "controls/FieldButtons.h"
#include "platform/MessageDlg.h"
#include "store/TypeDef.h"

class QCheckBox;
class QToolButton;
class QWidget;
class TFileGrid;
class TEditEs;
class TRadioGroupEs;
class TShutGridFrame;

namespace nk {

// The criterion controls of the search dialogs: a check box 96 x 22 whose click goes to
// onClick, an edit 22 high, and a field button right of its edit.
QCheckBox* MakeSearchBox(QWidget* parent, const QString& text, int x, int y, const char* name,
                         const std::function<void(QCheckBox*)>& onClick);
TEditEs* MakeSearchEdit(QWidget* parent, TEditType type, int x, int y, int w, int maxLen, const char* name);
QToolButton* MakeSearchFieldButton(QWidget* parent, FieldGlyph glyph, const TEditEs* edit, const char* name);

// A criterion field enabled in the window colour, or disabled on (248, 248, 248).
void SetSearchFieldState(QWidget* field, bool on);
// Checks button index of a radio group (-1: none) without raising its OnClick.
void SetRadioSilently(TRadioGroupEs* group, int index);
// A borderless two-column radio group at x, y, w wide.
TRadioGroupEs* MakeSearchRadioGroup(QWidget* parent, const QStringList& items, int x, int y, int w, const char* name);
// Shows rows in frame with room for rowsFit rows, all unchecked but the rows whose 8 characters
// from keyPos are among checkedKeys (with everything below them); the frame starts disabled.
void ShowSearchList(TShutGridFrame* frame, QStringList& rows, const QStringList& checkedKeys, int keyPos, int rowsFit);
// "全てチェック" (item 0) checks every unchecked or mixed top-level row, "全てクリア" (item 1)
// clears every checked one (a mixed row is checked first); the frame's change notification is
// detached meanwhile.
void CheckTopRows(TShutGridFrame* frame, int item);
// The radio item the top-level rows' marks show: 0 none unchecked or mixed, 1 all unchecked,
// -1 otherwise.
int TopRowsCheckItem(const TShutGridFrame* frame);

// The memo pick list under edit: the memos of every line of mode (NotesAllRead into notesList);
// at most 100 give the plain list of distinct texts, more the category-grouped tree. The field's
// text preselects its entry; the chosen memo goes into the field, focused and selected. pickRows
// holds the open list's lines and must live as long as the list.
void OpenSearchMemoList(TEditEs* edit, TActualMode mode, QStringList& notesList, QStringList& pickRows);

// The amount fields of a search: false, after the message and with the field focused, when one
// holds an amount beyond what an amount holds (the search would run on the range's end).
bool SearchAmountsFit(std::initializer_list<TEditEs*> fields);

// The end of a search dialog's search: with a range message shows it and stays; otherwise runs
// read into the register's grid, and with nothing found says so and stays; else the dialog is
// accepted. False when the dialog stays.
bool FinishSearch(QDialog& dialog, const QString& rangeMessage, const std::function<int(TFileGrid* grid)>& read);

// A search dialog kept between searches until released (the register it filled closes).
template <class Form>
class KeptSearchForm {
 public:
  // Shows the kept form, made anew when none is kept or its owner window went away.
  int Execute() {
    if (!created_ || form_.isNull()) {
      form_ = new Form(QApplication::activeWindow());
      created_ = true;
    }
    return form_->exec() == QDialog::Accepted ? mrOk : mrCancel;
  }
  void Release() {
    if (!created_) return;
    delete form_.data();
    form_ = nullptr;
    created_ = false;
    QApplication::processEvents();
  }
  Form* Instance() const { return form_.data(); }

 private:
  QPointer<Form> form_;
  bool created_ = false;  // a form was made and not yet released
};

}  // namespace nk
