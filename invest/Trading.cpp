/*
 * Runs the modal dialog for entering or changing one investment trade. ExecuteTrading fills the
 * form from a trade record, shows it, and writes the record back when the dialog ends with OK.
 * Between those points the chosen brand, trade type, accounts and position live as codes in the S_
 * members, while the edits show names and hold the numbers. A change to one of these codes or to
 * the date leads to Layout, which looks up the held quantity again and decides which fields can be
 * used. OKBtnClick checks the entries against the quantities Layout last found, so Layout has to
 * run after such a change and before OK.
 */
#include "invest/Trading.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <cmath>

#include "controls/CompoEsCal.h"
#include "controls/CompoEsCalc.h"
#include "controls/CompoEsControls.h"
#include "controls/EditEs.h"
#include "controls/HelpDisp.h"
#include "controls/LPopList.h"
#include "controls/PopList.h"
#include "controls/TStringListEs.h"
#include "data/AccInfo.h"
#include "data/AmountRange.h"
#include "data/Catalogue.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueCodes.h"
#include "data/CatalogueNames.h"
#include "data/CataloguePickLists.h"
#include "data/CatalogueTree.h"
#include "data/CatalogueTrees.h"
#include "data/LineOrders.h"
#include "data/LineRecords.h"
#include "data/TradeDayRoom.h"
#include "data/MoneyConvert.h"
#include "invest/Brand.h"
#include "invest/InvestCalls.h"
#include "invest/InvestWidgets.h"
#include "invest/Rate.h"
#include "platform/EnterKey.h"
#include "platform/MessageDlg.h"
#include "store/Data.h"
#include "data/Notes.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/FuncsScreen.h"
#include "store/HeldDays.h"

namespace nk {

// Starts from the form of a plain purchase or sale, where quantity and price are typed and the
// amount is computed, and lets each case change what differs. A type without a case, such as
// ttNone, keeps that starting form with no prefix on the quantity label.
TradeLayout TradeTypeLayout(TTRType type) {
  using S = FieldState;
  TradeLayout l;
  l.countEnabled = true;
  l.price = S::Enabled;
  l.brandValue = S::ReadOnly;
  l.accountValueWhenForeign = true;
  l.costsEnabled = true;
  switch (type) {
    // A move between accounts has no price and no money, so price, amount and costs drop out and
    // the quantity is what remains to enter.
    case ttMove:
      l.countPrefix = QStringLiteral("移動");
      l.price = l.brandValue = S::Hidden;
      l.accountValueWhenForeign = l.costsEnabled = false;
      l.receivingAccount = true;
      break;
    // Closing a credit position needs the list of open positions, hence position. With allTrades
    // Layout builds the holdings table up to kAllTradesDate instead of the trade's own day.
    case ttBuyBack:
    case ttSellBack:
      l.countPrefix = type == ttBuyBack ? QStringLiteral("買戻し") : QStringLiteral("売戻し");
      l.allTrades = l.position = true;
      break;
    case ttBuy:
    case ttReDis:
    case ttReinv:
    case ttCreBuy: l.countPrefix = QStringLiteral("購入"); break;
    case ttSell:
    case ttCreSell: l.countPrefix = QStringLiteral("売却"); break;
    case ttRepay: l.countPrefix = QStringLiteral("償還"); break;
    case ttSplit:
    case ttInc:
    case ttDec:
      l.countPrefix = type == ttDec ? QStringLiteral("減少") : QStringLiteral("増加");
      l.price = l.brandValue = S::Disabled;
      l.accountValueWhenForeign = false;
      break;
    // Here the quantity and price are switched off and the amount is typed by hand, the reverse of
    // a purchase. ttIncome and ttExpend also lose the cost fields; ttDiv, ttInt and ttDis keep
    // them.
    case ttDiv:
    case ttInt:
    case ttDis:
    case ttIncome:
    case ttExpend:
      l.countEnabled = false;
      l.price = S::Disabled;
      l.brandValue = S::Enabled;
      l.costsEnabled = type != ttIncome && type != ttExpend;
      break;
    default: break;
  }
  return l;
}

// Gives three words: the spaced field label, the label of the held quantity, and the short word
// that Layout puts behind a prefix. For kind "1" and ttBuy the label becomes 購入 + 株数, that is
// 購入株数. An unlisted or empty kind gets the neutral 数量 words.
QuantityWords QuantityWordsOf(const QString& kind) {
  if (kind == u"1") return {QStringLiteral("株  数"), QStringLiteral("保有株数"), QStringLiteral("株数")};
  if (kind == u"2" || kind == u"3") return {QStringLiteral("口  数"), QStringLiteral("保有口数"), QStringLiteral("口数")};
  return {QStringLiteral("数  量"), QStringLiteral("保有数量"), QStringLiteral("数量")};
}

// The price of a fund may be quoted for a block of units; this text says for how many. Other unit
// codes give an empty string, which leaves the label beside the price blank.
QString FundUnitText(const QString& unit) {
  if (unit == u"2") return QStringLiteral("(100口当り)");
  if (unit == u"3") return QStringLiteral("(1,000口当り)");
  if (unit == u"4") return QStringLiteral("(10,000口当り)");
  return QString();
}

// For a move the category field carries the giving account's row, and LoadTrade reads it back from
// CatNo as the account the brand leaves. The money types get their own fixed category, the rest
// the zero code.
QString TradeCategory(TTRType type, const QString& givingRow) {
  switch (type) {
    case ttDiv: return QStringLiteral("6A920000");
    case ttInt: return QStringLiteral("6A910000");
    case ttDis:
    case ttIncome: return QStringLiteral("6A990000");
    case ttExpend: return QStringLiteral("7A990000");
    case ttMove: return givingRow;
    default: return QStringLiteral("00000000");
  }
}

// Names the side of the position, not of the trade being entered: ttBuyBack closes a sale, so it
// gets the sale words, like ttCreSell. For kind "1" that is 信用売り, or 信売 when isShort asks for the
// form that fits the narrow button.
QString PositionSideName(TTRType type, const QString& kind, bool isShort) {
  const bool stock = kind == u"1";
  const bool sell = type == ttCreSell || type == ttBuyBack || type == ttPossSell;
  if (isShort) return sell ? (stock ? QStringLiteral("信売") : QStringLiteral("金売")) : (stock ? QStringLiteral("信買") : QStringLiteral("金買"));
  return sell ? (stock ? QStringLiteral("信用売り") : QStringLiteral("金融売り"))
              : (stock ? QStringLiteral("信用買い") : QStringLiteral("金融買い"));
}

// A position opened by a sale is closed by buying back, and one opened by a purchase by selling
// back. ttBuyBack answers like ttCreSell, so opening and closing trades of the sale side share one
// word.
QString ClosingName(TTRType type) {
  return type == ttCreSell || type == ttBuyBack ? QStringLiteral("買戻し") : QStringLiteral("売戻し");
}

// Builds the question CheckStartDate asks when a trade lies before the account's start date. The
// receiving flag words it for the target account of a move, and holdingsAfter adds the paragraph
// about holdings whose dates need correcting. The text ends in a question because OK means to
// store anyway.
QString StartDateWarning(bool receiving, const QString& startDate, const QString& accountName, bool holdingsAfter) {
  QString t = (receiving ? QStringLiteral("移動先投資アカウント(口座)の開始日： ") : QStringLiteral("投資アカウント(口座)の開始日： ")) +
              startDate + QStringLiteral(" より前の日付が設定されています。") + QStringLiteral("\r\r");
  // The receiving account's text with the holdings sentence carries the doubled "ト" as it
  // always has; users know the message by it.
  t += receiving && holdingsAfter ? QStringLiteral("投資アカウントトの開始日より前の日付のデータを登録すると、投資アカウントの開始日が")
                                  : QStringLiteral("投資アカウントの開始日より前の日付のデータを登録すると、投資アカウントの開始日が");
  t += QStringLiteral("自動的に変更されますので、データ登録後に開始残高を正しい金額に修正してください。") + QStringLiteral("\r\r") +
       QStringLiteral("投資アカウントの開始残高の変更方法：") + QStringLiteral("\r") +
       QStringLiteral("「ＯＫ」をクリックし、データを登録します。") + QStringLiteral("\r") + QStringLiteral("マネービュアー上で ") +
       accountName + QStringLiteral(" をダブルクリックし、") + QStringLiteral("\r") +
       QStringLiteral("「変更」ボタンをクリックしてから、開始残高を変更します。") + QStringLiteral("\r\r");
  if (holdingsAfter)
    t += QStringLiteral("また、投資アカウントに登録されている保有銘柄の取得日が、投資アカウントの開始日より") +
         QStringLiteral("後になっているものがありますので、正しい日付に変更してください。") +
         QStringLiteral("（投資アカウントの開始日より後に取得した銘柄は、保有銘柄を削除し、投資の登録画面で登録してください）") +
         QStringLiteral("\r\r");
  return t + QStringLiteral("データを登録してもいいですか？");
}

}  // namespace nk

namespace {

using nk::FieldState;

const QString kZeroNo = QStringLiteral("000000000000");
// Stands in for the trade's date when closing types build the holdings table, so that trades
// stored for later days fall inside it as well.
const QString kAllTradesDate = QStringLiteral("2100/01/01");

// Column x positions of the form.
constexpr int kLabelX = 16, kFieldX = 112, kRightLabelX = 330, kRightFieldX = 420;
// The brand field has its row to itself: wide enough for a long fund name (at 190 pixels it was
// cut after about fourteen characters), yet its pick list, which opens at the field's right
// edge, still has room beside it for names of some 25 characters on a 1024-pixel screen.
constexpr int kBrandEditWidth = 330;

// Turns an account code into the row that trades are stored under: first the investment account it
// belongs to, then that account's trade row asked for without a brand or type. If a lookup gives
// nothing, the code at hand is used, so a non-empty code does not end up empty.
QString DepositRow(const QString& code) {
  QString inv, row;
  GetInvestAccNo(code, inv);
  GetTradeAccNo(inv.isEmpty() ? code : inv, QStringLiteral("00000"), ttNone, row);
  return row.isEmpty() ? code : row;
}

// Trade type names come in two sets: kind "4" has its own, and the other kinds share the set of
// kind "1".
QString TypeNameKind(const QString& kind) { return kind == u"4" ? QStringLiteral("4") : QStringLiteral("1"); }

QLabel* PanelLabel(QWidget* parent, int x, int y, int w) {
  auto* l = new QLabel(parent);
  l->setGeometry(x, y, w, 22);
  l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return l;
}

}  // namespace

// Builds the controls but loads no trade. LoadTrade must follow before the dialog is shown,
// because the codes, several label texts and the field states are set there and in Layout.
TTradingForm::TTradingForm(QWidget* AOwner) : QDialog(AOwner) {
  setWindowTitle(ProgramTitle);
  setFixedSize(nk::kTradingFormWidth, nk::kTradingFormHeight);
  BuildControls();
}

// Creates an edit with the shared exit and key handlers and, when btn is given, a button one pixel
// to its right. Handlers set here can be replaced by the caller afterwards, as the notes and group
// fields do with OnExit. A maxLen of 0 leaves the edit's own length limit alone.
TEditEs* TTradingForm::AddEdit(int x, int y, int w, TEditType type, int maxLen, QToolButton** btn, int glyph) {
  auto* e = new TEditEs(this);
  e->setGeometry(x, y, w, 22);
  e->SetEditType(type);
  if (maxLen > 0) e->setMaxLength(maxLen);
  e->OnExit = [this](QObject* s) { EditExit(s); };
  e->OnKeyDown = [this](QObject* s, int& k, TShiftState sh) { EditKeyDown(s, k, sh); };
  if (btn != nullptr) {
    const auto g = glyph == 0 ? nk::FieldGlyph::Popup : glyph == 1 ? nk::FieldGlyph::Calendar : nk::FieldGlyph::Calculator;
    *btn = nk::MakeFieldButton(this, g);
    (*btn)->move(x + w + 1, y);
    // Button and double click take the same route: number and date fields open the calculator or
    // calendar, text fields their pick list. EditKeyDown makes the same choice for the Down key.
    connect(*btn, &QToolButton::clicked, this, [this, e] {
      if (e->EditType() == etNum || e->EditType() == etDate) OpenSubForm(e);
      else OpenPick(e);
    });
    e->OnDblClickEs = [this, e](QObject*) {
      if (e->EditType() == etNum || e->EditType() == etDate) OpenSubForm(e);
      else OpenPick(e);
    };
  }
  return e;
}

// Creates the controls once, with y running down the form row by row. Labels made with an empty
// text get it from Layout or LoadTrade, since it depends on the trade; later changes of type just
// show, hide or disable what stands here.
void TTradingForm::BuildControls() {
  auto* mark = new QLabel(this);
  mark->setPixmap(nk::InvestTitleMark());
  mark->setGeometry(12, 10, 32, 32);
  TitleLabel1 = nk::MakeLabel(this, QString(), 52, 8, 520);
  TitleLabel2 = nk::MakeLabel(this, QString(), 52, 28, 520);
  ShortHelpBtn1 = new TShortHelpBtn(this);
  ShortHelpBtn1->resize(16, 16);
  ShortHelpBtn1->hide();

  int y = 56;
  nk::MakeLabel(this, QStringLiteral("日  付"), kLabelX, y);
  DateEdit = AddEdit(kFieldX, y, 100, etDate, 10, &DateBtn, 1);
  // The fixed year, month, day order with leading zeros lets CheckStartDate compare dates as plain
  // text.
  DateEdit->SetDisplayFormat(QStringLiteral("yyyy/mm/dd"));
  y += 30;
  nk::MakeLabel(this, QStringLiteral("銘  柄"), kLabelX, y);
  BrandEdit = AddEdit(kFieldX, y, kBrandEditWidth, etStr, 0, &BrandBtn, 0);
  // Brand, type and account can't be typed, just picked. This keeps the shown name in step with
  // the code in the S_ member, which is what gets stored.
  BrandEdit->setReadOnly(true);
  y += 30;
  nk::MakeLabel(this, QStringLiteral("運用方法"), kLabelX, y);
  TradeEdit = AddEdit(kFieldX, y, 190, etStr, 0, &TradeBtn, 0);
  TradeEdit->setReadOnly(true);
  y += 30;
  nk::MakeLabel(this, QStringLiteral("投資アカウント"), kLabelX, y);
  AccEdit = AddEdit(kFieldX, y, 190, etStr, 0, &AccBtn, 0);
  AccEdit->setReadOnly(true);
  ExAccLabel = nk::MakeLabel(this, QStringLiteral("移動先"), kRightLabelX, y);
  ExAccEdit = AddEdit(kRightFieldX - 40, y, 150, etStr, 0, &ExAccBtn, 0);
  ExAccEdit->setReadOnly(true);

  y += 40;
  CountLabel = nk::MakeLabel(this, QString(), kLabelX, y, 90);
  CountEdit = AddEdit(kFieldX, y, 130, etNum, 15, &CountBtn, 2);
  // Quantities carry up to six decimals, the same precision OpenCountOf rounds to and the held
  // quantity is shown with.
  CountEdit->SetLargeDecimal(6);
  CountEdit->OnEnter = [this](QObject*) { CountEditEnter(); };
  SCountPanel = new QWidget(this);
  SCountPanel->setGeometry(kRightLabelX, y, 240, 22);
  SCountLabel = nk::MakeLabel(SCountPanel, QString(), 0, 0, 80, 22);
  SCountValue = PanelLabel(SCountPanel, 90, 0, 140);
  y += 28;
  BRateLabel = nk::MakeLabel(this, QString(), kLabelX, y, 90);
  BRateEdit = AddEdit(kFieldX, y, 130, etNum, 15, &BRateBtn, 2);
  BRateLabel2 = nk::MakeLabel(this, QString(), kFieldX + 152, y, 120);
  y += 28;
  BValueLabel = nk::MakeLabel(this, QStringLiteral("金  額"), kLabelX, y, 90);
  BValueEdit = AddEdit(kFieldX, y, 130, etNum, 15, &BValueBtn, 2);
  BMTypeLabel = nk::MakeLabel(this, QString(), kFieldX + 152, y, 40);
  IValueEdit = AddEdit(kRightFieldX, y, 130, etNum, 15, &IValueBtn, 2);
  IMTypeLabel = nk::MakeLabel(this, QString(), kRightFieldX + 152, y, 28);
  y += 28;
  Cost1Label = nk::MakeLabel(this, QString(), kLabelX, y, 90);
  Cost1Edit = AddEdit(kFieldX, y, 130, etNum, 15, &Cost1Btn, 2);
  Cost2Label = nk::MakeLabel(this, QString(), kRightLabelX, y, 90);
  Cost2Edit = AddEdit(kRightFieldX, y, 130, etNum, 15, &Cost2Btn, 2);
  y += 28;
  Cost3Label = nk::MakeLabel(this, QString(), kLabelX, y, 90);
  Cost3Edit = AddEdit(kFieldX, y, 130, etNum, 15, &Cost3Btn, 2);

  y += 36;
  CreditPanel = new QWidget(this);
  CreditPanel->setGeometry(kLabelX, y, 570, 48);
  CreditLabel = nk::MakeLabel(CreditPanel, QStringLiteral("対 象"), 0, 20, 50);
  CreditBtn = new QPushButton(CreditPanel);
  CreditBtn->setGeometry(52, 18, 44, 24);
  // Offers the open positions of ChargeList. The rows are built one for one from that list, so the
  // chosen index is valid there too. The list opens at CountEdit, but the callback passes
  // CreditBtn as sender, which is how PopupSelected knows that the index means a position.
  connect(CreditBtn, &QPushButton::clicked, this, [this] {
    if (S_TRType != ttBuyBack && S_TRType != ttSellBack) return;
    FPickList.clear();
    int current = -1;
    for (int i = 0; i < ChargeList.size(); ++i) {
      FPickList << GetTabField(ChargeList[i], 1) + u'\t' + GetTabField(ChargeList[i], 2);
      // Marks the position already chosen as the current row; -1 stands for none.
      if (GetTabField(ChargeList[i], 2) == S_RActNo) current = i;
    }
    ExecutePopList(CountEdit, FPickList, current, [this](QObject*, int i) { PopupSelected(CreditBtn, i); }, nullptr, false);
  });
  CreditTradeLabel = nk::MakeLabel(CreditPanel, QString(), 102, 20, 70);
  CreditDateLabel = nk::MakeLabel(CreditPanel, QString(), 176, 20, 80);
  nk::MakeLabel(CreditPanel, QStringLiteral("数量"), 262, 0, 100);
  nk::MakeLabel(CreditPanel, QStringLiteral("単価"), 366, 0, 100);
  nk::MakeLabel(CreditPanel, QStringLiteral("金額"), 470, 0, 100);
  CreditCountPanel = PanelLabel(CreditPanel, 262, 18, 100);
  CreditBRatePanel = PanelLabel(CreditPanel, 366, 18, 100);
  CreditValuePanel = PanelLabel(CreditPanel, 470, 18, 96);

  y += 56;
  nk::MakeLabel(this, QStringLiteral("メ  モ"), kLabelX, y);
  NotesEdit = AddEdit(kFieldX, y, 300, etStr, 60, &NotesBtn, 0);
  // Replaces the exit handler AddEdit installed, which has nothing to do for this field, by one
  // that cuts the text to the length that can be stored. The user sees the cut before pressing OK.
  NotesEdit->OnExit = [this](QObject*) { NotesEdit->setText(nk::LeftWhole(NotesEdit->text(), nk::kNotesTextLength)); };
  y += 28;
  nk::MakeLabel(this, QStringLiteral("グループ"), kLabelX, y);
  GroupEdit = AddEdit(kFieldX, y, 200, etStr, 20, &GroupBtn, 0);
  GroupEdit->OnExit = [this](QObject*) { GroupEdit->setText(nk::NoteTextToFile(nk::kGroupCode, GroupEdit->text(), nk::kLineGroupLength)); };

  const int by = height() - 38;
  HelpBtn = new QPushButton(QStringLiteral("ヘルプ"), this);
  HelpBtn->setGeometry(16, by, 84, 26);
  DeleteBtn = new QPushButton(QStringLiteral("削除"), this);
  DeleteBtn->setGeometry(width() - 292, by, 88, 26);
  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  OKBtn->setGeometry(width() - 196, by, 88, 26);
  CancelBtn = new QPushButton(QStringLiteral("キャンセル"), this);
  CancelBtn->setGeometry(width() - 100, by, 88, 26);
  for (QPushButton* b : {HelpBtn, DeleteBtn, OKBtn, CancelBtn}) nk::PressOnEnter(b);
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
  // Delete skips the checks and ends the dialog with mrNo. ExecuteTrading passes that on with
  // TradeData unchanged, so the deleting itself is left to its caller.
  connect(DeleteBtn, &QPushButton::clicked, this, [this] { done(mrNo); });
  connect(HelpBtn, &QPushButton::clicked, this, [this] { ExecuteHelpDisp(QStringLiteral("h65"), this); });
}

// Before an account is chosen the base currency stands in, so that the number of decimals can be
// worked out on a new trade.
QString TTradingForm::AccMType() const { return S_AccNo.isEmpty() ? BaseMTypeKey : GetAccMType(S_AccNo); }

QString TTradingForm::BrandMType() const {
  QString m;
  GetBrandMType(S_Brand, m);
  return m;
}

bool TTradingForm::CurrenciesDiffer() const { return AccMType() != BrandMType(); }

// Price and brand amount follow the brand's currency, the account amount and the costs that of the
// account. With 2 decimals for the brand, the amount gets 2 and 2, while the price gets 2 and 6
// and so can be finer than the currency. Has to run again whenever S_Brand or S_AccNo changes.
void TTradingForm::SetDecimals() {
  // The clamp comes before the cast: a negative count turned into uint8_t would wrap round, -1
  // becoming 255.
  const auto bdec = static_cast<uint8_t>(std::clamp(GetMTypeDecimals(BrandMType()), 0, 6));
  const auto adec = static_cast<uint8_t>(std::clamp(GetMTypeDecimals(AccMType()), 0, 6));
  BRateEdit->SetDecimal(bdec);
  BRateEdit->SetLargeDecimal(6);
  BValueEdit->SetDecimal(bdec);
  BValueEdit->SetLargeDecimal(bdec);
  for (TEditEs* e : {IValueEdit, Cost1Edit, Cost2Edit, Cost3Edit}) {
    e->SetDecimal(adec);
    e->SetLargeDecimal(adec);
  }
}

// Copies the record into the S_ codes and the edits, then decides whether the trade may be changed
// at all, and lets Layout do the rest. S_IActNo must be set before the call, because the search
// for closing trades and the holdings lookup both use it.
void TTradingForm::LoadTrade(const TTradeData& TradeData) {
  S_Brand = IsZeroText(TradeData.Brand) ? QStringLiteral("00000") : TradeData.Brand;
  // The first character of a brand key is its kind, which selects wording, trade types and units.
  S_BKind = S_Brand.left(1);
  S_TRType = TradeData.TRType;
  S_AccNo = TradeData.AccNo;
  S_ExAccNo.clear();
  S_RActNo = TradeData.RActNo;
  PreTRType = S_TRType;
  // A stored move keeps the receiving account in AccNo and the giving row in CatNo. The form wants
  // the giving account first, so the two are swapped here; SaveTrade swaps them back.
  if (S_TRType == ttMove) {
    S_AccNo = DepositRow(TradeData.CatNo);
    S_ExAccNo = TradeData.AccNo;
  }
  // Comes after the codes, from which both currencies are found, and before the amounts below are
  // put into the edits.
  SetDecimals();
  DateEdit->setText(TradeData.RDate);
  BrandEdit->setText(IsZeroText(S_Brand) ? QString() : GetTabField(nk::RowOfCode(*BrandList, S_Brand), 2));
  TradeEdit->setText(IsZeroText(S_Brand) ? QString() : GetTRTypeName(S_TRType, TypeNameKind(S_BKind), false));
  AccEdit->setText(S_AccNo.isEmpty() ? QString() : GetAccName(S_AccNo, 1));
  ExAccEdit->setText(S_ExAccNo.isEmpty() ? QString() : GetAccName(S_ExAccNo, 1));
  CountEdit->SetAsFloat(TradeData.BCount);
  BRateEdit->SetAsFloat(TradeData.BBRate);
  // For types with a computed amount this value lasts until Layout, which works it out again from
  // quantity and price.
  BValueEdit->SetAsFloat(TradeData.BValue.ToExtended());
  IValueEdit->SetAsFloat(TradeData.IValue.ToExtended());
  Cost1Edit->SetAsFloat(TradeData.ICost1.ToExtended());
  Cost2Edit->SetAsFloat(TradeData.ICost2.ToExtended());
  Cost3Edit->SetAsFloat(TradeData.ICost3.ToExtended());
  NotesEdit->setText(TradeData.Notes);
  GroupEdit->setText(TradeData.Group);

  TitleLabel1->setText(QStringLiteral("投資銘柄の運用取引の明細を入力してください。"));
  TitleLabel2->clear();
  ShortHelpBtn1->hide();
  QStringList backs;
  // An opening credit trade that already has closing trades must keep its quantity and price,
  // since those closings refer to it. The form then turns read-only and says which trades to
  // delete first; the Delete and Cancel buttons are not touched here. Without DataForm the search
  // is skipped.
  if ((S_TRType == ttCreSell || S_TRType == ttCreBuy) && DataForm &&
      DataForm->ExistTradeBack(S_IActNo, S_Brand, S_TRType, &backs)) {
    FReadOnlyTrade = true;
    OKBtn->setEnabled(false);
    for (QLabel* l : {TitleLabel1, TitleLabel2}) {
      QPalette p = l->palette();
      p.setColor(QPalette::WindowText, nk::ToQColor(clMaroon));
      l->setPalette(p);
    }
    const QString closing = nk::ClosingName(S_TRType);
    TitleLabel1->setText(closing + QStringLiteral("データを登録した") + nk::PositionSideName(S_TRType, S_BKind, false) +
                         QStringLiteral("のデータは変更できません。"));
    TitleLabel2->setText(QStringLiteral("変更したい場合は、") + closing + QStringLiteral("データを削除してから変更してください。"));
    // The label must shrink to its text first, because the help button is placed from its width,
    // right behind the last character.
    TitleLabel1->adjustSize();
    ShortHelpBtn1->move(TitleLabel1->x() + TitleLabel1->width() + 4, TitleLabel1->y() + 2);
    ShortHelpBtn1->SetHelpItems(backs);
    ShortHelpBtn1->show();
  }
  // Stays last: it reads the date and quantity from the edits and FReadOnlyTrade, which the lines
  // above have just set.
  Layout();
}

// Turns one state into visibility, access, focus and colour for a field and its button. ReadOnly
// differs from Disabled in that the field can still be entered and its calculator opened. A trade
// that can't be changed loses access in every state but stays visible where it was.
void TTradingForm::ApplyState(TEditEs* edit, QToolButton* btn, FieldState state) {
  const bool visible = state != FieldState::Hidden;
  const bool enabled = state == FieldState::Enabled && !FReadOnlyTrade;
  const bool reachable = (state == FieldState::Enabled || state == FieldState::ReadOnly) && !FReadOnlyTrade;
  edit->setVisible(visible);
  edit->setEnabled(reachable);
  edit->setReadOnly(state == FieldState::ReadOnly);
  // A computed amount is shown on grey but stays a tab stop (the position types take it out).
  edit->setFocusPolicy(reachable ? Qt::StrongFocus : Qt::NoFocus);
  nk::SetFieldColor(edit, enabled);
  // Disabling wipes the text, so a price typed for a purchase does not linger under a dividend.
  // Hiding does not wipe it, which is why code that reads IValueEdit tests isHidden first.
  if (state == FieldState::Disabled) edit->clear();
  if (btn != nullptr) {  // the button follows its field, a computed (read-only) amount's too
    btn->setVisible(visible);
    btn->setEnabled(reachable);
  }
}

// Finds the open position by its number in field 2. An empty answer means that the position is not
// in the list for the present account, brand and type.
QString TTradingForm::ChargeLine(const QString& no) const {
  for (const QString& line : ChargeList)
    if (GetTabField(line, 2) == no) return line;
  return QString();
}

// What is left of a position: the opened quantity in field 4 less the closed one in field 7, so
// 1000 opened and 300 closed give 700. The rounding removes binary remainders; 0.3 less 0.1 may
// come out just beside 0.2, and the comparison with a typed 0.2 would then go wrong.
double TTradingForm::OpenCountOf(const QString& line) const {
  return static_cast<double>(RoundHalfUp(6, ParseFloat(GetTabField(line, 4)) - ParseFloat(GetTabField(line, 7))));
}

// Brings the form in line with the date and the S_ codes. It first resets the labels, then either
// switches the amounts off because something is missing or looks up the holdings and applies the
// layout of the trade type, and finally locks the form for a read-only trade. It may also change
// the quantity and the chosen position.
void TTradingForm::Layout() {
  const nk::QuantityWords words = nk::QuantityWordsOf(S_BKind);
  CountLabel->setText(words.label);
  SCountLabel->setText(words.holding);
  BRateLabel->setText(QStringLiteral("単  価"));
  // Just kind "2" shows a unit text, since its price may be quoted for a block of units.
  BRateLabel2->setText(S_BKind == u"2" ? nk::FundUnitText(GetTabField(nk::RowOfCode(*BrandList, S_Brand), 7)) : QString());
  Cost1Label->setText(QStringLiteral("手数料"));
  Cost2Label->setText(QStringLiteral("消費税"));
  Cost3Label->setText(QStringLiteral("税金等"));
  BMTypeLabel->clear();
  IMTypeLabel->clear();
  const bool move = S_TRType == ttMove;
  ExAccLabel->setVisible(move);
  ExAccEdit->setVisible(move);
  ExAccBtn->setVisible(move);
  ExAccBtn->setEnabled(move && !FReadOnlyTrade);
  nk::SetFieldColor(ExAccEdit, move && !FReadOnlyTrade);
  for (TEditEs* e : {DateEdit, BrandEdit, TradeEdit, AccEdit, NotesEdit, GroupEdit}) nk::SetFieldColor(e, !FReadOnlyTrade);

  const TDateTime date = nk::TextToDate(DateEdit->text());
  // Without date, brand, type and account there is no holding to look up. The amounts are then
  // disabled, which also clears them, and both the holdings and the position panel disappear.
  const bool missing = date <= 0 || IsZeroText(S_Brand) || S_TRType == ttNone || S_AccNo.isEmpty();
  if (missing) {
    CreditPanel->hide();
    SCountPanel->hide();
    for (auto [e, b] : {std::pair{CountEdit, CountBtn}, {BRateEdit, BRateBtn}, {BValueEdit, BValueBtn}, {Cost1Edit, Cost1Btn},
                        {Cost2Edit, Cost2Btn}, {Cost3Edit, Cost3Btn}})
      ApplyState(e, b, FieldState::Disabled);
    ApplyState(IValueEdit, IValueBtn, FieldState::Hidden);
  } else {
    const nk::TradeLayout l = nk::TradeTypeLayout(S_TRType);
    // The table decides which trades count in the lookups below. GetInvestCount is given no date
    // of its own, so the table has to be made first and for the right day.
    const QString tableDate = l.allTrades ? kAllTradesDate : DateEdit->text();
    QString posKey;
    GetTradeBrandKey(S_Brand, S_TRType, posKey);
    // Rebuilt at every layout: the account wizard opened from the account pick list may have
    // stored trades (starting holdings) since the last one, for the same key and date.
    nk::InvestServices().InvestTableMake(nk::TextToDate(tableDate), posKey);
    // FHeld becomes the quantity that CountEditEnter and OKBtnClick check against. For closing
    // types the lookup also fills ChargeList with the open positions, which the code below and the
    // position button work from.
    if (l.position)
      FHeld = nk::InvestServices().GetInvestChargeCount(date, S_AccNo, S_Brand, S_TRType, S_IActNo, ChargeList);
    else
      FHeld = nk::InvestServices().GetInvestCount(S_AccNo, S_Brand, S_IActNo);
    SCountValue->setText(FormatValueZero(QStringLiteral("0"), 0, 6, FHeld, QStringLiteral("n"), QString()));
    SCountPanel->show();
    if (!l.countPrefix.isEmpty()) CountLabel->setText(l.countPrefix + words.word);
    ApplyState(CountEdit, CountBtn, l.countEnabled ? FieldState::Enabled : FieldState::Disabled);
    ApplyState(BRateEdit, BRateBtn, l.price);
    ApplyState(BValueEdit, BValueBtn, l.brandValue);
    if (l.brandValue == FieldState::Hidden) AmountFromCountAndPrice();
    // The second amount, in the account's currency, appears when the two currencies differ and the
    // type moves money. When it stays hidden, SaveTrade takes the brand amount for both.
    const bool foreign = CurrenciesDiffer() && l.accountValueWhenForeign &&
                         (l.brandValue == FieldState::Enabled || l.brandValue == FieldState::ReadOnly);
    ApplyState(IValueEdit, IValueBtn, foreign ? FieldState::Enabled : FieldState::Hidden);
    if (foreign) {
      const QString bsym = GetTabField(nk::RowOfCode(*MTypeList, BrandMType()), 3);
      const QString isym = GetTabField(nk::RowOfCode(*MTypeList, AccMType()), 3);
      BMTypeLabel->setText(bsym);
      IMTypeLabel->setText(isym);
      QFont f = IMTypeLabel->font();
      // The label is 28 pixels wide, so a currency symbol of more than three characters gets the
      // smaller font.
      f.setPointSize(isym.size() > 3 ? 7 : 9);
      IMTypeLabel->setFont(f);
      BRateLabel->setText(QStringLiteral("単価(") + bsym + u')');
      Cost1Label->setText(QStringLiteral("手数料(") + isym + u')');
      Cost2Label->setText(QStringLiteral("消費税(") + isym + u')');
      Cost3Label->setText(QStringLiteral("税金等(") + isym + u')');
    }
    for (auto [e, b] : {std::pair{Cost1Edit, Cost1Btn}, {Cost2Edit, Cost2Btn}, {Cost3Edit, Cost3Btn}})
      ApplyState(e, b, l.costsEnabled ? FieldState::Enabled : FieldState::Disabled);
    if (l.position) {
      // Keeps the chosen position if it is still open, and a typed quantity if it fits. With 700
      // open, 200 stays, while 0 or 900 becomes 700.
      if (!S_RActNo.isEmpty()) {
        const QString line = ChargeLine(S_RActNo);
        if (!line.isEmpty()) {
          const double open = OpenCountOf(line);
          const double q = static_cast<double>(CountEdit->AsFloat());
          if (!(q > 0 && q <= open)) CountEdit->SetAsFloat(open);
        } else {
          // The chosen position is not in the list for the present date, account or brand, so its
          // number and the quantity meant for it are dropped.
          S_RActNo.clear();
          CountEdit->clear();
        }
      } else {
        CountEdit->clear();
        // A single open position is taken without asking. With two or more the quantity stays
        // empty until the user picks one with the position button.
        if (ChargeList.size() == 1) {
          S_RActNo = GetTabField(ChargeList[0], 2);
          CountEdit->SetAsFloat(OpenCountOf(ChargeList[0]));
        }
      }
      CreditBtn->setText(nk::PositionSideName(S_TRType, S_BKind, true));
      // The computed amount leaves the tab order for closing types. This has to follow ApplyState,
      // which gives a read-only field normal focus.
      BValueEdit->setFocusPolicy(Qt::NoFocus);
    }
    CreditPanel->setVisible(l.position);
    ShowCreditPanel();
    // Runs after the position code because that may have replaced the quantity; computed earlier,
    // the amount would belong to the old one.
    if (l.brandValue == FieldState::ReadOnly) AmountFromCountAndPrice();
  }
  CreditBtn->setEnabled(!FReadOnlyTrade);
  // Covers what ApplyState is not called for, such as the date, brand, notes and group fields, and
  // comes last so that no line above can switch a control on again.
  if (FReadOnlyTrade) {
    for (QToolButton* b : {DateBtn, BrandBtn, TradeBtn, AccBtn, ExAccBtn, CountBtn, BRateBtn, BValueBtn, IValueBtn, Cost1Btn,
                           Cost2Btn, Cost3Btn, NotesBtn, GroupBtn})
      b->setEnabled(false);
    for (TEditEs* e : {DateEdit, BrandEdit, TradeEdit, AccEdit, ExAccEdit, CountEdit, BRateEdit, BValueEdit, IValueEdit,
                       Cost1Edit, Cost2Edit, Cost3Edit, NotesEdit, GroupEdit})
      e->setEnabled(false);
  }
}

// Shows the chosen position's side, opening date, open quantity, price and remaining amount.
// Layout calls it once S_RActNo is settled, PopupSelected after a new choice; without a chosen
// position the fields are emptied.
void TTradingForm::ShowCreditPanel() {
  const QString line = S_RActNo.isEmpty() ? QString() : ChargeLine(S_RActNo);
  if (line.isEmpty()) {
    for (QLabel* l : {CreditTradeLabel, CreditDateLabel, CreditCountPanel, CreditBRatePanel, CreditValuePanel}) l->clear();
    return;
  }
  const TTRType opening = CodeToTRType(GetTabField(line, 3));
  CreditTradeLabel->setText(nk::PositionSideName(S_TRType, S_BKind, false));
  // A position held from the start has no opening trade to date it by, so words stand in place of
  // the date. Otherwise the first ten characters of field 1 are the day.
  CreditDateLabel->setText(opening == ttPossSell || opening == ttPossBuy ? QStringLiteral("当初保有")
                                                                          : GetTabField(line, 1).left(10));
  const auto bdec = static_cast<uint8_t>(std::clamp(GetMTypeDecimals(BrandMType()), 0, 6));
  const auto adec = static_cast<uint8_t>(std::clamp(GetMTypeDecimals(AccMType()), 0, 6));
  CreditCountPanel->setText(FormatValue(0, 6, QStringLiteral("n"), OpenCountOf(line), QString()));
  CreditBRatePanel->setText(FormatValue(bdec, 6, QStringLiteral("n"), ParseFloat(GetTabField(line, 5)), QString()));
  const long double opened = ParseFloat(GetTabField(line, 4));
  const long double closed = ParseFloat(GetTabField(line, 7));
  // The opening amount shrinks in step with the quantity: 100,000 for 1000 opened with 300 closed
  // leaves 100,000 x 0.7 = 70,000. An opened quantity of 0 gives 0 instead of a division by zero.
  // The sign is dropped when the result is shown.
  const long double amount = ParseFloat(GetTabField(line, 6)) * (opened != 0 ? 1 - closed / opened : 0);
  CreditValuePanel->setText(FormatValue(adec, adec, QStringLiteral("n"), std::fabs(static_cast<double>(amount)), QString()));
}

// The price holds for one block of units, so it is divided by the block size before multiplying.
// With a block of 10,000, a quantity of 50,000 at 12,000 gives 60,000. A block size of 0 counts as
// 1, and the result is rounded to the decimals of the brand's currency. SaveTrade and
// FieldBeyondRange repeat this formula and must change with it.
void TTradingForm::AmountFromCountAndPrice() {
  const long double unit = GetBrandUnit(S_Brand);
  const auto bdec = static_cast<uint8_t>(std::clamp(GetMTypeDecimals(BrandMType()), 0, 6));
  const long double v = RoundValue(bdec, bdec, CountEdit->AsFloat() * (BRateEdit->AsFloat() / (unit != 0 ? unit : 1)));
  BValueEdit->SetAsFloat(v);
}

// Quantity and price lead to a new amount; date, brand, type and account to a new layout. Leaving
// one of the remaining fields changes nothing.
void TTradingForm::EditExit(QObject* Sender) {
  if (Sender == CountEdit || Sender == BRateEdit) {
    // When the price is off and the amount is typed by hand, a computed one must not overwrite it.
    if (!BRateEdit->isEnabled() && !BValueEdit->isHidden() && BValueEdit->isEnabled() && !BValueEdit->isReadOnly()) return;
    AmountFromCountAndPrice();
    // Proposes the account amount at the rate of the trade's day, but just while the field is 0.
    // An amount the user has entered therefore survives a later change of quantity or price.
    if (!IValueEdit->isHidden() && IValueEdit->AsFloat() == 0) {
      const Currency v = ConvertMTypeValue(BrandMType(), AccMType(), DateEdit->text(), Currency::FromDouble(BValueEdit->AsFloat()));
      IValueEdit->SetAsFloat(v.ToExtended());
    }
    return;
  }
  if (Sender == DateEdit || Sender == BrandEdit || Sender == TradeEdit || Sender == AccEdit) Layout();
}

// Speaks up as the user enters the quantity, before a number is typed that could not be accepted.
// It concerns the types that reduce a holding or close a position; a hidden holdings panel means
// that Layout had nothing to look up.
void TTradingForm::CountEditEnter() {
  static const TTRType kHeldTypes[] = {ttSell, ttRepay, ttMove, ttDec, ttBuyBack, ttSellBack};
  if (std::find(std::begin(kHeldTypes), std::end(kHeldTypes), S_TRType) == std::end(kHeldTypes)) return;
  if (SCountPanel->isHidden()) return;
  if (FHeld == 0) {
    ShowInfoMessage(QStringLiteral("指定の銘柄は、指定日現在では保有していません。\r日付または銘柄等を変更してください。"));
    DateEdit->setFocus();
    return;
  }
  // The limit for the quantity comes from the chosen position, so that has to be picked first.
  if ((S_TRType == ttBuyBack || S_TRType == ttSellBack) && S_RActNo.isEmpty()) {
    ShowInfoMessage(QStringLiteral("数量を入力する前に、対象となる") + nk::PositionSideName(S_TRType, S_BKind, false) +
                    QStringLiteral("のデータを指定してください。"));
    CreditBtn->setFocus();
  }
}

// Handles the Down key as the keyboard's way to open a field's list, calendar or calculator.
// Setting Key to 0 marks it as used up.
void TTradingForm::EditKeyDown(QObject* Sender, int& Key, TShiftState Shift) {
  const bool pick = Sender == BrandEdit || Sender == TradeEdit || Sender == AccEdit || Sender == ExAccEdit;
  // In the pick fields there is no text to move through, so these three keys are swallowed, with
  // or without Shift or Ctrl.
  if (pick && (Key == Qt::Key_Left || Key == Qt::Key_Up || Key == Qt::Key_Right)) {
    Key = 0;
    return;
  }
  if (Key != Qt::Key_Down || (Shift & (ssShift | ssCtrl))) return;
  auto* e = qobject_cast<TEditEs*>(Sender);
  // A computed (read-only) amount opens its calculator like its button; other read-only fields
  // have no key of their own.
  if (e == nullptr || (e->isReadOnly() && !pick && e->EditType() != etNum)) return;
  Key = 0;
  if (e->EditType() == etNum || e->EditType() == etDate) OpenSubForm(e);
  else OpenPick(e);
}

// Opens the calendar for a date or the calculator for a number, starting at the field. An accepted
// value is written first and the focus moves on afterwards, so the exit handler works with the new
// value.
void TTradingForm::OpenSubForm(TEditEs* edit) {
  if (FReadOnlyTrade || !edit->isEnabled()) return;
  if (edit->isReadOnly()) {
    // The calculator starts from a computed amount, but its result is not written over it: the
    // amount stays what quantity and price give.
    if (edit->EditType() == etNum && CalcPopup) CalcPopup->Execute(this, edit, [](QObject*, long double) {});
    return;
  }
  // focusNextChild steps on from the widget that has the focus, so the focus must return from the
  // popup to the edit first.
  auto put = [this, edit] {
    edit->setFocus();
    edit->selectAll();
    focusNextChild();
  };
  if (edit->EditType() == etDate) {
    if (CalendarPopup)
      CalendarPopup->Execute(this, edit, [edit, put](QObject*, TDateTime v) {
        edit->SetAsDateTime(v);
        put();
      });
  } else if (CalcPopup) {
    CalcPopup->Execute(this, edit, [edit, put](QObject*, long double v) {
      edit->SetAsFloat(v);
      put();
    });
  }
}

// Fills FPickList with the choices for the field and opens the list. The rows sit in a member, not
// a local, because the callbacks look the chosen index up in it later.
void TTradingForm::OpenPick(TEditEs* edit) {
  if (FReadOnlyTrade) return;
  FPickList.clear();
  if (edit == BrandEdit) {
    MakeFixedPickList(FPickList, 14, u'N');
  } else if (edit == TradeEdit) {
    // The types on offer depend on the brand's kind, so there is nothing to show before a brand is
    // chosen.
    if (IsZeroText(S_Brand)) return;
    MakeFixedPickList(FPickList, 15, S_BKind.isEmpty() ? QChar(u'1') : S_BKind.at(0));
  } else if (edit == AccEdit || edit == ExAccEdit) {
    if (edit == ExAccEdit && S_TRType != ttMove) return;
    TStringListEs list;
    // The key starts at the third character of a row, which matches the two characters
    // LPopupSelected cuts off.
    list.KeyPos = 3;
    list.KeyLen = 8;
    MakeAccPickList(list, 9, QString());
    FPickList = list.Lines();
    ExecuteLPopList(edit, &FPickList, -1, [this](QObject* s, int i) { LPopupSelected(s, i); }, nullptr, QChar(u'1'));
    return;
  } else if (edit == NotesEdit || edit == GroupEdit) {
    if (DataForm) DataForm->NotesRead(FPickList, edit == NotesEdit ? QStringLiteral("IH900000") : QStringLiteral("00000000"));
  }
  ExecutePopList(edit, FPickList, -1, [this](QObject* s, int i) { PopupSelected(s, i); }, nullptr, false);
}

// Takes over a brand and keeps the trade type if the new kind offers it too. The key must not be
// empty, since its first character selects the list of types. Layout is left to the caller.
void TTradingForm::SetBrand(const QString& key) {
  S_Brand = key;
  S_BKind = key.left(1);
  BrandEdit->setText(GetTabField(nk::RowOfCode(*BrandList, key), 2));
  SetDecimals();
  QStringList offered;
  MakeFixedPickList(offered, 15, S_BKind.at(0));
  bool kept = false;
  for (const QString& line : offered)
    if (GetTabField(line, 2) == TRTypeToCode(S_TRType)) kept = true;
  // A type the new kind lacks is dropped, and the user has to pick again. A type that stays has
  // its name written anew, because the wording can differ by kind.
  if (!kept) {
    S_TRType = ttNone;
    TradeEdit->clear();
  } else {
    TradeEdit->setText(GetTRTypeName(S_TRType, TypeNameKind(S_BKind), false));
  }
}

// Receives the choice from the plain pick lists and tells them apart by the sender. The position
// button comes first because its index belongs to ChargeList; the others are looked up in
// FPickList.
void TTradingForm::PopupSelected(QObject* Sender, int Index) {
  if (Sender == CreditBtn) {
    if (Index < 0 || Index >= ChargeList.size()) return;
    S_RActNo = GetTabField(ChargeList[Index], 2);
    // Proposes closing the whole remaining quantity; the user can lower it. The amount below
    // depends on it and is worked out afterwards.
    CountEdit->SetAsFloat(OpenCountOf(ChargeList[Index]));
    ShowCreditPanel();
    AmountFromCountAndPrice();
    return;
  }
  if (Index < 0 || Index >= FPickList.size()) return;
  const QString line = FPickList[Index];
  if (Sender == BrandEdit) {
    QString key = GetTabField(line, 2);
    // The row with key "N" leads to adding a brand. When that succeeds, key is used as the new
    // brand's, and the trade goes on with it at once.
    if (key == u"N") {
      if (AddBrandFromDialog(QStringLiteral("Trading"), key) != mrOk) {
        BrandEdit->setFocus();
        return;
      }
    }
    SetBrand(key);
    Layout();
  } else if (Sender == TradeEdit) {
    const TTRType type = CodeToTRType(GetTabField(line, 2));
    static const TTRType kClearing[] = {ttSell, ttDis, ttRepay, ttMove, ttInc, ttDec};
    const bool wasClearing = std::find(std::begin(kClearing), std::end(kClearing), S_TRType) != std::end(kClearing);
    const bool isClearing = std::find(std::begin(kClearing), std::end(kClearing), type) != std::end(kClearing);
    // Decides whether the quantity and amount still make sense under the new type, and must do so
    // before S_TRType is overwritten. Going from ttSell to ttBuy clears them, from ttSell to ttDec
    // keeps them, and leaving ttBuyBack clears them as well.
    if ((wasClearing && !isClearing) || (S_TRType == ttBuyBack && type != ttBuyBack)) {
      CountEdit->clear();
      BValueEdit->clear();
    }
    PreTRType = S_TRType;
    S_TRType = type;
    // A position number belongs to the two closing types. It has to go before Layout runs and
    // before SaveTrade could see it.
    if (type != ttBuyBack && type != ttSellBack) S_RActNo.clear();
    TradeEdit->setText(GetTabField(line, 1));
    Layout();
  } else if (Sender == NotesEdit || Sender == GroupEdit) {
    static_cast<TEditEs*>(Sender)->setText(GetTabField(line, 1));
  }
  if (auto* e = qobject_cast<TEditEs*>(Sender)) e->setFocus();
}

// Stores the deposit row for the picked account, not the picked code itself. The paying account
// determines the decimals of the account amount and costs; the receiving one of a move has no
// influence on them.
void TTradingForm::SetAccount(TEditEs* edit, const QString& code) {
  const QString row = DepositRow(code);
  if (edit == AccEdit) {
    S_AccNo = row;
    SetDecimals();
  } else {
    S_ExAccNo = row;
  }
  edit->setText(GetAccName(row, 1));
  Layout();
}

void TTradingForm::LPopupSelected(QObject* Sender, int Index) {
  auto* edit = qobject_cast<TEditEs*>(Sender);
  if (edit == nullptr || Index < 0 || Index >= FPickList.size()) return;
  const QString code = GetTabField(FPickList[Index], 1).mid(2);
  // An N as second character marks the entry that adds an account. The new account is not taken
  // over; the field gets the focus back, and the user can open the list again to choose it.
  if (code.size() > 2 && code.at(1) == u'N') {
    // The account wizard's new investment account.
    if (nk::InvestServices().ExecuteAccountAdd(QStringLiteral("Trading")) == mrOk) ViewReshowNeeded = true;
    edit->setFocus();
    return;
  }
  SetAccount(edit, code);
  edit->setFocus();
}

// Returns true when the trade may go on: the account has no start date, the trade is not before
// it, or the user agreed to the warning. Otherwise the focus goes to the date. The dates are
// compared as text, which works because both are written year first with leading zeros.
bool TTradingForm::CheckStartDate(const QString& row, bool receiving) {
  const QString date = DateEdit->text();
  const QString start = GetTabField(nk::RowOfCode(*AccountList, row), 6);
  if (start.isEmpty() || start <= date) return true;
  QString inv;
  GetInvestAccNo(row, inv);
  const QString info = GetAccInfo(inv.isEmpty() ? row : inv);
  bool after = false;
  // Field 1 of the account info holds the number of holdings, followed by a block of
  // kAccInfoHoldingFields for each. The date is the third field of a block, so field 4 for the
  // first holding. The result just adds a paragraph to the warning.
  const int n = ParseInt(GetTabField(info, 1));
  for (int i = 0; i < n; ++i)
    if (GetTabField(info, 1 + i * nk::kAccInfoHoldingFields + 3) > date) after = true;
  if (MessageDlg(nk::StartDateWarning(receiving, start, GetAccName(row, 1), after), mtWarning, mbOKCancel) == mrOk)
    return true;
  DateEdit->setFocus();
  return false;
}

// Checks the entries from the general to the particular and closes the dialog with mrOk when
// nothing is left to object to. A refusal shows its message, puts the focus on the field concerned
// and leaves the form open with everything typed.
void TTradingForm::OKBtnClick() {
  const QString date = DateEdit->text();
  auto fail = [](const QString& text, QWidget* focus) {
    ShowInfoMessage(text);
    if (focus) focus->setFocus();
  };
  // A text that is no day ("2026/13/01", left in the field by Enter) counts as none.
  if (const QString refusal = nk::HeldDayRefusal(nk::HeldDateTextFault(date), QStringLiteral("日付を指定してください。"));
      !refusal.isEmpty())
    return fail(refusal, DateEdit);
  if (IsZeroText(S_Brand)) return fail(QStringLiteral("銘柄を指定してください。"), BrandEdit);
  if (S_TRType == ttNone) return fail(QStringLiteral("運用方法を指定してください。"), TradeEdit);
  if (S_AccNo.isEmpty()) return fail(QStringLiteral("投資アカウント(口座)を指定してください。"), AccEdit);
  if (!CheckStartDate(S_AccNo, false)) return;
  // Runs before the checks by type, so an amount too large to store is reported first.
  if (QWidget* field = FieldBeyondRange()) return fail(nk::AmountBeyondRangeMessage(), field);
  const double q = static_cast<double>(CountEdit->AsFloat());
  switch (S_TRType) {
    case ttBuy: case ttSell: case ttRepay: case ttReDis: case ttReinv:
    case ttCreSell: case ttBuyBack: case ttCreBuy: case ttSellBack: {
      if (CountEdit->isEnabled() && q == 0) return fail(QStringLiteral("数量を入力してください。"), CountEdit);
      const bool priceOn = BRateEdit->isEnabled();
      if (!priceOn || BRateEdit->AsFloat() != 0) {
        // With two currencies the account amount can't be left at 0 for a trade that has a price.
        // A price of 0 skips this, because the question below treats such a trade as free of
        // charge.
        if (!IValueEdit->isHidden() && IValueEdit->AsFloat() == 0) {
          const QString mrow = nk::RowOfCode(*MTypeList, AccMType());
          // Selects the wording: on these types money comes into the deposit, on the others of
          // this group it goes out.
          const bool in = S_TRType == ttSell || S_TRType == ttRepay || S_TRType == ttCreSell || S_TRType == ttSellBack;
          return fail((in ? QStringLiteral("預り金の入金額を") : QStringLiteral("預り金の出金額を")) + GetTabField(mrow, 2) + u'(' +
                          GetTabField(mrow, 3) + QStringLiteral(")で入力してください。"),
                      IValueEdit);
        }
      }
      if (priceOn && BRateEdit->AsFloat() == 0 &&
          MessageDlg(QStringLiteral("単価が入力されていません。\r\r無償取引としてデータを登録してもいいですか？"), mtWarning,
                     mbYesNo) != mrYes) {
        BRateEdit->setFocus();
        return;
      }
      break;
    }
    case ttSplit: case ttInc: case ttDec:
      if (q == 0) return fail(QStringLiteral("数量を入力してください。"), CountEdit);
      break;
    case ttMove:
      if (q == 0) return fail(QStringLiteral("数量を入力してください。"), CountEdit);
      if (S_ExAccNo.isEmpty()) return fail(QStringLiteral("移動先の投資アカウント(口座)を指定してください。"), ExAccEdit);
      {
        // Different rows can belong to the same investment account, so the accounts behind them
        // are compared rather than the row codes.
        QString a, b;
        GetInvestAccNo(S_AccNo, a);
        GetInvestAccNo(S_ExAccNo, b);
        if (a == b) return fail(QStringLiteral("同じ投資アカウント(口座)間での銘柄の移動はできません。"), ExAccEdit);
      }
      if (!CheckStartDate(S_ExAccNo, true)) return;
      break;
    default: break;
  }
  // Nobody can give away more than is held: with 500 held, 500 passes and 501 is refused. FHeld
  // dates from the last Layout.
  if ((S_TRType == ttSell || S_TRType == ttRepay || S_TRType == ttMove || S_TRType == ttDec) && q > FHeld)
    return fail(QStringLiteral("取引数量は、保有数量を超えることはできません。"), CountEdit);
  if ((S_TRType == ttBuyBack || S_TRType == ttSellBack) && CountEdit->isEnabled()) {
    const QString line = ChargeLine(S_RActNo);
    if (!line.isEmpty() && q > OpenCountOf(line))
      return fail(QStringLiteral("取引数量は、") + nk::PositionSideName(S_TRType, S_BKind, false) +
                      QStringLiteral("の数量を超えることはできません。"),
                  CountEdit);
  }
  // A day holds 9,999 lines: a trade its day has no room for is refused here, with what was typed.
  if (DataForm != nullptr) {
    // Fills a trial record the same way as the final one, so the check judges exactly what would
    // be stored. The caller's record is not touched yet.
    TTradeData d;
    TradeDataClear(d);
    SaveTrade(d);
    if (!nk::TradeDayTakes(*DataForm, S_IActNo, d)) return fail(nk::DayFullMessage(date), DateEdit);
  }
  const QString mtype = BrandMType();
  // A trade in a foreign currency needs a rate for its day to be valued in the base currency. The
  // base currency itself needs none.
  if (IsBaseMType(mtype) || (DataForm && DataForm->GetMRate(mtype, date) > 0)) {
    done(mrOk);
    return;
  }
  const QString name = GetTabField(nk::RowOfCode(*MTypeList, mtype), 2);
  ShowInfoMessage(name + QStringLiteral("の開始日の通貨レートは未登録です。") + QStringLiteral("\r\r") +
                  QStringLiteral("開始日の通貨レートを登録してください。"));
  // Offers to enter the missing rate and refreshes the views if one was stored. The dialog stays
  // open either way; the next OK runs the checks again and then finds the rate.
  if (ExecuteRate(QStringLiteral("Trading"), rtMType, mtype, nk::TextToDate(date)) == mrOk)
    nk::InvestServices().BaseViewDisp();
}

// Returns the first field whose amount is too large to store, or nullptr when they fit. It has to
// follow the same split by trade type as SaveTrade, or an amount could be stored that was not
// checked.
QWidget* TTradingForm::FieldBeyondRange() const {
  const auto beyond = [](long double v) { return !nk::AmountFits(v); };
  switch (S_TRType) {
    case ttDiv: case ttInt: case ttDis: case ttIncome: case ttExpend:
      if (beyond(BValueEdit->AsFloat())) return BValueEdit;
      break;
    case ttSplit: case ttMove: case ttInc: case ttDec:
      return nullptr;  // quantities only
    default: {
      // The amount SaveTrade makes of quantity x price.
      const double q = static_cast<double>(CountEdit->AsFloat());
      const double p = static_cast<double>(BRateEdit->AsFloat());
      const auto bdec = static_cast<uint8_t>(std::clamp(GetMTypeDecimals(BrandMType()), 0, 6));
      const long double unit = GetBrandUnit(S_Brand);
      // The product of quantity and price is tested, not the two numbers, since two moderate
      // entries can still multiply beyond the range. The quantity field stands for both when the
      // focus is set.
      if (beyond(RoundValue(bdec, bdec, q * (p / (unit != 0 ? unit : 1))))) return CountEdit;
    }
  }
  if (!IValueEdit->isHidden() && beyond(IValueEdit->AsFloat())) return IValueEdit;
  for (TEditEs* cost : {Cost1Edit, Cost2Edit, Cost3Edit})
    if (beyond(cost->AsFloat())) return cost;
  return nullptr;
}

// Writes the form into a record without changing the form, so OKBtnClick can use it for a trial
// and ExecuteTrading for the result. Fields of d that are not assigned here keep what they held.
void TTradingForm::SaveTrade(TTradeData& d) const {
  d.RDate = DateEdit->text();
  // For a move the record belongs to the receiving account, and the giving one goes into CatNo
  // through TradeCategory. LoadTrade relies on this arrangement.
  d.AccNo = S_TRType == ttMove ? DepositRow(S_ExAccNo) : DepositRow(S_AccNo);
  d.CatNo = nk::TradeCategory(S_TRType, S_AccNo);
  d.Brand = S_Brand;
  d.TRType = S_TRType;
  const double q = static_cast<double>(CountEdit->AsFloat());
  const double p = static_cast<double>(BRateEdit->AsFloat());
  const auto bdec = static_cast<uint8_t>(std::clamp(GetMTypeDecimals(BrandMType()), 0, 6));
  switch (S_TRType) {
    case ttDiv: case ttInt: case ttDis: case ttIncome: case ttExpend:
      d.BCount = 0;
      d.BBRate = 0;
      d.BValue = Currency::FromDouble(BValueEdit->AsFloat());
      break;
    // Types that change just the number of units store no price and no amounts, whatever the
    // hidden or disabled fields may still contain.
    case ttSplit: case ttMove: case ttInc: case ttDec:
      d.BCount = q;
      d.BBRate = 0;
      d.BValue = Currency();
      break;
    default: {
      const long double unit = GetBrandUnit(S_Brand);
      d.BCount = q;
      d.BBRate = p;
      d.BValue = Currency::FromDouble(RoundValue(bdec, bdec, q * (p / (unit != 0 ? unit : 1))));
    }
  }
  if (S_TRType == ttSplit || S_TRType == ttMove || S_TRType == ttInc || S_TRType == ttDec)
    d.IValue = Currency();
  else
    d.IValue = !IValueEdit->isHidden() ? Currency::FromDouble(IValueEdit->AsFloat()) : d.BValue;
  d.ICost1 = Currency::FromDouble(Cost1Edit->AsFloat());
  d.ICost2 = Currency::FromDouble(Cost2Edit->AsFloat());
  d.ICost3 = Currency::FromDouble(Cost3Edit->AsFloat());
  d.RActNo = S_TRType == ttBuyBack || S_TRType == ttSellBack ? S_RActNo : QString();
  // Cuts the texts again, so the stored lengths hold even if a field's exit handler did not run
  // before OK.
  d.Notes = nk::LeftWhole(NotesEdit->text(), nk::kNotesTextLength);
  d.Group = nk::NoteTextToFile(nk::kGroupCode, GroupEdit->text(), nk::kLineGroupLength);
}

// Shows the dialog for TradeData and changes it just on mrOk; storing the record is left to the
// caller. mrNo means that the user asked for the trade to be deleted.
int ExecuteTrading(const QString& IActNo, TTradeData& TradeData) {
  QWidget* owner = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
  TTradingForm form(owner);
  // Must precede LoadTrade, which looks for closing trades and holdings under this number.
  form.S_IActNo = IActNo;
  // A zero number stands for a trade not stored yet, so there is nothing to delete.
  form.DeleteBtn->setEnabled(!IsZeroText(IActNo));
  form.LoadTrade(TradeData);
  const int result = form.exec();
  if (result == mrOk) {
    // Links the brand with the account it was traded in, and for a move with the receiving account
    // too. The form still exists after exec returns, so its codes and edits can be read here.
    AddBrandAcc(form.S_AccNo, form.S_Brand, form.S_TRType);
    if (form.S_TRType == ttMove) AddBrandAcc(form.S_ExAccNo, form.S_Brand, ttMove);
    form.SaveTrade(TradeData);
  }
  // Lets pending events run, such as repainting what the dialog covered, before the caller goes on
  // with its work.
  QCoreApplication::processEvents();
  return result;
}
