/*
 * Edits the list of group names in memory and writes it back as a whole. FormShow loads rows made
 * of ".2", a six-digit number, a tab and the text, together with check marks that run parallel to
 * them. The add, change and delete handlers alter this list and set GroupModified; when that flag
 * is set, OK and the rebuild call Store. An empty list is shown as one placeholder row numbered
 * zero, and the handlers test for it before they treat a row as a group.
 */
#include "entry/GroupSet.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>

#include "controls/HelpDisp.h"
#include "controls/ShutGrid.h"
#include "data/Journal.h"
#include "data/Notes.h"
#include "entry/NameSet.h"
#include "platform/MessageDlg.h"
#include "store/Data.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"

namespace {

// The list's fixed width; this platform's Japanese fonts run wider than the ones it was laid out
// for, so the placeholder's end, like a long group name, is cut at the column's edge.
constexpr int kColumnWidth = 248;
constexpr int kGridRows = 14;

QString RowText(const QString& row) { return GetTabField(row, 2); }

}  // namespace

namespace nk {

QString GroupPlaceholderRow(bool AfterDelete) {
  // The row that replaces the last deleted group stands one blank further in than the one an
  // empty list opens with.
  return AfterDelete ? QStringLiteral(".2000000\t -まだグループは登録されていません-")
                     : QStringLiteral(".2000000\t-まだグループは登録されていません-");
}

// Number zero marks the placeholder, so both wordings match. NewGroupRow starts at 1 and does not
// produce it.
bool IsGroupPlaceholder(const QStringList& list) { return list.size() == 1 && list.at(0).startsWith(u".2000000"); }

// The order of the rows does not matter: with 000007 above 000002 the new row starts ".2000008",
// and an empty list gives ".2000001".
QString NewGroupRow(const QStringList& list, const QString& text) {
  int highest = 0;
  for (const QString& row : list) highest = std::max(highest, row.mid(2, 6).toInt());
  return QStringLiteral(".2") + QStringLiteral("%1").arg(highest + 1, 6, 10, QLatin1Char('0')) + u'\t' + text;
}

// The comparison is exact, so names that differ only in case count as different. Passing -1 for
// except leaves no row out.
int SameTextRow(const QStringList& list, const QString& text, int except) {
  for (int i = 0; i < list.size(); ++i)
    if (i != except && list.at(i).startsWith(u'.') && GetTabField(list.at(i), 2) == text) return i;
  return -1;
}

}  // namespace nk

TGroupSetForm::TGroupSetForm(QWidget* AOwner)
    : TListEditForm(AOwner, QStringLiteral("グループの編集"), QStringLiteral("Group"), kColumnWidth, kGridRows,
                    QStringLiteral("グループの再構築")) {
  setObjectName(QStringLiteral("GroupSetForm"));
  ListFrame->TitleList = {QStringLiteral("グループ"), QString()};
  ListFrame->MoveKeyLen = 0;
  ListFrame->OnCheckMarkCheck = [this](QObject*, int index) { return CheckMarkCheck(index); };
}

TGroupSetForm::~TGroupSetForm() = default;

void TGroupSetForm::FormShow() {
  if (DataForm != nullptr) DataForm->GroupSetRead(List);
  const bool groups = !List.isEmpty();
  if (!groups) List = QStringList{nk::GroupPlaceholderRow()};
  std::vector<uint8_t>& marks = Marks();
  // A rebuild runs this again on the same form, so marks from the earlier load are zeroed before
  // the shown groups get their 1.
  std::fill(marks.begin(), marks.end(), 0);
  if (groups && DataForm != nullptr) {
    nk::OpenedTable open(*DataForm->NotesTable, 2);
    for (int i = 0; i < List.size(); ++i)
      if (DataForm->IsNotesShow(nk::kGroupCode, List.at(i).mid(2, 6))) marks[static_cast<size_t>(i)] = 1;
  }
  ListFrame->FrameInit(kGridRows);
  SelectRow(1);
  GroupModified = false;
  ListFrame->Grid->setFocus();
}

void TGroupSetForm::CellChange() {
  const bool groupRow = SelectedRow() > 0 && !nk::IsGroupPlaceholder(List);
  AddBtn->setEnabled(true);
  RepBtn->setEnabled(groupRow);
  DelBtn->setEnabled(groupRow);
}

void TGroupSetForm::PopupMenuEnable(int row) {
  AddMenu->setEnabled(true);
  MakeMenu->setEnabled(true);
  const bool over = row > 0 && !nk::IsGroupPlaceholder(List);
  RepMenu->setEnabled(over);
  DelMenu->setEnabled(over);
  // Row 1 holds the first group and cannot go up. With three groups IndexList has four entries, so
  // row 3 is the last and cannot go down.
  PosUpMenu->setEnabled(over && row > 1);
  PosDownMenu->setEnabled(over && row < static_cast<int>(ListFrame->IndexList.size()) - 1);
}

int TGroupSetForm::CheckMarkCheck(int Index) {
  // The placeholder's mark is put back to 0 and does not count as a change.
  if (nk::IsGroupPlaceholder(List)) Marks()[static_cast<size_t>(Index)] = 0;
  else GroupModified = true;
  return 1;  // no propagation: groups have no rows below them
}

void TGroupSetForm::AddMenuClick() {
  QString text;
  if (ExecuteNameSet(QStringLiteral("Group"), emAdd, text) != mrOk) return;
  const bool placeholder = nk::IsGroupPlaceholder(List);
  if (!placeholder && nk::SameTextRow(List, text, -1) >= 0) {
    ShowInfoMessage(QStringLiteral("同じグループ名のデータが登録済みです。"));
    return;
  }
  // The placeholder has to go before the insert: with a second row in the list IsGroupPlaceholder
  // would no longer recognise it.
  if (placeholder) {
    List.clear();
    Marks().clear();
  }
  const int selected = SelectedLine();
  // The new group goes below the selected one, or to the end when nothing is selected.
  const int at = placeholder ? 0 : (selected >= 0 ? selected + 1 : static_cast<int>(List.size()));
  InsertLine(at, nk::NewGroupRow(List, text), 1);
  SelectLine(at);
  GroupModified = true;
}

void TGroupSetForm::RepMenuClick() {
  const int index = SelectedLine();
  if (index < 0 || SelectedRow() <= 0 || nk::IsGroupPlaceholder(List)) return;
  QString text = RowText(List.at(index));
  if (ExecuteNameSet(QStringLiteral("Group"), emRep, text) != mrOk) return;
  // The row itself is left out, so confirming an unchanged name is not reported as a duplicate.
  if (nk::SameTextRow(List, text, index) >= 0) {
    ShowInfoMessage(QStringLiteral("同じグループ名のデータが登録済みです。"));
    return;
  }
  // Only the text is replaced. The first field holds the number by which the data module is asked
  // about the group, so it must stay.
  List[index] = GetTabField(List.at(index), 1) + u'\t' + text;
  ListFrame->FrameReshow();
  GroupModified = true;
}

void TGroupSetForm::DelMenuClick() {
  const int index = SelectedLine();
  const int row = SelectedRow();
  if (index < 0 || row <= 0 || nk::IsGroupPlaceholder(List)) return;
  if (DataForm != nullptr && DataForm->GroupExist(List.at(index).mid(2, 6))) {
    ShowInfoMessage(QStringLiteral("このグループはアクチュアルデータデータで使用されているため、削除できません。\r\r"
                                   "アクチュアルデータのグループの指定を解除してから削除してください。"));
    return;
  }
  QString text = RowText(List.at(index));
  if (ExecuteNameSet(QStringLiteral("Group"), emDel, text) != mrOk) return;
  RemoveLine(index);
  if (List.isEmpty()) InsertLine(0, nk::GroupPlaceholderRow(true), 0);
  // Keeping the row number selects the group that moved up into the gap; SelectRow falls back to
  // the last row.
  SelectRow(row);
  GroupModified = true;
}

bool TGroupSetForm::Store() {
  if (DataForm == nullptr) return false;
  setEnabled(false);
  // A list emptied by deletions arrives here as the placeholder, which must not be written as a
  // group.
  if (nk::IsGroupPlaceholder(List)) DataForm->GroupDeleteAll();
  else DataForm->GroupWrite(List, Marks());
  setEnabled(true);
  DataChanged = true;
  return true;
}

void TGroupSetForm::OKBtnClick() {
  if (GroupModified) Store();
  done(mrOk);
}

void TGroupSetForm::MakeBtnClick() {
  if (MessageDlg(QStringLiteral("未使用のグループを削除します。削除後はもとに戻すことはできません。\r\r実行してもいいですか？"),
                 mtWarning, mbOKCancel) != mrOk)
    return;
  {
    nk::MainWindowDisabler disabled;
    // Pending edits are stored first because FormShow reloads the list and would drop them. They
    // stay stored even if the dialog is cancelled afterwards.
    if (GroupModified) Store();
    if (DataForm != nullptr) {
      DataForm->NotesClear(2);
      DataForm->NotesReorder(2);
    }
  }
  DataChanged = true;
  FormShow();
}

void TGroupSetForm::HelpBtnClick() { ExecuteHelpDisp(QStringLiteral("h59"), this); }

int ExecuteGroupSet() {
  int result = mrCancel;
  {
    // The inner block destroys the form before the waiting events are processed.
    TGroupSetForm form(nk::LifecycleLinks().MainWindow);
    form.FormShow();
    result = form.exec();
  }
  QApplication::processEvents();
  return result;
}
