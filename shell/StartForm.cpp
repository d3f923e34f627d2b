/*
 * Shows the start panel and a step-by-step guide on one dialog, then opens an existing data set or
 * creates a new one. ExecuteStart builds the form and returns its result; FormShow picks the first
 * page from the start type and resets the fields. ShowPage keeps one page visible, and
 * NextBtnClick and PrevBtnClick find their place by asking ActivePage which one that is. The
 * guide's choices stay in the fields and the S_ members until CreateDataSet gathers them.
 * DataFileName and MTypeList are shared with the main program and changed while the panel is open.
 * Results pass through EndWith, which puts the currency list back unless the result is mrOk.
 */
#include "shell/StartForm.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QStorageInfo>
#include <QToolButton>

#include "controls/CompoEsCal.h"
#include "controls/CompoEsCalc.h"
#include "controls/CompoEsControls.h"
#include "controls/EditEs.h"
#include "controls/HelpDisp.h"
#include "controls/PopList.h"
#include "controls/ProgBar.h"
#include "controls/ShutGrid.h"
#include "data/CataloguePickLists.h"
#include "platform/EnterKey.h"
#include "platform/Exception.h"
#include "platform/IniFile.h"
#include "platform/MessageDlg.h"
#include "shell/DataToolCalls.h"
#include "shell/MainForm.h"
#include "shell/NewDataSet.h"
#include "store/Common.h"
#include "store/CommonIni.h"
#include "store/Data.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"

namespace {

// Modes.
constexpr int kStartFirstRun = 1;
// Start types other than 1 and 3 lead to the opening page Panel02. PrevBtnClick also compares with
// "less than" this value, so the numeric order matters as well as the distinct values.
constexpr int kStartNew = 3;

// Pick-list kinds of MakeFixedPickList.
constexpr int kPickMonths = 1;
constexpr int kPickDays = 2;
constexpr int kPickWeekdays = 4;

// Filter indexes of the open dialog.
constexpr int kFilterData = 1;
constexpr int kFilterOldVersions = 3;

// GetOpenFileName's result is compared with this text in OpenChosen, which treats a match like a
// cancelled choice and leaves the panel open.
const QString kOpenError = QStringLiteral("__OPENERROR");

// Layout (pixels at 96 dpi).
constexpr int kClientWidth = 560;
// The page ends at 350 and the button row runs from 362 to 388, inside the 400 pixel height. Pages
// and buttons are placed by fixed coordinates, so these values have to change together.
constexpr int kClientHeight = 400;
constexpr int kPageHeight = 350;
constexpr int kButtonTop = 362;
constexpr int kButtonHeight = 26;
constexpr int kLabelLeft = 32;
constexpr int kFieldLeft = 200;
constexpr int kFieldHeight = 22;
constexpr int kCatColWidth = 272;

// The function-local static is built on first use, and the reference lets SetStartFormResponder
// replace the stored responder in place.
nk::StartFormResponder& Responder() {
  static nk::StartFormResponder responder;
  return responder;
}

QString ResourceFile() { return nk::ResolveFileCase(ResourcePath + QStringLiteral("RESOURCE.BTF")); }

QLabel* MakeLabel(const QString& text, QWidget* parent, int x, int y, int w, int h = kFieldHeight) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(x, y, w, h);
  return label;
}

// A page's header: the title in bold and a rule below it.
void MakeHeader(const QString& text, QWidget* page) {
  QLabel* title = MakeLabel(text, page, 16, 12, kClientWidth - 32, 24);
  QFont font = title->font();
  font.setBold(true);
  font.setPixelSize(16);
  title->setFont(font);
  auto* rule = new QFrame(page);
  rule->setFrameShape(QFrame::HLine);
  rule->setFrameShadow(QFrame::Sunken);
  rule->setGeometry(16, 40, kClientWidth - 32, 2);
}

QLabel* MakeText(const QString& text, QWidget* page, int y, int h) {
  QLabel* label = MakeLabel(text, page, 24, y, kClientWidth - 48, h);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

TShortHelpBtn* MakeHelp(QWidget* page, int x, int y, const QStringList& lines) {
  auto* help = new TShortHelpBtn(page);
  // (22 - 16) / 2 = 3, which centres a button 16 pixels high on a field row 22 pixels high.
  help->move(x, y + (kFieldHeight - 16) / 2);
  help->SetHelpItems(lines);
  return help;
}

TEditEs* MakeEdit(QWidget* page, int x, int y, int w) {
  auto* edit = new TEditEs(page);
  edit->setGeometry(x, y, w, kFieldHeight);
  return edit;
}

QPushButton* MakeButton(const QString& text, QWidget* parent, int x, int y, int w, int h) {
  auto* button = new QPushButton(text, parent);
  button->setGeometry(x, y, w, h);
  // Enter on the button presses it; Enter in a field moves to the next field and presses no button.
  nk::PressOnEnter(button);
  return button;
}

// The picture of the opening pages; where the installation has none, a plain panel with the
// program's name keeps the layout.
QLabel* MakeStartPicture(QWidget* page) {
  auto* picture = new QLabel(page);
  picture->setGeometry(16, 16, 180, kPageHeight - 32);
  QImage image(nk::ResolveFileCase(ResourcePath + QStringLiteral("Image_Start0.Bmp")));
  if (image.isNull()) {
    // The substitute has the label's own size, 180 by 318, so the scaling below leaves its
    // proportions alone.
    image = QImage(picture->size(), QImage::Format_RGB32);
    image.fill(QColor(232, 240, 250));
    // The painter lives only in this block, so it has finished with the image before the image is
    // turned into a pixmap.
    QPainter painter(&image);
    QFont font = page->font();
    font.setPixelSize(28);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(40, 80, 140));
    painter.drawText(image.rect(), Qt::AlignCenter, ProgramTitle);
  }
  picture->setPixmap(QPixmap::fromImage(image).scaled(picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  picture->setAlignment(Qt::AlignCenter);
  return picture;
}

// The text of pick-list line `index` of `kind`: its first TAB field.
QString PickText(int kind, int index) {
  // `index` counts from 0. An index outside the list gives an empty string, which PopupSelected
  // takes as "nothing chosen".
  QStringList list;
  MakeFixedPickList(list, kind, QChar(u' '));
  if (index < 0 || index >= list.size()) return QString();
  return GetTabField(list.at(index), 1);
}

// Runs a button's handler. An error that escapes it (a table that could not be written) is
// shown and the panel stays where it was.
void Guarded(const std::function<void()>& handler) { nk::RunGuarded(handler); }

// Closes the progress window however the block is left.
class ProgBarScope {
 public:
  // The constructor opens the window and sets its text; the destructor closes it, so an error
  // thrown by the work in between cannot leave it open.
  ProgBarScope(QWidget* form, const QString& caption, const QString& text) {
    ProgBarOpen(form, caption, 1, 0, false);
    ProgBarStep(text, 0, false);
  }
  ~ProgBarScope() { ProgBarClose(); }
  ProgBarScope(const ProgBarScope&) = delete;
  ProgBarScope& operator=(const ProgBarScope&) = delete;
};

// Disables a window for the life of the object, also when an error passes.
class DisabledScope {
 public:
  // The destructor enables the window whatever its state was before, so a nested scope on the same
  // window would enable it too early. The window must outlive the scope.
  explicit DisabledScope(QWidget* window) : window_(window) { window_->setEnabled(false); }
  ~DisabledScope() { window_->setEnabled(true); }
  DisabledScope(const DisabledScope&) = delete;
  DisabledScope& operator=(const DisabledScope&) = delete;

 private:
  QWidget* window_;
};

}  // namespace

// ---------------------------------------------------------------------------------------------

namespace nk {

// Storing an empty responder returns ExecuteStart to its ordinary modal run.
void SetStartFormResponder(StartFormResponder responder) { Responder() = std::move(responder); }

// Builds the two ways to name a period that crosses a month end. With today 10 May and dayOfMonth
// 25, the period runs from 5/25 to the day before 6/25, so the texts offer "5/25～6/24" as month 5
// or as month 6. The first item names the current month and the second the next one, and
// CreateDataSet relies on that order.
QStringList MonthDisplayChoices(TDateTime today, int dayOfMonth) {
  int year = 0, month = 0, day = 0;
  DecodeDate(today, year, month, day);
  const TDateTime first = MonthDayDate(year, month, dayOfMonth, true);
  // In December month + 1 is 13, so MonthDayDate has to accept a month past the end of the year.
  const TDateTime last = MonthDayDate(year, month + 1, dayOfMonth, true) - 1;
  const QString span = FormatDateTime(u"m/d", first) + QStringLiteral("～") + FormatDateTime(u"m/d", last) +
                       QStringLiteral(" を ");
  const QString thisMonth = FormatDateTime(u"m", today);
  // Counting from the 1st keeps a day such as the 31st out of the step to a shorter month;
  // IncMonth carries December into January.
  const QString nextMonth = FormatDateTime(u"m", IncMonth(EncodeDate(year, month, 1), 1));
  return {span + thisMonth + QStringLiteral("月分として表示"), span + nextMonth + QStringLiteral("月分として表示")};
}

QToolButton* MakePickButton(QWidget* page, int x, int y, int picture) {
  auto* button = new QToolButton(page);
  button->setGeometry(x, y, 20, kFieldHeight);
  // The button takes no focus, so a click leaves the cursor in the field beside it.
  button->setFocusPolicy(Qt::NoFocus);
  // `picture` indexes both the glyph table and the three substitute texts below, so it must be 0,
  // 1 or 2.
  const QImage& glyph = PopupButtonBmp[static_cast<size_t>(picture)];
  if (!glyph.isNull()) {
    button->setIcon(QPixmap::fromImage(glyph));
  } else {
    static const char16_t* const kTexts[] = {u"▼", u"…", u"…"};
    button->setText(QString::fromUtf16(kTexts[picture]));
  }
  return button;
}

QString OtherDataStartFolder() {
  const QString data = UserPath + QStringLiteral("Data/");
  // The Data folder is offered only if it exists as a folder; otherwise the dialog starts in the
  // root folder.
  return QFileInfo(data).isDir() ? data : RootPath;
}

QString ConvertStartFolder() {
  // The root of the drive on the original system: here the root of the file system that holds
  // the root folder.
  const QStorageInfo storage(RootPath);
  // An invalid storage falls back to "/". The result ends in one added slash where it had none:
  // "/mnt/disk" becomes "/mnt/disk/", while "/" stays as it is.
  QString root = storage.isValid() ? storage.rootPath() : QStringLiteral("/");
  if (!root.endsWith(QLatin1Char('/'))) root += QLatin1Char('/');
  return root;
}

}  // namespace nk

// ---------------------------------------------------------------------------------------------

TStartForm::TStartForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("StartForm"));
  setWindowTitle(ProgramTitle);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // The size is fixed because the children are placed by coordinates, without a layout that could
  // follow a resize.
  setFixedSize(kClientWidth, kClientHeight);
  // The program's dialog font: proportional, so that dates and amounts read like the rest of
  // the fields' text rather than in the fixed-pitch Latin of a grid font.
  QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
  font.setPixelSize(12);
  setFont(font);
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::white);
  setPalette(palette);

  CatList.KeyPos = 3;
  CatList.KeyLen = 8;

  // The pages must exist before FormCreate runs, since it sets up CatFrame, which BuildGuidePages
  // makes.
  BuildOpeningPages();
  BuildGuidePages();
  BuildButtons();
  FormCreate(this);
}

TStartForm::~TStartForm() { FormDestroy(this); }

// Both opening pages cover the same rectangle, and ShowPage decides which one is seen. Opening and
// converting run through Guarded because they load files; the buttons for new data only change the
// page.
void TStartForm::BuildOpeningPages() {
  Panel01 = new QWidget(this);
  Panel01->setObjectName(QStringLiteral("Panel01"));
  Panel01->setGeometry(0, 0, kClientWidth, kPageHeight);
  MakeStartPicture(Panel01);
  NewDBBtn0 = MakeButton(QStringLiteral("新しいデータを作成する"), Panel01, 240, 110, 280, 40);
  ConvertBtn0 = MakeButton(QStringLiteral("旧バージョンのデータを変換する"), Panel01, 240, 180, 280, 40);

  Panel02 = new QWidget(this);
  Panel02->setObjectName(QStringLiteral("Panel02"));
  Panel02->setGeometry(0, 0, kClientWidth, kPageHeight);
  MakeStartPicture(Panel02);
  CurrentDBBtn = MakeButton(QStringLiteral("前回使用したデータを開く"), Panel02, 240, 40, 280, 40);
  OtherBDBtn = MakeButton(QStringLiteral("他のデータを開く"), Panel02, 240, 100, 280, 40);
  NewDBBtn = MakeButton(QStringLiteral("新しいデータを作成する"), Panel02, 240, 160, 280, 40);
  ConvertBtn = MakeButton(QStringLiteral("旧バージョンのデータを変換する"), Panel02, 240, 220, 280, 40);
  StartPanelCheckBox = new TCheckBoxEs(Panel02);
  StartPanelCheckBox->setText(QStringLiteral("起動時にこのスタートパネルを表示"));
  StartPanelCheckBox->setGeometry(240, 290, 300, 22);

  connect(NewDBBtn0, &QPushButton::clicked, this, [this] { NewDBBtnClick(NewDBBtn0); });
  connect(NewDBBtn, &QPushButton::clicked, this, [this] { NewDBBtnClick(NewDBBtn); });
  connect(ConvertBtn0, &QPushButton::clicked, this, [this] { Guarded([this] { ConvertBtnClick(ConvertBtn0); }); });
  connect(ConvertBtn, &QPushButton::clicked, this, [this] { Guarded([this] { ConvertBtnClick(ConvertBtn); }); });
  connect(OtherBDBtn, &QPushButton::clicked, this, [this] { Guarded([this] { OtherBDBtnClick(OtherBDBtn); }); });
  connect(CurrentDBBtn, &QPushButton::clicked, this, [this] { Guarded([this] { CurrentDBBtnClick(CurrentDBBtn); }); });
  // Connected to clicked, which setChecked does not emit, so ticking the box in FormShow does not
  // write the setting.
  connect(StartPanelCheckBox, &QCheckBox::clicked, this, [this] { StartPanelCheckBoxClick(StartPanelCheckBox); });
}

void TStartForm::BuildGuidePages() {
  // Introduction.
  Panel03 = new QWidget(this);
  Panel03->setObjectName(QStringLiteral("Panel03"));
  Panel03->setGeometry(0, 0, kClientWidth, kPageHeight);
  MakeHeader(QStringLiteral("データの基本設定"), Panel03);
  MakeText(QStringLiteral("データを作成するために必要な基本設定を行います..."), Panel03, 64, 80);

  // Calendar and user.
  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setGeometry(0, 0, kClientWidth, kPageHeight);
  MakeHeader(QStringLiteral("初期設定"), Panel1);
  int y = 64;
  MakeLabel(QStringLiteral("データの利用者の名前"), Panel1, kLabelLeft, y, 160);
  UserNameEdit = MakeEdit(Panel1, kFieldLeft, y, 220);
  MakeHelp(Panel1, kFieldLeft + 230, y, {QStringLiteral("（必須）利用者の名前を入力します。"), QStringLiteral("後で変更もできます。")});
  y += 44;
  // `edit` and `button` are references to the members, so each call fills in the pair it is given.
  // The field is read-only: its text changes through the pick list, which keeps it in step with
  // the matching S_ member.
  const auto pickRow = [this](const QString& caption, int top, TEditEs*& edit, QToolButton*& button,
                              const QStringList& help) {
    MakeLabel(caption, Panel1, kLabelLeft, top, 160);
    edit = MakeEdit(Panel1, kFieldLeft, top, 100);
    edit->setReadOnly(true);
    button = nk::MakePickButton(Panel1, kFieldLeft + 100, top, 0);
    MakeHelp(Panel1, kFieldLeft + 130, top, help);
  };
  pickRow(QStringLiteral("年の初めの月"), y, StartMonthOfYearEdit, StartMonthOfYearBtn,
          {QStringLiteral("このままでも構いません。後で変更できます。"), QStringLiteral("マネービュアーで表示単位を「月別」にしたときの、"),
           QStringLiteral("年の始まりの月です。"), QStringLiteral("例えば「４月」にすると、マネービュアー上では"),
           QStringLiteral("「４月」から「３月」が一年という単位になります。"), QStringLiteral("年間集計はこの単位で行われます。")});
  y += 32;
  pickRow(QStringLiteral("月の初めの日"), y, StartDayOfMonthEdit, StartDayOfMonthBtn,
          {QStringLiteral("このままでも構いません。後で変更できます。"), QStringLiteral("月の初め日を自由に指定できます。"),
           QStringLiteral("例えば「２５日」にするとマネービュアーでは"), QStringLiteral("「２５日」から「翌月の２４日」が一ヶ月という"),
           QStringLiteral("単位になります。月間の集計はこの単位で行"), QStringLiteral("われます。")});
  y += 32;
  pickRow(QStringLiteral("週の初めの曜日"), y, StartDayOfWeekEdit, StartDayOfWeekBtn,
          {QStringLiteral("週の始めの曜日を自由に指定できます。    "), QStringLiteral("例えば「月曜日」にすると、ﾏﾈｰﾋﾞｭｱｰ上では"),
           QStringLiteral("「月曜日」から「日曜日」が一週間という単位に"), QStringLiteral("なります。週間の集計はこの単位で行われます。")});
  y += 44;
  MonthOfStartDayGroup = new TRadioGroupEs(Panel1);
  MonthOfStartDayGroup->setObjectName(QStringLiteral("MonthOfStartDayGroup"));
  MonthOfStartDayGroup->SetCaption(QStringLiteral("月の表示方法 :"));
  MonthOfStartDayGroup->setGeometry(kLabelLeft, y, kClientWidth - 2 * kLabelLeft, 76);
  // Two blank entries hold the places; MonthOfStartDayChange supplies the texts once the first day
  // of the month is something other than 1.
  MonthOfStartDayGroup->SetItems({QString(), QString()});
  MonthOfStartDayGroup->SetItemIndex(0);

  // First account.
  Panel2 = new QWidget(this);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  Panel2->setGeometry(0, 0, kClientWidth, kPageHeight);
  MakeHeader(QStringLiteral("資産アカウントの設定"), Panel2);
  MakeText(QStringLiteral("最低ひとつの資産口座が必要です。はじめに資産口座として現金口座を一つ登録します。"), Panel2, 56, 36);
  y = 104;
  MakeLabel(QStringLiteral("現金口座の名前"), Panel2, kLabelLeft, y, 160);
  NameEdit = MakeEdit(Panel2, kFieldLeft, y, 220);
  NameEdit->setMaxLength(20);
  // The short help names 「小口現金」 while the field starts as "財布" (FormShow): both are the
  // program's own texts and are kept as they stand.
  MakeHelp(Panel2, kFieldLeft + 230, y,
           {QStringLiteral("（必須）「小口現金」となっていますが、名前は自由に"), QStringLiteral("変更することができます。後で変更もできます。")});
  y += 34;
  MakeLabel(QStringLiteral("コメント"), Panel2, kLabelLeft, y, 160);
  CommentEdit = MakeEdit(Panel2, kFieldLeft, y, 220);
  MakeHelp(Panel2, kFieldLeft + 230, y, {QStringLiteral("単なるメモです。空欄でもOKです。")});
  y += 34;
  MakeLabel(QStringLiteral("開始日付"), Panel2, kLabelLeft, y, 160);
  DateEdit = MakeEdit(Panel2, kFieldLeft, y, 100);
  DateEdit->SetEditType(etDate);
  DateEdit->SetDisplayFormat(QStringLiteral("yyyy/mm/dd"));
  CalBtn = nk::MakePickButton(Panel2, kFieldLeft + 100, y, 1);
  MakeHelp(Panel2, kFieldLeft + 130, y,
           {QStringLiteral("（必須）この口座が使える日を入力します。"), QStringLiteral("日付横のカレンダーからも選べます。"),
            QStringLiteral("この口座の入出金データを入力するときに、"), QStringLiteral("開始日付より古い日付のデータは入力できま"),
            QStringLiteral("せん。後で変更もできます。")});
  y += 34;
  MakeLabel(QStringLiteral("開始残高"), Panel2, kLabelLeft, y, 160);
  CarryEdit = MakeEdit(Panel2, kFieldLeft, y, 140);
  CarryEdit->SetEditType(etNum);
  CarryEdit->setMaxLength(15);
  CalcBtn = nk::MakePickButton(Panel2, kFieldLeft + 140, y, 2);
  MakeHelp(Panel2, kFieldLeft + 170, y, {QStringLiteral("開始日付の開始残高を入力します。"), QStringLiteral("空欄でもOKです。後で変更できます。")});
  y += 34;
  MakeLabel(QStringLiteral("通貨タイプ"), Panel2, kLabelLeft, y, 160);
  MTypeText = MakeLabel(QString(), Panel2, kFieldLeft, y, 220);
  MTypeText->setObjectName(QStringLiteral("MTypeText"));
  MTypeText->setFrameShape(QFrame::StyledPanel);
  MTypeText->setIndent(4);
  MakeHelp(Panel2, kFieldLeft + 230, y,
           {QStringLiteral("最初に設定する口座は日本円に固定されています。"), QStringLiteral("新規で作成した口座は外貨も指定できます。")});

  // Category template.
  Panel3 = new QWidget(this);
  Panel3->setObjectName(QStringLiteral("Panel3"));
  Panel3->setGeometry(0, 0, kClientWidth, kPageHeight);
  MakeHeader(QStringLiteral("カテゴリー（分類）の設定"), Panel3);
  MakeText(QStringLiteral("収入・支出のカテゴリー（分類）のひな形を設定します。適当なひな形を一つ選んでください。"), Panel3, 50, 34);
  MakeText(QStringLiteral("ひな形は後で自由に編集できます。"), Panel3, 84, 18);
  MakeLabel(QStringLiteral("カテゴリーのひな形 :"), Panel3, 16, 108, 200, 18);
  CatPtnListBox = new QListWidget(Panel3);
  CatPtnListBox->setObjectName(QStringLiteral("CatPtnListBox"));
  CatPtnListBox->setGeometry(16, 128, 220, 204);
  MakeLabel(QStringLiteral("カテゴリーの内容"), Panel3, 252, 108, 200, 18);
  CatFrame = new TShutGridFrame(Panel3);
  CatFrame->setObjectName(QStringLiteral("CatFrame"));
  CatFrame->move(252, 128);

  // The Down key, a double click and the button all end in PopupBtnClick, which tells the three
  // fields apart by the sender. A further pick field needs an entry in PickField too, or its
  // sender is not recognised.
  const auto pickField = [this](TEditEs* edit, QToolButton* button) {
    edit->OnKeyDown = [this](QObject* s, int& key, TShiftState shift) { EditKeyDown(s, key, shift); };
    edit->OnExit = [this](QObject* s) { EditExit(s); };
    edit->OnDblClickEs = [this](QObject* s) { PopupBtnClick(s); };
    connect(button, &QToolButton::clicked, this, [this, button] { PopupBtnClick(button); });
  };
  pickField(StartMonthOfYearEdit, StartMonthOfYearBtn);
  pickField(StartDayOfMonthEdit, StartDayOfMonthBtn);
  pickField(StartDayOfWeekEdit, StartDayOfWeekBtn);
  for (TEditEs* edit : {DateEdit, CarryEdit}) {
    edit->OnKeyDown = [this](QObject* s, int& key, TShiftState shift) { EditKeyDown(s, key, shift); };
    edit->OnExit = [this](QObject* s) { EditExit(s); };
  }
  DateEdit->OnDblClickEs = [this](QObject* s) { CalBtnClick(s); };
  CarryEdit->OnDblClickEs = [this](QObject* s) { CalcBtnClick(s); };
  connect(CalBtn, &QToolButton::clicked, this, [this] { CalBtnClick(CalBtn); });
  connect(CalcBtn, &QToolButton::clicked, this, [this] { CalcBtnClick(CalcBtn); });
  MonthOfStartDayGroup->OnClick = [](QObject*) {};
  // The signal covers mouse and arrow keys alike, so the category preview follows the selection.
  connect(CatPtnListBox, &QListWidget::currentRowChanged, this, [this] { CatPtnListBoxClick(CatPtnListBox); });
  // The list has no key hook like the OnKeyDown of the edit fields, so Enter is caught in
  // eventFilter.
  CatPtnListBox->installEventFilter(this);
}

void TStartForm::BuildButtons() {
  HelpBtn = MakeButton(QStringLiteral("ヘルプ"), this, 16, kButtonTop, 88, kButtonHeight);
  // The three buttons stand 96 pixels apart, 88 for the button and 8 for the gap: at 256, 352 and
  // 448 on the 560 pixel form.
  PrevBtn = MakeButton(QStringLiteral("戻る"), this, kClientWidth - 3 * 96 - 16, kButtonTop, 88, kButtonHeight);
  NextBtn = MakeButton(QStringLiteral("次へ"), this, kClientWidth - 2 * 96 - 16, kButtonTop, 88, kButtonHeight);
  CancelBtn = MakeButton(QStringLiteral("キャンセル"), this, kClientWidth - 96 - 16, kButtonTop, 88, kButtonHeight);
  HelpBtn->setEnabled(false);
  connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpBtnClick(HelpBtn); });
  connect(PrevBtn, &QPushButton::clicked, this, [this] { PrevBtnClick(PrevBtn); });
  connect(NextBtn, &QPushButton::clicked, this, [this] { Guarded([this] { NextBtnClick(NextBtn); }); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { EndWith(mrCancel); });
}

// ---------------------------------------------------------------------------------------------

void TStartForm::FormCreate(QObject*) {
  CatFrame->GridName = QStringLiteral("CatGrid");
  CatFrame->TitleList = {QStringLiteral("カテゴリー")};
  CatFrame->Grid->SetColCount(1);
  CatFrame->Grid->SetColWidths(0, kCatColWidth);
  CatFrame->DblClickEnabled = true;
  CatFrame->SelectShow = false;
  CatFrame->Selectable = false;
  // The frame keeps a pointer to FCatLines. New contents are therefore shown by assigning to that
  // same member and calling FrameInit again, as CatPtnListBoxClick does.
  CatFrame->List = &FCatLines;
  CatFrame->FrameInit(10);
}

// Members are destroyed before QWidget's destructor deletes the child widgets, so CatFrame
// outlives FCatLines for a moment. Clearing the pointer first keeps it from referring to a
// destroyed list.
void TStartForm::FormDestroy(QObject*) { CatFrame->List = nullptr; }

// Tests isHidden rather than isVisible, because isVisible is false for every child while the form
// itself is not on screen, as when a responder drives it. The null result means that no page has
// been chosen yet.
QWidget* TStartForm::ActivePage() const {
  for (QWidget* page : {Panel01, Panel02, Panel03, Panel1, Panel2, Panel3})
    if (!page->isHidden()) return page;
  return nullptr;
}

// Page visibility is the only record of where the guide stands, so pages must be switched here and
// not shown or hidden one by one. The caption of Next and the enabled state of Back are left to
// the callers.
void TStartForm::ShowPage(QWidget* page) {
  for (QWidget* p : {Panel01, Panel02, Panel03, Panel1, Panel2, Panel3}) p->setVisible(p == page);
  // The opening pages offer their own buttons; Back and Next belong to the guide.
  const bool guide = page != Panel01 && page != Panel02;
  PrevBtn->setVisible(guide);
  NextBtn->setVisible(guide);
}

void TStartForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous events come from the window system, for example on restoring a minimised window.
  // Together with FShown this keeps FormShow from running twice and wiping what has been typed.
  if (event->spontaneous() || FShown) return;
  PlaceOnMainWindowMonitor();
  FormShow(this);
}

void TStartForm::PlaceOnMainWindowMonitor() {
  int x = 0, y = 0;
  nk::MainWindowCentre(x, y);
  SelectMonitor(x, y);
  TRect area;
  GetWorkArea(area);
  // Half the spare room goes on each side. In a work area of 1920 by 1040 starting at 0,0 the 560
  // by 400 form lands at 680,320.
  move(area.Left + (area.Width() - width()) / 2, area.Top + (area.Height() - height()) / 2);
}

// Brings the form to its starting state and must run before any choice is made. It is reached from
// showEvent, or directly from ExecuteStart when a responder is set.
void TStartForm::FormShow(QObject*) {
  FShown = true;
  // Kept before the branches below clear DataFileName, because CurrentDBBtnClick needs the
  // previous path. The New command leaves DataFileName as it is, so cancelling it does not lose
  // the open data set's name.
  CDataFile = DataFileName;
  if (FStartType == kStartFirstRun) {
    ShowPage(Panel01);
    DataFileName.clear();
    NewDBBtn0->setFocus();
  } else if (FStartType == kStartNew) {
    ShowPage(Panel03);
    PrevBtn->setEnabled(false);
    NextBtn->setFocus();
  } else {
    ShowPage(Panel02);
    // The button is offered only while the last file still exists as a regular file; focus
    // otherwise goes to the button for other data.
    CurrentDBBtn->setEnabled(!CDataFile.isEmpty() && QFileInfo(CDataFile).isFile());
    // The panel is shown at a normal start only while it is asked for.
    StartPanelCheckBox->setChecked(true);
    DataFileName.clear();
    (CurrentDBBtn->isEnabled() ? CurrentDBBtn : OtherBDBtn)->setFocus();
  }

  // Templates and the currencies a new data set starts with.
  const QString resource = ResourceFile();
  QStringList names;
  ReadIniList(resource, QStringLiteral("CATEGORY"), names, 1);
  // Signals are held back while the list is refilled, so that CatPtnListBoxClick does not run on a
  // half-filled list. The first template is chosen explicitly further down.
  CatPtnListBox->blockSignals(true);
  CatPtnListBox->clear();
  CatPtnListBox->addItems(names);
  CatPtnListBox->blockSignals(false);
  if (MTypeList != nullptr) {
    // The shared currency list is overwritten with the resource file's list, so its lines are
    // saved first. FMTypesReplaced records that EndWith still owes their return. This has to come
    // before MTypeText is filled, which looks the base currency up in the new list.
    FKeptMTypes = MTypeList->Lines();
    FMTypesReplaced = true;
    ReadIniList(resource, QStringLiteral("MTYPE"), *MTypeList, 0);
  }

  // Defaults.
  S_StartMonthOfYear = 4;
  S_StartDayOfMonth = 1;
  S_StartDayOfWeek = 2;
  StartMonthOfYearEdit->setText(PickText(kPickMonths, S_StartMonthOfYear - 1));
  StartDayOfMonthEdit->setText(PickText(kPickDays, S_StartDayOfMonth - 1));
  StartDayOfWeekEdit->setText(PickText(kPickWeekdays, S_StartDayOfWeek - 1));
  UserNameEdit->clear();
  MonthOfStartDayGroup->SetItemIndex(0);
  NameEdit->setText(QStringLiteral("財布"));
  CommentEdit->clear();
  MTypeText->setText(MTypeList != nullptr ? MTypeList->FieldOfKey(BaseMTypeKey, 2) : QString());
  CarryEdit->SetDecimal(static_cast<uint8_t>(BaseMTypeDecimals));
  CarryEdit->SetLargeDecimal(static_cast<uint8_t>(BaseMTypeDecimals));
  int year = 0, month = 0, day = 0;
  nk::DecodeDate(nk::Today(), year, month, day);
  // The account starts on the first of the current month: on 17 May the field shows 1 May.
  DateEdit->SetAsDateTime(nk::EncodeDate(year, month, 1));
  CarryEdit->clear();
  // -1 matches no row, so the first template is read even if row 0 was current before.
  // setCurrentRow may already have called the handler through the signal; the direct call then
  // finds the same index and returns at once.
  CatPtnIndex = -1;
  if (CatPtnListBox->count() > 0) {
    CatPtnListBox->setCurrentRow(0);
    CatPtnListBoxClick(CatPtnListBox);
  }
  MonthOfStartDayChange();
}

// --- Opening choices ---------------------------------------------------------------------

void TStartForm::NewDBBtnClick(QObject*) {
  ShowPage(Panel03);
  // The guide was entered from an opening page here, so Back has somewhere to go, unlike at the
  // start of the New command.
  PrevBtn->setEnabled(true);
  NextBtn->setFocus();
}

void TStartForm::CurrentDBBtnClick(QObject*) {
  // FormShow cleared DataFileName, so the remembered path is put back before loading.
  DataFileName = CDataFile;
  DataForm->NKDataLoad(DataFileName);
  // A failed open has emptied DataFileName: the main window then shows no data set.
  EndWith(mrOk);
}

void TStartForm::OtherBDBtnClick(QObject*) { OpenChosen(kFilterData, nk::OtherDataStartFolder()); }

void TStartForm::ConvertBtnClick(QObject*) { OpenChosen(kFilterOldVersions, nk::ConvertStartFolder()); }

// Returns without ending the dialog when nothing usable was chosen or the load failed, so the user
// can try another button.
void TStartForm::OpenChosen(int filterIndex, const QString& startFolder) {
  QString chosen;
  {
    // Blocks the panel while the file dialog is open. The scope ends before loading, so the panel
    // can be used again if the load fails.
    DisabledScope disabled(this);
    chosen = DataForm->GetOpenFileName(QString(), startFolder, filterIndex);
  }
  if (chosen.isEmpty() || chosen == kOpenError || !QFileInfo(chosen).isFile()) return;
  // The load works on a copy because NKDataLoad can change the name it is given; DataFileName is
  // assigned here only after success.
  QString file = chosen;
  if (!DataForm->NKDataLoad(file)) return;
  DataFileName = file;
  EndWith(mrOk);
}

void TStartForm::StartPanelCheckBoxClick(QObject*) {
  // The stored value is inverted: 0 means show the panel and 1 means leave it out.
  IniWriteInteger(nk::UserIniFileName(), QStringLiteral("FORM"), QStringLiteral("StartPanel"),
                  StartPanelCheckBox->isChecked() ? 0 : 1);
}

// --- The guide -----------------------------------------------------------------------------

void TStartForm::NextBtnClick(QObject*) {
  // Each branch checks its own page before moving on. A failed check shows the message, puts the
  // focus in the field to correct where there is one, and leaves the page in place.
  QWidget* page = ActivePage();
  if (page == Panel03) {
    if (!TemplatesFileWhole()) return;
    ShowPage(Panel1);
    PrevBtn->setEnabled(true);
    // Brings the display choices in line with the current first day of the month before the page
    // is used.
    MonthOfStartDayChange();
    UserNameEdit->setFocus();
  } else if (page == Panel1) {
    const nk::GuideCheck check = nk::CheckUserPage(UserNameEdit->text());
    if (!check.Ok()) {
      ShowInfoMessage(check.Message, ProgramTitle);
      UserNameEdit->setFocus();
      return;
    }
    ShowPage(Panel2);
    NameEdit->setFocus();
  } else if (page == Panel2) {
    const nk::GuideCheck check = nk::CheckAccountPage(NameEdit->text(), DateEdit->text());
    if (!check.Ok()) {
      ShowInfoMessage(check.Message, ProgramTitle);
      (check.Field == nk::GuideField::CashName ? NameEdit : DateEdit)->setFocus();
      return;
    }
    ShowPage(Panel3);
    // On the last page Next creates the data set, so its caption changes; PrevBtnClick must change
    // it back on leaving the page.
    NextBtn->setText(QStringLiteral("完了"));
    CatPtnListBox->setFocus();
  } else if (page == Panel3) {
    // Read again: the file may have been damaged while the guide was open.
    if (!TemplatesFileWhole()) return;
    CreateDataSet();
  }
}

// An empty message from CheckTemplatesFile means the file passed. Otherwise the message is shown
// here, and the caller only has to stop.
bool TStartForm::TemplatesFileWhole() {
  const QString message = nk::CheckTemplatesFile(ResourceFile());
  if (message.isEmpty()) return true;
  ShowInfoMessage(message, ProgramTitle);
  return false;
}

// Goes back without checking the fields, so unfinished entries are kept and checked again on the
// way forward.
void TStartForm::PrevBtnClick(QObject*) {
  QWidget* page = ActivePage();
  if (page == Panel03) {
    if (FStartType == kStartNew) return;  // the guide of the New command starts here
    ShowPage(FStartType == kStartFirstRun ? Panel01 : Panel02);
    (FStartType == kStartFirstRun ? NewDBBtn0 : NewDBBtn)->setFocus();
  } else if (page == Panel1) {
    ShowPage(Panel03);
    // Start types 1 and 2 have an opening page to return to, so Back stays enabled; for type 3 the
    // introduction is the first page.
    PrevBtn->setEnabled(FStartType < kStartNew);
    NextBtn->setFocus();
  } else if (page == Panel2) {
    ShowPage(Panel1);
    MonthOfStartDayChange();
    UserNameEdit->setFocus();
  } else if (page == Panel3) {
    ShowPage(Panel2);
    NextBtn->setText(QStringLiteral("次へ"));
    NameEdit->setFocus();
  }
}

void TStartForm::MonthOfStartDayChange() {
  // A month that starts on the 1st lies within one calendar month, so there is nothing to choose.
  // The index returns to 0 so that an earlier choice of "next month" does not linger.
  if (S_StartDayOfMonth == 1) {
    MonthOfStartDayGroup->hide();
    MonthOfStartDayGroup->SetItemIndex(0);
    return;
  }
  // The choice is read before SetItems replaces the texts and is set again afterwards; -1, no
  // selection, becomes 0.
  const int index = std::max(0, MonthOfStartDayGroup->ItemIndex());
  MonthOfStartDayGroup->SetItems(nk::MonthDisplayChoices(nk::Today(), S_StartDayOfMonth));
  MonthOfStartDayGroup->SetItemIndex(index);
  MonthOfStartDayGroup->show();
}

// --- Pick fields, calendar, calculator ----------------------------------------------------

TEditEs* TStartForm::PickField(QObject* Sender, int* kind) const {
  // Accepts either the field or its button as sender and gives back the field. `kind` may be null,
  // and it is left untouched when the sender belongs to none of the three.
  struct Pick {
    TEditEs* edit;
    QToolButton* button;
    int kind;
  };
  const Pick picks[] = {{StartMonthOfYearEdit, StartMonthOfYearBtn, kPickMonths},
                        {StartDayOfMonthEdit, StartDayOfMonthBtn, kPickDays},
                        {StartDayOfWeekEdit, StartDayOfWeekBtn, kPickWeekdays}};
  for (const Pick& p : picks) {
    if (Sender == p.edit || Sender == p.button) {
      if (kind != nullptr) *kind = p.kind;
      return p.edit;
    }
  }
  return nullptr;
}

void TStartForm::EditKeyDown(QObject* Sender, int& Key, TShiftState Shift) {
  // Down with Ctrl or Shift does not open a popup. Setting Key to 0 below marks the key as used
  // up.
  const bool plainDown = Key == Qt::Key_Down && (Shift & (ssCtrl | ssShift)) == 0;
  if (PickField(Sender, nullptr) != nullptr) {
    if (plainDown) {
      Key = 0;
      PopupBtnClick(Sender);
    } else if (Key == Qt::Key_Up || Key == Qt::Key_Left || Key == Qt::Key_Right || Key == Qt::Key_Down) {
      // The pick fields swallow the remaining arrow keys, including Down with Ctrl or Shift. In
      // the date and amount fields those keys keep their normal effect.
      Key = 0;
    }
  } else if (plainDown && Sender == DateEdit) {
    Key = 0;
    CalBtnClick(Sender);
  } else if (plainDown && Sender == CarryEdit) {
    Key = 0;
    CalcBtnClick(Sender);
  }
}

void TStartForm::EditExit(QObject* Sender) {
  // Only these two fields are checked on leaving; the first weekday has no bearing on the month
  // display.
  if (Sender == StartMonthOfYearEdit || Sender == StartDayOfMonthEdit) MonthOfStartDayChange();
  // The input method follows the focused widget here: leaving a field needs no switching off.
}

void TStartForm::PopupBtnClick(QObject* Sender) {
  int kind = 0;
  TEditEs* edit = PickField(Sender, &kind);
  if (edit == nullptr) return;
  const int current = kind == kPickMonths ? S_StartMonthOfYear : kind == kPickDays ? S_StartDayOfMonth : S_StartDayOfWeek;
  MakeFixedPickList(PopupItems, kind, QChar(u' '));
  QToolButton* button = edit == StartMonthOfYearEdit ? StartMonthOfYearBtn
                        : edit == StartDayOfMonthEdit ? StartDayOfMonthBtn
                                                      : StartDayOfWeekBtn;
  ExecutePopList(edit, PopupItems, current - 1, [this](QObject* s, int i) { PopupSelected(s, i); }, button, false);
}

void TStartForm::PopupSelected(QObject* Sender, int Index) {
  int kind = 0;
  TEditEs* edit = PickField(Sender, &kind);
  if (edit == nullptr) return;
  // The list is made again here: the shared choice list may have been refilled meanwhile.
  const QString text = PickText(kind, Index);
  if (text.isEmpty()) return;
  edit->setText(text);
  if (kind == kPickMonths) {
    S_StartMonthOfYear = Index + 1;
    MonthOfStartDayChange();
  } else if (kind == kPickDays) {
    S_StartDayOfMonth = Index + 1;
    MonthOfStartDayChange();
  } else {
    S_StartDayOfWeek = Index + 1;
  }
  edit->setFocus();
}

void TStartForm::CalBtnClick(QObject*) {
  TCalEs* calendar = CalendarPopup;
  // Stands in when there is no shared calendar. It is destroyed when this method returns, so
  // Execute must not return while the calendar is still in use.
  TCalEs local;
  if (calendar == nullptr) calendar = &local;
  calendar->Execute(this, DateEdit, [this](QObject* s, TDateTime v) { CalSelected(s, v); });
}

void TStartForm::CalSelected(QObject*, TDateTime V) {
  DateEdit->SetAsDateTime(V);
  DateEdit->setFocus();
  // The new date is selected as a whole, so typing replaces it.
  DateEdit->selectAll();
}

void TStartForm::CalcBtnClick(QObject*) {
  TCalcEs* calculator = CalcPopup;
  // The same arrangement as for the calendar: a local calculator serves only for the length of
  // this call.
  TCalcEs local;
  if (calculator == nullptr) calculator = &local;
  calculator->Execute(this, CarryEdit, [this](QObject* s, long double v) { Calcurated(s, v); });
}

void TStartForm::Calcurated(QObject*, long double V) {
  CarryEdit->SetAsFloat(V);
  CarryEdit->setFocus();
  CarryEdit->selectAll();
}

// --- Templates -----------------------------------------------------------------------------

void TStartForm::CatPtnListBoxClick(QObject*) {
  const int index = CatPtnListBox->currentRow();
  // Reading is skipped for a row already loaded, which also makes the doubled call from FormShow
  // harmless.
  if (index < 0 || index == CatPtnIndex) return;
  CatPtnIndex = index;
  // Rows count from 0 and sections from 1, so the first template comes from CATEGORY_1. The order
  // of the names under CATEGORY must therefore match the section numbers.
  ReadIniList(ResourceFile(), QStringLiteral("CATEGORY_%1").arg(index + 1), CatList, 0);
  // CatList is what CreateDataSet hands over; FCatLines is the copy of its lines that the frame
  // displays.
  FCatLines = CatList.Lines();
  CatFrame->FrameInit(10);
}

void TStartForm::CatPtnListBoxKeyPress(QObject*, QChar& Key) {
  if (Key != QChar(u'\r')) return;
  // A null key tells eventFilter that Enter was used. The focus is then on the Next button, where
  // another Enter presses it.
  Key = QChar();
  NextBtn->setFocus();
}

bool TStartForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == CatPtnListBox && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Key_Return is the main key and Key_Enter the one on the number pad; both are passed on as
    // '\r'.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      QChar k(u'\r');
      CatPtnListBoxKeyPress(CatPtnListBox, k);
      // True stops the event here, so the list itself never receives the Enter.
      return k.isNull();
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TStartForm::HelpBtnClick(QObject*) { ExecuteHelpDisp(QStringLiteral("h47"), this); }

// --- Creating the data set ------------------------------------------------------------------

void TStartForm::CreateDataSet() {
  // Collects the guide's entries, creates the data set, and then loads it into DataForm. An error
  // passes out to the Guarded call behind the Next button; both scopes undo themselves on the way
  // and the panel stays on its last page.
  nk::NewDataSetChoices choices;
  choices.UserName = UserNameEdit->text();
  choices.StartMonthOfYear = S_StartMonthOfYear;
  choices.StartDayOfMonth = S_StartDayOfMonth;
  choices.StartDayOfWeek = S_StartDayOfWeek;
  // Item 1 is the "next month" text. The test on the day makes the answer false for months that
  // start on the 1st, whatever the hidden group holds.
  choices.MonthOfStartDayNext = S_StartDayOfMonth != 1 && MonthOfStartDayGroup->ItemIndex() == 1;
  choices.CashName = NameEdit->text();
  choices.CashComment = CommentEdit->text();
  choices.StartDateText = DateEdit->text();
  choices.CarryText = CarryEdit->text();
  choices.BaseMTypeKey = BaseMTypeKey;
  {
    DisabledScope disabled(this);
    {
      ProgBarScope progress(this, QStringLiteral("処理中"), QStringLiteral("セットアップ中です。"));
      // The inner block closes the progress window before the new data is read. If creation
      // throws, FMTypesReplaced is still true, so a later cancel brings the old currencies back.
      nk::CreateNewDataSet(choices, CatList.Lines());
    }
    // The new currency list is the data set's own now.
    FMTypesReplaced = false;
    // The main window's data is read again from the new set before the panel ends.
    DataForm->InitRead();
    DataForm->BaseMTypeRead();
    DataForm->BaseBrandRead();
    DataForm->AccountRead();
    DataForm->CategoryRead();
    DataForm->BaseAccGraphRead();
    DataForm->ViewerMake(true);
    DataForm->DBTableExistCheck();
  }
  // Comes after the scope has enabled the form again, so the dialog does not close while disabled.
  EndWith(mrOk);
  QApplication::processEvents();
}

// --- Ending ----------------------------------------------------------------------------------

void TStartForm::EndWith(int result) {
  // The result is kept in a member because a responder run never calls exec, and ExecuteStart
  // reads it from there. FEnded tells ExecuteStart whether a responder has finished the panel.
  FModalResult = result;
  FEnded = true;
  // A data set opened here reads its own currencies; without one the list of the data set that
  // stays open comes back.
  if (result != mrOk && FMTypesReplaced && MTypeList != nullptr) MTypeList->Assign(FKeptMTypes);
  // Cleared so that a second call cannot assign the saved list again.
  FMTypesReplaced = false;
  done(result);
}

// QDialog calls this for Escape and for the window's close button, so those ways out restore the
// currencies just as the Cancel button does.
void TStartForm::reject() { EndWith(mrCancel); }

// ---------------------------------------------------------------------------------------------

int ExecuteStart(int StartType) {
  // With NK_NO_MODAL set to 1 and no responder, nobody could answer the dialog, so none is made:
  // New counts as cancelled, and other starts go on with no data set. A responder takes precedence
  // over the variable.
  const bool noModal = qEnvironmentVariable("NK_NO_MODAL") == QLatin1String("1");
  if (!Responder() && noModal) {
    if (StartType == kStartNew) return mrCancel;
    DataFileName.clear();
    return mrOk;
  }
  auto* form = new TStartForm(MainForm);
  form->SetStartType(StartType);
  if (Responder()) {
    // The form is never put on screen in this branch, so no showEvent comes and the starting state
    // has to be set up by hand.
    form->FormShow(form);
    Responder()(*form);
    // A responder that left the panel open cancels it.
    if (!form->Ended()) form->reject();
  } else {
    form->exec();
  }
  // Read before the form is deleted, as the result is stored in it.
  const int result = form->ModalResult();
  delete form;
  QApplication::processEvents();
  return result;
}
