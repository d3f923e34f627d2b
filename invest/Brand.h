#pragma once
// The brand dialog: makes, changes or deletes one brand through its list text (eight TAB
// fields: key, kind prefix + name, securities code, currency caption, market, currency code,
// risk, price unit; BrandToListText / ListTextToBrand). It refuses to delete a held brand, keeps a
// held brand's currency, and rescales the stored prices when a fund's price unit changes. The
// list itself is the caller's.
#include <QDialog>
#include <QString>
#include <QStringList>

#include "platform/Events.h"
#include "store/TypeDef.h"

class QLabel;
class QPushButton;
class QToolButton;
class TEditEs;
class TPanelEs;
class TRadioGroupEs;
class TShortHelpBtn;

namespace nk {

// Pixel layout of the dialog (client area).
constexpr int kBrandFormWidth = 470;
constexpr int kBrandFormHeight = 396;      // with the unit row
constexpr int kBrandFormShortHeight = 364; // an existing brand that is not a fund
constexpr int kBrandUnitRowHeight = kBrandFormHeight - kBrandFormShortHeight;

// The unit pick list ("10,000", "1,000", "100", "1") and the unit codes of its items.
QStringList BrandUnitItems();
// Item of the unit pick list a unit code shows: "3" 1, "2" 2, "0" 3, anything else 0.
int BrandUnitIndex(const QString& unit);
// Unit code of a pick-list item: "4", "3", "2", "0"; "4" outside 0..3.
QString BrandUnitCode(int index);
// The factor the stored prices are multiplied by when the unit code changes from oldUnit to
// newUnit, as the warning names it ("1/100", "10倍", "10,000倍"); empty when nothing changes.
QString BrandUnitFactorText(const QString& oldUnit, const QString& newUnit);
// A new brand key of kind (one digit) among existing keys: the kind followed by one more than
// the largest serial of that kind; when that passes 9999, the lowest free serial; empty when
// every serial 0001..9999 of the kind is taken.
QString NewBrandKey(QChar kind, const QStringList& keys);
// Code of a brand-holding row of AccountList that holds brand; empty when none does.
QString BrandHolderRow(const QString& brand);

}  // namespace nk

class TBrandForm : public QDialog {
  Q_OBJECT

 public:
  explicit TBrandForm(QWidget* AOwner = nullptr);

  // Caller state.
  QString CalledForm;            // caller tag ("BrandSet", "Account", "Trading", "Viewer")
  TEditMode EditMode = emAdd;    // add, change or delete
  QString BData;                 // the list text; "00000" for a new brand
  QString SBUnit;                // price unit the brand had when the dialog opened
  QString MType;                 // chosen currency code
  QString BUnit;                 // chosen price unit code
  QStringList OwnListKeys;       // "BrandSet": the keys of the brand list dialog's own list

  // Controls.
  QLabel* HeaderPanel = nullptr;
  QWidget* Panel1 = nullptr;
  TRadioGroupEs* KindGroup = nullptr;
  TPanelEs* KindPanel = nullptr;
  QLabel* KindPanelLabel = nullptr;
  TEditEs* NameEdit = nullptr;
  TEditEs* CodeEdit = nullptr;
  TRadioGroupEs* PlaceGroup = nullptr;
  TEditEs* MTypeEdit = nullptr;
  QToolButton* MTypeBtn = nullptr;
  TRadioGroupEs* BRiskGroup = nullptr;
  QLabel* Label7 = nullptr;
  TEditEs* BUnitEdit = nullptr;
  QToolButton* BUnitBtn = nullptr;
  TShortHelpBtn* ShortHelpBtn6 = nullptr;
  QLabel* Label4 = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* HelpBtn = nullptr;

  void FormShow();
  void KindGroupClick();
  void CodeEditChange();
  void OKBtnClick();
  void PopupBtnClick(QObject* Sender);
  void PopupSelected(QObject* Sender, int Index);
  void HelpBtnClick();
  // The unit row shown (existing funds and new brands) and the client height that follows.
  void LayoutUnitRow(bool visible);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void EditKeyDown(QObject* Sender, int& Key, TShiftState Shift);
  QString BuildText(const QString& key) const;
  bool FShown = false;
};

// Shows the brand dialog for EditMode; BData in: the brand's list text (ignored for emAdd), out:
// the new text after OK. Result mrOk stored or allowed, mrCancel cancelled, nothing changed or
// deletion refused, mrRetry changed with a new price unit whose stored prices were rescaled.
// The caller "BrandSet" gives the keys of its own list for the numbering of a new brand.
int ExecuteBrand(const QString& CalledForm, TEditMode EditMode, QString& BData,
                 const QStringList& OwnListKeys = QStringList());

// The account wizard's and the trade dialog's "新しい銘柄を作る．．．": the brand dialog in add
// mode; on OK the new row is appended to BrandList and the list written. Key gets the new key;
// the result is the dialog's.
int AddBrandFromDialog(const QString& CalledForm, QString& Key);
// The main window's change command on a brand row of the money viewer: the brand dialog in
// change mode; on 1 or 4 the row is replaced (its hidden flag kept) and the brand and account
// lists written. The result is the dialog's (4: the money viewer needs a redraw).
int ChangeBrandFromViewer(const QString& Brand);
