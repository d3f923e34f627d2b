/*
 * Runs a modal dialog in which a user turns one journal or statement line into a transfer between
 * two accounts. A line is first turned into a source/destination pair, the pair is loaded into the
 * form's public fields, and after OK it is read back from them and reshaped into the line's signed
 * form. Inside the form, picking an account updates the account and its currency, then the names
 * and decimals, then the layout: one amount when the currencies agree or an account is missing,
 * two when they differ. The enabled state of the amount fields tells the other handlers which
 * layout counts, so layout and state must change together. The callers' arguments are written only
 * after OK.
 */
#include "entry/Moving.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPolygon>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>

#include <algorithm>
#include <cmath>

#include "controls/CompoEsCalc.h"
#include "controls/CompoEsControls.h"
#include "controls/EditEs.h"
#include "controls/FieldButtons.h"
#include "controls/HelpDisp.h"
#include "controls/LPopList.h"
#include "controls/TStringListEs.h"
#include "data/AmountRange.h"
#include "data/Catalogue.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueCodes.h"
#include "data/CatalogueNames.h"
#include "data/CataloguePickLists.h"
#include "data/MoneyConvert.h"
#include "entry/ActualCalls.h"
#include "platform/EnterKey.h"
#include "platform/Fonts.h"
#include "platform/MessageDlg.h"
#include "store/Common.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"

namespace nk {

// The match is exact, so a new import caller has to be added here. The answer decides whether the
// amounts are read-only, whether one is converted from the other, and which field receives the
// opening amount.
bool IsMovingImportTag(const QString& CalledForm) {
  return CalledForm == u"ActImport" || CalledForm == u"DownLoad" || CalledForm == u"EdyLoad";
}

namespace {

// Rules 1, 2, 4 and 5 (and 3 when the line carries a second amount) of the line's pair.
MovingPair PairOf(const QString& X, const QString& Y, Currency B, Currency A) {
  // X is the line's account, Y its category column, B the signed amount on X and A the same
  // movement on Y. moveType stays 1 unless a branch makes X the destination.
  MovingPair p;
  // Zero counts as outgoing, so an empty line opens with X as the source and an amount of 0.
  const bool in = B.raw > 0;
  // No second account yet: X takes the side its sign implies and the other side stays empty for
  // the user to pick.
  if (IsZeroText(Y) || Y.isEmpty()) {
    if (in) {
      p.accNo2 = X;
      p.value1 = B;
      p.moveType = 2;
    } else {
      p.accNo1 = X;
      p.value1 = -B;
    }
  } else if (IsAccNo(Y)) {
    // Money came in, so Y is the source. With B = 10000 and A = -100 the source amount is 100 and
    // the destination amount 10000. With A = 0 there is only one amount, and B serves as value1.
    if (in) {
      p.accNo1 = Y;
      p.accNo2 = X;
      p.value1 = A.IsZero() ? B : -A;
      if (!A.IsZero()) p.value2 = B;
      p.moveType = 2;
    } else {
      // Money went out of X: B = -10000 and A = 100 give value1 = 10000 and value2 = 100.
      p.accNo1 = X;
      p.accNo2 = Y;
      p.value1 = -B;
      p.value2 = A;
    }
  } else if (Y.startsWith(u'6')) {
    // For a category, its first digit picks the side and not the sign of B, so value1 can be
    // negative here; the same holds for the last branch. ValueEditExit deals with a negative
    // amount when its field is left.
    p.accNo2 = X;
    p.value1 = B;
    p.moveType = 2;
  } else {
    p.accNo1 = X;
    p.value1 = -B;
  }
  return p;
}

}  // namespace

// AValue decides the direction, and CValue matters only when CatNo is an account.
MovingPair MovingPairForLine(const QString& AccNo, const QString& CatNo, Currency AValue, Currency CValue) {
  return PairOf(AccNo, CatNo, AValue, CValue);
}

MovingPair MovingPairForImport(const QString& AccNo, const QString& CatNo, Currency InValue, Currency OutValue) {
  // A deposit of 5000 gives b = 5000 and a withdrawal of 3000 gives b = -3000; if both are filled
  // the deposit wins. The second amount is passed as zero because a statement line has just one;
  // between currencies SetValueMode converts the other.
  const Currency b = !InValue.IsZero() ? InValue : -OutValue;
  return PairOf(AccNo, CatNo, b, Currency());
}

void MovingPairToLine(const QString& X, const QString& Y, QString& AccNo1, QString& AccNo2, Currency& Value1,
                      Currency& Value2) {
  // The dialog works with positive amounts, while a line is signed: 10000 leaving the source
  // becomes -10000.
  Value1 = -Value1;  // the source lost it
  // The pair is turned round when X ended up as the destination or Y as the source. If the user
  // replaced both accounts neither test matches, and the source stays first.
  if (AccNo1 == Y || AccNo2 == X) SwapAccCatValue(AccNo1, AccNo2, Value1, Value2);
}

QString MovingActType(const QString& ActType, bool TwoCurrencies) {
  QString t;
  // FixActType has to run first: the write to index 4 needs a text of at least five characters.
  // "0000000" becomes "0000200" between currencies and "0000100" otherwise.
  FixActType(ActType, t);
  t[4] = TwoCurrencies ? u'2' : u'1';
  return t;
}

}  // namespace nk

namespace {

// Pixel columns shared by the rows of the form. The two-currency amounts start 28 pixels right of
// kEditX to leave room for the currency symbol.
constexpr int kLabelX = 16;
constexpr int kEditX = 128;
constexpr int kAccEditWidth = 220;
constexpr int kValueEditWidth = 140;

Currency EditValue(const TEditEs* e) {
  // A blank field counts as zero, so the callers need not tell "nothing typed" from 0.
  if (e->text().trimmed().isEmpty()) return {};
  return Currency::FromDouble(e->AsFloat());
}

void ShowValue(TEditEs* e, Currency v) { e->SetAsFloat(v.ToExtended()); }

// Without a width the label fits its text, which suits fixed captions. Labels whose text changes
// later pass a width, as nothing resizes them afterwards.
QLabel* Label(QWidget* parent, const QString& text, int x, int y, int w = -1) {
  auto* l = new QLabel(text, parent);
  l->move(x, y);
  if (w > 0) l->resize(w, 22);
  else l->adjustSize();
  l->setMinimumHeight(22);
  return l;
}

// The small glyph of the pick and calculator buttons: the resource picture when present.
QToolButton* FieldButton(QWidget* parent, bool calculator) {
  auto* b = new QToolButton(parent);
  b->setAutoRaise(true);
  // The button takes no focus, so a click on it does not by itself move the focus out of the edit
  // field beside it.
  b->setFocusPolicy(Qt::NoFocus);
  b->resize(22, 22);
  QImage image(nk::ResolveFileCase(ResourcePath + (calculator ? QStringLiteral("Btn_EditCalc.Bmp") : QStringLiteral("Btn_Popup.Bmp"))));
  QPixmap pm;
  if (!image.isNull()) {
    pm = QPixmap::fromImage(image);
  } else {
    // When the picture cannot be loaded, a calculator or a down arrow is drawn on an 11 by 11
    // transparent pixmap, so the button is never blank.
    pm = QPixmap(11, 11);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(Qt::black);
    p.setBrush(calculator ? QColor(230, 230, 230) : QColor(Qt::black));
    if (calculator) {
      p.drawRect(1, 0, 8, 10);
      p.fillRect(3, 2, 5, 2, Qt::black);
      for (int y : {6, 8})
        for (int x : {3, 5, 7}) p.drawPoint(x, y);
    } else {
      p.drawPolygon(QPolygon({QPoint(1, 3), QPoint(9, 3), QPoint(5, 7)}));
    }
  }
  b->setIcon(QIcon(pm));
  return b;
}

// Gives a field that cannot be typed in the background of the form, and white again once it can.
void SetFormColour(TEditEs* e, bool formColour) {
  QPalette pal = e->palette();
  pal.setColor(QPalette::Base, formColour ? e->parentWidget()->palette().color(QPalette::Window) : QColor(Qt::white));
  e->setPalette(pal);
}

}  // namespace

TMovingForm::TMovingForm(QWidget* AOwner) : QDialog(AOwner) {
  // Font and size are set before the controls are built: labels fit themselves to the font they
  // inherit, and BuildControls takes its widths from width().
  setWindowTitle(ProgramTitle);
  setFont(nk::MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 12));
  setFixedSize(nk::kMovingFormWidth, nk::kMovingHeightOne);
  BuildControls();
}

// Builds an amount field with its calculator button and hands the button back through btn. Click,
// double click and the Down key lead to CalcBtnClick, each change re-evaluates the OK button, and
// leaving the field checks for a negative amount.
TEditEs* TMovingForm::AddValueEdit(int x, int y, QToolButton** btn) {
  auto* e = new TEditEs(this);
  e->setGeometry(x, y, kValueEditWidth, 22);
  e->SetEditType(etNum);
  e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  e->setMaxLength(18);
  *btn = FieldButton(this, true);
  (*btn)->move(x + kValueEditWidth + 1, y);
  connect(*btn, &QToolButton::clicked, this, [this, e] { CalcBtnClick(e); });
  e->OnDblClickEs = [this, e](QObject*) {
    if (e->isReadOnly()) return;
    CalcBtnClick(e);
  };
  e->OnKeyDown = [this, e](QObject*, int& key, TShiftState shift) {
    if (key == Qt::Key_Down && !(shift & (ssCtrl | ssShift)) && !e->isReadOnly()) {
      // The key is cleared so that opening the calculator is all it does.
      key = 0;
      CalcBtnClick(e);
    }
  };
  e->OnChange = [this](QObject*) { EditChange(); };
  e->OnExit = [this, e](QObject*) { ValueEditExit(e); };
  return e;
}

void TMovingForm::BuildControls() {
  HeaderPanel = new QFrame(this);
  HeaderPanel->setGeometry(0, 0, width(), 40);
  HeaderPanel->setAutoFillBackground(true);
  QPalette hp = HeaderPanel->palette();
  hp.setColor(QPalette::Window, Qt::white);
  HeaderPanel->setPalette(hp);
  HeaderPanel->setFrameShape(QFrame::StyledPanel);
  auto* title = new QLabel(QStringLiteral("資金移動"), HeaderPanel);
  title->setFont(nk::MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 14, fsBold));
  title->setGeometry(16, 8, 300, 24);

  int y = 56;
  Label(this, QStringLiteral("移動元の口座"), kLabelX, y);
  AccEdit1 = new TEditEs(this);
  AccEdit1->setGeometry(kEditX, y, kAccEditWidth, 22);
  // Accounts are chosen from the pick list and not typed; the field just displays the name, while
  // AccNo1 and AccNo2 hold the choice.
  AccEdit1->setReadOnly(true);
  AccBtn1 = FieldButton(this, false);
  AccBtn1->move(kEditX + kAccEditWidth + 1, y);
  Label(this, QStringLiteral("から"), kEditX + kAccEditWidth + 28, y);
  y += 32;
  Label(this, QStringLiteral("移動先の口座"), kLabelX, y);
  AccEdit2 = new TEditEs(this);
  AccEdit2->setGeometry(kEditX, y, kAccEditWidth, 22);
  AccEdit2->setReadOnly(true);
  AccBtn2 = FieldButton(this, false);
  AccBtn2->move(kEditX + kAccEditWidth + 1, y);
  Label(this, QStringLiteral("へ"), kEditX + kAccEditWidth + 28, y);
  int side = 1;
  // Both account fields get the same handlers. The lambdas capture side by value, so each keeps
  // its own 1 or 2 although the variable moves on.
  for (TEditEs* e : {AccEdit1, AccEdit2}) {
    QToolButton* b = side == 1 ? AccBtn1 : AccBtn2;
    connect(b, &QToolButton::clicked, this, [this, side] { AccBtnClick(side); });
    e->OnDblClickEs = [this, side](QObject*) { AccBtnClick(side); };
    e->OnKeyDown = [this, side](QObject*, int& key, TShiftState shift) {
      if (key == Qt::Key_Up || key == Qt::Key_Left || key == Qt::Key_Right) key = 0;
      if (key == Qt::Key_Down && !(shift & (ssCtrl | ssShift))) {
        key = 0;
        AccBtnClick(side);
      }
    };
    e->OnChange = [this](QObject*) { EditChange(); };
    // Leaving the field re-checks the layout. This is cheap, since SetValueMode returns early when
    // the layout already fits.
    e->OnExit = [this](QObject*) { SetValueMode(false); };
    ++side;
  }

  y += 40;
  ValueTitleLabel = Label(this, QStringLiteral("移動金額 ："), kLabelX, y);
  ValueEdit = AddValueEdit(kEditX, y, &ValueBtn);
  ValueLabel = Label(this, QStringLiteral("円移動する"), kEditX + kValueEditWidth + 28, y, 120);

  y += 36;
  Bevel0 = new QFrame(this);
  Bevel0->setFrameShape(QFrame::HLine);
  Bevel0->setFrameShadow(QFrame::Sunken);
  Bevel0->setGeometry(8, y, width() - 16, 4);
  Image4 = new QLabel(this);
  Image4->setPixmap(nk::TitleMark(24));
  Image4->setGeometry(kLabelX, y + 12, 24, 24);
  ExchangeLabel = new QLabel(
      QStringLiteral("移動元の口座と移動先の口座の通貨が異なります。移動元の金額と、移動先の金額（両替後）を入力して下さい。"), this);
  ExchangeLabel->setWordWrap(true);
  ExchangeLabel->setGeometry(kLabelX + 32, y + 6, width() - kLabelX - 48, 56);
  ExchangeLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  y += 66;
  ValueTitle1 = Label(this, QStringLiteral("移動元の金額"), kLabelX, y);
  SymbolLabel1 = Label(this, QString(), kEditX + 4, y, 20);
  ValueEdit1 = AddValueEdit(kEditX + 28, y, &ValueBtn1);
  ShortHelpBtn1 = new TShortHelpBtn(this);
  ShortHelpBtn1->setGeometry(kEditX + 28 + kValueEditWidth + 28, y + 3, 16, 16);
  ShortHelpBtn1->SetHelpItems({QStringLiteral("実際の金額を入力してください。"),
                               QStringLiteral("例：10,000円を＄に変えた。レートは100円だったので100＄になった。"),
                               QStringLiteral("この場合は移動元の金額は「10000」を入力します。")});
  y += 32;
  ValueTitle2 = Label(this, QStringLiteral("移動先の金額"), kLabelX, y);
  SymbolLabel2 = Label(this, QString(), kEditX + 4, y, 20);
  ValueEdit2 = AddValueEdit(kEditX + 28, y, &ValueBtn2);
  ShortHelpBtn2 = new TShortHelpBtn(this);
  ShortHelpBtn2->setGeometry(kEditX + 28 + kValueEditWidth + 28, y + 3, 16, 16);
  ShortHelpBtn2->SetHelpItems({QStringLiteral("実際の金額を入力してください。"),
                               QStringLiteral("例：10,000円を＄に変えた。レートは100円だったので100＄になった。"),
                               QStringLiteral("この場合は移動先の金額は「100」を入力します。"),
                               QStringLiteral("（通貨レートはここでは入力の必要はありません。レートを正確に管理"),
                               QStringLiteral("したい場合は通貨の画面で行ってください。）")});
  for (QLabel* l : {SymbolLabel1, SymbolLabel2}) {
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Qt::blue);
    l->setPalette(pal);
  }

  HelpBtn = new QPushButton(QStringLiteral("ヘルプ"), this);
  CancelBtn = new QPushButton(QStringLiteral("キャンセル"), this);
  DeleteBtn = new QPushButton(QStringLiteral("削除"), this);
  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  for (QPushButton* b : {HelpBtn, CancelBtn, DeleteBtn, OKBtn}) {
    nk::PressOnEnter(b);
    b->resize(84, 26);
  }
  connect(HelpBtn, &QPushButton::clicked, this, [this] { ExecuteHelpDisp(QStringLiteral("h67"), this); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
  // mrNo is the delete result. ExecuteMoving passes it to the caller, who has to do the deleting.
  connect(DeleteBtn, &QPushButton::clicked, this, [this] { done(mrNo); });
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  // One order serves both layouts, because Qt skips disabled and hidden fields when tabbing.
  setTabOrder(AccEdit1, AccEdit2);
  setTabOrder(AccEdit2, ValueEdit);
  setTabOrder(ValueEdit, ValueEdit1);
  setTabOrder(ValueEdit1, ValueEdit2);
  setTabOrder(ValueEdit2, OKBtn);
  setTabOrder(OKBtn, CancelBtn);
}

// While either account is missing the answer is false, so the form stays in the one-amount layout
// until both sides are known.
bool TMovingForm::TwoCurrencies() const { return !AccNo1.isEmpty() && !AccNo2.isEmpty() && MType1 != MType2; }

void TMovingForm::SetDecimals(TEditEs* Edit, const QString& MType) {
  // The cast to an unsigned byte follows the clamp, so an odd decimals setting of -1 gives 0 and
  // not 255.
  const auto dec = static_cast<uint8_t>(std::clamp(GetMTypeDecimals(MType), 0, 6));
  // The value is read before the decimals change and set again afterwards, so the text is rebuilt
  // in the new format. A blank field stays blank and does not turn into 0.
  const bool filled = !Edit->text().trimmed().isEmpty();
  const long double v = filled ? Edit->AsFloat() : 0;
  Edit->SetDecimal(dec);
  Edit->SetLargeDecimal(dec);
  if (filled) Edit->SetAsFloat(v);
}

// Shows the source and also sets the format of the single amount field, which follows the source's
// currency whenever there is a source.
void TMovingForm::ShowSource() {
  if (!AccNo1.isEmpty()) {
    AccEdit1->SetAsString(GetAccName(AccNo1, 0));
    SymbolLabel1->setText(MTypeList != nullptr ? MTypeList->FieldOfKey(MType1, 3) : QString());
    SetDecimals(ValueEdit, MType1);
    SetDecimals(ValueEdit1, MType1);
    return;
  }
  AccEdit1->SetAsString(QString());
  SymbolLabel1->clear();
  // With no source the single amount takes the destination's currency, so the destination is shown
  // from here as well.
  if (!AccNo2.isEmpty()) {
    AccEdit2->SetAsString(GetAccName(AccNo2, 0));
    SymbolLabel2->setText(MTypeList != nullptr ? MTypeList->FieldOfKey(MType2, 3) : QString());
    SetDecimals(ValueEdit, MType2);
    SetDecimals(ValueEdit2, MType2);
  }
}

// Leaves the decimals of the single amount field alone; those belong to ShowSource. After a change
// of both accounts, call ShowSource and then this method, as ValueEditExit does.
void TMovingForm::ShowDestination() {
  if (!AccNo2.isEmpty()) {
    AccEdit2->SetAsString(GetAccName(AccNo2, 0));
    SymbolLabel2->setText(MTypeList != nullptr ? MTypeList->FieldOfKey(MType2, 3) : QString());
    SetDecimals(ValueEdit2, MType2);
    return;
  }
  AccEdit2->SetAsString(QString());
  SymbolLabel2->clear();
}

// Switches between the two layouts and carries the amount across. Initial forces the layout to be
// applied and leaves the amounts as ExecuteMoving loaded them. AccNo1, AccNo2 and their currencies
// must be up to date before the call.
void TMovingForm::SetValueMode(bool Initial) {
  const bool import = ImportTag();
  if (TwoCurrencies()) {
    ValueLabel->setText(QStringLiteral("円移動する"));
    // Reached each time an account field is left, so a layout that is already showing is not
    // rebuilt and typed amounts survive.
    if (TwoLayout && !Initial) return;
    TwoLayout = true;
    setFixedSize(nk::kMovingFormWidth, nk::kMovingHeightTwo);
    for (QLabel* l : {ValueTitleLabel, ValueLabel}) {
      QPalette pal = l->palette();
      pal.setColor(QPalette::WindowText, Qt::gray);
      l->setPalette(pal);
    }
    // Disabling matters beyond the looks: EditChange, OKBtnClick and LPopupSelected read the
    // enabled state to learn which amount is in use.
    ValueEdit->setEnabled(false);
    SetFormColour(ValueEdit, true);
    ValueBtn->setEnabled(false);
    for (QWidget* w : {static_cast<QWidget*>(Bevel0), static_cast<QWidget*>(Image4), static_cast<QWidget*>(ExchangeLabel),
                       static_cast<QWidget*>(ValueTitle1), static_cast<QWidget*>(ValueTitle2),
                       static_cast<QWidget*>(SymbolLabel1), static_cast<QWidget*>(SymbolLabel2)})
      w->show();
    for (TEditEs* e : {ValueEdit1, ValueEdit2}) {
      e->show();
      e->setEnabled(true);
      // Import amounts remain enabled but read-only, so they still count as the active amounts
      // while refusing input and focus.
      e->setReadOnly(import);
      SetFormColour(e, import);
      e->setFocusPolicy(import ? Qt::NoFocus : Qt::StrongFocus);
    }
    for (QToolButton* b : {ValueBtn1, ValueBtn2}) {
      b->show();
      b->setEnabled(!import);
    }
    ShortHelpBtn1->setVisible(!import);
    ShortHelpBtn2->setVisible(!import);
    if (!Initial) {
      // The single amount belongs to the account of the caller's line, so it moves to that side:
      // field 1 for MoveType 1, field 2 for MoveType 2. A side that already has text keeps it.
      if (ValueEdit1->text().trimmed().isEmpty() && MoveType == 1) ValueEdit1->setText(ValueEdit->text());
      if (ValueEdit2->text().trimmed().isEmpty() && MoveType == 2) ValueEdit2->setText(ValueEdit->text());
      ValueEdit->clear();
    }
    // The statement gives one side and the other is converted from it at MDate. With MoveType 1
    // the source amount yields the destination amount; otherwise it goes the other way. This runs
    // on the initial call too, after the amount has been loaded.
    if (import) {
      if (MoveType == 1) ShowValue(ValueEdit2, ConvertMTypeValue(MType1, MType2, MDate, EditValue(ValueEdit1)));
      else ShowValue(ValueEdit1, ConvertMTypeValue(MType2, MType1, MDate, EditValue(ValueEdit2)));
    }
    EditChange();
    return;
  }
  // In this part of the method two chosen accounts share one currency, so MType1 speaks for both.
  // The caption is set before the early return because the currency can change while the layout
  // stays.
  const bool common = !AccNo1.isEmpty() && !AccNo2.isEmpty() && MType1 != BaseMTypeKey;
  ValueLabel->setText(common && MTypeList != nullptr ? MTypeList->FieldOfKey(MType1, 3) + QStringLiteral("移動する")
                                                     : QStringLiteral("円移動する"));
  if (!TwoLayout && !Initial) return;
  TwoLayout = false;
  setFixedSize(nk::kMovingFormWidth, nk::kMovingHeightOne);
  for (QLabel* l : {ValueTitleLabel, ValueLabel}) {
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    l->setPalette(pal);
  }
  ValueEdit->setEnabled(true);
  ValueEdit->setReadOnly(import);
  SetFormColour(ValueEdit, import);
  ValueBtn->setEnabled(!import);
  for (QWidget* w : {static_cast<QWidget*>(Bevel0), static_cast<QWidget*>(Image4), static_cast<QWidget*>(ExchangeLabel),
                     static_cast<QWidget*>(ValueTitle1), static_cast<QWidget*>(ValueTitle2),
                     static_cast<QWidget*>(SymbolLabel1), static_cast<QWidget*>(SymbolLabel2),
                     static_cast<QWidget*>(ShortHelpBtn1), static_cast<QWidget*>(ShortHelpBtn2)})
    w->hide();
  // Disabled as well as hidden, since the range check in OKBtnClick goes by the enabled state.
  for (QWidget* w : {static_cast<QWidget*>(ValueEdit1), static_cast<QWidget*>(ValueEdit2),
                     static_cast<QWidget*>(ValueBtn1), static_cast<QWidget*>(ValueBtn2)}) {
    w->setEnabled(false);
    w->hide();
  }
  if (!Initial) {
    // On the way back the amount of the line's own side returns to the single field: MoveType 1
    // with 10000 and 100 keeps 10000. The two fields are then cleared so that a later switch fills
    // them afresh.
    if (ValueEdit->text().trimmed().isEmpty()) {
      if (MoveType == 1) ValueEdit->setText(ValueEdit1->text());
      else if (MoveType == 2) ValueEdit->setText(ValueEdit2->text());
    }
    ValueEdit1->clear();
    ValueEdit2->clear();
  }
  EditChange();
}

void TMovingForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Qt can send further show events to the same window. The set-up runs just once, so they cannot
  // overwrite what the user has entered.
  if (Shown) return;
  Shown = true;
  // Names and decimals come before the layout, because SetValueMode may show a converted amount
  // and the field needs its currency's decimals by then.
  ShowSource();
  ShowDestination();
  SetValueMode(true);
  EditChange();
  AccEdit1->setFocus();
}

// Buttons sit at the bottom of whichever height the layout has.
void TMovingForm::EditChange() {
  // The fields report changes while BuildControls is still running. OKBtn is the last of the four
  // buttons created, so once it exists they all do.
  if (OKBtn == nullptr) return;
  const int by = height() - 40;
  HelpBtn->move(16, by);
  DeleteBtn->move(width() - 284, by);
  OKBtn->move(width() - 192, by);
  CancelBtn->move(width() - 100, by);
  // Both fields show a name, and the accounts are the picked ones, not whatever the fields show.
  const bool names = !IsZeroText(AccNo1) && !IsZeroText(AccNo2) && !AccEdit1->text().isEmpty() &&
                     !AccEdit2->text().isEmpty();
  bool amounts;
  // An enabled single field means the one-amount layout; otherwise both amounts must be non-zero.
  // A negative amount also enables OK here, its sign being handled when the field is left.
  if (ValueEdit->isEnabled()) amounts = !EditValue(ValueEdit).IsZero();
  else amounts = !EditValue(ValueEdit1).IsZero() && !EditValue(ValueEdit2).IsZero();
  OKBtn->setEnabled(names && amounts);
}

// Checks range, completeness, equal accounts and the Edy rule, in that order. A message followed
// by a plain return keeps the dialog open for correction; done() ends it.
void TMovingForm::OKBtnClick() {
  const bool two = TwoCurrencies();
  // Disabled fields are skipped, so an amount of the layout not in use cannot block OK.
  for (TEditEs* amount : {ValueEdit, ValueEdit1, ValueEdit2})
    if (amount->isEnabled() && !nk::AmountFits(amount->AsFloat())) {
      ShowInfoMessage(nk::AmountBeyondRangeMessage(), ProgramTitle);
      amount->setFocus();
      return;
    }
  if (IsZeroText(AccNo1) || IsZeroText(AccNo2) || (!two && EditValue(ValueEdit).IsZero()) ||
      (two && (EditValue(ValueEdit1).IsZero() || EditValue(ValueEdit2).IsZero()))) {
    done(mrCancel);
    return;
  }
  if (AccNo1 == AccNo2) {
    ShowInfoMessage(QStringLiteral("同一アカウント(口座)間の資金移動はできません。"), ProgramTitle);
    return;
  }
  // EdyAccNo is empty for callers without this rule. Otherwise it may stand on either side, but
  // not be absent from both.
  if (!EdyAccNo.isEmpty() && AccNo1 != EdyAccNo && AccNo2 != EdyAccNo) {
    ShowInfoMessage(QStringLiteral("移動元または移動先のアカウント(口座)をEdyアカウントにしてください。"), ProgramTitle);
    return;
  }
  done(mrOk);
}

void TMovingForm::CalcBtnClick(TEditEs* Edit) {
  // The double-click and key handlers test for read-only themselves, but the button does not, so
  // the check is needed here as well.
  if (CalcPopup == nullptr || !Edit->isEnabled() || Edit->isReadOnly()) return;
  // The result arrives through the callback, which fills the field, selects the text so that
  // typing replaces it, and re-evaluates OK.
  CalcPopup->Execute(this, Edit, [this, Edit](QObject*, long double v) {
    Edit->SetAsFloat(v);
    Edit->setFocus();
    Edit->selectAll();
    EditChange();
  });
}

void TMovingForm::ValueEditExit(TEditEs* Edit) {
  const Currency v = EditValue(Edit);
  if (v.raw >= 0) return;
  if (Edit == ValueEdit) {
    ShowInfoMessage(QStringLiteral("移動金額が負数の場合は、移動元と移動先のアカウントを逆にして、正数に変更されます。"), ProgramTitle);
    // A negative single amount means the opposite direction: -5000 from A to B becomes 5000 from B
    // to A. Each currency moves with its account. The layout needs no update, because the swap
    // does not change whether the currencies differ.
    std::swap(AccNo1, AccNo2);
    std::swap(MType1, MType2);
    ShowSource();
    ShowDestination();
  } else {
    ShowInfoMessage(QStringLiteral("負数は、登録できません。"), ProgramTitle);
  }
  // For all three fields the amount is shown again without its sign, so leaving the field a second
  // time raises no message.
  ShowValue(Edit, -v);
  EditChange();
}

// Builds the list of accounts for one side and opens it under that side's field with the current
// account marked.
void TMovingForm::AccBtnClick(int Side) {
  TStringListEs list;
  // The key is the eight characters from the third on, the same stretch that mid(2, 8) takes from
  // a row elsewhere.
  list.KeyPos = 3;
  list.KeyLen = 8;
  MakeAccPickList(list, 0, QString());
  const bool noWizard = !nk::ActualServices().ExecuteAccountAdd;
  // The row with this key starts the creation of an account. It is removed when no such service is
  // installed, and for the "Actual" caller in the vtBud view.
  if (noWizard || (CalledForm == u"Actual" && ViewType == vtBud)) {
    const int i = list.IndexOfKey(QStringLiteral("0N900000"));
    if (i >= 0) list.Delete(i);
  }
  // Kept in a member because the popup gets a pointer to the rows and LPopupSelected reads them
  // after the local list may be gone.
  AccList = list.Lines();
  const QString current = Side == 1 ? AccNo1 : AccNo2;
  // Stays -1 when the side has no account or its account is not in the list, so no row is marked.
  int row = -1;
  for (int i = 0; i < AccList.size(); ++i)
    if (!current.isEmpty() && AccList[i].mid(2, 8) == current) row = i;
  TEditEs* edit = Side == 1 ? AccEdit1 : AccEdit2;
  ExecuteLPopList(edit, &AccList, row, [this, Side](QObject*, int i) { LPopupSelected(Side, i); },
                  Side == 1 ? static_cast<QWidget*>(AccBtn1) : static_cast<QWidget*>(AccBtn2), QChar(u'9'));
}

// A line with no account yet (all zeros) has none to bring in.
void TMovingForm::ApplySAccNoRule() {
  // If the user picks another source while the destination is empty, the account the dialog opened
  // with as source moves to the destination. Opened with A as source, picking B gives a transfer
  // from B to A. A destination already chosen is never replaced.
  if (AccNo2.isEmpty() && !IsZeroText(SAccNo) && AccNo1 != SAccNo) {
    AccNo2 = SAccNo;
    MType2 = GetAccMType(AccNo2);
    ShowDestination();
  }
}

// Takes over the picked row, or first creates an account when the row asks for one, then refreshes
// names, layout, OK button and focus in that order.
void TMovingForm::LPopupSelected(int Side, int Index) {
  if (Index < 0 || Index >= AccList.size()) return;
  const QString row = AccList[Index];
  TEditEs* edit = Side == 1 ? AccEdit1 : AccEdit2;
  QString code = row.mid(2, 8);
  const bool created = nk::CharAt(row, 4) == u'N';
  if (created) {
    QString tag = QStringLiteral("Moving-") + CalledForm;
    // An import also passes the currency of the opposite side: picking the source sends MType2,
    // picking the destination MType1.
    if (ImportTag()) tag += u':' + (Side == 1 ? MType2 : MType1);
    QString newRow;
    nk::ActualCalls& calls = nk::ActualServices();
    // A missing service or a cancelled creation leaves both accounts as they were and returns to
    // the field.
    if (!calls.ExecuteAccountAdd || calls.ExecuteAccountAdd(tag, newRow) != mrOk) {
      edit->setFocus();
      return;
    }
    code = newRow.mid(2, 8);
    // Set at once and not on OK, as the new account exists even if the transfer is cancelled
    // afterwards.
    ViewReshowNeeded = true;
  }
  if (Side == 1) {
    AccNo1 = code;
    MType1 = GetAccMType(code);
    // ShowSource comes before the rule below, which may fill in and show the destination, so
    // SetValueMode then sees the final pair.
    ShowSource();
    ApplySAccNoRule();
  } else {
    AccNo2 = code;
    MType2 = GetAccMType(code);
    ShowDestination();
  }
  SetValueMode(false);
  EditChange();
  if (created) {
    // A new account: from its field on to the next control in the tab order.
    edit->setFocus();
    focusNextChild();
    return;
  }
  // After the source the focus goes to the destination, and after the destination to the amount in
  // use. With import amounts the calculator buttons are disabled, so the focus ends on an account
  // field.
  if (Side == 1 && AccBtn2->isEnabled()) {
    AccEdit2->setFocus();
    return;
  }
  if (ValueBtn->isEnabled()) ValueEdit->setFocus();
  else if (ValueBtn1->isEnabled()) ValueEdit1->setFocus();
  else if (AccBtn1->isEnabled()) AccEdit1->setFocus();
  else AccEdit2->setFocus();
}

int ExecuteMoving(const QString& CalledForm, QString& AccNo1, QString& AccNo2, Currency& Value1, Currency& Value2,
                  QString& ActType, const QString& EdyAccNo, int MoveType, const QString& MDate) {
  // Read before the form is shown, while the caller's window is still the active one; it is also
  // the fallback for centring.
  QWidget* owner = QApplication::activeWindow();
  TMovingForm f(owner);
  f.CalledForm = CalledForm;
  f.DeleteBtn->setEnabled(CalledForm == u"Actual" || CalledForm == u"EdyAct");
  f.MoveType = MoveType;
  f.MDate = MDate;
  f.EdyAccNo = EdyAccNo;
  f.SAccNo = AccNo1;
  // An all-zero account becomes an empty text, because TwoCurrencies and the Show methods test for
  // empty. SAccNo keeps the raw value, and ApplySAccNoRule ignores zeros itself.
  f.AccNo1 = IsZeroText(AccNo1) ? QString() : AccNo1;
  f.AccNo2 = IsZeroText(AccNo2) ? QString() : AccNo2;
  f.MType1 = GetAccMType(f.AccNo1);
  f.MType2 = GetAccMType(f.AccNo2);
  // A side without a currency counts as the base currency, so the comparisons and decimals have a
  // key to work with.
  if (f.MType1.isEmpty()) f.MType1 = BaseMTypeKey;
  if (f.MType2.isEmpty()) f.MType2 = BaseMTypeKey;
  // Provisional decimals for loading the amounts; ShowSource and ShowDestination replace them with
  // the currency's own when the form is shown.
  for (TEditEs* e : {f.ValueEdit, f.ValueEdit1, f.ValueEdit2}) {
    e->SetDecimal(0);
    e->SetLargeDecimal(6);
  }
  if (f.TwoCurrencies()) {
    f.ValueEdit->clear();
    if (nk::IsMovingImportTag(CalledForm)) {
      // An imported line's amount is in the statement account's currency: it goes on that
      // account's side, and the other side is converted from it when the layout is applied.
      ShowValue(MoveType == 1 ? f.ValueEdit1 : f.ValueEdit2, Value1);
    } else if (IsBaseMType(f.MType2) && Value2.IsZero()) {
      // Just one amount is known and the destination is in the base currency, so it is taken as
      // the destination amount. A Value1 of 10000 opens as 0 and 10000, and OK stays disabled
      // until the source amount is entered.
      ShowValue(f.ValueEdit1, Currency());
      ShowValue(f.ValueEdit2, Value1);
    } else {
      ShowValue(f.ValueEdit1, Value1);
      ShowValue(f.ValueEdit2, Value2);
    }
  } else {
    ShowValue(f.ValueEdit, Value1);
    f.ValueEdit1->clear();
    f.ValueEdit2->clear();
  }
  // Centred on the main window (an import window that opens it may stand elsewhere).
  int cx = 0, cy = 0;
  // A centre of -9999 is taken as "no position", and the window that was active is used instead.
  nk::MainWindowCentre(cx, cy);
  if (cx != -9999) f.move(QPoint(cx, cy) - QPoint(f.width() / 2, f.height() / 2));
  else if (owner != nullptr) f.move(owner->geometry().center() - QPoint(f.width() / 2, f.height() / 2));
  const int result = f.exec();
  // For delete and cancel the caller's arguments keep their values.
  if (result == mrOk) {
    const bool two = f.TwoCurrencies();
    AccNo1 = f.AccNo1;
    AccNo2 = f.AccNo2;
    ActType = nk::MovingActType(ActType, two);
    if (two) {
      Value1 = EditValue(f.ValueEdit1);
      Value2 = EditValue(f.ValueEdit2);
    } else {
      Value1 = EditValue(f.ValueEdit);
      // A second amount from an earlier two-currency transfer must not survive in a line that now
      // has one currency.
      Value2 = Currency();
    }
  }
  // Lets waiting events, such as repaints of the area the dialog covered, run before the caller
  // goes on.
  QApplication::processEvents();
  // Closing with Esc gives Qt's own reject code, which is neither OK nor delete, so it is reported
  // as mrCancel.
  return result == mrOk || result == mrNo ? result : mrCancel;
}

int ExecuteMovingForLine(const QString& CalledForm, const QString& AccNo, const QString& CatNo, Currency AValue,
                         Currency CValue, QString& ActType, QString& AccNo1, QString& AccNo2, Currency& Value1,
                         Currency& Value2) {
  // The dialog edits this local pair, so the four output arguments stay untouched unless OK is
  // returned.
  nk::MovingPair p = nk::MovingPairForLine(AccNo, CatNo, AValue, CValue);
  const QString edy = CalledForm == u"EdyAct" ? AccNo : QString();
  // The date is empty because it is used just for converting import amounts.
  const int result = ExecuteMoving(CalledForm, p.accNo1, p.accNo2, p.value1, p.value2, ActType, edy, p.moveType, QString());
  if (result != mrOk) return result;
  nk::MovingPairToLine(AccNo, CatNo, p.accNo1, p.accNo2, p.value1, p.value2);
  AccNo1 = p.accNo1;
  AccNo2 = p.accNo2;
  Value1 = p.value1;
  Value2 = p.value2;
  return result;
}

int ExecuteMovingForImport(const QString& CalledForm, const QString& MDate, const QString& AccNo, const QString& CatNo,
                           Currency InValue, Currency OutValue, QString& AccNo1, QString& AccNo2, Currency& Value1,
                           Currency& Value2) {
  nk::MovingPair p = nk::MovingPairForImport(AccNo, CatNo, InValue, OutValue);
  const QString edy = CalledForm == u"EdyLoad" ? AccNo : QString();
  // An import line has no flag text to keep; this one satisfies ExecuteMoving and is dropped
  // afterwards.
  QString actType = QStringLiteral("0000000");
  const int result = ExecuteMoving(CalledForm, p.accNo1, p.accNo2, p.value1, p.value2, actType, edy, p.moveType, MDate);
  if (result != mrOk) return result;
  nk::MovingPairToLine(AccNo, CatNo, p.accNo1, p.accNo2, p.value1, p.value2);
  // If the user replaced the statement's account, MovingPairToLine may leave a sign that
  // contradicts the column. A deposit of 5000 that comes back as -5000, or a withdrawal that comes
  // back positive, is therefore turned round once more. "EdyLoad" keeps the result as it is.
  if (CalledForm == u"ActImport" || CalledForm == u"DownLoad") {
    if ((!InValue.IsZero() && p.value1.raw < 0) || (!OutValue.IsZero() && p.value1.raw > 0))
      SwapAccCatValue(p.accNo1, p.accNo2, p.value1, p.value2);
  }
  AccNo1 = p.accNo1;
  AccNo2 = p.accNo2;
  Value1 = p.value1;
  Value2 = p.value2;
  return result;
}
