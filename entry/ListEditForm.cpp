/*
 * Builds and runs the common part of a list editor dialog: a check-list grid, its buttons and a
 * matching context menu. Clicks and menu choices lead to handlers that the derived form overrides,
 * while moving rows and tracking the selection are done here. List and the frame's SelectList are
 * parallel, so a row and its mark have to be inserted, removed and moved together. Grid rows and
 * list indexes are different numbers, and SelectedLine and SelectLine convert between them. After
 * InsertLine or RemoveLine the caller must call SelectRow or SelectLine, which redraw the frame.
 */
#include "entry/ListEditForm.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "controls/ShutGrid.h"
#include "entry/EntryDialog.h"
#include "platform/MessageDlg.h"
#include "store/Funcs.h"
#include "store/TypeDef.h"

namespace nk {

// The target `before` is a position counted while the row is still in the list, so a move down
// loses one when the row is taken out. In A B C D, from 1 and before 3 give index 2 (A C B D);
// from 2 and before 1 give index 1. A `before` equal to from or from + 1 leaves the order
// unchanged. An invalid from is returned untouched, while `before` is clamped to the list.
int MoveListRow(QStringList& list, std::vector<uint8_t>& marks, int from, int before) {
  if (from < 0 || from >= list.size()) return from;
  marks.resize(static_cast<size_t>(list.size()), 0);
  before = std::clamp(before, 0, static_cast<int>(list.size()));
  const int to = before > from ? before - 1 : before;
  const QString row = list.takeAt(from);
  const uint8_t mark = marks[static_cast<size_t>(from)];
  marks.erase(marks.begin() + from);
  list.insert(to, row);
  marks.insert(marks.begin() + to, mark);
  return to;
}

}  // namespace nk

TListEditForm::TListEditForm(QWidget* AOwner, const QString& header, const QString& gridName, int col0Width,
                             int gridRows, const QString& rebuildCaption)
    : QDialog(AOwner) {
  setWindowTitle(ProgramTitle);
  QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
  font.setPixelSize(12);
  setFont(font);
  const int frameWidth = col0Width + nk::kShutBarWidth + 2;
  const int buttonLeft = nk::kEntryMargin + frameWidth + 12;
  // Without a rebuild caption the button column needs only the width of an ordinary button.
  const int rebuildWidth = rebuildCaption.isEmpty() ? nk::kEntryButtonWidth : 120;
  const int width = buttonLeft + rebuildWidth + nk::kEntryMargin;
  HeaderPanel = nk::MakeEntryHeader(this, header, width);
  const int top = nk::kEntryHeaderHeight + 14;
  ListFrame = nk::MakeCheckListFrame(this, &List, gridName, col0Width, nk::kEntryMargin, top);
  ListFrame->CellButton = true;
  ListFrame->CellMovable = true;
  ListFrame->Grid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ListFrame->Grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) { PopupMenu1Popup(at); });
  // The callbacks run after construction, when the virtual calls reach the derived form's
  // overrides.
  ListFrame->OnCellClick = [this](QObject*) { RepMenuClick(); };
  ListFrame->OnCellChange = [this](QObject*) { CellChange(); };
  ListFrame->OnPosChange = [this](QObject*, int i1, int i2) { ListPosChange(i1, i2); };

  AddBtn = nk::MakeEntryButton(this, QStringLiteral("追加(&A)"), buttonLeft, top, "AddBtn");
  RepBtn = nk::MakeEntryButton(this, QStringLiteral("変更(&R)"), buttonLeft, top + 32, "RepBtn");
  DelBtn = nk::MakeEntryButton(this, QStringLiteral("削除(&D)"), buttonLeft, top + 64, "DelBtn");
  connect(AddBtn, &QPushButton::clicked, this, [this] { AddMenuClick(); });
  connect(RepBtn, &QPushButton::clicked, this, [this] { RepMenuClick(); });
  connect(DelBtn, &QPushButton::clicked, this, [this] { DelMenuClick(); });
  if (!rebuildCaption.isEmpty()) {
    MakeBtn = nk::MakeEntryButton(this, rebuildCaption, buttonLeft, top + 112, "MakeBtn");
    MakeBtn->resize(rebuildWidth, nk::kEntryButtonHeight);
    connect(MakeBtn, &QPushButton::clicked, this, [this] { MakeBtnClick(); });
  }
  const int frameBottom = top + gridRows * nk::kShutRowHeight + 2;
  const int buttons = frameBottom + 14;
  const int right = width - nk::kEntryMargin;
  HelpBtn = nk::MakeEntryButton(this, QStringLiteral("ヘルプ"), right - nk::kEntryButtonWidth, buttons, "HelpBtn");
  CancelBtn = nk::MakeEntryButton(this, QStringLiteral("キャンセル"), right - 2 * nk::kEntryButtonWidth - 6, buttons,
                                  "CancelBtn");
  OKBtn = nk::MakeEntryButton(this, QStringLiteral("OK"), right - 3 * nk::kEntryButtonWidth - 12, buttons, "OKBtn");
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpBtnClick(); });
  setFixedSize(width, buttons + nk::kEntryButtonHeight + 12);

  PopupMenu1 = new QMenu(this);
  AddMenu = PopupMenu1->addAction(QStringLiteral("追加(&A)"), this, [this] { AddMenuClick(); });
  RepMenu = PopupMenu1->addAction(QStringLiteral("変更(&R)"), this, [this] { RepMenuClick(); });
  DelMenu = PopupMenu1->addAction(QStringLiteral("削除(&D)"), this, [this] { DelMenuClick(); });
  QMenu* pos = PopupMenu1->addMenu(QStringLiteral("位置変更"));
  PosMenu = pos->menuAction();
  PosUpMenu = pos->addAction(QStringLiteral("行を上げる"), this, [this] { PosUpMenuClick(); });
  PosDownMenu = pos->addAction(QStringLiteral("行を下げる"), this, [this] { PosDownMenuClick(); });
  // MakeMenu is created only together with the rebuild button, so a derived form may use it only
  // if it passed a caption.
  if (MakeBtn != nullptr) {
    PopupMenu1->addSeparator();
    MakeMenu = PopupMenu1->addAction(rebuildCaption, this, [this] { MakeBtnClick(); });
  }
}

TListEditForm::~TListEditForm() = default;

// Escape and the Cancel button both end here, so callers get mrCancel instead of Qt's own Rejected
// code.
void TListEditForm::reject() { done(mrCancel); }

int TListEditForm::SelectedRow() const {
  return ListFrame->SelectCell.Grid() != nullptr ? ListFrame->SelectCell.Row() : -1;
}

int TListEditForm::SelectedLine() const {
  const int row = SelectedRow();
  return row >= 0 ? ListFrame->LineOfRow(row) : -1;
}

// Brings the marks to the length of List, new ones unchecked, so that a list index is valid in
// both. The reference is to the frame's own vector, and changes through it take effect there.
std::vector<uint8_t>& TListEditForm::Marks() {
  ListFrame->SelectList.resize(static_cast<size_t>(List.size()), 0);
  return ListFrame->SelectList;
}

// A row past the end becomes the last one: after deleting row 3 of three, row 3 turns into row 2.
// A title row, a negative row or one without a line clears the selection. CellChange is called
// either way, so the buttons follow.
void TListEditForm::SelectRow(int row) {
  ListFrame->FrameReshow();
  const int last = static_cast<int>(ListFrame->IndexList.size()) - 1;
  row = std::min(row, last);
  if (row < ListFrame->Grid->FixedRows() || ListFrame->LineOfRow(row) < 0) {
    ListFrame->ClearSelection();
    CellChange();
    return;
  }
  ListFrame->SelectCell.SetCell(ListFrame->Grid, 0, row, GetTabField(List.at(ListFrame->LineOfRow(row)), 1));
  ListFrame->Grid->MoveTo(0, row);
  ListFrame->Grid->InvalidateGrid();
  CellChange();
}

void TListEditForm::SelectLine(int index) {
  // IndexList must match the changed List before it is searched for the index.
  ListFrame->FrameReshow();
  for (size_t r = 0; r < ListFrame->IndexList.size(); ++r)
    if (ListFrame->IndexList[r] == index) {
      SelectRow(static_cast<int>(r));
      return;
    }
  SelectRow(-1);
}

void TListEditForm::InsertLine(int at, const QString& row, uint8_t mark) {
  // Marks() has to run before List grows. Called afterwards, it would already add a mark at the
  // end, and the insert below would leave one too many.
  std::vector<uint8_t>& marks = Marks();
  at = std::clamp(at, 0, static_cast<int>(List.size()));
  List.insert(at, row);
  marks.insert(marks.begin() + at, mark);
}

void TListEditForm::RemoveLine(int index) {
  if (index < 0 || index >= List.size()) return;
  // Here too the marks are fitted first; after the removal the resize would cut off the last mark
  // and the erase would take a second one.
  std::vector<uint8_t>& marks = Marks();
  List.removeAt(index);
  marks.erase(marks.begin() + index);
}

void TListEditForm::ListPosChange(int Index1, int Index2) {
  const int to = nk::MoveListRow(List, Marks(), Index1, Index2);
  // The selection follows the moved row to its new index, and Moved() then lets the derived form
  // note the change.
  SelectLine(to);
  Moved();
}

void TListEditForm::PosUpMenuClick() {
  const int index = SelectedLine();
  if (index > 0) ListPosChange(index, index - 1);
}

void TListEditForm::PosDownMenuClick() {
  const int index = SelectedLine();
  // The target is index + 2 because it is counted before the row is taken out: index 1 with target
  // 3 ends at 2, whereas index + 1 would not move it.
  if (index >= 0 && index + 1 < List.size()) ListPosChange(index, index + 2);
}

void TListEditForm::PopupMenu1Popup(const QPoint& at) {
  int col = -1, row = -1;
  ListFrame->Grid->MouseToCell(at.x(), at.y(), col, row);
  if (col >= 0 && row >= ListFrame->Grid->FixedRows() && ListFrame->LineOfRow(row) >= 0 && HasListLines()) SelectRow(row);
  else row = -1;
  PopupMenuEnable(row);
  // This reads the state that PopupMenuEnable has just set, so it must come after it.
  PosMenu->setEnabled(PosUpMenu->isEnabled() || PosDownMenu->isEnabled());
  PopupMenu1->popup(ListFrame->Grid->viewport()->mapToGlobal(at));
}
