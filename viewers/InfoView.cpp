/*
 * Builds and fills the page of today's money status: balances by account type, net worth and its
 * change, income and cash flow, the five worst budget overruns and the top five expenses with a
 * pie chart. A new date, combo choice or account selection ends in FrameReshow, which rebuilds the
 * lists from the data and then refills the labels. FillOverBudget and FillTopFive read the lists
 * that FrameReshow has just filled, so they run after it has done so. FillTopFive leaves
 * ValueList, TotalValue and Pie behind, and the painting and mouse methods work from these without
 * going back to the data.
 */
#include "viewers/InfoView.h"

#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

#include "controls/AmountFit.h"
#include "controls/CompoEsCal.h"
#include "controls/CompoEsCombo.h"
#include "controls/CompoEsControls.h"
#include "controls/EditEs.h"
#include "controls/TStringListEs.h"
#include "data/Catalogue.h"
#include "data/CatalogueNames.h"
#include "data/CataloguePickLists.h"
#include "data/CatalogueTrees.h"
#include "data/Periods.h"
#include "platform/AmountFit.h"
#include "platform/Color.h"
#include "platform/CurrencyChecked.h"
#include "platform/Fonts.h"
#include "platform/Gdi.h"
#include "platform/GdiPie.h"
#include "store/Common.h"
#include "store/Data.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "store/TypeDef.h"
#include "viewers/DiaryGlyphs.h"
#include "viewers/PieHoverLabel.h"
#include "data/AmountRange.h"
#include "viewers/InfoSet.h"
#include "viewers/ViewSum.h"
#include "viewers/ViewSumText.h"

namespace {

const QString kSection = QStringLiteral("SYSTEM");

constexpr TColor kBlueGray = RGBColor(196, 196, 242);   // header, title, button and period panels
constexpr TColor kYellow = RGBColor(240, 240, 128);     // asset and liability panels
constexpr TColor kGreen = RGBColor(191, 252, 131);      // income, top-five and over-budget panels
constexpr TColor kCashGray = RGBColor(224, 224, 224);   // cash-flow panel

const QStringList kAccModeItems = {QStringLiteral("前月末日と比べて　　　"), QStringLiteral("前年同月末日と比べて　"),
                                   QStringLiteral("前々年同月末日と比べて"), QStringLiteral("前年末日と比べて　　　"),
                                   QStringLiteral("前々年末日と比べて　　")};
const QStringList kCatModeItems = {QStringLiteral("月間（前月と比べて）　　　"), QStringLiteral("月間（前年同月と比べて）　"),
                                   QStringLiteral("月間（前々年同月と比べて）"), QStringLiteral("年間（前年と比べて）　　　"),
                                   QStringLiteral("年間（前々年と比べて）　　")};
const QStringList kCatLevelItems = {QStringLiteral("１階層で"), QStringLiteral("２階層で"), QStringLiteral("３階層で"),
                                    QStringLiteral("全階層で")};
// Account-type rows: the tree keys behind CarryLabels.
const char* const kCarryKeys[9] = {"1F100000", "1F200000", "1F300000", "1F900000", "1H900000",
                                   "2F100000", "2F200000", "2F900000", "2H900000"};

// Parallel to kCarryKeys and CarryLabels: 0 to 4 are the asset rows, 5 to 8 the liability rows, in
// the order BuildControls lays them out. The texts go into the object names, so index 5 becomes
// "Carry21Label". A change of order has to be made in all of them.
const char* const kCarryNames[9] = {"11", "12", "13", "19", "10", "21", "22", "29", "20"};

// A list's figure as a term of the window's sums, read digit by digit: a total past the range
// comes back whole, so a figure worked from it that falls back inside the range is exact; one
// stopped at the range's end in the list keeps its true value lost through negation and sums.
TViewSum RowField(const QString& row, int field) { return nk::ViewSumOfText(GetTabField(row, field)); }
TViewSum FieldSum(const TStringListEs& list, const QString& key, int field) {
  return nk::ViewSumOfText(list.FieldOfKey(key, field));
}

QString MoneyText(Currency v) {
  return FormatValueZero(QString(), uint8_t(BaseMTypeDecimals), uint8_t(BaseMTypeDecimals), v.ToExtended(),
                         QStringLiteral("n"), QString());
}

// Moves each colour channel by d and stops at 0 and 255, so a channel of 10 darkened by 48 becomes
// 0 and does not wrap round.
QColor Shifted(TColor c, int d) {
  return QColor(std::clamp(GetRValue(c) + d, 0, 255), std::clamp(GetGValue(c) + d, 0, 255),
                std::clamp(GetBValue(c) + d, 0, 255));
}

TPanelEs* MakePanel(QWidget* parent, const QRect& r, TColor color) {
  auto* p = new TPanelEs(parent);
  p->setGeometry(r);
  p->SetColor(color);
  return p;
}

// The frame's font: "ＭＳ ゴシック" 12 pixels.
QFont FrameFont() {
  // The pixel size replaces the point size given to MakeFont. The page is laid out in fixed
  // pixels, so the text must not grow with the screen's resolution.
  QFont f = nk::MakeFont(QStringLiteral("ＭＳ ゴシック"), 9);
  f.setPixelSize(12);
  return f;
}

void SetTextColor(QLabel* label, const QColor& color) {
  QPalette pal = label->palette();
  pal.setColor(QPalette::WindowText, color);
  label->setPalette(pal);
}

QLabel* Text(QWidget* parent, const QString& text, const QRect& r, Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter) {
  auto* l = new QLabel(text, parent);
  l->setFont(FrameFont());
  l->setGeometry(r);
  l->setAlignment(a);
  return l;
}

// A label of an amount: a figure wider than the label shows "#" marks (nk::TAmountLabel).
QLabel* Amount(QWidget* parent, const QRect& r, Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter) {
  auto* l = new nk::TAmountLabel(parent);
  l->setFont(FrameFont());
  l->setGeometry(r);
  l->setAlignment(a);
  return l;
}

QLabel* Title(QWidget* parent, const QString& text, int x, int y) {
  QLabel* l = Text(parent, text, QRect(x, y, 300, 20));
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  return l;
}

constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

}  // namespace

TInfoViewFrame::TInfoViewFrame(QWidget* AOwner) : QFrame(AOwner) {
  setObjectName(QStringLiteral("InfoViewFrame"));
  setFont(FrameFont());
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  Scroller = new QScrollArea(this);
  Scroller->setObjectName(QStringLiteral("InfoScroller"));
  Scroller->setFrameShape(QFrame::NoFrame);
  // The scroll area leaves the page's size alone, because FrameResize works it out together with
  // the scroll bars.
  Scroller->setWidgetResizable(false);
  Scroller->viewport()->setPalette(pal);
  Scroller->viewport()->setAutoFillBackground(true);
  // Made without a parent, as setWidget below hands the page to the scroll area, which then owns
  // it. The five lists are no Qt children; the destructor deletes them.
  Page = new QWidget;
  Page->setObjectName(QStringLiteral("InfoPage"));
  Page->setPalette(pal);
  Page->setAutoFillBackground(true);
  Scroller->setWidget(Page);
  InfoAccList = new TStringListEs;
  InfoCatList = new TStringListEs;
  IncCatList = new TStringListEs;
  ExpCatList = new TStringListEs;
  InfoBudList = new TStringListEs;
  for (TStringListEs* l : {InfoAccList, InfoCatList, IncCatList, ExpCatList, InfoBudList}) {
    l->KeyPos = 3;
    l->KeyLen = 8;
  }
  BuildControls();
}

TInfoViewFrame::~TInfoViewFrame() {
  delete InfoAccList;
  delete InfoCatList;
  delete IncCatList;
  delete ExpCatList;
  delete InfoBudList;
}

// Creates the controls once, at fixed pixel places, and files the labels in arrays by row number.
// FrameReshow, FillOverBudget and FillTopFive later write to them by the same numbers, so the
// order of the captions here and the order of the figures there belong together.
void TInfoViewFrame::BuildControls() {
  HeaderPanel = MakePanel(Page, QRect(0, 0, kInfoBodyWidth, kInfoHeaderHeight), kBlueGray);
  Title(HeaderPanel, QStringLiteral("現在のマネー状況："), 8, 7);
  DateEdit = new TEditEs(HeaderPanel);
  DateEdit->setObjectName(QStringLiteral("DateEdit"));
  DateEdit->SetEditType(etDate);
  DateEdit->setGeometry(128, 6, 90, 22);
  // Leaving the field and pressing Enter both end in DateEditExit. Leaving after Enter does no
  // second recalculation, since the date then equals InfoCurDate.
  DateEdit->OnExit = [this](QObject*) { DateEditExit(); };
  DateEdit->OnKeyDown = [this](QObject*, int& Key, TShiftState Shift) {
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) DateEditExit();
    if (Key == Qt::Key_Down && !(Shift & (ssCtrl | ssShift))) DateBtnClick();
  };
  DateEdit->OnDblClickEs = [this](QObject*) { DateBtnClick(); };
  DateBtn = new TSpeedButtonEs(HeaderPanel);
  DateBtn->setObjectName(QStringLiteral("DateBtn"));
  DateBtn->setIcon(QIcon(nk::DiaryGlyph(QStringLiteral("Btn_EditCal.Bmp"))));
  DateBtn->setIconSize(nk::DiaryGlyph(QStringLiteral("Btn_EditCal.Bmp")).size());
  DateBtn->setAutoRaise(true);
  DateBtn->setGeometry(218, 6, 20, 22);
  DateBtn->OnClick = [this](QObject*) { DateBtnClick(); };
  Text(HeaderPanel, QStringLiteral("資産-負債 ="), QRect(246, 7, 72, 20));
  CarryLabel = Amount(HeaderPanel, QRect(316, 7, 100, 20), kRight);
  CarryLabel->setObjectName(QStringLiteral("CarryLabel"));
  QFont bold = CarryLabel->font();
  bold.setBold(true);
  CarryLabel->setFont(bold);
  // The change ends where the combo begins: a longer one shows "#" marks, not a figure under it.
  SCarryLabel = Amount(HeaderPanel, QRect(420, 7, 110, 20));
  SCarryLabel->setObjectName(QStringLiteral("SCarryLabel"));
  AccModeCombo = new TComboEs(HeaderPanel);
  AccModeCombo->setObjectName(QStringLiteral("AccModeCombo"));
  AccModeCombo->SetMenuItems(kAccModeItems);
  AccModeCombo->setGeometry(530, 6, 140, 22);
  AccModeCombo->OnSelected = [this](QObject*, int i) { ComboSelected(0, i); };

  BtnPanel = MakePanel(Page, QRect(kInfoBodyWidth, 0, kInfoButtonWidth, kInfoHeaderHeight), kBlueGray);
  ReportBtn = new TSpeedButtonEs(BtnPanel);
  ReportBtn->setObjectName(QStringLiteral("ReportBtn"));
  ReportBtn->setIcon(QIcon(nk::DiaryGlyph(QStringLiteral("Btn_Report.Bmp"))));
  ReportBtn->setIconSize(nk::DiaryGlyph(QStringLiteral("Btn_Report.Bmp")).size());
  ReportBtn->setAutoRaise(true);
  ReportBtn->setToolTip(QStringLiteral("今日の状況のレポートを作成し、印刷します"));
  ReportBtn->setGeometry(2, 4, 36, 26);
  ReportBtn->OnClick = [this](QObject*) { ReportBtnClick(); };
  CloseBtn = new TSpeedButtonEs(BtnPanel);
  CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
  // Its caption stands in for the close picture, which has no drawn stand-in here.
  CloseBtn->SetSCaption(QStringLiteral("閉じる"));
  CloseBtn->setToolTip(QStringLiteral("ビュアー画面に戻ります"));
  CloseBtn->setGeometry(40, 4, 40, 26);
  CloseBtn->OnClick = [this](QObject*) { CloseBtnClick(); };

  InfoPanel = MakePanel(Page, QRect(0, kInfoHeaderHeight + 4, kInfoBodyWidth, 600), clWhite);
  InfoPanel->setObjectName(QStringLiteral("InfoPanel"));
  // Two panels with a gap of 5 share the body: for a width of 753 each gets 374, the second starts
  // at 379 and ends at 753.
  const int half = (kInfoBodyWidth - 5) / 2;
  // Assets and liabilities.
  const QStringList assetRows = {QStringLiteral("現金口座の残高"), QStringLiteral("預金口座の残高"),
                                 QStringLiteral("証券口座の残高"), QStringLiteral("その他資産口座の残高"),
                                 QStringLiteral("合　計")};
  const QStringList liaRows = {QStringLiteral("カード口座の利用残高"), QStringLiteral("ローン口座の返済残高"),
                               QStringLiteral("その他負債口座の残高"), QStringLiteral("合　計")};
  for (int side = 0; side < 2; ++side) {
    TPanelEs* p = MakePanel(InfoPanel, QRect(side == 0 ? 0 : half + 5, 0, half, 128), kYellow);
    p->setObjectName(side == 0 ? QStringLiteral("AssetPanel") : QStringLiteral("LiaPanel"));
    Title(p, side == 0 ? QStringLiteral("資産") : QStringLiteral("負債"), 8, 4);
    auto* btn = new TBtnLabelEs(p);
    btn->setObjectName(side == 0 ? QStringLiteral("AssSetBtnLabel") : QStringLiteral("LiaSetBtnLabel"));
    btn->SetCaption(QStringLiteral("口座設定"));
    btn->setGeometry(half - 72, 3, 64, 20);
    // A copy for each turn of the loop, captured by value: the click comes long after the loop's
    // variables are gone.
    const QChar accType = side == 0 ? QChar(u'1') : QChar(u'2');
    btn->OnClick = [this, accType](QObject*) { BtnLabelClick(accType); };
    (side == 0 ? AssSetBtnLabel : LiaSetBtnLabel) = btn;
    const QStringList& rows = side == 0 ? assetRows : liaRows;
    for (int r = 0; r < rows.size(); ++r) {
      const int y = 26 + r * 20;
      Text(p, rows[r], QRect(24, y, 180, 20));
      QLabel* v = Amount(p, QRect(200, y, half - 216, 20), kRight);
      v->setObjectName(QStringLiteral("Carry%1Label").arg(QLatin1String(kCarryNames[(side == 0 ? 0 : 5) + r])));
      // Asset rows fill 0 to 4 and liability rows 5 to 8, so the first liability row (r = 0) lands
      // at 5, beside kCarryKeys[5].
      CarryLabels[std::size_t((side == 0 ? 0 : 5) + r)] = v;
    }
  }
  // Period bar.
  TPanelEs* bar = MakePanel(InfoPanel, QRect(0, 132, kInfoBodyWidth, 30), kBlueGray);
  Title(bar, QStringLiteral("アクチュアルデータ集計："), 8, 5);
  TermDateLabel = Text(bar, QString(), QRect(168, 5, 300, 20));
  TermDateLabel->setObjectName(QStringLiteral("TermDateLabel"));
  CatModeCombo = new TComboEs(bar);
  CatModeCombo->setObjectName(QStringLiteral("CatModeCombo"));
  CatModeCombo->SetMenuItems(kCatModeItems);
  CatModeCombo->setGeometry(468, 4, 196, 22);
  CatModeCombo->OnSelected = [this](QObject*, int i) { ComboSelected(1, i); };
  CatLevelCombo = new TComboEs(bar);
  CatLevelCombo->setObjectName(QStringLiteral("CatLevelCombo"));
  CatLevelCombo->SetMenuItems(kCatLevelItems);
  CatLevelCombo->setGeometry(668, 4, 82, 22);
  CatLevelCombo->OnSelected = [this](QObject*, int i) { ComboSelected(2, i); };
  // Income and cash flow.
  const QStringList incRows = {QStringLiteral("収　入"), QStringLiteral("支　出"), QStringLiteral("収支合計")};
  const QStringList cashRows = {QStringLiteral("入　金"), QStringLiteral("出　金"), QStringLiteral("入出金合計")};
  for (int side = 0; side < 2; ++side) {
    TPanelEs* p = MakePanel(InfoPanel, QRect(side == 0 ? 0 : half + 5, 166, half, 92), side == 0 ? kGreen : kCashGray);
    Title(p, side == 0 ? QStringLiteral("収支") : QStringLiteral("キャッシュフロー"), 8, 4);
    QLabel* caption = Text(p, QString(), QRect(half - 120, 4, 112, 20), kRight);
    (side == 0 ? PCatValueTitleLabel : CPCatValueTitleLabel) = caption;
    const QStringList& rows = side == 0 ? incRows : cashRows;
    for (int r = 0; r < 3; ++r) {
      const int y = 26 + r * 20;
      Text(p, rows[r], QRect(24, y, 90, 20));
      // Rows 0 to 2 are income, expense and their total, rows 3 to 5 the same for the cash flow,
      // matching values[6] in FrameReshow. The first label of a pair takes the current period, the
      // second the period compared with.
      auto& pair = ValueLabels[std::size_t(side * 3 + r)];
      pair[0] = Amount(p, QRect(104, y, 120, 20), kRight);
      pair[1] = Amount(p, QRect(228, y, half - 236, 20), kRight);
    }
  }
  // Over budget.
  TPanelEs* over = MakePanel(InfoPanel, QRect(0, 262, kInfoBodyWidth, 130), kGreen);
  Title(over, QStringLiteral("予算オーバー（支出ワースト５）"), 8, 4);
  Text(over, QStringLiteral("予　算"), QRect(260, 4, 120, 20), kRight);
  Text(over, QStringLiteral("実　績"), QRect(400, 4, 120, 20), kRight);
  Text(over, QStringLiteral("％"), QRect(540, 4, 90, 20), kRight);
  for (int r = 0; r < 5; ++r) {
    const int y = 26 + r * 20;
    Text(over, QString::number(r + 1) + u'.', QRect(8, y, 20, 20));
    BNameLabels[std::size_t(r)] = Text(over, QString(), QRect(28, y, 172, 20));
    BValueLabels[std::size_t(r)] = Amount(over, QRect(260, y, 120, 20), kRight);
    CValueLabels[std::size_t(r)] = Amount(over, QRect(400, y, 120, 20), kRight);
    SRateLabels[std::size_t(r)] = Amount(over, QRect(540, y, 90, 20), kRight);
  }
  // Top five with the pie chart.
  TPanelEs* top = MakePanel(InfoPanel, QRect(0, 396, kInfoBodyWidth, kInfoGraphHeight + 26), kGreen);
  top->setObjectName(QStringLiteral("TopPanel"));
  Title(top, QStringLiteral("支出トップ５"), 8, 4);
  GraphPaintBox = new TPaintBoxEs(top);
  GraphPaintBox->setObjectName(QStringLiteral("GraphPaintBox"));
  GraphPaintBox->setGeometry(8, 24, 410, kInfoGraphHeight);
  // Without tracking, Qt reports mouse moves only while a button is held, and hovering over a
  // slice would do nothing.
  GraphPaintBox->setMouseTracking(true);
  GraphPaintBox->OnPaint = [this](QObject*) { GraphPaintBoxPaint(); };
  GraphPaintBox->OnMouseMove = [this](QObject*, TShiftState, int X, int Y) { GraphPaintBoxMouseMove(X, Y); };
  GraphPaintBox->OnMouseLeave = [this](QObject*) { GraphPaintBoxMouseLeave(); };
  HoverLabel = new nk::PieHoverLabel(this);
  // Rows 0 to 4 are the ranked expenses, row 5 the sum of the rest. The colour boxes stay hidden
  // until FillTopFive has an amount for their row.
  for (int r = 0; r < 6; ++r) {
    const int y = 40 + r * 24;
    QLabel* box = Text(top, QString(), QRect(428, y + 4, 14, 14));
    // Lets the label paint its palette's Window colour, which is the one SetBoxColor changes.
    box->setAutoFillBackground(true);
    box->setFrameShape(QFrame::Box);
    box->hide();
    ColorLabels[std::size_t(r)] = box;
    GNameLabels[std::size_t(r)] = Text(top, QString(), QRect(448, y, 192, 22));
    GValueLabels[std::size_t(r)] = Amount(top, QRect(640, y, 106, 22), kRight);
  }
  InfoPanel->resize(kInfoBodyWidth, 396 + kInfoGraphHeight + 26);
}

void TInfoViewFrame::SetPanelColors() {
  for (int r = 0; r < 6; ++r) SetBoxColor(r, GraphColors[std::size_t(r)]);
}

void TInfoViewFrame::SetBoxColor(int Rank, TColor Color) {
  QPalette pal = ColorLabels[std::size_t(Rank)]->palette();
  pal.setColor(QPalette::Window, nk::ToQColor(Color));
  ColorLabels[std::size_t(Rank)]->setPalette(pal);
}

TColor TInfoViewFrame::BoxColor(int Rank) const {
  return nk::FromQColor(ColorLabels[std::size_t(Rank)]->palette().color(QPalette::Window));
}

// Reads the saved choices as they are; FrameReshow puts values out of range back to a default. The
// default level 3 is the last item of kCatLevelItems, all levels.
void TInfoViewFrame::FrameInit() {
  SetPanelColors();
  AccMode = IniReadInteger(nk::WorkSettingsFile(), kSection, QStringLiteral("InfoAccMode"), 0);
  CatMode = IniReadInteger(nk::WorkSettingsFile(), kSection, QStringLiteral("InfoCatMode"), 0);
  CatLevel = IniReadInteger(nk::WorkSettingsFile(), kSection, QStringLiteral("InfoCatLevel"), 3);
  InfoCurDate = nk::Today();
  FrameResize();
  FrameReshow();
}

// Repaints the chart and nothing more: the figures stay as the last FrameReshow left them.
void TInfoViewFrame::FrameActivate() { GraphPaintBox->update(); }

void TInfoViewFrame::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  Scroller->setGeometry(rect());
  FrameResize();
}

void TInfoViewFrame::FrameResize() {
  // MainClientWidth is an optional callback; without it the frame's own width counts. A negative
  // width gives no layout at all.
  const int client = MainClientWidth ? MainClientWidth() : width();
  if (client < 0) return;
  Scroller->setGeometry(rect());
  // The room the page has: the frame less the scroll bars that its size calls for. The button
  // panel keeps clear of the vertical bar whenever the bar shows.
  const int pageHeight = kInfoHeaderHeight + 4 + InfoPanel->height();
  const int barWidth = Scroller->verticalScrollBar()->sizeHint().width();
  const int barHeight = Scroller->horizontalScrollBar()->sizeHint().height();
  int w = width(), h = height();
  bool vertical = h < pageHeight;
  if (vertical) w -= barWidth;
  const bool horizontal = w < kInfoBodyWidth;
  if (horizontal) {
    h -= barHeight;
    // The horizontal bar takes height, which can call for the vertical bar after all. With a page
    // 700 high, bars of 16 and a frame of 740 x 710, the width is short of 753, the height falls
    // to 694, below 700, and the vertical bar comes too, leaving 724. No further round is needed,
    // as the horizontal bar is already there.
    if (!vertical && h < pageHeight) {
      vertical = true;
      w -= barWidth;
    }
  }
  int left = 0;
  int pageWidth = kInfoBodyWidth;
  int btnLeft = kInfoBodyWidth - kInfoButtonWidth;
  // With room for the whole body it is centred: for 1000 pixels and a body of 753, left is 123 and
  // the page takes the full 1000, with the buttons at its right end. Otherwise the page keeps the
  // body's width and is scrolled, and the buttons stand at the right end of the body.
  if (client > kInfoBodyWidth - 1 && w > kInfoBodyWidth - 1) {
    left = (w - kInfoBodyWidth) / 2;
    pageWidth = w;
    btnLeft = w - kInfoButtonWidth;
  }
  // At least as high as the room, so that the page's white background reaches the bottom of a tall
  // window.
  Page->resize(pageWidth, std::max(pageHeight, h));
  // The body keeps its 753 pixels instead of stretching to the right edge: the pie's white box
  // stretched would run under the legend beside it and past the green panel that holds it.
  HeaderPanel->setGeometry(left, 0, std::max(kInfoBodyWidth, pageWidth - left), kInfoHeaderHeight);
  InfoPanel->move(left, kInfoHeaderHeight + 4);
  BtnPanel->move(std::max(0, btnLeft), 0);
  // The button panel lies within the header's width, so it has to be in front of the header to be
  // seen and clicked.
  BtnPanel->raise();
  // An offset left from a narrower window would keep the page shifted sideways with no bar to
  // bring it back.
  if (!horizontal) Scroller->horizontalScrollBar()->setValue(0);
}

void TInfoViewFrame::ShowAmount(QLabel* label, const TViewSum& value, const QString& prefix, const QString& suffix) {
  // A figure past the range whose true value is known goes to the report whole, beside the marks.
  const bool whole = value.Beyond() && !value.Lost;
  // Written on each call: an empty QVariant removes the property, so a whole figure from an
  // earlier date cannot outlive the label's new text.
  label->setProperty(nk::kInfoWholeFigure,
                     whole ? QVariant(prefix + nk::WideFigureText(value.Sum) + suffix) : QVariant());
  // A sum outside the range is shown as marks, in black and within the same prefix and suffix.
  // MarksShown gathers this over all the labels, so that FrameReshow can tell the user once at its
  // end.
  if (value.Beyond()) {
    label->setText(prefix + nk::AmountOverflowText() + suffix);
    SetTextColor(label, Qt::black);
    MarksShown = true;
    return;
  }
  label->setText(prefix + MoneyText(value.Shown()) + suffix);
  // A minus figure is red just when the user's MinusColor is red; with another setting it stays
  // black.
  const bool red = value.Negative() && MinusColor == clRed;
  SetTextColor(label, red ? Qt::red : Qt::black);
}

// Recomputes the whole page for InfoCurDate and the three modes. The order matters: modes are
// brought into range first, the periods follow from them, the lists are built and then filled with
// figures, and the rankings come last because they read those lists. Without a DataForm the
// filling is left out and the rest still runs.
void TInfoViewFrame::FrameReshow() {
  DateEdit->SetAsDateTime(InfoCurDate);
  // The saved settings may hold any number, and the combos and the period calculation expect an
  // item that exists.
  if (AccMode < 0 || AccMode > 4) AccMode = 0;
  if (CatMode < 0 || CatMode > 4) CatMode = 0;
  if (CatLevel < 0 || CatLevel > 3) CatLevel = 3;
  AccModeCombo->SetItemIndex(AccMode);
  CatModeCombo->SetItemIndex(CatMode);
  CatLevelCombo->SetItemIndex(CatLevel);
  const nk::InfoPeriods per = nk::InfoPeriodsFor(InfoCurDate, AccMode, CatMode);
  TermDate1 = per.term1;
  TermDate2 = per.term2;
  TermDateLabel->setText(per.termText);
  PCatValueTitleLabel->setText(per.compCaption);
  CPCatValueTitleLabel->setText(per.compCaption);

  // Balances.
  MakeAccTreeList(*InfoAccList, IniReadString(nk::WorkSettingsFile(), kSection, QStringLiteral("InfoAccStr"), QString()));
  if (DataForm != nullptr) {
    // Fields 5 and 6 take the state at the chosen date, 7 and 8 that at the date compared with.
    // The day after is passed in both cases, which is why DateEditExit refuses dates too close to
    // the end of the calendar.
    DataForm->InfoViewDisp(InfoCurDate + 1, *InfoAccList, 5, 6);
    DataForm->InfoViewDisp(per.accCompare + 1, *InfoAccList, 7, 8);
  }
  const QString asset = QStringLiteral("1H900000"), liability = QStringLiteral("2H900000");
  // Sums of several terms worked exactly and stopped at the range's end once, where shown; a term
  // at the range's end stands for a sum whose true value is lost and keeps the sum there.
  MarksShown = false;
  const TViewSum worthSum = FieldSum(*InfoAccList, asset, 6) + FieldSum(*InfoAccList, liability, 6);
  // Liabilities are held as negative amounts, so net worth is a plain addition. Assets of 500,000
  // and liabilities of -200,000 make 300,000; with 450,000 and -180,000 (270,000) at the earlier
  // date the change is 30,000, shown as "↑UP".
  const TViewSum changeSum = worthSum - FieldSum(*InfoAccList, asset, 8) - FieldSum(*InfoAccList, liability, 8);
  const Currency change = changeSum.Shown();
  CarryChange = change;
  ShowAmount(CarryLabel, worthSum);
  // Tested before the sign, because Shown() gives a figure stopped at the end of the range, which
  // would pass for a real change. This label does not go through ShowAmount for its marks, so
  // MarksShown is set here.
  if (changeSum.Beyond()) {
    SCarryLabel->setText(nk::AmountOverflowText());
    SetTextColor(SCarryLabel, Qt::black);
    MarksShown = true;
  } else if (change.raw > 0) {
    SCarryLabel->setText(MoneyText(change) + QStringLiteral(" ↑UP"));
    SetTextColor(SCarryLabel, Qt::blue);
  } else if (change.IsZero()) {
    SCarryLabel->setText(QStringLiteral("増減なし"));
    SetTextColor(SCarryLabel, Qt::black);
  } else {
    // The arrow already tells the direction, so the fall is shown without its minus: a change of
    // -30,000 reads as 30,000 with "↓DOWN".
    SCarryLabel->setText(MoneyText(nk::SaturatedNeg(change)) + QStringLiteral(" ↓DOWN"));
    SetTextColor(SCarryLabel, Qt::red);
  }
  for (int i = 0; i < 9; ++i) {
    const QString key = QLatin1String(kCarryKeys[i]);
    QLabel* label = CarryLabels[std::size_t(i)];
    // A row whose field 5 is not "1" gets dashes instead of a figure, so that it does not read as
    // a balance of zero.
    if (InfoAccList->FieldOfKey(key, 5) != QLatin1String("1")) {
      label->setText(QStringLiteral("----- "));
      SetTextColor(label, Qt::black);
      continue;
    }
    const TViewSum v = FieldSum(*InfoAccList, key, 6);
    // Liability balances are turned round for display: -200,000 in the list is shown as 200,000,
    // and a liability that stands in the user's favour comes out negative.
    ShowAmount(label, key.startsWith(u'2') ? -v : v);
  }

  // Income, expense, cash flow and budgets.
  MakeCatClassList(*InfoCatList, QChar(u'5'));
  // Built by the same call as InfoCatList, since FillOverBudget looks up the budget of a category
  // under the same row index.
  MakeCatClassList(*InfoBudList, QChar(u'5'));
  MakeCatClassList(*IncCatList, QChar(u'6'));
  MakeCatClassList(*ExpCatList, QChar(u'7'));
  if (DataForm != nullptr) {
    DataForm->InfoViewCatDisp(per.term1, per.term2, per.unit, *InfoCatList, 3, 4);
    DataForm->InfoViewCatDisp(per.comp1, per.comp2, per.unit, *InfoCatList, 5, 6);
    DataForm->InfoViewCashDisp(per.term1, per.term2, *IncCatList, *ExpCatList, 3, 4);
    DataForm->InfoViewCashDisp(per.comp1, per.comp2, *IncCatList, *ExpCatList, 5, 6);
    DataForm->InfoViewBudDisp(per.term1, per.term2, *InfoBudList, 3, 4);
  }
  for (int c = 0; c < 2; ++c) {
    // Field 4 holds the amounts of the current period and field 6 those of the period compared
    // with, as given to the calls above.
    const int f = c == 0 ? 4 : 6;
    const TViewSum inc = FieldSum(*InfoCatList, QStringLiteral("6H900000"), f);
    const TViewSum exp = FieldSum(*InfoCatList, QStringLiteral("7H900000"), f);
    const TViewSum cin = FieldSum(*IncCatList, QStringLiteral("6H900000"), f) + FieldSum(*IncCatList, QStringLiteral("MH600000"), f) +
                         FieldSum(*IncCatList, QStringLiteral("IH600000"), f);
    const TViewSum cout = FieldSum(*ExpCatList, QStringLiteral("7H900000"), f) +
                          FieldSum(*ExpCatList, QStringLiteral("MH700000"), f) + FieldSum(*ExpCatList, QStringLiteral("IH700000"), f);
    // Expenses and outgoing cash are negative in the lists. They are negated for their own rows
    // but added as they are for the totals: 300,000 and -220,000 show as 300,000, 220,000 and a
    // total of 80,000.
    const TViewSum values[6] = {inc, -exp, inc + exp, cin, -cout, cin + cout};
    for (int r = 0; r < 6; ++r) {
      QLabel* label = ValueLabels[std::size_t(r)][std::size_t(c)];
      if (c == 0) ShowAmount(label, values[r]);
      else ShowAmount(label, values[r], QStringLiteral("("), QStringLiteral(")"));
    }
  }
  FillOverBudget();
  FillTopFive();
  // The highlighted index belongs to the old pie; kept on, it would lift out a slice that now
  // stands for another category.
  ClearHover();
  GraphPaintBox->update();
  if (MarksShown) nk::TellSumBeyondRange();
}

// Clears all five rows first, because the ranking may return fewer than last time and the rows
// left over must show nothing.
void TInfoViewFrame::FillOverBudget() {
  for (int r = 0; r < 5; ++r) {
    BNameLabels[std::size_t(r)]->clear();
    for (QLabel* l : {BValueLabels[std::size_t(r)], CValueLabels[std::size_t(r)], SRateLabels[std::size_t(r)]}) {
      l->clear();
      l->hide();
    }
    BCatNo[std::size_t(r)].clear();
  }
  std::vector<nk::InfoRankRow> rows;
  for (int i : nk::InfoRankCandidates(*InfoCatList, CatLevel)) {
    const QString& row = (*InfoCatList)[i];
    // Negated so that an expense counts as a positive amount; a category without a budget row at
    // this index gets a budget of zero.
    const TViewSum a = -RowField(row, 4);
    const TViewSum b = i < InfoBudList->Count() ? -RowField((*InfoBudList)[i], 4) : TViewSum();
    rows.push_back({i, a, b});
  }
  const auto ranked = nk::OverBudgetRanking(std::move(rows));
  // The loop has no limit of its own: the label arrays hold five rows, so the ranking must not
  // return more.
  for (std::size_t r = 0; r < ranked.size(); ++r) {
    const QString code = nk::RowCode((*InfoCatList)[ranked[r].index]);
    QString name;
    // The name is fitted to 170 pixels, just inside its label of 172, with '/' given as the
    // separator between the levels.
    FitTextWidth(GetCatName(code, QStringLiteral("/")), 170, BNameLabels[r]->font(), name, u'/');
    BNameLabels[r]->setText(name);
    ShowAmount(BValueLabels[r], ranked[r].budget);
    ShowAmount(CValueLabels[r], ranked[r].actual);
    // The percentage is worked from the full sums and not from the label texts, which may be
    // marks.
    SRateLabels[r]->setText(nk::OverBudgetPercentText(ranked[r].actual.Sum, ranked[r].budget.Sum));
    for (QLabel* l : {BValueLabels[r], CValueLabels[r], SRateLabels[r]}) l->show();
    BCatNo[r] = code;
  }
}

// Fills the legend and the data of the pie in one pass, so that both show the same ranking.
// Everything is reset first; a row without an amount then stays empty, with a white, hidden box.
void TInfoViewFrame::FillTopFive() {
  for (int r = 0; r < 6; ++r) {
    SetBoxColor(r, clWhite);
    ColorLabels[std::size_t(r)]->hide();
    GNameLabels[std::size_t(r)]->clear();
    GValueLabels[std::size_t(r)]->clear();
    GCatNo[std::size_t(r)].clear();
    ValueList[std::size_t(r)] = {};
  }
  TotalValue = {};
  std::vector<nk::InfoRankRow> rows;
  for (int i : nk::InfoRankCandidates(*InfoCatList, CatLevel))
    rows.push_back({i, -RowField((*InfoCatList)[i], 4), {}});
  const auto ranked = nk::ExpenseRanking(std::move(rows));
  QStringList rest;
  TViewSum total, others;  // summed whole; a figure past the range is marked where shown
  for (std::size_t r = 0; r < ranked.size(); ++r) {
    total += ranked[r].actual;
    const QString code = nk::RowCode((*InfoCatList)[ranked[r].index]);
    // From the sixth row on the amounts are pooled, while the total takes in all of them. Ranked
    // amounts of 50, 40, 30, 20, 10, 6 and 4 give five rows, 10 for the rest and a total of 160.
    if (r >= 5) {
      others += ranked[r].actual;
      rest << code;
      continue;
    }
    ValueList[r] = ranked[r].actual.Sum;
    GCatNo[r] = code;
    const QString full = GetCatName(code, QStringLiteral("/"));
    QFont f = GNameLabels[r]->font();
    // The font goes on the label and into FitTextWidth alike: a name measured in another size
    // would be cut at the wrong width.
    f.setPixelSize(full.startsWith(QStringLiteral("収支損益")) ? 12 : 13);
    GNameLabels[r]->setFont(f);
    QString name;
    FitTextWidth(full, 192, f, name, u'/');
    GNameLabels[r]->setText(name);
    ShowAmount(GValueLabels[r], ranked[r].actual);
    SetBoxColor(int(r), GraphColors[r]);
    ColorLabels[r]->show();
  }
  // The rest's codes from the smallest amount up, as the ranking walks them.
  std::reverse(rest.begin(), rest.end());
  // Unlike the first five entries, this one can hold several codes, or none when there is no rest.
  GCatNo[5] = rest.join(u';');
  TotalValue = total.Sum;
  ValueList[5] = others.Sum;
  // Without a positive rest the sixth row keeps the empty state set at the start.
  if (ValueList[5].raw > 0) {
    GNameLabels[5]->setText(QStringLiteral("その他"));
    ShowAmount(GValueLabels[5], others);
    SetBoxColor(5, GraphColors[5]);
    ColorLabels[5]->show();
  }
  // Worked out last, when all six values and the total stand. DrawSlice compares the same values
  // with this geometry, so they must not change without a new one.
  Pie = nk::PieGeometryFor(ValueList, TotalValue);
}

void TInfoViewFrame::ComboSelected(int which, int index) {
  // The numbers 0, 1 and 2 come from the OnSelected handlers in BuildControls, and kKeys below
  // follows the same order.
  int* mode = which == 0 ? &AccMode : (which == 1 ? &CatMode : &CatLevel);
  // Choosing the item already in force neither writes the setting nor recomputes the page.
  if (index < 0 || index == *mode) return;
  *mode = index;
  static const char* const kKeys[3] = {"InfoAccMode", "InfoCatMode", "InfoCatLevel"};
  // A way of looking at the data, written at once; the data set itself is not changed by it.
  IniWriteString(nk::WorkSettingsFile(), kSection, QLatin1String(kKeys[which]), QString::number(index));
  FrameReshow();
}

void TInfoViewFrame::DateEditExit() {
  const TDateTime d = DateEdit->AsDateTime();
  // A day whose fiscal year (the longest status period, the combo may switch to it) cannot be
  // worked out within the days dates can hold (the year 9999) counts as no date: the period's end
  // and the next day would be no dates, and the balances would be read as of no day.
  if (d == 0 || GetPeriodDate(duYearly, 0, d) == 0 || GetPeriodDate(duYearly, 1, d) == 0) {
    // Puts the last accepted date back, so the field does not go on showing a date the figures do
    // not belong to.
    DateEdit->SetAsDateTime(InfoCurDate);
    return;
  }
  if (d == InfoCurDate) return;
  InfoCurDate = d;
  FrameReshow();
}

void TInfoViewFrame::DateBtnClick() {
  // Used when no CalendarPopup has been set; it lives no longer than this call.
  TCalEs local;
  TCalEs* cal = CalendarPopup != nullptr ? CalendarPopup : &local;
  cal->Execute(window(), DateEdit, [this](QObject*, TDateTime V) {
    DateEdit->SetAsDateTime(V);
    DateEdit->setFocus();
    DateEdit->selectAll();
    // Setting the date from code is not leaving the field, so the new date has to be taken over
    // here. When the focus later leaves the field, the date is equal and nothing is done twice.
    DateEditExit();
  });
}

void TInfoViewFrame::BtnLabelClick(QChar AccType) {
  // The dialog works on copies of the rows, so InfoAccList is still the old one here. FrameReshow
  // reads the stored text again and rebuilds it; the results 0 and 2 mean that nothing was stored.
  if (ExecuteInfoSet(AccType, *InfoAccList, this) == 1) FrameReshow();
}

void TInfoViewFrame::CloseBtnClick() {
  ClearHover();
  if (ReturnToViewer) ReturnToViewer();
}

// ---- the pie chart ----

void TInfoViewFrame::DrawSlice(QPainter& p, int i, bool highlighted) {
  // Draws slice i as the sector from the last drawn boundary before it to its own end, boundary i
  // + 1. The six slices thus use the entries 0 to 6 of Pie.position, which are offsets from the
  // centre with y counted upwards.
  const std::size_t n = std::size_t(i);
  if (!Pie.drawn[n]) return;
  const QPoint c(nk::kPieCenterX, GraphPaintBox->height() / 2);
  const QRect ellipse(c.x() - nk::kPieRadiusX, c.y() - nk::kPieRadiusY, 2 * nk::kPieRadiusX, 2 * nk::kPieRadiusY);
  // Angles as Qt counts them: counter-clockwise from three o'clock, in 1/16 degree.
  const auto qtAngle = [](QPoint b) {
    // Dividing by the radii turns the ellipse back into a circle, as Qt measures pie angles before
    // the flattening. With radii of 100 and 50, say, the point (71, 35) gives about 45 degrees,
    // where the plain angle would be about 26.
    return std::atan2(double(b.y()) / nk::kPieRadiusY, double(b.x()) / nk::kPieRadiusX) * 180 / M_PI;
  };
  int from = -1;  // the previous drawn boundary
  // Boundaries with x at -1000 belong to slices that are not drawn and are stepped over. Boundary
  // 0 is taken in any case, so from ends up valid.
  for (int k = i; k >= 0; --k) {
    if (k == 0 || Pie.position[std::size_t(k)].x() != -1000) {
      from = k;
      break;
    }
  }
  const double a0 = qtAngle(Pie.position[std::size_t(from)]);
  const double a1 = qtAngle(Pie.position[n + 1]);
  // Slices run clockwise, which Qt counts as negative. From 90 to -30 degrees the span is -120;
  // from -150 to 170 the difference is 320, and one turn less makes it the -40 that is meant.
  double span = a1 - a0;  // clockwise: negative
  while (span >= 0) span -= 360;
  if (ValueList[n] == TotalValue) span = -360;
  // Boundaries rounded to one point are the whole disc to the pie rule: right for a slice of
  // more than half the total (the others thinner than a pixel); a thin one drawn so would cover
  // the slices drawn before it ("その他" among them), so it is drawn as nothing.
  if (Pie.position[std::size_t(from)] == Pie.position[n + 1]) {
    // A total of zero or less is given as a share of 0, which avoids the division.
    const long double total = TotalValue.ToExtended();
    if (!nk::MetRaysAreTheWholePie(total > 0 ? ValueList[n].ToExtended() / total : 0)) return;
    span = -360;
  }
  const int start = int(std::lround(a0 * 16)), spanQ = int(std::lround(span * 16));
  const TColor color = GraphColors[n];
  QRect r = ellipse;
  // The slice under the mouse leaves a dark shadow in its place and is itself moved outwards; y is
  // subtracted because it grows downwards on the screen. Any other slice first wipes its sector in
  // white, 10 pixels beyond the ellipse, so that nothing drawn earlier sticks out there.
  if (highlighted) {
    const QColor shadow = nk::ToQColor(cl3DDkShadow);
    p.setPen(shadow);
    p.setBrush(shadow);
    p.drawPie(r, start, spanQ);
    r.translate(int(std::lround(Pie.centerX[n] * 8)), -int(std::lround(Pie.centerY[n] * 8)));
  } else {
    p.setPen(Qt::white);
    p.setBrush(Qt::white);
    p.drawPie(ellipse.adjusted(-10, -10, 10, 10), start, spanQ);
  }
  // Seventeen pies, each one pixel smaller on every side, run from 48 below the slice's colour at
  // the rim (3 * -16) to the colour itself at step 16, which gives the edge its rounded look.
  for (int step = 0; step <= 16; ++step) {
    const QColor fill = Shifted(color, 3 * (step - 16));
    p.setPen(fill);
    p.setBrush(fill);
    p.drawPie(r.adjusted(step, step, -step, -step), start, spanQ);
  }
  p.setPen(QPen(Shifted(color, -48), 2));
  p.setBrush(Qt::NoBrush);
  p.drawPie(r, start, spanQ);
}

// Draws from the last slice to the first, so where sectors meet the higher ranked expense lies on
// top of the lower one and of the rest. With GraphIndex at -1 no slice is drawn highlighted.
void TInfoViewFrame::GraphPaintBoxPaint() {
  TCanvas* canvas = GraphPaintBox->Canvas();
  if (canvas == nullptr) return;
  QPainter& p = canvas->Painter();
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.fillRect(GraphPaintBox->rect(), Qt::white);
  for (int i = nk::kPieSlices - 1; i >= 0; --i) DrawSlice(p, i, i == GraphIndex);
  p.restore();
}

void TInfoViewFrame::GraphPaintBoxMouseMove(int X, int Y) {
  const int dx = X - nk::kPieCenterX, dy = Y - GraphPaintBox->height() / 2;
  const int hit = nk::PieHitTest(dx, dy, ValueList, TotalValue, GraphIndex);
  if (hit < 0) {
    ClearHover();
    return;
  }
  // The chart is repainted just when the mouse reaches another slice; within one slice only the
  // label moves along. The comparison has to come before GraphIndex takes the new value.
  if (hit != GraphIndex) GraphPaintBox->update();
  GraphIndex = hit;
  HoverPoint = QPoint(X, Y);
  const std::size_t n = std::size_t(hit);
  QString name = QStringLiteral("その他");
  QFont f = nk::MakeFont(QStringLiteral("ＭＳ ゴシック"), 9, fsBold);
  f.setPixelSize(12);
  // Slice 5 keeps the name set above, since its entry in GCatNo is a list of codes and not one
  // category.
  if (hit < 5) FitTextWidth(GetCatName(GCatNo[n], QStringLiteral("/")), 192, f, name, u'/');
  // Taken from the stored amounts, so it holds even where the label shows marks: 40 of 160 gives
  // 25 percent. A total of zero gives 0 instead of a division by zero.
  const long double share = TotalValue.raw != 0 ? ValueList[n].ToExtended() * 100 / TotalValue.ToExtended() : 0;
  const QString line2 = QStringLiteral("    ") + GValueLabels[n]->text() + QStringLiteral(" (") +
                        FormatValueZero(QString(), 2, 2, share, QStringLiteral("f"), QString()) + QStringLiteral("%)");
  HoverLabel->ShowAt(GraphPaintBox->mapToGlobal(QPoint(X, Y)), name, line2);
}

void TInfoViewFrame::GraphPaintBoxMouseLeave() { ClearHover(); }

void TInfoViewFrame::ClearHover() {
  HoverLabel->hide();
  // Repaints only if a slice was highlighted, so moving over the empty part of the box costs no
  // drawing. The test needs the old index and therefore stands before the reset.
  if (GraphIndex >= 0) GraphPaintBox->update();
  GraphIndex = -1;
  HoverPoint = QPoint(-1, -1);
}

// A view switched away, or a window closed, takes its label with it.
void TInfoViewFrame::hideEvent(QHideEvent* event) {
  ClearHover();
  QFrame::hideEvent(event);
}
