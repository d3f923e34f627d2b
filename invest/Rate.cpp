/*
 * Runs the dialog in which dated currency rates or brand prices are typed, and a small message box
 * about rates. ExecuteRate sets caller, type, key and date before exec; the first showEvent then
 * lets FormShow choose titles and decimals and ReadKeyGrid load the key's history. Accepted cells
 * set RateModified, which decides in PopupSelected and done whether StoreGrid writes the grid back
 * through DataForm. S_Key, S_MType and S_Decimal describe the key on show and must be changed
 * together, before the title and grid are renewed.
 */
#include "invest/Rate.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QWheelEvent>

#include "controls/CompoEsCal.h"
#include "controls/CompoEsCalc.h"
#include "controls/EditEs.h"
#include "controls/EditGrid.h"
#include "controls/FileGrid.h"
#include "controls/HelpDisp.h"
#include "controls/PopList.h"
#include "controls/TStringListEs.h"
#include "data/AmountRange.h"
#include "data/Catalogue.h"
#include "data/CatalogueAccess.h"
#include "data/CataloguePickLists.h"
#include "invest/InvestCalls.h"
#include "invest/InvestWidgets.h"
#include "platform/MessageDlg.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/HeldDays.h"
#include "store/FuncsScreen.h"

namespace nk {

// The dates are compared as text, which needs both in the same year-first, zero-padded form. A
// last stored 2024/03/05 lets 2024/03/06 be offered; the same or a later stored date gives an
// empty text, so no day is offered twice.
QString OfferedRateDate(const QString& lastStoredDate, TDateTime sDate) {
  const QString offered = DateToText(sDate);
  if (lastStoredDate.isEmpty() || lastStoredDate < offered) return offered;
  return QString();
}

QString RateValueTitle(TRateType type, const QString& mtype) {
  // The base currency is no key of its own: no symbol is taken for it.
  const QString symbol = IsBaseMType(mtype) ? QString() : GetTabField(RowOfCode(*MTypeList, mtype), 3);
  if (type == rtMType) return QStringLiteral("通貨レート(") + BaseMTypeSymbol + u'/' + symbol + u')';
  if (IsBaseMType(mtype)) return QStringLiteral("相場価格");
  return QStringLiteral("相場価格(") + symbol + u')';
}

// Fills the shared PopupItems, which KeyBtnClick opens right after and PopupSelected reads by
// index.
void MakeRateKeyPickList(TRateType type) {
  if (type == rtBrand)
    MakeFixedPickList(PopupItems, 14, u'0');
  else
    MakeFixedPickList(PopupItems, 12, u'1');
}

// The base currency has its name too: the export opened on it shows which rates it writes.
QString RateKeyName(TRateType type, const QString& key) {
  if (IsZeroText(key)) return {};
  return GetTabField(RowOfCode(type == rtBrand ? *BrandList : *MTypeList, key), 2);
}

}  // namespace nk

namespace {

constexpr TColor kTitleRowColor = RGBColor(51, 102, 153);

// The fallback keeps the grid columns from getting no width when CharWidth10 is not positive.
int DigitWidth() { return CharWidth10 > 0 ? CharWidth10 : 7; }

}  // namespace

// Builds the controls only. RateType and S_Key are set after construction, so the texts that
// depend on them wait for FormShow.
TRateForm::TRateForm(QWidget* AOwner) : QDialog(AOwner) {
  setWindowTitle(ProgramTitle);
  setFixedSize(nk::kRateFormWidth, nk::kRateFormHeight);

  HeaderPanel = nk::MakeHeaderBand(this);

  KeyLabel = nk::MakeLabel(this, QString(), 16, 60, 84);
  KeyEdit = new TEditEs(this);
  KeyEdit->setGeometry(100, 58, 200, 24);
  KeyEdit->setReadOnly(true);
  KeyEdit->OnDblClickEs = [this](QObject*) { KeyBtnClick(); };
  KeyEdit->OnKeyDown = [this](QObject*, int& Key, TShiftState Shift) {
    if (Key == Qt::Key_Down && !(Shift & (ssCtrl | ssShift))) {
      // Marks the key as handled, so the edit does not act on it as well.
      Key = 0;
      KeyBtnClick();
    }
  };
  KeyBtn = nk::MakeFieldButton(this, nk::FieldGlyph::Popup);
  KeyBtn->move(301, 59);
  connect(KeyBtn, &QToolButton::clicked, this, [this] { KeyBtnClick(); });
  Label1 = nk::MakeLabel(this, QString(), 16, 92, width() - 32);

  RateFrame = new TEditGridFrame(this);
  // Ten characters hold a yyyy/mm/dd date; with digits 7 pixels wide the columns become 92 and 105
  // pixels.
  const int w0 = 10 * DigitWidth() + 22;
  const int w1 = 15 * DigitWidth();
  // Thirteen rows of 20 pixels inside the grid's one-pixel edge.
  RateFrame->setGeometry(16, 116, w0 + w1 + nk::kEditGridBarWidth + 6, 13 * 20 + 2);
  TFileGrid* grid = RateFrame->Grid;
  grid->SetColCount(2);
  grid->SetRowCount(2);
  grid->SetColWidths(0, w0);
  grid->SetColWidths(1, w1);
  grid->SetFixedColor(kTitleRowColor);
  RateFrame->FFixedFontColor = clWhite;
  RateFrame->FFixedRowIs3D = false;
  RateFrame->FrameInit({etDate, etNum}, {1, 0}, {QString(), QString()});
  RateFrame->KeyCol = 0;
  // S_Decimal is read at each drawing, not captured, so after a change of key the same handler
  // shows the new currency's decimals.
  RateFrame->OnShowGridCell = [this](QObject*, int c, int r, const TRect& rect) {
    const QString cell = RateFrame->Grid->Cells(c, r);
    if (c == 0)
      RateFrame->F_ShowGridCell(r, cell, rect, 1, clWindow);
    else
      RateFrame->F_ShowGridCell(r, FormatValue(static_cast<uint8_t>(S_Decimal), 6, QStringLiteral("n"), ParseFloat(cell), QString()),
                                rect, 2, clWindow);
  };
  RateFrame->OnShowGridEdit = [this](QObject*, int c, int r, const TRect& rect, TEditType type) {
    const QString cell = RateFrame->Grid->Cells(c, r);
    RateFrame->Btn->setIcon(nk::FieldGlyphIcon(c == 0 ? nk::FieldGlyph::Calendar : nk::FieldGlyph::Calculator));
    if (c == 0)
      RateFrame->F_ShowGridEdit(rect, etDate, cell, 10, 0, QStringLiteral("yyyy/mm/dd"), 1, imClose);
    else
      RateFrame->F_ShowGridEdit(rect, etNum, cell, 13, S_Decimal * 100 + 6, QString(), 1, imClose);
  };
  RateFrame->OnShowSubForms = [this](QObject*, int c, int r) { ShowSubForms(c, r); };
  // True refuses the cell with the message, false accepts it. Both refusals return before
  // RateModified is set, so a refused value does not mark the grid as changed; an emptied date
  // passes and does.
  RateFrame->OnCheckGridCell = [this](QObject*, int c, int r, QString& message) {
    // A rate or price beyond what an amount holds gives amounts beyond it wherever it is used:
    // the editor stays on its cell.
    if (c == 1 && !nk::AmountTextFits(RateFrame->Grid->Cells(c, r))) {
      message = nk::AmountBeyondRangeMessage();
      return true;
    }
    // A rate is kept for a held day only: one dated 1979 would be the rate of every day from
    // 1980 on, one from 2100 on would never be used.
    if (const QString date = RateFrame->Grid->Cells(c, r).trimmed(); c == 0 && !date.isEmpty()) {
      message = nk::HeldDayRefusal(ParseDate(date));
      if (!message.isEmpty()) return true;
    }
    RateModified = true;
    return false;
  };

  nk::MakeBottomButtons(this, 40, QStringLiteral("OK"), HelpBtn, OKBtn, CancelBtn);
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
  connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpBtnClick(); });
}

void TRateForm::wheelEvent(QWheelEvent* event) {
  if (nk::WheelToGridFrame(this, RateFrame, event)) event->accept();
  else QDialog::wheelEvent(event);
}

void TRateForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A dialog can be shown again after being hidden; running FormShow then would reread the history
  // over rows typed but not yet stored.
  if (FShown) return;
  FShown = true;
  FormShow();
}

void TRateForm::SetValueTitle() {
  RateFrame->Grid->SetCells(0, 0, QStringLiteral("日  付"));
  // The price title names the currency of S_MType, so for a brand that must be set before this
  // call.
  RateFrame->Grid->SetCells(1, 0, nk::RateValueTitle(RateType, RateType == rtMType ? S_Key : S_MType));
}

void TRateForm::FormShow() {
  const bool currency = RateType == rtMType;
  HeaderPanel->setText(currency ? QStringLiteral("通貨レートの入力") : QStringLiteral("相場価格の入力"));
  KeyLabel->setText(currency ? QStringLiteral("通貨タイプ :") : QStringLiteral("銘柄 :"));
  Label1->setText(currency ? QStringLiteral("日付と通貨レートを入力してください。")
                           : QStringLiteral("日付と相場価格を入力してください。"));
  RateFrame->GridName = currency ? QStringLiteral("MRate") : QStringLiteral("BRate");
  bool noKey = false;
  if (currency) {
    // The base currency counts as no key here, since a rate is always against it.
    noKey = IsBaseMType(S_Key);
    KeyEdit->setText(noKey ? QString() : GetTabField(nk::RowOfCode(*MTypeList, S_Key), 2));
    S_Decimal = noKey ? BaseMTypeDecimals : 2;
  } else {
    noKey = IsZeroText(S_Key);
    if (noKey) {
      KeyEdit->clear();
      S_MType = BaseMTypeKey;
      S_Decimal = BaseMTypeDecimals;
    } else {
      const QString row = nk::RowOfCode(*BrandList, S_Key);
      KeyEdit->setText(GetTabField(row, 2));
      S_MType = GetTabField(row, 5);
      // A brand without a currency is priced in the base currency; the decimals are looked up only
      // after this replacement.
      if (IsZeroText(S_MType)) S_MType = BaseMTypeKey;
      S_Decimal = ParseInt(GetTabField(nk::RowOfCode(*MTypeList, S_MType), 4));
    }
  }
  SetValueTitle();
  RateFrame->FrameShow();
  // Without a key there is no history to read, so the user is led to the key field first.
  if (noKey) {
    KeyEdit->setFocus();
  } else {
    ReadKeyGrid();
  }
  // Cleared last, so nothing set off while the grid was being filled counts as an edit.
  RateModified = false;
}

void TRateForm::ReadKeyGrid() {
  TFileGrid* grid = RateFrame->Grid;
  if (DataForm) {
    if (RateType == rtMType)
      DataForm->MRateGridRead(S_Key, grid, this);
    else
      DataForm->BRateGridRead(S_Key, grid, this);
  }
  // The last row is the entry row and the one above it holds the latest stored date. With one
  // title row and three rates, last is 4 and the date comes from row 3; with no rates, last is 1
  // and stored stays empty.
  const int last = grid->RowCount() - 1;
  const QString stored = last > grid->FixedRows() ? grid->Cells(0, last - 1) : QString();
  grid->SetCells(0, last, nk::OfferedRateDate(stored, S_Date));
  RateFrame->SetBarSize();
  // With a date offered only the rate is left to type; without one the cursor starts at the date.
  grid->MoveTo(grid->Cells(0, last).isEmpty() ? 0 : 1, last);
  grid->setFocus();
  grid->update();
}

// Writes under the current S_Key, so a change of key must call this before S_Key is replaced.
void TRateForm::StoreGrid() {
  if (!DataForm) return;
  if (RateType == rtMType)
    DataForm->MRateGridWrite(S_Key, RateFrame->Grid);
  else
    DataForm->BRateGridWrite(S_Key, RateFrame->Grid);
}

// False means the typed value was refused and its editor is still open; callers must then stop, or
// the value would be lost.
bool TRateForm::CommitEdit() { return RateFrame->CommitEditor(); }

void TRateForm::ShowSubForms(int ACol, int) {
  TEditEs* edit = RateFrame->Edit;
  // Runs later, when the calendar or calculator returns a value. EditExit is called only if the
  // frame still uses the same editor; an editor still visible afterwards gets the focus back with
  // its text selected.
  auto deliver = [this, edit] {
    if (edit == RateFrame->Edit) RateFrame->EditExit();
    if (edit->isVisible()) {
      edit->setFocus();
      edit->selectAll();
    }
  };
  if (ACol == 0) {
    if (CalendarPopup)
      CalendarPopup->Execute(this, edit, [edit, deliver](QObject*, TDateTime v) {
        edit->SetAsDateTime(v);
        deliver();
      });
  } else if (CalcPopup) {
    CalcPopup->Execute(this, edit, [edit, deliver](QObject*, long double v) {
      edit->SetAsFloat(v);
      deliver();
    });
  }
}

void TRateForm::KeyBtnClick() {
  // The open cell is committed first, so that its value belongs to the old key and counts in
  // RateModified before another key can be picked.
  if (!CommitEdit()) return;
  nk::MakeRateKeyPickList(RateType);
  ExecutePopList(KeyEdit, PopupItems, -1, [this](QObject* s, int i) { PopupSelected(s, i); }, KeyBtn, false);
}

void TRateForm::PopupSelected(QObject* Sender, int Index) {
  if (Sender != KeyEdit || Index < 0 || Index >= PopupItems.size()) return;
  const QString key = GetTabField(PopupItems.at(Index), 2);
  QString mtype;
  if (RateType == rtBrand) {
    const QString row = nk::RowOfCode(*BrandList, key);
    KeyEdit->setText(GetTabField(row, 2));
    mtype = GetTabField(row, 5);
    if (IsZeroText(mtype)) mtype = BaseMTypeKey;
  } else {
    KeyEdit->setText(GetTabField(nk::RowOfCode(*MTypeList, key), 2));
  }
  // Picking the same key again must not reread the history, which would overwrite unsaved rows.
  if (key == S_Key) {
    RateFrame->Grid->setFocus();
    return;
  }
  // Edits of the key shown so far are stored before the next key's history replaces them; the
  // flag stays set so that OK still reports stored data.
  if (RateModified) StoreGrid();
  S_Key = key;
  if (RateType == rtBrand) {
    S_MType = mtype;
    S_Decimal = ParseInt(GetTabField(nk::RowOfCode(*MTypeList, S_MType), 4));
  } else {
    S_Decimal = 2;
  }
  // The title and the drawing of cells use the key, currency and decimals, so these are all set
  // before the title and grid are renewed.
  SetValueTitle();
  ReadKeyGrid();
}

void TRateForm::OKBtnClick() {
  if (!CommitEdit()) return;
  // With nothing changed OK ends as a cancel: done then neither asks nor stores.
  done(RateModified ? mrOk : mrCancel);
}

// Clearing RateModified keeps done from asking, and FCancelled keeps it from committing the open
// cell. Rows of an earlier key that PopupSelected has already stored stay stored.
void TRateForm::CancelBtnClick() {
  RateModified = false;
  FCancelled = true;
  done(mrCancel);
  FCancelled = false;
}

void TRateForm::HelpBtnClick() { ExecuteHelpDisp(RateType == rtMType ? QStringLiteral("h40") : QStringLiteral("h70"), this); }

void TRateForm::keyPressEvent(QKeyEvent* event) {
  // Handled here because QDialog turns Esc into reject, which would ask about changes instead of
  // discarding them.
  if (event->key() == Qt::Key_Escape) {
    CancelBtnClick();
    return;
  }
  QDialog::keyPressEvent(event);
}

// The close box.
void TRateForm::reject() { done(mrCancel); }

// OK, Cancel and the close box all end here. The order matters: the open cell is committed first,
// since that may set RateModified, on which the question and the storing depend.
void TRateForm::done(int r) {
  if (FClosing) return;
  // Cancel and Esc discard what is typed: committed, it would mark the grid changed again.
  if (!FCancelled && !CommitEdit()) return;  // a refused value keeps the window on its cell
  // Rows typed before a currency or brand is chosen belong to no key: stored, they would become
  // entries of no currency or brand, so OK then stores nothing.
  const bool haveKey = RateType == rtMType ? !IsBaseMType(S_Key) : !IsZeroText(S_Key);
  // For this caller no question is asked and RateReshow is not called: mrCancel drops the changes,
  // any other result stores changed rows and returns mrOk.
  if (CalledForm == u"Account") {
    if (r != mrCancel) {
      if (RateModified && haveKey) StoreGrid();
      r = mrOk;
    }
    FClosing = true;
    QDialog::done(r);
    return;
  }
  // Reached from the close box, since Cancel has cleared the flag and OK passes mrOk. Yes turns
  // the result into mrOk and so stores below; No leaves mrCancel.
  if (RateModified && r == mrCancel) {
    const QString what = RateType == rtMType ? QStringLiteral("レートが変更されています。") : QStringLiteral("相場価格が変更されています。");
    const int answer = MessageDlg(what + QStringLiteral("\r\r") + QStringLiteral("更新しますか？"), mtConfirmation, mbYesNoCancel);
    if (answer == mrYes) r = mrOk;
    else if (answer != mrNo) return;  // Cancel: the dialog stays open
  }
  if (r == mrOk && haveKey) {
    ShowWaitMessage(QStringLiteral("Wait a moment.."), this);
    StoreGrid();
    HideWaitMessage();
  }
  // Comes after StoreGrid so that the views are renewed from the stored rates. The two import
  // callers get this even when the dialog is cancelled.
  if (r == mrOk || CalledForm == u"MRateImport" || CalledForm == u"BRateImport") nk::InvestServices().RateReshow();
  FClosing = true;
  QDialog::done(r);
}

int ExecuteRate(const QString& CalledForm, TRateType RateType, const QString& Key, TDateTime SDate) {
  // Opened without a brand, the dialog needs at least one to pick: if field 8 is "1" in every row,
  // or the list is empty, it is not opened.
  if (RateType == rtBrand && IsZeroText(Key)) {
    bool shown = false;
    for (const QString& row : *BrandList)
      if (GetTabField(row, 8) != u"1") shown = true;
    if (!shown) {
      ShowInfoMessage(QStringLiteral("登録されている銘柄はありません。"));
      return mrCancel;
    }
  }
  // An open modal window is preferred as owner, so the dialog stays in front of it.
  QWidget* owner = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
  TRateForm form(owner);
  form.CalledForm = CalledForm;
  form.RateType = RateType;
  // These must be set before exec, because showing the form already reads them.
  form.S_Key = Key;
  // A date of zero or less means today.
  form.S_Date = SDate > 0 ? SDate : nk::Today();
  const int result = form.exec();
  QCoreApplication::processEvents();
  return result;
}

TRateMsgForm::TRateMsgForm(QWidget* AOwner) : QDialog(AOwner) {
  setWindowTitle(ProgramTitle);
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setFixedSize(440, 200);
  auto* image1 = new QLabel(this);
  image1->setPixmap(nk::InvestTitleMark());
  image1->setGeometry(12, 12, 32, 32);
  auto* image3 = new QLabel(this);
  image3->setPixmap(nk::InvestInfoMark());
  image3->setGeometry(12, 56, 32, 32);
  Label1 = new QLabel(QStringLiteral("外国通貨の入力値は、通貨レートを元に、円に変換してマネービュアーに表示しています。"), this);
  Label1->setWordWrap(true);
  Label1->setGeometry(56, 14, 370, 40);
  Label2 = new QLabel(QStringLiteral("「通貨」メニューから「通貨レートの入力」を選んで、対象となる通貨レートを入力してください。"), this);
  Label2->setWordWrap(true);
  Label2->setGeometry(56, 60, 370, 40);
  CheckBox1 = new QCheckBox(QStringLiteral("次回からこのメッセージは表示しない。"), this);
  CheckBox1->setGeometry(56, 116, 300, 22);
  OkBtn = new QPushButton(QStringLiteral("OK"), this);
  OkBtn->setDefault(true);
  OkBtn->setGeometry(width() / 2 - 44, 156, 88, 26);
  connect(OkBtn, &QPushButton::clicked, this, [this] { done(mrOk); });
}

// Returns whether the user ticked not to see the message again; acting on it is left to the
// caller. The result of exec is ignored, so the tick counts even when the window is closed without
// OK.
bool ExecuteRateMsg() {
  QWidget* owner = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
  TRateMsgForm form(owner);
  form.exec();
  const bool ticked = form.CheckBox1->isChecked();
  QCoreApplication::processEvents();
  return ticked;
}
