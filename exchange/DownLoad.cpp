// TDownLoadForm: the form, its layout by register type, choosing a file, running its parser and
// loading DLFile.TXT into the review grid.
#include "exchange/DownLoad.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSet>

#include <algorithm>
#include <climits>
#include <functional>
#include <optional>
#include <vector>

#include "controls/EditGrid.h"
#include "controls/FileGrid.h"
#include "controls/HelpDisp.h"
#include "controls/ProgBar.h"
#include "controls/TStringListEs.h"
#include "data/Catalogue.h"
#include "data/Journal.h"
#include "data/SameLine.h"
#include "exchange/ActImportRows.h"
#include "exchange/AgurippaFile.h"
#include "exchange/AnserWebFile.h"
#include "exchange/DLFile.h"
#include "exchange/ExchangeCalls.h"
#include "exchange/ExchangeMarks.h"
#include "exchange/FrameWheel.h"
#include "exchange/HandheldFile.h"
#include "exchange/OfxFile.h"
#include "exchange/TitleBand.h"
#include "invest/InvestWidgets.h"
#include "platform/EnterKey.h"
#include "platform/MessageDlg.h"
#include "store/FuncsScreen.h"
#include "platform/PaintBox.h"
#include "platform/UrlOpen.h"
#include "store/Common.h"
#include "store/Data.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/TextFileLines.h"
#include "store/TypeDef.h"

namespace {

// Settings section that holds DownLoadPath and OutputPath; OpenBtnClick reads both keys,
// RememberFolder writes or deletes the first.
const QString kSystem = QStringLiteral("SYSTEM");
const QString kNoData = QStringLiteral("ファイルに有効なデータがありませんでした。");
// Units of a grid row's record, made wider for a longer row.
constexpr int kGridRecordSize = 1023;

// DefaultFolder and FolderOf both end in "/", so RememberFolder can compare their results as plain
// text; without the slash on one side the default folder would count as a different one.
QString DefaultFolder() { return UserPath + QStringLiteral("Output/"); }
QString FolderOf(const QString& path) { return QFileInfo(path).absolutePath() + QLatin1Char('/'); }

QPushButton* MakeButton(QWidget* parent, const QString& text, int w = 90) {
  auto* b = new QPushButton(text, parent);
  b->resize(w, 25);
  nk::PressOnEnter(b);
  return b;
}

QLabel* MarkLabel(QWidget* parent, nk::ExchangeMark mark) {
  auto* l = new QLabel(parent);
  l->setPixmap(QPixmap::fromImage(nk::ExchangeMarkImage(mark)));
  l->resize(16, 16);
  return l;
}

}  // namespace

// Source is taken from ActualListType once, here, so the form keeps one kind of import for its
// whole life. BuildControls must run before SetupByType, which sets texts and visibility on the
// controls it made.
TDownLoadForm::TDownLoadForm(QWidget* AOwner) : QDialog(AOwner), Source(ActualListType) {
  setWindowTitle(ProgramTitle);
  setObjectName(QStringLiteral("DownLoadForm"));
  AccList = std::make_unique<TStringListEs>();
  CatList = std::make_unique<TStringListEs>();
  for (TStringListEs* l : {AccList.get(), CatList.get()}) {
    l->KeyPos = 3;
    l->KeyLen = 8;
  }
  ReadConvertAccList(ConvertAccList);
  ReadConvertCatList(ConvertCatList);
  BuildControls();
  SetupByType();
  resize(nk::kDownLoadWidth, nk::kDownLoadHeight);
  setMinimumSize(nk::kDownLoadWidth / 2 + 100, nk::kDownLoadHeight / 2 + 60);
}

TDownLoadForm::~TDownLoadForm() = default;

TFileGrid* TDownLoadForm::Grid() const { return DownLoadFrame->Grid; }

// Makes the controls of all three kinds of import, whatever Source is; SetupByType then hides
// those the current kind does not use. Positions are not final here: LayoutControls sets them from
// the window's size.
void TDownLoadForm::BuildControls() {
  HeaderPanel = new QWidget(this);
  HeaderLabel = nk::FillTitleBand(HeaderPanel, QString(), 600);
  HeaderLabel->setObjectName(QStringLiteral("HeaderLabel"));

  Image1 = new QLabel(this);
  Image1->setPixmap(nk::InvestTitleMark());
  Image1->setGeometry(12, 40, 32, 32);
  FileTitleLabel = new QLabel(this);
  OpenBtn = MakeButton(this, QStringLiteral("ファイルの指定"), 120);
  OpenBtn->setObjectName(QStringLiteral("OpenBtn"));
  FileNameLabel = new QLabel(this);
  FileNameLabel->setObjectName(QStringLiteral("FileNameLabel"));
  QPalette fp = FileNameLabel->palette();
  fp.setColor(QPalette::WindowText, Qt::blue);
  FileNameLabel->setPalette(fp);
  NameTitleLabel1 = new QLabel(QStringLiteral("ﾃﾞｰﾀﾊﾞｰｼﾞｮﾝ："), this);
  NameLabel1 = new QLabel(this);
  NameLabel1->setObjectName(QStringLiteral("NameLabel1"));
  NameTitleLabel2 = new QLabel(QStringLiteral("ﾕｰｻﾞｰ名："), this);
  NameLabel2 = new QLabel(this);
  NameLabel2->setObjectName(QStringLiteral("NameLabel2"));
  NameTitleLabel1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  NameTitleLabel2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  AgurippaLabel = new QLabel(QStringLiteral("Agurippa電子明細対応サイトは"), this);
  AgurippaLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  AgurippaBtn = new QPushButton(QStringLiteral("こちら"), this);
  AgurippaBtn->setObjectName(QStringLiteral("AgurippaBtn"));
  AgurippaBtn->setFlat(true);
  nk::PressOnEnter(AgurippaBtn);
  // Link blue while it can be followed; disabled, the style's grey like any other control.
  QPalette lp = AgurippaBtn->palette();
  for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) lp.setColor(g, QPalette::ButtonText, Qt::blue);
  AgurippaBtn->setPalette(lp);
  QFont lf = AgurippaBtn->font();
  lf.setUnderline(true);
  AgurippaBtn->setFont(lf);
  AccCheckBox = new QCheckBox(QStringLiteral("電子明細ファイルの口座情報を表示する"), this);
  AccCheckBox->setObjectName(QStringLiteral("AccCheckBox"));

  CheckPaintBox = new TPaintBox(this);
  CheckPaintBox->setObjectName(QStringLiteral("CheckPaintBox"));
  DownLoadFrame = new TEditGridFrame(this);
  DownLoadFrame->setObjectName(QStringLiteral("DownLoadFrame"));
  Image2 = MarkLabel(this, nk::ExchangeMark::Stored);
  Image3 = MarkLabel(this, nk::ExchangeMark::ReadyRow);
  Image4 = MarkLabel(this, nk::ExchangeMark::Excluded);
  Label2 = new QLabel(QStringLiteral("：既に取り込まれた明細データ"), this);
  Label3 = new QLabel(QStringLiteral("：取り込む条件が整った明細データ"), this);
  Label4 = new QLabel(QStringLiteral("：取り込まない明細データ"), this);
  for (QLabel* l : {Label2, Label3, Label4}) l->adjustSize();
  Label1 = new QLabel(QStringLiteral("ノカルのカテゴリーとアカウントをあてはめてください。"
                                     "一度あてはめると、条件が同じデータには自動的にカテゴリーとアカウントが適用されます。"),
                      this);
  // One line between the legend and the bevel.
  QFont hf = Label1->font();
  hf.setPixelSize(11);
  Label1->setFont(hf);
  QPalette mp = Label1->palette();
  mp.setColor(QPalette::WindowText, QColor(128, 0, 0));
  Label1->setPalette(mp);
  Bevel = new QWidget(this);
  Bevel->setAutoFillBackground(true);
  QPalette bp = Bevel->palette();
  bp.setColor(QPalette::Window, QColor(160, 160, 160));
  Bevel->setPalette(bp);

  HelpBtn = MakeButton(this, QStringLiteral("ヘルプ"));
  CancelBtn = MakeButton(this, QStringLiteral("キャンセル"));
  AccessBtn = MakeButton(this, QStringLiteral("取り込み"));
  AccessBtn->setObjectName(QStringLiteral("AccessBtn"));
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));

  connect(OpenBtn, &QPushButton::clicked, this, [this] { OpenBtnClick(); });
  connect(AccessBtn, &QPushButton::clicked, this, [this] { AccessBtnClick(); });
  connect(AgurippaBtn, &QPushButton::clicked, this, [this] { AgurippaBtnClick(); });
  connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
  // The check box changes no row, so a repaint of the grid is enough.
  connect(AccCheckBox, &QCheckBox::toggled, this, [this] { Grid()->update(); });

  SetupGrid();
  // The filter lets this form see the cell editor's events before the editor handles them.
  DownLoadFrame->Edit->installEventFilter(this);
}

// Three layouts: handheld data, Source 4 (OFX and AnserWeb files), and otherwise Agurippa. What is
// hidden here also steers LayoutControls, which gives a hidden legend mark no room.
void TDownLoadForm::SetupByType() {
  const auto show = [](std::initializer_list<QWidget*> ws, bool on) {
    for (QWidget* w : ws) w->setVisible(on);
  };
  if (Handheld()) {
    HeaderLabel->setText(QStringLiteral("Palm版ミニノカルのデータをノカルに取り込む"));
    FileTitleLabel->setText(QStringLiteral("取り込みたいPalmデータファイルを指定してください。"));
    Label3->setText(QStringLiteral("：取り込む条件が整ったデータ"));
    Label4->setText(QStringLiteral("：取り込まないデータ"));
    show({Image2, Label2, AgurippaLabel, AgurippaBtn, AccCheckBox}, false);
    show({NameTitleLabel1, NameLabel1, NameTitleLabel2, NameLabel2}, true);
  } else if (Source == 4) {
    HeaderLabel->setText(QStringLiteral("ダウンロードした電子明細を取り込む"));
    FileTitleLabel->setText(QStringLiteral("取り込みたい電子明細ファイルを指定してください。"));
    show({AgurippaLabel, AgurippaBtn, NameTitleLabel1, NameLabel1, NameTitleLabel2, NameLabel2}, false);
    AccCheckBox->setVisible(true);
    AccCheckBox->setChecked(false);
  } else {
    HeaderLabel->setText(QStringLiteral("ダウンロードしたAgurippa電子明細を取り込む"));
    FileTitleLabel->setText(QStringLiteral("取り込みたいAgurippa電子明細ファイルを指定してください。"));
    show({AgurippaLabel, AgurippaBtn}, true);
    show({NameTitleLabel1, NameLabel1, NameTitleLabel2, NameLabel2, AccCheckBox}, false);
    const auto& page = nk::ExchangeServices().AgurippaPageAddress;
    // The link works only when an address service is set and gives a text; otherwise the button is
    // greyed and loses its hand cursor.
    AgurippaBtn->setEnabled(page && !page().isEmpty());
    AgurippaBtn->setCursor(AgurippaBtn->isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
  }
  // The handheld case shortened two legend texts; LayoutControls places each mark by the width of
  // the label before it, so the widths must be brought up to date.
  for (QLabel* l : {Label2, Label3, Label4}) l->adjustSize();
}

// Positions follow the window's size: the grid takes what the header, legend and buttons leave.
void TDownLoadForm::LayoutControls() {
  // A resize can only be laid out once BuildControls has made the controls.
  if (HeaderPanel == nullptr) return;
  const int w = width(), h = height();
  HeaderPanel->setGeometry(0, 0, w, 32);
  FileTitleLabel->setGeometry(52, 40, 420, 18);
  OpenBtn->move(52, 62);
  FileNameLabel->setGeometry(OpenBtn->x() + OpenBtn->width() + 10, 66, 300, 18);
  // Each title ends 2 pixels before its value: here the title runs from w - 304 to w - 214 and the
  // value starts at w - 212.
  NameTitleLabel1->setGeometry(w - 212 - 92, 40, 90, 18);
  NameLabel1->setGeometry(w - 212, 40, 200, 18);
  NameTitleLabel2->setGeometry(w - 209 - 92, 62, 90, 18);
  NameLabel2->setGeometry(w - 209, 62, 200, 18);
  // The texts at the right edge keep their room and at least the width they have always had.
  const int linkWidth = std::max(220, AgurippaLabel->sizeHint().width());
  AgurippaLabel->setGeometry(w - 55 - linkWidth, 66, linkWidth, 18);
  AgurippaBtn->setGeometry(w - 55, 63, 48, 24);
  const int checkWidth = std::max(236, AccCheckBox->sizeHint().width());
  AccCheckBox->setGeometry(w - 5 - checkWidth, 66, checkWidth, 20);

  // The lower limit of 40 keeps the height positive when the window is made very small.
  const int gridHeight = std::max(40, h - nk::kDownLoadGridLess);
  CheckPaintBox->setGeometry(8, nk::kDownLoadGridTop, nk::kDownLoadCheckWidth, gridHeight);
  DownLoadFrame->setGeometry(8 + nk::kDownLoadCheckWidth, nk::kDownLoadGridTop, w - 16 - nk::kDownLoadCheckWidth,
                             gridHeight);
  // The legend: handheld data shows two marks, statements three.
  const int imageTop = h - 82, labelTop = h - 79;
  // x moves along from mark to mark: the 16-pixel mark, a gap of 2, the label, then 21 pixels to
  // the next mark. With Image2 hidden for handheld data, Image3 takes the place at 12.
  int x = 12;
  for (auto [image, label] : {std::pair{Image2, Label2}, std::pair{Image3, Label3}, std::pair{Image4, Label4}}) {
    // isHidden tells what SetupByType hid itself; isVisible would also be false for every control
    // while the window is not yet on screen, and the legend would not be laid out.
    if (image->isHidden()) continue;
    image->move(x, imageTop);
    label->move(x + 18, labelTop);
    x = label->x() + label->width() + 21;
  }
  Label1->setGeometry(12, h - 60, w - 24, 18);
  Bevel->setGeometry(8, h - 40, w - 16, 1);
  // The 25-pixel buttons end 6 above the bottom: standing 25 above it, their frames would touch
  // the window's edge.
  const int buttonsTop = h - 25 - 6;
  HelpBtn->move(8, buttonsTop);
  AccessBtn->move(w - 8 - AccessBtn->width(), buttonsTop);
  CancelBtn->move(AccessBtn->x() - 8 - CancelBtn->width(), buttonsTop);
}

void TDownLoadForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A spontaneous show comes from the window system, for instance when a minimised window is
  // restored. Going on would clear the file already loaded and the user's assignments.
  if (event->spontaneous()) return;
  LayoutControls();
  AccListChanged = true;
  CatListChanged = true;
  DataReading = false;
  ClearFileData();
  OpenBtn->setFocus();
}

void TDownLoadForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  LayoutControls();
}

// Closing the window by its frame arrives here through QDialog, so it gives the same mrCancel as
// the cancel button.
void TDownLoadForm::reject() { done(mrCancel); }

void TDownLoadForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    done(mrCancel);
    return;
  }
  QDialog::keyPressEvent(event);
}

void TDownLoadForm::wheelEvent(QWheelEvent* event) {
  // The dialog handles the wheel itself only when the helper did not use the event for the grid
  // frame.
  if (!nk::WheelScrollsFocusedFrame(this, DownLoadFrame, event, WheelPending)) QDialog::wheelEvent(event);
}

void TDownLoadForm::HelpBtnClick() {
  ExecuteHelpDisp(Handheld() ? QStringLiteral("h68") : Source == 4 ? QStringLiteral("h69") : QStringLiteral("h76"), this);
}

void TDownLoadForm::AgurippaBtnClick() {
  // The address is asked for again at the click instead of being kept from SetupByType, so an
  // empty answer now still gets its message.
  const auto& page = nk::ExchangeServices().AgurippaPageAddress;
  const QString address = page ? page() : QString();
  if (address.isEmpty()) ShowInfoMessage(nk::NotInSetupMessage(QStringLiteral("ダウンロードサービスのアドレス")));
  else if (!nk::OpenUrl(QUrl(address))) ShowInfoMessage(nk::NoHandlerMessage(QStringLiteral("Web ページ")));
}

// Puts the form in the state without a file: the title row and one blank row, no names, grid and
// import button disabled. It runs when the window is shown, before each file, after a cancelled
// read and when every line was refused. LoadFile relies on the disabled button to tell later
// whether the load succeeded.
void TDownLoadForm::ClearFileData() {
  TFileGrid* g = Grid();
  g->SetRowCount(2);
  for (int c = 0; c < g->ColCount(); ++c) g->SetCells(c, 1, QString());
  // One entry per grid row with the title row as entry 0, so a row number is used directly as
  // index.
  CheckList.assign(2, 0);
  ANameList.clear();
  FileNameLabel->clear();
  NameLabel1->clear();
  NameLabel2->clear();
  DownLoadFrame->SetBarSize();
  DownLoadFrame->setEnabled(false);
  AccessBtn->setEnabled(false);
  CheckPaintBox->update();
}

// ---- choosing and reading a file ----

void TDownLoadForm::OpenBtnClick() {
  // The file dialog and the progress window let events through, so a second call could arrive
  // while a file is being chosen or read; it is dropped.
  if (DataReading) return;
  DataReading = true;
  nk::FileDialogRequest request;
  if (Handheld()) {
    // The handheld folder comes from the registry. When that entry is empty or names no existing
    // folder, Palm/ under UserPath is used and created if missing.
    QString folder = RegReadString(HKEY_CURRENT_USER, QStringLiteral("\\SOFTWARE\\ORVIK\\NKPalm\\DataFolder"));
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
      folder = UserPath + QStringLiteral("Palm/");
      QDir().mkpath(folder);
    }
    if (!folder.endsWith(u'/') && !folder.endsWith(u'\\')) folder += u'/';
    request.startFolder = folder;
    request.filter = QStringLiteral("Palm版ミニノカルのデータ(*.BTP)|*.BTP");
    request.defaultExt = QStringLiteral("BTP");
  } else {
    const QString settings = nk::WorkSettingsFile();
    // The start folder is the one remembered for downloads, else the general output folder, else
    // DefaultFolder.
    QString folder = IniReadString(settings, kSystem, QStringLiteral("DownLoadPath"), QString());
    if (folder.isEmpty()) folder = IniReadString(settings, kSystem, QStringLiteral("OutputPath"), DefaultFolder());
    request.startFolder = folder;
    request.filter = Source == 4 ? QStringLiteral("Money電子明細(*.OFX), AnserWeb明細(*.API)|*.OFX;*.API")
                                 : QStringLiteral("Agurippa電子明細(*.AGR)|*.AGR");
    request.defaultExt = Source == 4 ? QStringLiteral("OFX") : QStringLiteral("AGR");
  }
  // Kept so that RememberFolder can see whether the user went to another folder than the one
  // offered.
  StartFolder = request.startFolder;
  nk::FileDialogFn dialog = nk::LifecycleLinks().FileDialog;
  // Without a dialog function the path stays empty, which is treated like a cancelled choice.
  const QString path = dialog ? dialog(request) : QString();
  if (!path.isEmpty()) LoadFile(path);
  DataReading = false;
}

// Runs the parser of the file's kind; false (after its message) when the file gave no line.
bool TDownLoadForm::RunParser(const QString& Path, QString& Version, QString& User) {
  // The extension chooses the parser. LoadFile has already refused extensions that do not belong
  // to Source, so the last branch below gets AGR files only.
  const QString ext = QFileInfo(Path).suffix().toUpper();
  // These members outlive the call, because LoadIntermediateFile and LoadFile report from them.
  // Reset here, they cannot carry one file's counts and notes into the next file's messages.
  ParserLeftOut = {};
  ParserUnended = {};
  BankFaults = {};
  OfxReading = {};
  QString notKind;
  int unclosedLine = 0;  // the line of a quote that never closed (comma text)
  std::function<int(const std::function<bool(qint64)>&)> parse;
  if (Handheld()) {
    parse = [&](const auto& progress) { return ReadHandheldFile(Path, Version, User, &ParserLeftOut, progress); };
    notKind = QStringLiteral("指定したファイルはPalmデータファイルではありません。");
  } else if (ext == QLatin1String("OFX")) {
    parse = [&](const auto& progress) { return ReadOfxFile(Path, &ParserLeftOut, progress, &OfxReading, &BankFaults); };
    notKind = QStringLiteral("指定したファイルはMoney電子明細データファイルではありません。");
  } else if (ext == QLatin1String("API")) {
    parse = [&](const auto& progress) { return ReadAnserWebFile(Path, &ParserLeftOut, progress, &ParserUnended); };
    notKind = QStringLiteral("指定したファイルはAnserWeb明細データファイルではありません。");
  } else {
    parse = [&](const auto& progress) { return ReadAgurippaFile(Path, &ParserLeftOut, progress, &unclosedLine); };
    notKind = QStringLiteral("指定したファイルはAgurippa電子明細データファイルではありません。");
  }
  // A statement or handheld file may be large: it is read under the progress window, which
  // offers Cancel.
  const int total = static_cast<int>(std::min<qint64>(QFileInfo(Path).size(), INT_MAX));
  setEnabled(false);  // the progress window lets events through: no click reaches a half-read file
  ProgBarOpen(this, QStringLiteral("データを読み込んでいます。　　しばらくお待ちください。"), total, 1 << 20, false);
  nk::ProgBarOfferCancel();
  int result = -1;
  try {
    result = parse([total](qint64 read) {
      // ProgBarStep's true stands for a cancel and is turned round, since the parser goes on for
      // as long as its progress call returns true.
      return !ProgBarStep(QString(), static_cast<int>(std::min<qint64>(read, total)), true);
    });
  } catch (...) {
    // The progress window is closed and the form enabled again before the error travels on to
    // LoadFile; otherwise its message would appear over a form that stays locked.
    ProgBarClose();
    setEnabled(true);
    throw;
  }
  ProgBarClose();
  setEnabled(true);
  // kDLReadStopped is -2 and so negative too: it must be tested before the result < 0 case, which
  // would tell the user that the file is of the wrong kind.
  if (result == nk::kDLReadStopped) {
    // The parser had already written the lines before the stop; they go with the file, so a part
    // of a statement is not mistaken for the whole.
    nk::DeleteDLFile();
    ClearFileData();
    ShowInfoMessage(nk::ReadCancelledMessage());
    return false;
  }
  // Told before the successful return, because lines may have been read in spite of the open
  // quote. Only the Agurippa parser sets this number.
  if (unclosedLine > 0) ShowInfoMessage(nk::UnclosedQuoteNote(unclosedLine));
  if (result > 0) return true;
  if (result < 0)
    ShowInfoMessage(notKind);
  else if (Handheld() && Version.toUpper() != QLatin1String("VER.4.0"))
    ShowInfoMessage(QStringLiteral("指定したPalmデータファイルのバージョンは VER.4.0 ではありません。"));
  else {
    // With no line written LoadIntermediateFile is not reached, which otherwise reports what the
    // parser left out, so the reasons are given here ahead of the general message.
    const QString leftOut = nk::DLLeftOutMessage(ParserLeftOut);
    if (!leftOut.isEmpty()) ShowInfoMessage(leftOut);
    ShowInfoMessage(kNoData);
  }
  return false;
}

// Takes a chosen path through the whole load: clear the form, check extension and existence, let
// RunParser write DLFile.TXT, then have LoadIntermediateFile fill the grid from it. Each refusal
// shows its own message and leaves the form cleared.
void TDownLoadForm::LoadFile(const QString& Path) {
  ClearFileData();
  const QString ext = QFileInfo(Path).suffix().toUpper();
  const bool extOk = Handheld() ? ext == QLatin1String("BTP")
                     : Source == 4 ? (ext == QLatin1String("OFX") || ext == QLatin1String("API"))
                                   : ext == QLatin1String("AGR");
  if (!extOk) {
    ShowInfoMessage(Handheld() ? QStringLiteral("拡張子が BTP のファイルを指定してください。")
                    : Source == 4 ? QStringLiteral("拡張子が OFX または API のファイルを指定してください。")
                                  : QStringLiteral("拡張子が AGR のファイルを指定してください。"));
    return;
  }
  if (!QFileInfo(Path).isFile()) {
    ShowInfoMessage(QStringLiteral("ファイルが見つかりませんでした。"));
    return;
  }
  FileName = Path;
  QString version, user;
  bool parsed = false;
  try {
    // A stale file of an earlier run is never read: the parser rewrites it or it is gone.
    nk::DeleteDLFile();
    parsed = RunParser(Path, version, user);
  } catch (const nk::EBankListError& e) {
    // This handler stands before the general one because C++ takes the first that matches; in the
    // other order a bank list failure could be reported as a failure of the statement file.
    ShowInfoMessage(QStringLiteral("銀行リストファイルを読み込めませんでした。\r%1").arg(QDir::toNativeSeparators(e.Message())));
  } catch (const std::exception&) {
    ShowInfoMessage(QStringLiteral("ファイルを読み込めませんでした。"));
  }
  // RunParser or a handler above has already told the reason.
  if (!parsed) return;
  // The file's reading (a guessed code page, or characters of a marked file replaced), before the
  // intermediate file is read (an OFX statement names its own code page and is read by its own
  // decoder, not as a text file).
  const QString guess = nk::ReadingGuessNote(!Handheld() && ext == QLatin1String("OFX") ? OfxReading : ReadTextEncoding());
  LoadIntermediateFile(version, user);
  if (!guess.isEmpty()) ShowInfoMessage(guess);
  // ClearFileData disabled the button at the start and only a load that ended with rows enables
  // it, so the folder of a refused, empty or cancelled file is not remembered. Handheld data takes
  // its folder from the registry and not from these settings.
  if (AccessBtn->isEnabled() && !Handheld()) RememberFolder(Path, StartFolder);
}

// Stores the folder of Path for the next import, ignoring letter case: with Start "D:/Bank/" the
// file "d:/bank/a.ofx" writes nothing. The default folder is not stored as a text; its key is
// deleted instead.
void TDownLoadForm::RememberFolder(const QString& Path, const QString& Start) {
  const QString folder = FolderOf(Path);
  if (!Start.isEmpty() && folder.toUpper() == Start.toUpper()) return;
  const QString settings = nk::WorkSettingsFile();
  if (folder.toUpper() == DefaultFolder().toUpper())
    IniDeleteKey(settings, kSystem, QStringLiteral("DownLoadPath"));
  else
    IniWriteString(settings, kSystem, QStringLiteral("DownLoadPath"), folder);
}

// Fills the grid from DLFile.TXT in two passes. The first turns each line into a row, with
// category and account preassigned from the conversion tables, and counts refused lines by fault.
// The second compares the finished rows with stored lines and with their accounts' start dates to
// set the check marks. Messages come after both, and the button is enabled last.
void TDownLoadForm::LoadIntermediateFile(const QString& Version, const QString& User) {
  FileNameLabel->setText(QFileInfo(FileName).fileName());
  if (Handheld()) {
    NameLabel1->setText(Version);
    NameLabel2->setText(User);
  }
  TFileGrid* g = Grid();
  // Besides the first load, this applies after a file with a very long row had widened the
  // records: the next file starts from 1023 again.
  if (g->RecordSize() != kGridRecordSize) {
    // The titles come back with the records of the first size; the columns keep the widths the
    // user gave them.
    std::vector<int> widths;
    for (int c = 0; c < g->ColCount(); ++c) widths.push_back(g->ColWidths(c));
    g->Clear();
    g->SetRecordSize(kGridRecordSize);
    SetupGrid();
    for (int c = 0; c < g->ColCount() && c < static_cast<int>(widths.size()); ++c) g->SetColWidths(c, widths[c]);
  }
  // The lines go from the intermediate file straight into the grid, one at a time (a list of
  // them took several times a large file's size in memory); a row longer than the grid's
  // records makes them wider. The lines are not counted first: the bar runs over the bytes.
  const QString path = nk::DLFilePath();
  const int total = static_cast<int>(std::min<qint64>(QFileInfo(path).size(), INT_MAX));
  ProgBarOpen(this, QStringLiteral("データを読み込んでいます。　　しばらくお待ちください。"), total, 0, false);
  nk::ProgBarOfferCancel();
  ANameList.clear();
  // The set answers quickly whether a name was met already; ANameList keeps the distinct names in
  // the order of their first appearance.
  QSet<QString> names;
  // Refused lines by their fault, after those the parser left out.
  nk::DLLeftOut refusedBy = ParserLeftOut;
  // A statement repeats its names on many lines: each is looked up once.
  nk::TImportLookup lookup(&ConvertAccList, &ConvertCatList);
  int rows = 0;
  bool anyLine = false;
  g->BeginUpdate();
  try {
    nk::ForEachTextLine(
        path,
        [&](QString& line) {
          if (TrimSpaces(line).isEmpty()) return true;
          // Set for refused lines as well, so a file whose lines were all refused goes on to the
          // message with the reasons, while a blank one gets only the general message.
          anyLine = true;
          // Pay dates are read for Source 5 only; for other sources field 8 is ignored, so it
          // cannot cause a refusal.
          const nk::DLLine in = nk::ReadDLLine(line, Handheld(), Source == 5);
          if (in.fault != nk::DLLineFault::None) {
            ++refusedBy[static_cast<int>(in.fault)];
            return true;
          }
          const QString& name = in.account;
          QString acc = lookup.AccNo(name);
          const qsizetype paren = name.indexOf(u'(');
          // When the whole name is unknown, the part before the first "(" is tried: "Bank(1234)"
          // has it at position 4 and is looked up as "Bank". A name starting with "(" would leave
          // an empty text and is not tried again.
          if (acc.isEmpty() && paren > 0) acc = lookup.AccNo(name.left(paren));
          // ReadDLLine lets through only lines with exactly one amount that is not zero, so a zero
          // deposit means a withdrawal: deposit 0 and withdrawal 500 look for an expense category,
          // "7".
          const QString cat = lookup.CatNo(in.description, in.deposit.IsZero() ? u'7' : u'6');
          // Column order of a row: date, description, memo, outside account name, deposit,
          // withdrawal, category, account, pay date. The code below addresses columns 0, 2, 6 and
          // 7 by number, so a change of order must reach it too. A zero amount is shown as a blank
          // cell.
          const QString cells[9] = {in.date, in.description, in.memo, name,
                                    in.deposit.IsZero() ? QString() : nk::DLAmountText(in.deposit),
                                    in.withdrawal.IsZero() ? QString() : nk::DLAmountText(in.withdrawal), cat, acc,
                                    in.payDate};
          // One unit per cell beyond its text and one for the row: nine cells holding 1100
          // characters together need 1 + 1100 + 9 = 1110, which widens records of 1023.
          int length = 1;
          for (const QString& cell : cells) length += static_cast<int>(cell.size()) + 1;
          if (length > g->RecordSize()) g->SetRecordSize(length);
          ++rows;
          if (g->RowCount() <= rows) g->SetRowCount(std::max(rows + 1, g->RowCount() + g->RowCount() / 2));
          g->SetRowCells(rows, cells, 9);
          if (!names.contains(name)) {
            names.insert(name);
            ANameList << name;
          }
          return true;
        },
        [total](qint64 read) { return !ProgBarStep(QString(), static_cast<int>(std::min<qint64>(read, total)), true); });
  } catch (const std::exception&) {
    // A failed read counts as a file without data; rows already filled are given up instead of
    // being offered as if complete.
    rows = 0;
    anyLine = false;
  }
  g->EndUpdate();
  const bool cancelled = ProgBarCancelled();
  ProgBarClose();
  // Cancelling keeps nothing: the rows read so far are cleared and the button stays disabled.
  if (cancelled) {
    ClearFileData();
    ShowInfoMessage(nk::ReadCancelledMessage());
    return;
  }
  if (!anyLine) {
    g->SetRowCount(2);
    for (int c = 0; c < g->ColCount(); ++c) g->SetCells(c, 1, QString());
    ShowInfoMessage(kNoData);
    return;
  }
  // Removes the rows reserved in advance. The grid keeps at least the title row and one more, even
  // when each line was refused.
  g->SetRowCount(std::max(2, rows + 1));
  // Both lists are indexed by grid row, so they are sized only now that the row count is final. In
  // CheckList 0 leaves a row open for import and 1 starts it as left out.
  CheckList.assign(static_cast<size_t>(g->RowCount()), 0);
  ExcludedByHand.assign(CheckList.size(), 0);

  // Equal stored lines, each claimed by one row only; a line before its account's start date
  // starts excluded.
  std::optional<nk::HeldTables> held;
  if (!Handheld() && DataForm != nullptr) {
    held.emplace(std::initializer_list<TBTree*>{DataForm->ActualTable});
    const std::vector<QString> lines = StoredLinesOfRows();
    for (int r = 1; r <= rows; ++r) {
      if (lines[static_cast<size_t>(r)].isEmpty()) continue;
      // Column 2 is free for the stored line found, because ReadDLLine fills the memo for handheld
      // data only, and handheld data does not come through here.
      g->SetCells(2, r, lines[static_cast<size_t>(r)]);
      CheckList[r] = 1;
    }
  }
  QHash<QString, QString> startOf;  // account -> its start date
  int beforeStart = 0;              // rows that start excluded for lying before it
  for (int r = 1; r <= rows; ++r) {
    const QString acc = g->Cells(7, r);
    if (!acc.isEmpty() && AccountList) {
      auto it = startOf.find(acc);
      // The start date is looked up once per account, since a statement repeats the same account
      // on many rows.
      if (it == startOf.end()) it = startOf.insert(acc, GetTabField(nk::RowOfCode(*AccountList, acc), 6));
      // The dates are compared as text, which follows the calendar for zero-padded "yyyy/mm/dd":
      // "2024/12/31" sorts before "2025/01/01". A line on the start date itself stays in. A row
      // already marked as stored is not counted a second time.
      if (!it->isEmpty() && g->Cells(0, r) < *it && CheckList[r] == 0) {
        CheckList[r] = 1;
        ++beforeStart;
      }
    }
  }
  // The table is given up before the messages below, which wait for the user.
  held.reset();

  // Rows before their account's start date are left out only by their cleared check mark: said
  // with the refused lines, in one message.
  // A last line read without its line end is told with them, and the bank list's lines that
  // gave no name (their banks' accounts show the code).
  QStringList notes{nk::DLLeftOutMessage(refusedBy), nk::StartDateNote(beforeStart),
                    nk::UnendedLastLineNote(ParserUnended), nk::BankListNote(BankFaults)};
  // Notes with nothing to tell are empty texts; left in, they would add blank paragraphs to the
  // joined message.
  notes.removeAll(QString());
  if (!notes.isEmpty()) ShowInfoMessage(notes.join(QStringLiteral("\r\r")));
  // Reached when there were lines but each was refused; the reasons have been shown just before.
  if (rows == 0) {
    ShowInfoMessage(kNoData);
    ClearFileData();
    return;
  }
  DownLoadFrame->FrameShow();
  DownLoadFrame->SetBarSize();
  DownLoadFrame->setEnabled(true);
  // LoadFile reads this enabled state as the sign of a successful load, so it must be set only
  // here, after the returns for no data and cancel.
  AccessBtn->setEnabled(true);
  // The cursor starts on the category cell of the first data row, where the assigning begins.
  g->SetCol(6);
  g->SetRow(1);
  g->update();
  CheckPaintBox->update();
}

// Runs the window modally and returns its result, mrCancel when it was cancelled. ActualListType
// must be set before the call, since the constructor reads it. The owner is the open modal dialog
// if there is one, so that this window stands above it, else the active window. Pending events are
// handled before returning, so the windows behind can repaint.
int ExecuteDownLoad() {
  QWidget* owner = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
  TDownLoadForm form(owner);
  const int result = form.exec();
  QCoreApplication::processEvents();
  return result;
}
