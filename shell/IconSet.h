#pragma once
// The tool-bar layout dialog: the speed bar's twelve controls as icons, dragged within the
// tool-bar row, into the storage row below it (hidden) and back, or moved by a pop-up menu. OK
// writes IconCount 12 and IconIndex1..12 into [SYSTEM] of the work folder's "Nokaru.BTF" and
// marks the data set changed; Cancel writes nothing.
//
// Geometry: slot s (1-based) of either row lies at left 61 + 48 (s - 1); the tool-bar row at top
// 88, the storage row at top 216. A drop counts for the storage row when the icon's top is 137 or
// more.
#include <QDialog>
#include <QImage>
#include <QPoint>

#include <array>

#include "shell/SpeedBar.h"

class QLabel;
class QMenu;
class QAction;
class QPushButton;
class TPaintBoxEs;

namespace nk {

constexpr int kIconBoxSize = 41;
constexpr int kIconSlotLeft = 61;
constexpr int kIconSlotStep = 48;
constexpr int kToolRowTop = 88;
constexpr int kStorageRowTop = 216;
constexpr int kStorageRowFrom = 137;  // a dropped icon whose top is here or lower goes to storage

// Top-left of an icon at position p (1..12 tool-bar row, 101.. storage row).
QPoint IconPlace(int position);
// Icons in the tool-bar row and in the storage row, leaving out control `except` (0: none).
int ToolRowCount(const IconIndexSet& index, int except = 0);
int StorageRowCount(const IconIndexSet& index, int except = 0);
// The position an icon of control k (1..12) takes when dropped with its top-left at `drop`.
int DropPosition(const IconIndexSet& index, int k, QPoint drop);
// The layout after control k moved to position c: the rest of its old row closes up, the rest of
// the new row makes room.
IconIndexSet MovedIcon(IconIndexSet index, int k, int c);

// The storage row renumbered 101, 102, ... in the order of its positions (the bar accepts any
// hidden position of 100 or more; the dialog's rows run without gaps).
IconIndexSet CompactStorageRow(IconIndexSet index);

// Which items of the icon pop-up menu are enabled for control k.
struct IconMenuState {
  bool show = false;   // "表示する": it is in the storage row
  bool hide = false;   // "表示しない": it is in the tool-bar row
  bool right = false;  // "右に移す": not the last of its row
  bool left = false;   // "左に移す": not the first of its row
};
IconMenuState IconMenuFor(const IconIndexSet& index, int k);

}  // namespace nk

class TIconSetForm : public QDialog {
  Q_OBJECT

 public:
  explicit TIconSetForm(QWidget* parent = nullptr);

  // The layout being edited (IconIndex of control k at [k - 1]).
  const nk::IconIndexSet& Layout() const { return IconIndex; }
  TPaintBoxEs* Icon(int k) const { return IconPanel[k - 1]; }
  QWidget* Dummy(int slot) const;
  QMenu* PopMenu() const { return IconPopMenu; }

  QPushButton* OkBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* HelpBtn = nullptr;
  QPushButton* DefaultBtn = nullptr;
  QMenu* IconPopMenu = nullptr;
  QAction* ShowPopMenu = nullptr;
  QAction* HidePopMenu = nullptr;
  QAction* RightPopMenu = nullptr;
  QAction* LeftPopMenu = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormCreate();
  void PlaceIcons();
  void MoveIcon(int k, int c);
  void DefaultBtnClick();
  void OkBtnClick();
  void HelpBtnClick();
  void IconPanelMouseDown(int k, int button, QPoint point);
  void IconPanelMouseMove(int k, QPoint point);
  void IconPanelMouseUp(int k);
  void IconPanelPaint(int k);
  void DummyPanelPaint(QWidget* box);
  void IconPopMenuClick(QAction* item);

  nk::IconIndexSet IconIndex{};
  std::array<QImage, 12> IconBitmap;
  std::array<QString, 12> IconCaption;
  std::array<TPaintBoxEs*, 12> IconPanel{};
  QImage DummyBitmap;
  std::array<TPaintBoxEs*, 12> DummyPanel{};
  bool IsMouseDown = false;
  QPoint MouseDownPoint;
  int PopIcon = 0;  // the control whose pop-up menu is open
};

// Makes the dialog over the main window, shows it modally and returns 1 (OK) or 2 (Cancel).
int ExecuteIconSet();
