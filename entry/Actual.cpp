#include "entry/Actual.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

#include "controls/AmountFit.h"
#include "controls/ProgBar.h"
#include "controls/TStringListEs.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueCodes.h"
#include "data/AmountRange.h"
#include "data/AmountText.h"
#include "data/CatalogueNames.h"
#include "data/Journal.h"
#include "data/LineRecords.h"
#include "data/MoneyConvert.h"
#include "data/MoneyText.h"
#include "data/Notes.h"
#include "data/Periods.h"
#include "data/RegisterRows.h"
#include "entry/ActualCalls.h"
#include "entry/BudSearch.h"
#include "entry/RegisterPictures.h"
#include "entry/Search.h"
#include "platform/Color.h"
#include "platform/Cp932.h"
#include "platform/CurrencyChecked.h"
#include "platform/DisabledWhile.h"
#include "platform/MessageDlg.h"
#include "store/Common.h"
#include "store/CommonIni.h"
#include "store/Data.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/FuncsScreen.h"
#include "store/SettingsWriteFailure.h"

namespace {

constexpr TColor kTitleRowColor = RGBColor(0x33, 0x66, 0x99);
constexpr TColor kGridColor = RGBColor(0xDD, 0xD7, 0xC5);
constexpr TColor kGreenLine = RGBColor(0xC0, 0xDC, 0xC0);
constexpr TColor kBlueLine = RGBColor(0xB5, 0xCE, 0xD6);
constexpr TColor kGreenAccent = RGBColor(0x90, 0xAC, 0x90);  // darker variants of the line colours
constexpr TColor kBlueAccent = RGBColor(0x85, 0x9E, 0xA6);
constexpr TColor kWhiteAccent = RGBColor(0xE0, 0xE0, 0xE0);
constexpr TColor kCurrentAccent = kWhiteAccent;  // the current line is white
constexpr int kAmountInset = 4;  // amounts end this many pixels left of the cell's right edge
// A frameless line edit shows its text 2 pixels in from each side and keeps a pixel for the caret
// after it; text any wider scrolls its start out of sight.
constexpr int kLineEditChrome = 2 * 2 + 1;
constexpr int kMinEditorButton = 15;  // the 11-pixel picture and the button's own frame
constexpr int kFrameWidth = 2;   // the current line's frame down its sides and along its bottom
constexpr TColor kLightEdge = RGBColor(0xC0, 0xC0, 0xC0);
constexpr TColor kDarkEdge = RGBColor(0xA0, 0xA0, 0xA0);
constexpr int kCheckWidth = 25;
constexpr int kRecordSize = 511;
constexpr int kMemoLength = 120;
const QString kSystemSection = QStringLiteral("SYSTEM");

TActualFrame* ShownRegister = nullptr;  // the frame whose ActObjRec GetActCatName asks for

QString RegisterCode() { return ShownRegister != nullptr ? ShownRegister->ActObjRec.Code : QString(); }

void RegisterSchemeChanged() {
  if (ShownRegister != nullptr) ShownRegister->FrameSetColor();
}


// Exact amount of a cell text with up to four decimals ("-1500.25").
// Read whole: a grouped amount with its decimals runs past the twenty characters ParseFloat reads.
Currency CurrencyOfText(const QString& text) { return Currency::FromDouble(ParseShownAmount(text)); }

// First-row colour of a line by the class character of the register's code; Dark gives its
// darker variant, the accent colour under the decimals of the line's amounts.
TColor LineColor(QChar cls, bool Dark = false) {
  const auto pick = [Dark](TColor light) {
    if (light == kGreenLine) return Dark ? kGreenAccent : kGreenLine;
    if (light == kBlueLine) return Dark ? kBlueAccent : kBlueLine;
    return Dark ? kWhiteAccent : clWhite;
  };
  if (ActualListType != 0) return pick(kBlueLine);
  if (BudgetMode == amBudget) {
    if (cls == u'6') return pick(kBlueLine);
    if (cls == u'7' || cls == u'9') return pick(kGreenLine);
    return pick(clWhite);
  }
  if (QStringLiteral("1479M").contains(cls)) return pick(kGreenLine);
  if (cls == u'2' || cls == u'6') return pick(kBlueLine);
  return pick(clWhite);
}

int MetricOr(int value, int fallback) { return value > 0 ? value : fallback; }

// Paints the decimals of an amount text again, right-aligned as the text, on a band of the
// accent colour at the cell's right; the brush is left as it was.
void DrawDecimals(TCanvas* cv, const QString& Text, const TRect& Rect, TColor Accent) {
  const int band = nk::DecimalsBandWidth(Text, MetricOr(CharWidth, 8));
  if (band <= 0) return;
  const TColor color = cv->Brush.Color;
  const TBrushStyle style = cv->Brush.Style;
  cv->Brush.Style = bsSolid;
  cv->Brush.Color = Accent;
  const TRect b{std::max(Rect.Left, Rect.Right - band), Rect.Top, Rect.Right, Rect.Bottom};
  cv->FillRect(b);
  cv->Brush.Style = bsClear;
  TRect t{b.Left, Rect.Top, Rect.Right - kAmountInset, Rect.Bottom};
  cv->DrawText(nk::DecimalsOf(Text), t, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
  cv->Brush.Color = color;
  cv->Brush.Style = style;
}


}  // namespace

TActualFrame::TActualFrame(QWidget* AOwner) : QFrame(AOwner) {
  setFont(nk::MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 10));
  TitlePanel = new QFrame(this);
  TitlePanel->setAutoFillBackground(true);
  ActualTypeBmp = new QLabel(TitlePanel);
  ActualTypeBmp->setScaledContents(true);
  ActualTypeLabel = new QLabel(TitlePanel);
  ActualTypeLabel->setFont(nk::MakeFont(QStringLiteral("ＭＳ ゴシック"), 11, fsBold));
  CloseBtn = new QToolButton(TitlePanel);
  CloseBtn->setAutoRaise(true);
  CloseBtn->setIcon(QPixmap::fromImage(nk::RegisterPicture(QStringLiteral("Btn_Close.Bmp"))));
  CloseBtn->setToolTip(QStringLiteral("ビュアー画面に戻ります"));
  CloseBtn->setFocusPolicy(Qt::NoFocus);
  connect(CloseBtn, &QToolButton::clicked, this, [this] { CloseBtnClick(); });
  SearchBtn = new QToolButton(TitlePanel);
  SearchBtn->setObjectName(QStringLiteral("SearchBtn"));
  SearchBtn->setIcon(QPixmap::fromImage(nk::RegisterPicture(QStringLiteral("Btn_Search.Bmp"))));
  ImportBtn = new QToolButton(TitlePanel);
  ImportBtn->setObjectName(QStringLiteral("ImportBtn"));
  ImportBtn->setIcon(QPixmap::fromImage(nk::RegisterPicture(QStringLiteral("Btn_Import.Bmp"))));
  ExportBtn = new QToolButton(TitlePanel);
  ExportBtn->setObjectName(QStringLiteral("ExportBtn"));
  ExportBtn->setIcon(QPixmap::fromImage(nk::RegisterPicture(QStringLiteral("Btn_Export.Bmp"))));
  ExportBtn->setToolTip(QStringLiteral("表示したデータを書き出して保存します"));
  ReportBtn = new QToolButton(TitlePanel);
  ReportBtn->setObjectName(QStringLiteral("ReportBtn"));
  ReportBtn->setIcon(QPixmap::fromImage(nk::RegisterPicture(QStringLiteral("Btn_Report.Bmp"))));
  ReportBtn->setToolTip(QStringLiteral("レポートを作成し、印刷します"));
  for (QToolButton* b : {SearchBtn, ImportBtn, ExportBtn, ReportBtn}) {
    b->setIconSize(QSize(24, 20));
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->hide();
  }
  connect(SearchBtn, &QToolButton::clicked, this, [this] { SearchBtnClick(); });
  connect(ImportBtn, &QToolButton::clicked, this, [this] { ImportBtnClick(); });
  connect(ExportBtn, &QToolButton::clicked, this, [this] { ExportBtnClick(); });
  connect(ReportBtn, &QToolButton::clicked, this, [this] { ReportBtnClick(); });

  CheckPaintBox = new QWidget(this);
  CheckPaintBox->installEventFilter(this);

  Grid = new TFileGrid(this);
  Grid->SetRecordSize(kRecordSize);
  Grid->SetColCount(7);
  Grid->SetGridLineWidth(0);
  Grid->SetDefaultDrawing(false);  // GridDrawCell paints every cell
  // The grid is exactly as wide as its columns: a frame would cut the last column by its
  // border and scroll the grid sideways when that column is reached.
  Grid->setFrameShape(QFrame::NoFrame);
  Grid->SetScrollBars(ssNone);
  Grid->SetColor(kGridColor);
  Grid->setFont(nk::MakeFont(QStringLiteral("ＭＳ ゴシック"), 9));
  Grid->OnDrawCell = [this](QObject* s, int c, int r, const TRect& rect, TGridDrawState st) {
    GridDrawCell(s, c, r, rect, st);
  };
  Grid->OnKeyDown = [this](QObject*, int& key, TShiftState shift) { GridKeyDown(key, shift); };
  Grid->OnKeyPress = [this](QObject*, QChar& key) { GridKeyPress(key); };
  Grid->OnClick = [this](QObject*) { GridClick(); };
  Grid->OnEnter = [this](QObject*) { GridEnter(); };
  Grid->OnExit = [this](QObject*) { GridExit(); };
  Grid->OnTopLeftChanged = [this](QObject*) { GridTopLeftChanged(); };
  Grid->viewport()->installEventFilter(this);
  nk::OnTypedCharacter(Grid, [this](QKeyEvent* key) { return TypeIntoEditor(key); });
  Grid->OnMouseDown = [this](QObject*, TMouseButton b, TShiftState sh, int x, int y) { GridMouseDown(b, sh, x, y); };
  Grid->OnMouseMove = [this](QObject*, TShiftState sh, int x, int y) { GridMouseMove(sh, x, y); };
  Grid->OnMouseUp = [this](QObject*, TMouseButton b, TShiftState sh, int x, int y) { GridMouseUp(b, sh, x, y); };
  CatRepEdit = new TEditEs(TitlePanel);
  CatRepEdit->setObjectName(QStringLiteral("CatRepEdit"));
  CatRepEdit->setGeometry(0, 0, 1, 1);
  CatRepEdit->setFocusPolicy(Qt::NoFocus);
  CatRepEdit->hide();

  Bar = new QScrollBar(Qt::Vertical, this);
  Bar->setFocusPolicy(Qt::NoFocus);
  connect(Bar, &QScrollBar::valueChanged, this, [this](int v) { BarChange(v); });

  Panel = new QFrame(Grid->viewport());
  Panel->setAutoFillBackground(true);
  Panel->setStyleSheet(QStringLiteral("background: white;"));
  auto* lay = new QHBoxLayout(Panel);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setSpacing(1);
  Edit = new TEditEs(Panel);
  Edit->setFrame(false);
  Edit->setObjectName(QStringLiteral("Edit"));
  Edit->SetEnterKeyNextFocus(false);  // Enter goes to the next cell
  Btn = new QToolButton(Panel);
  Btn->setIcon(QPixmap::fromImage(nk::RegisterPicture(QStringLiteral("Btn_Popup.Bmp"))));
  Btn->setFocusPolicy(Qt::NoFocus);
  // A press on the button leaves the keys with the editor: a button that takes no focus would
  // otherwise hand the press's focus on to the grid under it, and the editor would be left.
  Btn->setFocusProxy(Edit);
  lay->addWidget(Edit, 1);
  lay->addWidget(Btn);
  Panel->hide();
  Edit->OnExit = [this](QObject*) {
    if (!Storing) EditExit();
  };
  Edit->OnKeyDown = [this](QObject*, int& key, TShiftState shift) { EditKeyDown(key, shift); };
  Edit->OnDblClickEs = [this](QObject*) { BtnClick(); };
  connect(Btn, &QToolButton::clicked, this, [this] { BtnClick(); });
  Edit->OnKeyPress = [this](QObject*, QChar& key) {
    if (key == QChar(13)) {
      key = QChar();
      GridNextCell(Qt::Key_Return);
    }
  };

  nk::Journal().ActLineModified = [this]() -> bool& { return ActLineModified; };
  ShownRegister = this;
  nk::SetRegisterObjectCodeHook(&RegisterCode);
  nk::AddColorSchemeHook(&RegisterSchemeChanged);
  FrameSetColor();
}

TActualFrame::~TActualFrame() {
  if (ShownRegister == this) {
    nk::RemoveColorSchemeHook(&RegisterSchemeChanged);
    ShownRegister = nullptr;
    nk::Journal().ActLineModified = nullptr;
  }
}

int TActualFrame::LineCount() const { return std::max(0, (Grid->RowCount() - 1) / 2); }

// --- set-up ----------------------------------------------------------------------------------

void TActualFrame::FrameShow(const TObjRec& ObjRec, const QString& Title, const QString& SelectKey) {
  ActualTypeBmp->setPixmap(QPixmap::fromImage(
      nk::RegisterPicture(Budget() ? QStringLiteral("Mark_Budget.Bmp") : QStringLiteral("Mark_Title1.Bmp"))));
  S_Title = Title;
  ActObjRec = ObjRec;
  FrameSetColor();  // budget lines take the darker title colour
  HideEditor();
  EditCol = EditRow = -1;
  PendingRow = -1;
  CurrentRow = -1;
  ColWidthChanged = true;
  ActLineModified = false;
  CarryStopped = CarryStopTold = LineEntered = false;
  ViewRecalcNeeded = ViewReshowNeeded = RateMsgPending = false;
  AccListChanged = CatListChanged = true;
  BrandRegister = !Budget() && ActualListType == 0 && nk::CharAtIndex(ObjRec.Code, 2) == u'1' && IsBrandRow(ObjRec.Code);

  const QString code = ActObjRec.Code.mid(2, 8);
  Titles = nk::RegisterColumnTitles(Budget(), code);
  // An account in another currency totals in it, a brand holding in quantities (its title stays).
  if (!Budget() && ActualListType == 0 && (code.startsWith(u'1') || code.startsWith(u'2')) && !IsBrandCode(code)) {
    const QString mtype = GetAccMType(code);
    if (!mtype.isEmpty() && !IsBaseMType(mtype)) {
      Titles[6] = QStringLiteral("残高<") + MTypeList->FieldOfKey(mtype, 3) + QStringLiteral(">");
    }
  }

  Grid->SetFixedRows(0);
  Grid->SetFixedCols(0);
  Grid->SetRowCount(1);
  Grid->EmptyRowsFrom(1);  // the lines of the last register are gone: the new ones are written, not merged
  // Row 0 holds the column titles too: the report's header is taken from there.
  for (int c = 0; c < 7; ++c) Grid->SetCells(c, 0, Titles.value(c));
  Grid->SetTopRow(0);
  int selected = 0;
  nk::RegisterCarries carries;  // the totals the read wrote, handed over to the arrays beside the grid
  // The grid is painted once when filled, not each time the read lets events through.
  Grid->setUpdatesEnabled(false);
  struct Resume {
    QWidget* grid;
    ~Resume() { grid->setUpdatesEnabled(true); }
  } resume{Grid};
  if (ActualListType == 0 && DataForm != nullptr) {
    if (Budget()) {
      const int count = DataForm->BudgetRead(window(), rtAct, Grid, ActObjRec, 0);
      const bool taken = !SelectKey.isEmpty() && count > 0;
      if (taken) selected = std::clamp(ParseInt(SelectKey.section(u';', 0, 0)), 0, count);
      if (!taken) ActGridAddLine(Grid, ActObjRec);
    } else {
      const nk::RegisterCarriesScope handOver(carries);
      const int count = DataForm->ActualRead(window(), rtAct, Grid, ActObjRec, 0);
      if (!SelectKey.isEmpty() && count > 1) {
        const QString key = SelectKey.section(u';', 1, 1);
        Grid->ScanCells(0, 1, 2 * count, [&](int row, QStringView text) {
          if (row % 2 == 0 || text != key) return true;
          selected = (row + 1) / 2;
          return false;
        });
      }
      if (selected == 0) ActGridAddLine(Grid, ActObjRec);
    }
  }

  nk::ActualCalls& calls = nk::ActualServices();
  if (calls.FrameTypeChange) calls.FrameTypeChange(ftActual, vtBase);
  raise();
  GetColWidth();
  ColWidthReset();
  if (carries.Valid && !BrandRegister) {
    CachedRow = -1;
    FullCarryCalc(&carries);
  } else {
    GridCarryCalc(-1);
  }
  FrameReshow();
  if (ActualListType == 0) GridTopRowSet(1, 2 * selected - 1);
  HideEditor();
  const int row = selected > 0 ? 2 * selected - 1 : Grid->RowCount() - 2;
  CurrentRow = -1;
  if (row > 0) SelectLine(row, false);
}

void TActualFrame::GetColWidth() {
  CheckWidth = Budget() ? 0 : kCheckWidth;
  CheckPaintBox->setVisible(!Budget());
  const QString key = Budget() ? QStringLiteral("BudColWidth") : QStringLiteral("ActColWidth");
  ActColLength = nk::ParseColLengths(IniReadString(nk::WorkSettingsFile(), kSystemSection, key, QString()), Budget(), FldLength);
  const int cw = MetricOr(CharWidth, 8);
  for (int i = 0; i < 7; ++i) ActColWidth[i] = nk::ColPixelWidth(i, ActColLength[i], cw);
}

void TActualFrame::PutColWidth(int PType, int Index) {
  const QString key = Budget() ? QStringLiteral("BudColWidth") : QStringLiteral("ActColWidth");
  if (PType < 0) {
    IniDeleteKey(nk::WorkSettingsFile(), kSystemSection, key);
    DataChanged = true;
    return;
  }
  if (PType == 2) {
    const int a = nk::AmountColLength(FldLength);
    for (int i = 4; i < 7; ++i) ActColLength[i] = std::max(ActColLength[i], a);
    ColWidthChanged = true;
  }
  if (ColWidthChanged) {
    IniWriteString(nk::WorkSettingsFile(), kSystemSection, key, nk::ColLengthsText(ActColLength));
    ColWidthChanged = false;
  }
}

int TActualFrame::ColBorderAt(int X, int Y) const {
  constexpr int kGrip = 3;  // pixels either side of a border that take the drag
  if (Grid->RowCount() <= 0 || Y < 0 || Y >= Grid->RowHeights(0)) return -1;
  for (int c = 1; c < 7; ++c) {
    const TRect r = Grid->CellRect(c, 0);
    if (r.Right > r.Left && X >= r.Right - kGrip && X <= r.Right + kGrip) return c;
  }
  return -1;
}

// The title row's column borders are dragged with the left button (the grid's own column
// sizing); the release then goes on to the register's release handler.
bool TActualFrame::ColumnSizingEvent(QEvent* event) {
  const auto* me = static_cast<QMouseEvent*>(event);
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      if (me->button() != Qt::LeftButton) return false;
      const QPoint p = me->position().toPoint();
      SizingCol = ColBorderAt(p.x(), p.y());
      if (SizingCol < 0) return false;
      HideEditor();
      SizingStartX = p.x();
      SizingStartWidth = Grid->ColWidths(SizingCol);
      return true;
    }
    case QEvent::MouseMove: {
      const QPoint p = me->position().toPoint();
      if (SizingCol >= 0 && (me->buttons() & Qt::LeftButton)) {
        Grid->SetColWidths(SizingCol, std::max(4, SizingStartWidth + p.x() - SizingStartX));
        return true;
      }
      if (me->buttons() == Qt::NoButton) {
        if (ColBorderAt(p.x(), p.y()) >= 0) Grid->viewport()->setCursor(Qt::SplitHCursor);
        else if (DragState == vmNone) Grid->viewport()->unsetCursor();
      }
      return false;
    }
    case QEvent::MouseButtonRelease:
      if (SizingCol >= 0 && me->button() == Qt::LeftButton) SizingCol = -1;
      return false;
    default: return false;
  }
}

bool TActualFrame::ColumnsResized() {
  const int cw = MetricOr(CharWidth, 8);
  for (int c = 1; c < 7; ++c) {
    const int now = Grid->ColWidths(c);
    // Against the width applied, not the stored one: a column narrowed to fit the window would
    // otherwise count as dragged at every release, shrink its stored width and swallow the click.
    if (now == AppliedWidths[c]) continue;
    HideEditor();
    if (ActColWidth[c] == nk::ColPixelWidth(c, ActColLength[c], cw)) {
      // The border snaps to whole characters, which are what is stored.
      ActColLength[c] = nk::ColCharsFromPixels(c, now, cw, Budget());
      ActColWidth[c] = nk::ColPixelWidth(c, ActColLength[c], cw);
    } else {
      ActColWidth[c] = now;
    }
    ColWidthChanged = true;
    FrameResize();
    return true;
  }
  return false;
}

void TActualFrame::ColWidthReset() {
  const int cw = MetricOr(CharWidth, 8);
  for (int i : {2, 3}) ActColWidth[i] = nk::ColPixelWidth(i, ActColLength[i], cw);
  QWidget* client = window();
  const int room = client->width() - CheckWidth - Bar->sizeHint().width();
  AppliedWidths = nk::FitColumns(ActColWidth, room, cw);
  for (int i = 0; i < 7; ++i) Grid->SetColWidths(i, AppliedWidths[i]);
  const int rh = MetricOr(RowHeight, 18);
  Grid->SetDefaultRowHeight(rh);
  if (Grid->RowCount() > 0) Grid->SetRowHeights(0, MetricOr(RegisterRowHeight, rh));
}

void TActualFrame::EndCellEdit() {
  if (!Active()) return;
  EditExit();
  HideEditor();
  Grid->setFocus();
}

void TActualFrame::FontSizeChange() {
  if (!Active()) return;
  EndCellEdit();
  PutColWidth(1, 0);
  GetColWidth();
  ColWidthReset();
  FrameReshow();
}

void TActualFrame::FrameReshow() {
  if (!Active()) return;
  const int size = MetricOr(FontSize, 9);
  ActualTypeLabel->setFont(nk::MakeFont(QStringLiteral("ＭＳ ゴシック"), size + 2, fsBold));
  Grid->setFont(nk::MakeFont(GridFontName.isEmpty() ? QStringLiteral("ＭＳ ゴシック") : GridFontName, size));
  Edit->setFont(Grid->font());
  Edit->ClearTickCount();
  FrameResize();
}

void TActualFrame::FrameResize() {
  if (!Active()) return;
  HideEditor();
  const int titleH = 3 * MetricOr(CharHeight, 12) + 2;
  TitlePanel->setGeometry(0, 0, width(), titleH);
  CloseBtn->setGeometry(width() - 24, (titleH - 22) / 2, 22, 22);
  ColWidthReset();
  int w = 0;
  for (int i = 0; i < 7; ++i) w += Grid->ColWidths(i);
  const int barW = Bar->sizeHint().width();
  const int left = std::max(CheckWidth, CheckWidth + (width() - CheckWidth - w - barW) / 2);
  const int top = titleH + 1;
  const int rh = MetricOr(RowHeight, 18), trh = MetricOr(RegisterRowHeight, rh);
  const int h = nk::RegisterGridHeight(height(), titleH, trh, rh);
  CheckPaintBox->setGeometry(left - CheckWidth, top, CheckWidth, height() - top);
  Grid->setGeometry(left, top, w, h);
  Bar->setGeometry(left + w, top, barW, h);
  // The file buttons end over the grid's right end, or left of the close button when the grid
  // reaches that far; export, then import or search left of the report button.
  const int barRight = left + w + barW;
  const int reportLeft = CloseBtn->x() - 24 < barRight ? CloseBtn->x() - 48 : barRight - 52;
  ReportBtn->setGeometry(reportLeft, (titleH - 24) / 2 + 2, 36, 24);
  ExportBtn->setGeometry(ReportBtn->x() - 40, ReportBtn->y(), 36, 24);
  ImportBtn->setGeometry(ExportBtn->x() - 40, ExportBtn->y(), 36, 24);
  SetFileButtons();
  // The register-kind picture at the check-mark column's left, the title 4 pixels right of it,
  // both centred 6 pixels below the middle of the title bar.
  const QSize mark = Budget() ? QSize(30, 30) : QSize(15, 23);
  ActualTypeBmp->setGeometry(left - CheckWidth, (titleH - mark.height()) / 2 + 6, mark.width(), mark.height());
  ActualTypeLabel->setGeometry(ActualTypeBmp->geometry().right() + 1 + 4, 12, 0, std::max(0, titleH - 12));

  // One position per line; a page holds V lines.
  const int lines = LineCount();
  const int v = std::max(1, (h - trh) / (2 * rh));
  BarLock = true;
  // The bar reaches every line: at its end the last line stands at the top of the grid.
  Bar->setRange(1, std::max(1, lines));
  Bar->setPageStep(std::max(1, v - 1));  // a page keeps one line of the last in view
  Bar->setSingleStep(1);
  BarPageSize = v;
  Bar->setValue((Grid->TopRow() + 1) / 2);
  BarLock = false;
  BuildTitle();
  update();
  CheckPaintBox->update();
}

void TActualFrame::BuildTitle() {
  const QString code = ActObjRec.Code.mid(2, 8);
  const QChar level = nk::CharAtIndex(ActObjRec.Code, 1);
  const bool top = level < u'2';
  QString prefix, name, suffix;  // only the name is shortened to fit
  QChar sep = u':';
  const QChar cls = nk::CharAtIndex(code, 0);
  if (ActualListType != 0) {
    name = S_Title;
  } else if (cls == u'1' || cls == u'2' || cls == u'4') {
    name = GetAccName(code, 2);
    const QString mtype = GetAccMType(code);
    if ((nk::CharAtIndex(code, 1) == u'A' || nk::CharAtIndex(code, 1) == u'I') && cls != u'4' && !mtype.isEmpty() && !IsBaseMType(mtype))
      suffix = QStringLiteral(" <") + MTypeList->FieldOfKey(mtype, 2) + QStringLiteral(">");
  } else if (cls == u'6' || cls == u'7') {
    name = GetCatName(code, QStringLiteral("/"));
    sep = u'/';
    if (Budget())
      prefix = top ? QStringLiteral("予算：") : (cls == u'6' ? QStringLiteral("収入(予算)：") : QStringLiteral("支出(予算)："));
    else if (!top)
      prefix = cls == u'6' ? QStringLiteral("収入：") : QStringLiteral("支出：");
  } else if (cls == u'9') {
    name = GetCatName(code, QStringLiteral("/"));
    if (Budget()) prefix = top ? QStringLiteral("予算：") : QStringLiteral("計算(予算)：");
    else if (!top) prefix = QStringLiteral("計算：");
  } else if (cls == u'M') {
    name = GetCatName(code, QStringLiteral("/"));
    if (!top) prefix = QStringLiteral("資金移動：");
  } else {
    name = S_Title;
  }
  // The room ends at the first file button shown (else the close button).
  int right = CloseBtn->x();
  for (QToolButton* b : {SearchBtn, ImportBtn, ExportBtn, ReportBtn})
    if (b->isVisibleTo(TitlePanel)) right = std::min(right, b->x());
  const int room = std::max(0, right - ActualTypeLabel->x());
  ActualTypeLabel->resize(room, ActualTypeLabel->height());
  const QFontMetrics fm(ActualTypeLabel->font());
  QString fitted;
  FitTextWidth(name, std::max(0, room - fm.horizontalAdvance(prefix + suffix)), ActualTypeLabel->font(), fitted, sep);
  ActualTypeLabel->setText(prefix + (fitted.isEmpty() && !name.isEmpty() ? name : fitted) + suffix);
}

void TActualFrame::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  FrameResize();
}

TColor TActualFrame::TitleColor() const {
  const TColor c = Budget() ? SchemeColors.SchemeColor2Dark : SchemeColors.SchemeColor2;
  return c == 0 ? RGBColor(0x60, 0x80, 0xA0) : c;
}

void TActualFrame::FrameSetColor() {
  QPalette pal = TitlePanel->palette();
  pal.setColor(QPalette::Window, nk::ToQColor(TitleColor()));
  pal.setColor(QPalette::WindowText, Qt::white);
  TitlePanel->setPalette(pal);
  ActualTypeLabel->setPalette(pal);
  update();
  TitlePanel->update();
  CheckPaintBox->update();
}

// The background under the title: the scheme's title colour (darker for budget lines), with
// grey edges along the top of the check-mark column, the grid and the bar, and down their outer
// sides.
void TActualFrame::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const TColor c = TitleColor();
  p.fillRect(rect(), nk::ToQColor(c));
  const int left = CheckPaintBox->x(), right = Bar->geometry().right() + 1, top = Grid->y() - 1;
  p.setPen(QColor(0x80, 0x80, 0x80));
  p.drawLine(left - 1, top, right, top);
  p.drawLine(left - 1, top, left - 1, height() - 1);
  p.drawLine(right, top, right, height() - 1);
}

bool TActualFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Grid->viewport() && event->type() == QEvent::Paint) {
    CachedRow = -1;
    // Totals moved by an edit are written for the rows about to be painted.
    const int first = std::max(0, (Grid->TopRow() - 1) / 2);
    const int last = std::min<int>(CarryWritten.size(), first + Grid->VisibleRowCount() / 2 + 2);
    for (int i = first; i < last; ++i) WriteCarry(i);
    return false;
  }
  if (watched == Grid->viewport() && ColumnSizingEvent(event)) return true;
  if (watched == CheckPaintBox && event->type() == QEvent::Paint) {
    PaintCheckBox(CheckPaintBox);
    return true;
  }
  if (watched == CheckPaintBox && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
    auto* me = static_cast<QMouseEvent*>(event);
    const TMouseButton b = me->button() == Qt::RightButton ? mbRight : me->button() == Qt::MiddleButton ? mbMiddle : mbLeft;
    const QPoint p = me->position().toPoint();
    if (event->type() == QEvent::MouseButtonPress) CheckPaintBoxMouseDown(b, p.x(), p.y());
    else CheckPaintBoxMouseUp(b, p.x(), p.y());
    return true;
  }
  return QFrame::eventFilter(watched, event);
}

void TActualFrame::PaintCheckBox(QWidget* box) {
  QPainter p(box);
  const int rh = MetricOr(RowHeight, 18), trh = MetricOr(RegisterRowHeight, rh);
  const int w = box->width(), gh = Grid->height();
  p.fillRect(0, 0, w, trh, nk::ToQColor(kTitleRowColor));
  p.fillRect(0, trh, w, gh - trh, nk::ToQColor(kGridColor));
  p.fillRect(0, gh, w, box->height() - gh, nk::ToQColor(TitleColor()));
  p.setPen(Qt::white);  // the header's edges
  p.drawLine(w - 1, 0, w - 1, trh - 1);
  p.drawLine(0, trh - 1, w - 1, trh - 1);
  if (gh > trh) {  // beside the grid
    p.setPen(QColor(0xC0, 0xC0, 0xC0));
    p.drawLine(w - 1, trh, w - 1, gh - 1);
    p.drawLine(0, gh - 1, w - 1, gh - 1);
  }
  p.drawImage(8, 4, nk::RegisterPicture(QStringLiteral("Mark_ACheck.Bmp")));
  for (int i = 0; i < 1000; ++i) {
    const int y = trh + 2 * rh * i;
    if (y + 4 >= Grid->height()) break;
    const int row = Grid->TopRow() + 2 * i;
    if (row + 1 >= Grid->RowCount()) break;
    // The mark is the second character of the line's flag text.
    const int mark = GetActCheckNo(Grid->Cells(0, row + 1).section(u';', 0, 0));
    if (mark >= 1 && mark <= 5)
      p.drawImage(QRect(4, y + 4, 16, 16), ActCheckBmp[mark - 1].isNull() ? DrawnActCheckMark(mark) : ActCheckBmp[mark - 1]);
  }
}

// --- scrolling -------------------------------------------------------------------------------

void TActualFrame::BarChange(int value) {
  if (BarLock) return;
  HideEditor();
  const int top = std::clamp(2 * value - 1, 1, std::max(1, Grid->RowCount() - 1));
  BarLock = true;
  Grid->SetTopRow(top);
  BarLock = false;
  CheckPaintBox->update();
}

void TActualFrame::GridTopLeftChanged() {
  if (!Active()) return;
  if (!BarLock) {
    BarLock = true;
    const int r = Grid->TopRow();
    Bar->setValue(r % 2 == 1 ? (r + 1) / 2 : (Bar->value() < r / 2 + 1 ? r / 2 + 1 : r / 2));
    BarLock = false;
  }
  HideEditor();
  CheckPaintBox->update();
}

// A row of 0 or less (or past the grid) stands for the last line. Every opening of a register
// list (the searches and periodic entries from the menus, the imports, the register's own search)
// passes -1 and so opens on its last line, scrolled so that it shows at the bottom.
void TActualFrame::GridTopRowSet(int PCol, int PRow) {
  if (RowHeight == 0) return;  // the grid metrics are not known yet
  BarLock = true;
  if (Grid->RowCount() > 1) {
    Grid->SetFixedRows(1);
    Grid->SetFixedCols(1);
  }
  if (PRow <= 0 || PRow >= Grid->RowCount()) PRow = Grid->RowCount() - 2;
  if (PRow < 0) {
    BarLock = false;
    return;
  }
  const int rh = MetricOr(RowHeight, 18), trh = MetricOr(RegisterRowHeight, rh);
  const int titleH = TitlePanel->height();
  const int p = ((height() - titleH - trh - 1) / (2 * rh)) * 2;
  Grid->SetTopRow(p < PRow ? std::max(1, PRow - p + 2) : 1);
  Grid->MoveTo(std::max(1, PCol), PRow);
  Bar->setRange(1, std::max(1, LineCount()));
  Bar->setValue((Grid->TopRow() + 1) / 2);
  BarLock = false;
  SelectLine(PRow, false);
  Grid->setFocus();
}

// --- painting --------------------------------------------------------------------------------

void TActualFrame::RepaintGridRow(int Row) {
  if (Row <= 0 || Row >= Grid->RowCount()) return;
  Grid->InvalidateRow(Row);
  if (Row + 1 < Grid->RowCount()) Grid->InvalidateRow(Row + 1);
}

int TActualFrame::AccountDecimals(int Row) {
  const QString mtype = GetAccMType(Grid->Cells(3, Row));
  return GetMTypeDecimals(mtype.isEmpty() ? BaseMTypeKey : mtype);
}

QString TActualFrame::RegisterAccCode() const { return ActObjRec.Code.mid(2, 8); }

int TActualFrame::RegisterDecimals() const {
  int minDec = 0, maxDec = 0;
  QString mtype;
  GetAccDecimals(RegisterAccCode(), minDec, maxDec, mtype);
  return maxDec;
}

void TActualFrame::GridDrawCell(QObject*, int ACol, int ARow, const TRect& Rect, TGridDrawState) {
  if (!Active()) return;
  TCanvas* cv = Grid->Canvas();
  if (cv == nullptr) return;
  // An amount cell under the editor is still painted: the editor leaves room at the cell's left
  // for the currency symbol of a foreign amount, and Qt keeps no earlier painting there.
  const bool amountCell = ARow % 2 == 1 && (ACol == 4 || ACol == 5);
  const bool editorCell = ACol == Grid->Col() && ARow == Grid->Row() && CurrentRow > 0;
  if (editorCell) {
    if (Panel->isVisible() && EditCol == ACol && EditRow == ARow && !amountCell) return;  // the editor covers it
    if (!EditorQueued) {
      EditorQueued = true;
      QTimer::singleShot(0, this, [this] { PlaceEditor(); });
    }
  }
  const QFont gridFont = Grid->font();
  cv->Font.Assign(gridFont);
  cv->Font.Color = clBlack;
  if (ARow == 0 || (Grid->FixedRows() == 0 && ARow == Grid->TopRow())) {
    cv->Brush.Color = kTitleRowColor;
    cv->FillRect(Rect);
    cv->Font.Color = clWhite;
    cv->Font.Size = std::max(1, cv->Font.Size - 1);
    TRect r = Rect;
    cv->DrawText(Titles.value(ACol), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    cv->Pen.Color = clWhite;
    cv->MoveTo(Rect.Left, Rect.Bottom - 1);
    cv->LineTo(Rect.Right - 1, Rect.Bottom - 1);
    cv->LineTo(Rect.Right - 1, Rect.Top - 1);
    return;
  }
  const int top = GetLineTopRow(ARow);
  const bool row2 = ARow != top;
  const bool current = top == CurrentRow;
  // The editor stands (or is about to stand) on this amount cell: it shows the amount itself.
  const bool underEditor = editorCell && amountCell && current && CellEditType(ACol, ARow) == etNum;
  const QString key = Grid->Cells(0, top);
  const bool sys = IsSysLine(key, 0);
  TColor back = row2 || current ? clWhite : LineColor(nk::CharAtIndex(ActObjRec.Code, 2));
  // A system line's first row is always darkened; its second row only while it is current.
  if (sys && (!row2 || current)) back = ShiftColor(back, -16, -16, -16);
  cv->Brush.Color = back;
  cv->FillRect(Rect);

  if (CachedRow != top) {
    ActGridToActData(CachedLine, *Grid, top);
    CachedRow = top;
  }
  const TActData& line = CachedLine;
  QString text;
  QString symbol;  // currency symbol drawn at the left of an amount cell
  int align = DT_LEFT;
  if (!row2) {
    switch (ACol) {
      case 0:
        if (Budget()) text = QString::number((top + 1) / 2);
        else if (sys) text = key == u"SYSLINE1" ? QString() : QStringLiteral("--");
        else text = Grid->Cells(6, top + 1);
        align = DT_CENTER;
        break;
      case 1: text = Grid->Cells(1, top); align = DT_CENTER; break;
      case 2:
        GetActCatText(key, line.CatNo, line.ActType, text, line.TRType, line.Brand, line.AValue);
        if (sys) {
          cv->Font.Color = clMaroon;
          align = DT_CENTER;
        }
        break;
      case 3: if (!Budget()) text = GetAccName(line.AccNo, 0); break;
      case 4:
      case 5: {
        QString mtype = BaseMTypeKey;
        if (Budget()) GetBudValueText(static_cast<uint8_t>(ACol - 4), line, text);
        else nk::RegisterAmountText(static_cast<uint8_t>(ACol - 4), ActObjRec.Code, key, line, text, &cv->Font, mtype);
        align = DT_RIGHT;
        // An amount in another currency carries that currency's symbol, bold at the cell's left;
        // so does the empty cell the editor stands on, in the currency the editor takes.
        if (underEditor) {
          text.clear();
          if (mtype.isEmpty() || IsBaseMType(mtype)) mtype = GetAccMType(line.AccNo);
          if (!mtype.isEmpty() && !IsBaseMType(mtype)) symbol = MTypeList->FieldOfKey(mtype, 3);
        } else if (!text.isEmpty() && !mtype.isEmpty() && !IsBaseMType(mtype)) {
          symbol = MTypeList->FieldOfKey(mtype, 3);
        }
        break;
      }
      case 6: {
        const QStringList parts = Grid->Cells(6, top).split(u';');
        if (BrandRegister) {  // the quantity held, up to six decimals
          const long double quantity = ParseFloat(parts.value(0)), sum = ParseFloat(parts.value(1));
          text = quantity == 0 ? QStringLiteral("--- ")
                               : FormatValueZero(QStringLiteral("0"), 0, 6, sum, QStringLiteral("n"), QStringLiteral("-"));
          align = DT_RIGHT;
          break;
        }
        text = nk::RegisterTotalText(RegisterAccCode(), CurrencyOfText(parts.value(0)), CurrencyOfText(parts.value(1)),
                                     RegisterDecimals());
        align = DT_RIGHT;
        break;
      }
      default: break;
    }
  } else if (ACol >= 2 && ACol <= 5) {
    PaintSecondRowText(cv, ACol, top, Rect, current, sys);
    DrawCellEdges(cv, ACol, ARow, Rect, current, true);
    return;
  } else {
    switch (ACol) {
      case 0:
        GetActSourceName(line.ActType, text);
        cv->Font.Color = clGray;
        align = DT_CENTER;
        break;
      case 6:
        PaintButtonCell(cv, top, Rect);
        cv->Font.Assign(gridFont);
        cv->Font.Color = clBlack;
        break;
      default: break;
    }
  }
  TRect r{Rect.Left + 2, Rect.Top, Rect.Right - 3, Rect.Bottom};
  const bool amount = !row2 && ACol >= 4;
  if (amount) {  // amounts and totals: right-aligned 4 pixels in, in the amount font
    r.Right = Rect.Right - kAmountInset;
    if (!GridFontName.isEmpty()) cv->Font.Name = GridFontName;
    text = nk::FitRegisterAmount(text, ActColLength[ACol]);
    // The marks (or a figure too wide for the room beside the currency symbol) show as many whole
    // "#" as that room holds: none cut at the cell's left edge, none under the symbol.
    // From the text's own left margin: the text is cut where its rectangle begins.
    int left = r.Left;
    if (!symbol.isEmpty()) {  // measured in the font it is drawn in below
      const TFont amountFont = cv->Font;
      cv->Font.Assign(gridFont);
      cv->Font.Style = cv->Font.Style | fsBold;
      left = std::max(left, Rect.Left + cv->TextWidth(symbol) + 2);
      cv->Font = amountFont;
    }
    if (!text.isEmpty()) text = nk::AmountTextInWidth(text, *cv, r.Right - left);
  }
  if (text.isEmpty() && current && !row2 && !underEditor && ACol >= 1 && ACol <= 5 && CellEditType(ACol, ARow) != etNone) {
    cv->Font.Assign(gridFont);
    cv->Font.Color = RGBColor(0x80, 0x80, 0x80);
    text = Titles.value(ACol);
    r.Left = Rect.Left + 2;
    align = DT_LEFT;
  }
  cv->Brush.Style = bsClear;
  cv->DrawText(text, r, align | DT_VCENTER | DT_SINGLELINE);
  // Decimals stand out on the line's accent colour (not the quantities of a brand holding).
  if (amount && align == DT_RIGHT && !(ACol == 6 && BrandRegister)) {
    TColor accent = current ? kCurrentAccent : LineColor(nk::CharAtIndex(ActObjRec.Code, 2), true);
    if (sys) accent = ShiftColor(accent, -16, -16, -16);
    DrawDecimals(cv, text, Rect, accent);
  }
  if (!symbol.isEmpty()) {
    const TColor color = cv->Font.Color;
    cv->Font.Assign(gridFont);
    cv->Font.Style = cv->Font.Style | fsBold;
    cv->Font.Color = clBlack;
    TRect s{Rect.Left, Rect.Top, Rect.Right, Rect.Bottom};
    cv->DrawText(symbol, s, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    cv->Font.Style = cv->Font.Style & ~fsBold;
    cv->Font.Color = color;
  }
  cv->Brush.Style = bsSolid;
  DrawCellEdges(cv, ACol, ARow, Rect, current, row2);
}

// The second row's memo (column 2) and group (columns 3 to 5 as one cell; 2 to 5 on the opening
// line, which explains the amounts it holds there). Each of the spanned cells paints its part of
// the one text, so a cell repainted alone matches its neighbours.
void TActualFrame::PaintSecondRowText(TCanvas* cv, int ACol, int top, const TRect& Rect, bool current, bool sys) {
  const TActData& line = CachedLine;
  const QString key = Grid->Cells(0, top);
  const bool opening = key == u"SYSLINE1";
  const int first = opening ? 2 : ACol == 2 ? 2 : 3, last = opening || ACol >= 3 ? 5 : 2;
  TRect span = Rect;
  for (int c = first; c < ACol; ++c) span.Left -= Grid->ColWidths(c) + Grid->GridLineWidth();
  for (int c = ACol + 1; c <= last; ++c) span.Right += Grid->GridLineWidth() + Grid->ColWidths(c);
  QString text, hint;
  int inset = 2 * MetricOr(CharWidth, 8);
  if (opening) {
    const QStringList amounts = Grid->Cells(4, top).split(u';');
    QString catText;
    GetActCatText(key, line.CatNo, line.ActType, catText, line.TRType, line.Brand, line.AValue);
    text = nk::OpeningLineNote(CurrencyOfText(amounts.value(0)), CurrencyOfText(amounts.value(1)),
                               CurrencyOfText(Grid->Cells(6, top).section(u';', 1, 1)), catText, RegisterDecimals());
    cv->Font.Color = clGray;
    inset = 2;
  } else if (first == 2) {
    const QString no = key.left(12);
    if (IsLoanAct(line.ActType)) GetLoanLineText(no, line.AccNo, line.CatNo, text, line.Notes, line.ActType);
    else if (IsTradeAct(line.ActType, false)) GetTradeLineText(no, line.Brand, line.TRType, text, line.Notes);
    else text = line.Notes;
    hint = QStringLiteral("メ\u3000モ");
  } else {
    text = line.Group;
    if (!Budget()) hint = QStringLiteral("グループ");
  }
  if (text.trimmed().isEmpty() && current && !sys && !hint.isEmpty()) {  // the empty hint
    text = hint;
    cv->Font.Color = RGBColor(0x80, 0x80, 0x80);
    inset = 2;
  }
  QPainter& p = cv->Painter();
  p.save();
  p.setClipRect(Rect.ToQRect(), Qt::IntersectClip);
  TRect r{span.Left + inset, span.Top, span.Right - 3, span.Bottom};
  cv->Brush.Style = bsClear;
  cv->DrawText(text, r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  cv->Brush.Style = bsSolid;
  p.restore();
}

// Edge lines of a cell: right and bottom, except the right edge inside the second row's spanned
// cells; and the black frame of the current line.
void TActualFrame::DrawCellEdges(TCanvas* cv, int ACol, int ARow, const TRect& Rect, bool current, bool row2) {
  const bool opening = Grid->Cells(0, GetLineTopRow(ARow)) == u"SYSLINE1";
  const bool inside = row2 && ((ACol >= 3 && ACol <= 4) || (opening && ACol == 2));
  cv->Pen.Color = current || row2 ? kLightEdge : kDarkEdge;
  cv->MoveTo(Rect.Left, Rect.Bottom - 1);
  cv->LineTo(Rect.Right - 1, Rect.Bottom - 1);
  if (!inside) cv->LineTo(Rect.Right - 1, Rect.Top - 1);
  if (current) {  // the current line is framed in black: 1 pixel on top, 2 down the sides and below
    cv->Brush.Color = clBlack;
    if (!row2) cv->FillRect(TRect{Rect.Left, Rect.Top, Rect.Right, Rect.Top + 1});
    else cv->FillRect(TRect{Rect.Left, Rect.Bottom - kFrameWidth, Rect.Right, Rect.Bottom});
    if (ACol == 0) cv->FillRect(TRect{Rect.Left, Rect.Top, Rect.Left + kFrameWidth, Rect.Bottom});
    if (ACol == 6) cv->FillRect(TRect{Rect.Right - kFrameWidth, Rect.Top, Rect.Right, Rect.Bottom});
  }
}

// --- the editor ------------------------------------------------------------------------------

TEditType TActualFrame::CellEditType(int ACol, int ARow) {
  if (ARow <= 0 || ARow >= Grid->RowCount() || ACol < 0 || ACol > 6) return etNone;
  const int top = GetLineTopRow(ARow);
  if (top + 1 >= Grid->RowCount()) return etNone;
  nk::RegisterLineCells cells;
  cells.key = Grid->Cells(0, top);
  cells.catNo = Grid->Cells(2, top);
  cells.actType = Grid->Cells(0, top + 1).section(u';', 0, 0);
  cells.aValue = CurrencyOfText(Grid->Cells(4, top).section(u';', 0, 0));
  cells.direction = Grid->Cells(5, top + 1);
  return nk::CellEditType(cells, ACol, ARow != top, Budget());
}

void TActualFrame::PlaceEditor() {
  EditorQueued = false;
  if (!Active() || !isEnabled()) return;
  const int c = Grid->Col(), r = Grid->Row();
  const TEditType kind = CellEditType(c, r);
  if (CurrentRow <= 0 || GetLineTopRow(r) != CurrentRow || kind == etNone) {
    Panel->hide();
    return;
  }
  const TRect cr = Grid->CellRect(c, r);
  if (cr.Right <= cr.Left || cr.Bottom > Grid->viewport()->height() || cr.Bottom - cr.Top != Grid->RowHeights(r)) {
    Panel->hide();
    return;
  }
  if (Panel->isVisible() && EditCol == c && EditRow == r) return;
  Panel->hide();
  const bool row2 = r != CurrentRow;
  const int cw = MetricOr(CharWidth, 8);
  QRect g;
  if (!row2) {
    g = QRect(cr.Left, cr.Top + 2, cr.Right - cr.Left - 1, cr.Bottom - cr.Top - 3);
    if (kind == etNum) {
      // A foreign amount's editor leaves its currency symbol, painted in the cell, in view.
      const QString mtype = GetAccMType(Grid->Cells(3, r));
      if (!mtype.isEmpty() && !IsBaseMType(mtype))
        g.setLeft(g.left() + static_cast<int>(nk::AnsiLength(MTypeList->FieldOfKey(mtype, 3))) * MetricOr(BoldCharWidth, cw));
      g.setWidth(g.width() + Btn->sizeHint().width() - 1);
    }
  } else {
    int right = cr.Right;
    if (c == 3) right = cr.Left + Grid->ColWidths(3) + Grid->ColWidths(4) + Grid->ColWidths(5);
    g = QRect(cr.Left + 2 * cw, cr.Top, right - cr.Left - 2 * cw - 1, cr.Bottom - cr.Top - 2);
  }
  Panel->setGeometry(g);
  Btn->setVisible(!row2);
  Btn->setIcon(QPixmap::fromImage(nk::RegisterPicture(kind == etDate  ? QStringLiteral("Btn_PopupCal.Bmp")
                                                      : kind == etNum ? QStringLiteral("Btn_PopupCalc.Bmp")
                                                                      : QStringLiteral("Btn_Popup.Bmp"))));
  const int btnSide = std::max(12, g.height());
  Btn->setFixedSize(btnSide, btnSide);
  Edit->SetEditType(kind);
  Edit->setReadOnly(false);
  Edit->setMaxLength(32767);
  Edit->SetDecimal(0);
  Edit->SetLargeDecimal(0);
  Edit->SetDisplayFormat(QString());
  Edit->setFont(Grid->font());
  Edit->ClearTickCount();
  EditCol = c;
  EditRow = r;
  if (!row2 && c == 3) {
    Edit->SetAsString(GetAccName(Grid->Cells(3, r), 0));
  } else if (!row2 && c == 2) {
    TActData line;
    ActGridToActData(line, *Grid, r);
    QString text;
    GetActCatName(line.CatNo, line.ActType, line.Brand, text, line.TRType, line.AValue);
    Edit->SetAsString(text);
  } else if (kind == etNum) {
    const int dec = AccountDecimals(r);
    Edit->SetDecimal(static_cast<uint8_t>(dec));
    Edit->SetLargeDecimal(static_cast<uint8_t>(dec));
    const Currency a = CurrencyOfText(Grid->Cells(4, r).section(u';', 0, 0));
    Edit->SetAsFloat((c == 4 ? a : -a).ToExtended());
    Edit->setMaxLength(15);
  } else if (row2) {
    Edit->SetAsString(nk::TextAfterNumber(Grid->Cells(c, r)));
  } else {
    Edit->SetAsString(Grid->Cells(c, r));
  }
  if (kind == etDate) {
    Edit->setMaxLength(Budget() ? 7 : 10);
    Edit->SetDisplayFormat(Budget() ? QStringLiteral("yyyy/mm") : QStringLiteral("yyyy/mm/dd"));
  }
  if (kind == etDate && !row2) {
    // The date column leaves 22 pixels beside its ten characters, less than a square button at the
    // larger font sizes: the button narrows so the whole date stays in sight.
    const QFontMetrics fm(Edit->font());
    const QString widest = Budget() ? QStringLiteral("0000/00") : QStringLiteral("0000/00/00");
    const QMargins m = Edit->textMargins();
    const int need = std::max(fm.horizontalAdvance(Edit->text()), fm.horizontalAdvance(widest)) + kLineEditChrome + m.left() + m.right();
    Btn->setFixedWidth(std::min(btnSide, std::max(kMinEditorButton, g.width() - Panel->layout()->spacing() - need)));
  }
  if (kind == etStr && !row2) Edit->setReadOnly(true);
  Edit->setModified(false);
  Panel->show();
  Panel->raise();
  Edit->setFocus();
  Edit->selectAll();
}

// After a choice or an Enter the grid has the keys until it has painted the next cell and the
// editor stands there: a character typed in between (a fast typist's amount) places the editor
// now and goes into it, as it would a moment later.
bool TActualFrame::TypeIntoEditor(QKeyEvent* Key) {
  if (Panel->isVisible() || CurrentRow <= 0 || DragState != vmNone) return false;
  PlaceEditor();
  if (!Panel->isVisible()) return false;
  QApplication::sendEvent(Edit, Key);
  return true;
}

void TActualFrame::HideEditor() {
  if (Panel == nullptr || !Panel->isVisible()) return;
  EditExit();
  if (Edit->hasFocus()) {
    Storing = true;  // the exit has run; the focus move must not run it again
    Grid->setFocus();
    Storing = false;
  }
  Panel->hide();
}

QString TActualFrame::OldEditText(int ACol, int ARow) {
  const bool row2 = ARow != GetLineTopRow(ARow);
  if (row2) return nk::TextAfterNumber(Grid->Cells(ACol, ARow));
  return Grid->Cells(ACol, ARow);
}

void TActualFrame::EditExit() {
  if (EditCol < 0 || EditRow <= 0 || EditRow >= Grid->RowCount()) return;
  const int top = GetLineTopRow(EditRow);
  const bool row2 = EditRow != top;
  if (CellEditType(EditCol, EditRow) == etNone) return;
  if (!row2 && (EditCol == 2 || EditCol == 3)) return;
  bool changed = false;
  if (!row2 && (EditCol == 4 || EditCol == 5)) {
    const QStringList pair = Grid->Cells(4, top).split(u';');
    const Currency oldA = CurrencyOfText(pair.value(0));
    const Currency cValue = CurrencyOfText(pair.value(1));
    const auto dec = static_cast<uint8_t>(std::clamp(AccountDecimals(EditRow), 0, 4));
    // The amount changes only when its text does: an amount with more decimals than its
    // currency shows keeps them while the cursor merely passes through its cell.
    const nk::EditFormat shown{etNum, dec, dec, QString()};
    const QString oldText = FormatValue(dec, dec, QStringLiteral("n"), (EditCol == 4 ? oldA : -oldA).ToExtended(), QString());
    Currency typed;
    const bool textChanged = nk::NormalizedEditText(shown, Edit->text()) != oldText;
    // An amount beyond the range (a paste, a calculator's result) is refused: the cell keeps
    // its amount and the editor shows it again.
    if (textChanged && !nk::EnteredAmount(Edit->AsFloat(), typed)) {
      Edit->SetAsString(oldText);
      typed = EditCol == 4 ? oldA : -oldA;
    }
    const Currency a = EditCol == 4 ? typed : -typed;
    if (textChanged && a.raw != oldA.raw) {
      // The old amount as the cell shows it, with every stored decimal kept for the undo.
      SetUndoInfo(QStringLiteral("ActGridEditChange"),
                  FormatValue(dec, 4, QStringLiteral("n"), (EditCol == 4 ? oldA : -oldA).ToExtended(), QStringLiteral("-")),
                  EditCol, EditRow);
      Grid->SetCells(4, top, nk::CurrencyPairText(a, cValue));
      Grid->SetCells(5, top + 1, EditCol == 4 ? QStringLiteral("6") : QStringLiteral("7"));
      changed = true;
    }
  } else {
    QString text = Edit->text();
    const QString old = OldEditText(EditCol, EditRow);
    if (text != old) {
      SetUndoInfo(QStringLiteral("ActGridEditChange"), old, EditCol, EditRow);
      if (row2) {
        // A stored group keeps its whole name: cut, it would name a new group.
        const QString cut = EditCol == 2 ? nk::LeftWhole(text, kMemoLength)
                                         : nk::NoteTextToFile(nk::kGroupCode, text, nk::kLineGroupLength);
        if (cut != text) {
          text = cut;
          Edit->SetAsString(text);
        }
        Grid->SetCells(EditCol, EditRow, Grid->Cells(EditCol, EditRow).section(u';', 0, 0) + u';' + text);
        LineEntered = true;
      } else {
        Grid->SetCells(EditCol, EditRow, text);
      }
      changed = text != old;
    }
  }
  if (changed) {
    ActLineModified = true;
    CachedRow = -1;
    if (!row2) GridCarryCalc(top);
    RepaintGridRow(top);
  }
  QWidget* focus = QApplication::focusWidget();
  // A pick list, calendar or calculator of the editor takes the keys while it is open: the line
  // stays current.
  if (QApplication::activePopupWidget() != nullptr) return;
  if (focus != nullptr && focus != Edit && focus != Grid && !Grid->isAncestorOf(focus)) {
    // The focus left the register: the line is no longer current but stays unstored until the
    // next line change or the close stores it.
    Panel->hide();
    if (ActLineModified && CurrentRow > 0) PendingRow = CurrentRow;
    const int old = CurrentRow;
    CurrentRow = -1;
    RepaintGridRow(old);
  }
}

void TActualFrame::EditKeyDown(int& Key, TShiftState Shift) {
  const bool ctrl = Shift & ssCtrl;
  if (ctrl && (Key == Qt::Key_A || Key == Qt::Key_B)) {
    // The editor acts as if the transfer or trade row of the category list had been chosen; the
    // opening line, loan and trade lines and budget lines take neither.
    const int k = Key;
    Key = 0;
    const int top = CurrentRow;
    if (Budget() || top <= 0 || top + 1 >= Grid->RowCount() || IsSysLine(Grid->Cells(0, top), 0)) return;
    const QString type = Grid->Cells(0, top + 1).section(u';', 0, 0);
    if (IsLoanAct(type) || IsTradeAct(type, false)) return;
    ChooseMoveOrTrade(k == Qt::Key_A);
    return;
  }
  const bool row1 = EditRow == CurrentRow;
  if (Key == Qt::Key_Down && !(Shift & (ssCtrl | ssShift))) {  // every cell that takes an entry
    Key = 0;
    BtnClick();
    return;
  }
  if (Key == Qt::Key_PageUp || Key == Qt::Key_PageDown) {
    const int k = Key;
    Key = 0;
    PageMove(k);
    return;
  }
  if (Key == Qt::Key_Up || Key == Qt::Key_Down) {  // also with Ctrl or Shift: the cursor moves
    const int k = Key;
    Key = 0;
    GridNextCell(k);
    return;
  }
  if (Key == Qt::Key_Left || Key == Qt::Key_Right) {
    const bool always = row1 && (EditCol == 2 || EditCol == 3);
    if (!always) {
      if (Key == Qt::Key_Left && (Edit->cursorPosition() > 0 || Edit->hasSelectedText())) return;
      // A selection counts from its start: a placed editor's selected text ends it first.
      const int caret = Edit->hasSelectedText() ? Edit->selectionStart() : Edit->cursorPosition();
      if (Key == Qt::Key_Right && caret < Edit->text().size()) return;
    }
    const int k = Key;
    Key = 0;
    GridNextCell(k);
  }
}

void TActualFrame::GridKeyDown(int& Key, TShiftState Shift) {
  if ((Shift & ssCtrl) && (Key == Qt::Key_A || Key == Qt::Key_B)) {
    const int k = Key;
    Key = 0;
    const int top = GetLineTopRow(Grid->Row());
    if (Budget() || top <= 0 || top != CurrentRow || top + 1 >= Grid->RowCount() || IsSysLine(Grid->Cells(0, top), 0)) return;
    const QString type = Grid->Cells(0, top + 1).section(u';', 0, 0);
    if (IsLoanAct(type)) return;
    const bool trade = IsTradeAct(type, false), transfer = IsMoveAct(type, false);
    if (k == Qt::Key_A && transfer) OpenMovingOfLine();
    else if (k == Qt::Key_B && trade) OpenTradeOfLine();
    else if (!trade && !transfer) ChooseMoveOrTrade(k == Qt::Key_A);  // an ordinary line: as in the editor
    return;
  }
  if ((Shift & ssCtrl) && (Key == Qt::Key_Up || Key == Qt::Key_Down)) {
    const int k = Key;
    Key = 0;
    if (k == Qt::Key_Up) LineUpPopMenuClick();
    else LineDownPopMenuClick();
    return;
  }
  if (Key == Qt::Key_Up || Key == Qt::Key_Down || Key == Qt::Key_Left || Key == Qt::Key_Right) {
    const int k = Key;
    Key = 0;
    GridNextCell(k);
  }
  if (Key == Qt::Key_PageUp || Key == Qt::Key_PageDown) {
    const int k = Key;
    Key = 0;
    PageMove(k);
  }
  // The grid's own moves (Home, End, Ctrl+Home, Ctrl+End) and every other key stop here; only
  // Alt and F4 go on.
  if (Key != Qt::Key_Alt && Key != Qt::Key_F4) Key = 0;
}

void TActualFrame::GridKeyPress(QChar& Key) {
  if (Key != QChar(13)) return;
  Key = QChar();
  GridNextCell(Qt::Key_Return);
  DownCol = DownRow = -1;  // the press is forgotten and a line drag ends
  if (DragState != vmNone) DragLineEnd();
}

void TActualFrame::ChooseMoveOrTrade(bool Move) {
  // As if the transfer (or trade) row of the line's category list had been chosen: the cursor
  // goes to the category cell first, where it stays when the dialog is cancelled.
  const int top = CurrentRow;
  if (top <= 0) return;
  HideEditor();
  EditGet(2, top);
  if (Move) OpenMovingOfLine();
  else NewTradeOfLine();
}

void TActualFrame::EditGet(int ACol, int ARow) {
  Grid->MoveTo(ACol, ARow);
  Grid->setFocus();
  Grid->InvalidateCell(ACol, ARow);
}

// Both amounts of the line at Top are 0.
static bool LineAmountsZero(TFileGrid* Grid, int Top) {
  const QStringList pair = Grid->Cells(4, Top).split(u';');
  return CurrencyOfText(pair.value(0)).IsZero() && CurrencyOfText(pair.value(1)).IsZero();
}

void TActualFrame::GridNextCell(int Key) {
  HideEditor();
  int c = Grid->Col(), r = Grid->Row();
  const int rows = Grid->RowCount();
  const int lastTop = rows - 2;
  const bool onEmptyLastRow2 = r == rows - 1 && lastTop > 0 && LineAmountsZero(Grid, lastTop);
  switch (Key) {
    case Qt::Key_Backspace:
    case Qt::Key_Left:
      if (r <= 1 && c <= 1) break;
      for (;;) {
        if (--c < 0) {
          if (r <= 1) { c = 0; break; }
          --r;
          c = 6;
        }
        if (CellEditType(c, r) != etNone || (c == 0 && r % 2 == 1)) break;
      }
      break;
    case Qt::Key_Tab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Right:
      if (onEmptyLastRow2) break;
      for (;;) {
        if (++c > 6) {
          c = 0;
          ++r;
        }
        if (r >= rows) break;
        if (CellEditType(c, r) != etNone || (c == 0 && r % 2 == 1)) break;
      }
      break;
    case Qt::Key_Up:
      for (int i = 0; i < 2 && r > 1; ++i) {
        --r;
        if (CellEditType(c, r) != etNone) break;
      }
      break;
    case Qt::Key_Down:
      // Past the last row only from a filled last line: an empty line is appended there.
      for (int i = 0; i < 2 && !onEmptyLastRow2; ++i) {
        ++r;
        if (r >= rows || CellEditType(c, r) != etNone) break;
      }
      if (r >= rows && lastTop > 0 && LineAmountsZero(Grid, lastTop)) r = rows - 1;
      break;
    default: break;
  }
  if (r >= rows) {
    if (!SelectLine(-1, false)) return;  // the line left behind is stored first
    ActGridAddLine(Grid, ActObjRec);
    GridCarryCalc(-1);
    FrameResize();
    GridTopRowSet(1, Grid->RowCount() - 2);
    Grid->setFocus();
    return;
  }
  c = std::max(c, Grid->FixedCols());
  if (GetLineTopRow(r) != CurrentRow && !SelectLineOf(r)) return;
  Grid->MoveTo(c, r);
  Grid->setFocus();
  Grid->InvalidateCell(c, r);
}

// --- line change and storing -----------------------------------------------------------------

void TActualFrame::GridClick() {
  if (Storing) return;
  SelectLine(Grid->Row(), false);
}

void TActualFrame::GridEnter() {
  // The focus comes back to the grid (a click, after another control had it): the line of the
  // grid's current cell is current again. A line changed before the focus left stays unstored
  // until the user leaves it.
  if (Storing || !Active() || CurrentRow > 0) return;
  const int r = Grid->Row();
  if (r <= 0 || r + 1 >= Grid->RowCount()) return;
  const int line = GetLineTopRow(r);
  if (PendingRow > 0 && PendingRow != line) return;  // the line change stores that one first
  PendingRow = -1;
  CurrentRow = line;
  RepaintGridRow(line);
  CheckPaintBox->update();
}

void TActualFrame::GridExit() {
  if (QApplication::activePopupWidget() != nullptr) return;  // a picker of the current line
  QWidget* focus = QApplication::focusWidget();
  if (focus == Edit || Panel->isAncestorOf(focus)) return;
  if (CurrentRow <= 0) return;
  if (ActLineModified) PendingRow = CurrentRow;
  const int old = CurrentRow;
  CurrentRow = -1;
  RepaintGridRow(old);
}

bool TActualFrame::StoreLine(int Row) {
  if (DataForm == nullptr) return true;
  Integer pc = -1, pr = -1;
  Storing = true;
  const bool ok = Budget() ? DataForm->BudGridWrite(Grid, Row, pc, pr, false)
                           : DataForm->ActGridWrite(Grid, Row, pc, pr, false, true);
  CachedRow = -1;
  if (!ok && pr >= 0) {
    CurrentRow = GetLineTopRow(pr);
    PendingRow = -1;
    Grid->MoveTo(std::max(1, pc), pr);
    Storing = false;
    RepaintGridRow(CurrentRow);
    CheckPaintBox->update();
    return false;
  }
  Storing = false;
  GridCarryCalc(Row);
  return true;
}

bool TActualFrame::SelectLine(int R, bool F) {
  const int line = R > 0 && R < Grid->RowCount() ? GetLineTopRow(R) : -1;
  if (F || line != CurrentRow || PendingRow > 0) {
    const int store = CurrentRow > 0 ? CurrentRow : PendingRow;
    if (store > 0 && store < Grid->RowCount()) {
      HideEditor();
      // Only a stored line that the store deleted (its amounts cleared) leaves the grid: the
      // opening line, a new line and a stored line without amounts of its own stay. Kept so on
      // leaving too: its rows would otherwise stay as a keyless new line amid the stored ones,
      // which a later entry would store again as a new line.
      const bool wasStored = IsStoredLine(store);
      if (!AmountlessLineLeft(store)) return false;
      if (!StoreLine(store)) return false;
      ClearUndoInfo();
      const bool deleted = wasStored && IsZeroText(Grid->Cells(0, store));
      if (deleted && store < Grid->RowCount() - 2 && line != store) {
        RemoveEmptyLine(store, true);
        PendingRow = -1;
        CurrentRow = -1;
        return SelectLine(line > store ? line - 2 : line, false);
      }
    }
    PendingRow = -1;
    const int old = CurrentRow;
    CurrentRow = line;
    RepaintGridRow(old);
    RepaintGridRow(line);
    if (old != line) ActLineModified = LineEntered = false;
  }
  if (CurrentRow > 0 && GetLineTopRow(Grid->Row()) != CurrentRow) {
    HideEditor();
    Storing = true;
    Grid->MoveTo(std::max(1, Grid->Col()), CurrentRow);
    Storing = false;
  }
  CheckPaintBox->update();
  return true;
}

bool TActualFrame::AmountlessLineLeft(int Top) {
  // A new line without an amount is not stored. Where the user gave it a category (and an
  // account) it is asked first: a line lost without a word is a purchase missing from the data.
  if (!ActLineModified || !LineEntered || Top <= 0 || Top + 1 >= Grid->RowCount() || !IsZeroText(Grid->Cells(0, Top)))
    return true;
  if (!LineAmountsZero(Grid, Top) || IsZeroText(Grid->Cells(2, Top))) return true;
  if (!Budget() && IsZeroText(Grid->Cells(3, Top))) return true;
  int amountCol = -1;
  for (int c : {4, 5})
    if (amountCol < 0 && CellEditType(c, Top) != etNone) amountCol = c;
  if (amountCol < 0) return true;
  if (MessageDlg(QStringLiteral("金額が入力されていないため、この行は登録されません。\r\r金額を入力しますか？"), mtConfirmation,
                 mbYesNo) != mrYes)
    return true;
  CurrentRow = Top;
  PendingRow = -1;
  Storing = true;
  Grid->MoveTo(amountCol, Top);
  Storing = false;
  RepaintGridRow(Top);
  CheckPaintBox->update();
  return false;
}

bool TActualFrame::IsStoredLine(int Top) const {
  const QString key = Grid->Cells(0, Top);
  return !IsZeroText(key) && !IsSysLine(key, 0);
}

bool TActualFrame::SelectLineOf(int& R) {
  const int top = GetLineTopRow(R);
  if (!SelectLine(top, false)) return false;
  if (CurrentRow > 0) R += CurrentRow - top;
  return true;
}

bool TActualFrame::StoreMovingLine(int& Top) {
  const bool wasStored = IsStoredLine(Top);
  if (!SelectLine(Top, true)) return false;
  if (CurrentRow > 0) Top = CurrentRow;
  if (!wasStored || !IsZeroText(Grid->Cells(0, Top))) return true;
  if (Top < Grid->RowCount() - 2) {
    RemoveEmptyLine(Top, true);
    CurrentRow = -1;
    SelectLine(std::min(Top, Grid->RowCount() - 2), false);
  }
  return false;
}

void TActualFrame::RemoveEmptyLine(int R, bool Deleted) {
  const int rows = Grid->RowCount();
  if (R <= 0 || R >= rows - 2) return;
  const int top = GetLineTopRow(R);
  // The opening line carries the balance brought in: it never leaves the grid.
  if ((!Deleted && !LineAmountsZero(Grid, top)) || IsSysLine(Grid->Cells(0, top), 0)) return;
  {
    nk::DisabledScope disabled(this);
    // Every row below the line moves up by two; a long register shows the progress window while
    // they move (when the move lasts long enough for the window to appear at all).
    constexpr int kShiftProgressRows = 100;
    const int moving = rows - (top + 2);
    ProgBarOpen(window(), QStringLiteral("削除したデータの行を詰めています。　しばらくお待ちください。"), moving,
                kShiftProgressRows, false);
    DropLine(top);
    ProgBarStep(QString(), moving, false);
    ProgBarClose();
  }
  FrameResize();
}

void TActualFrame::DropLine(int Top) {
  const int lines = LineCount();
  const int i0 = (Top - 1) / 2;
  if (Top <= 0 || Top + 1 >= Grid->RowCount()) return;
  const bool arrays = static_cast<int>(CarryValue.size()) == lines && i0 < lines;
  Grid->DeleteRows(Top, 2);
  CachedRow = -1;
  if (!arrays) {
    GridCarryCalc(-1);
    return;
  }
  const nk::WideSum value = CarryValue[i0];
  const bool numbered = CarryNumber[i0] > 0;
  CarryValue.erase(CarryValue.begin() + i0);
  CarryTotal.erase(CarryTotal.begin() + i0);
  CarryWritten.erase(CarryWritten.begin() + i0);
  CarryNumber.erase(CarryNumber.begin() + i0);
  if (value.IsZero() && !numbered) return;
  if (value.raw <= INT64_MIN || value.raw > INT64_MAX || CarriesLeaveRange(i0, -nk::LineValueShown(value))) {
    GridCarryCalc(-1);
    return;
  }
  // Every total stays inside the range (checked above), so none stops here.
  for (size_t j = i0; j < CarryTotal.size(); ++j) {
    CarryTotal[j] = (nk::WideSum(CarryTotal[j]) - value).Within(CarryStopped);
    if (numbered && CarryNumber[j] > 0) --CarryNumber[j];
    CarryWritten[j] = 0;
  }
  Grid->InvalidateGrid();
}

void TActualFrame::WriteCarry(int i) {
  if (i < 0 || i >= static_cast<int>(CarryWritten.size()) || CarryWritten[i]) return;
  Grid->SetCells(6, 2 * i + 1, nk::LinePairText(CarryValue[i], CarryTotal[i]));
  Grid->SetCells(6, 2 * i + 2, CarryNumber[i] > 0 ? QString::number(CarryNumber[i]) : QString());
  CarryWritten[i] = 1;
}

// --- running total ---------------------------------------------------------------------------

nk::WideSum TActualFrame::LineValue(int Row) {
  TActData line;
  ActGridToActData(line, *Grid, Row);
  Currency value;
  if (ActualListType != 0) return ToBaseValueWide(GetAccMType(line.AccNo), line.JDate, line.AValue);
  if (Budget()) {
    // A budget line's month is an accounting month ("yyyy/mm"): the register holds the months
    // whose labels run from the label of Date1 up to that of Date2, as the register was read.
    const QString month = line.JDate.left(7);
    if (month >= GetMonthName(ActObjRec.Date1) && month < GetMonthName(ActObjRec.Date2) &&
        GetObjRecKeyValue(ActObjRec, line.CatNo, value, line.AValue))
      return value;
    return Currency();
  }
  const TDateTime date = ParseDate(line.JDate);
  if (date < ActObjRec.Date1 || date >= ActObjRec.Date2) return Currency();
  const QChar cls = nk::CharAtIndex(ActObjRec.Code, 2);
  nk::WideSum whole;
  if (GetObjRecValueWide(ActObjRec, cls == u'1' || cls == u'2', line, whole)) return whole;
  return Currency();
}

double TActualFrame::LineQuantity(int Row) {
  TActData line;
  ActGridToActData(line, *Grid, Row);
  const TDateTime date = ParseDate(line.JDate);
  if (date < ActObjRec.Date1 || date >= ActObjRec.Date2) return 0;
  Currency value;
  return GetObjRecValue(ActObjRec, true, line, value) ? line.BCount : 0;
}

// A brand-holding register totals quantities, "quantity;sum" in column 6. Its lines are those of
// one brand, so every change runs a full pass and no money arrays are kept beside the grid.
namespace {

// A line's number as QString::number writes it, in Room (valid while Room is); Number >= 0.
QStringView LineNumberText(int Number, char16_t (&Room)[12]) {
  char16_t* p = Room + 12;
  unsigned n = unsigned(Number);
  do {
    *--p = char16_t(u'0' + n % 10);
    n /= 10;
  } while (n != 0);
  return QStringView(p, Room + 12 - p);
}

}  // namespace

void TActualFrame::BrandCarryCalc() {
  CarryValue.clear();
  CarryTotal.clear();
  CarryWritten.clear();
  CarryNumber.clear();
  double sum = 0;
  int number = 0;
  char16_t numberText[12];  // the number the row below a line should hold (see LineNumberText)
  QStringView expectedNumber;
  std::vector<std::pair<int, QString>> writes;  // (row, column 6 text) where the cell changes
  Grid->ScanRows(1, 2 * LineCount(), [&](int row, const TFileGridRecord& rec) {
    const QStringView cell = rec.Cell(6);
    if (row % 2 == 0) {
      if (cell != expectedNumber) writes.emplace_back(row, expectedNumber.toString());
      return true;
    }
    const double quantity = cell == u"RECALC" ? LineQuantity(row)
                                              : static_cast<double>(ParseFloat(cell.toString().section(u';', 0, 0)));
    sum += quantity;
    const QString text = nk::QuantityText(quantity) + u';' + nk::QuantityText(sum);
    if (cell != text) writes.emplace_back(row, text);
    expectedNumber = IsSysLine(rec.Cell(0), 0) ? QStringView() : LineNumberText(++number, numberText);
    return true;
  });
  WriteCarryCells(writes);
  Grid->InvalidateCol(6);
}

void TActualFrame::WriteCarryCells(const std::vector<std::pair<int, QString>>& Writes) {
  if (Writes.empty()) return;
  Grid->BeginUpdate();
  struct End {
    TFileGrid* grid;
    ~End() { grid->EndUpdate(); }
  } end{Grid};
  for (const auto& [row, text] : Writes) Grid->SetCells(6, row, text);
}

// The lines a read handed over whose totals and numbers are what a pass over the grid would make
// of them: the running sum of the values and consecutive numbers past the system lines. A
// mismatch anywhere hands over nothing.
namespace {

int KnownLines(const nk::RegisterCarries* Known, int Lines) {
  if (!Known || !Known->Valid) return 0;
  const size_t n = Known->Values.size();
  if (n > size_t(Lines) || Known->Totals.size() != n || Known->Numbers.size() != n) return 0;
  Currency total;
  int number = 0;
  for (size_t i = 0; i < n; ++i) {
    // A total beyond the range is worked out afresh, stopping at the range's end.
    if (!nk::CheckedAdd(total, Known->Values[i], total) || total != Known->Totals[i]) return 0;
    const int expected = Known->Numbers[i] == 0 ? 0 : ++number;
    if (Known->Numbers[i] != expected) return 0;
  }
  return int(n);
}

}  // namespace

// The whole register: one pass over the lines in blocks of records. Each line's value is the one
// its column 6 holds (computed when the line was read or last recomputed), or worked out from the
// line when that cell says "RECALC"; only cells whose text changes are written, after the pass.
// The lines a read handed over (Known) are taken as they are and not read back.
void TActualFrame::FullCarryCalc(nk::RegisterCarries* Known) {
  const int lines = LineCount();
  const int known = KnownLines(Known, lines);
  nk::WideSum total;  // exact: a total passing the range's end on the way reads true where it fits
  int number = 0;
  if (known > 0) {
    // The read's arrays become the register's own (no second copy of a long register's totals).
    CarryValue.assign(Known->Values.begin(), Known->Values.end());
    CarryTotal = std::move(Known->Totals);
    CarryNumber = std::move(Known->Numbers);
    Known->Valid = false;
    total = nk::WideSum(CarryTotal[size_t(known - 1)]);
    for (int i = known - 1; i >= 0 && number == 0; --i) number = CarryNumber[size_t(i)];
  }
  CarryValue.resize(size_t(known));
  CarryTotal.resize(size_t(known));
  CarryNumber.resize(size_t(known));
  CarryValue.resize(size_t(lines), nk::WideSum());
  CarryTotal.resize(size_t(lines), Currency());
  CarryNumber.resize(size_t(lines), 0);
  CarryWritten.assign(lines, 1);
  char16_t expected[2 * nk::kCurrencyTextRoom + 1];  // the carry text the line should hold
  char16_t numberText[12];  // the number the row below a line should hold (see LineNumberText)
  QStringView expectedNumber;
  std::vector<std::pair<int, QString>> writes;  // (row, column 6 text) where the cell changes
  Grid->ScanRows(2 * known + 1, 2 * (lines - known), [&](int row, const TFileGridRecord& rec) {
    const QStringView cell = rec.Cell(6);
    if (row % 2 == 0) {
      if (cell != expectedNumber) writes.emplace_back(row, expectedNumber.toString());
      return true;
    }
    const int i = (row - 1) / 2;
    nk::WideSum value;
    if (cell == u"RECALC") {
      value = LineValue(row);
    } else {
      const qsizetype semi = cell.indexOf(u';');
      const QStringView first = semi < 0 ? cell : cell.left(semi);
      // A value past the range is written with all its digits (nk::LinePairText) and read whole.
      if (Currency narrow; nk::ReadCurrencyText(first, narrow)) value = narrow;
      else value = nk::ReadLineValue(first.toString());
    }
    CarryValue[i] = value;
    CarryTotal[i] = CarryAdd(total, value);
    if (value.Beyond()) {
      const QString text = nk::LinePairText(value, CarryTotal[i]);
      if (cell != text) writes.emplace_back(row, text);
    } else {
      char16_t* end = nk::WriteCurrencyText(expected, nk::LineValueShown(value));
      *end++ = u';';
      end = nk::WriteCurrencyText(end, CarryTotal[i]);
      const QStringView text(expected, end - expected);
      if (cell != text) writes.emplace_back(row, text.toString());
    }
    const bool sys = IsSysLine(rec.Cell(0), 0);
    if (!sys) ++number;
    CarryNumber[i] = sys ? 0 : number;
    expectedNumber = sys ? QStringView() : LineNumberText(number, numberText);
    return true;
  });
  WriteCarryCells(writes);
  TellCarryStopped();
}

void TActualFrame::GridCarryCalc(int PRow) {
  const int lines = LineCount();
  CachedRow = -1;
  if (BrandRegister) {
    BrandCarryCalc();
    return;
  }
  if (PRow < 0 || static_cast<int>(CarryValue.size()) != lines || PRow >= Grid->RowCount()) {
    FullCarryCalc();
    return;
  }
  // One line changed: its value is recomputed and every later total moves by the difference.
  // The opening line's value is the balance brought in, worked out by the read: its cells hold
  // no amount it could be recomputed from.
  const int i = (GetLineTopRow(PRow) - 1) / 2;
  const nk::WideSum value = IsSysLine(Grid->Cells(0, 2 * i + 1), 0) ? CarryValue[i] : LineValue(2 * i + 1);
  const nk::WideSum moved = value - CarryValue[i];
  const Currency delta = nk::LineValueShown(moved);
  // Totals that stopped at the range's end, or would leave it, are summed afresh from the top (so
  // is a line whose value lies past the range: the totals are then worked whole).
  if (value.Beyond() || CarryValue[i].Beyond() || CarryValue[i].raw == INT64_MIN || moved.Beyond() ||
      CarriesLeaveRange(i, delta)) {
    Grid->SetCells(6, 2 * i + 1, QStringLiteral("RECALC"));
    FullCarryCalc();
    return;
  }
  CarryValue[i] = value;
  if (!delta.IsZero())
    for (int j = i; j < lines; ++j) {
      CarryTotal[j] = (CarryTotal[j] + delta).Within(CarryStopped);  // inside the range, checked above
      CarryWritten[j] = 0;
    }
  CarryWritten[i] = 0;
  WriteCarry(i);
  if (!delta.IsZero()) Grid->InvalidateCol(6);
}

Currency TActualFrame::CarryAdd(nk::WideSum& Total, const nk::WideSum& Value) {
  Total += Value;
  return Total.Within(CarryStopped);
}

bool TActualFrame::CarriesLeaveRange(int From, Currency Delta) const {
  if (Delta.IsZero()) return false;
  Currency moved;
  for (size_t j = size_t(std::max(0, From)); j < CarryTotal.size(); ++j)
    if (nk::AtRangeEnd(CarryTotal[j]) || !nk::CheckedAdd(CarryTotal[j], Delta, moved)) return true;
  return false;
}

void TActualFrame::TellCarryStopped() {
  if (!CarryStopped || CarryStopTold) return;
  CarryStopTold = true;
  // Told once the step that summed is over (a read, a stored line), not in its midst; once in a
  // session, as the viewer tells of its sums.
  QTimer::singleShot(0, this, [] { nk::TellRunningTotalBeyondRange(); });
}

void TActualFrame::FlushCarry() {
  for (int i = 0; i < static_cast<int>(CarryWritten.size()); ++i) WriteCarry(i);
}

// --- closing ---------------------------------------------------------------------------------

bool TActualFrame::Closed() {
  if (!Active()) return true;
  ClearUndoInfo();
  if (!SelectLine(-1, false)) return false;
  FlushCarry();
  nk::ActualCalls& calls = nk::ActualServices();
  PutColWidth(0, 0);
  if (RateMsgPending && calls.ExecuteRateMsg && calls.ExecuteRateMsg()) {
    // The user asked not to see the currency-rate notice again.
    RateMsg = false;
    if (!IniWriteString(nk::WorkSettingsFile(), kSystemSection, QStringLiteral("RateMsg"), QStringLiteral("0")))
      nk::ShowSettingsWriteFailed(kSystemSection);
    DataChanged = true;
  }
  ReleaseSearch();  // the search criteria live as long as the register they filled
  ReleaseBudSearch();
  const TViewType view = ViewType;
  if (calls.FrameTypeChange) calls.FrameTypeChange(ftViewer, view);
  if (calls.RefreshView) calls.RefreshView(view, ViewReshowNeeded, ViewRecalcNeeded);
  return true;
}

void TActualFrame::CloseBtnClick() { Closed(); }

// --- file buttons ------------------------------------------------------------------------------

void TActualFrame::SetFileButtons() {
  nk::ActualCalls& calls = nk::ActualServices();
  ExportBtn->setVisible(!(Budget() && ActualListType == 8));
  ReportBtn->setVisible(!(Budget() && ActualListType == 8));
  ExportBtn->setEnabled(bool(calls.ExecuteActExport));
  const bool downLoad = !Budget() && ActualListType >= 3 && ActualListType <= 5;
  ImportBtn->setVisible(ActualListType == 7 || downLoad);
  ImportBtn->setToolTip(!downLoad              ? QStringLiteral("外部のファイルを取り込みます")
                        : ActualListType == 3 ? QStringLiteral("パームのデータを取り込みます")
                        : ActualListType == 4 ? QStringLiteral("電子明細データファイルを取り込みます")
                                              : QStringLiteral("Agurippa電子明細データファイルを取り込みます"));
  ImportBtn->setEnabled(downLoad ? bool(calls.ExecuteDownLoad) : bool(calls.ExecuteActImport));
  ImportBtn->setIcon(QPixmap::fromImage(nk::RegisterPicture(ActualListType == 3 && downLoad ? QStringLiteral("Btn_Palm.Bmp")
                                                                                            : QStringLiteral("Btn_Import.Bmp"))));
  // A search result searches again; its button stands left of the last file button shown.
  SearchBtn->setVisible(ActualListType == 1);
  const QToolButton* left = ImportBtn->isVisibleTo(TitlePanel) ? ImportBtn : ExportBtn;
  SearchBtn->setGeometry(left->x() - 40, left->y(), 36, 24);
  // A budget search result's button opens the budget search, and its hint says so as the main
  // window's search button does: "アクチュアルデータを検索します" there would name the other search.
  SearchBtn->setToolTip(Budget() ? QStringLiteral("予算データを検索します") : QStringLiteral("アクチュアルデータを検索します"));
}

void TActualFrame::SearchBtnClick() {
  if (!Active() || ActualListType != 1) return;
  ClearUndoInfo();
  if (!SelectLine(-1, false)) return;
  FlushCarry();
  // The dialog fills the grid; whatever its result the register is laid out again.
  if (Budget()) ExecuteBudSearch();
  else ExecuteSearch();
  SearchFilled();
  FrameReshow();
  GridTopRowSet(1, Grid->RowCount() - 2);
}

void TActualFrame::SearchFilled() {
  HideEditor();
  CurrentRow = -1;
  GridCarryCalc(-1);
}

void TActualFrame::ExportBtnClick() {
  nk::ActualCalls& calls = nk::ActualServices();
  if (!Active() || !calls.ExecuteActExport) return;
  ClearUndoInfo();
  if (!SelectLine(-1, false)) return;
  FlushCarry();
  if (DataForm != nullptr && DataForm->ActGridExist(Grid, 2))
    calls.ExecuteActExport(Grid, BudgetMode);
  else
    ShowInfoMessage(QStringLiteral("外部のファイルへ書き出すデータがありません。\r\r始めに書き出すデータを検索してください。"));
}

void TActualFrame::ImportBtnClick() {
  nk::ActualCalls& calls = nk::ActualServices();
  const bool downLoad = !Budget() && ActualListType >= 3 && ActualListType <= 5;
  if (!Active() || !(downLoad ? bool(calls.ExecuteDownLoad) : ActualListType == 7 && bool(calls.ExecuteActImport))) return;
  ClearUndoInfo();
  if (!SelectLine(-1, false)) return;
  FlushCarry();
  if ((downLoad ? calls.ExecuteDownLoad() : calls.ExecuteActImport(BudgetMode)) == mrOk) ImportDone();
}

void TActualFrame::ImportDone() {
  HideEditor();
  CurrentRow = -1;
  GridCarryCalc(-1);
  FrameReshow();
  GridTopRowSet(1, -1);
  const int row = Grid->RowCount() - 2;
  if (row > 0) SelectLine(row, false);
}
