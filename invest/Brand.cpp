/*
 * Runs the dialog that adds, changes or deletes one brand, plus the helpers for price units, brand
 * keys and finding the account that holds a brand. ExecuteBrand puts the brand's TAB-separated
 * text into the form; the first show splits it into the controls, and OK checks them and joins
 * them again through BuildText. The dialog does not touch BrandList: callers read the result code
 * and store the returned text themselves. The exception to this delay is a changed fund unit,
 * where the stored prices are rescaled before the dialog closes, so mrRetry obliges the caller to
 * store the new text.
 */
#include "invest/Brand.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <algorithm>
#include <set>

#include "controls/CompoEsControls.h"
#include "controls/EditEs.h"
#include "controls/FieldButtons.h"
#include "controls/HelpDisp.h"
#include "controls/PopList.h"
#include "controls/TStringListEs.h"
#include "data/Catalogue.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueCodes.h"
#include "data/CatalogueNames.h"
#include "data/CataloguePickLists.h"
#include "invest/InvestWidgets.h"
#include "platform/MessageDlg.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/FuncsScreen.h"

namespace nk {

// The order is shared with BrandUnitIndex and kCodes in BrandUnitCode: a pick-list index is used
// directly with all three, so an item added or moved here must move there too.
QStringList BrandUnitItems() {
  return {QStringLiteral("10,000"), QStringLiteral("1,000"), QStringLiteral("100"), QStringLiteral("1")};
}

// The result stays within 0..3 for every input, which lets FormShow use at() on the item list
// without a range check. An empty unit gives 0 and shows "10,000".
int BrandUnitIndex(const QString& unit) {
  if (unit == u"3") return 1;
  if (unit == u"2") return 2;
  if (unit == u"0") return 3;
  return 0;
}

QString BrandUnitCode(int index) {
  static const char* const kCodes[] = {"4", "3", "2", "0"};
  return QString::fromLatin1(index >= 0 && index < 4 ? kCodes[index] : "4");
}

// The unit codes double as powers of ten, so the difference of two codes picks the factor. From
// "4" to "2" the difference is 2 and kDown gives "1/100"; from "0" to "3" it is 3 and kUp gives
// "1,000倍".
QString BrandUnitFactorText(const QString& oldUnit, const QString& newUnit) {
  // Units per price: "0" 1, "2" 100, "3" 1,000, "4" 10,000; the old "any other" row counts as 1.
  auto power = [](int unit) { return unit >= 2 && unit <= 4 ? unit : 0; };
  const int from = power(ParseInt(oldUnit));
  const int to = power(ParseInt(newUnit));
  // Compares powers, not texts: "1" and "0" both count as power 0, so a change between them has no
  // factor.
  if (from == to) return QString();
  static const char* const kUp[] = {"", "10倍", "100倍", "1,000倍", "10,000倍"};
  static const char* const kDown[] = {"", "1/10", "1/100", "1/1000", "1/10000"};
  // From "any other" (1) the factors keep their thousands separators; between fund units the
  // largest is 100.
  return from > to ? QString::fromUtf8(kDown[from - to]) : QString::fromUtf8(kUp[to - from]);
}

// Numbers run on from the largest serial, so gaps stay unused until 9999 is reached. With 20001
// and 20005 a new fund gets 20006; with 20001, 20002 and 29999 it gets 20003.
QString NewBrandKey(QChar kind, const QStringList& keys) {
  std::set<int> used;
  for (const QString& key : keys)
    if (key.size() == 5 && key.at(0) == kind) {
      bool ok = false;
      // A key whose last four characters are not a number is left out instead of being counted as
      // serial 0.
      const int serial = key.mid(1).toInt(&ok);
      if (ok) used.insert(serial);
    }
  // The set is sorted, so its last element is the largest serial. Without any key of the kind the
  // first serial becomes 1.
  const int largest = used.empty() ? 0 : *used.rbegin();
  int serial = largest + 1;
  if (serial > 9999) {
    // The search begins at 1, so 0 is free to mean that no serial was found.
    serial = 0;
    for (int s = 1; s <= 9999; ++s)
      if (!used.count(s)) {
        serial = s;
        break;
      }
    if (serial == 0) return QString();
  }
  // Padding to four digits keeps the key at five characters, for example "10007". The size test
  // above and the fixed-width key reading of the brand list dialog both depend on that length.
  return QString(kind) + QStringLiteral("%1").arg(serial, 4, 10, QChar(u'0'));
}

// Goes through the brand rows of AccountList and stops at the first whose held brand matches. The
// code returned is field 1 without its first two characters. FormShow uses the result to lock the
// currency, OKBtnClick to refuse a deletion.
QString BrandHolderRow(const QString& brand) {
  for (const QString& row : *AccountList) {
    if (!IsBrandRow(row)) continue;
    const QString code = GetTabField(row, 1).mid(2);
    QString held;
    GetAccBrand(code, row, held);
    if (held == brand) return code;
  }
  return QString();
}

}  // namespace nk

namespace {

// The position gives the first digit of a brand key: item 0 is "1" and item 3 is "4". FormShow and
// OKBtnClick convert between the two by adding or subtracting u'1', so reordering the items would
// change the kind of existing brands.
const QStringList kKindItems = {QStringLiteral("株式"), QStringLiteral("投信"), QStringLiteral("債券"),
                                QStringLiteral("その他")};

QString KindName(int index) { return kKindItems.value(std::clamp(index, 0, 3)); }

// Everything below the header sits in Panel1; y positions of its rows.
constexpr int kPanelTop = 52;
// Tops of the rows inside Panel1. Rows with a radio group are 40 pixels high, so their captions
// sit 12 to 14 pixels lower than the row top to line up with the buttons.
constexpr int kRowKind = 6, kRowName = 52, kRowCode = 84, kRowMType = 130, kRowRisk = 162, kRowUnit = 208;
constexpr int kFieldX = 128;

TShortHelpBtn* HelpButton(QWidget* parent, int x, int y, const QStringList& lines) {
  auto* b = new TShortHelpBtn(parent);
  b->setGeometry(x, y, 16, 16);
  b->SetHelpItems(lines);
  return b;
}

}  // namespace

// Creates the controls without values, because the caller sets the mode and the brand text after
// construction; FormShow fills them in. Widgets are children of the form or of Panel1, so Qt
// deletes them with the dialog.
TBrandForm::TBrandForm(QWidget* AOwner) : QDialog(AOwner) {
  setWindowTitle(ProgramTitle);
  setFixedSize(nk::kBrandFormWidth, nk::kBrandFormHeight);

  HeaderPanel = nk::MakeHeaderBand(this);

  Panel1 = new QWidget(this);
  Panel1->setGeometry(8, kPanelTop, width() - 16, 290);
  QWidget* p = Panel1;

  nk::MakeLabel(p, QStringLiteral("投資銘柄の種類"), 8, kRowKind + 12);
  HelpButton(p, 104, kRowKind + 14,
             {QStringLiteral("MMF、MRF、短期公社債、中国ファンド等は"), QStringLiteral("投信を選んでください。"),
              QStringLiteral("国債、地方債、転換社債、ワリトー、リットー"), QStringLiteral("ワイド等は債券を選んでください。"),
              QString(), QStringLiteral("銘柄の種類の変更はできません。"), QStringLiteral("間違えた場合は、削除してから新しく登録し"),
              QStringLiteral("直してください。")});
  KindGroup = new TRadioGroupEs(p);
  KindGroup->SetCaption(QStringLiteral(" "));
  KindGroup->SetColumns(4);
  KindGroup->SetItems(kKindItems);
  KindGroup->setGeometry(kFieldX, kRowKind, 300, 40);
  KindGroup->OnClick = [this](QObject*) { KindGroupClick(); };
  // Shares its place with KindGroup: FormShow makes the radio group visible for a new brand and
  // this plain caption for an existing one, whose kind is fixed by its key.
  KindPanel = new TPanelEs(p);
  KindPanel->setGeometry(kFieldX, kRowKind + 10, 120, 24);
  KindPanelLabel = new QLabel(KindPanel);
  KindPanelLabel->setGeometry(2, 2, 116, 20);
  KindPanelLabel->setAlignment(Qt::AlignCenter);

  nk::MakeLabel(p, QStringLiteral("投資銘柄の名前"), 8, kRowName + 2);
  HelpButton(p, 104, kRowName + 4,
             {QStringLiteral("銘柄の名前を入力します。"), QStringLiteral("株式なら株の銘柄、その他は商品名を入力します。")});
  NameEdit = new TEditEs(p);
  NameEdit->setGeometry(kFieldX, kRowName, 300, 24);

  nk::MakeLabel(p, QStringLiteral("証券コード"), 8, kRowCode + 14);
  HelpButton(p, 104, kRowCode + 16, {QStringLiteral("株式の場合、上場している株式市場での証券コードを入力します。")});
  CodeEdit = new TEditEs(p);
  CodeEdit->setGeometry(kFieldX, kRowCode + 12, 90, 24);
  CodeEdit->setMaxLength(8);
  CodeEdit->setAttribute(Qt::WA_InputMethodEnabled, false);
  CodeEdit->OnChange = [this](QObject*) { CodeEditChange(); };
  PlaceGroup = new TRadioGroupEs(p);
  PlaceGroup->SetCaption(QStringLiteral(" "));
  PlaceGroup->SetColumns(3);
  PlaceGroup->SetItems({QStringLiteral("東証"), QStringLiteral("大証"), QStringLiteral("店頭")});
  PlaceGroup->DeleteKeyNoIndex = true;
  PlaceGroup->setGeometry(kFieldX + 100, kRowCode, 200, 40);

  nk::MakeLabel(p, QStringLiteral("通貨タイプ"), 8, kRowMType + 2);
  HelpButton(p, 104, kRowMType + 4, {QStringLiteral("この銘柄が取引されている通貨を選んでください。")});
  MTypeEdit = new TEditEs(p);
  MTypeEdit->setGeometry(kFieldX, kRowMType, 180, 24);
  // Read-only because the text is just a caption of MType. A choice from the list sets both
  // together in PopupSelected, so they cannot drift apart through typing.
  MTypeEdit->setReadOnly(true);
  MTypeEdit->OnKeyDown = [this](QObject* s, int& k, TShiftState sh) { EditKeyDown(s, k, sh); };
  MTypeEdit->OnDblClickEs = [this](QObject*) { PopupBtnClick(MTypeEdit); };
  MTypeBtn = nk::MakeFieldButton(p, nk::FieldGlyph::Popup);
  MTypeBtn->move(kFieldX + 181, kRowMType + 1);
  connect(MTypeBtn, &QToolButton::clicked, this, [this] { PopupBtnClick(MTypeBtn); });

  nk::MakeLabel(p, QStringLiteral("リスク"), 8, kRowRisk + 14);
  HelpButton(p, 104, kRowRisk + 16, {QStringLiteral("投資の分析で、リスク別の投資配分を作成する際に用います。")});
  BRiskGroup = new TRadioGroupEs(p);
  BRiskGroup->SetCaption(QStringLiteral(" "));
  BRiskGroup->SetColumns(3);
  BRiskGroup->SetItems({QStringLiteral(" 高 "), QStringLiteral(" 中 "), QStringLiteral(" 低 ")});
  BRiskGroup->setGeometry(kFieldX, kRowRisk, 200, 40);

  Label7 = nk::MakeLabel(p, QStringLiteral("単位"), 8, kRowUnit + 2);
  ShortHelpBtn6 = HelpButton(p, 104, kRowUnit + 4,
                             {QStringLiteral("投資信託の単価の単位を選んでください。"), QString(),
                              QStringLiteral("10,000を指定した場合は、相場価格は10,000口の単価を"),
                              QStringLiteral("1,000を指定した場合は、相場価格は1,000口の単価を"),
                              QStringLiteral("100を指定した場合は、相場価格は100口の単価を"),
                              QStringLiteral("1を指定した場合は、相場価格は1口の単価を入力してください。")});
  BUnitEdit = new TEditEs(p);
  BUnitEdit->setGeometry(kFieldX, kRowUnit, 90, 24);
  BUnitEdit->setReadOnly(true);
  BUnitEdit->OnKeyDown = [this](QObject* s, int& k, TShiftState sh) { EditKeyDown(s, k, sh); };
  BUnitEdit->OnDblClickEs = [this](QObject*) { PopupBtnClick(BUnitEdit); };
  BUnitBtn = nk::MakeFieldButton(p, nk::FieldGlyph::Popup);
  BUnitBtn->move(kFieldX + 91, kRowUnit + 1);
  connect(BUnitBtn, &QToolButton::clicked, this, [this] { PopupBtnClick(BUnitBtn); });

  Label4 = new QLabel(QStringLiteral("銘柄の基本的情報を登録します。実際の取引内容は、マネービュアーの投資口座をクリックし、"
                                     "明細入力画面から入力して下さい。"),
                      p);
  Label4->setWordWrap(true);

  HelpBtn = new QPushButton(QStringLiteral("ヘルプ"), this);
  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  CancelBtn = new QPushButton(QStringLiteral("キャンセル"), this);
  OKBtn->setDefault(true);
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
  connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpBtnClick(); });
  // Must stay last: it positions Label4 and the three buttons, which get no geometry before this,
  // and it dereferences the unit row's widgets.
  LayoutUnitRow(true);
}

// Hiding the row moves everything below it up by 32 pixels: the label's top goes from 244 to 212,
// the form height from 396 to 364 and the buttons from 360 to 328.
void TBrandForm::LayoutUnitRow(bool visible) {
  for (QWidget* w : std::initializer_list<QWidget*>{Label7, ShortHelpBtn6, BUnitEdit, BUnitBtn}) w->setVisible(visible);
  const int h = visible ? nk::kBrandFormHeight : nk::kBrandFormShortHeight;
  setFixedSize(nk::kBrandFormWidth, h);
  const int labelTop = visible ? kRowUnit + 36 : kRowUnit + 4;
  Label4->setGeometry(8, labelTop, Panel1->width() - 16, 40);
  Panel1->resize(Panel1->width(), labelTop + 44);
  const int by = h - 36;
  HelpBtn->setGeometry(12, by, 84, 26);
  OKBtn->setGeometry(width() - 196, by, 88, 26);
  CancelBtn->setGeometry(width() - 100, by, 88, 26);
}

void TBrandForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A dialog can get more than one show event. Filling the controls again would throw away what
  // the user has typed.
  if (FShown) return;
  FShown = true;
  FormShow();
}

// Splits BData into the controls and then sets what may be edited in this mode. For a new brand
// BData is "00000", so the name and code come out empty and the kind falls back to the first item.
void TBrandForm::FormShow() {
  const QString key = GetTabField(BData, 1);
  const QChar kind = key.isEmpty() ? QChar(u'1') : key.at(0);
  // Removes the kind caption in front of the name, six characters for kind 4 and five for the
  // others. BuildText puts BrandKindCaption back, so these lengths have to match that caption.
  const QString name = GetTabField(BData, 2).mid(kind == u'4' ? 6 : 5);
  const QString code = GetTabField(BData, 3);
  const QString market = GetTabField(BData, 5);
  MType = GetTabField(BData, 6);
  const QString risk = GetTabField(BData, 7);
  BUnit = EditMode == emAdd ? QStringLiteral("4") : GetTabField(BData, 8);

  const int kindIndex = kind >= u'1' && kind <= u'4' ? kind.unicode() - u'1' : 0;
  KindGroup->SetItemIndex(kindIndex);
  KindPanelLabel->setText(KindName(kindIndex));
  NameEdit->setText(name);
  CodeEdit->setText(code);
  CodeEditChange();
  // The stored market counts just for a brand with a code. Without one CodeEditChange has left no
  // market chosen, and that state must survive so that an untouched brand compares equal on OK.
  if (!code.isEmpty()) {
    const int m = ParseInt(market);
    PlaceGroup->SetItemIndex(m >= 0 && m <= 2 ? m : 0);
  }
  if (IsZeroText(MType)) MType = BaseMTypeKey;
  const QString mrow = nk::RowOfCode(*MTypeList, MType);
  MTypeEdit->setText(GetTabField(mrow, 2) + u'(' + GetTabField(mrow, 3) + u')');
  const int r = ParseInt(risk);
  BRiskGroup->SetItemIndex(r >= 0 && r <= 2 ? r : 0);
  BUnitEdit->setText(nk::BrandUnitItems().at(nk::BrandUnitIndex(BUnit)));

  nk::LockPanel(Panel1, EditMode == emDel);
  KindGroup->setVisible(EditMode == emAdd);
  KindPanel->setVisible(EditMode != emAdd);
  // A new brand shows the unit row whatever its kind, since the user can still switch to a fund.
  // An existing brand shows it if it is a fund.
  LayoutUnitRow(EditMode == emAdd || kind == u'2');
  KindGroupClick();
  // Once an account holds the brand, its currency can no longer be changed. Disabling the button
  // is enough to block every way to the list, because PopupBtnClick also serves the double click
  // and the Down key and tests the button first.
  const bool held = EditMode == emRep && !nk::BrandHolderRow(key).isEmpty();
  nk::SetFieldColor(MTypeEdit, !held);
  MTypeEdit->setFocusPolicy(held ? Qt::ClickFocus : Qt::StrongFocus);
  MTypeBtn->setEnabled(!held);
  if (EditMode != emDel) NameEdit->setFocus();
}

// Only funds (item 1) have a price unit. BUnit itself is left alone, so switching to another kind
// and back keeps the chosen unit; BuildText writes "0" for the other kinds.
void TBrandForm::KindGroupClick() {
  const bool fund = KindGroup->ItemIndex() == 1;
  BUnitEdit->setEnabled(fund);
  BUnitBtn->setEnabled(fund);
  nk::SetFieldColor(BUnitEdit, fund);
  BUnitEdit->setFocusPolicy(fund ? Qt::StrongFocus : Qt::NoFocus);
}

// Keeps the market in step with the code: the first code character selects item 0, and clearing
// the code sets the index to -1, which BuildText stores as "-1".
void TBrandForm::CodeEditChange() {
  const bool has = !CodeEdit->text().isEmpty();
  PlaceGroup->setEnabled(has);
  if (has && PlaceGroup->ItemIndex() < 0) PlaceGroup->SetItemIndex(0);
  if (!has) PlaceGroup->SetItemIndex(-1);
}

// Stands in for a combo box on the two read-only fields. Setting Key to 0 marks the key as used
// up; Down with Ctrl or Shift is passed on untouched.
void TBrandForm::EditKeyDown(QObject* Sender, int& Key, TShiftState Shift) {
  if (Key == Qt::Key_Left || Key == Qt::Key_Right || Key == Qt::Key_Up) {
    Key = 0;
    return;
  }
  if (Key == Qt::Key_Down && !(Shift & (ssCtrl | ssShift))) {
    Key = 0;
    PopupBtnClick(Sender);
  }
}

void TBrandForm::PopupBtnClick(QObject* Sender) {
  const bool currency = Sender == MTypeEdit || Sender == MTypeBtn;
  QToolButton* button = currency ? MTypeBtn : BUnitBtn;
  TEditEs* edit = currency ? MTypeEdit : BUnitEdit;
  if (!button->isEnabled() || !edit->isEnabled()) return;
  if (currency)
    MakeFixedPickList(PopupItems, 12, u'0');
  else
    PopupItems = nk::BrandUnitItems();
  // The edit field is passed as the list's owner and comes back as Sender in PopupSelected, which
  // tells the two fields apart by it. PopupItems must stay unchanged until then, because the
  // choice arrives as an index into it.
  ExecutePopList(edit, PopupItems, -1, [this](QObject* s, int i) { PopupSelected(s, i); }, button, false);
}

void TBrandForm::PopupSelected(QObject* Sender, int Index) {
  if (Sender == MTypeEdit) {
    QString code = GetTabField(PopupItems.value(Index), 2);
    if (IsZeroText(code)) code = BaseMTypeKey;
    MType = code;
    const QString mrow = nk::RowOfCode(*MTypeList, MType);
    MTypeEdit->setText(GetTabField(mrow, 2) + u'(' + GetTabField(mrow, 3) + u')');
    MTypeEdit->setFocus();
  } else if (Sender == BUnitEdit) {
    BUnitEdit->setText(nk::BrandUnitItems().value(Index));
    BUnit = nk::BrandUnitCode(Index);
    BUnitEdit->setFocus();
  }
}

// Joins the controls into the eight fields in the order FormShow reads them. The caption comes
// from the key and the unit from KindGroup; both agree because the group was set from the key, or
// the new key was made from the group.
QString TBrandForm::BuildText(const QString& key) const {
  const int kindIndex = KindGroup->ItemIndex();
  const QChar kind = key.isEmpty() ? QChar(u'1') : key.at(0);
  return JoinTabFields({key, BrandKindCaption(kind) + NameEdit->text(), CodeEdit->text(), MTypeEdit->text(),
                        QString::number(PlaceGroup->ItemIndex()), MType, QString::number(BRiskGroup->ItemIndex()),
                        kindIndex == 1 ? BUnit : QStringLiteral("0")});
}

// Add and change are validated first, and a failed check returns with the dialog still open. Each
// mode then ends in its own result; deletion falls through to the end and leaves BData as it was.
void TBrandForm::OKBtnClick() {
  if (EditMode == emAdd || EditMode == emRep) {
    CodeEdit->setText(TrimSpaces(CodeEdit->text()));
    if (KindGroup->ItemIndex() < 0) {
      ShowInfoMessage(QStringLiteral("銘柄の種類を指定してください。"));
      KindGroup->setFocus();
      return;
    }
    if (TrimSpaces(NameEdit->text()).isEmpty()) {
      ShowInfoMessage(QStringLiteral("銘柄名を入力してください。"));
      NameEdit->setFocus();
      return;
    }
  }
  // The form is not disabled meanwhile: the modal boxes below already hold back its input.
  const QString oldKey = GetTabField(BData, 1);
  if (EditMode == emAdd) {
    // The index is 0 or more here because of the check above, so the result is one of the digits 1
    // to 4.
    const QChar kind = QChar(u'1' + KindGroup->ItemIndex());
    QStringList keys;
    // The brand list dialog may hold new brands that are not in the global BrandList yet.
    // Numbering from the global list could give one of their keys a second time.
    if (CalledForm == u"BrandSet") {
      keys = OwnListKeys;
    } else {
      for (const QString& row : *BrandList) keys << GetTabField(row, 1);
    }
    // Four digits hold the serial: a kind whose serials are all taken gets no new brand.
    const QString key = nk::NewBrandKey(kind, keys);
    if (key.isEmpty()) {
      ShowInfoMessage(QStringLiteral("この種類の銘柄は、これ以上登録できません。\r\r"
                                     "使っていない銘柄を削除してから登録してください。"));
      KindGroup->setFocus();
      return;
    }
    BData = BuildText(key);
    done(mrOk);
    return;
  }
  if (EditMode == emRep) {
    const QString text = BuildText(oldKey);
    // An unchanged brand is reported as cancelled, so the callers skip writing the lists.
    if (text == BData) {
      done(mrCancel);
      return;
    }
    // The comparison is with the unit at opening, not with the last choice, so changing the unit
    // and changing it back asks nothing. Going from "4" to "2" warns with "1/100".
    if (oldKey.startsWith(u'2') && ParseInt(SBUnit) != ParseInt(BUnit)) {
      const QString factor = nk::BrandUnitFactorText(SBUnit, BUnit);
      if (MessageDlg(QStringLiteral("単位が変更されました。\r登録済みの単価（相場価格）は") + factor +
                         QStringLiteral("に変更されます。"),
                     mtWarning, mbOKCancel) != mrOk)
        return;
      BData = text;
      // The stored prices are changed here, before any caller has stored the new unit. That is why
      // the result below is mrRetry and not mrOk.
      if (DataForm) DataForm->BRateUintChange(oldKey, SBUnit, BUnit);
      ShowInfoMessage(QStringLiteral("登録済みの単価（相場価格）を変更しました。"));
      done(mrRetry);
      return;
    }
    BData = text;
    done(mrOk);
    return;
  }
  // Reached for deletion only, as the other two modes have returned. The brand is not removed
  // here: mrOk merely allows the caller to do it.
  const QString holder = nk::BrandHolderRow(oldKey);
  if (!holder.isEmpty()) {
    ShowInfoMessage(QStringLiteral("指定の銘柄は ") + GetAccName(holder, 0) + QStringLiteral(" の投資口座で使用しています。") +
                    QStringLiteral("\r\r") + QStringLiteral("投資口座の取引銘柄を削除してから、銘柄を削除してください。"));
    done(mrCancel);
    return;
  }
  done(mrOk);
}

void TBrandForm::HelpBtnClick() {
  // EditMode serves as the index, here and for the titles in ExecuteBrand, so the enumeration must
  // keep the order add, change, delete.
  static const char* const kTopics[] = {"h41", "h42", "h43"};
  ExecuteHelpDisp(QString::fromLatin1(kTopics[std::min<int>(EditMode, 2)]), this);
}

int ExecuteBrand(const QString& CalledForm, TEditMode EditMode, QString& BData, const QStringList& OwnListKeys) {
  // An open modal dialog is preferred as the owner, so that this one stays above the dialog that
  // called it.
  QWidget* owner = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
  TBrandForm form(owner);
  form.CalledForm = CalledForm;
  form.EditMode = EditMode;
  form.OwnListKeys = OwnListKeys;
  form.SBUnit = GetTabField(BData, 8);
  static const char* const kTitles[] = {"新しい銘柄を登録する", "銘柄情報を変更する", "銘柄を削除する"};
  form.HeaderPanel->setText(QString::fromUtf8(kTitles[std::min<int>(EditMode, 2)]));
  form.BData = EditMode == emAdd ? QStringLiteral("00000") : BData;
  const int result = form.exec();
  // A cancelled add leaves the caller's text untouched instead of returning the "00000" start
  // value. In the other modes the form's text is still the old one unless OK replaced it.
  if (EditMode != emAdd || result == mrOk) BData = form.BData;
  QCoreApplication::processEvents();
  return result;
}

// Key is emptied before the result is tested, so after a cancel the caller never sees an old key.
// The "0" given to ListTextToBrand is the hidden flag of a visible brand.
int AddBrandFromDialog(const QString& CalledForm, QString& Key) {
  QString text;
  const int result = ExecuteBrand(CalledForm, emAdd, text);
  Key.clear();
  if (result != mrOk) return result;
  BrandList->Add(ListTextToBrand(text, QStringLiteral("0")));
  Key = GetTabField(text, 1);
  if (DataForm) DataForm->BaseBrandWrite();
  return result;
}

int ChangeBrandFromViewer(const QString& Brand) {
  const int index = BrandList->IndexOfKey(Brand);
  if (index < 0) return mrCancel;
  const QString row = BrandList->Strings(index);
  QString text = BrandToListText(row);
  const int result = ExecuteBrand(QStringLiteral("Viewer"), emRep, text);
  // Both results carry new text. Dropping the row on mrRetry would leave prices scaled for a unit
  // the brand does not have.
  if (result != mrOk && result != mrRetry) return result;
  // The row is replaced at its old index, so the order of the list stays, and the key is the same
  // because a change builds its text with the old key.
  BrandList->Put(index, ListTextToBrand(text, GetTabField(row, 8)));
  if (DataForm) {
    DataForm->BaseBrandWrite();
    DataForm->AccountWrite();
  }
  return result;
}
