#pragma once
// The frame of the list editors of this folder (groups, memos, balance-trend graphs): a header,
// a check-list of rows that can be added, changed, deleted, moved and marked, the buttons beside
// it and the list's pop-up menu. Each editor supplies its rules; the moves, the marks that
// travel with the rows and the selection are kept here once.
#include <QDialog>
#include <QStringList>

#include <cstdint>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class TShutGridFrame;

namespace nk {

// Moves row from to stand before the row that was at before (the list's end when before is the
// count), carrying its mark along; returns the row's new index.
int MoveListRow(QStringList& list, std::vector<uint8_t>& marks, int from, int before);

}  // namespace nk

class TListEditForm : public QDialog {
  Q_OBJECT

 public:
  TListEditForm(QWidget* AOwner, const QString& header, const QString& gridName, int col0Width, int gridRows,
                const QString& rebuildCaption);
  ~TListEditForm() override;
  // Esc ends the dialog as its Cancel button does (mrCancel).
  void reject() override;

  QLabel* HeaderPanel = nullptr;
  TShutGridFrame* ListFrame = nullptr;
  QPushButton* AddBtn = nullptr;
  QPushButton* RepBtn = nullptr;
  QPushButton* DelBtn = nullptr;
  QPushButton* MakeBtn = nullptr;   // null without a rebuild
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* HelpBtn = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QAction* AddMenu = nullptr;
  QAction* RepMenu = nullptr;
  QAction* DelMenu = nullptr;
  QAction* PosMenu = nullptr;       // "位置変更"
  QAction* PosUpMenu = nullptr;     // "行を上げる"
  QAction* PosDownMenu = nullptr;   // "行を下げる"
  QAction* MakeMenu = nullptr;
  QStringList List;                 // the rows the frame shows

  // The list index of the selected row and its grid row; -1 when none.
  int SelectedLine() const;
  int SelectedRow() const;
  // Selects the grid row (clamped to the rows there are) or the row of a list index.
  void SelectRow(int row);
  void SelectLine(int index);
  std::vector<uint8_t>& Marks();
  void InsertLine(int at, const QString& row, uint8_t mark);
  void RemoveLine(int index);
  // Moves a row (menu or drag), selects it and reports the change.
  void ListPosChange(int Index1, int Index2);
  void PosUpMenuClick();
  void PosDownMenuClick();

 protected:
  virtual void AddMenuClick() = 0;
  virtual void RepMenuClick() = 0;
  virtual void DelMenuClick() = 0;
  virtual void MakeBtnClick() {}
  virtual void OKBtnClick() = 0;
  virtual void HelpBtnClick() {}
  virtual void CellChange() = 0;
  // Enables the items for a menu opened over grid row `row` (-1: not over a row).
  virtual void PopupMenuEnable(int row) = 0;
  // False while the list shows only its placeholder line ("not registered yet"): a right click
  // then selects nothing, so the placeholder is never highlighted.
  virtual bool HasListLines() const { return true; }
  // A row moved (menu or drag).
  virtual void Moved() = 0;
  void PopupMenu1Popup(const QPoint& at);
};
