/*
 * Lets the user edit the program's settings on five tabs and puts them into effect on OK. The
 * constructor builds the controls, and the first show fills them from the settings file and from
 * values already in memory. Picks from the drop-down lists are held in S_ values or in the field
 * texts until OK, where two apply steps compare them with the current settings, store what differs
 * and refresh the views. Only if one of these steps finds a change is the settings file written
 * and the data set marked changed. The order of the tabs matters, as focus and help go by tab
 * index.
 */
#include "shell/DialogHeader.h"
#include "shell/Init.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QTabWidget>
#include <QToolButton>

#include "controls/CompoEsCalc.h"
#include "controls/CompoEsControls.h"
#include "controls/EditEs.h"
#include "controls/HelpDisp.h"
#include "controls/PopList.h"
#include "data/CataloguePickLists.h"
#include "data/Periods.h"
#include "platform/EnterKey.h"
#include "platform/IniFile.h"
#include "platform/MessageDlg.h"
#include "shell/DataToolCalls.h"
#include "shell/MainForm.h"
#include "shell/MainFormCalls.h"
#include "shell/StartForm.h"
#include "store/Common.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"

namespace {

// Pick-list kinds of MakeFixedPickList.
constexpr int kPickMonths = 1;
constexpr int kPickDays = 2;
constexpr int kPickSchedule = 3;
constexpr int kPickWeekdays = 4;
constexpr int kPickBackups = 5;

// Layout (pixels at 96 dpi).
constexpr int kClientWidth = 500;
constexpr int kClientHeight = 440;
constexpr int kHeaderHeight = 44;
// Leaves 8 pixels to the header above and to both sides (8 + 484 = 492 of 500) and ends at 392, 12
// pixels above the buttons.
constexpr QRect kPagesRect(8, 52, 484, 340);
constexpr int kButtonTop = 404;
constexpr int kButtonHeight = 26;
constexpr int kLabelLeft = 16;
constexpr int kFieldLeft = 190;
constexpr int kFieldHeight = 22;
constexpr int kGroupWidth = 440;
constexpr int kGroupHeight = 50;

const QString kSystem = QStringLiteral("SYSTEM");

const QString kBackupNoneWarning = QStringLiteral(
    "バックアップファイルの数を「なし」にすると、「ノカル６」のデータに障害が発生した場合、データの復元が不可能になります。\r\r"
    "バックアップファイルを作成したくない正当な理由がない限り、「なし」にしないでください。\r\r本当に「なし」にしてもいいですか？");
const QString kBackupOneWarning = QStringLiteral(
    "バックアップファイルの数を「１個」にすると、最新のデータのみのバックアップとなります。\r\r"
    "「ノカル６」のデータに障害が発生した場合、バックアップしているデータも同様の状態になっている場合があり、"
    "データの復元が不可能になる恐れがありますので、\r「２個」以上の設定が望ましいです。\r\r本当に「１個」にしてもいいですか？");

// The lines of pick list kind (their first TAB field).
QStringList PickTexts(int kind) {
  // Builds a fresh list on each call, so it does not depend on the shared PopupItems.
  QStringList list;
  MakeFixedPickList(list, kind, QChar(u' '));
  for (QString& line : list) line = GetTabField(line, 1);
  return list;
}

// An index outside the list gives an empty string, which PopupSelected takes as no choice.
QString PickText(int kind, int index) {
  const QStringList texts = PickTexts(kind);
  return index >= 0 && index < texts.size() ? texts.at(index) : QString();
}

// The reverse of PickText; gives -1 for a text not in the list, so callers limit the result before
// using it.
int PickIndex(int kind, const QString& text) { return static_cast<int>(PickTexts(kind).indexOf(text)); }

// Replaces an outlying value by the default instead of moving it to the nearest limit: 12 with a
// range of 0 to 10 and default 7 becomes 7, not 10.
int InRange(int value, int low, int high, int otherwise) { return value >= low && value <= high ? value : otherwise; }

QLabel* MakeLabel(const QString& text, QWidget* parent, int x, int y, int w, int h = kFieldHeight) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(x, y, w, h);
  return label;
}

TEditEs* MakeEdit(QWidget* page, const char* name, int x, int y, int w) {
  auto* edit = new TEditEs(page);
  edit->setObjectName(QLatin1String(name));
  edit->setGeometry(x, y, w, kFieldHeight);
  return edit;
}

TShortHelpBtn* MakeHelp(QWidget* page, int x, int y, const QStringList& lines) {
  auto* help = new TShortHelpBtn(page);
  // Centres a button taken as 16 pixels high on a field row of 22, which puts it 3 lower. Rows
  // with a radio group pass y + 14, so the button's middle falls at 14 + 3 + 8 = 25, half the
  // group's height of 50.
  help->move(x, y + (kFieldHeight - 16) / 2);
  help->SetHelpItems(lines);
  return help;
}

// One column per item puts the choices side by side. The first item is selected at once; FormShow
// later sets the stored choice. The item order is significant, because OkBtnClick's apply steps
// work with the item index.
TRadioGroupEs* MakeGroup(QWidget* page, const char* name, const QString& caption, const QStringList& items, int x,
                         int y, int w = kGroupWidth, int h = kGroupHeight) {
  auto* group = new TRadioGroupEs(page);
  group->setObjectName(QLatin1String(name));
  group->SetCaption(caption);
  group->SetColumns(static_cast<int>(items.size()));
  group->SetItems(items);
  group->setGeometry(x, y, w, h);
  group->SetItemIndex(0);
  return group;
}

// The order in which pages are made becomes their tab index. kHelpTopics and the focus table in
// PageControl1Change follow the same order and must change with it.
QWidget* MakePage(QTabWidget* pages, const char* name, const QString& caption) {
  auto* page = new QWidget(pages);
  page->setObjectName(QLatin1String(name));
  pages->addTab(page, caption);
  return page;
}

QLabel* MakeText(const QString& text, QWidget* page, int y, int h) {
  QLabel* label = MakeLabel(text, page, kLabelLeft, y, kGroupWidth + 8, h);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

// The help pages of the five tabs.
const char* const kHelpTopics[5] = {"h50", "h51", "h81", "h57", "h52"};

}  // namespace

// ---------------------------------------------------------------------------------------------

TInitForm::TInitForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("InitForm"));
  setWindowTitle(ProgramTitle);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setFixedSize(kClientWidth, kClientHeight);

  HeaderPanel = nk::MakeDialogHeader(this, QStringLiteral("環境設定"), kClientWidth, kHeaderHeight, 16, false);

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  PageControl1->setGeometry(kPagesRect);
  BuildBasicPage();
  BuildViewPage();
  BuildColorPage();
  BuildBackupPage();
  BuildOtherPage();
  BuildButtons();
  // Connected only now because adding the first page already changes the current tab, and
  // PageControl1Change uses controls of the later pages.
  connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(PageControl1); });
}

void TInitForm::BuildBasicPage() {
  QWidget* page = MakePage(PageControl1, "BasicPage", QStringLiteral("基本設定"));
  int y = 20;
  MakeLabel(QStringLiteral("データの利用者の名前"), page, kLabelLeft, y, 170);
  UserNameEdit = MakeEdit(page, "UserNameEdit", kFieldLeft, y, 220);
  UserNameEdit->setAttribute(Qt::WA_InputMethodEnabled, true);
  MakeHelp(page, kFieldLeft + 230, y, {QStringLiteral("このデータを使用する人の名前を入力してください。")});
  y += 44;
  // Makes one row with a read-only field and its drop-down button, and hands both back through the
  // references. As nothing can be typed, the field's text comes from the pick list alone, and
  // PickIndex can turn it back into an index.
  const auto pickRow = [this, page](const QString& caption, const char* name, int top, TEditEs*& edit,
                                    QToolButton*& button, const QStringList& help) {
    MakeLabel(caption, page, kLabelLeft, top, 170);
    edit = MakeEdit(page, name, kFieldLeft, top, 100);
    edit->setReadOnly(true);
    button = nk::MakePickButton(page, kFieldLeft + 100, top, 0);
    MakeHelp(page, kFieldLeft + 130, top, help);
  };
  pickRow(QStringLiteral("年の初めの月"), "StartMonthOfYearEdit", y, StartMonthOfYearEdit, StartMonthOfYearBtn,
          {QStringLiteral("マネービュアーで表示単位を「月別」にしたときの、"), QStringLiteral("年の始まりの月です。"),
           QStringLiteral("例えば「４月」にすると、マネービュアー上では"), QStringLiteral("「４月」から「３月」が一年という単位になります。"),
           QStringLiteral("年間集計はこの単位で行われます。")});
  y += 34;
  pickRow(QStringLiteral("月の初めの日"), "StartDayOfMonthEdit", y, StartDayOfMonthEdit, StartDayOfMonthBtn,
          {QStringLiteral("月の初めの日を自由に指定できます。"), QStringLiteral("例えば「２５日」にすると、マネービュアー上では"),
           QStringLiteral("「２５日」から「翌月の２４日」が一ヶ月という単位"), QStringLiteral("になります。月間の集計はこの単位で行われます。")});
  y += 34;
  pickRow(QStringLiteral("週の初めの曜日"), "StartDayOfWeekEdit", y, StartDayOfWeekEdit, StartDayOfWeekBtn,
          {QStringLiteral("週の始めの曜日を自由に指定できます。    "), QStringLiteral("例えば「月曜日」にすると、ﾏﾈｰﾋﾞｭｱｰ上では"),
           QStringLiteral("「月曜日」から「日曜日」が一週間という単位に"), QStringLiteral("なります。週間の集計はこの単位で行われます。")});
  y += 44;
  // The two empty items hold the places for texts that depend on the chosen first day;
  // MonthOfStartDayChange fills them in. They are long enough to be set one below the other, hence
  // the single column.
  MonthOfStartDayGroup = MakeGroup(page, "MonthOfStartDayGroup", QStringLiteral("月の表示方法"), {QString(), QString()},
                                   kLabelLeft, y, kGroupWidth, 76);
  MonthOfStartDayGroup->SetColumns(1);
}

void TInitForm::BuildViewPage() {
  QWidget* page = MakePage(PageControl1, "ViewPage", QStringLiteral("表示方法"));
  int y = 20;
  MakeLabel(QStringLiteral("マネービュアーの罫線"), page, kLabelLeft, y, 170);
  // The check box carries no caption of its own: a separate label stands beside it, and both are
  // returned through the references.
  const auto lineBox = [page](const char* name, const QString& caption, int x, int top, TCheckBoxEs*& box,
                              QLabel*& label) {
    box = new TCheckBoxEs(page);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(x, top, 18, kFieldHeight);
    label = MakeLabel(caption, page, x + 20, top, 80);
  };
  lineBox("ViewHLineCheckBox", QStringLiteral("横罫線表示"), kFieldLeft, y, ViewHLineCheckBox, ViewHLineLabel);
  lineBox("ViewVLineCheckBox", QStringLiteral("縦罫線表示"), kFieldLeft + 110, y, ViewVLineCheckBox, ViewVLineLabel);
  // A plain label does not react to clicks, so eventFilter watches both and toggles the box that
  // belongs to each.
  ViewHLineLabel->installEventFilter(this);
  ViewVLineLabel->installEventFilter(this);
  MakeHelp(page, kFieldLeft + 230, y, {QStringLiteral("マネービュアーの罫線の表示・非表示を指定できます。")});
  y += 40;
  MakeLabel(QStringLiteral("入出金予定の表示期間"), page, kLabelLeft, y, 170);
  SchedulePeriodEdit = MakeEdit(page, "SchedulePeriodEdit", kFieldLeft, y, 110);
  SchedulePeriodEdit->setReadOnly(true);
  SchedulePeriodBtn = nk::MakePickButton(page, kFieldLeft + 110, y, 0);
  MakeHelp(page, kFieldLeft + 140, y,
           {QStringLiteral("起動時に表示される「入出金予定」ウィンドを非表示"), QStringLiteral("にするか、表示する場合の予定の期間を設定します。"),
            QString(), QStringLiteral("例えば「７日後まで」と設定すれば、前回起動した日の"),
            QStringLiteral("翌日から、本日の７日後までのデータ（収入・支出・"), QStringLiteral("資金移動・投資の運用取引）を、「入出金予定」ウィンド"),
            QStringLiteral("に表示します。")});
  y += 44;
  // The item index is the stored value for both groups: 0 for order of creation, 1 for order of
  // use.
  const QStringList orders{QStringLiteral("作成順"), QStringLiteral("使用順")};
  GroupOrderGroup = MakeGroup(page, "GroupOrderGroup", QStringLiteral("グループの表示順"), orders, kLabelLeft, y, 190);
  MakeHelp(page, kLabelLeft + 196, y + 14,
           {QStringLiteral("グループ一覧の表示順を選びます。"), QStringLiteral("作成順はグループを作成した順に並びます。"),
            QStringLiteral("使用順は最後に使用したグループが先頭になります。"),
            QStringLiteral("オプションメニューの『グループの編集』で並び順を変更できます。")});
  NotesOrderGroup = MakeGroup(page, "NotesOrderGroup", QStringLiteral("メモの表示順"), orders, kLabelLeft + 226, y, 190);
  MakeHelp(page, kLabelLeft + 422, y + 14,
           {QStringLiteral("メモ一覧の表示順を選びます。"), QStringLiteral("作成順はメモを作成した順に並びます。"),
            QStringLiteral("使用順は最後に使用したメモが先頭になります。"),
            QStringLiteral("オプションメニューの『メモの編集』で並び順を変更できます。")});
  y += 66;
  // Item 0 means show, so a StartPanel value of 0 in the user's file shows the panel and 1 hides
  // it.
  StartPanelGroup = MakeGroup(page, "StartPanelGroup", QStringLiteral("スタートパネル"),
                              {QStringLiteral("表示する"), QStringLiteral("表示しない")}, kLabelLeft, y, 190);
  MakeHelp(page, kLabelLeft + 196, y + 14, {QStringLiteral("起動時にスタートパネルを表示するかどうかを選んでください。")});
}

void TInitForm::BuildColorPage() {
  QWidget* page = MakePage(PageControl1, "ColorPage", QStringLiteral("色設定"));
  int y = 16;
  // Item 0 is red and 1 is black, matching MinusCheck; ApplyDisplaySettings derives MinusColor
  // from the same numbers.
  MinusCheckGroup = MakeGroup(page, "MinusCheckGroup", QStringLiteral("マイナス値の表示"),
                              {QStringLiteral("赤色表示"), QStringLiteral("黒色表示")}, kLabelLeft, y, 410);
  MakeHelp(page, kLabelLeft + 418, y + 14,
           {QStringLiteral("金額がマイナスになったときの数字の表示色を"), QStringLiteral("選びます。赤色表示を選ぶとレポートをモノクロ"),
            QStringLiteral("で印刷する場合、少しかすれて印刷されます。")});
  y += 66;
  ColorPatternGroup = MakeGroup(page, "ColorPatternGroup", QStringLiteral("画面色の設定"),
                                {QStringLiteral("オリーブ系"), QStringLiteral("ブルー系"), QStringLiteral("グレー系")}, kLabelLeft, y, 410);
  MakeHelp(page, kLabelLeft + 418, y + 14, {QStringLiteral("マネービュアーの表示色を選んでください。")});
  y += 66;
  ShutBtnColorGroup = MakeGroup(page, "ShutBtnColorGroup", QStringLiteral("開閉ボタン色の設定"),
                                {QStringLiteral("グリーン系"), QStringLiteral("ブルー系")}, kLabelLeft, y, 410);
  MakeHelp(page, kLabelLeft + 418, y + 14, {QStringLiteral("開閉ボタンの色を選んでください。")});
}

void TInitForm::BuildBackupPage() {
  QWidget* page = MakePage(PageControl1, "BackupPage", QStringLiteral("バックアップ"));
  int y = 20;
  MakeLabel(QStringLiteral("自動バックアップする個数："), page, kLabelLeft, y, 170);
  BackupCountEdit = MakeEdit(page, "BackupCountEdit", kFieldLeft, y, 70);
  BackupCountEdit->setReadOnly(true);
  BackupCountBtn = nk::MakePickButton(page, kFieldLeft + 70, y, 0);
  MakeLabel(QStringLiteral("(推奨： 5個以上)"), page, kFieldLeft + 100, y, 140);
  y += 36;
  MakeText(QStringLiteral("データに変更が加えられて閉じられる時に自動的に作成します。バックアップファイルは１日につき１つ作成されます。"
                          "同じ日にすでにバックアップファイルが作成されている時は上書きで作成されます。"),
           page, y, 54);
  y += 58;
  MakeText(QStringLiteral("“自動バックアップする個数”を５に設定すると、５日分のバックアップファイルが作成されることになります。"), page, y, 36);
  y += 40;
  MakeText(QStringLiteral("大切なデータをより確実に守るために、定期的に“任意バックアップ”を実行して他のメディアにバックアップをとるようにしてください。"),
           page, y, 36);
  y += 50;
  MakeLabel(QStringLiteral("（バックアップの場所）"), page, kLabelLeft, y, 200);
  y += 22;
  BackupPathEdit = new QLineEdit(page);
  BackupPathEdit->setObjectName(QStringLiteral("BackupPathEdit"));
  BackupPathEdit->setGeometry(kLabelLeft, y, kGroupWidth, kFieldHeight);
  BackupPathEdit->setReadOnly(true);
  BackupPathEdit->setFocusPolicy(Qt::NoFocus);
  // The path is for information only: it takes no focus and borrows the dialog's button and
  // disabled-text colours, so that it does not look like an input field.
  QPalette grey = BackupPathEdit->palette();
  grey.setColor(QPalette::Base, palette().color(QPalette::Button));
  grey.setColor(QPalette::Text, palette().color(QPalette::Disabled, QPalette::Text));
  BackupPathEdit->setPalette(grey);
}

void TInitForm::BuildOtherPage() {
  QWidget* page = MakePage(PageControl1, "OtherPage", QStringLiteral("その他の設定"));
  int y = 16;
  PrinterTypeGroup = MakeGroup(page, "PrinterTypeGroup", QStringLiteral("グラフのプリンタ出力"),
                               {QStringLiteral("パターン出力"), QStringLiteral("カラー出力")}, kLabelLeft, y, 410);
  MakeHelp(page, kLabelLeft + 418, y + 14,
           {QStringLiteral("グラフをプリンタへ出力するとき、パターンで区別して出力するか、"), QStringLiteral("カラーで区別して出力するかを選びます。")});
  y += 66;
  MakeLabel(QStringLiteral("消費税率"), page, kLabelLeft, y, 100);
  TaxRateEdit = MakeEdit(page, "TaxRateEdit", kLabelLeft + 100, y, 50);
  TaxRateEdit->setMaxLength(4);
  TaxRateEdit->setAlignment(Qt::AlignRight);
  // Admits an optional minus sign and digits, which with the length limit of 4 allows -999 to
  // 9999. An empty field or a lone minus is possible too; both convert to 0 on OK, where negative
  // values are also raised to 0.
  TaxRateEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*")), TaxRateEdit));
  MakeLabel(QStringLiteral("％"), page, kLabelLeft + 154, y, 20);
  MakeHelp(page, kLabelLeft + 180, y,
           {QStringLiteral("電卓の消費税計算の際の税率設定です。将来、消費税率"), QStringLiteral("が変更された場合に設定してください。")});
  y += 36;
  TaxModeGroup = MakeGroup(page, "TaxModeGroup", QStringLiteral("消費税計算の端数処理"),
                           {QStringLiteral("処理しない"), QStringLiteral("四捨五入"), QStringLiteral("切り捨て"), QStringLiteral("切り上げ")},
                           kLabelLeft, y, 410);
  MakeHelp(page, kLabelLeft + 418, y + 14,
           {QStringLiteral("電卓の消費税計算の際に、小数点以下の端数が生じた"), QStringLiteral("場合の処理方法を設定します。")});
  y += 66;
  // The numbers differ from those of TaxModeGroup: rounding is 0 here but 1 there, since that
  // group starts with an item for no rounding. The two indexes cannot be exchanged.
  DecimalModeGroup = MakeGroup(page, "DecimalModeGroup", QStringLiteral("1円未満の金額の端数処理"),
                               {QStringLiteral("四捨五入"), QStringLiteral("切り捨て"), QStringLiteral("切り上げ")}, kLabelLeft, y, 410);
  MakeHelp(page, kLabelLeft + 418, y + 14,
           {QStringLiteral("金額欄に小数点以下の円を入力した場合の処理方法を"), QStringLiteral("設定します。")});
}

// Must run after the pages are built, because it attaches handlers to their fields and buttons.
void TInitForm::BuildButtons() {
  const auto button = [this](const char* name, const QString& caption, int x) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(x, kButtonTop, 88, kButtonHeight);
    nk::PressOnEnter(b);
    return b;
  };
  HelpBtn = button("HelpBtn", QStringLiteral("ヘルプ"), 8);
  OkBtn = button("OkBtn", QStringLiteral("OK"), kClientWidth - 2 * 96 - 8);
  CancelBtn = button("CancelBtn", QStringLiteral("キャンセル"), kClientWidth - 96 - 8);
  connect(OkBtn, &QPushButton::clicked, this, [this] { nk::RunGuarded([this] { OkBtnClick(OkBtn); }); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
  connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpBtnClick(HelpBtn); });

  // The five pick fields share their handlers, which find out through PickField which one is
  // meant. A new pick field has to be added to both loops and to the table in PickField.
  for (TEditEs* edit : {StartMonthOfYearEdit, StartDayOfMonthEdit, StartDayOfWeekEdit, SchedulePeriodEdit, BackupCountEdit}) {
    edit->OnKeyDown = [this](QObject* s, int& key, TShiftState shift) { EditKeyDown(s, key, shift); };
    edit->OnExit = [this](QObject* s) { EditExit(s); };
    edit->OnDblClickEs = [this](QObject* s) { PopupBtnClick(s); };
  }
  for (QToolButton* b : {StartMonthOfYearBtn, StartDayOfMonthBtn, StartDayOfWeekBtn, SchedulePeriodBtn, BackupCountBtn})
    connect(b, &QToolButton::clicked, this, [this, b] { PopupBtnClick(b); });
}

// QDialog's own reject would make exec return 0. This way Esc, the close button and Cancel give
// mrCancel, the same result as an OK without changes.
void TInitForm::reject() { done(mrCancel); }

// Fills the fields on the first show only. A later or spontaneous show, such as restoring the
// window, would otherwise overwrite what the user has entered.
void TInitForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (FShown || event->spontaneous()) return;
  FShown = true;
  FormShow(this);
}

// A left release on either caption label toggles its box and is consumed by returning true; other
// events go on to the base class.
bool TInitForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    if (watched == ViewHLineLabel) {
      ViewHLineLabelClick(watched);
      return true;
    }
    if (watched == ViewVLineLabel) {
      ViewVLineLabelClick(watched);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------

void TInitForm::FormShow(QObject*) {
  const QString file = nk::WorkSettingsFile();
  // These six values are read again from the settings file, while the calendar values below are
  // taken as they stand in memory. The period and the backup count are repaired on reading, so a
  // bad number in the file does not look like a change by the user on OK.
  SchedulePeriod = InRange(IniReadInteger(file, kSystem, QStringLiteral("SchedulePeriod"), 7), 0, 10, 7);
  MinusCheck = IniReadInteger(file, kSystem, QStringLiteral("MinusCheck"), 0);
  ColorPattern = IniReadInteger(file, kSystem, QStringLiteral("ColorPattern"), 1);
  ShutBtnColor = IniReadInteger(file, kSystem, QStringLiteral("ShutBtnColor"), 0);
  BackupCount = InRange(IniReadInteger(file, kSystem, QStringLiteral("BackupCount"), 7), 0, 15, 7);
  PrinterType = IniReadInteger(file, kSystem, QStringLiteral("PrinterType"), 0);

  // The S_ copies take the user's picks while the real settings stay untouched until OK. A
  // repaired value does count as a change there: a stored month of 0 becomes 4 and differs from
  // StartMonthOfYear.
  S_StartMonthOfYear = InRange(StartMonthOfYear, 1, 12, 4);
  S_StartDayOfMonth = InRange(StartDayOfMonth, 1, 31, 1);
  S_StartDayOfWeek = InRange(StartDayOfWeek, 1, 7, 2);
  S_SchedulePeriod = SchedulePeriod;
  S_BackupCount = BackupCount;

  UserNameEdit->setText(DataUserName);
  // Months, days and weekdays are numbered from 1 but the lists from 0, so month 4 is entry 3. The
  // schedule period and the backup count are list indexes already and need no shift.
  StartMonthOfYearEdit->setText(PickText(kPickMonths, S_StartMonthOfYear - 1));
  StartDayOfMonthEdit->setText(PickText(kPickDays, S_StartDayOfMonth - 1));
  StartDayOfWeekEdit->setText(PickText(kPickWeekdays, S_StartDayOfWeek - 1));
  MonthOfStartDayGroup->SetItemIndex(MonthOfStartDay.compare(QStringLiteral("Next"), Qt::CaseInsensitive) == 0 ? 1 : 0);
  // ViewLineMode is a bit mask: 1 for horizontal lines, 2 for vertical ones, 3 for both.
  ViewHLineCheckBox->setChecked((ViewLineMode & 1) != 0);
  ViewVLineCheckBox->setChecked((ViewLineMode & 2) != 0);
  SchedulePeriodEdit->setText(PickText(kPickSchedule, S_SchedulePeriod));
  GroupOrderGroup->SetItemIndex(ClassOrder == 1 ? 1 : 0);
  NotesOrderGroup->SetItemIndex(NotesOrder == 1 ? 1 : 0);
  StartPanelGroup->SetItemIndex(IniReadInteger(nk::UserIniFileName(), QStringLiteral("FORM"), QStringLiteral("StartPanel"), 0) == 0 ? 0 : 1);
  MinusCheckGroup->SetItemIndex(MinusCheck == 1 ? 1 : 0);
  ColorPatternGroup->SetItemIndex(InRange(ColorPattern, 0, 2, 1));
  ShutBtnColorGroup->SetItemIndex(ShutBtnColor == 1 ? 1 : 0);
  BackupCountEdit->setText(PickText(kPickBackups, S_BackupCount));
  BackupPathEdit->setText(nk::AutoBackupFolder());
  PrinterTypeGroup->SetItemIndex(PrinterType == 1 ? 1 : 0);
  TaxRateEdit->setText(QString::number(TaxRate));
  TaxModeGroup->SetItemIndex(InRange(TaxMode, 0, 3, 0));
  DecimalModeGroup->SetItemIndex(InRange(DecimalMode, 0, 2, 0));

  // Needs S_StartDayOfMonth and the group's index, both set above: it keeps that index while it
  // renews the texts.
  MonthOfStartDayChange();
  PageControl1->setCurrentIndex(0);
  // Set explicitly, since choosing tab 0 sends no signal when it is already current.
  UserNameEdit->setFocus();
}

// Moves the focus to the first control of the new tab. For a radio group this is its selected
// button, or the first one if the index is negative.
void TInitForm::PageControl1Change(QObject*) {
  QWidget* first[5] = {UserNameEdit, ViewHLineCheckBox, MinusCheckGroup->Buttons(std::max(0, MinusCheckGroup->ItemIndex())),
                       BackupCountEdit, PrinterTypeGroup->Buttons(std::max(0, PrinterTypeGroup->ItemIndex()))};
  const int page = PageControl1->currentIndex();
  if (page >= 0 && page < 5 && first[page] != nullptr) first[page]->setFocus();
}

void TInitForm::ViewHLineLabelClick(QObject*) { ViewHLineCheckBox->toggle(); }

void TInitForm::ViewVLineLabelClick(QObject*) { ViewVLineCheckBox->toggle(); }

// Matches the month display choice to the chosen first day. A month starting on day 1 needs no
// choice, so the group is hidden and set to item 0, which ApplyCalendarSettings stores as
// "Current".
void TInitForm::MonthOfStartDayChange() {
  if (S_StartDayOfMonth == 1) {
    MonthOfStartDayGroup->hide();
    MonthOfStartDayGroup->SetItemIndex(0);
    return;
  }
  // The index is saved before the items are replaced and set again afterwards, so new texts do not
  // cost the user the choice made.
  const int index = std::max(0, MonthOfStartDayGroup->ItemIndex());
  MonthOfStartDayGroup->SetItems(nk::MonthDisplayChoices(nk::Today(), S_StartDayOfMonth));
  MonthOfStartDayGroup->SetItemIndex(index);
  MonthOfStartDayGroup->show();
}

// --- Pick fields ---------------------------------------------------------------------------

TEditEs* TInitForm::PickField(QObject* Sender, int* kind, QToolButton** button) const {
  struct Pick {
    TEditEs* edit;
    QToolButton* button;
    int kind;
  };
  // Ties field, button and list kind together, so that an event from either control leads to the
  // same field. Any other sender gives a null result, and the callers then do nothing.
  const Pick picks[] = {{StartMonthOfYearEdit, StartMonthOfYearBtn, kPickMonths},
                        {StartDayOfMonthEdit, StartDayOfMonthBtn, kPickDays},
                        {StartDayOfWeekEdit, StartDayOfWeekBtn, kPickWeekdays},
                        {SchedulePeriodEdit, SchedulePeriodBtn, kPickSchedule},
                        {BackupCountEdit, BackupCountBtn, kPickBackups}};
  for (const Pick& p : picks) {
    if (Sender == p.edit || Sender == p.button) {
      if (kind != nullptr) *kind = p.kind;
      if (button != nullptr) *button = p.button;
      return p.edit;
    }
  }
  return nullptr;
}

// Down opens the list unless Ctrl or Shift is held; Alt is not tested, so Alt+Down opens it too.
// The remaining arrow keys, and Down with Ctrl or Shift, are cancelled by setting Key to 0. Other
// keys are left alone.
void TInitForm::EditKeyDown(QObject* Sender, int& Key, TShiftState Shift) {
  if (PickField(Sender, nullptr) == nullptr) return;
  if (Key == Qt::Key_Down && (Shift & (ssCtrl | ssShift)) == 0) {
    Key = 0;
    PopupBtnClick(Sender);
  } else if (Key == Qt::Key_Up || Key == Qt::Key_Left || Key == Qt::Key_Right || Key == Qt::Key_Down) {
    Key = 0;
  }
}

// Leaving the month or day field brings the display choices up to date again.
void TInitForm::EditExit(QObject* Sender) {
  if (Sender == StartMonthOfYearEdit || Sender == StartDayOfMonthEdit) MonthOfStartDayChange();
}

void TInitForm::PopupBtnClick(QObject* Sender) {
  int kind = 0;
  QToolButton* button = nullptr;
  TEditEs* edit = PickField(Sender, &kind, &button);
  if (edit == nullptr) return;
  MakeFixedPickList(PopupItems, kind, QChar(u' '));
  // A text missing from the list gives -1, in which case the list opens on its first entry.
  const int current = PickIndex(kind, edit->text());
  ExecutePopList(edit, PopupItems, std::max(0, current), [this](QObject* s, int i) { PopupSelected(s, i); }, button,
                 false);
}

// Takes over a choice from the list: a backup count of none or one must be confirmed first, then
// the field text and the S_ value are set together. Sender has to be one of the controls known to
// PickField.
void TInitForm::PopupSelected(QObject* Sender, int Index) {
  int kind = 0;
  TEditEs* edit = PickField(Sender, &kind);
  if (edit == nullptr) return;
  // The list is made again here: the shared choice list may have been refilled meanwhile.
  const QString text = PickText(kind, Index);
  if (text.isEmpty()) return;
  if (kind == kPickBackups) {
    const QString none = PickText(kPickBackups, 0);
    const QString one = PickText(kPickBackups, 1);
    const QString previous = edit->text();
    // Asks only when the value really changes to none or one; choosing the same entry again brings
    // no question.
    const QString* warning = text == none && previous != none  ? &kBackupNoneWarning
                             : text == one && previous != one ? &kBackupOneWarning
                                                               : nullptr;
    // Any answer but yes restores the old text and returns before S_BackupCount is touched.
    if (warning != nullptr && MessageDlg(*warning, mtWarning, mbYesNo) != mrYes) {
      edit->setText(previous);
      edit->setFocus();
      return;
    }
  }
  edit->setText(text);
  // Turns the list index back into the setting's own numbering: entry 24 of the days is day 25,
  // whereas entry 5 of the backup list is a count of 5. On OK the schedule period and backup count
  // are read from the field texts instead, so text and S_ value must stay in step.
  switch (kind) {
    case kPickMonths:
      S_StartMonthOfYear = Index + 1;
      MonthOfStartDayChange();
      break;
    case kPickDays:
      S_StartDayOfMonth = Index + 1;
      MonthOfStartDayChange();
      break;
    case kPickWeekdays: S_StartDayOfWeek = Index + 1; break;
    case kPickSchedule: S_SchedulePeriod = Index; break;
    default: S_BackupCount = Index; break;
  }
  edit->setFocus();
}

// --- OK ------------------------------------------------------------------------------------

void TInitForm::OkBtnClick(QObject*) {
  // The name is trimmed for this test only; ApplyDisplaySettings stores it as typed, including any
  // outer spaces. A refusal keeps the dialog open and returns to the tab with the name field.
  if (TrimSpaces(UserNameEdit->text()).isEmpty()) {
    ShowInfoMessage(QStringLiteral("利用者名を入力してください。"), ProgramTitle);
    PageControl1->setCurrentIndex(0);
    UserNameEdit->setFocus();
    return;
  }
  const bool h = ViewHLineCheckBox->isChecked();
  const bool v = ViewVLineCheckBox->isChecked();
  const int viewLineMode = h && v ? 3 : h ? 1 : v ? 2 : 0;
  // PickIndex gives -1 for an unknown text; here that becomes 0, and so it does for the backup
  // count.
  const int schedulePeriod = std::clamp(PickIndex(kPickSchedule, SchedulePeriodEdit->text()), 0, 10);
  const int backupCount = std::max(0, PickIndex(kPickBackups, BackupCountEdit->text()));

  // Belongs to the user's own file, not to the data set. It is written before the test for
  // changes, so it is kept even when nothing else differs and the dialog returns mrCancel.
  IniWriteInteger(nk::UserIniFileName(), QStringLiteral("FORM"), QStringLiteral("StartPanel"), StartPanelGroup->ItemIndex());

  // Both steps must run, so their results are stored first; joining the calls with || would skip
  // the calendar step whenever a display setting had changed.
  const bool displayChanged = ApplyDisplaySettings(viewLineMode, schedulePeriod, backupCount);
  const bool calendarChanged = ApplyCalendarSettings();
  // No change ends like Cancel: the settings file is not written and DataChanged is left alone.
  if (!displayChanged && !calendarChanged) {
    done(mrCancel);
    return;
  }
  WriteSettings();
  DataChanged = true;
  done(mrOk);
}

// Returns false without side effects if every value equals the current one. Otherwise it stores
// them all, but repeats the costlier work, such as reordering notes or setting colours, only where
// its own setting differs.
bool TInitForm::ApplyDisplaySettings(int viewLineMode, int schedulePeriod, int backupCount) {
  const QString userName = UserNameEdit->text();
  const int notesOrder = NotesOrderGroup->ItemIndex();
  const int classOrder = GroupOrderGroup->ItemIndex();
  const int minusCheck = MinusCheckGroup->ItemIndex();
  const int colorPattern = ColorPatternGroup->ItemIndex();
  const int shutBtnColor = ShutBtnColorGroup->ItemIndex();
  const int printerType = PrinterTypeGroup->ItemIndex();
  // Clamped before the compare: a typed -3 over a stored 0 is no change, so no needless save
  // on close pushes an older automatic backup out.
  const int taxRate = std::max(0, TaxRateEdit->text().toInt());
  const int taxMode = TaxModeGroup->ItemIndex();
  // The group indexes are compared with the raw settings, so an outlying stored value counts as a
  // change: a ColorPattern of 5 is shown as item 1 and differs from it here.
  if (userName == DataUserName && viewLineMode == ViewLineMode && notesOrder == NotesOrder && classOrder == ClassOrder &&
      schedulePeriod == SchedulePeriod && minusCheck == MinusCheck && colorPattern == ColorPattern &&
      shutBtnColor == ShutBtnColor && backupCount == BackupCount && printerType == PrinterType && taxRate == TaxRate &&
      taxMode == TaxMode)
    return false;

  DataUserName = userName;
  ViewLineMode = viewLineMode;

  nk::DataToolCalls& data = nk::DataToolServices();
  // Both comparisons must come before the assignments below, after which the old values are gone.
  // The new orders are in place by the time the notes calls run.
  const bool notesChanged = notesOrder != NotesOrder;
  const bool classChanged = classOrder != ClassOrder;
  NotesOrder = notesOrder;
  ClassOrder = classOrder;
  if (notesChanged || classChanged) {
    // 0 stands for both lists, 1 for notes alone and 2 for groups alone.
    const int mode = notesChanged && classChanged ? 0 : notesChanged ? 1 : 2;
    data.NotesRemake(mode);
    data.NotesReorder(mode);
  }

  SchedulePeriod = schedulePeriod;
  MinusCheck = minusCheck;
  // 255 is red, as the red part sits in the lowest byte of the colour; 0 is black.
  MinusColor = MinusCheck == 0 ? TColor(255) : TColor(0);

  if (colorPattern != ColorPattern || shutBtnColor != ShutBtnColor) {
    ColorPattern = colorPattern;
    ShutBtnColor = shutBtnColor;
    SetColorScheme(ColorPattern, ShutBtnColor);
  }

  BackupCount = backupCount;
  PrinterType = printerType;
  TaxRate = taxRate;
  TaxMode = taxMode;
  // A calculator that already exists gets the new tax settings at once; with none there is nothing
  // to update.
  if (CalcPopup != nullptr) {
    CalcPopup->SetTaxRate(TaxRate);
    CalcPopup->SetTaxMode(TaxMode);
  }
  nk::MainFormServices().BaseViewDisp();
  return true;
}

// Stores the start of year, month and week and the rounding of amounts, then rebuilds what depends
// on them. Returns false before touching anything if all five values are unchanged.
bool TInitForm::ApplyCalendarSettings() {
  const QString monthOfStartDay = MonthOfStartDayGroup->ItemIndex() == 1 ? QStringLiteral("Next") : QStringLiteral("Current");
  const int decimalMode = DecimalModeGroup->ItemIndex();
  if (S_StartMonthOfYear == StartMonthOfYear && S_StartDayOfMonth == StartDayOfMonth &&
      S_StartDayOfWeek == StartDayOfWeek && monthOfStartDay == MonthOfStartDay && decimalMode == DecimalMode)
    return false;

  StartMonthOfYear = S_StartMonthOfYear;
  StartDayOfMonth = S_StartDayOfMonth;
  StartDayOfWeek = S_StartDayOfWeek;
  MonthOfStartDay = monthOfStartDay;
  const TDateTime today = nk::Today();
  // GetPeriodDate is given only a unit, an offset and a date, so the new start values must be
  // stored before these dates are computed. The current year start uses offset 0, the viewer's
  // limit offset 3.
  CurMonthStart = GetPeriodDate(duMonthly, 0, today);
  CurYearStart = GetPeriodDate(duYearly, 0, today);
  ViewerLimitDate = GetPeriodDate(duYearly, 3, today);
  // The viewer goes back to today, whatever date it showed before.
  ViewDate = today;

  // Lives until the function returns and so spans the whole rebuild, including the processEvents
  // call at the end, where waiting input would otherwise be handled in the middle of the work.
  nk::MainAndDialogDisabled disabled(this);
  // Only a new rounding mode calls for recomputing the stored amounts. SetRoundMode comes first so
  // that both remakes already use it, and the viewer is rebuilt after them from the new figures.
  if (decimalMode != DecimalMode) {
    DecimalMode = decimalMode;
    SetRoundMode(DecimalMode);
    nk::DataToolServices().TradeRemake();
    nk::DataToolServices().ActualRemake();
  }
  nk::MainFormServices().ViewerMake();
  nk::MainFormServices().BaseViewDisp();
  QApplication::processEvents();
  return true;
}

// Writes the complete set whichever value changed, taking it from the settings in memory, so both
// apply steps must be finished. The changes gather in the in-memory copy and reach the disk
// together in UpdateFile.
void TInitForm::WriteSettings() {
  nk::MemIniFile ini(nk::WorkSettingsFile());
  ini.WriteString(kSystem, QStringLiteral("UserName"), DataUserName);
  ini.WriteInteger(kSystem, QStringLiteral("StartMonthOfYear"), StartMonthOfYear);
  ini.WriteInteger(kSystem, QStringLiteral("StartDayOfMonth"), StartDayOfMonth);
  ini.WriteInteger(kSystem, QStringLiteral("StartDayOfWeek"), StartDayOfWeek);
  ini.WriteString(kSystem, QStringLiteral("MonthOfStartDay"), MonthOfStartDay);
  ini.WriteInteger(kSystem, QStringLiteral("ViewLineMode"), ViewLineMode);
  ini.WriteInteger(kSystem, QStringLiteral("NotesOrder"), NotesOrder);
  ini.WriteInteger(kSystem, QStringLiteral("ClassOrder"), ClassOrder);
  ini.WriteInteger(kSystem, QStringLiteral("SchedulePeriod"), SchedulePeriod);
  ini.WriteInteger(kSystem, QStringLiteral("MinusCheck"), MinusCheck);
  ini.WriteInteger(kSystem, QStringLiteral("ColorPattern"), ColorPattern);
  ini.WriteInteger(kSystem, QStringLiteral("ShutBtnColor"), ShutBtnColor);
  ini.WriteInteger(kSystem, QStringLiteral("BackupCount"), BackupCount);
  ini.WriteInteger(kSystem, QStringLiteral("PrinterType"), PrinterType);
  ini.WriteInteger(kSystem, QStringLiteral("TaxRate"), TaxRate);
  ini.WriteInteger(kSystem, QStringLiteral("TaxMode"), TaxMode);
  ini.WriteInteger(kSystem, QStringLiteral("DecimalMode"), DecimalMode);
  // A failed write keeps the old file; the settings in memory already hold the new values and
  // the data set is marked changed, so they are saved with it.
  ini.UpdateFile();
}

void TInitForm::HelpBtnClick(QObject*) {
  // The tab index is -1 when no tab is current; limiting it keeps the access inside the five
  // topics.
  const int page = std::clamp(PageControl1->currentIndex(), 0, 4);
  ExecuteHelpDisp(QLatin1String(kHelpTopics[page]), this);
}

// The dialog is deleted before the waiting events are handled, so these run without it. The result
// is mrOk only if a setting handled by the apply steps has changed.
int ExecuteInit() {
  auto* form = new TInitForm(MainForm);
  const int result = form->exec();
  delete form;
  QApplication::processEvents();
  return result;
}
