/*
 * Runs the wizard that creates, changes or deletes an account. The kind chosen on the menu page
 * (SType) selects the pages that follow; FPage holds the current one, NextBtnClick and
 * PrevBtnClick move it, and ShowPage makes it visible. Entry pages hold the working values:
 * FillConfirmPages copies them to the confirmation page of the kind, and ReadConfirmPages must
 * copy them back before CheckInput or StoreAccount reads them. Changing and deleting go from the
 * menu step straight to the confirmation page. ExecuteAccount sets the form up, runs it and
 * returns the row.
 */
#include "entry/Account.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "controls/CompoEsCal.h"
#include "controls/CompoEsCalc.h"
#include "controls/CompoEsControls.h"
#include "controls/EditEs.h"
#include "controls/EditGrid.h"
#include "controls/FileGrid.h"
#include "controls/HelpDisp.h"
#include "controls/PopList.h"
#include "controls/TStringListEs.h"
#include "data/AccInfo.h"
#include "data/AmountRange.h"
#include "data/Catalogue.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueNames.h"
#include "data/CataloguePickLists.h"
#include "data/CatalogueTrees.h"
#include "entry/AccountHoldings.h"
#include "entry/AccountInfo.h"
#include "entry/ActualCalls.h"
#include "entry/AccountStore.h"
#include "platform/EnterKey.h"
#include "platform/MessageDlg.h"
#include "store/Data.h"
#include "store/Funcs.h"

using nk::AccPage;

namespace {

constexpr int kLabelX = 24;
constexpr int kFieldX = 190;
constexpr int kFieldW = 220;
constexpr int kRowH = 24;
constexpr int kRowStep = 28;

enum FieldButtonKind { kPopupBtn, kCalBtn, kCalcBtn };

// The position in this list is the number LoadBankPage and BankInfoRow exchange with the stored
// record, so reordering the items would change the meaning of stored accounts. The same holds for
// kHolidayTypes and the card record.
const QStringList kBankTypes = {QStringLiteral("普通"), QStringLiteral("当座"), QStringLiteral("その他")};
const QStringList kHolidayTypes = {QStringLiteral("翌日"), QStringLiteral("前日"), QStringLiteral("当日")};

// The short help of each kind button (what the kind means to the user).
QStringList KindHelp(const QString& code) {
  // Built on the first call and looked up by the two-character kind code. A kind without an entry
  // gets an empty list, so a newly added kind needs its text here too.
  static const std::map<QString, QStringList> help = {
      {"11", {QStringLiteral("お財布の現金を管理する口座です。")}},
      {"12", {QStringLiteral("銀行、郵便局、信用金庫などの預金口座です。")}},
      {"13", {QStringLiteral("株式、投資信託、債券などを取引する証券会社の口座です。")}},
      {"19", {QStringLiteral("貯蓄型の保険、不動産、貸付金など、"), QStringLiteral("その他の資産を管理する口座です。")}},
      {"1F", {QStringLiteral("資産の口座をまとめて表示するためのアカウントです。"),
              QStringLiteral("マネービュアーで口座をドラッグして配下に置きます。")}},
      {"1I", {QStringLiteral("投資口座の銘柄をまとめて表示するためのアカウントです。")}},
      {"21", {QStringLiteral("クレジットカードや銀行のカードローンを負債として管理する口座です。")}},
      {"22", {QStringLiteral("分割払いの購入や、返済予定のある借入れを管理する口座です。")}},
      {"29", {QStringLiteral("勤務先からの前借りなど、その他の負債を管理する口座です。")}},
      {"2F", {QStringLiteral("負債の口座をまとめて表示するためのアカウントです。"),
              QStringLiteral("マネービュアーで口座をドラッグして配下に置きます。")}},
  };
  auto it = help.find(code);
  return it == help.end() ? QStringList() : it->second;
}

QLabel* Label(QWidget* parent, const QString& text, int x, int y, int w = 160) {
  auto* l = new QLabel(text, parent);
  l->setGeometry(x, y, w, kRowH);
  return l;
}

TEditEs* Edit(QWidget* parent, int y, int w = kFieldW, TEditType type = etStr) {
  auto* e = new TEditEs(parent);
  e->setGeometry(kFieldX, y, w, kRowH);
  e->SetEditType(type);
  return e;
}

// The glyph of a field button: the installation's picture, or one drawn here.
QIcon ButtonGlyph(FieldButtonKind kind) {
  // Indexed by FieldButtonKind, so the names must stand in the order of that enum.
  static const char* const kFiles[] = {"Btn_Popup.Bmp", "Btn_EditCal.Bmp", "Btn_EditCalc.Bmp"};
  const QImage image = nk::LoadResourceBmp(QString::fromLatin1(kFiles[kind]));
  if (!image.isNull()) return QIcon(QPixmap::fromImage(image));
  QPixmap pm(11, 11);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setPen(Qt::black);
  p.setBrush(Qt::black);
  if (kind == kPopupBtn) {
    const QPoint tri[3] = {QPoint(1, 3), QPoint(9, 3), QPoint(5, 8)};
    p.drawPolygon(tri, 3);
  } else if (kind == kCalBtn) {
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 1, 10, 9);
    p.drawLine(0, 4, 10, 4);
    p.fillRect(6, 6, 3, 3, Qt::red);
  } else {
    p.setBrush(Qt::NoBrush);
    p.drawRect(1, 0, 8, 10);
    p.drawLine(3, 2, 7, 2);
    for (int y = 5; y <= 8; y += 3)
      for (int x = 3; x <= 7; x += 2) p.drawPoint(x, y);
  }
  return QIcon(pm);
}

QToolButton* FieldButton(QWidget* parent, TEditEs* edit, FieldButtonKind kind) {
  auto* b = new QToolButton(parent);
  b->setAutoRaise(true);
  b->setIcon(ButtonGlyph(kind));
  // Without focus of its own the button leaves the keys in the field when it is clicked.
  b->setFocusPolicy(Qt::NoFocus);
  // Placed from the field's geometry, so the field must have its final position and width before
  // its button is made.
  b->setGeometry(edit->x() + edit->width() + 1, edit->y() + 1, 20, kRowH - 2);
  return b;
}

QLabel* Heading(QWidget* parent, const QString& text, int x, int y, int w) {
  auto* l = new QLabel(text, parent);
  l->setGeometry(x, y, w, 22);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, QColor(0, 51, 153));
  l->setPalette(p);
  return l;
}

// One control unlocked (white, tab stop, writable, button on) or locked.
void SetEditable(TEditEs* edit, QToolButton* btn, bool on) {
  if (edit == nullptr) return;
  // A field with the alwaysReadOnly property takes the focus and the white colour when unlocked
  // but still refuses typing; its value comes from the pick list alone.
  edit->setReadOnly(!on || edit->property("alwaysReadOnly").toBool());
  edit->setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
  QPalette p = edit->palette();
  p.setColor(QPalette::Base, on ? QColor(Qt::white) : QApplication::palette().color(QPalette::Button));
  edit->setPalette(p);
  if (btn != nullptr) btn->setEnabled(on);
}

// A locked group is replaced by its twin label, which shows the caption of the chosen item, or
// nothing when the index is -1. The caption is read at the time of the call, so the group must
// have its value first.
void SetGroupEditable(TRadioGroupEs* group, QLabel* twin, bool on) {
  if (group == nullptr) return;
  group->setVisible(on);
  if (twin != nullptr) {
    const int i = group->ItemIndex();
    twin->setText(i >= 0 && i < group->Items().size() ? group->Items().at(i) : QString());
    twin->setVisible(!on);
  }
}

// Box and twin label occupy the same place, and at most one of them is visible; with shown false
// neither is. The label repeats the state the box has at this moment.
void SetCheckEditable(QCheckBox* box, QLabel* twin, bool on, bool shown) {
  box->setVisible(shown && on);
  twin->setText(box->isChecked() ? QStringLiteral("☑ ") + box->text() : QStringLiteral("☐ ") + box->text());
  twin->setVisible(shown && !on);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Building

TAccountForm::TAccountForm(QWidget* AOwner) : QDialog(AOwner) {
  setWindowTitle(ProgramTitle);
  setFixedSize(nk::kAccountFormWidth, nk::kAccountFormHeight);
  setAttribute(Qt::WA_InputMethodEnabled, false);

  auto* header = new QWidget(this);
  header->setGeometry(0, 0, width(), nk::kAccountHeaderHeight);
  header->setAutoFillBackground(true);
  QPalette hp = header->palette();
  hp.setColor(QPalette::Window, QColor(51, 102, 153));
  header->setPalette(hp);
  HeaderPanel = new QLabel(header);
  HeaderPanel->setGeometry(20, 10, width() - 40, 32);
  QFont hf = HeaderPanel->font();
  hf.setPixelSize(18);
  hf.setBold(true);
  HeaderPanel->setFont(hf);
  QPalette lp = HeaderPanel->palette();
  lp.setColor(QPalette::WindowText, Qt::white);
  HeaderPanel->setPalette(lp);

  BuildMenuPage();
  BuildBase1Page();
  BuildBase2Page();
  // Bank and card fields exist twice, on an entry page (Bank, Card) and on a confirmation page
  // (BankD, CardD). The same builder makes both, with a different block and top position.
  Panel_Bank = NewPage();
  Heading(Panel_Bank, QStringLiteral("預金口座の情報（オプション）"), kLabelX, 8, 400);
  BuildBankPage(Panel_Bank, Bank, 40);
  Panel_Card = NewPage();
  Heading(Panel_Card, QStringLiteral("カード口座の情報（オプション）"), kLabelX, 8, 400);
  BuildCardPage(Panel_Card, Card, 40);
  Panel_Disp = NewPage();
  BuildDispPage(Panel_Disp, Disp);
  Panel_DispBank = NewPage();
  BuildDispPage(Panel_DispBank, DispBank);
  // The general block ends with the cash-flow box at 162, so the bank rows start one row lower, at
  // 6 + 7 * 26 = 188. The card rows start at 6 + 6 * 26 = 162, on the line of the box itself.
  BuildBankPage(Panel_DispBank, BankD, 6 + 7 * 26);
  Panel_DispCard = NewPage();
  BuildDispPage(Panel_DispCard, DispCard);
  BuildCardPage(Panel_DispCard, CardD, 6 + 6 * 26);
  // The card's confirmation page shows no cash-flow box: its detail rows start one row higher,
  // where the box would stand.
  DispCard.CashCheckBox->hide();
  DispCard.CashStatic->hide();
  BuildInvePages();
  AccList = new TStringListEs;
  AccList->KeyPos = 3;
  AccList->KeyLen = 8;
  CatList = new TStringListEs;
  CatList->KeyPos = 3;
  CatList->KeyLen = 8;

  const int by = height() - nk::kAccountButtonPanelHeight + 10;
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  line->setGeometry(0, height() - nk::kAccountButtonPanelHeight, width(), 2);
  HelpBtn = new QPushButton(QStringLiteral("ヘルプ"), this);
  HelpBtn->setGeometry(12, by, 84, 28);
  CancelBtn = new QPushButton(QStringLiteral("キャンセル"), this);
  CancelBtn->setGeometry(width() - 292, by, 88, 28);
  PrevBtn = new QPushButton(QStringLiteral("戻る"), this);
  PrevBtn->setGeometry(width() - 196, by, 88, 28);
  NextBtn = new QPushButton(QStringLiteral("次へ"), this);
  NextBtn->setGeometry(width() - 100, by, 88, 28);
  for (QPushButton* b : {HelpBtn, CancelBtn, PrevBtn, NextBtn}) nk::PressOnEnter(b);
  connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
  connect(PrevBtn, &QPushButton::clicked, this, [this] { PrevBtnClick(); });
  connect(NextBtn, &QPushButton::clicked, this, [this] { NextBtnClick(); });

  // Money fields take the base currency's decimals until a currency is chosen; the rate field
  // 2 to 6.
  BuildLoanPages();
  // The loop reads fields from several page blocks, so it must come after the page builders; an
  // earlier place would use pointers not yet set. The clamp keeps the number of decimals from 0 to
  // 4: a value of 5 becomes 4.
  for (TEditEs* e : {CarryEdit, Disp.CarryEdit, DispBank.CarryEdit, DispCard.CarryEdit, DispInve.CarryEdit,
                     Card.CardLimitEdit, CardD.CardLimitEdit, Loan.BonusTotalEdit, Loan.MonthPayValueEdit,
                     Loan.BonusPayValueEdit}) {
    const auto dec = static_cast<uint8_t>(std::clamp<int>(BaseMTypeDecimals, 0, 4));
    e->SetDecimal(dec);
    e->SetLargeDecimal(dec);
  }
  for (TEditEs* e : {Bank.BankRateEdit, BankD.BankRateEdit}) {
    e->SetDecimal(2);
    e->SetLargeDecimal(6);
  }
  AccMType = BaseMTypeKey;
  // Sets FPage to the menu, where FormShow expects to start, and then checks a default kind that
  // ExecuteAccount may replace.
  ShowPage(AccPage::Menu);
  KindButtons["11"]->setChecked(true);
}

// The two lists have no parent that would delete them, unlike the widgets, which go with the
// dialog.
TAccountForm::~TAccountForm() {
  delete AccList;
  delete CatList;
}

// Makes a hidden page filling the space between header and button panel. The pages lie on top of
// each other, and ShowPage decides which one is seen.
QWidget* TAccountForm::NewPage() {
  auto* page = new QWidget(this);
  page->setGeometry(0, nk::kAccountHeaderHeight, width(),
                    height() - nk::kAccountHeaderHeight - nk::kAccountButtonPanelHeight);
  page->hide();
  return page;
}

void TAccountForm::BuildMenuPage() {
  Panel_Menu = NewPage();
  auto* text = new QLabel(QStringLiteral("登録したいアカウントのタイプを選んで、｢次へ｣をクリックしてください。"), Panel_Menu);
  text->setGeometry(kLabelX, 8, width() - 2 * kLabelX, 20);
  auto* explain = new QLabel(QStringLiteral("ノカルは、現金、預金、クレジットカード、ローンなどの、資産と負債をすべて口座として管理"
                                            "します。また口座のことをアカウントと称しています。"),
                             Panel_Menu);
  explain->setWordWrap(true);
  explain->setGeometry(kLabelX, 30, width() - 2 * kLabelX, 40);
  Heading(Panel_Menu, QStringLiteral("資産アカウント（口座）"), kLabelX, 80, 220);
  Heading(Panel_Menu, QStringLiteral("負債アカウント（口座）"), 262, 80, 220);
  int assetRow = 0, debtRow = 0;
  for (const nk::AccountKindInfo& k : nk::AccountKinds()) {
    const QString code = QLatin1String(k.code);
    const bool asset = k.accType == '1';
    const int x = asset ? kLabelX + 12 : 274;
    // Each column counts its own rows, so the order of AccountKinds is kept within a column
    // whatever the mix: the first button of either column stands at 108, the second at 140.
    const int y = 108 + 32 * (asset ? assetRow++ : debtRow++);
    auto* b = new TRadioButtonEs(Panel_Menu);
    b->setObjectName(QStringLiteral("Account") + code);
    b->setText(QString::fromUtf8(k.button));
    b->setGeometry(x, y, 170, 24);
    // Enter must not move to the next field here, because eventFilter uses it to press Next.
    b->EnterKeyNextFocus = false;
    KindButtons[code] = b;
    connect(b, &QRadioButton::toggled, b, [b](bool on) {
      QFont f = b->font();
      f.setBold(on);
      b->setFont(f);
    });
    auto* help = new TShortHelpBtn(Panel_Menu);
    help->setGeometry(x + 174, y + 4, 16, 16);
    help->SetHelpItems(KindHelp(code));
    b->installEventFilter(this);
  }
}

void TAccountForm::BuildBase1Page() {
  Panel_Base1 = NewPage();
  NameLabel = Label(Panel_Base1, QString(), kLabelX, 40);
  NameEdit = Edit(Panel_Base1, 40);
  NameEdit->setMaxLength(20);
  Label(Panel_Base1, QStringLiteral("コメント（オプション）"), kLabelX, 40 + kRowStep * 2);
  CommentEdit = Edit(Panel_Base1, 40 + kRowStep * 2, 280);
  CashCheckBox = new QCheckBox(QStringLiteral("キャッシュフローに含める"), Panel_Base1);
  CashCheckBox->setGeometry(kFieldX, 40 + kRowStep * 4, 240, kRowH);
  auto* help = new TShortHelpBtn(Panel_Base1);
  help->setObjectName(QStringLiteral("CashHelpBtn"));
  help->setGeometry(kFieldX + 244, 40 + kRowStep * 4 + 4, 16, 16);
  help->SetHelpItems({QStringLiteral("チェックすると、この口座の入出金をキャッシュフローに集計します。")});
  // The help button is kept as a property of the box so that SetCashCheckVisible can show and hide
  // the two together.
  CashCheckBox->setProperty("help", QVariant::fromValue(static_cast<QObject*>(help)));
}

void TAccountForm::BuildBase2Page() {
  Panel_Base2 = NewPage();
  Label(Panel_Base2, QStringLiteral("通貨タイプ :"), kLabelX, 40);
  MTypeEdit = Edit(Panel_Base2, 40, 180);
  MTypeEdit->setReadOnly(true);
  // The text is only the display of AccMType. The property stops SetEditable from opening the
  // field to typing, which would let text and code differ.
  MTypeEdit->setProperty("alwaysReadOnly", true);
  MTypeBtn = FieldButton(Panel_Base2, MTypeEdit, kPopupBtn);
  WireFieldButton(MTypeEdit, MTypeBtn, kPopupBtn);
  DateLabel = Label(Panel_Base2, QString(), kLabelX, 40 + kRowStep * 2);
  DateEdit = Edit(Panel_Base2, 40 + kRowStep * 2, 110, etDate);
  DateEdit->SetDisplayFormat(QStringLiteral("yyyy/mm/dd"));
  DateBtn = FieldButton(Panel_Base2, DateEdit, kCalBtn);
  WireFieldButton(DateEdit, DateBtn, kCalBtn);
  CarryLabel = Label(Panel_Base2, QString(), kLabelX, 40 + kRowStep * 4);
  CarryEdit = Edit(Panel_Base2, 40 + kRowStep * 4, 150, etNum);
  CarryEdit->setMaxLength(18);
  CarryBtn = FieldButton(Panel_Base2, CarryEdit, kCalcBtn);
  WireFieldButton(CarryEdit, CarryBtn, kCalcBtn);
}

// Builds the bank rows downward from top and stores the controls in f. With top 40 the rows stand
// at 40, 66, 92, 120, 146 and 172; the step after the radio group is two pixels larger because of
// its frame.
void TAccountForm::BuildBankPage(QWidget* page, nk::AccountBankFields& f, int top) {
  int y = top;
  Label(page, QStringLiteral("金融機関名"), kLabelX, y);
  f.BankName1Edit = Edit(page, y);
  Label(page, QStringLiteral("支店名"), kLabelX, y += 26);
  f.BankName2Edit = Edit(page, y);
  Label(page, QStringLiteral("口座種別"), kLabelX, y += 26);
  f.BankAccTypeGroup = new TRadioGroupEs(page);
  f.BankAccTypeGroup->SetCaption(QStringLiteral(" "));
  f.BankAccTypeGroup->SetColumns(3);
  f.BankAccTypeGroup->SetItems(kBankTypes);
  f.BankAccTypeGroup->setGeometry(kFieldX, y - 8, kFieldW, 34);
  f.BankAccTypeStatic = Label(page, QString(), kFieldX + 4, y);
  f.BankAccTypeStatic->hide();
  Label(page, QStringLiteral("口座番号"), kLabelX, y += 28);
  f.BankAccCodeEdit = Edit(page, y, 140);
  Label(page, QStringLiteral("電話番号"), kLabelX, y += 26);
  f.BankTelephonEdit = Edit(page, y, 140);
  Label(page, QStringLiteral("預金利率：年利"), kLabelX, y += 26);
  f.BankRateEdit = Edit(page, y, 90, etNum);
  f.BankRateEdit->setMaxLength(8);
  Label(page, QStringLiteral("％"), kFieldX + 94, y, 20);
}

void TAccountForm::BuildCardPage(QWidget* page, nk::AccountCardFields& f, int top) {
  int y = top;
  Label(page, QStringLiteral("カード発行元"), kLabelX, y);
  f.CardNameEdit = Edit(page, y);
  Label(page, QStringLiteral("電話番号"), kLabelX, y += 26);
  f.CardTelephonEdit = Edit(page, y, 140);
  Label(page, QStringLiteral("利用限度額"), kLabelX, y += 26);
  f.CardLimitEdit = Edit(page, y, 140, etNum);
  f.CardLimitEdit->setMaxLength(15);
  f.CardLimitBtn = FieldButton(page, f.CardLimitEdit, kCalcBtn);
  WireFieldButton(f.CardLimitEdit, f.CardLimitBtn, kCalcBtn);
  Label(page, QStringLiteral("締め日"), kLabelX, y += 26);
  f.CardTotalDayEdit = Edit(page, y, 70);
  // The closing day and the pay day are chosen from a list, because CardInfoRow turns the text
  // back into a number with DayListNumber; free text might have no counterpart there.
  f.CardTotalDayEdit->setReadOnly(true);
  f.CardTotalDayEdit->setProperty("alwaysReadOnly", true);
  f.CardTotalDayBtn = FieldButton(page, f.CardTotalDayEdit, kPopupBtn);
  WireFieldButton(f.CardTotalDayEdit, f.CardTotalDayBtn, kPopupBtn);
  Label(page, QStringLiteral("支払日"), kLabelX, y += 26);
  f.CardPayDayEdit = Edit(page, y, 70);
  f.CardPayDayEdit->setReadOnly(true);
  f.CardPayDayEdit->setProperty("alwaysReadOnly", true);
  f.CardPayDayBtn = FieldButton(page, f.CardPayDayEdit, kPopupBtn);
  WireFieldButton(f.CardPayDayEdit, f.CardPayDayBtn, kPopupBtn);
  Label(page, QStringLiteral("休日の扱い"), kLabelX, y += 28);
  f.CardHolidayTypeGroup = new TRadioGroupEs(page);
  f.CardHolidayTypeGroup->SetCaption(QStringLiteral(" "));
  f.CardHolidayTypeGroup->SetColumns(3);
  f.CardHolidayTypeGroup->SetItems(kHolidayTypes);
  f.CardHolidayTypeGroup->setGeometry(kFieldX, y - 8, kFieldW, 34);
  f.CardHolidayTypeStatic = Label(page, QString(), kFieldX + 4, y);
  f.CardHolidayTypeStatic->hide();
}

// Builds the general block of a confirmation page. The heading stands at 6 and the rows follow
// every 26 pixels, from the name at 32 to the cash-flow box at 162. The constructor counts on
// these steps when it places the bank and card rows.
void TAccountForm::BuildDispPage(QWidget* page, nk::AccountDispFields& f) {
  f.STypeText = Heading(page, QString(), kLabelX, 6, 400);
  int y = 6;
  f.NameLabel = Label(page, QString(), kLabelX, y += 26);
  f.NameEdit = Edit(page, y);
  f.NameEdit->setMaxLength(20);
  f.CommentLabel = Label(page, QString(), kLabelX, y += 26);
  f.CommentEdit = Edit(page, y, 280);
  f.MTypeLabel = Label(page, QStringLiteral("通貨タイプ :"), kLabelX, y += 26);
  f.MTypeEdit = Edit(page, y, 180);
  f.MTypeEdit->setProperty("alwaysReadOnly", true);
  f.MTypeBtn = FieldButton(page, f.MTypeEdit, kPopupBtn);
  WireFieldButton(f.MTypeEdit, f.MTypeBtn, kPopupBtn);
  f.DateLabel = Label(page, QString(), kLabelX, y += 26);
  f.DateEdit = Edit(page, y, 110, etDate);
  f.DateEdit->SetDisplayFormat(QStringLiteral("yyyy/mm/dd"));
  f.DateBtn = FieldButton(page, f.DateEdit, kCalBtn);
  WireFieldButton(f.DateEdit, f.DateBtn, kCalBtn);
  f.CarryLabel = Label(page, QString(), kLabelX, y += 26);
  f.CarryEdit = Edit(page, y, 150, etNum);
  f.CarryBtn = FieldButton(page, f.CarryEdit, kCalcBtn);
  WireFieldButton(f.CarryEdit, f.CarryBtn, kCalcBtn);
  f.CashCheckBox = new QCheckBox(QStringLiteral("キャッシュフローに含める"), page);
  f.CashCheckBox->setGeometry(kFieldX, y += 26, 240, kRowH);
  f.CashStatic = Label(page, QString(), kFieldX, y, 240);
}

// Gives a field one common action for its button, a double click and the Down key. The action
// itself tests that the button is enabled and the field visible, since the double click and the
// key would otherwise still open a picker on a locked field.
void TAccountForm::WireFieldButton(TEditEs* edit, QToolButton* btn, int kind) {
  const auto press = [this, edit, btn, kind] {
    if (!btn->isEnabled() || !edit->isVisible()) return;
    if (kind == kPopupBtn) PopupBtnClick(edit, btn);
    else if (kind == kCalBtn) CalBtnClick(edit, btn);
    else CalcBtnClick(edit, btn);
  };
  connect(btn, &QToolButton::clicked, this, press);
  edit->OnDblClickEs = [press](QObject*) { press(); };
  // EditKeyDown: the Down key without Ctrl or Shift presses the field's button.
  edit->OnKeyDown = [press](QObject*, int& key, TShiftState shift) {
    if (key == Qt::Key_Down && (shift & (ssCtrl | ssShift)) == 0) {
      key = 0;
      press();
    }
  };
}

// ---------------------------------------------------------------------------------------------
// Pages

QWidget* TAccountForm::PagePanel(AccPage page) const {
  switch (page) {
    case AccPage::Menu: return Panel_Menu;
    case AccPage::Base1: return Panel_Base1;
    case AccPage::Base2: return Panel_Base2;
    case AccPage::Bank: return Panel_Bank;
    case AccPage::Card: return Panel_Card;
    case AccPage::Disp: return Panel_Disp;
    case AccPage::DispBank: return Panel_DispBank;
    case AccPage::DispCard: return Panel_DispCard;
    case AccPage::Inve: return Panel_Inve;
    case AccPage::DispInve: return Panel_DispInve;
    case AccPage::Loan1: return Panel_Loan1;
    case AccPage::Loan2: return Panel_Loan2;
    case AccPage::Loan3: return Panel_Loan3;
    case AccPage::Loan4: return Panel_Loan4;
    case AccPage::DispLoan: return Panel_DispLoan;
    // A page without a panel gives null, which ShowPage skips.
    default: return nullptr;
  }
}

// Returns the general block of a page and falls back to Disp. DispLoan has no such block and would
// also get Disp, so callers must deal with loans before they come here.
nk::AccountDispFields& TAccountForm::DispOf(AccPage page) {
  if (page == AccPage::DispBank) return DispBank;
  if (page == AccPage::DispCard) return DispCard;
  if (page == AccPage::DispInve) return DispInve;
  return Disp;
}

// Changes the step and the visible panel together. A new page must be added both to this list and
// to PagePanel, or it is never shown or hidden.
void TAccountForm::ShowPage(AccPage page) {
  FPage = page;
  for (AccPage p : {AccPage::Menu, AccPage::Base1, AccPage::Base2, AccPage::Bank, AccPage::Inve, AccPage::Card,
                    AccPage::Loan1, AccPage::Loan2, AccPage::Loan3, AccPage::Loan4, AccPage::Disp, AccPage::DispBank,
                    AccPage::DispInve, AccPage::DispCard, AccPage::DispLoan})
    if (QWidget* w = PagePanel(p)) w->setVisible(p == page);
}

void TAccountForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A dialog gets a show event each time it is shown again; running FormShow a second time would
  // start the wizard over and drop what was typed.
  if (FShown) return;
  FShown = true;
  FormShow();
}

bool TAccountForm::eventFilter(QObject* watched, QEvent* event) {
  // AccountKeyPress: Enter on a kind button presses Next; a double click does too.
  if (auto* b = qobject_cast<QRadioButton*>(watched); b != nullptr && b->parent() == Panel_Menu) {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // The button is checked first because NextBtnClick takes the kind from the checked button,
        // not from the one with the focus.
        b->setChecked(true);
        NextBtnClick();
        return true;
      }
    } else if (event->type() == QEvent::MouseButtonDblClick && b->isEnabled()) {
      b->setChecked(true);
      NextBtnClick();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TAccountForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    done(mrCancel);
    return;
  }
  // Enter moves between fields (the fields themselves do that); it never closes the wizard.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
  QDialog::keyPressEvent(event);
}

// When adding, shows the menu and waits for a choice. Otherwise the kind comes from field 4 of the
// stored row, its button is checked and Next is pressed in code; on the first show FPage is still
// the menu, so that press loads the account and opens its confirmation page.
void TAccountForm::FormShow() {
  if (EditMode == emAdd) {
    HeaderPanel->setText(QStringLiteral("アカウントの設定"));
    ShowPage(AccPage::Menu);
    PrevBtn->hide();
    QRadioButton* focus = nullptr;
    for (const nk::AccountKindInfo& k : nk::AccountKinds())
      if (QRadioButton* b = KindButtons[QLatin1String(k.code)]; b->isChecked() && focus == nullptr) focus = b;
    if (focus == nullptr) focus = KindButtons["11"];
    focus->setFocus();
    // This caller leaves the kind to the preset button, so the menu step is passed at once.
    if (CalledForm == u"EdyLoad") NextBtnClick();
    return;
  }
  SType = GetTabField(AccData, 4);
  auto it = KindButtons.find(SType);
  if (it == KindButtons.end()) {
    MessageDlg(QStringLiteral("SType Error"), mtError, mbOK);
    return;
  }
  it->second->setChecked(true);
  NextBtnClick();
}

// Applies the wording of the kind to the entry pages and to the general blocks alike, whichever of
// them the kind will use. Kinds without a balance have their currency, date and amount controls
// hidden.
void TAccountForm::SetKindTexts() {
  const nk::AccountKindInfo* k = nk::FindAccountKind(SType);
  if (k == nullptr) return;
  AccType = QLatin1Char(k->accType);
  HeaderPanel->setText(QString::fromUtf8(k->header));
  NameLabel->setText(QString::fromUtf8(k->nameLabel));
  DateLabel->setText(QString::fromUtf8(k->dateLabel));
  CarryLabel->setText(QString::fromUtf8(k->carryLabel));
  const bool balance = nk::KindHasBalance(SType);
  for (nk::AccountDispFields* f : {&Disp, &DispBank, &DispCard, &DispInve}) {
    f->NameLabel->setText(NameLabel->text() + QStringLiteral(" :"));
    f->CommentLabel->setText(QStringLiteral("コメント（オプション） :"));
    f->DateLabel->setText(DateLabel->text());
    f->CarryLabel->setText(CarryLabel->text());
    for (QWidget* w : std::initializer_list<QWidget*>{f->MTypeLabel, f->MTypeEdit, f->MTypeBtn, f->DateLabel,
                                                      f->DateEdit, f->DateBtn, f->CarryLabel, f->CarryEdit,
                                                      f->CarryBtn})
      w->setVisible(balance);
  }
  for (QWidget* w : std::initializer_list<QWidget*>{MTypeEdit, MTypeBtn, DateLabel, DateEdit, DateBtn, CarryLabel,
                                                    CarryEdit, CarryBtn})
    w->setVisible(balance);
}

void TAccountForm::SetCashCheckVisible() {
  const nk::AccountKindInfo* k = nk::FindAccountKind(SType);
  const bool on = k != nullptr && k->cashBox;
  CashCheckBox->setVisible(on);
  if (auto* help = qvariant_cast<QObject*>(CashCheckBox->property("help")))
    static_cast<QWidget*>(help)->setVisible(on);
}

// Counts the accounts of kind 11 in the account list and hands the number, with the edit mode and
// the first date of actual entries, to the rule in nk::IsTermsEditable. It depends on SType, so it
// must be asked again after the kind changes.
bool TAccountForm::IsTermsEditable() const {
  int cash = 0;
  if (AccountList != nullptr)
    for (const QString& row : AccountList->Lines())
      if (GetTabField(row, 4) == u"11") ++cash;
  return nk::IsTermsEditable(SType, EditMode, ActFirstDate, cash);
}

// Makes a currency current in the whole form: the code in AccMType, the text in each currency
// field and the decimals of the amount fields. An empty or zero code means the base currency.
// ReadConfirmPages need not copy the currency back, because entry and confirmation pages are set
// together here.
void TAccountForm::SetMType(const QString& code) {
  AccMType = code.isEmpty() || IsZeroText(code) ? BaseMTypeKey : code;
  const QString row = nk::RowOfCode(*MTypeList, AccMType);
  const QString text = row.isEmpty() ? QString() : GetTabField(row, 2) + u'(' + GetTabField(row, 3) + u')';
  const auto dec = static_cast<uint8_t>(std::clamp(GetMTypeDecimals(AccMType), 0, 4));
  MTypeEdit->setText(text);
  for (nk::AccountDispFields* f : {&Disp, &DispBank, &DispCard, &DispInve}) f->MTypeEdit->setText(text);
  for (TEditEs* e : {CarryEdit, Disp.CarryEdit, DispBank.CarryEdit, DispCard.CarryEdit, DispInve.CarryEdit,
                     Card.CardLimitEdit, CardD.CardLimitEdit, Loan.BonusTotalEdit, Loan.MonthPayValueEdit,
                     Loan.BonusPayValueEdit}) {
    // The value is read before the decimals change and set again afterwards, so that it is shown
    // with the new decimals. An empty field is left empty, as setting its value would put a number
    // where the user entered none.
    const long double v = e->AsFloat();
    const bool empty = e->text().isEmpty();
    e->SetDecimal(dec);
    e->SetLargeDecimal(dec);
    if (!empty) e->SetAsFloat(v);
  }
}

// Fills the entry pages from the stored row, or from defaults when adding. The kind and, for a
// stored account, SAccNo must be known. The currency is set before the opening balance, so the
// amount is written with the right number of decimals.
void TAccountForm::LoadPages() {
  QString row;
  bool cash = false;
  if (EditMode != emAdd) {
    row = AccData;
    QString code = SAccNo;
    // For kind 13 the cash-flow mark is looked up under the code that GetTradeAccNo returns, not
    // under the account's own code.
    if (SType == u"13") GetTradeAccNo(SAccNo, QStringLiteral("00000"), ttNone, code);
    cash = nk::CodeInList(code, CashAccStr);
  } else {
    // A row with nothing after its key makes the name and comment reads below come out empty. Kind
    // 1I gets a second field and so starts with a ready name.
    row = SType == u"1I" ? QStringLiteral(".000000000\t銘柄整理") : QStringLiteral(".000000000");
    const nk::AccountKindInfo* k = nk::FindAccountKind(SType);
    cash = k != nullptr && k->cashDefault;
  }
  CashCheckBox->setChecked(cash);
  NameEdit->setText(GetTabField(row, 2));
  CommentEdit->setText(GetTabField(row, 3));
  // Kinds without a balance have no currency, date, amount or detail pages, so nothing further is
  // loaded for them.
  if (!nk::KindHasBalance(SType)) return;
  QString mtype = GetTabField(row, 5);
  if (EditMode == emAdd) mtype = nk::CurrencyForTag(CalledForm, BaseMTypeKey);
  SetMType(mtype);
  if (EditMode == emAdd) {
    DateEdit->SetAsDateTime(nk::Today());
    CarryEdit->clear();
  } else {
    DateEdit->setText(GetTabField(row, 6));
    const QString carry = GetTabField(row, 7);
    if (carry.isEmpty()) {
      CarryEdit->clear();
    } else {
      const long double v = ParseFloat(carry);
      // Liabilities are stored with the opposite sign to the one shown: a stored -50000 on a code
      // of class 2 appears as 50000.
      CarryEdit->SetAsFloat(nk::CodeClass(SAccNo) == u'2' ? -v : v);
    }
  }
  if (SType == u"12") LoadBankPage();
  if (SType == u"21") LoadCardPage();
  if (SType == u"13") LoadHoldings();
  if (SType == u"22") LoadLoanPages();
}

void TAccountForm::LoadBankPage() {
  const nk::DepositInfo i = EditMode == emAdd ? nk::DepositInfo{} : nk::DepositInfoFromRow(GetAccInfo(SAccNo));
  Bank.BankName1Edit->setText(i.bankName);
  Bank.BankName2Edit->setText(i.branchName);
  Bank.BankAccTypeGroup->SetItemIndex(i.accountType);
  Bank.BankAccCodeEdit->setText(i.accountNo);
  Bank.BankTelephonEdit->setText(i.telephone);
  // No rate and a rate of zero are different: empty text clears the field, while "0" is shown as a
  // number.
  if (i.rateText.isEmpty()) Bank.BankRateEdit->clear();
  else Bank.BankRateEdit->SetAsFloat(ParseFloat(i.rateText));
}

void TAccountForm::LoadCardPage() {
  const nk::CardInfo i = EditMode == emAdd ? nk::CardInfo{} : nk::CardInfoFromRow(GetAccInfo(SAccNo));
  Card.CardNameEdit->setText(i.issuer);
  Card.CardTelephonEdit->setText(i.telephone);
  if (i.limitText.isEmpty()) Card.CardLimitEdit->clear();
  else Card.CardLimitEdit->SetAsFloat(ParseFloat(i.limitText));
  // Day numbers are shown as the texts of the pick list, and CardInfoRow reverses this with
  // DayListNumber; both directions must cover the same list.
  Card.CardTotalDayEdit->setText(nk::DayListText(i.closingDay));
  Card.CardPayDayEdit->setText(nk::DayListText(i.payDay));
  Card.CardHolidayTypeGroup->SetItemIndex(i.holidayType);
}

// Reads the entry page, not the confirmation page. Changes made on the latter count only after
// ReadConfirmPages has copied them over.
QString TAccountForm::BankInfoRow() const {
  nk::DepositInfo i;
  i.bankName = Bank.BankName1Edit->text();
  i.branchName = Bank.BankName2Edit->text();
  i.accountType = Bank.BankAccTypeGroup->ItemIndex();
  i.accountNo = Bank.BankAccCodeEdit->text();
  i.telephone = Bank.BankTelephonEdit->text();
  i.rateText = Bank.BankRateEdit->text();
  return nk::DepositInfoRow(i);
}

QString TAccountForm::CardInfoRow() const {
  nk::CardInfo i;
  i.issuer = Card.CardNameEdit->text();
  i.telephone = Card.CardTelephonEdit->text();
  i.limitText = Card.CardLimitEdit->text();
  i.closingDay = nk::DayListNumber(Card.CardTotalDayEdit->text());
  i.payDay = nk::DayListNumber(Card.CardPayDayEdit->text());
  i.holidayType = Card.CardHolidayTypeGroup->ItemIndex();
  return nk::CardInfoRow(i);
}

namespace {

void CopyBank(const nk::AccountBankFields& from, nk::AccountBankFields& to) {
  to.BankName1Edit->setText(from.BankName1Edit->text());
  to.BankName2Edit->setText(from.BankName2Edit->text());
  to.BankAccTypeGroup->SetItemIndex(from.BankAccTypeGroup->ItemIndex());
  to.BankAccCodeEdit->setText(from.BankAccCodeEdit->text());
  to.BankTelephonEdit->setText(from.BankTelephonEdit->text());
  to.BankRateEdit->setText(from.BankRateEdit->text());
}

void CopyCard(const nk::AccountCardFields& from, nk::AccountCardFields& to) {
  to.CardNameEdit->setText(from.CardNameEdit->text());
  to.CardTelephonEdit->setText(from.CardTelephonEdit->text());
  to.CardLimitEdit->setText(from.CardLimitEdit->text());
  to.CardTotalDayEdit->setText(from.CardTotalDayEdit->text());
  to.CardPayDayEdit->setText(from.CardPayDayEdit->text());
  to.CardHolidayTypeGroup->SetItemIndex(from.CardHolidayTypeGroup->ItemIndex());
}

// Copies the data rows between the two holdings grids and leaves row 0, the titles, alone. The
// target keeps its current row where it can: at row 8, with a source of 5 rows, it moves to 4. The
// inner max keeps the clamp's bounds in order when the source has only its title row.
void CopyGrid(TEditGridFrame* from, TEditGridFrame* to) {
  TFileGrid* a = from->Grid;
  TFileGrid* b = to->Grid;
  const int row = std::clamp(b->Row(), 1, std::max(1, a->RowCount() - 1));
  b->SetRowCount(a->RowCount());
  for (int r = 1; r < a->RowCount(); ++r)
    for (int c = 0; c < a->ColCount(); ++c) b->SetCells(c, r, a->Cells(c, r));
  to->SetBarSize();
  b->MoveTo(std::max(1, b->Col()), row);
  b->update();
}

}  // namespace

// Copies the working values to the confirmation page that belongs to the kind. SetConfirmLocked
// comes last because the labels standing in for locked boxes and groups take their text from the
// values just copied.
void TAccountForm::FillConfirmPages() {
  if (SType == u"22") {
    FillLoanConfirmPage();
    SetConfirmLocked(FLocked);
    return;
  }
  nk::AccountDispFields& f = DispOf(nk::ConfirmPageOf(SType));
  f.STypeText->setText(GetTypeName(SType, false, QString()));
  f.NameEdit->setText(NameEdit->text());
  f.CommentEdit->setText(CommentEdit->text());
  f.MTypeEdit->setText(MTypeEdit->text());
  f.DateEdit->setText(DateEdit->text());
  f.CarryEdit->setText(CarryEdit->text());
  f.CashCheckBox->setChecked(CashCheckBox->isChecked());
  if (SType == u"12") CopyBank(Bank, BankD);
  if (SType == u"21") CopyCard(Card, CardD);
  if (SType == u"13") {
    // A value still being typed in a cell is put into the grid first, or the copy would miss it.
    if (InvFrame->EditorShown() && InvFrame->EditModified) InvFrame->EditExit();
    CopyGrid(InvFrame, InvFrameI);
  }
  SetConfirmLocked(FLocked);
}

// The way back from FillConfirmPages, needed before anything checks, stores or leaves the
// confirmation page. A loan brings back only name and comment, since only these can be edited on
// its page.
void TAccountForm::ReadConfirmPages() {
  if (SType == u"22") {
    NameEdit->setText(NameEditL->text());
    CommentEdit->setText(CommentEditL->text());
    return;
  }
  nk::AccountDispFields& f = DispOf(nk::ConfirmPageOf(SType));
  NameEdit->setText(f.NameEdit->text());
  CommentEdit->setText(f.CommentEdit->text());
  DateEdit->setText(f.DateEdit->text());
  CarryEdit->setText(f.CarryEdit->text());
  CashCheckBox->setChecked(f.CashCheckBox->isChecked());
  if (SType == u"12") CopyBank(BankD, Bank);
  if (SType == u"21") CopyCard(CardD, Card);
  if (SType == u"13") {
    if (InvFrameI->EditorShown() && InvFrameI->EditModified) InvFrameI->EditExit();
    CopyGrid(InvFrameI, InvFrame);
  }
}

// The confirmation page locked (SetReadOnly) or its fields unlocked (SetEditable).
void TAccountForm::SetConfirmLocked(bool locked) {
  // Remembered, so that a later FillConfirmPages shows the page in the same state as before.
  FLocked = locked;
  const bool on = !locked;
  // The currency needs more than an unlocked page: the account's terms must still be changeable.
  // The other general fields follow the lock alone.
  const bool terms = on && IsTermsEditable();
  for (nk::AccountDispFields* f : {&Disp, &DispBank, &DispCard, &DispInve}) {
    SetEditable(f->NameEdit, nullptr, on);
    SetEditable(f->CommentEdit, nullptr, on);
    SetEditable(f->MTypeEdit, f->MTypeBtn, terms);
    SetEditable(f->DateEdit, f->DateBtn, on);
    SetEditable(f->CarryEdit, f->CarryBtn, on);
    // The box shows on the pages of kinds 11, 12 and 19 (its static twin while locked).
    const bool shown = SType == u"11" || SType == u"19" || (f == &DispBank && SType == u"12") ||
                       (f == &DispInve && SType == u"13");
    SetCheckEditable(f->CashCheckBox, f->CashStatic, on, shown);
  }
  for (nk::AccountBankFields* b : {&BankD}) {
    for (TEditEs* e : {b->BankName1Edit, b->BankName2Edit, b->BankAccCodeEdit, b->BankTelephonEdit, b->BankRateEdit})
      SetEditable(e, nullptr, on);
    SetGroupEditable(b->BankAccTypeGroup, b->BankAccTypeStatic, on);
  }
  for (nk::AccountCardFields* c : {&CardD}) {
    for (TEditEs* e : {c->CardNameEdit, c->CardTelephonEdit}) SetEditable(e, nullptr, on);
    SetEditable(c->CardLimitEdit, c->CardLimitBtn, on);
    SetEditable(c->CardTotalDayEdit, c->CardTotalDayBtn, on);
    SetEditable(c->CardPayDayEdit, c->CardPayDayBtn, on);
    SetGroupEditable(c->CardHolidayTypeGroup, c->CardHolidayTypeStatic, on);
  }
  // The holdings grid of the confirmation page, with the notes on settled positions.
  InvFrameI->setEnabled(on);
  InvFrameI->Grid->update();
  CreBackLabelI->setVisible(on && !BackBIndexStr.isEmpty());
  CreBackHelpBtnI->setVisible(on && !BackBIndexStr.isEmpty() && !CreBackHelpBtnI->HelpItems().isEmpty());
  // A loan changes only its name and comment here.
  SetEditable(NameEditL, nullptr, on);
  SetEditable(CommentEditL, nullptr, on);
}

// ---------------------------------------------------------------------------------------------
// Flow

void TAccountForm::NextBtnClick() {
  // A holding value the grid refused keeps the page, with the editor on its cell.
  if (FPage == AccPage::Inve && !InvFrame->CommitEditor()) return;
  if (nk::IsConfirmPage(FPage) && SType == u"13" && !InvFrameI->CommitEditor()) return;
  // FPage decides what Next means: the menu loads the account, entry pages lead onward, and
  // confirmation pages store and close.
  switch (FPage) {
    case AccPage::Menu: {
      QString chosen;
      for (const auto& [code, b] : KindButtons)
        if (b->isChecked() && b->isEnabled()) chosen = code;
      if (chosen.isEmpty()) {
        MessageDlg(QStringLiteral("SType Error"), mtError, mbOK);
        return;
      }
      SType = chosen;
      PrevBtn->setVisible(true);
      SetKindTexts();
      FLocked = true;  // the confirmation page shows the entry read-only ("変更" unlocks a change)
      // Must follow the assignment of SType, on which the rule depends.
      MTypeBtn->setEnabled(IsTermsEditable());
      if (EditMode == emAdd) {
        setWindowTitle(QStringLiteral("新しいアカウントを作る"));
        LoadPages();
        SetCashCheckVisible();
        ShowPage(AccPage::Base1);
        // With the menu skipped for this caller there is no page to go back to.
        PrevBtn->setVisible(CalledForm != u"EdyLoad");
        NameEdit->setFocus();
        return;
      }
      LoadPages();
      if (EditMode == emRep) {
        setWindowTitle(QStringLiteral("アカウントを変更する"));
        FillConfirmPages();
        ShowPage(nk::ConfirmPageOf(SType));
        // The caption is also state: PrevBtnClick compares the text with this word and then
        // unlocks the page instead of going back. Changing the wording here alone would break the
        // button.
        PrevBtn->setText(QStringLiteral("変更"));
        NextBtn->setText(QStringLiteral("OK"));
        NextBtn->setFocus();
      } else {
        setWindowTitle(QStringLiteral("アカウントを削除する"));
        // Replaces the header that SetKindTexts set for the kind, so it has to come after that
        // call.
        HeaderPanel->setText(QStringLiteral("アカウントの削除"));
        FillConfirmPages();
        ShowPage(nk::ConfirmPageOf(SType));
        // A deletion can only be confirmed or cancelled; there is no way back and no unlocking.
        PrevBtn->hide();
        NextBtn->setText(QStringLiteral("OK"));
        NextBtn->setFocus();
      }
      return;
    }
    case AccPage::Base1:
      PrevBtn->setVisible(true);
      // Such a kind has only a name and a comment, so the name page leads directly to the
      // confirmation page.
      if (!nk::KindHasBalance(SType)) {
        FillConfirmPages();
        NextBtn->setText(QStringLiteral("OK"));
        ShowPage(AccPage::Disp);
        return;
      }
      ShowPage(AccPage::Base2);
      MTypeBtn->setEnabled(IsTermsEditable());
      // When the currency cannot be changed the focus starts at the date, the first field that
      // takes input.
      if (EditMode == emAdd) (MTypeBtn->isEnabled() ? static_cast<QWidget*>(MTypeEdit) : DateEdit)->setFocus();
      return;
    case AccPage::Base2:
    case AccPage::Bank:
    case AccPage::Inve:
    case AccPage::Card:
    case AccPage::Loan1:
    case AccPage::Loan2:
    case AccPage::Loan3:
    case AccPage::Loan4: {
      const AccPage next = nk::NextAccPage(SType, FPage);
      if (nk::IsConfirmPage(next)) {
        FillConfirmPages();
        // A loan's confirmation page keeps "次へ": its Next opens the loan window.
        if (next != AccPage::DispLoan) NextBtn->setText(QStringLiteral("OK"));
        ShowPage(next);
        return;
      }
      ShowPage(next);
      const bool terms = IsTermsEditable();
      if (next == AccPage::Bank) Bank.BankName1Edit->setFocus();
      if (next == AccPage::Card) Card.CardNameEdit->setFocus();
      if (next == AccPage::Inve) {
        // Starts at the brand column and never on row 0, which holds the titles.
        InvFrame->Grid->MoveTo(nk::kHoldBrand, std::max(1, InvFrame->Grid->Row()));
        InvFrame->Grid->setFocus();
      }
      if (next == AccPage::Loan1 && EditMode == emAdd)
        (Loan.ValueTypeRadioBtn1->isChecked()   ? Loan.ValueTypeRadioBtn1
         : Loan.ValueTypeRadioBtn2->isChecked() ? Loan.ValueTypeRadioBtn2
                                                : Loan.ValueTypeRadioBtn3)
            ->setFocus();
      if (terms && next == AccPage::Loan2) Loan.BonusTypeGroup->setFocus();
      if (terms && next == AccPage::Loan3) Loan.LoanTypeGroup->setFocus();
      if (terms && next == AccPage::Loan4) Loan.RestTypeGroup->setFocus();
      return;
    }
    case AccPage::DispLoan: {
      // A loan is checked first, then its window runs, and only mrOk from the window stores the
      // account; the wizard closes if that store succeeds and stays open if not. With mrIgnore
      // only name and comment are stored, and the wizard still ends with mrCancel. Any other
      // result leaves the page open.
      NextBtn->setEnabled(false);
      ReadConfirmPages();
      setEnabled(false);
      if (CheckInput()) {
        setEnabled(true);
        NextBtn->setEnabled(true);
        KeysBackToNext();
        return;
      }
      setEnabled(true);
      const int window = ExecuteLoanWindow();
      NextBtn->setEnabled(true);
      KeysBackToNext();
      if (window == mrOk) {
        if (StoreAccount() == 1) done(mrOk);
      } else if (window == mrCancel) {
        done(mrCancel);
      } else if (window == mrIgnore) {
        StoreLoanNameOnly();
        done(mrCancel);
      }
      return;
    }
    case AccPage::Disp:
    case AccPage::DispBank:
    case AccPage::DispInve:
    case AccPage::DispCard: {
      // Next stays disabled until StoreAccount has returned, because that method handles waiting
      // events before it does so, and a second click among them would start another store.
      NextBtn->setEnabled(false);
      ReadConfirmPages();
      const int result = StoreAccount();
      NextBtn->setEnabled(true);
      KeysBackToNext();
      if (result == 1) done(mrOk);
      return;
    }
    default: return;
  }
}

// Disabling OK while it runs moves the keys to another button of the panel, and the disabled
// wizard (while a check asks or the loan window runs) loses them: when the wizard stays, OK has
// them again. A failed check that put them on its field leaves them there.
void TAccountForm::KeysBackToNext() {
  QWidget* now = focusWidget();
  // No focus at all, or focus on one of the other panel buttons, counts as lost; a focus on an
  // input field is respected. Callers must enable Next again before the call, or it is not given
  // the keys.
  if (now != nullptr && now != HelpBtn && now != CancelBtn && now != PrevBtn) return;
  if (NextBtn->isVisible() && NextBtn->isEnabled()) NextBtn->setFocus();
}

// First click on a confirmation page in change mode: the button reads "変更", unlocks the fields and
// becomes "戻る". After that, or when adding, it goes one page back.
void TAccountForm::PrevBtnClick() {
  if (PrevBtn->text() == u"変更") {
    PrevBtn->setText(QStringLiteral("戻る"));
    SetConfirmLocked(false);
    if (FPage == AccPage::DispLoan) NameEditL->setFocus();
    else DispOf(FPage).NameEdit->setFocus();
    return;
  }
  if (NextBtn->text() == u"OK") {
    PrevBtn->setText(QStringLiteral("戻る"));
    NextBtn->setText(QStringLiteral("次へ"));
  }
  // Edits made on the confirmation page are brought to the entry pages before those are shown;
  // without this the user would see the older values.
  if (nk::IsConfirmPage(FPage)) ReadConfirmPages();
  const AccPage back = nk::PrevAccPage(SType, FPage);
  if (back == AccPage::Base1) SetCashCheckVisible();
  if (back == AccPage::Menu) {
    // Returning to the menu may lead to another kind, so the loan window kept for this one is
    // released. Clearing LoanGrid stops ExecuteAccount from releasing it a second time.
    if (LoanGrid != nullptr && nk::ActualServices().ReleaseLoan) nk::ActualServices().ReleaseLoan();
    LoanGrid = nullptr;
    FormShow();
    return;
  }
  // Only the step from the balance page to the name page hides 戻る (unless adding); from a
  // confirmation page the name page keeps it.
  if (FPage == AccPage::Base2 && back == AccPage::Base1) PrevBtn->setVisible(EditMode == emAdd && CalledForm != u"EdyLoad");
  ShowPage(back);
}

// Returns true when the store must not go on, false when it may. A deletion has its own questions
// and skips the input checks. A finding that is not waved through switches to the page concerned
// and puts the focus on the field.
bool TAccountForm::CheckInput() {
  nk::AccountEntry e;
  e.editMode = EditMode;
  e.sType = SType;
  // An empty currency text passes an empty code, so the check sees that none is chosen even though
  // AccMType still holds one.
  e.accMType = MTypeEdit->text().isEmpty() ? QString() : AccMType;
  e.name = NameEdit->text();
  e.dateText = DateEdit->text();
  e.carry = Currency::FromDouble(CarryEdit->AsFloat());
  e.actFirstDate = ActFirstDate;
  if (EditMode == emDel) {
    if (const QString m = nk::LoanUseMessage(SAccNo); !m.isEmpty()) {
      MessageDlg(m, mtInformation, mbOK);
      return true;
    }
    const QString q = nk::DeleteQuestion(e);
    // No question means the deletion may proceed. With a question, anything but OK stops it.
    return !q.isEmpty() && MessageDlg(q, mtWarning, mbOKCancel) != mrOk;
  }
  for (TEditEs* amount : {CarryEdit, Card.CardLimitEdit, Loan.BonusTotalEdit, Loan.MonthPayValueEdit, Loan.BonusPayValueEdit})
    if (!nk::AmountFits(amount->AsFloat())) {
      MessageDlg(nk::AmountBeyondRangeMessage(), mtInformation, mbOK);
      // The amount can belong to a page that is not open, where it cannot take the focus.
      if (amount->isVisible()) amount->setFocus();
      return true;
    }
  const nk::AccountCheck c = nk::CheckAccountEntry(e, NameLabel->text(), DateLabel->text());
  // Number 0 means the general check found nothing; the kinds with more data are then checked
  // further. A loan whose terms are fixed needs no further check, as its terms cannot have been
  // edited.
  if (c.number == 0) {
    if (SType == u"13") return CheckHoldings();
    if (SType == u"22" && IsTermsEditable()) return CheckLoanInput();
    return false;
  }
  if (c.question) {
    // No is the default button, so a hasty Enter keeps the user in the wizard. Yes lets the store
    // go on.
    if (MessageDlgDef(c.message, mtWarning, mbYesNo, mbNo) == mrYes) return false;
  } else {
    MessageDlg(c.message, mtInformation, mbOK);
  }
  // The page of the check, with the captions of an entry page.
  PrevBtn->setText(QStringLiteral("戻る"));
  NextBtn->setText(QStringLiteral("次へ"));
  // The callers disable the wizard while checking, and a disabled window cannot give the focus to
  // the field below.
  setEnabled(true);
  ShowPage(c.page);
  if (c.page == AccPage::Base1) {
    // 戻る would reload the stored account in change mode and drop the edits: only adding shows it.
    PrevBtn->setVisible(EditMode == emAdd && CalledForm != u"EdyLoad");
    SetCashCheckVisible();
    NameEdit->setFocus();
  } else {
    PrevBtn->setVisible(true);
    (c.field == nk::AccField::MType ? static_cast<QWidget*>(MTypeEdit)
                                : c.field == nk::AccField::Carry ? CarryEdit : DateEdit)
        ->setFocus();
  }
  return true;
}

// Gathers the working values into an AccountEntry and passes it to nk::StoreAccountEntry. Returns
// 1 when stored; 0 from here means that CheckInput stopped it. The wizard is disabled meanwhile
// and must be enabled again on each way out.
int TAccountForm::StoreAccount() {
  setEnabled(false);
  // A loan was checked before its loan window opened.
  if (SType != u"22" && CheckInput()) {
    setEnabled(true);
    return 0;
  }
  nk::AccountEntry e;
  e.calledForm = CalledForm;
  e.editMode = EditMode;
  e.accIndex = AccIndex;
  e.accData = AccData;
  e.sType = SType;
  e.accMType = AccMType;
  e.name = NameEdit->text();
  e.comment = CommentEdit->text();
  e.dateText = DateEdit->text();
  e.carry = Currency::FromDouble(CarryEdit->AsFloat());
  e.cashChecked = CashCheckBox->isChecked();
  e.actFirstDate = ActFirstDate;
  if (SType == u"12") e.accInfoRow = BankInfoRow();
  if (SType == u"21") e.accInfoRow = CardInfoRow();
  if (SType == u"13") {
    e.holdings = HoldingsRows(InvFrame);
    e.backIndexStr = BackBIndexStr;
  }
  // Runs after the general fields are set, because date and opening balance of a loan replace the
  // values taken from the base page.
  if (SType == u"22") {
    // The start date and opening balance the loan window returned.
    e.dateText = DateTextL->text();
    e.carry = Currency::FromDouble(ParseShownAmount(CarryTextL->text()));
    e.loanData = MakeLoanData();
    e.loanGrid = LoanGrid;
  }
  const int result = nk::StoreAccountEntry(e, this);
  // Index and row are taken over only on success, so a failed attempt leaves the wizard describing
  // the account as it was and it can be tried again.
  if (result == 1) {
    AccIndex = e.accIndex;
    AccData = e.accData;
  }
  setEnabled(true);
  QCoreApplication::processEvents();
  return result;
}

// ---------------------------------------------------------------------------------------------
// Pickers

void TAccountForm::PopupBtnClick(TEditEs* edit, QToolButton* btn) {
  // The field being left runs its exit handling first.
  if (QWidget* w = focusWidget()) w->clearFocus();
  QStringList list;
  // Two lists are offered: currencies for the currency field of any page, and the other one for
  // the remaining fields wired to a pick list.
  const bool currency = edit == MTypeEdit || edit == Disp.MTypeEdit || edit == DispBank.MTypeEdit ||
                        edit == DispCard.MTypeEdit || edit == DispInve.MTypeEdit;
  MakeFixedPickList(list, currency ? 12 : 2, QChar());
  int current = -1;
  for (int i = 0; i < list.size(); ++i)
    if (GetTabField(list[i], 1) == edit->text()) current = i;
  PopupItems = list;
  ExecutePopList(
      edit, list, current,
      [this, edit, currency, list](QObject*, int index) {
        if (index < 0 || index >= list.size()) return;
        if (currency) {
          // For currencies field 1 of the list row is the text and field 2 the code. SetMType
          // takes the code and updates the pages itself, so the clicked field is not written
          // directly.
          SetMType(GetTabField(list[index], 2));
          LoanMTypeChanged();
        } else {
          edit->setText(GetTabField(list[index], 1));
          // Setting text in code does not run the handling that leaving the field would, so it is
          // called here for the loan's pay day.
          if (edit == Loan.PayDayEdit) LoanEditExit(edit);
        }
        edit->setFocus();
      },
      btn, false);
}

void TAccountForm::CalcBtnClick(TEditEs* edit, QToolButton*) {
  if (CalcPopup == nullptr) return;
  // The chosen value arrives through the callback, and until then the field keeps its old one. The
  // focus returns only if the field is still visible.
  CalcPopup->Execute(this, edit, [edit](QObject*, long double v) {
    edit->SetAsFloat(v);
    if (edit->isVisible()) {
      edit->setFocus();
      edit->selectAll();
    }
  });
}

void TAccountForm::CalBtnClick(TEditEs* edit, QToolButton*) {
  if (CalendarPopup == nullptr) return;
  CalendarPopup->Execute(this, edit, [edit](QObject*, TDateTime v) {
    edit->SetAsDateTime(v);
    if (edit->isVisible()) {
      edit->setFocus();
      edit->selectAll();
    }
  });
}

void TAccountForm::HelpBtnClick() { ExecuteHelpDisp(QStringLiteral("h1"), this); }

// ---------------------------------------------------------------------------------------------

int ExecuteAccount(const QString& CalledForm, TEditMode EditMode, int& AccIndex, QString& AccData) {
  QWidget* owner = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
  TAccountForm form(owner);
  form.CalledForm = CalledForm;
  form.EditMode = EditMode;
  form.AccIndex = AccIndex;
  form.AccData = AccData;
  if (EditMode != emAdd) {
    // The code follows the two leading characters of the row: ".212345678", TAB, name gives
    // "12345678". A new account has no code yet, so SAccNo stays empty.
    form.SAccNo = AccData.mid(2, 8);
    if (DataForm != nullptr) form.ActFirstDate = DataForm->GetActualAccFirstDate(form.SAccNo);
  }
  const bool investExists = AccountList != nullptr && std::any_of(AccountList->begin(), AccountList->end(), [](const QString& r) {
                              return GetTabField(r, 4) == u"13";
                            });
  const nk::KindButtonState kinds = nk::KindButtonsFor(CalledForm, EditMode, investExists);
  // Done before exec, because FormShow runs with the first show event and already reads which
  // button is checked. A button that is disabled is not checked here, and NextBtnClick would not
  // accept it either.
  for (auto& [code, b] : form.KindButtons) {
    b->setEnabled(kinds.enabled.contains(code));
    if (code == kinds.checked && b->isEnabled()) b->setChecked(true);
  }
  const int result = form.exec();
  // The kept loan window goes with the wizard.
  if (form.LoanGrid != nullptr && nk::ActualServices().ReleaseLoan) nk::ActualServices().ReleaseLoan();
  // Copied back whatever the result; StoreAccount changes the form's own copies only after a
  // successful store.
  AccIndex = form.AccIndex;
  AccData = form.AccData;
  QCoreApplication::processEvents();
  // The caller sees two results only: anything other than mrOk, such as a closed window, counts as
  // cancelled.
  return result == mrOk ? mrOk : mrCancel;
}
