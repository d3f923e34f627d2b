/*
 * Runs the currency list on top of the shared rate list form. FormShow copies the program's rows
 * into List with a three-character prefix, and the prefix's last character decides which commands
 * a line allows. Add, change and delete pass a row without its prefix to the currency dialog and
 * then edit List. WriteList strips the prefixes and puts the rows back into the program's list.
 * The rate commands call StoreBeforeRates first and stop if it fails.
 */
#include "invest/MTypeSet.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>

#include "controls/ShutGrid.h"
#include "controls/TStringListEs.h"
#include "data/CatalogueAccess.h"
#include "invest/MType.h"
#include "invest/Rate.h"
#include "invest/RateExport.h"
#include "invest/RateImport.h"
#include "invest/RateUpdate.h"
#include "platform/MessageDlg.h"
#include "store/Data.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"

namespace {

constexpr int kNameWidth = 160;
constexpr int kSymbolWidth = 40;
constexpr int kDecimalsWidth = 60;
constexpr int kGridRows = 12;

TRateListCaptions Captions() {
  TRateListCaptions c;
  c.header = QStringLiteral("通貨リスト");
  c.gridName = QStringLiteral("MType");
  c.label1 = QStringLiteral("現在、以下の通貨が登録されています。このリストの内容が通貨リストに表示されます。");
  c.add = QStringLiteral("通貨の登録");
  c.rep = QStringLiteral("通貨の修正");
  c.del = QStringLiteral("通貨の削除");
  c.rateUpdate = QStringLiteral("本日の通貨レート");
  c.rate = QStringLiteral("通貨レートの入力");
  c.rateImport = QStringLiteral("通貨レートの読込");
  c.rateImportMenu = QStringLiteral("通貨レートの読込(Import)");
  c.rateExport = QStringLiteral("通貨レートの書出");
  c.rateExportMenu = QStringLiteral("通貨レートの書出(Export)");
  return c;
}

// An index outside the list gives false, so callers may pass -1 or the neighbour of the first or
// last line without a check.
bool IsForeignLine(const QStringList& lines, int index) {
  return index >= 0 && index < lines.size() && lines.at(index).mid(2, 1) == u'1';
}

}  // namespace

namespace nk {

// The row of code "03" becomes ".2103" plus the rest of the row, which is why its code is later
// read from position 3.
QString MTypeSetLine(const QString& row) {
  return (IsBaseMType(row.left(2)) ? QStringLiteral(".20") : QStringLiteral(".21")) + row;
}

QString MTypeSetCode(const QString& line) { return line.mid(3, 2); }

QString NextMTypeCode(const QStringList& lines) {
  int largest = 0;
  // Codes 00, 01 and 05 give "06": gaps are not filled. A list without lines gives "01", and a
  // code that is not a number counts as 0.
  for (const QString& line : lines) largest = std::max(largest, MTypeSetCode(line).toInt());
  if (largest >= 99) return {};
  return QStringLiteral("%1").arg(largest + 1, 2, 10, QLatin1Char('0'));
}

MTypeSetEnabling MTypeSetEnablingFor(const QStringList& lines, int selected) {
  MTypeSetEnabling e;
  // Without a valid line the flags keep their false defaults.
  if (selected < 0 || selected >= lines.size()) return e;
  const bool foreign = IsForeignLine(lines, selected);
  e.rep = true;
  e.del = e.rates = foreign;
  e.posUp = foreign && IsForeignLine(lines, selected - 1);
  e.posDown = foreign && IsForeignLine(lines, selected + 1);
  return e;
}

}  // namespace nk

// The member MTypeList is another name for the base class's List and hides the program's list of
// that name, which therefore has to be written ::MTypeList in this class.
TMTypeSetForm::TMTypeSetForm(QWidget* AOwner)
    : TRateListForm(AOwner, Captions(), kNameWidth + kSymbolWidth + kDecimalsWidth, kGridRows), MTypeList(List) {
  setObjectName(QStringLiteral("MTypeSetForm"));
  TShutGridFrame* f = ListFrame;
  f->Grid->SetColCount(3);
  f->Grid->SetColWidths(0, kNameWidth);
  f->Grid->SetColWidths(1, kSymbolWidth);
  f->Grid->SetColWidths(2, kDecimalsWidth);
  f->TitleList = {QStringLiteral("名称"), QStringLiteral("ｼﾝﾎﾞﾙ"), QStringLiteral("小数点以下")};
  f->FormatList = {0, 1, 1};
  f->Selectable = false;
  f->SelectShow = false;
  f->MoveKeyLen = 1;
  // A drag the frame allows stays within a class already; a move must never cross the base row.
  f->OnPosChange = [this](QObject*, int i1, int i2) {
    if (IsForeignLine(List, i1)) ListPosChange(i1, i2);
  };
  // These pointers refer to the base form's own buttons and menu items; no second set is created.
  MRateUpdateBtn = RateUpdateBtn;
  MRateBtn = RateBtn;
  MRateImportBtn = RateImportBtn;
  MRateExportBtn = RateExportBtn;
  MRateUpdateMenu = RateUpdateMenu;
  MRateMenu = RateMenu;
  MRateImportMenu = RateImportMenu;
  MRateExportMenu = RateExportMenu;
  for (QPushButton* b : {MRateUpdateBtn, MRateBtn, MRateImportBtn, MRateExportBtn})
    b->setObjectName(u'M' + b->objectName());
}

TMTypeSetForm::~TMTypeSetForm() = default;

void TMTypeSetForm::FormShow() {
  List.clear();
  if (::MTypeList != nullptr)
    for (const QString& row : ::MTypeList->Lines()) List << nk::MTypeSetLine(row);
  // Marks runs parallel to List with one entry per line, so it has to be sized again whenever List
  // is filled.
  Marks().assign(static_cast<size_t>(List.size()), 0);
  ListFrame->FrameInit(kGridRows);
  SelectRow(2);  // the first currency after the base currency (the base row when alone)
  ListFrame->Grid->setFocus();
  // Comes after the filling, so that loading the list does not count as a change by the user.
  ResetChanges();
  CellChange();
}

void TMTypeSetForm::CellChange() {
  const nk::MTypeSetEnabling e = nk::MTypeSetEnablingFor(List, SelectedLine());
  AddBtn->setEnabled(true);
  MRateUpdateBtn->setEnabled(true);
  RepBtn->setEnabled(e.rep);
  // One flag serves the delete and rate buttons alike, since MTypeSetEnablingFor sets del and
  // rates to the same value.
  for (QPushButton* b : {DelBtn, MRateBtn, MRateImportBtn, MRateExportBtn}) b->setEnabled(e.del);
}

void TMTypeSetForm::PopupMenuEnable(int row) {
  // A row of 0 or less counts as no line, which leaves just adding and the rate update open.
  const nk::MTypeSetEnabling e = nk::MTypeSetEnablingFor(List, row > 0 ? ListFrame->LineOfRow(row) : -1);
  AddMenu->setEnabled(true);
  MRateUpdateMenu->setEnabled(true);
  RepMenu->setEnabled(e.rep);
  for (QAction* a : {DelMenu, MRateMenu, MRateImportMenu, MRateExportMenu}) a->setEnabled(e.rates);
  PosUpMenu->setEnabled(e.posUp);
  PosDownMenu->setEnabled(e.posDown);
}

void TMTypeSetForm::AddMenuClick() {
  // The string goes in as the bare new code and comes back from ExecuteMType as the whole row.
  QString row = nk::NextMTypeCode(List);
  if (row.isEmpty()) {
    ShowInfoMessage(QStringLiteral("通貨コードの空きがないため、これ以上通貨を登録できません。"));
    return;
  }
  if (ExecuteMType(emAdd, row) != mrOk) return;
  const int selected = SelectedLine();
  // The new line goes below the selected one, or to the end without a selection. Below the base
  // currency it lands at index 1, so the base line stays on top.
  const int at = selected >= 0 ? selected + 1 : static_cast<int>(List.size());
  InsertLine(at, QStringLiteral(".21") + row, 0);
  SelectLine(at);
  ListFrame->Grid->setFocus();
  MTypeModified = true;
}

void TMTypeSetForm::RepMenuClick() {
  const int index = SelectedLine();
  if (index < 0) return;
  QString row = List.at(index).mid(3);
  if (ExecuteMType(emRep, row) != mrOk) return;
  // The old prefix is put back in front of the new row, so a change cannot move a currency into
  // the other class.
  List[index] = List.at(index).left(3) + row;
  SelectLine(index);
  ListFrame->Grid->setFocus();
  MTypeModified = true;
}

void TMTypeSetForm::DelMenuClick() {
  const int index = SelectedLine();
  // Noted before the removal, so that the selection can return to the same grid row afterwards.
  const int row = SelectedRow();
  if (!IsForeignLine(List, index)) return;
  QString data = List.at(index).mid(3);
  if (ExecuteMType(emDel, data) != mrOk) return;
  // The code has to be read while the line is still in the list.
  KeepDeleted(nk::MTypeSetCode(List.at(index)));
  RemoveLine(index);
  SelectRow(row);
  ListFrame->Grid->setFocus();
  MTypeModified = true;
}

bool TMTypeSetForm::WriteList() {
  if (::MTypeList == nullptr || DataForm == nullptr) return false;
  // BaseMTypeWrite is handed no rows, so the program's list is filled before the call. This copy
  // restores it when writing fails.
  const QStringList before = ::MTypeList->Lines();
  ::MTypeList->Clear();
  for (const QString& line : List) ::MTypeList->Add(line.mid(3));
  if (DataForm->BaseMTypeWrite()) return true;
  ::MTypeList->Assign(before);  // the writer has told the user
  return false;
}

void TMTypeSetForm::DeleteRates(const QString& key) { DataForm->MRateDelete(key, this); }

QString TMTypeSetForm::SelectedForeignCode() const {
  const int index = SelectedLine();
  return IsForeignLine(List, index) ? nk::MTypeSetCode(List.at(index)) : QString();
}

void TMTypeSetForm::OKBtnClick() {
  // A failed save keeps the dialog open with the user's edits. Without changes nothing is written.
  if (MTypeModified && !MTypeListSave()) return;
  done(mrOk);
}

void TMTypeSetForm::MRateMenuClick() {
  if (SelectedLine() >= 0 && SelectedForeignCode().isEmpty()) return;  // the base currency has no rates
  if (!StoreBeforeRates()) return;
  // SelectedForeignCode is empty for the base line as well as for no line. The base line has
  // already left above, so BaseMTypeKey stands for no selection here.
  const QString code = SelectedLine() >= 0 ? SelectedForeignCode() : BaseMTypeKey;
  if (ExecuteRate(QStringLiteral("MTypeSet"), rtMType, code, 0) == mrOk) MTypeUpdated = true;
}

void TMTypeSetForm::MRateUpdateMenuClick() {
  if (!StoreBeforeRates()) return;
  if (ExecuteRateUpdate(QStringLiteral("MTypeSet"), rtMType) == mrOk) MTypeUpdated = true;
}

void TMTypeSetForm::MRateImportMenuClick() {
  if (!StoreBeforeRates()) return;
  // Unlike rate entry and export, an import goes ahead with an empty code, also on the base line.
  QString code = SelectedForeignCode();
  if (ExecuteRateImport(QStringLiteral("MTypeSet"), rtMType, code) != mrOk) return;
  // A finished import leads straight into the rate dialog, and MTypeUpdated depends on that
  // dialog's mrOk.
  if (ExecuteRate(QStringLiteral("MRateImport"), rtMType, code, 0) == mrOk) MTypeUpdated = true;
}

void TMTypeSetForm::MRateExportMenuClick() {
  if (SelectedLine() >= 0 && SelectedForeignCode().isEmpty()) return;
  if (!StoreBeforeRates()) return;
  const QString code = SelectedLine() >= 0 ? SelectedForeignCode() : BaseMTypeKey;
  ExecuteRateExport(QStringLiteral("MTypeSet"), rtMType, code);
}

int ExecuteMTypeSet() {
  {
    // The inner block destroys the form before the pending events are handled. FormShow has to be
    // called by hand before exec, since it fills the list.
    TMTypeSetForm form(nk::LifecycleLinks().MainWindow);
    form.FormShow();
    form.exec();
  }
  QApplication::processEvents();
  return 1;
}
