/*
 * Runs a modal dialog that exports the stored rates of one currency, or the stored prices of one
 * brand, for a chosen period. ExecuteRateExport assigns the type and key before exec, and the
 * first show event turns them into texts, default dates and the displayed name. Key choices,
 * calendar picks and leaving a date field lead back to ExportBtnCheck, which decides whether the
 * export button can be pressed. Pressing it asks for a file name and format, remembers the folder
 * and passes the key, format and dates to DataForm. S_Key is the state that counts, while KeyEdit
 * just displays its name.
 */
#include "invest/RateExport.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "controls/CompoEsCal.h"
#include "controls/EditEs.h"
#include "controls/HelpDisp.h"
#include "controls/PopList.h"
#include "invest/InvestWidgets.h"
#include "invest/Rate.h"
#include "invest/RateFiles.h"
#include "platform/MessageDlg.h"
#include "store/Data.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"

// Builds the controls with neutral texts, because RateType and S_Key are assigned after
// construction; wording that depends on them waits for FormShow.
TRateExportForm::TRateExportForm(QWidget* AOwner) : QDialog(AOwner) {
  setWindowTitle(ProgramTitle);
  setFixedSize(nk::kRateExportFormWidth, nk::kRateExportFormHeight);
  HeaderPanel = nk::MakeHeaderBand(this);
  Label4 = nk::MakeLabel(this, QString(), 16, 52, width() - 32, 36);
  Label4->setWordWrap(true);
  Label2 = nk::MakeLabel(this, QString(), 16, 94, width() - 32);

  KeyLabel = nk::MakeLabel(this, QString(), 16, 126, 84);
  KeyEdit = new TEditEs(this);
  KeyEdit->setObjectName(QStringLiteral("KeyEdit"));
  KeyEdit->setGeometry(104, 124, 220, 24);
  KeyEdit->setReadOnly(true);
  nk::SetFieldColor(KeyEdit, false);
  KeyEdit->OnDblClickEs = [this](QObject*) { KeyBtnClick(); };
  // Down without Ctrl or Shift opens the list, as a double click does; Key is zeroed to mark the
  // keystroke as used.
  KeyEdit->OnKeyDown = [this](QObject*, int& Key, TShiftState Shift) {  // KeyEditKeyDown
    if (Key == Qt::Key_Down && !(Shift & (ssCtrl | ssShift))) {
      Key = 0;
      KeyBtnClick();
    }
  };
  KeyBtn = nk::MakeFieldButton(this, nk::FieldGlyph::Popup);
  KeyBtn->move(325, 125);
  connect(KeyBtn, &QToolButton::clicked, this, [this] { KeyBtnClick(); });
  // Occupies the same rectangle as KeyEdit, so just one of the two should be visible at a time.
  KeyText = nk::MakeLabel(this, QString(), 104, 124, 220, 24);
  KeyText->setFrameShape(QFrame::Panel);
  KeyText->setFrameShadow(QFrame::Sunken);
  KeyText->hide();

  Label1 = nk::MakeLabel(this, QStringLiteral("期　　間 :"), 16, 162, 84);
  DateEdit1 = MakeDateEdit(104, 160);
  DateBtn1 = nk::MakeFieldButton(this, nk::FieldGlyph::Calendar);
  DateBtn1->move(201, 161);
  DateLabel1 = nk::MakeLabel(this, QStringLiteral("～"), 224, 162, 20);
  DateEdit2 = MakeDateEdit(248, 160);
  DateBtn2 = nk::MakeFieldButton(this, nk::FieldGlyph::Calendar);
  DateBtn2->move(345, 161);
  connect(DateBtn1, &QToolButton::clicked, this, [this] { DateBtnClick(DateEdit1); });
  connect(DateBtn2, &QToolButton::clicked, this, [this] { DateBtnClick(DateEdit2); });

  TitleOut = new QCheckBox(QStringLiteral("項目名を出力する"), this);
  TitleOut->setGeometry(104, 194, 200, 22);

  nk::MakeBottomButtons(this, 40, QStringLiteral("書き出し"), HelpBtn, OKBtn, CancelBtn);
  OKBtn->setEnabled(false);
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
  connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpBtnClick(); });
}

// Both period fields come from here, and the handlers capture their own edit, so one DateBtnClick
// serves both. The length limit of 10 fits the display format exactly: 4 + 1 + 2 + 1 + 2
// characters.
TEditEs* TRateExportForm::MakeDateEdit(int x, int y) {
  auto* edit = new TEditEs(this);
  edit->SetEditType(etDate);
  edit->SetDisplayFormat(QStringLiteral("yyyy/mm/dd"));
  edit->setMaxLength(10);
  edit->setAttribute(Qt::WA_InputMethodEnabled, false);
  edit->setGeometry(x, y, 96, 24);
  edit->OnExit = [this](QObject*) { ExportBtnCheck(); };  // DateEditExit
  edit->OnDblClickEs = [this, edit](QObject*) { DateBtnClick(edit); };
  edit->OnKeyDown = [this, edit](QObject*, int& Key, TShiftState Shift) {  // DateEditKeyDown
    if (Key == Qt::Key_Down && !(Shift & (ssCtrl | ssShift))) {
      Key = 0;
      DateBtnClick(edit);
    }
  };
  return edit;
}

// A dialog can receive further show events, for instance after being hidden; FShown keeps those
// from resetting dates the user has already changed.
void TRateExportForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (FShown) return;
  FShown = true;
  FormShow();
}

void TRateExportForm::FormShow() {
  const bool currency = RateType == rtMType;
  const QString what = currency ? QStringLiteral("通貨レート") : QStringLiteral("相場価格");
  HeaderPanel->setText(what + QStringLiteral("の書き出し"));
  Label4->setText(what + QStringLiteral("を外部ファイルへ書き出すと、エクセルなどの表計算ソフトでデータを読み込んで加工することができます。"));
  Label2->setText(currency ? QStringLiteral("書き出したい通貨レートの通貨タイプと期間を指定してください。")
                           : QStringLiteral("書き出したい相場価格の銘柄と期間を指定してください。"));
  KeyLabel->setText(currency ? QStringLiteral("通貨タイプ :") : QStringLiteral("銘　　柄 :"));
  KeyEdit->show();
  KeyBtn->show();
  KeyText->hide();
  DateEdit1->SetAsDateTime(SystemStartDate);
  DateEdit2->SetAsDateTime(nk::Today());
  // A key that counts as none leaves the field blank, and the check below then keeps the export
  // button disabled until one is picked.
  KeyEdit->setText(IsZeroText(S_Key) ? QString() : nk::RateKeyName(RateType, S_Key));
  ExportBtnCheck();
}

void TRateExportForm::ExportBtnCheck() {
  OKBtn->setEnabled(!IsZeroText(S_Key) && !DateEdit1->text().isEmpty() && !DateEdit2->text().isEmpty());
}

void TRateExportForm::KeyBtnClick() {
  // PopupItems is shared between dialogs, so it is refilled for this type right before the popup
  // opens; PopupSelected later indexes the same list.
  nk::MakeRateKeyPickList(RateType);
  ExecutePopList(KeyEdit, PopupItems, -1, [this](QObject* s, int i) { PopupSelected(s, i); }, KeyBtn, false);
}

// The range test protects the at() call below. An item such as "Dollar($)" TAB "USD" gives S_Key
// "USD" from field 2, and the field then shows the name looked up from that key.
void TRateExportForm::PopupSelected(QObject* Sender, int Index) {
  if (Sender != KeyEdit || Index < 0 || Index >= PopupItems.size()) return;
  S_Key = GetTabField(PopupItems.at(Index), 2);
  KeyEdit->setText(nk::RateKeyName(RateType, S_Key));
  ExportBtnCheck();
}

// The callback writes to the edit that opened the calendar. Focus returns to that edit, so its
// exit handler cannot be counted on here and the button check is called directly.
void TRateExportForm::DateBtnClick(TEditEs* edit) {
  if (CalendarPopup == nullptr) return;
  CalendarPopup->Execute(this, edit, [this, edit](QObject*, TDateTime v) {  // CalSelected
    edit->SetAsDateTime(v);
    edit->setFocus();
    edit->selectAll();
    ExportBtnCheck();
  });
}

void TRateExportForm::OKBtnClick() {
  // Read once and used twice: as the dialog's start folder and as the value RememberFolder
  // compares the chosen folder with.
  const QString folder = nk::OutputFolder();
  nk::FileDialogRequest request;
  request.save = true;
  request.title = nk::SaveDialogTitle();
  request.filter = nk::RateExportFilter();
  request.filterIndex = 1;
  request.defaultExt = nk::RateExportExtension(1);
  // Filter indexes count from 1, and this list must keep the order of RateExportFilter: index 3,
  // for example, is SYLK in both.
  request.filterExts = {nk::RateExportExtension(1), nk::RateExportExtension(2), nk::RateExportExtension(3),
                        nk::RateExportExtension(4)};
  request.startFolder = folder;
  request.fileName = RateType == rtMType ? QStringLiteral("RateData") : QStringLiteral("PriceData");
  int filterIndex = 1;
  request.chosenFilter = &filterIndex;
  const QString chosen = nk::LifecycleLinks().FileDialog ? nk::LifecycleLinks().FileDialog(request) : QString();
  // An empty answer means no file was chosen; the export dialog stays open with its entries
  // intact.
  if (chosen.isEmpty()) return;
  // An index outside 1 to 4 falls back to tab-separated text before it is used, so the added
  // extension and the format given to the writer agree. With index 2, "rates" becomes "rates.CSV",
  // while a name that already has an extension is kept.
  if (filterIndex < 1 || filterIndex > 4) filterIndex = 1;
  FileName = nk::RateExportFileName(chosen, filterIndex);
  // The folder is remembered before writing, also when the writing then fails.
  if (nk::RememberFolder(QStringLiteral("OutputPath"), nk::FolderOf(FileName), folder)) DataChanged = true;
  // A date that reads as a positive value is passed in the common date format; otherwise the
  // field's text goes through as typed.
  const auto dateText = [](TEditEs* e) {
    const TDateTime d = e->AsDateTime();
    return d > 0 ? FormatDateText(d) : e->text();
  };
  if (DataForm)
    DataForm->RateFileOut(RateType, FileName, filterIndex, TitleOut->isChecked(), S_Key, dateText(DateEdit1),
                          dateText(DateEdit2));
  done(mrOk);
}

void TRateExportForm::HelpBtnClick() {
  ExecuteHelpDisp(RateType == rtMType ? QStringLiteral("h25") : QStringLiteral("h72"), this);
}

int ExecuteRateExport(const QString& CalledForm, TRateType RateType, const QString& Key) {
  // An open modal dialog is preferred as owner, so the export window stacks above it; the active
  // window is the fallback.
  QWidget* owner = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
  TRateExportForm form(owner);
  form.CalledForm = CalledForm;
  form.RateType = RateType;
  form.S_Key = Key;
  const int result = form.exec();
  // Lets pending events, such as repaints of the windows behind, run before the caller continues.
  QCoreApplication::processEvents();
  return result == mrOk ? mrOk : mrCancel;
}
