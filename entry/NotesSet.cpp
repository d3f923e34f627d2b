/*
 * Edits the memo list as text rows with a parallel vector of check marks, one per row at the same
 * index. FormShow loads the live and the deleted memos from DataForm and works out the marks. The
 * menu handlers then change only List, the marks and DeleteList in memory and set NotesModified.
 * Data is written in Store, which OKBtnClick calls for a modified list and MakeBtnClick calls
 * before its rebuild.
 */
#include "entry/NotesSet.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>

#include "controls/HelpDisp.h"
#include "controls/ProgBar.h"
#include "controls/ShutGrid.h"
#include "data/Journal.h"
#include "entry/NameSet.h"
#include "platform/MessageDlg.h"
#include "store/Data.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"

namespace {

constexpr int kColumnWidth = 368;
constexpr int kGridRows = 16;
constexpr int kProgressFrom = 500;

// Row layout: character 0 is the kind, 1 the level digit, 2 to 9 the category, 10 to 15 the memo
// number, then a tab and the text. In ".2ABCDEFGH000012" the category is "ABCDEFGH" and the number
// "000012". NumberOf cuts from the first tab field, so it can't run into the text.
QString CategoryOf(const QString& row) { return row.mid(2, 8); }
QString NumberOf(const QString& row) { return GetTabField(row, 1).mid(10, 6); }
QChar LevelOf(const QString& row) { return row.size() > 1 ? row.at(1) : QChar(u'0'); }

}  // namespace

namespace nk {

QString NewMemoNumber(const QStringList& list, QStringList& deleted, const QString& cat, const QString& text) {
  for (int i = 0; i < deleted.size(); ++i)
    if (CategoryOf(deleted[i]) == cat && GetTabField(deleted[i], 2) == text) {
      // Taking the old number back joins the new memo to lines that still carry it. The row leaves
      // the deleted list, so the memo isn't held as live and deleted at once.
      const QString number = NumberOf(deleted[i]);
      deleted.removeAt(i);
      return number;
    }
  // Deleted memos count too: lines may still use their numbers, and a new memo with such a number
  // would change what those lines show.
  int highest = 0;
  for (const QStringList* l : {&list, static_cast<const QStringList*>(&deleted)})
    for (const QString& row : *l)
      if (IsMemoRow(row) && CategoryOf(row) == cat) highest = std::max(highest, NumberOf(row).toInt());
  // Padded with zeros to six digits: a highest number of 12 gives "000013", and a category without
  // memos starts at "000001".
  return QStringLiteral("%1").arg(highest + 1, 6, 10, QLatin1Char('0'));
}

}  // namespace nk

TNotesSetForm::TNotesSetForm(QWidget* AOwner)
    : TListEditForm(AOwner, QStringLiteral("メモデータの編集"), QStringLiteral("Notes"), kColumnWidth, kGridRows,
                    QStringLiteral("メモの再構築")) {
  setObjectName(QStringLiteral("NotesSetForm"));
  // No column title: the list has no title row, its first row is grid row 0.
  ListFrame->TitleList = {QString(), QString()};
  ListFrame->Grid->SetFixedRows(0);
  ListFrame->MoveKeyLen = 8;
  // A changed check mark counts as an edit, so OK writes the list even when no text was touched.
  ListFrame->OnCheckMarkCheck = [this](QObject*, int) {
    NotesModified = true;
    return 0;
  };
}

TNotesSetForm::~TNotesSetForm() = default;

void TNotesSetForm::FormShow() {
  List.clear();
  DeleteList.clear();
  if (DataForm != nullptr) {
    DataForm->NotesSetRead(List);
    DataForm->NotesDelRead(DeleteList);
  }
  std::vector<uint8_t>& marks = Marks();
  std::fill(marks.begin(), marks.end(), 0);
  const bool progress = List.size() >= kProgressFrom;
  if (progress) ProgBarOpen(this, QStringLiteral("メモデータを読み込んでいます。"), static_cast<int>(List.size()), 1, false);
  // Level 1 rows are marked and the mark is passed on by PropagateCheck. A row that already has a
  // mark from an earlier pass is left alone.
  for (int i = 0; i < List.size(); ++i)
    if (LevelOf(List[i]) == u'1' && marks[static_cast<size_t>(i)] == 0) {
      marks[static_cast<size_t>(i)] = 1;
      nk::PropagateCheck(List, marks, i);
    }
  if (DataForm != nullptr) {
    nk::OpenedTable open(*DataForm->NotesTable, 2);
    for (int i = 0; i < List.size(); ++i) {
      if (progress) ProgBarStep(QString(), 1, false);
      // Category rows and memos that IsNotesShow reports as shown keep their mark; only the
      // remaining memos are toggled, with the change passed on through the tree.
      if (!nk::IsMemoRow(List[i]) || DataForm->IsNotesShow(CategoryOf(List[i]), NumberOf(List[i]))) continue;
      marks[static_cast<size_t>(i)] = nk::ToggledCheckState(marks[static_cast<size_t>(i)]);
      nk::PropagateCheck(List, marks, i);
    }
  }
  if (progress) ProgBarClose();
  ListFrame->FrameInit(kGridRows);
  SelectRow(0);
  // Loading is not an edit. The flag is cleared once list and marks are filled, so OK right after
  // opening writes nothing.
  NotesModified = false;
  ListFrame->Grid->setFocus();
}

// A memo row always accepts a new memo beside it. A category row does so only when the next row is
// not a deeper category: "+1" followed by "+2" refuses, while "+1" followed by a memo, another
// "+1" or the end of the list accepts. No selection (-1) refuses.
bool TNotesSetForm::AddAllowed(int index) const {
  if (index < 0) return false;
  const QString& row = List.at(index);
  if (nk::IsMemoRow(row)) return true;
  return !(index + 1 < List.size() && !nk::IsMemoRow(List.at(index + 1)) && LevelOf(List.at(index + 1)) > LevelOf(row));
}

void TNotesSetForm::CellChange() {
  const int index = SelectedLine();
  const bool memo = index >= 0 && nk::IsMemoRow(List.at(index));
  AddBtn->setEnabled(AddAllowed(index));
  RepBtn->setEnabled(memo);
  DelBtn->setEnabled(memo);
}

void TNotesSetForm::PopupMenuEnable(int row) {
  MakeMenu->setEnabled(true);
  const int first = ListFrame->Grid->FixedRows();
  const int index = row >= first ? ListFrame->LineOfRow(row) : -1;
  const bool memo = index >= 0 && nk::IsMemoRow(List.at(index));
  AddMenu->setEnabled(AddAllowed(index));
  RepMenu->setEnabled(memo);
  DelMenu->setEnabled(memo);
  // Moving needs a memo as direct neighbour in List, so a memo can't be moved past its category
  // row. The first possible target is two rows below the first, since a category and another memo
  // must stand above it.
  PosUpMenu->setEnabled(memo && row >= first + 2 && index > 0 && nk::IsMemoRow(List.at(index - 1)));
  PosDownMenu->setEnabled(memo && index + 1 < List.size() && nk::IsMemoRow(List.at(index + 1)));
}

// The text is compared exactly and within one category, so two categories may hold the same text.
// A rename passes its own row as except; an add passes -1, which excludes nothing.
int TNotesSetForm::SameMemoRow(const QString& cat, const QString& text, int except) const {
  for (int i = 0; i < List.size(); ++i)
    if (i != except && nk::IsMemoRow(List[i]) && CategoryOf(List[i]) == cat && GetTabField(List[i], 2) == text) return i;
  return -1;
}

void TNotesSetForm::AddMenuClick() {
  const int index = SelectedLine();
  if (!AddAllowed(index)) return;
  QString text;
  if (ExecuteNameSet(QStringLiteral("Notes"), emAdd, text) != mrOk) return;
  // This refers into List, so category and level are copied out of it before rows are changed or
  // inserted below.
  const QString& selected = List.at(index);
  const QString cat = CategoryOf(selected);
  if (SameMemoRow(cat, text, -1) >= 0) {
    ShowInfoMessage(QStringLiteral("同じ名称のデータが登録済みです。"));
    return;
  }
  int catRow = index;
  while (catRow > 0 && nk::IsMemoRow(List.at(catRow))) --catRow;
  // Beside a memo the level is the same; directly under a category it is the next digit, so '1'
  // gives '2'.
  const QChar level = nk::IsMemoRow(selected) ? LevelOf(selected) : QChar(LevelOf(selected).unicode() + 1);
  // Called only after the dialog and the duplicate check have passed, because it may take a row
  // out of DeleteList.
  const QString number = nk::NewMemoNumber(List, DeleteList, cat, text);
  const uint8_t catMark = Marks()[static_cast<size_t>(catRow)];
  if (List[catRow].startsWith(u'+')) List[catRow][0] = u'-';  // the new memo shows
  // The row goes in directly below the selected one, with a starting mark chosen from its
  // category's mark. PropagateCheck needs the row in place, so it runs afterwards.
  InsertLine(index + 1, QStringLiteral(".") + level + cat + number + u'\t' + text, catMark == 1 || catMark == 2 ? 2 : 1);
  nk::PropagateCheck(List, Marks(), index + 1);
  SelectLine(index + 1);
  NotesModified = true;
}

void TNotesSetForm::RepMenuClick() {
  const int index = SelectedLine();
  if (index < 0 || !nk::IsMemoRow(List.at(index))) return;
  QString text = GetTabField(List.at(index), 2);
  if (ExecuteNameSet(QStringLiteral("Notes"), emRep, text) != mrOk) return;
  if (SameMemoRow(CategoryOf(List.at(index)), text, index) >= 0) {
    ShowInfoMessage(QStringLiteral("同じ名称のデータが登録済みです。"));
    return;
  }
  // The first field is kept whole, so level, category and number survive and only the text
  // changes.
  List[index] = GetTabField(List.at(index), 1) + u'\t' + text;
  ListFrame->FrameReshow();
  NotesModified = true;
}

void TNotesSetForm::DelMenuClick() {
  const int index = SelectedLine();
  // The grid row is remembered before the removal, so the selection lands on what moves up into
  // its place.
  const int row = SelectedRow();
  if (index < 0 || !nk::IsMemoRow(List.at(index))) return;
  QString text = GetTabField(List.at(index), 2);
  if (ExecuteNameSet(QStringLiteral("Notes"), emDel, text) != mrOk) return;
  const QString memo = List.at(index);
  if (DataForm != nullptr && DataForm->NotesExist(CategoryOf(memo), NumberOf(memo))) DeleteList << memo;
  RemoveLine(index);
  SelectRow(row);
  NotesModified = true;
}

void TNotesSetForm::Store() {
  if (DataForm == nullptr) return;
  // The window takes no input during the write, so List and the marks can't be edited midway.
  setEnabled(false);
  DataForm->NotesWrite(List, Marks(), DeleteList);
  setEnabled(true);
  DataChanged = true;
}

void TNotesSetForm::OKBtnClick() {
  if (NotesModified) Store();
  done(mrOk);
}

void TNotesSetForm::MakeBtnClick() {
  if (MessageDlg(QStringLiteral("未使用のメモを削除します。削除後はもとに戻すことはできません。\r\r実行してもいいですか？"),
                 mtWarning, mbOKCancel) != mrOk)
    return;
  {
    nk::MainWindowDisabler disabled;
    // Pending edits are written first, so that clearing and reordering work on the list as the
    // user sees it. They stay written even if the dialog is cancelled afterwards.
    if (NotesModified) Store();
    if (DataForm != nullptr) {
      DataForm->NotesClear(1);
      DataForm->NotesReorder(1);
    }
  }
  DataChanged = true;
  // The rebuild changed the stored memos, so the list is read again; this also clears
  // NotesModified.
  FormShow();
}

void TNotesSetForm::HelpBtnClick() { ExecuteHelpDisp(QStringLiteral("h58"), this); }

int ExecuteNotesSet() {
  int result = mrCancel;
  {
    TNotesSetForm form(nk::LifecycleLinks().MainWindow);
    form.FormShow();
    result = form.exec();
  }
  QApplication::processEvents();
  return result;
}
