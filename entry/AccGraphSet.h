#pragma once
// TAccGraphSetForm: the list of the money viewer's balance-trend graphs: add, change, delete and
// order them, mark the one shown and set the height of the graph panel. Changes stay in the
// dialog's copy until OK (the height is stored at once and kept on Cancel).
//
// Copy rows: ".21" + a four-digit serial, TAB, title, TAB, member codes; with no graph the one
// placeholder row ".200000", TAB, "          ---- 未定義 ----", never stored, changed or marked.
#include <QStringList>

#include "entry/ListEditForm.h"

class QSlider;

namespace nk {

constexpr int kAccGraphMinHeight = 40;

QString AccGraphPlaceholderRow();
bool IsAccGraphPlaceholder(const QStringList& list);
// The dialog's copy of AccGraphList (or the placeholder) and back: the rows less their key
// field, and the index of the marked row (-1 when none or only the placeholder).
QStringList AccGraphCopyRows(const QStringList& graphs);
QStringList AccGraphListOf(const QStringList& copy, const std::vector<uint8_t>& marks, int& index);
// The height bar's range for the room the viewer leaves: minimum 40, maximum at least 40.
int AccGraphHeightMax(int room);

}  // namespace nk

class TAccGraphSetForm : public TListEditForm {
  Q_OBJECT

 public:
  explicit TAccGraphSetForm(QWidget* AOwner = nullptr);
  ~TAccGraphSetForm() override;

  QSlider* AccGraphHeightBar = nullptr;
  bool GraphMode = false;
  int GraphIndex = -1;
  bool AccGraphModified = false;

  void FormShow();
  void AddMenuClick() override;
  void RepMenuClick() override;
  void DelMenuClick() override;
  void OKBtnClick() override;
  void HelpBtnClick() override;
  void CellChange() override;
  void PopupMenuEnable(int row) override;
  bool HasListLines() const override { return !nk::IsAccGraphPlaceholder(List); }
  void Moved() override { AccGraphModified = true; }
  int CheckMarkCheck(int Index);
  void AccGraphHeightBarChange(int position);

 private:
  int NextSerial() const;
};

int ExecuteAccGraphSet(bool& GraphMode, int& GraphIndex);
