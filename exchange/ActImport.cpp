// TActImportForm: the form, its file page (choosing and browsing the file, the column roles) and
// the conversion of the file into import rows.
#include "exchange/ActImport.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <climits>
#include <new>

#include "controls/CompoEsControls.h"
#include "controls/EditEs.h"
#include "controls/EditGrid.h"
#include "controls/FileGrid.h"
#include "controls/HelpDisp.h"
#include "controls/PopList.h"
#include "controls/ProgBar.h"
#include "controls/TStringListEs.h"
#include "exchange/ExchangeMarks.h"
#include "exchange/FrameWheel.h"
#include "invest/InvestWidgets.h"
#include "platform/EnterKey.h"
#include "platform/ErrorText.h"
#include "platform/Exception.h"
#include "platform/MessageDlg.h"
#include "store/Common.h"
#include "store/DataLifecycle.h"
#include "store/FileDef.h"
#include "store/Funcs.h"
#include "store/FuncsScreen.h"
#include "store/TextFileLines.h"
#include "store/TypeDef.h"

namespace {

const QString kSystem = QStringLiteral("SYSTEM");
// Marks in column 2 of the mapping grid that a file column takes part. The text itself is not
// painted; ParmShowGridCell draws a picture in its place.
const QString kArrowText = QStringLiteral("⇒");
// The smallest record size of the mapping grid. LoadFile goes above it once the longest line
// exceeds 959 characters, as it adds 64 to that length.
constexpr int kParmRecordSize = 1023;

int DigitWidth() { return CharWidth10 > 0 ? CharWidth10 : 7; }

// Built at each call, so it follows the current UserPath. It ends in "/" like the result of
// FolderOf, which lets OpenBtnClick compare the two as plain text.
QString DefaultFolder() { return UserPath + QStringLiteral("Output/"); }

QString FolderOf(const QString& path) { return QFileInfo(path).absolutePath() + QLatin1Char('/'); }

QPushButton* MakeButton(QWidget* parent, const QString& text, int w = 90) {
  auto* b = new QPushButton(text, parent);
  b->resize(w, 26);
  return b;
}

}  // namespace

// The conversion lists are read once here and serve each conversion of this form. The account list
// is read only for journal lines; NextBtnClick passes null in its place for the budget. The
// controls have to exist before ResizeClient, whose resize leads to LayoutControls.
TActImportForm::TActImportForm(QWidget* AOwner, TActualMode Mode) : QDialog(AOwner), ActMode(Mode) {
  setWindowTitle(ProgramTitle);
  setObjectName(QStringLiteral("ActImportForm"));
  AccList = std::make_unique<TStringListEs>();
  CatList = std::make_unique<TStringListEs>();
  for (TStringListEs* l : {AccList.get(), CatList.get()}) {
    l->KeyPos = 3;
    l->KeyLen = 8;
  }
  if (ActMode == amActual) ReadConvertAccList(ConvertAccList);
  ReadConvertCatList(ConvertCatList);
  BuildControls();
  ResizeClient(nk::kActImportFileWidth, nk::kActImportFileHeight, true);
}

// Defined here, where TStringListEs is a complete type, as the unique_ptr members need that to
// delete their lists.
TActImportForm::~TActImportForm() = default;

void TActImportForm::BuildControls() {
  HeaderPanel = new QWidget(this);
  HeaderPanel->setAutoFillBackground(true);
  QPalette hp = HeaderPanel->palette();
  hp.setColor(QPalette::Window, nk::ToQColor(nk::kImportHeadColor));
  HeaderPanel->setPalette(hp);
  auto* title = new QLabel(QStringLiteral("外部のファイルを取り込む"), HeaderPanel);
  title->setObjectName(QStringLiteral("HeaderLabel"));
  QFont tf = title->font();
  tf.setPixelSize(16);
  tf.setBold(true);
  title->setFont(tf);
  QPalette tp = title->palette();
  tp.setColor(QPalette::WindowText, Qt::white);
  title->setPalette(tp);
  title->setGeometry(12, 4, 400, 24);

  Image1 = new QLabel(this);
  Image1->setPixmap(nk::InvestTitleMark());
  Image1->setGeometry(12, 40, 32, 32);
  OpenLabel = new QLabel(
      QStringLiteral("外部のファイルをノカルのデータに変換して取り込みます。取り込みたいファイルを指定してください。"), this);
  OpenLabel->setWordWrap(true);
  OpenBtn = MakeButton(this, QStringLiteral("ファイルの指定"), 120);
  ShortHelpBtn1 = new TShortHelpBtn(this);
  ShortHelpBtn1->resize(16, 16);
  ShortHelpBtn1->SetHelpItems({QStringLiteral("日付、カテゴリーなどの項目名は指定できます。"),
                               QStringLiteral("項目名をクリックすると選択できます。")});
  FileTitleLabel = new QLabel(QStringLiteral("ファイル名："), this);
  FileNameLabel = new QLabel(this);
  FileNameLabel->setObjectName(QStringLiteral("FileNameLabel"));
  QPalette fp = FileNameLabel->palette();
  fp.setColor(QPalette::WindowText, Qt::blue);
  FileNameLabel->setPalette(fp);

  ParmPanel = new QWidget(this);
  ParmFrame = new TEditGridFrame(ParmPanel);
  ParmFrame->setObjectName(QStringLiteral("ParmFrame"));
  ParmFrame->GridName = QStringLiteral("ImportParm");
  ParmFrame->Grid->SetRecordSize(kParmRecordSize);
  PrevDataBtn = MakeButton(ParmPanel, QStringLiteral("前のデータ"));
  NextDataBtn = MakeButton(ParmPanel, QStringLiteral("次のデータ"));

  GridPanel = new QWidget(this);
  CheckPaintBox = new TPaintBox(GridPanel);
  CheckPaintBox->setObjectName(QStringLiteral("CheckPaintBox"));
  ImportFrame = new TEditGridFrame(GridPanel);
  ImportFrame->setObjectName(QStringLiteral("ImportFrame"));
  LegendReady = new QLabel(GridPanel);
  LegendReady->setText(QStringLiteral("：取り込む条件が整った明細データ"));
  LegendExcluded = new QLabel(GridPanel);
  LegendExcluded->setText(QStringLiteral("：取り込まない明細データ"));
  for (auto [label, mark] : {std::pair{LegendReady, nk::ExchangeMark::ReadyRow},
                             std::pair{LegendExcluded, nk::ExchangeMark::Excluded}}) {
    auto* picture = new QLabel(GridPanel);
    picture->setPixmap(QPixmap::fromImage(nk::ExchangeMarkImage(mark)));
    // LayoutControls finds the two pictures by these names, since no member points to them. A
    // renamed picture would keep its starting position.
    picture->setObjectName(label == LegendReady ? QStringLiteral("LegendReadyMark") : QStringLiteral("LegendExcludedMark"));
    picture->resize(16, 16);
  }
  GridMsgLabel = new QLabel(GridPanel);
  GridMsgLabel->setWordWrap(true);
  QPalette mp = GridMsgLabel->palette();
  mp.setColor(QPalette::WindowText, QColor(128, 0, 0));
  GridMsgLabel->setPalette(mp);

  HelpBtn = MakeButton(this, QStringLiteral("ヘルプ"));
  CancelBtn = MakeButton(this, QStringLiteral("キャンセル"));
  PrevBtn = MakeButton(this, QStringLiteral("戻る"));
  AccessBtn = MakeButton(this, QStringLiteral("取り込み"));
  NextBtn = MakeButton(this, QStringLiteral("次へ"));
  OpenBtn->setObjectName(QStringLiteral("OpenBtn"));
  NextBtn->setObjectName(QStringLiteral("NextBtn"));
  AccessBtn->setObjectName(QStringLiteral("AccessBtn"));
  for (QPushButton* b : {OpenBtn, PrevDataBtn, NextDataBtn, HelpBtn, CancelBtn, PrevBtn, AccessBtn, NextBtn})
    nk::PressOnEnter(b);

  connect(OpenBtn, &QPushButton::clicked, this, [this] { OpenBtnClick(); });
  connect(PrevDataBtn, &QPushButton::clicked, this, [this] { PrevDataBtnClick(); });
  connect(NextDataBtn, &QPushButton::clicked, this, [this] { NextDataBtnClick(); });
  connect(NextBtn, &QPushButton::clicked, this, [this] { NextBtnClick(); });
  connect(PrevBtn, &QPushButton::clicked, this, [this] { PrevBtnClick(); });
  connect(AccessBtn, &QPushButton::clicked, this, [this] { AccessBtnClick(); });
  connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });

  // Both setups need the frames created above. SetupParmGrid also installs the callbacks that
  // paint the mapping grid and open its role list.
  SetupParmGrid();
  SetupImportGrid();
  ImportFrame->Edit->installEventFilter(this);
}

// ---- showing, pages and layout ----

void TActImportForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A spontaneous show comes from the window system, for instance when a minimised window is
  // restored. Going on would clear the file the user has loaded.
  if (event->spontaneous()) return;
  SetGridMsgText();
  ShowPage(false);
  CheckList.assign(static_cast<size_t>(ImportGrid()->RowCount()), 0);
  AccListChanged = true;
  CatListChanged = true;
  ClearFileData();
  OpenBtn->setFocus();
}

void TActImportForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  LayoutControls();
}

// isVisibleTo tells whether the panel would be visible once the form is, so the answer also holds
// before the form is shown, when isVisible() would be false.
bool TActImportForm::GridPageShown() const { return GridPanel->isVisibleTo(this); }

// Switches between the file page and the grid page by visibility alone; the data of both pages
// stays. LayoutControls must follow, because it places the file name according to the page that is
// on.
void TActImportForm::ShowPage(bool GridPage) {
  GridPanel->setVisible(GridPage);
  ParmPanel->setVisible(!GridPage);
  for (QWidget* w : std::initializer_list<QWidget*>{Image1, OpenLabel, ShortHelpBtn1, OpenBtn, NextBtn})
    w->setVisible(!GridPage);
  FileTitleLabel->setVisible(GridPage);
  PrevBtn->setVisible(GridPage);
  AccessBtn->setVisible(GridPage);
  LayoutControls();
}

// The window keeps its centre while its client area takes the new size; the file page cannot be
// resized, the grid page has no constraints.
void TActImportForm::ResizeClient(int Width, int Height, bool Fixed) {
  const QPoint centre = geometry().center();
  // The limits of an earlier setFixedSize would still hold the window, so they are lifted before
  // either kind of resize.
  setMinimumSize(0, 0);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  if (Fixed) {
    setFixedSize(Width, Height);
  } else {
    resize(Width, Height);
  }
  // Resizing keeps the top left corner, so the window is moved back by the shift of its centre. A
  // centre going from (500, 400) to (630, 480) moves the window by (-130, -80). Before the first
  // show the placing is left to Qt.
  if (isVisible()) move(pos() + centre - geometry().center());
}

void TActImportForm::LayoutControls() {
  // A resize can arrive before BuildControls has made anything; HeaderPanel is the first control
  // it creates.
  if (HeaderPanel == nullptr) return;
  const int w = width(), h = height();
  const bool grid = GridPanel->isVisibleTo(this);
  HeaderPanel->setGeometry(0, 0, w, 32);
  OpenLabel->setGeometry(52, 38, w - 64, 38);
  OpenBtn->move(52, 80);
  ShortHelpBtn1->move(OpenBtn->x() + OpenBtn->width() + 6, 85);
  if (grid) {
    FileTitleLabel->setGeometry(12, 40, 80, 20);
    FileNameLabel->setGeometry(92, 40, w - 104, 20);
  } else {
    FileNameLabel->setGeometry(ShortHelpBtn1->x() + 24, 84, w - ShortHelpBtn1->x() - 36, 20);
  }
  const int buttonsTop = h - 38;
  HelpBtn->move(12, buttonsTop);
  CancelBtn->move(w - 12 - CancelBtn->width(), buttonsTop);
  NextBtn->move(CancelBtn->x() - 8 - NextBtn->width(), buttonsTop);
  // The two buttons share one place because ShowPage shows NextBtn only on the file page and
  // AccessBtn only on the grid page.
  AccessBtn->move(NextBtn->pos());
  PrevBtn->move(AccessBtn->x() - 8 - PrevBtn->width(), buttonsTop);

  // The mapping panel keeps its place on the file page.
  const int parmWidth = ParmFrame->Grid->ColWidths(0) + ParmFrame->Grid->ColWidths(1) + ParmFrame->Grid->ColWidths(2) +
                        ParmFrame->Grid->ColWidths(3) + nk::kEditGridBarWidth + 4;
  ParmPanel->setGeometry(12, 112, w - 24, buttonsTop - 116);
  // The frame takes the width of its four columns, the scroll bar and 4 pixels, but no more than
  // the panel. The 32 pixels left below it hold the two data buttons, which line up with the
  // frame's right edge.
  ParmFrame->setGeometry(0, 0, std::min(parmWidth, ParmPanel->width()), ParmPanel->height() - 32);
  PrevDataBtn->move(ParmFrame->width() - 2 * PrevDataBtn->width() - 8, ParmPanel->height() - 28);
  NextDataBtn->move(ParmFrame->width() - NextDataBtn->width(), ParmPanel->height() - 28);

  // The grid panel fills the client area between the title and the button row.
  GridPanel->setGeometry(12, 64, w - 24, buttonsTop - 72);
  // The 58 pixels below the grid are 6 of gap, 20 for the legend row and 32 for the message, so
  // the message ends exactly at the panel's lower edge.
  const int legend = 58;
  const int gridHeight = GridPanel->height() - legend;
  CheckPaintBox->setGeometry(0, 0, nk::kActImportCheckWidth, gridHeight);
  ImportFrame->setGeometry(nk::kActImportCheckWidth, 0, GridPanel->width() - nk::kActImportCheckWidth, gridHeight);
  const int ly = gridHeight + 6;
  if (auto* m = GridPanel->findChild<QLabel*>(QStringLiteral("LegendReadyMark"))) m->move(4, ly);
  LegendReady->setGeometry(22, ly - 2, 260, 20);
  if (auto* m = GridPanel->findChild<QLabel*>(QStringLiteral("LegendExcludedMark"))) m->move(290, ly);
  LegendExcluded->setGeometry(308, ly - 2, 260, 20);
  GridMsgLabel->setGeometry(4, ly + 20, GridPanel->width() - 8, 32);
  // Comes last, as the line break in the message depends on the label width set just above.
  SetGridMsgText();
}

void TActImportForm::SetGridMsgText() {
  const QString text =
      ActMode == amActual
          ? QStringLiteral("ノカルのカテゴリーとアカウントをあてはめてください。一度あてはめると、条件が同じデータには自動的にカテゴリーとアカウントが適用されます。")
          : QStringLiteral("ノカルのカテゴリーをあてはめてください。一度あてはめると、条件が同じデータには自動的にカテゴリーが適用されます。");
  // Broken after its first sentence only when one line does not hold it: a line of Japanese
  // without blanks is not wrapped by the label.
  const bool fits = GridMsgLabel->fontMetrics().horizontalAdvance(text) <= GridMsgLabel->contentsRect().width();
  GridMsgLabel->setText(fits ? text : QString(text).replace(QStringLiteral("。一度"), QStringLiteral("。\n一度")));
}

// Qt's own ways of dismissing a dialog go through reject(), which here ends the form with the same
// result as the cancel button.
void TActImportForm::reject() { done(mrCancel); }

void TActImportForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    done(mrCancel);
    return;
  }
  QDialog::keyPressEvent(event);
}

void TActImportForm::wheelEvent(QWheelEvent* event) {
  if (!nk::WheelScrollsFocusedFrame(this, ImportFrame, event, WheelPending)) QDialog::wheelEvent(event);
}

void TActImportForm::HelpBtnClick() { ExecuteHelpDisp(ActMode == amActual ? QStringLiteral("h26") : QStringLiteral("h77"), this); }

// ---- the mapping grid ----

void TActImportForm::SetupParmGrid() {
  // Gives the grid its columns, callbacks, headings and default roles. LoadFile calls it again
  // after clearing the grid for a new record size, so it has to restore everything the grid needs
  // and must not rely on earlier contents.
  TFileGrid* g = ParmFrame->Grid;
  g->SetColCount(4);
  g->SetRowCount(ActMode == amActual ? 8 : 6);
  g->SetFixedRows(1);
  const int d = DigitWidth();
  // Widths are counted in digits plus 6 pixels. With a digit 7 pixels wide the columns are 34,
  // 356, 34 and 182 pixels, the last with 8 more.
  g->SetColWidths(0, 4 * d + 6);
  g->SetColWidths(1, 50 * d + 6);
  g->SetColWidths(2, 4 * d + 6);
  g->SetColWidths(3, 24 * d + 6 + 8);
  g->SetFixedColor(nk::kImportHeadColor);
  ParmFrame->FFixedFontColor = clWhite;
  ParmFrame->FFixedRowIs3D = false;
  ParmFrame->Addable = false;
  ParmFrame->FrameInit({etNone, etNone, etNone, etStr}, {3, 3, 3, 3}, {QString(), QString(), QString(), QString()});
  ParmFrame->OnShowGridCell = [this](QObject*, int c, int r, const TRect& rect) { ParmShowGridCell(c, r, rect); };
  ParmFrame->OnShowGridEdit = [this](QObject*, int c, int r, const TRect& rect, TEditType) { ParmShowGridEdit(c, r, rect); };
  ParmFrame->OnShowSubForms = [this](QObject*, int c, int r) { ParmShowSubForms(c, r); };
  ParmFrame->OnGetGridEditText = [this](QObject*, int, int) { return ParmFrame->Edit->text(); };
  // Only the role column has an editor. The row number, the file's text and the arrow are for
  // display.
  ParmFrame->OnGetEditType = [](QObject*, int c, int, const std::vector<TEditType>&) { return c == 3 ? etStr : etNone; };
  const QStringList roles = nk::ImportRoleNames(ActMode);
  for (int r = 1; r < g->RowCount(); ++r) {
    g->SetCells(0, r, QString::number(r));
    g->SetCells(3, r, r <= roles.size() ? roles[r - 1] : QString());
  }
  g->SetCells(3, 0, QStringLiteral("対応させるﾉｶﾙの項目"));
  g->SetCells(1, 0, QStringLiteral("取り込んだファイルの内容"));
}

void TActImportForm::ParmShowGridCell(int ACol, int ARow, const TRect& Rect) {
  TFileGrid* g = ParmFrame->Grid;
  if (TCanvas* c = g->Canvas()) c->Font.Color = clBlack;
  if (ACol == 2) {
    // The arrow stands on every row; the cell's "⇒" only marks a column that takes part.
    ParmFrame->F_ShowGridCell(ARow, QString(), Rect, 0, nk::kImportGreyColor);
    if (ARow >= g->FixedRows()) {
      static const QImage arrow = nk::ExchangeMarkImage(nk::ExchangeMark::ArrowMove);
      if (TCanvas* c = g->Canvas())
        c->Painter().drawImage(QPoint(Rect.Left + (Rect.Width() - arrow.width()) / 2,
                                      Rect.Top + (Rect.Height() - arrow.height()) / 2),
                               arrow);
    }
    return;
  }
  ParmFrame->F_ShowGridCell(ARow, g->Cells(ACol, ARow), Rect, ACol == 0 ? 1 : 0, ACol == 3 ? clWhite : nk::kImportGreyColor);
}

void TActImportForm::ParmShowGridEdit(int ACol, int ARow, const TRect& Rect) {
  if (ACol != 3) return;
  ParmFrame->F_ShowGridEdit(Rect, etStr, ParmFrame->Grid->Cells(3, ARow), 20, 0, QString(), 1, imClose);
  // The field shows the role but takes no typing, so a role can only come from the list that
  // ParmShowSubForms opens.
  ParmFrame->Edit->setReadOnly(true);
}

void TActImportForm::ParmShowSubForms(int ACol, int ARow) {
  if (ACol != 3) return;
  // The items are kept in a member because PopupSelected needs the same list later, to turn the
  // chosen index back into a role.
  PopupItems = nk::ImportRoleNames(ActMode);
  PopupItems << nk::kImportUnusedRole;
  const int current = static_cast<int>(PopupItems.indexOf(ParmFrame->Grid->Cells(3, ARow)));
  ExecutePopList(ParmFrame->Edit, PopupItems, current, [this](QObject*, int i) { PopupSelected(i); }, nullptr, true);
}

// Gives the edited row the chosen role and keeps that role from standing on two rows. An index
// outside the list or an edit row in the heading changes nothing.
void TActImportForm::PopupSelected(int Index) {
  if (Index < 0 || Index >= PopupItems.size()) return;
  TFileGrid* g = ParmFrame->Grid;
  const int row = ParmFrame->EditRow();
  if (row < 1) return;
  const QString chosen = PopupItems[Index];
  const QString old = g->Cells(3, row);
  if (chosen == nk::kImportUnusedRole) {
    g->SetCells(2, row, QString());
  } else {
    g->SetCells(2, row, kArrowText);
    // The row that held the chosen role gets this row's former one, so the two swap. If row 1 is
    // the date and row 3 the memo, choosing the memo on row 1 makes row 3 the date. The unused
    // role takes the other branch, so several rows may carry it.
    if (chosen != old)
      for (int r = 1; r < g->RowCount(); ++r)
        if (r != row && g->Cells(3, r) == chosen) g->SetCells(3, r, old);
  }
  g->SetCells(3, row, chosen);
  // OnGetGridEditText answers with the editor's text, so the editor must hold the new role before
  // EditExit closes it.
  ParmFrame->Edit->SetAsString(chosen);
  ParmFrame->EditExit();
  g->update();
  ParmFrame->Edit->setFocus();
}

// One role per grid row below the heading, where entry 0 belongs to file column 1. The list may be
// longer than the file has columns, so a caller has to cut it to ImportColCount.
QStringList TActImportForm::Roles() const {
  QStringList roles;
  TFileGrid* g = ParmFrame->Grid;
  for (int r = 1; r < g->RowCount(); ++r) roles << g->Cells(3, r);
  return roles;
}

TFileGrid* TActImportForm::ImportGrid() const { return ImportFrame->Grid; }

// ---- the file ----

void TActImportForm::ClearFileData() {
  FileNameLabel->clear();
  for (QWidget* w : std::initializer_list<QWidget*>{PrevDataBtn, NextDataBtn, NextBtn, ParmFrame}) w->setEnabled(false);
  TFileGrid* g = ImportGrid();
  g->Clear();
  SetupImportGrid();
  g->SetRowCount(2);
  RawLines.clear();
  ImportColCount = 0;
  CheckList.assign(2, 0);
  CheckPaintBox->update();
}

void TActImportForm::OpenBtnClick() {
  const QString settings = nk::WorkSettingsFile();
  QString start = IniReadString(settings, kSystem, QStringLiteral("ImportPath"), QString());
  // The folder of the last import comes first, then the export folder, and the default folder when
  // neither is stored.
  if (start.isEmpty()) start = IniReadString(settings, kSystem, QStringLiteral("OutputPath"), DefaultFolder());
  nk::FileDialogRequest request;
  request.filter = QStringLiteral("ﾃｷｽﾄ ﾀﾌﾞ区切り(*.TXT)|*.txt|CSV ｶﾝﾏ区切り(*.CSV)|*.csv");
  request.defaultExt = QStringLiteral("TXT");
  request.startFolder = start;
  nk::FileDialogFn dialog = nk::LifecycleLinks().FileDialog;
  const QString path = dialog ? dialog(request) : QString();
  if (path.isEmpty()) {
    CheckPaintBox->update();
    return;
  }
  // A file that was refused, cancelled or empty leaves the remembered folder as it was.
  if (!LoadFile(path)) return;
  // Folder memory, for a file taken: the default folder is never stored.
  const QString folder = FolderOf(path);
  // The comparison ignores case, and a folder equal to the starting one causes no write.
  if (folder.toUpper() != start.toUpper()) {
    if (folder.toUpper() == DefaultFolder().toUpper())
      IniDeleteKey(settings, kSystem, QStringLiteral("ImportPath"));
    else
      IniWriteString(settings, kSystem, QStringLiteral("ImportPath"), folder);
  }
}

// Reads the file into RawLines, finds its number of columns and prepares the mapping grid. The
// previous file is cleared first, so after a false result the next button is disabled and no older
// data can be converted. Only a complete success enables the file controls.
bool TActImportForm::LoadFile(const QString& Path) {
  ClearFileData();
  const QString ext = QFileInfo(Path).suffix().toUpper();
  if (ext != QStringLiteral("TXT") && ext != QStringLiteral("CSV")) {
    ShowInfoMessage(QStringLiteral("拡張子が TXT または CSV のファイルを指定してください。"));
    return false;
  }
  if (!QFileInfo(Path).isFile()) {
    ShowInfoMessage(QStringLiteral("ファイルが見つかりませんでした。"));
    return false;
  }
  FileName = Path;
  FileNameLabel->setText(QFileInfo(Path).fileName());
  // A large file is read with the progress window up (its size in bytes counts the characters
  // read, near enough for a bar).
  const qint64 size = QFileInfo(Path).size();
  // The progress bar counts in int, so a file above INT_MAX bytes is capped. The callback below
  // limits the position in the same way.
  const int total = static_cast<int>(std::min<qint64>(size, INT_MAX));
  setEnabled(false);  // the progress window lets events through: no click reaches a half-read file
  ProgBarOpen(this, QStringLiteral("データを読み込んでいます。　　しばらくお待ちください。"), total, 1 << 22, false);
  nk::ProgBarOfferCancel();
  bool lastLineCut = false;  // the file's last line stopped inside a character and was left out
  int unclosedLine = 0;      // the line of a quote that never closed
  nk::TUnendedLastLine unended;  // a last line without its line end
  QString failure;           // the file could not be read
  try {
    // The callback returns false to stop the reading, which it does when ProgBarStep reports a
    // cancel. The three pointers bring back findings about the file's end and quotes, told to the
    // user once the progress window is gone.
    RawLines = nk::ReadImportLines(
        Path, [total](qint64 read) { return !ProgBarStep(QString(), static_cast<int>(std::min<qint64>(read, total)), true); },
        &lastLineCut, &unclosedLine, &unended);
  } catch (const std::bad_alloc&) {
    // Swapping with an empty list gives the memory back, which matters before a message has to be
    // built. This handler stands first because bad_alloc is itself a std::exception and the next
    // one would take it.
    QStringList().swap(RawLines);
    failure = nk::OutOfMemoryReadMessage();
  } catch (const std::exception& error) {
    // Said as what it is: a file that cannot be read is no file without data.
    RawLines.clear();
    failure = nk::ErrorBoxText(error, QStringLiteral("ファイルを読み込めませんでした。"));
  }
  const TTextEncodingUsed encoding = ReadTextEncoding();
  const bool csv = nk::IsCsvImportFile(Path);
  ImportColCount = 0;
  // Lines read before a cancel are dropped, so the count below has nothing to go through.
  if (ProgBarCancelled()) RawLines.clear();
  // The widest line decides: lines of 5, 7 and 6 cells give 7 columns. The delimiter depends on
  // the file name, so csv must be known first.
  for (const QString& line : RawLines) ImportColCount = std::max(ImportColCount, nk::CountImportCells(line, csv));
  // Taken before ProgBarClose, so the answer belongs to this run of the progress window.
  const bool cancelled = ProgBarCancelled();
  ProgBarClose();
  setEnabled(true);
  if (cancelled) {
    ClearFileData();
    ShowInfoMessage(nk::ReadCancelledMessage());
    return false;
  }
  if (!failure.isEmpty()) {
    ClearFileData();
    MessageDlg(failure, mtError, mbOK);
    return false;
  }
  if (lastLineCut) ShowInfoMessage(nk::CutLastLineNote());
  if (unclosedLine > 0) ShowInfoMessage(nk::UnclosedQuoteNote(unclosedLine));
  if (unended.line > 0) ShowInfoMessage(nk::UnendedLastLineNote(unended));
  // A file without data keeps its name on show: the user sees which file had nothing to take.
  if (ImportColCount == 0) {
    ShowInfoMessage(QStringLiteral("ファイルに有効なデータがありませんでした。"));
    return false;
  }
  if (ImportColCount > nk::kImportMaxCols) {
    ShowInfoMessage(QStringLiteral("データの項目数が多すぎます。ファイルデータを確認してください。"));
    // The load goes on after the message with the first kImportMaxCols columns, and the cells
    // beyond them are left out of the mapping.
    ImportColCount = nk::kImportMaxCols;
  }
  // The mapping grid: one row per file column, at least the default roles; its records are made
  // wide enough for the longest line (a cell is never longer than its line).
  TFileGrid* g = ParmFrame->Grid;
  qsizetype longest = 0;
  for (const QString& line : RawLines) longest = std::max(longest, line.size());
  // A longest line of 2000 characters gives 2064, one of 500 stays at 1023. The size may also
  // shrink again for a later file with shorter lines. The grid is cleared before the change, and
  // SetupParmGrid then rebuilds it.
  const int record = std::max(kParmRecordSize, static_cast<int>(longest) + 64);
  if (record != g->RecordSize()) {
    g->Clear();
    g->SetRecordSize(record);
    SetupParmGrid();
  }
  const QStringList roles = nk::ImportRoleNames(ActMode);
  // With 7 roles and a file of 9 columns this makes 10 rows, and the last two start without a
  // role. With a file of 3 columns all 7 roles still show, though NextBtnClick uses only the first
  // three.
  g->SetRowCount(std::max(ImportColCount, static_cast<int>(roles.size())) + 1);
  for (int r = 1; r < g->RowCount(); ++r) {
    g->SetCells(0, r, QString::number(r));
    g->SetCells(2, r, kArrowText);
    g->SetCells(3, r, r <= roles.size() ? roles[r - 1] : QString());
  }
  ParmFrame->SetBarSize();
  LoadRawRows();
  for (QWidget* w : std::initializer_list<QWidget*>{PrevDataBtn, NextDataBtn, NextBtn, ParmFrame}) w->setEnabled(true);
  NextBtn->setFocus();
  // A file without a byte-order mark that reads more than one way, or a marked one with bytes
  // its encoding cannot read: the user is told which reading was taken or that characters were
  // replaced, to judge the texts the page shows.
  const QString guess = nk::ReadingGuessNote(encoding);
  // Shown last, when the first data row is already on the page, so the user can compare the note
  // with the text.
  if (!guess.isEmpty()) ShowInfoMessage(guess);
  return true;
}

void TActImportForm::LoadRawRows() {
  DataIndex = 1;
  ShowDataRow();
}

void TActImportForm::ShowDataRow() {
  TFileGrid* g = ParmFrame->Grid;
  const int rows = static_cast<int>(RawLines.size());
  g->SetCells(1, 0, QStringLiteral("取り込んだファイルの内容（%1／%2）").arg(DataIndex).arg(rows));
  // DataIndex counts from 1 and RawLines from 0. The line is split only when it is shown, and a
  // line with fewer cells than the grid has rows leaves the rest blank.
  const QStringList cells = DataIndex >= 1 && DataIndex <= rows
                                ? nk::SplitImportLine(RawLines[DataIndex - 1], nk::IsCsvImportFile(FileName), ImportColCount)
                                : QStringList();
  for (int r = 1; r < g->RowCount(); ++r) g->SetCells(1, r, r <= cells.size() ? cells[r - 1] : QString());
  g->update();
}

void TActImportForm::PrevDataBtnClick() {
  if (DataIndex <= 1) return;
  --DataIndex;
  ShowDataRow();
}

void TActImportForm::NextDataBtnClick() {
  // The last line is the end; without lines the size is 0 and the index stays at 1.
  if (DataIndex >= RawLines.size()) return;
  ++DataIndex;
  ShowDataRow();
}

// ---- the conversion ----

void TActImportForm::NextBtnClick() {
  // The roles are cut to the file's real columns, since the mapping grid can have more rows than
  // that. A role standing only on a surplus row counts as missing and is reported here, before any
  // conversion starts.
  const nk::ImportColumns cols = nk::ImportColumnsOf(Roles().mid(0, ImportColCount), ActMode);
  const QString missing = nk::MissingRolesMessage(cols, ActMode);
  if (!missing.isEmpty()) {
    ShowInfoMessage(missing);
    return;
  }
  // Events still run while the progress window is up, so the form is disabled until the loop ends.
  // Each way out of the loop passes the setEnabled(true) below.
  setEnabled(false);
  const int total = static_cast<int>(RawLines.size());
  ProgBarOpen(this, QStringLiteral("データを読み込んでいます。　　しばらくお待ちください。"), total, 0, false);
  nk::ProgBarOfferCancel();
  const bool csv = nk::IsCsvImportFile(FileName);
  nk::TImportLookup lookup(ActMode == amActual ? &ConvertAccList : nullptr, &ConvertCatList, ActMode == amBudget);
  // The rows go straight into the grid (a row list of a large file took several times its size
  // in memory). A converted row is its line's cells plus codes and amounts: the records are made
  // that much wider than the longest line, and wider still should a row need it.
  TFileGrid* g = ImportGrid();
  qsizetype longest = 0;
  for (const QString& line : RawLines) longest = std::max(longest, line.size());
  g->Clear();
  // A longest line of 2000 characters gives 2256, one of 500 gives 1023. The upper limit keeps the
  // conversion to int in range.
  g->SetRecordSize(static_cast<int>(std::min<qsizetype>(INT_MAX / 2, std::max<qsizetype>(1023, longest + 256))));
  SetupImportGrid();
  // Room for every line plus the heading. Skipped lines leave rows over, which the final
  // SetRowCount removes.
  g->SetRowCount(total + 1);
  std::vector<bool> cutRows, strippedRows;
  int stored = 0;
  bool stopped = false;
  QString failure;  // the grid's work file could not be written (a full disk)
  // Has to be matched by one EndUpdate, on the normal way as well as after an exception.
  g->BeginUpdate();
  try {
    for (int n = 1; n <= total; ++n) {
      if (ProgBarStep(QStringLiteral(" %1 / %2").arg(n).arg(total), 1, false)) {
        stopped = true;
        break;
      }
      QStringList row;
      bool cut = false, stripped = false;
      // A message from the quote check or from the conversion means the line cannot be taken as it
      // is. The conversion runs only when the quotes are in order.
      QString message = nk::ImportQuoteMessage(RawLines[n - 1], csv, cols, n);
      if (message.isEmpty())
        message = nk::ConvertImportRow(nk::SplitImportLine(RawLines[n - 1], csv, ImportColCount), n, cols, ActMode, lookup,
                                       row, &cut, &stripped);
      if (message.isEmpty()) {
        // One character for the record plus each cell with a separator: cells of 3 and 5
        // characters need 1 + 4 + 6 = 11. The size only grows here.
        int length = 1;
        for (const QString& cell : row) length += static_cast<int>(cell.size()) + 1;
        if (length > g->RecordSize()) g->SetRecordSize(length);
        g->SetRowCells(++stored, row.constData(), static_cast<int>(row.size()));
        cutRows.push_back(cut);
        strippedRows.push_back(stripped);
        continue;
      }
      // The progress window gives way to the question. Yes skips this line and goes on; any other
      // answer ends the conversion, and the rows stored so far are thrown away below.
      ProgBarHide();
      if (MessageDlg(message, mtConfirmation, mbYes | mbCancel) != mrYes) {
        stopped = true;
        break;
      }
      ProgBarShow();
    }
    // Stands inside the try because ending the update can itself fail, and that failure has to be
    // reported like one inside the loop.
    g->EndUpdate();
  } catch (const std::exception& error) {
    // The window stays usable on the file page and says why, in its own words.
    failure = nk::ErrorBoxText(error, QStringLiteral("データを読み込めませんでした。"));
    stopped = true;
    try {
      // The update still has to be closed after a failure. A second exception here is swallowed,
      // as the first one already holds the text for the user.
      g->EndUpdate();
    } catch (const std::exception&) {  // the grid is cleared below
    }
  }
  const bool cancelled = ProgBarCancelled();
  ProgBarClose();
  setEnabled(true);
  // Two cases end here: a stop by the user or an error, and a run in which no line was accepted.
  // Both leave the import grid blank and the user on the file page; only the second says that the
  // file had no valid data.
  if (stopped || stored == 0) {
    g->Clear();
    SetupImportGrid();
    g->SetRowCount(2);
    if (!failure.isEmpty()) MessageDlg(failure, mtError, mbOK);
    if (cancelled) ShowInfoMessage(nk::ReadCancelledMessage());
    if (stopped) {
      // Returns the preview to the first line of the file. RawLines is untouched, so the user can
      // change the roles and try again.
      LoadRawRows();
      return;
    }
    ShowInfoMessage(QStringLiteral("ファイルに有効なデータがありませんでした。"));
    return;
  }
  g->SetRowCount(stored + 1);
  CheckList.assign(static_cast<size_t>(g->RowCount()), 0);
  // Entry 0 stands for the heading row, so that the flags can be indexed by grid row like
  // CheckList. Line flags {true, false} become {false, true, false}.
  CutAtConversion.assign(1, false);
  CutAtConversion.insert(CutAtConversion.end(), cutRows.begin(), cutRows.end());
  StrippedAtConversion.assign(1, false);
  StrippedAtConversion.insert(StrippedAtConversion.end(), strippedRows.begin(), strippedRows.end());
  ImportFrame->FrameShow();
  ImportFrame->SetBarSize();
  // The page is switched before the resize, so the layout that the new size brings about already
  // sees the grid page.
  ShowPage(true);
  ResizeClient(nk::kActImportGridWidth, nk::kActImportGridHeight, false);
  g->SetCol(2);
  g->SetRow(1);
  g->setFocus();
  CheckPaintBox->update();
}

void TActImportForm::PrevBtnClick() {
  // Drops the converted rows but keeps RawLines and the roles, so the next button converts the
  // same file again with whatever mapping then stands. The preview starts over at the first line.
  TFileGrid* g = ImportGrid();
  g->Clear();
  SetupImportGrid();
  g->SetRowCount(2);
  CheckList.assign(2, 0);
  LoadRawRows();
  ShowPage(false);
  ResizeClient(nk::kActImportFileWidth, nk::kActImportFileHeight, true);
}

int ExecuteActImport(TActualMode Mode) {
  // An open modal dialog is preferred as the owner, because the active window need not be the one
  // blocking input.
  QWidget* owner = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
  TActImportForm form(owner, Mode);
  const int result = form.exec();
  QCoreApplication::processEvents();
  return result;
}
