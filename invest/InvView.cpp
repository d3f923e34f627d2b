#include "invest/InvView.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

#include "controls/AmountFit.h"
#include "controls/CompoEsCal.h"
#include "controls/CompoEsCombo.h"
#include "controls/CompoEsControls.h"
#include "controls/EditEs.h"
#include "controls/HelpDisp.h"
#include "controls/TStringListEs.h"
#include "data/CatalogueAccess.h"
#include "invest/InvFieldInfo.h"
#include "invest/BRateView.h"
#include "invest/InvForecast.h"
#include "invest/InvGridCells.h"
#include "invest/PFolioView.h"
#include "platform/Fonts.h"
#include "platform/IniFile.h"
#include "store/Common.h"
#include "store/Data.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/FuncsScreen.h"
#include "viewers/DiaryGlyphs.h"
#include "viewers/GridSlide.h"

namespace nk {

InvViewCalls& InvViewServices() {
  static InvViewCalls calls;
  return calls;
}

}  // namespace nk

using namespace nk::inv;

namespace {

const QString kSection = QStringLiteral("INVEST");

// The horizontal bar slides the grid's picture in this many steps, this many milliseconds apart.
constexpr int kColSlideSteps = 4;
constexpr int kColSlidePauseMs = 10;
constexpr TColor kGridColor = RGBColor(221, 215, 197);
constexpr TColor kGraphGridColor = RGBColor(224, 232, 240);
constexpr TColor kTitleColor = RGBColor(51, 102, 153);
constexpr TColor kGroupColor = RGBColor(192, 220, 192);
constexpr TColor kTotalColor = RGBColor(224, 224, 224);
constexpr TColor kHoldingColor = RGBColor(240, 240, 240);
constexpr TColor kFixedColor = RGBColor(128, 128, 192);
constexpr TColor kForeignColor = RGBColor(0, 128, 128);
constexpr int kValueMargin = 2;  // pixels between a value and the line at its cell's right edge

const QStringList kTypeItems = {QStringLiteral("保有銘柄のリスト"), QStringLiteral("パフォーマンス（予測）"),
                                QStringLiteral("パフォーマンス（実績）"), QStringLiteral("相場価格の推移"),
                                QStringLiteral("ポートフォリオ")};
const QStringList kKindItems = {QStringLiteral("アカウント別"), QStringLiteral("銘柄種類別")};
const QStringList kReportHints = {
    QStringLiteral("保有銘柄のリストのレポートを作成し、印刷します"),
    QStringLiteral("パフォーマンス（予測）のレポートを作成し、印刷します"),
    QStringLiteral("パフォーマンス（実績）のレポートを作成し、印刷します"),
    QStringLiteral("相場価格の推移のレポートを作成し、印刷します"),
    QStringLiteral("ポートフォリオのレポートを作成し、印刷します")};

bool IsListType(TInvType t) { return t == itHolder || t == itExpect || t == itReally; }

// Releases the wait message and the update lock in that order on every way out.
class BusyScope {
 public:
  explicit BusyScope(QWidget* frame) : frame_(frame) {
    ShowWaitMessage(QStringLiteral("Wait a moment.."), frame->window());
    frame_->setUpdatesEnabled(false);
  }
  ~BusyScope() {
    frame_->setUpdatesEnabled(true);
    HideWaitMessage();
  }

 private:
  QWidget* frame_;
};

}  // namespace

TInvViewFrame::TInvViewFrame(QWidget* AOwner) : QFrame(AOwner) {
  InvestList = new TStringListEs;
  InvestList->KeyPos = 3;
  InvestList->KeyLen = 1;
  BuildControls();
  OnRateChanged = [this](QObject* Sender) { RateChange(Sender); };
}

TInvViewFrame::~TInvViewFrame() { delete InvestList; }

void TInvViewFrame::BuildControls() {
  Label1 = new QLabel(QStringLiteral("投資分析 ："), this);
  QFont bold = nk::MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 11, fsBold);
  bold.setPixelSize(19);
  Label1->setFont(bold);
  Label1->adjustSize();
  InvTypeCombo = new TComboEs(this);
  InvTypeCombo->SetMenuItems(kTypeItems);
  InvTypeCombo->setGeometry(0, 6, nk::kInvTypeComboWidth, 22);
  InvTypeCombo->OnSelected = [this](QObject* s, int i) { InvTypeComboSelected(s, i); };
  Label2 = new QLabel(QStringLiteral("このレポートについて"), this);
  Label2->adjustSize();
  HelpBtn = new TSpeedButtonEs(this);
  // The help and close buttons keep captions: the installation ships no pictures for them.
  HelpBtn->SetSCaption(QStringLiteral("?"));
  HelpBtn->resize(22, 22);
  HelpBtn->OnClick = [this](QObject*) { HelpBtnClick(); };
  SDateLabel = new QLabel(QStringLiteral("表示開始日:"), this);
  SDateLabel->hide();
  HDateLabel = new QLabel(QStringLiteral("評価日:"), this);
  HDateLabel->adjustSize();
  HDateEdit = new TEditEs(this);
  HDateEdit->SetEditType(etDate);
  HDateEdit->resize(90, 22);
  HDateEdit->OnExit = [this](QObject*) { DateEditExit(); };
  HDateEdit->OnKeyDown = [this](QObject*, int& Key, TShiftState Shift) {
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) DateEditExit();
    if (Key == Qt::Key_Down && !(Shift & (ssCtrl | ssShift))) HDateBtn->click();
  };
  HDateBtn = new TSpeedButtonEs(this);
  HDateBtn->setIcon(QIcon(nk::DiaryGlyph(QStringLiteral("Btn_EditCal.Bmp"))));
  HDateBtn->setIconSize(nk::DiaryGlyph(QStringLiteral("Btn_EditCal.Bmp")).size());
  HDateBtn->setAutoRaise(true);
  HDateBtn->resize(20, 22);
  HDateBtn->OnClick = [this](QObject*) {
    TCalEs* cal = CalendarPopup;
    TCalEs local;
    if (!cal) cal = &local;
    cal->Execute(window(), HDateEdit, [this](QObject*, TDateTime V) {
      HDateEdit->SetAsDateTime(V);
      HDateEdit->setFocus();
      HDateEdit->selectAll();
      DateEditExit();
    });
  };
  HDateEdit->OnDblClickEs = [this](QObject*) { HDateBtn->click(); };
  ReportBtn = new TSpeedButtonEs(this);
  ReportBtn->setIcon(QIcon(nk::DiaryGlyph(QStringLiteral("Btn_Report.Bmp"))));
  ReportBtn->setIconSize(nk::DiaryGlyph(QStringLiteral("Btn_Report.Bmp")).size());
  ReportBtn->setAutoRaise(true);
  ReportBtn->resize(48, 26);
  ReportBtn->OnClick = [this](QObject*) { ReportBtnClick(); };
  CloseBtn = new TSpeedButtonEs(this);
  CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
  CloseBtn->SetSCaption(QStringLiteral("閉じる"));
  CloseBtn->resize(56, 22);
  CloseBtn->setToolTip(QStringLiteral("ビュアー画面に戻ります"));
  CloseBtn->OnClick = [this](QObject*) { CloseBtnClick(); };
  InvBevel = new QFrame(this);
  InvBevel->setFrameShape(QFrame::HLine);
  InvBevel->setFrameShadow(QFrame::Sunken);

  InvestPanel = new TPanelEs(this);
  InvKindCombo = new TComboEs(InvestPanel);
  InvKindCombo->SetMenuItems(kKindItems);
  InvKindCombo->setGeometry(2, 12, 130, 22);
  InvKindCombo->OnSelected = [this](QObject* s, int i) { InvKindComboSelected(s, i); };
  CommentLabel = new QLabel(QStringLiteral("（※移動平均単価は小数点以下第６位までの精度で計算しています。）"), InvestPanel);
  CommentLabel->setStyleSheet(QStringLiteral("color: gray"));
  CommentLabel->adjustSize();
  BaseMTypeCheckBox = new TCheckBoxEs(InvestPanel);
  BaseMTypeCheckBox->setText(QStringLiteral("評価日のﾚｰﾄで円換算する"));
  BaseMTypeCheckBox->adjustSize();
  connect(BaseMTypeCheckBox, &QCheckBox::clicked, this, [this] { BaseMTypeCheckBoxClick(); });
  InvestMainPanel = new TPanelEs(InvestPanel);
  InvestGrid = new TGridEs(InvestMainPanel);
  InvestGrid->setFrameShape(QFrame::NoFrame);  // the columns fill the content width exactly
  InvestGrid->SetOptions(0);
  InvestGrid->SetScrollBars(ssNone);
  InvestGrid->SetDefaultRowHeight(nk::kInvRowHeight);
  InvestGrid->SetGridLineWidth(0);
  // The title row's edges size the non-fixed columns, down to nothing (stored as length 0).
  InvestGrid->SetOptions(goColSizing);
  InvestGrid->SetFixedColSizing(false);
  InvestGrid->SetColSizingMinWidth(0);
  InvestGrid->OnDrawCell = [this](QObject* s, int c, int r, const TRect& rect, TGridDrawState st) {
    InvestGridDrawCell(s, c, r, rect, st);
  };
  // The row of the current cell while the grid has the focus (-1 after it left); the rows that
  // lose and get it are repainted.
  const auto focusRow = [this](int row) {
    if (row == CurrentRow) return;
    if (CurrentRow >= 0) InvestGrid->InvalidateRow(CurrentRow);
    CurrentRow = row;
    if (row >= 0) InvestGrid->InvalidateRow(row);
  };
  InvestGrid->OnEnter = [this, focusRow](QObject*) { focusRow(InvestGrid->Row()); };
  InvestGrid->OnClick = [this, focusRow](QObject*) { focusRow(InvestGrid->Row()); };
  InvestGrid->OnExit = [focusRow](QObject*) { focusRow(-1); };
  InvestGrid->OnMouseDown = [this](QObject*, TMouseButton b, TShiftState s, int x, int y) { GridMouseDown(b, s, x, y); };
  InvestGrid->OnMouseUp = [this](QObject*, TMouseButton b, TShiftState s, int x, int y) { GridMouseUp(b, s, x, y); };
  InvestGrid->OnTopLeftChanged = [this](QObject*) {
    const QSignalBlocker bh(InvestHBar), bv(InvestVBar);
    InvestVBar->setValue(InvestGrid->TopRow());
    InvestHBar->setValue(InvestGrid->LeftCol() - InvestGrid->FixedCols() + 1);
    if (Panel->isVisible()) QueueForecastEditor();  // the editor follows its cell or hides
  };
  InvestGrid->OnMouseWheelDown = [this](QObject*, TShiftState, int, int, bool& Handled) {
    InvestVBar->setValue(std::min(InvestVBar->value() + 1, InvestVBar->maximum()));
    Handled = true;
  };
  InvestGrid->OnMouseWheelUp = [this](QObject*, TShiftState, int, int, bool& Handled) {
    InvestVBar->setValue(std::max(InvestVBar->value() - 1, InvestVBar->minimum()));
    Handled = true;
  };
  InvestHBar = new QScrollBar(Qt::Horizontal, InvestMainPanel);
  InvestVBar = new TRowScrollBar(InvestMainPanel);
  connect(InvestHBar, &QScrollBar::valueChanged, this, [this](int v) {
    const int left = InvestGrid->FixedCols() + v - 1;
    const int current = InvestGrid->LeftCol();
    if (left == current) return;
    // The picture slides sideways by the width of the column now at the left before it changes.
    ScrollGridCols(InvestGrid, nullptr, kColSlideSteps, left > current, InvestGrid->ColWidths(current),
                   kColSlidePauseMs);
    InvestGrid->SetLeftCol(left);
  });
  connect(InvestVBar, &QScrollBar::valueChanged, this, [this](int v) { InvestGrid->SetTopRow(std::max(1, v)); });

  BRatePanel = BRateView = new TBRateView(this);
  PFolioPanel = PFolioView = new TPFolioView(this);
  BRatePanel->hide();
  PFolioPanel->hide();
  SizePopupMenu = new QMenu(this);
  InvLenPopMenu = SizePopupMenu->addAction(QStringLiteral("列幅を規定値に戻す"));
  connect(InvLenPopMenu, &QAction::triggered, this, [this] { InvLenPopMenuClick(); });
  BuildForecastEditor();
}

void TInvViewFrame::SettingsRead() {
  if (InvestSettingsUnwritten(InvestSettings::Choices)) return;  // the frame's are newer than the file's
  nk::MemIniFile ini(nk::WorkSettingsFile());
  InvType = static_cast<TInvType>(std::clamp(ini.ReadInteger(kSection, QStringLiteral("InvType"), 0), 0, 4));
  InvKind = static_cast<TInvKind>(std::clamp(ini.ReadInteger(kSection, QStringLiteral("InvKind"), 0), 0, 1));
  PFolioType = static_cast<TPFolioType>(std::clamp(ini.ReadInteger(kSection, QStringLiteral("PFolioType"), 0), 0, 2));
  BRateDateType =
      static_cast<TBRateDateType>(std::clamp(ini.ReadInteger(kSection, QStringLiteral("BRateDateType"), 2), 0, 6));
}

void TInvViewFrame::SettingsWrite() {
  nk::MemIniFile ini(nk::WorkSettingsFile());
  ini.WriteInteger(kSection, QStringLiteral("InvType"), InvType);
  ini.WriteInteger(kSection, QStringLiteral("InvKind"), InvKind);
  ini.WriteInteger(kSection, QStringLiteral("PFolioType"), PFolioType);
  ini.WriteInteger(kSection, QStringLiteral("BRateDateType"), BRateDateType);
  // Widths a failed write left in the program go with this write.
  const bool widths = InvestSettingsUnwritten(InvestSettings::Widths);
  if (widths) PutInvFieldInfo(ini);
  const bool written = NoteInvestSettingsWrite(InvestSettings::Choices, ini.UpdateFile());
  if (widths && written) NoteInvestSettingsWrite(InvestSettings::Widths, true);
}

void TInvViewFrame::FrameInit() {
  SettingsRead();
  InvestList->Clear();
  InvestDate = nk::Today();
  HDateEdit->SetAsDateTime(InvestDate);
  BaseMTypeCheckBox->setChecked(false);
  HideForecastEditor();
  CurrentRow = EditCol = EditRow = -1;
  nk::SetWindowColor(this, SchemeColors.SchemeColor1);
  for (QWidget* p : {static_cast<QWidget*>(InvestPanel), static_cast<QWidget*>(BRatePanel),
                     static_cast<QWidget*>(PFolioPanel)})
    nk::SetWindowColor(p, SchemeColors.SchemeColor1);
  nk::SetWindowColor(InvestMainPanel, kGridColor);
  InvestGrid->SetColor(kGridColor);
  InvestGrid->SetFixedColor(kFixedColor);
  InvestGrid->SetRowCount(2);
  InvestGrid->SetFixedRows(1);
  InvestGrid->SetTopRow(1);
  GridDownCell = false;
  FReshowFresh = false;
  BRateView->ClearChoice();
  DataForm->InvestTableMake(InvestDate, QString(), true);
  ++FRebuildCount;
  InvKindCombo->SetItemIndex(InvKind);
  InvTypeCombo->SetItemIndex(InvType);
  InvTypeComboSelected(nullptr, InvType);
}

void TInvViewFrame::FrameActivate() {
  if (BRatePanel->isVisible()) BRatePanel->update();
  if (PFolioPanel->isVisible()) PFolioPanel->update();
}

void TInvViewFrame::Rebuild() {
  DataForm->InvestTableMake(InvestDate, QString(), true);
  ++FRebuildCount;
  ShowAnalysis();
}

void TInvViewFrame::ShowAnalysis() {
  if (IsListType(InvType)) InvestListShow();
  if (InvType == itBRate) BRateView->BRateListShow();
  if (InvType == itPFolio) PFolioView->PFolioShow();
}

void TInvViewFrame::FrameReshow() {
  HDateEdit->SetAsDateTime(InvestDate);
  Rebuild();
  // OnRateChanged follows at once and would rebuild the same date from the same data again.
  FReshowFresh = true;
  QTimer::singleShot(0, this, [this] { FReshowFresh = false; });
}

void TInvViewFrame::RateChange(QObject*) {
  const bool fresh = FReshowFresh && HDateEdit->AsDateTime() == InvestDate;
  FReshowFresh = false;
  if (fresh) return;
  // The date in the field is taken again; a field emptied without being left (the notice comes
  // from another window) keeps the date the analysis shows.
  if (HDateEdit->AsDateTime() == 0) HDateEdit->SetAsDateTime(InvestDate);
  InvestDate = 0;
  DateEditExit();
}

void TInvViewFrame::DateEditExit() {
  // An emptied or unreadable date is date 0: the field shows it empty and the analysis is built
  // for it (empty), so the figures never stand beside a date other than the one in the field.
  const TDateTime d = HDateEdit->AsDateTime();
  HDateEdit->SetAsDateTime(d);
  if (d == InvestDate) return;
  InvestDate = d;
  BusyScope busy(this);
  Rebuild();
}

void TInvViewFrame::InvTypeComboSelected(QObject* Sender, int Index) {
  if (Sender && Index == InvType) {
    // The list put the bare item there; the caption keeps its leading blank.
    InvTypeCombo->SetCaption(u' ' + kTypeItems.value(InvType));
    return;
  }
  ClearUndoInfo();
  if (InvType == itExpect) HideForecastEditor();
  {
    BusyScope busy(this);
    InvType = static_cast<TInvType>(std::clamp(Index, 0, 4));
    const bool list = IsListType(InvType);
    // Before the layout, which hides the help link again where the header has no room for it.
    HelpBtn->setVisible(list);
    Label2->setVisible(list);
    FrameResize();
    InvestPanel->setVisible(list);
    BRatePanel->setVisible(InvType == itBRate);
    PFolioPanel->setVisible(InvType == itPFolio);
    ShowAnalysis();
  }
  InvTypeCombo->SetCaption(u' ' + kTypeItems.value(InvType));
}

void TInvViewFrame::InvKindComboSelected(QObject* Sender, int Index) {
  InvKindCombo->SetCaption(QStringLiteral("  ") + kKindItems.value(Index));
  if (Index == InvKind) return;
  if (InvType == itExpect) {
    ClearUndoInfo();
    HideForecastEditor();
  }
  BusyScope busy(this);
  InvKind = static_cast<TInvKind>(std::clamp(Index, 0, 1));
  FrameResize();
  InvestList->Clear();  // no open or closed state carries over to the other kind
  InvestListShow();
}

void TInvViewFrame::BaseMTypeCheckBoxClick() {
  BusyScope busy(this);
  // The forecast's entries survive the rebuild, converted into the currency now shown.
  const QStringList old = InvestList->Lines();
  const int bar = InvestVBar->value();
  InvestListShow();
  if (InvType == itExpect)
    CarryForecastEntries(old, *InvestList, BaseMTypeCheckBox->isChecked(), InvKind, InvestDate);
  InvestVBar->setValue(bar);
  if (InvType == itExpect)
    DataForm->InvestProfitCalc(InvKind, BaseMTypeCheckBox->isChecked(), InvestDate, *InvestList);
  InvestGrid->InvalidateGrid();
}

void TInvViewFrame::InvestListShow() {
  const QStringList old = InvestList->Lines();
  DataForm->InvestListMake(InvKind, InvType == itReally ? imRealDec : imHolder, InvestDate, *InvestList,
                           BaseMTypeCheckBox->isChecked(), u'0');
  if (InvestList->Count() == 0) InvestList->Add(QStringLiteral(".000000000000"));
  if (!old.isEmpty()) {
    QHash<QString, QChar> states;
    for (const QString& o : old) {
      const QString key = GetTabField(o, 1);
      if (!key.isEmpty() && key[0] != u'.' && !states.contains(key.mid(1))) states.insert(key.mid(1), key[0]);
    }
    for (int i = 0; i < InvestList->Count(); ++i) {
      const QString& row = (*InvestList)[i];
      if (row.isEmpty() || row[0] == u'.') continue;
      const QString key = GetTabField(row, 1);
      auto it = states.find(key.mid(1));
      if (it != states.end() && *it != row[0]) InvestList->Put(i, *it + row.mid(1));
    }
  }
  if (InvType == itExpect)
    for (int i = 0; i < InvestList->Count(); ++i) {
      const QString& row = (*InvestList)[i];
      if (row.size() > 8 && row[1] == u'2' && row[8] >= u'5' && row[8] <= u'8' && row[0] != u'-')
        InvestList->Put(i, u'-' + row.mid(1));
    }
  MakeIndexList();
  InvKindCombo->SetCaption(QStringLiteral("  ") + kKindItems.value(InvKind));
  ResetScrollBars();
  InvestVBar->setValue(InvestVBar->minimum());
  InvestGrid->InvalidateGrid();
}

void TInvViewFrame::MakeIndexList() {
  IndexList.assign(1, -1);
  for (int i = 0; i < InvestList->Count();) {
    IndexList.push_back(i);
    const QString& row = (*InvestList)[i];
    if (!row.isEmpty() && row[0] == u'+' && row.size() > 1) i = FindLevelEnd(*InvestList, row[1], i + 1);
    else ++i;
  }
  InvestGrid->SetRowCount(std::max<int>(2, static_cast<int>(IndexList.size())));
  InvestGrid->SetTopRow(1);
  ResetScrollBars();
}

namespace {

// The largest left column that still fills the grid's client width: the first of the columns
// that fit together at the right edge (the first non-fixed column when all of them fit).
int LastLeftCol(const TGridEs& grid) {
  const int line = grid.GridLineWidth();
  int room = grid.ClientWidth();
  for (int c = 0; c < grid.FixedCols(); ++c) room -= grid.ColWidths(c) + line;
  int left = grid.ColCount() - 1;
  int used = grid.ColWidths(left);
  while (left > grid.FixedCols() && used + line + grid.ColWidths(left - 1) <= room) {
    --left;
    used += line + grid.ColWidths(left);
  }
  return std::max(left, grid.FixedCols());
}

}  // namespace

void TInvViewFrame::ResetScrollBars() {
  const int fixed = InvestGrid->FixedCols();
  InvestGrid->SetLeftCol(fixed);
  const QSignalBlocker bh(InvestHBar), bv(InvestVBar);
  // Position p shows non-fixed column p first; the last position is the one that brings the
  // last column to the right edge, so the bar scrolls only the width the columns lack, and not
  // at all when they fit.
  const int last = std::max(1, LastLeftCol(*InvestGrid) - fixed + 1);
  InvestHBar->setRange(1, last);
  InvestHBar->setPageStep(std::max(1, InvestGrid->VisibleColCount()));
  InvestHBar->setEnabled(last > 1);
  InvestHBar->setValue(1);
  const int dataRows = static_cast<int>(IndexList.size()) - 1;
  const int visible = (InvestGrid->ClientHeight() - InvestGrid->RowHeights(0)) / nk::kInvRowHeight;
  // A click in the track keeps the last row of the page before in sight, as in the register.
  InvestVBar->SetRows(dataRows, visible, true);
  InvestVBar->setValue(std::max(1, InvestGrid->TopRow()));
}

void TInvViewFrame::ApplyColumnWidths() {
  if (!IsListType(InvType)) return;
  const TFieldInfo& f = InvFieldInfo[InvType];
  InvestGrid->SetColCount(f.FieldCount);
  InvestGrid->SetFixedCols(4);
  for (int c = 0; c < f.FieldCount; ++c)
    InvestGrid->SetColWidths(c, ColumnPixelWidth(f.FieldLength[c], f.DefaultFieldLength[c]));
  if (InvKind == ikBrand) {
    InvestGrid->SetColWidths(0, InvestGrid->ColWidths(0) + InvestGrid->ColWidths(1));
    InvestGrid->SetColWidths(1, 0);
  }
}

void TInvViewFrame::FrameResize() {
  if (!isVisible()) return;
  int W = nk::kInvGraphWidth;
  if (IsListType(InvType)) {
    LoadInvFieldInfo();
    ApplyColumnWidths();
    W = InvestVBar->sizeHint().width() + 1;
    for (int c = 0; c < InvestGrid->ColCount(); ++c) W += InvestGrid->ColWidths(c);
  }
  int a = (width() - W) / 2;
  if (width() < W) W = width(), a = 0;
  Label1->move(a + 2, 8);
  InvTypeCombo->setGeometry(Label1->geometry().right() + 4, 8, nk::kInvTypeComboWidth, InvTypeCombo->height());
  Label2->move(InvTypeCombo->geometry().right() + 20, 12);
  HelpBtn->move(Label2->geometry().right() + 4, 8);
  CloseBtn->move(width() - CloseBtn->width() - 2, 8);
  ReportBtn->move(CloseBtn->x() - 9 - ReportBtn->width(), 4);
  ReportBtn->setToolTip(kReportHints.value(InvType));
  int editX = a + W - 2 - HDateBtn->width() - HDateEdit->width();
  // Measured at the button's end: measured at the edit's, the button would overlap the report button.
  if (editX + HDateEdit->width() + HDateBtn->width() > ReportBtn->x() - 14)
    editX = ReportBtn->x() - 14 - HDateBtn->width() - HDateEdit->width();
  HDateEdit->move(editX, 8);
  HDateBtn->move(editX + HDateEdit->width(), 8);
  HDateLabel->move(editX - 3 - HDateLabel->width(), 12);
  HeaderGiveWay(a);
  InvBevel->setGeometry(a, nk::kInvHeaderBottom - 2, W, 2);
  const int panelH = std::max(0, height() - nk::kInvHeaderBottom);
  InvestPanel->setGeometry(a, nk::kInvHeaderBottom, W, panelH);
  for (TPanelEs* p : {BRatePanel, PFolioPanel}) p->setGeometry(a + 1, nk::kInvHeaderBottom, W, panelH);
  InvestMainPanel->setGeometry(0, 37, W, std::max(0, panelH - 38));
  InvKindCombo->move(2, 34 - InvKindCombo->height());
  BaseMTypeCheckBox->move(W - BaseMTypeCheckBox->width() - 1, 34 - BaseMTypeCheckBox->height());
  CommentLabel->move(BaseMTypeCheckBox->x() - 20 - CommentLabel->width(), 34 - CommentLabel->height() - 2);
  PanelRowGiveWay();
  const int bar = InvestVBar->sizeHint().width();
  const int hbar = InvestHBar->sizeHint().height();
  // The grid takes the panel's width less the left edge and the bar: exactly the columns' width
  // (W was made of them), so columns that fit never scroll.
  const int gw = std::max(0, W - 1 - bar), gh = std::max(0, InvestMainPanel->height() - 2 - hbar);
  InvestGrid->setGeometry(1, 1, gw, gh);
  InvestVBar->setGeometry(1 + gw, 1, bar, gh);
  InvestHBar->setGeometry(1, 1 + gh, gw, hbar);
  ResetScrollBars();
}

void TInvViewFrame::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  FrameResize();
}

void TInvViewFrame::showEvent(QShowEvent* event) {
  QFrame::showEvent(event);
  FrameResize();
}

QString TInvViewFrame::RowText(int gridRow) const {
  if (gridRow < 1 || gridRow >= static_cast<int>(IndexList.size())) return QString();
  const int i = IndexList[gridRow];
  return i >= 0 && i < InvestList->Count() ? (*InvestList)[i] : QString();
}

void TInvViewFrame::InvestGridDrawCell(QObject*, int ACol, int ARow, const TRect& Rect, unsigned) {
  // Cells are drawn only while the main window shows this view with a list.
  if (FrameType != ftViewer || ViewType != vtInv || !IsListType(InvType)) return;
  TCanvas* cv = InvestGrid->Canvas();
  if (!cv) return;
  const TFieldInfo& f = InvFieldInfo[InvType];
  TRect r = Rect;
  if (ARow == 0) {
    cv->Brush.Color = kTitleColor;
    cv->FillRect(r);
    DrawLine(*cv, kTitleColor, 1, r.Left, r.Top, r.Right, r.Top);
    DrawLine(*cv, kTitleColor, 1, r.Left, r.Top, r.Left, r.Bottom);
    DrawLine(*cv, clWhite, 1, r.Left, r.Bottom - 1, r.Right, r.Bottom - 1);
    DrawLine(*cv, clWhite, 1, r.Right - 1, r.Top, r.Right - 1, r.Bottom);
    cv->Font.Color = clWhite;
    cv->Font.Style = 0;
    cv->DrawText(ACol < f.FieldCount ? f.FieldName[ACol] : QString(), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    return;
  }
  const QString row = RowText(ARow);
  const RowKind kind = KindOfRow(row);
  const bool editable = ForecastCellDrawing(ACol, ARow);
  TColor back = kGridColor;
  switch (kind) {
    case RowKind::Group: back = kGroupColor; break;
    case RowKind::Total: back = kTotalColor; break;
    case RowKind::Holding: back = kHoldingColor; break;
    case RowKind::Trade: back = clWhite; break;
    default: break;
  }
  if (editable) back = kForecastEditColor;
  cv->Brush.Color = back;
  cv->FillRect(r);
  if (kind == RowKind::Placeholder) return;
  DrawLine(*cv, clSilver, 1, r.Right - 1, r.Top, r.Right - 1, r.Bottom);
  if (ACol == 3) DrawLine(*cv, clSilver, 1, r.Right - 3, r.Top, r.Right - 3, r.Bottom);
  if (kind == RowKind::Total) DrawLine(*cv, clBlack, 1, r.Left, r.Bottom - 1, r.Right, r.Bottom - 1);
  else if (!(kind == RowKind::Group && row[0] == u'-'))
    DrawLine(*cv, clSilver, 1, r.Left, r.Bottom - 1, r.Right, r.Bottom - 1);
  cv->Brush.Style = bsClear;
  const bool asBase = BaseMTypeCheckBox->isChecked();
  QString mtype;
  int dec = 0;
  GetRowMType(row, InvKind, asBase, mtype, dec);
  if (ACol == 0) {
    const int indent = LevelIndent(row[1]);
    cv->Font.Name = QStringLiteral("ＭＳ Ｐゴシック");
    cv->Font.Size = 9;
    cv->Font.Style = fsBold;
    cv->Font.Color = kind == RowKind::Group || kind == RowKind::Total ? kFixedColor : clBlack;
    TRect t = r;
    t.Left += indent;
    cv->DrawText(GetTabField(row, 2), t, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (row[0] != u'.') {
      QChar mark = row[0];
      // Drawn pressed only while the button is held left of the indent, where a release toggles.
      if (GridDownCell && FDownRow == ARow && FDownX - r.Left < indent) mark = mark == u'+' ? u'*' : u'/';
      DrawTreeMark(*cv, r.Left + indent, (r.Top + r.Bottom) / 2, mark,
                   SchemeColors.CheckButtonColor ? SchemeColors.CheckButtonColor : clWhite, clBtnShadow);
    }
  } else if (ACol <= 3) {
    QString text;
    bool special = false;
    cv->Font.Name = QStringLiteral("ＭＳ Ｐゴシック");
    cv->Font.Size = 9;
    cv->Font.Style = 0;
    cv->Font.Color = clBlack;
    if (ACol == 1) text = KindCellText(row);
    if (ACol == 2 && kind != RowKind::Trade) {
      text = CurrencyCellText(row, InvKind, asBase, special);
      if (special) cv->Font.Size = 8;
    }
    if (ACol == 3) {
      text = TradeCellText(row, special);
      if (special) cv->Font.Style = fsBold, cv->Font.Color = clBlue;
    }
    cv->DrawText(text, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  } else {
    cv->Font.Name = GridFontName;
    cv->Font.Size = 9;
    cv->Font.Style = 0;
    cv->Font.Color = IsRedCell(InvType, row, ACol) ? clRed : IsBaseMType(mtype) ? clBlack : kForeignColor;
    // Two pixels clear of the silver line at the right edge ("%" has no room of its own).
    TRect t = r;
    t.Right -= 1 + kValueMargin;
    // A figure wider than its column shows "#" marks, never cut at its left.
    cv->DrawText(nk::AmountTextInWidth(NumberCellText(InvType, row, ACol, dec), *cv, t.Width()), t,
                 DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
  }
  cv->Brush.Style = bsSolid;
  if (editable) DrawForecastFrame(ACol, r);
}

void TInvViewFrame::GridMouseDown(TMouseButton Button, TShiftState, int X, int Y) {
  int col = -1, row = -1;
  InvestGrid->MouseToCell(X, Y, col, row);
  GridDownCell = false;
  if (row == 0 && Button == mbRight) {
    SizePopupMenu->popup(InvestGrid->viewport()->mapToGlobal(QPoint(X, Y)));
    return;
  }
  if (Button == mbLeft && col == 0 && row > 0) {
    const QString text = RowText(row);
    GridDownCell = true;
    FDownCol = col;
    FDownRow = row;
    FDownX = X;
    FDownLevel = text.size() > 1 ? text[1] : QChar();
    InvestGrid->InvalidateCell(col, row);
  }
}

void TInvViewFrame::GridMouseUp(TMouseButton, TShiftState, int X, int Y) {
  const bool wasDown = GridDownCell;
  GridDownCell = false;
  ForecastMouseUp(X, Y);
  if (wasDown) InvestGrid->InvalidateCell(FDownCol, FDownRow);
  CheckColumnWidths();  // a column sized by the grid's title row is stored here
  int col = -1, row = -1;
  InvestGrid->MouseToCell(X, Y, col, row);
  // The release of any button toggles (only the pressed look needs the left button): a right
  // click on a group's mark opens or closes it too.
  if (col != 0 || row < 1) return;
  const QString text = RowText(row);
  if (text.size() < 2 || (text[0] != u'+' && text[0] != u'-')) return;
  const TRect cr = InvestGrid->CellRect(0, row);
  if (X - cr.Left >= LevelIndent(text[1])) return;
  ToggleGroup(row);
}

void TInvViewFrame::CheckColumnWidths() {
  if (!IsListType(InvType)) return;
  TFieldInfo& f = InvFieldInfo[InvType];
  for (int c = InvestGrid->FixedCols(); c < f.FieldCount; ++c) {
    const int length = ColumnLength(InvestGrid->ColWidths(c));
    if (length != f.FieldLength[c]) {
      HideForecastEditor();
      f.FieldLength[c] = length;
      SaveInvFieldInfo();
      FrameResize();
      return;
    }
  }
  for (int c = InvestGrid->FixedCols(); c < f.FieldCount; ++c)
    InvestGrid->SetColWidths(c, ColumnPixelWidth(f.FieldLength[c], f.DefaultFieldLength[c]));
}

void TInvViewFrame::ToggleGroup(int gridRow) {
  const int i = IndexList[gridRow];
  const QString row = (*InvestList)[i];
  const bool opening = row[0] == u'+';
  const int end = FindLevelEnd(*InvestList, row[1], i + 1);
  // The rows slid are the descendants shown while the group is open: those inside a closed
  // descendant get no grid row.
  int shown = 0;
  for (int j = i + 1; j < end; ++shown) {
    const QString& d = (*InvestList)[j];
    j = d.size() > 1 && d[0] == u'+' ? FindLevelEnd(*InvestList, d[1], j + 1) : j + 1;
  }
  const int slides = std::min(5, shown);
  for (int s = 0; s < slides; ++s) AnimateRowScroll(InvestGrid, gridRow + 1, 2, opening, 0);
  InvestList->Put(i, QChar(opening ? u'-' : u'+') + row.mid(1));
  MakeIndexList();
  if (opening && gridRow + 1 < InvestGrid->RowCount() && end > i + 1) InvestGrid->SetRow(gridRow + 1);
  InvestGrid->InvalidateGrid();
}

void TInvViewFrame::InvLenPopMenuClick() {
  ClearUndoInfo();
  // The default widths are set here and written by the one save, which deletes the key and
  // reports a settings file it cannot write (a separate deletion would fail unseen).
  LoadInvFieldInfo();
  if (IsListType(InvType)) {
    TFieldInfo& f = InvFieldInfo[InvType];
    f.FieldLength = f.DefaultFieldLength;
  }
  SaveInvFieldInfo();
  FrameResize();
}

void TInvViewFrame::CloseBtnClick() {
  BRateView->RemoveHint();
  PFolioView->RemoveHint();
  SettingsWrite();
  ClearUndoInfo();
  if (nk::InvViewServices().ReturnToViewer) nk::InvViewServices().ReturnToViewer();
}

void TInvViewFrame::HelpBtnClick() {
  const QString topic = InvType == itHolder ? QStringLiteral("h73") : QStringLiteral("h74");
  if (!IsListType(InvType)) return;
  if (nk::InvViewServices().ShowHelp) nk::InvViewServices().ShowHelp(topic);
  else ExecuteHelpDisp(topic, window());
}
