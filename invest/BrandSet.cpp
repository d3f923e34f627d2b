/*
 * Runs the dialog that maintains the whole brand list. FormShow copies the global list into List,
 * with a parallel vector of check marks, and add, change and delete work on that copy. WriteList
 * turns the copy back into stored rows, on OK, before a price dialog opens, or at once when a
 * fund's unit was changed. An empty list is represented by one placeholder line, so the commands
 * test HasBrands before treating a line as a brand.
 */
#include "invest/BrandSet.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include "controls/ShutGrid.h"
#include "controls/TStringListEs.h"
#include "data/Catalogue.h"
#include "entry/EntryDialog.h"
#include "invest/Brand.h"
#include "invest/InvestCalls.h"
#include "invest/Rate.h"
#include "invest/RateExport.h"
#include "invest/RateImport.h"
#include "invest/RateUpdate.h"
#include "platform/MessageDlg.h"
#include "store/Data.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "store/TypeDef.h"

namespace {

constexpr int kGridRows = 12;
constexpr int kNameDigits = 32;      // column widths in digit widths (+ 6 pixels each)
constexpr int kCodeDigits = 7;
constexpr int kCurrencyDigits = 20;
constexpr int kLabel2Height = 20;    // the check marks' explanation above the list

// Falls back to 7 pixels while CharWidth10 has no positive value, so that the columns do not
// collapse. At that width the code column is 7 * 7 + 6 = 55 pixels.
int DigitWidth() { return CharWidth10 > 0 ? CharWidth10 : 7; }
int ColumnWidth(int digits) { return digits * DigitWidth() + 6; }
// Column 0 holds the check-mark column in front of the name.
int NameColumnWidth() { return nk::kShutCheckColumn + ColumnWidth(kNameDigits); }

// A free function because its result is passed to the base class constructor, when the form's own
// members do not exist yet.
TRateListCaptions Captions() {
  TRateListCaptions c;
  c.header = QStringLiteral("銘柄リスト");
  c.gridName = QStringLiteral("Brand");
  c.label1 = QStringLiteral("現在、以下の銘柄が登録されています。このリストの内容が銘柄リストに表示されます。");
  c.add = QStringLiteral("銘柄の登録");
  c.rep = QStringLiteral("銘柄の修正");
  c.del = QStringLiteral("銘柄の削除");
  c.rateUpdate = QStringLiteral("本日の相場価格");
  c.rate = QStringLiteral("相場価格の入力");
  c.rateImport = QStringLiteral("相場価格の読込");
  c.rateImportMenu = QStringLiteral("相場価格の読込(Import)");
  c.rateExport = QStringLiteral("相場価格の書出");
  c.rateExportMenu = QStringLiteral("相場価格の書出(Export)");
  return c;
}

}  // namespace

namespace nk {

// Puts three characters before the list text, the third being "1" for a brand and "0" for the
// placeholder. A fund 20003 becomes ".2120003...", from which BrandSetKey reads five characters at
// position 3.
QString BrandSetLine(const QString& listText) { return QStringLiteral(".21") + listText; }

QString BrandSetPlaceholder() { return QStringLiteral(".20\t -まだ銘柄は登録されていません-"); }

QString BrandSetKey(const QString& line) { return line.mid(3, 5); }

// The placeholder counts only as the sole line. An empty list would give true, so whoever empties
// the list has to put the placeholder back or insert a brand.
bool HasBrands(const QStringList& lines) { return !(lines.size() == 1 && lines.at(0).mid(2, 1) == u'0'); }

BrandSetEnabling BrandSetEnablingFor(const QStringList& lines, int selected) {
  BrandSetEnabling e;
  e.update = HasBrands(lines);
  if (!e.update || selected < 0 || selected >= lines.size()) return e;
  e.rep = true;
  e.posUp = selected > 0;
  e.posDown = selected + 1 < lines.size();
  return e;
}

}  // namespace nk

TBrandSetForm::TBrandSetForm(QWidget* AOwner)
    : TRateListForm(AOwner, Captions(), NameColumnWidth() + ColumnWidth(kCodeDigits) + ColumnWidth(kCurrencyDigits),
                    kGridRows),
      BrandList(List) {
  setObjectName(QStringLiteral("BrandSetForm"));
  TShutGridFrame* f = ListFrame;
  f->Grid->SetColCount(3);
  f->Grid->SetColWidths(0, NameColumnWidth());
  f->Grid->SetColWidths(1, ColumnWidth(kCodeDigits));
  f->Grid->SetColWidths(2, ColumnWidth(kCurrencyDigits));
  f->TitleList = {QStringLiteral("種類　　　　　　銘　柄　名　　　　　　"), QStringLiteral("証券ｺｰﾄﾞ"),
                  QStringLiteral("通貨ﾀｲﾌﾟ")};
  f->FormatList = {0, 1, 0};
  f->MoveKeyLen = 1;  // the placeholder ("0") never mixes with brand lines ("1")
  f->OnCheckMarkCheck = [this](QObject*, int index) { return CheckMarkCheck(index); };

  // The explanation of the check marks, its arrow pointing down at the check column.
  const int top = f->y();
  MakeRoom(top, kLabel2Height);
  Image2 = new QLabel(this);
  Image2->setObjectName(QStringLiteral("Image2"));
  Image2->setPixmap(nk::EntryArrowMark());
  Image2->setGeometry(f->x() + 3, top + 2, 16, 16);
  Label2 = new QLabel(QStringLiteral("このチェックマークを消すと、銘柄メニュー、銘柄リストに表示されません。"), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setGeometry(f->x() + nk::kShutCheckColumn, top, f->width() - nk::kShutCheckColumn, kLabel2Height);

  // These are second names for the base class's own buttons and menu items, not new controls;
  // enabling one through either name has the same effect.
  BRateUpdateBtn = RateUpdateBtn;
  BRateBtn = RateBtn;
  BRateImportBtn = RateImportBtn;
  BRateExportBtn = RateExportBtn;
  BRateUpdateMenu = RateUpdateMenu;
  BRateMenu = RateMenu;
  BRateImportMenu = RateImportMenu;
  BRateExportMenu = RateExportMenu;
  for (QPushButton* b : {BRateUpdateBtn, BRateBtn, BRateImportBtn, BRateExportBtn})
    b->setObjectName(u'B' + b->objectName());
}

TBrandSetForm::~TBrandSetForm() = default;

// Loads the working copy anew and discards what it held. Marks must get exactly one entry per
// line, since both are addressed with the same index.
void TBrandSetForm::FormShow() {
  List.clear();
  std::vector<uint8_t> marks;
  // Inside this class plain BrandList means the member, so the stored list has to be written with
  // the leading colons.
  if (::BrandList != nullptr)
    for (const QString& row : ::BrandList->Lines()) {
      List << nk::BrandSetLine(BrandToListText(row));
      // Field 8 is the hidden flag, the reverse of the mark: 0 gives a checked line. WriteList
      // turns it round again.
      marks.push_back(ParseInt(GetTabField(row, 8)) == 0 ? 1 : 0);
    }
  if (List.isEmpty()) {
    List << nk::BrandSetPlaceholder();
    marks.push_back(0);
  }
  Marks() = marks;
  ListFrame->FrameInit(kGridRows);
  // Grid row 0 holds the titles, so the first brand is in row 1.
  SelectRow(HasBrands() ? 1 : -1);
  ListFrame->Grid->setFocus();
  // Comes after the filling so that loading the list does not count as a change by the user.
  ResetChanges();
  CellChange();
}

void TBrandSetForm::CellChange() {
  const nk::BrandSetEnabling e = nk::BrandSetEnablingFor(List, SelectedLine());
  AddBtn->setEnabled(true);
  for (QPushButton* b : {RepBtn, DelBtn, BRateBtn, BRateImportBtn, BRateExportBtn}) b->setEnabled(e.rep);
  BRateUpdateBtn->setEnabled(e.update);
}

void TBrandSetForm::PopupMenuEnable(int row) {
  // A right click beside the lines keeps the selected brand, and the menu serves it.
  const nk::BrandSetEnabling e = nk::BrandSetEnablingFor(List, row > 0 ? ListFrame->LineOfRow(row) : SelectedLine());
  AddMenu->setEnabled(true);
  for (QAction* a : {RepMenu, DelMenu, BRateMenu, BRateImportMenu, BRateExportMenu}) a->setEnabled(e.rep);
  PosUpMenu->setEnabled(e.posUp);
  PosDownMenu->setEnabled(e.posDown);
  BRateUpdateMenu->setEnabled(e.update);
}

// The placeholder cannot be checked: its mark goes straight back to 0 and the list does not count
// as modified.
int TBrandSetForm::CheckMarkCheck(int Index) {
  if (HasBrands()) BrandModified = true;
  else Marks()[static_cast<size_t>(Index)] = 0;
  return 1;  // the mark changes alone: the list has no levels
}

void TBrandSetForm::AddMenuClick() {
  const bool placeholder = !HasBrands();
  QStringList keys;  // a new brand is numbered from this copy, which may hold unsaved brands
  if (!placeholder)
    for (const QString& line : std::as_const(List)) keys << nk::BrandSetKey(line);
  QString text;
  if (ExecuteBrand(QStringLiteral("BrandSet"), emAdd, text, keys) != mrOk) return;
  // The placeholder goes only after OK, so a cancelled add leaves the list as it was. Its mark is
  // removed with it to keep the two lists equally long.
  if (placeholder) {
    List.clear();
    Marks().clear();
  }
  const int selected = placeholder ? -1 : SelectedLine();
  const int at = selected >= 0 ? selected + 1 : static_cast<int>(List.size());
  InsertLine(at, nk::BrandSetLine(text), 1);
  SelectLine(at);
  ListFrame->Grid->setFocus();
  BrandModified = true;
}

void TBrandSetForm::RepMenuClick() {
  const int index = SelectedLine();
  if (index < 0 || !HasBrands()) return;
  QString text = List.at(index).mid(3);
  const int result = ExecuteBrand(QStringLiteral("BrandSet"), emRep, text);
  if (result != mrOk && result != mrRetry) return;
  // The three-character prefix is kept and the text behind it replaced. The mark is not part of
  // the line, so a hidden brand stays hidden.
  List[index] = List.at(index).left(3) + text;
  SelectLine(index);
  ListFrame->Grid->setFocus();
  BrandModified = true;
  if (result != mrRetry) return;
  // The stored prices are already rescaled to the new unit: the unit is stored with them now,
  // so a Cancel of this list cannot leave prices scaled for a unit the brand does not have.
  BrandUpdated = true;
  BrandListSave();
}

void TBrandSetForm::DelMenuClick() {
  const int index = SelectedLine();
  const int row = SelectedRow();
  if (index < 0 || !HasBrands()) return;
  QString text = List.at(index).mid(3);
  if (ExecuteBrand(QStringLiteral("BrandSet"), emDel, text) != mrOk) return;
  // The key has to be taken from the line before RemoveLine drops it.
  KeepDeleted(nk::BrandSetKey(List.at(index)));
  RemoveLine(index);
  if (List.isEmpty()) InsertLine(0, nk::BrandSetPlaceholder(), 0);
  SelectRow(row);  // the same row number or the last one, the placeholder when it came back
  ListFrame->Grid->setFocus();
  BrandModified = true;
}

// Rebuilds the global list from the working copy and writes it. The old rows are kept until the
// write succeeds; if it fails they are put back, so memory matches what is stored, and the caller
// learns of it through false.
bool TBrandSetForm::WriteList() {
  if (::BrandList == nullptr || DataForm == nullptr) return false;
  const QStringList before = ::BrandList->Lines();
  ::BrandList->Clear();
  // With just the placeholder left, the stored list stays empty; the placeholder itself is never
  // written.
  if (HasBrands()) {
    const std::vector<uint8_t>& marks = Marks();
    for (int i = 0; i < List.size(); ++i)
      ::BrandList->Add(ListTextToBrand(List.at(i).mid(3), marks[static_cast<size_t>(i)] == 1 ? QStringLiteral("0")
                                                                                              : QStringLiteral("1")));
  }
  if (!DataForm->BaseBrandWrite()) {  // the writer has told the user
    ::BrandList->Assign(before);
    return false;
  }
  DataForm->AccountWrite();
  nk::InvestServices().AccGridRepaint();
  return true;
}

void TBrandSetForm::DeleteRates(const QString& key) { DataForm->BRateDelete(key, this); }

QString TBrandSetForm::SelectedKey() const {
  const int index = SelectedLine();
  return index >= 0 && HasBrands() ? nk::BrandSetKey(List.at(index)) : QString();
}

void TBrandSetForm::OKBtnClick() {
  // A failed save keeps the dialog open with the user's changes. An unmodified list closes without
  // writing.
  if (BrandModified && !BrandListSave()) return;
  done(mrOk);
}

void TBrandSetForm::BRateMenuClick() {
  // The price dialogs find a brand by its key, and the working copy may hold brands that are not
  // stored yet, so the list is stored first. If that does not succeed, the command ends here.
  if (!HasBrands() || !StoreBeforeRates()) return;
  if (ExecuteRate(QStringLiteral("BrandSet"), rtBrand, SelectedKey(), 0) == mrOk) BrandUpdated = true;
}

void TBrandSetForm::BRateUpdateMenuClick() {
  if (!HasBrands() || !StoreBeforeRates()) return;
  if (ExecuteRateUpdate(QStringLiteral("BrandSet"), rtBrand) == mrOk) BrandUpdated = true;
}

void TBrandSetForm::BRateImportMenuClick() {
  if (!HasBrands() || !StoreBeforeRates()) return;
  QString key = SelectedKey();
  // After a successful import the price dialog opens for the same key variable. BrandUpdated is
  // set when that second dialog ends with OK, not by the import alone.
  if (ExecuteRateImport(QStringLiteral("BrandSet"), rtBrand, key) != mrOk) return;
  if (ExecuteRate(QStringLiteral("BRateImport"), rtBrand, key, 0) == mrOk) BrandUpdated = true;
}

void TBrandSetForm::BRateExportMenuClick() {
  if (!HasBrands() || !StoreBeforeRates()) return;
  // Exporting leaves the prices as they are, so BrandUpdated is not set.
  ExecuteRateExport(QStringLiteral("BrandSet"), rtBrand, SelectedKey());
}

// The inner block destroys the form before the pending events are handled. FormShow is called by
// hand, as the list must be filled before exec. The result is 1 however the dialog was closed.
int ExecuteBrandSet() {
  {
    TBrandSetForm form(nk::LifecycleLinks().MainWindow);
    form.FormShow();
    form.exec();
  }
  QApplication::processEvents();
  return 1;
}
