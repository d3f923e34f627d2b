#pragma once
// The brand list: adds, changes and deletes brands through the brand dialog, reorders them, sets
// by a check mark whether each brand is shown in brand menus and pick lists, and opens the price
// dialogs for the selected brand. It edits a copy of BrandList and writes it back on OK or before
// a price dialog opens.
//
// Lines of the copy: "." + "2" + "1" + the brand's list text (key, kind prefix + name, securities
// code, currency caption, market, currency code, risk, price unit). With no brand the copy holds
// one placeholder line whose third character is "0"; it gets no mark and moves nowhere. Check
// marks: 1 shown (hidden flag "0"), 0 hidden (hidden flag "1").
//
// Deleting a brand keeps its key until the list is stored: only then are its prices deleted, so
// Cancel brings back the brand and its prices. A change of a fund's price unit rescales the
// stored prices inside the brand dialog, so the list is stored at once after it: the stored unit
// and the stored prices always agree, whatever the user does next.
#include <QStringList>

#include "invest/RateListForm.h"

class QLabel;

namespace nk {

// The copy's line of a brand list text, and the placeholder line of an empty list.
QString BrandSetLine(const QString& listText);
QString BrandSetPlaceholder();
// The brand key of a copy line (characters 4 to 8).
QString BrandSetKey(const QString& line);
// The copy holds brands: anything but the placeholder alone.
bool HasBrands(const QStringList& lines);

// What the list's commands may do for the selected line (-1: none).
struct BrandSetEnabling {
  bool rep = false;      // change, delete, price entry, import and export
  bool posUp = false;    // move up
  bool posDown = false;  // move down
  bool update = false;   // the day's prices (any brand in the copy)
};
BrandSetEnabling BrandSetEnablingFor(const QStringList& lines, int selected);

}  // namespace nk

class TBrandSetForm : public TRateListForm {
  Q_OBJECT

 public:
  explicit TBrandSetForm(QWidget* AOwner = nullptr);
  ~TBrandSetForm() override;

  bool& BrandModified = ListModified;  // the copy differs from the program's brand list
  bool& BrandUpdated = ListUpdated;    // stored brands or prices changed: views are redrawn on close
  QStringList& BrandList;              // the dialog's copy (the frame's lines)

  QLabel* Label2 = nullptr;            // the check marks' explanation
  QLabel* Image2 = nullptr;            // its arrow down to the check column
  QPushButton* BRateUpdateBtn = nullptr;
  QPushButton* BRateBtn = nullptr;
  QPushButton* BRateImportBtn = nullptr;
  QPushButton* BRateExportBtn = nullptr;
  QAction* BRateUpdateMenu = nullptr;
  QAction* BRateMenu = nullptr;
  QAction* BRateImportMenu = nullptr;
  QAction* BRateExportMenu = nullptr;

  bool HasBrands() const { return nk::HasBrands(List); }
  void FormShow();
  void AddMenuClick() override;
  void RepMenuClick() override;
  void DelMenuClick() override;
  void OKBtnClick() override;
  void CellChange() override;
  void PopupMenuEnable(int row) override;
  bool HasListLines() const override { return HasBrands(); }
  // A click on a check box (mark already toggled by the frame); 1: no propagation.
  int CheckMarkCheck(int Index);
  void BRateMenuClick();
  void BRateUpdateMenuClick();
  void BRateImportMenuClick();
  void BRateExportMenuClick();

 protected:
  void RateUpdateMenuClick() override { BRateUpdateMenuClick(); }
  void RateMenuClick() override { BRateMenuClick(); }
  void RateImportMenuClick() override { BRateImportMenuClick(); }
  void RateExportMenuClick() override { BRateExportMenuClick(); }
  bool WriteList() override;
  void DeleteRates(const QString& key) override;

 private:
  // Writes the copy back (and deletes the prices of deleted brands); false when the settings
  // file could not be written, the program's list then left as it was.
  bool BrandListSave() { return StoreList(); }
  // The selected line's brand key; empty for none or the placeholder.
  QString SelectedKey() const;
};

// Shows the brand list modally; returns 1.
int ExecuteBrandSet();
