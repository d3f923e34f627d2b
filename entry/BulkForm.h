#pragma once
// TBulkForm: the two-page window the bulk dialogs share. A title band across the top, the
// parameter page (ParmPanel) with "次へ", and the read-only preview (GridPanel with Grid) with
// "戻る" and "OK"; "ヘルプ" and "キャンセル" on both. NextBtn and OKBtn take the same place.
// The caption is ProgramTitle. While the form works (Working) a second click does nothing.
//
// WriteRegisterLines hands lines appended to the register's grid to the data module one at a
// time, as the register does when the user leaves a line: a refused line stays unstored in the
// grid, the others are still written.
#include <QDialog>
#include <QString>
#include <QStringList>

#include "controls/EditEs.h"
#include "entry/BulkGrid.h"

class QLabel;
class QPushButton;
class QToolButton;
class TEditEs;

class TBulkForm : public QDialog {
  Q_OBJECT

 public:
  TBulkForm(QWidget* AOwner, const QString& Title, const QString& HelpTopic, int Width, int Height);

  QLabel* TitlePanel = nullptr;
  QWidget* ParmPanel = nullptr;
  QWidget* GridPanel = nullptr;
  TBulkGrid* Grid = nullptr;
  QPushButton* HelpBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* PrevBtn = nullptr;
  QPushButton* NextBtn = nullptr;
  QPushButton* OKBtn = nullptr;

  bool PreviewShown() const;
  void HelpBtnClick();

 protected:
  virtual void NextBtnClick() = 0;
  virtual void OKBtnClick() = 0;
  // Back to the parameter page, the focus on FirstField.
  virtual void PrevBtnClick();
  virtual QWidget* FirstField() const = 0;
  void ShowParmPage();
  void ShowPreviewPage();
  // Enables or disables the window while it stores.
  void SetWorking(bool on);
  bool Working = false;

  // The memo list of Key (a category, or "00000000" for the groups) as a pick list under Edit;
  // the chosen memo goes into Edit and the focus to Next.
  void PickNotes(TEditEs* Edit, const QString& Key, QWidget* Next);
  QStringList NotesList;
  // A field of the parameter page: a TEditEs at x, y, w wide, with its button when glyph >= 0
  // (0 list, 1 calendar, 2 calculator) placed right of it.
  TEditEs* AddEdit(QWidget* parent, int x, int y, int w, TEditType type, int maxLen, QToolButton** btn, int glyph);

 private:
  QString FHelpTopic;
};

namespace nk {

// Hands count lines of the register grid from firstRow on (two rows a line) to
// TDataForm.ActGridWrite (no start-date question) or, for budget lines, TDataForm.BudGridWrite,
// under a progress window with caption; each step shows the line's date. Returns the number
// of lines stored.
int WriteRegisterLines(QWidget* form, TFileGrid* grid, int firstRow, int count, const QString& caption, bool budget,
                       bool progressShown);

}  // namespace nk
