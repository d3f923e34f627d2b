#pragma once
// TGroupSetForm: the group editor. Groups are texts shared by all lines; the editor sets their
// order, hides them from the pick lists (unchecked), adds, renames and deletes them and removes
// the ones no line uses (the rebuild). Nothing is stored before OK or a rebuild.
#include "entry/ListEditForm.h"

namespace nk {

// The row that stands in for an empty group list; never stored, changed, deleted or marked.
QString GroupPlaceholderRow(bool AfterDelete = false);
bool IsGroupPlaceholder(const QStringList& list);
// The row of a new group: one above the highest group number of the list.
QString NewGroupRow(const QStringList& list, const QString& text);
// The index of a row other than `except` whose text equals text, -1 when none.
int SameTextRow(const QStringList& list, const QString& text, int except);

}  // namespace nk

class TGroupSetForm : public TListEditForm {
  Q_OBJECT

 public:
  explicit TGroupSetForm(QWidget* AOwner = nullptr);
  ~TGroupSetForm() override;

  bool GroupModified = false;

  void FormShow();
  void AddMenuClick() override;
  void RepMenuClick() override;
  void DelMenuClick() override;
  void MakeBtnClick() override;
  void OKBtnClick() override;
  void HelpBtnClick() override;
  void CellChange() override;
  void PopupMenuEnable(int row) override;
  bool HasListLines() const override { return !nk::IsGroupPlaceholder(List); }
  void Moved() override { GroupModified = true; }
  int CheckMarkCheck(int Index);

 private:
  bool Store();
};

int ExecuteGroupSet();
