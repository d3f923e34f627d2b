#pragma once
// TNotesSetForm: the memo editor. Memos are short texts filed per category (trade memos under
// "運用取引"); the editor sets their order within their category, hides them from the pick
// lists, adds, renames and deletes them and removes the ones no line uses (the rebuild). A memo
// deleted while lines still use it is kept as deleted (DeleteList) so those lines keep their text.
#include "entry/ListEditForm.h"

namespace nk {

// The number of a new memo with text of category cat: the number of a deleted memo of that text
// (taken out of deleted), else one above the highest of the category in both lists.
QString NewMemoNumber(const QStringList& list, QStringList& deleted, const QString& cat, const QString& text);
// True for a memo row of the editor's list (a category row begins with "+" or "-").
inline bool IsMemoRow(const QString& row) { return row.startsWith(u'.'); }

}  // namespace nk

class TNotesSetForm : public TListEditForm {
  Q_OBJECT

 public:
  explicit TNotesSetForm(QWidget* AOwner = nullptr);
  ~TNotesSetForm() override;

  QStringList DeleteList;
  bool NotesModified = false;

  void FormShow();
  void AddMenuClick() override;
  void RepMenuClick() override;
  void DelMenuClick() override;
  void MakeBtnClick() override;
  void OKBtnClick() override;
  void HelpBtnClick() override;
  void CellChange() override;
  void PopupMenuEnable(int row) override;
  void Moved() override { NotesModified = true; }

 private:
  bool AddAllowed(int index) const;
  int SameMemoRow(const QString& cat, const QString& text, int except) const;
  void Store();
};

int ExecuteNotesSet();
