#pragma once
// The currency list: adds, changes and deletes currencies through the currency dialog, reorders
// them and opens the rate dialogs for the selected currency. It edits a copy of MTypeList and
// writes it back on OK or before a rate dialog opens.
//
// Lines of the copy: "." + "2" + class + the currency row; class "0" for the base currency, "1"
// for every other one. Lines move only among lines of their class (the frame's move key is the
// class character), so the base currency keeps its place at the top.
//
// Deleting a currency keeps its code until the list is stored: only then are its rates deleted,
// so Cancel brings back both the currency and its rates, and a code given out again starts
// without rates.
#include <QStringList>

#include "invest/RateListForm.h"

class QAction;
class QPushButton;

namespace nk {

// The copy's line of a currency row.
QString MTypeSetLine(const QString& row);
// The code of a copy line (characters 4 and 5).
QString MTypeSetCode(const QString& line);
// The code a new currency gets: the largest code of the copy + 1, two digits. Empty when "99"
// is taken: a third digit does not fit the key, and wrapping round would give "00", the base
// currency.
QString NextMTypeCode(const QStringList& lines);

// What the list's commands may do for the selected line (-1: none).
struct MTypeSetEnabling {
  bool rep = false;      // change the currency
  bool del = false;      // delete it
  bool rates = false;    // rate entry, import and export
  bool posUp = false;    // move up (never above the base currency)
  bool posDown = false;  // move down
};
MTypeSetEnabling MTypeSetEnablingFor(const QStringList& lines, int selected);

}  // namespace nk

class TMTypeSetForm : public TRateListForm {
  Q_OBJECT

 public:
  explicit TMTypeSetForm(QWidget* AOwner = nullptr);
  ~TMTypeSetForm() override;

  bool& MTypeModified = ListModified;  // the copy differs from the program's currency list
  bool& MTypeUpdated = ListUpdated;    // stored currencies or rates changed: views are redrawn on close
  QStringList& MTypeList;              // the dialog's copy (the frame's lines)

  QPushButton* MRateUpdateBtn = nullptr;
  QPushButton* MRateBtn = nullptr;
  QPushButton* MRateImportBtn = nullptr;
  QPushButton* MRateExportBtn = nullptr;
  QAction* MRateUpdateMenu = nullptr;
  QAction* MRateMenu = nullptr;
  QAction* MRateImportMenu = nullptr;
  QAction* MRateExportMenu = nullptr;

  void FormShow();
  void AddMenuClick() override;
  void RepMenuClick() override;
  void DelMenuClick() override;
  void OKBtnClick() override;
  void CellChange() override;
  void PopupMenuEnable(int row) override;
  void MRateMenuClick();
  void MRateUpdateMenuClick();
  void MRateImportMenuClick();
  void MRateExportMenuClick();
  // Codes deleted since the list was last stored; their rates go when it is stored.
  const QStringList& DeletedCodes() const { return DeletedKeys(); }

 protected:
  void RateUpdateMenuClick() override { MRateUpdateMenuClick(); }
  void RateMenuClick() override { MRateMenuClick(); }
  void RateImportMenuClick() override { MRateImportMenuClick(); }
  void RateExportMenuClick() override { MRateExportMenuClick(); }
  bool WriteList() override;
  void DeleteRates(const QString& key) override;

 private:
  // Writes the copy back (and deletes the rates of deleted codes); false when the settings file
  // could not be written, the program's list then left as it was.
  bool MTypeListSave() { return StoreList(); }
  // The selected line's code for a rate command, empty for none or the base currency.
  QString SelectedForeignCode() const;
};

// Shows the currency list modally; returns 1.
int ExecuteMTypeSet();
