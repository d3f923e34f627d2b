/*
 * Builds the controls of the search dialogs, keeps their check lists and radio groups in step, and
 * ends a search. The Make functions create and place boxes, edits, buttons and radio groups owned
 * by the given parent. ShowSearchList, CheckTopRows and TopRowsCheckItem work on the marks in the
 * frame's SelectList, where 0 is unchecked, 1 checked and 3 mixed, and the first two detach the
 * frame's change callback while they set marks. A dialog that wants to search checks its amounts
 * with SearchAmountsFit, then hands its range message and reader to FinishSearch, which alone
 * decides whether the dialog closes.
 */
#include "entry/SearchLists.h"

#include <QApplication>
#include <QRadioButton>
#include <QToolButton>

#include "controls/CompoEsControls.h"
#include "controls/EditEs.h"
#include "controls/LPopList.h"
#include "controls/PopList.h"
#include "controls/ShutGrid.h"
#include "controls/TreeRows.h"
#include "data/AmountRange.h"
#include "entry/Actual.h"
#include "entry/BulkCalls.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/FuncsScreen.h"

namespace nk {

QCheckBox* MakeSearchBox(QWidget* parent, const QString& text, int x, int y, const char* name,
                         const std::function<void(QCheckBox*)>& onClick) {
  auto* b = new TCheckBoxEs(parent);
  b->setText(text);
  b->setObjectName(QLatin1String(name));
  b->setGeometry(x, y, 96, 22);
  // The lambda holds its own copy of onClick, so the caller may pass a temporary. Qt raises
  // clicked for the user's action but not for setChecked, so code can preset the box without
  // running onClick.
  QObject::connect(b, &QCheckBox::clicked, parent, [b, onClick] { onClick(b); });
  return b;
}

TEditEs* MakeSearchEdit(QWidget* parent, TEditType type, int x, int y, int w, int maxLen, const char* name) {
  auto* e = new TEditEs(parent);
  e->setObjectName(QLatin1String(name));
  e->SetEditType(type);
  e->setMaxLength(maxLen);
  e->setGeometry(x, y, w, 22);
  return e;
}

QToolButton* MakeSearchFieldButton(QWidget* parent, FieldGlyph glyph, const TEditEs* edit, const char* name) {
  QToolButton* b = MakeFieldButton(parent, glyph);
  b->setObjectName(QLatin1String(name));
  b->setAutoRaise(true);
  // The edit must already have its geometry. QRect::right() is x + width - 1, so an edit at x 100
  // and 80 wide gives 179 and the button starts at 181, one pixel clear of the edit.
  b->move(edit->geometry().right() + 2, edit->y());
  return b;
}

namespace {
const QColor kDisabledField(248, 248, 248);
}  // namespace

void SetSearchFieldState(QWidget* field, bool on) {
  field->setEnabled(on);
  QPalette pal = field->palette();
  // The colour comes from the application's palette and not from the field's, because the field's
  // own Base may still be the grey of an earlier call.
  pal.setColor(QPalette::Base, on ? QApplication::palette().color(QPalette::Base) : kDisabledField);
  // The call above sets Base for all colour groups, the disabled one included, so the grey has to
  // be put back after it.
  pal.setColor(QPalette::Disabled, QPalette::Base, kDisabledField);
  field->setPalette(pal);
}

void SetRadioSilently(TRadioGroupEs* group, int index) {
  for (int i = 0; i < static_cast<int>(group->Items().size()); ++i) {
    QRadioButton* b = group->Buttons(i);
    // An auto-exclusive button that is checked refuses to be unchecked, so index -1 could not
    // clear the group. Exclusivity is lifted for one button at a time; going from button 2 to
    // button 0, button 0 is checked first and button 2 is cleared on its own turn.
    b->setAutoExclusive(false);
    b->setChecked(i == index);
    b->setAutoExclusive(true);
  }
}

TRadioGroupEs* MakeSearchRadioGroup(QWidget* parent, const QStringList& items, int x, int y, int w, const char* name) {
  auto* g = new TRadioGroupEs(parent);
  g->setObjectName(QLatin1String(name));
  g->SetCaption(QStringLiteral(" "));
  g->SetColumns(2);
  g->SetItems(items);
  g->setGeometry(x, y, w, 36);
  return g;
}

void ShowSearchList(TShutGridFrame* frame, QStringList& rows, const QStringList& checkedKeys, int keyPos, int rowsFit) {
  frame->SelectList.assign(static_cast<size_t>(rows.size()), 0);
  frame->FrameInit(rowsFit);
  const auto changed = frame->OnCheckMarkChanged;
  frame->OnCheckMarkChanged = nullptr;
  // CheckMarkChange toggles a row, and checking a heading also marks the rows below it. A listed
  // row already marked through its heading is therefore skipped, as a second call would act on
  // that mark instead of setting it.
  for (int i = 0; i < rows.size(); ++i)
    if (checkedKeys.contains(rows[i].mid(keyPos, 8)) && frame->SelectList[static_cast<size_t>(i)] == 0)
      frame->CheckMarkChange(i);
  frame->OnCheckMarkChanged = changed;
  frame->FrameReshow();
  frame->SetEnabled(false);
}

void CheckTopRows(TShutGridFrame* frame, int item) {
  if (item < 0 || frame->List == nullptr) return;
  const auto changed = frame->OnCheckMarkChanged;
  frame->OnCheckMarkChanged = nullptr;
  const QStringList& rows = *frame->List;
  for (int i = 0; i < rows.size() && i < static_cast<int>(frame->SelectList.size()); ++i) {
    if (TreeLevel(rows[i]) != u'1') continue;
    const uint8_t state = frame->SelectList[static_cast<size_t>(i)];
    if (item == 0 && (state == 0 || state == 3)) frame->CheckMarkChange(i);
    if (item == 1 && state == 3) frame->CheckMarkChange(i);  // a mixed row is checked first
    // The mark is read again from SelectList because state is the value from before the line
    // above. A mixed row goes 3 to 1 there and is cleared here.
    if (item == 1 && frame->SelectList[static_cast<size_t>(i)] == 1) frame->CheckMarkChange(i);
  }
  frame->FrameReshow();
  frame->OnCheckMarkChanged = changed;
}

// Marks 1, 1 give 0; marks 0, 0 give 1; marks 1, 0 or a single 3 give -1. A list without top-level
// rows leaves both flags true and gives 0.
int TopRowsCheckItem(const TShutGridFrame* frame) {
  bool allChecked = true, allClear = true;
  const QStringList& rows = *frame->List;
  for (int i = 0; i < rows.size() && i < static_cast<int>(frame->SelectList.size()); ++i) {
    if (TreeLevel(rows[i]) != u'1') continue;
    const uint8_t state = frame->SelectList[static_cast<size_t>(i)];
    if (state == 0 || state == 3) allChecked = false;
    if (state != 0) allClear = false;
  }
  return allChecked ? 0 : allClear ? 1 : -1;
}

}  // namespace nk

namespace nk {

void OpenSearchMemoList(TEditEs* edit, TActualMode mode, QStringList& notesList, QStringList& pickRows) {
  if (DataForm == nullptr) return;
  const bool plain = DataForm->NotesAllRead(notesList, mode);
  pickRows = notesList;
  const QString current = edit->text();
  // The callbacks run when the user picks a line, after this function may have returned, so they
  // hold a pointer to the caller's pickRows and not to a local copy.
  QStringList* rows = &pickRows;
  if (plain) {
    ExecutePopList(edit, pickRows, static_cast<int>(pickRows.indexOf(current)), [rows, edit](QObject*, int index) {
      if (index < 0 || index >= rows->size()) return;
      edit->setText(rows->at(index));
      edit->setFocus();
      edit->selectAll();
    }, nullptr, false);
    return;
  }
  int row = -1;
  // In the grouped tree only the lines starting with "." are compared, by their tab field 2. An
  // empty field preselects nothing, and the loop stops at the first match.
  for (int i = 0; i < pickRows.size() && row < 0; ++i)
    if (pickRows[i].startsWith(u'.') && GetTabField(pickRows[i], 2) == current && !current.isEmpty()) row = i;
  ExecuteLPopList(edit, &pickRows, row, [rows, edit](QObject*, int index) {
    if (index < 0 || index >= rows->size()) return;
    edit->setText(GetTabField(rows->at(index), 2));
    edit->setFocus();
    edit->selectAll();
  }, nullptr, u'8');
}

// Fields are checked in the order given and the first one out of range ends the check, so the user
// gets one message at a time. Empty fields pass.
bool SearchAmountsFit(std::initializer_list<TEditEs*> fields) {
  for (TEditEs* field : fields)
    if (!field->text().isEmpty() && !AmountFits(field->AsFloat())) {
      ShowInfoMessage(AmountBeyondRangeMessage());
      field->setFocus();
      field->selectAll();
      return false;
    }
  return true;
}

bool FinishSearch(QDialog& dialog, const QString& rangeMessage, const std::function<int(TFileGrid* grid)>& read) {
  if (!rangeMessage.isEmpty()) {
    ShowInfoMessage(rangeMessage);
    return false;
  }
  const BulkEntryCalls& calls = BulkEntryServices();
  TActualFrame* frame = calls.ActualFrame ? calls.ActualFrame() : nullptr;
  // Without a data form or a register frame read is not called and the count stays 0, which ends
  // in the same message as a search without a match.
  const int found = DataForm != nullptr && frame != nullptr ? read(frame->Grid) : 0;
  if (found <= 0) {
    ShowInfoMessage(QStringLiteral("該当するデータは存在しませんでした。"));
    return false;
  }
  QApplication::processEvents();
  dialog.accept();
  return true;
}

}  // namespace nk
