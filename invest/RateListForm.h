#pragma once
// What the currency list and the brand list share: a list editor with an explanation above the
// list, the four rate (or price) commands as buttons and pop-up menu items, the keys deleted from
// the copy whose stored rates go only when the copy is stored, and the redraw of the views when
// the dialog closes after stored data changed.
//
// Keeping the deleted keys until the copy is stored means Cancel brings back both a deleted
// currency or brand and its rates, and a key given out again in the same session starts without
// the old rates (they are deleted before the list with the new key is written).
#include <QStringList>

#include "entry/ListEditForm.h"

class QAction;
class QLabel;
class QPushButton;

// Captions of a rate list.
struct TRateListCaptions {
  QString header;          // the header band
  QString gridName;        // the frame's grid name
  QString label1;          // the explanation above the list
  QString add, rep, del;   // buttons and menu items of the three list commands
  QString rateUpdate;      // the day's rates: button and menu item
  QString rate;            // rate entry: button and menu item
  QString rateImport, rateImportMenu;  // import: button, menu item
  QString rateExport, rateExportMenu;  // export: button, menu item
};

class TRateListForm : public TListEditForm {
  Q_OBJECT

 public:
  // listWidth: the grid's columns together; gridRows: the rows the list shows.
  TRateListForm(QWidget* AOwner, const TRateListCaptions& captions, int listWidth, int gridRows);
  ~TRateListForm() override;

  bool ListModified = false;  // the copy differs from the program's list
  bool ListUpdated = false;   // stored list or rates changed: the views are redrawn on close

  QLabel* Label1 = nullptr;
  QPushButton* RateUpdateBtn = nullptr;
  QPushButton* RateBtn = nullptr;
  QPushButton* RateImportBtn = nullptr;
  QPushButton* RateExportBtn = nullptr;
  QAction* RateUpdateMenu = nullptr;
  QAction* RateMenu = nullptr;
  QAction* RateImportMenu = nullptr;
  QAction* RateExportMenu = nullptr;

  // Keys deleted since the copy was last stored; their rates go when it is stored. Deleting them
  // only then, not at the moment of the delete, is deliberate: a Cancel brings the currency or
  // brand back with its rates instead of leaving it in the list with its rate history gone.
  const QStringList& DeletedKeys() const { return FDeletedKeys; }
  // Every way of closing: the views are redrawn once when stored data changed.
  void FormClose();
  void done(int r) override;

 protected:
  virtual void RateUpdateMenuClick() = 0;
  virtual void RateMenuClick() = 0;
  virtual void RateImportMenuClick() = 0;
  virtual void RateExportMenuClick() = 0;
  void MakeBtnClick() override { RateUpdateMenuClick(); }
  void Moved() override { ListModified = true; }

  // Moves every widget at or below y (the header excepted) down by height and makes the dialog
  // that much taller.
  void MakeRoom(int y, int height);
  // Puts the copy into the program's list and writes it; false when writing failed (the writer
  // has told the user), the program's list then as it was.
  virtual bool WriteList() = 0;
  // Deletes every stored rate of key (with a wait box).
  virtual void DeleteRates(const QString& key) = 0;
  // WriteList, then the rates of the deleted keys; clears ListModified and sets ListUpdated.
  // False when writing failed: nothing deleted, the flags as they were.
  bool StoreList();
  // Before a rate command: stores the copy when it changed; false when that failed.
  bool StoreBeforeRates() { return !ListModified || StoreList(); }
  void KeepDeleted(const QString& key) { FDeletedKeys << key; }
  // A fresh show: nothing changed, nothing deleted.
  void ResetChanges();

 private:
  QStringList FDeletedKeys;
  bool FClosed = false;
};
