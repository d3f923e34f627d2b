/*
 * Edits one currency row in a modal dialog and hands back the changed text. ExecuteMType copies
 * the mode and the row into a TMTypeForm before exec, because the first show event runs FormShow,
 * which fills the fields from them. On OK the form checks the fields, joins them into a new
 * tab-separated row and chooses the dialog result. The caller's row is replaced when an add or a
 * change ends with mrOk. A deletion changes no text: its result just says whether the caller may
 * go ahead.
 */
#include "invest/MType.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

#include "controls/CompoEsControls.h"
#include "controls/EditEs.h"
#include "controls/FieldButtons.h"
#include "controls/HelpDisp.h"
#include "controls/PopList.h"
#include "controls/TStringListEs.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueCodes.h"
#include "data/CatalogueNames.h"
#include "data/CataloguePickLists.h"
#include "invest/InvestWidgets.h"
#include "platform/MessageDlg.h"
#include "store/Funcs.h"
#include "store/FuncsScreen.h"

namespace nk {

int ClampMTypeDecimals(int decimals) { return std::clamp(decimals, 0, 4); }

// The scan stops at the first match, so the refusal message names one account even when several
// use the currency. A list that does not exist gives the same answer as no match, and OKBtnClick
// then lets the deletion through.
QString AccountUsingMType(const QString& code) {
  if (AccountList == nullptr) return {};
  for (const QString& row : *AccountList)
    if (IsNormalAccRow(row) && GetTabField(row, 5) == code) return row.mid(2, 8);
  return {};
}

}  // namespace nk

namespace {

TShortHelpBtn* HelpButton(QWidget* parent, int x, int y, const QStringList& lines) {
  auto* b = new TShortHelpBtn(parent);
  b->setGeometry(x, y, 16, 16);
  b->SetHelpItems(lines);
  return b;
}

TEditEs* Field(QWidget* parent, const QString& name, int x, int y, int w) {
  auto* e = new TEditEs(parent);
  e->setObjectName(name);
  e->setGeometry(x, y, w, 24);
  return e;
}

}  // namespace

TMTypeForm::TMTypeForm(QWidget* AOwner) : QDialog(AOwner) {
  setWindowTitle(ProgramTitle);
  setFixedSize(nk::kMTypeFormWidth, nk::kMTypeFormHeight);
  HeaderPanel = nk::MakeHeaderBand(this);

  Panel1 = new QWidget(this);
  Panel1->setGeometry(8, 52, width() - 16, 190);
  QWidget* p = Panel1;
  nk::MakeLabel(p, QStringLiteral("通貨名 :"), 8, 14, 130);
  NameEdit = Field(p, QStringLiteral("NameEdit"), 150, 12, 190);
  nk::MakeLabel(p, QStringLiteral("ｼﾝﾎﾞﾙ(ﾏｰｸ)"), 8, 56, 110);
  HelpButton(p, 124, 58,
             {QStringLiteral("半角英数でシンボルマークを入力します。"), QStringLiteral("ここに入力したマークがデータ入力画面"),
              QStringLiteral("や資金移動の両替に表示されます。")});
  SymbolEdit = Field(p, QStringLiteral("SymbolEdit"), 150, 54, 90);
  SymbolEdit->setMaxLength(8);
  SymbolEdit->setAttribute(Qt::WA_InputMethodEnabled, false);
  nk::MakeLabel(p, QStringLiteral("小数点以下の桁数"), 8, 98, 110);
  HelpButton(p, 124, 100, {QStringLiteral("小数点以下の桁数を半角で入力します。"), QStringLiteral("4桁まで表示できます。")});
  DecimalEdit = Field(p, QStringLiteral("DecimalEdit"), 150, 96, 50);
  DecimalEdit->SetEditType(etInt);
  DecimalEdit->SetDisplayFormat(QStringLiteral("0"));
  DecimalEdit->setMaxLength(3);
  DecimalEdit->setAlignment(Qt::AlignRight);
  // Leaving the field pulls the figure into range at once: 7 becomes 4. OKBtnClick repeats the
  // step.
  DecimalEdit->OnExit = [this](QObject*) { DecimalEditExit(); };
  nk::MakeLabel(p, QStringLiteral("通貨種別"), 8, 140, 110);
  HelpButton(p, 124, 142,
             {QStringLiteral("一覧から選択してください。"), QStringLiteral("該当するものがない場合は一番下の"),
              QStringLiteral("ZZZ(その他）を選択します。")});
  InitialEdit = Field(p, QStringLiteral("InitialEdit"), 150, 138, 60);
  InitialEdit->setReadOnly(true);
  InitialEdit->OnDblClickEs = [this](QObject*) { PopupBtnClick(); };
  // Setting Key to 0 swallows the key. Left, Right and Up do nothing in this read-only field, and
  // Down without Ctrl or Shift opens the list as the button does.
  InitialEdit->OnKeyDown = [this](QObject*, int& Key, TShiftState Shift) {  // EditKeyDown
    if (Key == Qt::Key_Left || Key == Qt::Key_Right || Key == Qt::Key_Up) Key = 0;
    if (Key == Qt::Key_Down && !(Shift & (ssCtrl | ssShift))) {
      Key = 0;
      PopupBtnClick();
    }
  };
  InitialBtn = nk::MakeFieldButton(p, nk::FieldGlyph::Popup);
  InitialBtn->move(211, 139);
  connect(InitialBtn, &QToolButton::clicked, this, [this] { PopupBtnClick(); });

  nk::MakeBottomButtons(this, 40, QStringLiteral("OK"), HelpBtn, OKBtn, CancelBtn);
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
  connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpBtnClick(); });
}

void TMTypeForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A dialog can receive more than one show event. Filling the fields again would overwrite what
  // the user has typed.
  if (FShown) return;
  FShown = true;
  FormShow();
}

void TMTypeForm::FormShow() {
  NameEdit->SetAsString(GetTabField(MData, 2));
  SymbolEdit->SetAsString(GetTabField(MData, 3));
  DecimalEdit->SetAsString(GetTabField(MData, 4));
  InitialEdit->SetAsString(GetTabField(MData, 5));
  nk::LockPanel(Panel1, EditMode == emDel);
  // The row's code decides this, not the mode: the base currency can still get another name or
  // symbol.
  const bool base = IsBaseMType(MData.left(2));
  for (QWidget* w : std::initializer_list<QWidget*>{DecimalEdit, InitialEdit, InitialBtn}) w->setEnabled(!base);
  NameEdit->setFocus();
}

void TMTypeForm::DecimalEditExit() {
  // A blank field stays blank here instead of turning into 0.
  if (DecimalEdit->text().trimmed().isEmpty()) return;
  DecimalEdit->SetAsInteger(nk::ClampMTypeDecimals(DecimalEdit->AsInteger()));
}

void TMTypeForm::PopupBtnClick() {
  // PopupSelected looks its index up in this same member, so PopupItems must stay as it is while
  // the list is open.
  MakeFixedPickList(PopupItems, 13, QChar());
  if (PopupItems.isEmpty()) return;
  // Stays -1 when no item begins with the field's text. The comparison takes three characters
  // because that is what PopupSelected stores in the field.
  int current = -1;
  for (int i = 0; i < PopupItems.size() && current < 0; ++i)
    if (PopupItems[i].left(3) == InitialEdit->text()) current = i;
  ExecutePopList(InitialEdit, PopupItems, current, [this](QObject* s, int i) { PopupSelected(s, i); }, InitialBtn, false);
}

void TMTypeForm::PopupSelected(QObject* Sender, int Index) {
  if (Sender != InitialEdit || Index < 0 || Index >= PopupItems.size()) return;
  InitialEdit->SetAsString(PopupItems.at(Index).left(3));
  InitialEdit->setFocus();
}

void TMTypeForm::OKBtnClick() {
  // A deletion skips the checks and goes straight to the account test below.
  if (EditMode != emDel) {
    // The exit rule runs here too, so the row gets the clamped figure even if the field still has
    // the focus.
    DecimalEditExit();
    // Trimmed before the test, so a symbol made of blanks counts as missing. The name is trimmed
    // just for its test and goes into the row as typed.
    SymbolEdit->SetAsString(TrimSpaces(SymbolEdit->text()));
    const int decimals = DecimalEdit->AsInteger();
    QString message;
    TEditEs* focus = nullptr;
    if (NameEdit->text().trimmed().isEmpty()) {
      message = QStringLiteral("通貨名を入力してください。");
      focus = NameEdit;
    } else if (SymbolEdit->text().isEmpty()) {
      message = QStringLiteral("シンボルマークを入力してください。");
      focus = SymbolEdit;
    } else if (decimals < 0) {
      message = QStringLiteral("小数点以下の桁数を入力してください。");
      focus = DecimalEdit;
    } else if (decimals >= 5) {
      message = QStringLiteral("小数点以下の桁数は４桁以内にしてください。");
      focus = DecimalEdit;
    }
    // focus doubles as the failure mark: the first check that fails sets it together with its
    // message, and the dialog then stays open.
    if (focus != nullptr) {
      ShowInfoMessage(message);
      focus->setFocus();
      return;
    }
  }
  // The code comes from the incoming row and has no field, so the dialog cannot change it. For an
  // add, MData is the code itself.
  const QString code = MData.left(2);
  const QString row =
      QStringList{code, NameEdit->text(), SymbolEdit->text(), DecimalEdit->text(), InitialEdit->text()}.join(u'\t');
  int result = mrOk;
  if (EditMode == emAdd) {
    MData = row;
  } else if (EditMode == emRep) {
    // An unchanged row ends as a cancel, so the caller does not mark its list as modified.
    if (row == MData) result = mrCancel;
    else MData = row;
  } else {
    const QString account = nk::AccountUsingMType(code);
    if (!account.isEmpty()) {
      ShowInfoMessage(QStringLiteral("指定の通貨は ") + GetAccName(account, 0) + QStringLiteral(" のアカウントで使用しています。"));
      // The refusal also closes the dialog. The caller sees mrCancel and keeps the currency.
      result = mrCancel;
    }
  }
  done(result);
}

void TMTypeForm::HelpBtnClick() {
  static const char* const kTopics[] = {"h37", "h38", "h39"};
  // The mode's number picks the topic, and the cap at 2 keeps the index inside the three entries.
  ExecuteHelpDisp(QString::fromLatin1(kTopics[std::min<int>(EditMode, 2)]), this);
}

int ExecuteMType(TEditMode EditMode, QString& MData) {
  // An open modal dialog comes first as owner, so this one stacks above the dialog that called it.
  QWidget* owner = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
  TMTypeForm form(owner);
  form.EditMode = EditMode;
  form.MData = MData;
  static const char* const kTitles[] = {"新しい通貨を登録する", "通貨情報を変更する", "通貨を削除する"};
  form.HeaderPanel->setText(QString::fromUtf8(kTitles[std::min<int>(EditMode, 2)]));
  const int result = form.exec();
  if (result == mrOk && EditMode != emDel) MData = form.MData;
  QCoreApplication::processEvents();
  // Whatever is not mrOk becomes mrCancel, so callers have two results to tell apart.
  return result == mrOk ? mrOk : mrCancel;
}
