/*
 * Shows the price history of one chosen brand beside a graph of a currency's rate and a summary of
 * the holding, over a period ending at the frame's InvestDate. BRateListShow loads the holdings
 * and the pick list and chooses the first entry; later choices come through PopupSelected and the
 * period combo. They all set the shared choice (brand, currency, period) first and then call
 * BRateGraphMake, which refills the day values, the axes and the plot rectangles. Painting and the
 * pointer's hint read that state without loading prices or rates themselves. A resize recomputes
 * the geometry alone.
 */
#include "invest/BRateView.h"

#include <QLabel>
#include <QResizeEvent>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <optional>

#include "controls/AmountFit.h"
#include "controls/CompoEsCombo.h"
#include "controls/EditEs.h"
#include "controls/PopList.h"
#include "controls/TStringListEs.h"
#include "data/CatalogueAccess.h"
#include "data/CataloguePickLists.h"
#include "data/Journal.h"
#include "invest/InvestWidgets.h"
#include "invest/PieWedges.h"
#include "platform/DateTime.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"

namespace {

constexpr TColor kMainColor = RGBColor(221, 215, 197);
constexpr TColor kSummaryColor = RGBColor(224, 232, 240);
constexpr TColor kFrameColor = RGBColor(51, 102, 153);
constexpr TColor kGraphBack = RGBColor(232, 232, 232);
constexpr TColor kPriceLine = RGBColor(0, 0, 255);
constexpr TColor kRateLine = RGBColor(128, 128, 0);
// Geometry of the panel (pixels).
constexpr int kHeaderHeight = 37;   // the main panel starts here
constexpr int kGridLeft = 7;
constexpr int kGridTop = 18;
constexpr int kGridWidth = 209;
constexpr int kGridHeight = 175;
constexpr int kGap = 7;
constexpr int kBrandEditWidth = 260;  // the brand field where the row has room
constexpr int kNoteSpacing = 41;   // from one note mark to the next; a note's text may fill it
constexpr int kHintWidth = 400;
constexpr int kHintHeight = 16;
constexpr int kHintMargin = 16;     // the hint follows the pointer this far outside the plot

// The position of an item is the TBRateDateType value it stands for: the combo's index is cast to
// the enum and the enum is used as an index here, so the two orders must stay the same.
const QStringList kDateTypeItems = {QStringLiteral("週"),    QStringLiteral("１ヶ月"), QStringLiteral("３ヶ月"),
                                    QStringLiteral("６ヶ月"), QStringLiteral("１　年"), QStringLiteral("２　年"),
                                    QStringLiteral("３　年")};
// Indexed by the grid's row number. Row 0 is a blank strip, hence the empty first entry; the order
// must match the cases of SummaryText.
const QStringList kSummaryLabels = {QString(),
                                    QStringLiteral("種　　　類："),
                                    QStringLiteral("通　　　貨："),
                                    QStringLiteral("保有数量："),
                                    QStringLiteral("総投資額："),
                                    QStringLiteral("移動平均単価："),
                                    QStringLiteral("相場価格："),
                                    QStringLiteral("時価評価額："),
                                    QStringLiteral("評価損益：")};

const QString kGraphFont = QStringLiteral("ＭＳ ゴシック");

// Any other character, including the null one passed for a row too short to have a ninth
// character, adds nothing to the name.
QString PositionSuffix(QChar kind) {
  switch (kind.unicode()) {
    case u'5': return QStringLiteral(":信売");
    case u'6': return QStringLiteral(":信買");
    case u'7': return QStringLiteral(":金融売");
    case u'8': return QStringLiteral(":金融買");
    default: return QString();
  }
}

// Brand-list index of a list row (characters 10-13 of its key), -1 when unreadable.
int BrandIndexOfRow(const QString& row) {
  bool ok = false;
  const int i = row.mid(9, 4).toInt(&ok);
  return ok ? i : -1;
}

// An index outside the list gives an empty row, so the -1 of BrandIndexOfRow can be passed
// straight in and ends as an empty name.
QString BrandRowAt(int index) {
  return index >= 0 && index < BrandList->Count() ? (*BrandList)[index] : QString();
}

QString BrandKindName(QChar kind) {
  switch (kind.unicode()) {
    case u'1': return QStringLiteral("株式");
    case u'2': return QStringLiteral("投信");
    case u'3': return QStringLiteral("債券");
    default: return QStringLiteral("その他");
  }
}

// Empty when the code is not in the list; the fields taken from it are then shown as empty text.
QString MTypeRow(const QString& code) {
  const int i = MTypeList->IndexOfKey(code);
  return i >= 0 ? (*MTypeList)[i] : QString();
}

QString DateLabel(TDateTime d) { return nk::FormatDateTime(u"yy/mm/dd", d); }

}  // namespace

namespace nk {

// Entry n for n below HeldRows.size() belongs to held row n, and SummaryText relies on that to
// find the holding from BRateIndex. A row whose brand index cannot be read therefore still gets
// its entry. A brand held in several rows appears once for each. The second field of an entry is
// one kind character and a four-digit brand index.
QStringList MakeBrandPickList(const QStringList& HeldRows) {
  QStringList out;
  QList<int> held;
  for (const QString& row : HeldRows) {
    const int index = BrandIndexOfRow(row);
    held << index;
    out << GetTabField(BrandRowAt(index), 2) + PositionSuffix(row.size() > 8 ? row[8] : QChar()) + u'\t' + row.mid(8, 5);
  }
  // Brands without a holding follow in parentheses, except those with "1" in field 8. The brand at
  // index 7 whose row begins with "1" gets the second field "10007", the same shape as the five
  // characters cut from a held row.
  for (int i = 0; i < BrandList->Count(); ++i) {
    const QString& brand = (*BrandList)[i];
    if (GetTabField(brand, 8) == u"1" || held.contains(i)) continue;
    out << u'(' + GetTabField(brand, 2) + u')' + u'\t' + brand.left(1) + QStringLiteral("%1").arg(i, 4, 10, QChar(u'0'));
  }
  return out;
}

// The names are taken from the edit fields, so they are the ones on screen, trimmed of the blank
// put before the brand. Without a view the report carries the period alone.
BRateReport BRateReportOf(const TInvViewFrame& Frame) {
  BRateReport r;
  const TBRateView* v = Frame.BRateView;
  r.DateType = Frame.BRateDateType;
  if (!v) return r;
  r.Index = v->BRateIndex;
  r.Brand = v->BRateBrand;
  r.MType = v->BRateMType;
  r.BrandName = v->BRateBrandEdit->text().trimmed();
  r.MTypeName = v->BRateMTypeEdit->text().trimmed();
  // The holding rows in each brand's own currency, as the summary shows them: the report writes
  // the legend under the brand currency's symbol and decimals, so rows valued in the base currency
  // would put yen figures under "$" with the dollar's decimals.
  r.Rows = v->BRateShowList;
  return r;
}

}  // namespace nk

// The handlers capture this and read the widget members when they run, so a key handler may name a
// button that is created a few lines after it. Sizes and places given here are provisional where
// PanelLayout sets them again.
TBRateView::TBRateView(TInvViewFrame* Frame) : TPanelEs(Frame), FFrame(Frame) {
  setFrameShape(QFrame::NoFrame);
  FList = new TStringListEs;
  BRateBrandEdit = new TEditEs(this);
  BRateBrandEdit->setReadOnly(true);
  BRateBrandEdit->setGeometry(kGridLeft, 12, kBrandEditWidth, 22);
  BRateBrandEdit->OnDblClickEs = [this](QObject*) { BRateBrandBtnClick(); };
  BRateBrandEdit->OnKeyDown = [this](QObject*, int& Key, TShiftState Shift) {
    // Down alone opens the list as the button does; with Ctrl or Shift held the key is left alone.
    if (Key == Qt::Key_Down && !(Shift & (ssCtrl | ssShift))) BRateBrandBtn->click();
  };
  BRateBrandBtn = nk::MakeFieldButton(this, nk::FieldGlyph::Popup);
  BRateBrandBtn->move(BRateBrandEdit->geometry().right() + 1, 12);
  connect(BRateBrandBtn, &QToolButton::clicked, this, [this] { BRateBrandBtnClick(); });
  BRateDateTypeCombo = new TComboEs(this);
  BRateDateTypeCombo->SetMenuItems(kDateTypeItems);
  BRateDateTypeCombo->resize(100, 22);
  BRateDateTypeCombo->OnSelected = [this](QObject* s, int i) { BRateDateTypeComboSelected(s, i); };

  BRateMainPanel = new TPanelEs(this);
  BRateMainPanel->setFrameShadow(QFrame::Sunken);
  BRateMainPanel->SetColor(kMainColor);
  BRatePaintBox = new TPaintBoxEs(BRateMainPanel);
  BRatePaintBox->OnPaint = [this](QObject* s) { BRatePaintBoxPaint(s); };
  BRateGrid = new TGridEs(BRateMainPanel);
  BRateGrid->setFrameShape(QFrame::NoFrame);
  BRateGrid->SetOptions(0);
  BRateGrid->SetScrollBars(ssNone);
  BRateGrid->SetColCount(2);
  // Eight text rows between two blank ones. Row 0 is 10 pixels high and the other nine 18, so the
  // content takes 10 + 9 * 18 = 172 of the grid's 175 pixels.
  BRateGrid->SetRowCount(10);
  BRateGrid->SetFixedCols(0);
  BRateGrid->SetFixedRows(0);
  BRateGrid->SetGridLineWidth(0);
  BRateGrid->SetDefaultRowHeight(18);
  BRateGrid->SetRowHeights(0, 10);
  BRateGrid->SetColWidths(0, 90);
  BRateGrid->SetColWidths(1, 108);
  BRateGrid->SetColor(kSummaryColor);
  BRateGrid->setFocusPolicy(Qt::NoFocus);
  BRateGrid->OnDrawCell = [this](QObject* s, int c, int r, const TRect& rect, TGridDrawState st) {
    BRateGridDrawCell(s, c, r, rect, st);
  };
  // The wheel scrolls the summary a row at a time when it does not fit.
  BRateGrid->OnMouseWheelDown = [this](QObject*, TShiftState, int, int, bool& Handled) {
    // Stops once the last row is visible, so the wheel cannot push the summary up into empty
    // space.
    if (BRateGrid->TopRow() + BRateGrid->VisibleRowCount() < BRateGrid->RowCount())
      BRateGrid->SetTopRow(BRateGrid->TopRow() + 1);
    Handled = true;
  };
  BRateGrid->OnMouseWheelUp = [this](QObject*, TShiftState, int, int, bool& Handled) {
    if (BRateGrid->TopRow() > 0) BRateGrid->SetTopRow(BRateGrid->TopRow() - 1);
    Handled = true;
  };
  const QPixmap note = nk::InvestNoteMark();
  BRateImage1 = new QLabel(BRateMainPanel);
  BRateImage1->setPixmap(note);
  BRateImage1->resize(note.size());
  BRateImage2 = new QLabel(BRateMainPanel);
  BRateImage2->setPixmap(note);
  BRateImage2->resize(note.size());
  BRateLabel1 = new QLabel(
      QStringLiteral("時価評価額は評価日の相場価格で計算しています。相場価格は評価日の銘柄価格です。"), BRateMainPanel);
  BRateLabel2 = new QLabel(QStringLiteral("損益には配当、手数料、税金などは含まれていません。"), BRateMainPanel);
  for (QLabel* l : {BRateLabel1, BRateLabel2}) {
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setFont(nk::MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 9, 0));
  }
  BRateGraphPaintBox = new TPaintBoxEs(BRateMainPanel);
  MRateGraphPaintBox = new TPaintBoxEs(BRateMainPanel);
  // Both graphs share their handlers; IsPriceBox(Sender) decides in each whether the price's or
  // the rate's values, axis and rectangle are used.
  for (TPaintBoxEs* box : {BRateGraphPaintBox, MRateGraphPaintBox}) {
    box->OnPaint = [this](QObject* s) { RateGraphPaintBoxPaint(s); };
    box->OnMouseMove = [this](QObject* s, TShiftState sh, int x, int y) { RateGraphPaintBoxMouseMove(s, sh, x, y); };
    box->OnMouseLeave = [this](QObject* s) { RateGraphPaintBoxMouseLeave(s); };
  }
  BRateMTypeLabel = new QLabel(QStringLiteral("[ 通貨ﾚｰﾄ ]　参考"), BRateMainPanel);
  BRateMTypeLabel->adjustSize();
  BRateMTypeEdit = new TEditEs(BRateMainPanel);
  BRateMTypeEdit->setReadOnly(true);
  BRateMTypeEdit->resize(150, 22);
  BRateMTypeEdit->OnDblClickEs = [this](QObject*) { BRateMTypeBtnClick(); };
  BRateMTypeEdit->OnKeyDown = [this](QObject*, int& Key, TShiftState Shift) {
    if (Key == Qt::Key_Down && !(Shift & (ssCtrl | ssShift))) BRateMTypeBtn->click();
  };
  BRateMTypeBtn = nk::MakeFieldButton(BRateMainPanel, nk::FieldGlyph::Popup);
  connect(BRateMTypeBtn, &QToolButton::clicked, this, [this] { BRateMTypeBtnClick(); });
  // This box covers the whole main panel and fills it with the background colour, so it has to lie
  // beneath the grid, the notes and the graphs.
  BRatePaintBox->lower();
  // One bitmap serves the hints of both graphs and is painted afresh for each position.
  GraphBmp.SetSize(kHintWidth, kHintHeight);
  GraphBmp.Init(clWhite, SRCAND);
  Hint = new TScreenHint(this);
  ClearChoice();
}

// The widgets have a parent and are deleted by Qt with it; FList was made without one.
TBRateView::~TBRateView() { delete FList; }

// An index of -1 together with an empty brand is the state "nothing chosen": the summary then
// stays blank and the price graph flat.
void TBRateView::ClearChoice() {
  BRateIndex = -1;
  BRateBrand.clear();
  BRateMType = BaseMTypeKey;
}

void TBRateView::resizeEvent(QResizeEvent* event) {
  TPanelEs::resizeEvent(event);
  PanelLayout();
}

// Places everything from the panel's present size. Differences are held at 0 or more, so a panel
// smaller than its fixed parts does not produce negative sizes. The plot rectangles depend on the
// sizes of the graph boxes and are therefore made last.
void TBRateView::PanelLayout() {
  const int W = width();
  const int mw = std::max(0, W - 2), mh = std::max(0, height() - kHeaderHeight - 1);
  BRateMainPanel->setGeometry(1, kHeaderHeight, mw, mh);
  BRatePaintBox->setGeometry(0, 0, mw, mh);
  BRateDateTypeCombo->move(1 + mw - kGap - BRateDateTypeCombo->width(), 12);
  // Otherwise the period combo would stand over the brand field in a narrow window: the field narrows.
  const int brandRoom = BRateDateTypeCombo->x() - nk::kInvGiveWayGap - BRateBrandBtn->width() - 1 - kGridLeft;
  // The field must be resized before the button is moved, because the button is placed at the
  // field's new right edge.
  BRateBrandEdit->resize(std::clamp(brandRoom, 0, kBrandEditWidth), BRateBrandEdit->height());
  BRateBrandBtn->move(BRateBrandEdit->geometry().right() + 1, 12);
  BRateGrid->setGeometry(kGridLeft, kGridTop, kGridWidth, kGridHeight);
  const int imageTop1 = kGridTop + kGridHeight + 4;
  const int imageTop2 = imageTop1 + kNoteSpacing;
  BRateImage1->move(kGridLeft, imageTop1);
  BRateImage2->move(kGridLeft, imageTop2);
  const int graphLeft = kGridLeft + kGridWidth + kGap;
  const int labelWidth = graphLeft - 21 - 4;
  // The first note wraps to three lines of its font (39 pixels): each label reaches the next note.
  BRateLabel1->setGeometry(21, imageTop1 + 3, labelWidth, kNoteSpacing);
  BRateLabel2->setGeometry(21, imageTop2 + 3, labelWidth, kNoteSpacing);
  // The height left after the caption row and the gaps is split two to one between price and rate.
  // With mh = 500 and a 22-pixel field, b = (500 - 22 - 34) / 3 = 148, giving 296 and 148 pixels.
  // From b = 200 on the graphs stay at 400 and 200.
  const int b = std::max(0, (mh - BRateMTypeEdit->height() - 34) / 3);
  const int priceHeight = b > 199 ? 400 : 2 * b;
  const int rateHeight = std::min(b, 200);
  // The 21 is three gaps of 7: left of the grid, between grid and graph, and right of the graph.
  const int graphWidth = std::max(0, mw - kGridWidth - 21);
  BRateGraphPaintBox->setGeometry(graphLeft, kGridTop, graphWidth, priceHeight);
  MRateGraphPaintBox->setGeometry(graphLeft, kGridTop + priceHeight + kGap, graphWidth, rateHeight);
  const int captionTop = MRateGraphPaintBox->geometry().bottom() + 1 + 3;
  BRateMTypeLabel->move(graphLeft, captionTop);
  const int editRight = graphLeft + graphWidth - BRateMTypeBtn->width();
  BRateMTypeEdit->move(editRight - BRateMTypeEdit->width(), captionTop - 1);
  BRateMTypeBtn->move(editRight, captionTop - 1);
  MakeGraphRects();
}

void TBRateView::ShowDateTypeCaption() {
  const TBRateDateType t = FFrame->BRateDateType;
  BRateDateTypeCombo->SetItemIndex(t);
  BRateDateTypeCombo->SetCaption(t == dtWeek ? QStringLiteral("    週") : u' ' + kDateTypeItems.value(t));
}

// Reloads the holdings for the frame's date and starts again from the first entry, dropping an
// earlier choice of brand and currency. Without a DataForm the view keeps what it had.
void TBRateView::BRateListShow() {
  if (!DataForm) return;
  // The list is made twice with only the fifth argument changed and filtered the same way.
  // BRateList feeds the pick list while BRateShowList is read with the index chosen there, so row
  // n must be the same holding in both.
  DataForm->InvestListMake(ikBrand, imHolder, FFrame->InvestDate, *FList, true, u'2');
  BRateList.clear();
  for (const QString& row : FList->Lines())
    if (row.size() > 1 && row[1] == u'2') BRateList << row;
  // The summary shows each brand in its own currency, under that currency's symbol and decimals:
  // the base-currency rows there would show a dollar brand's yen value as dollars.
  DataForm->InvestListMake(ikBrand, imHolder, FFrame->InvestDate, *FList, false, u'2');
  BRateShowList.clear();
  for (const QString& row : FList->Lines())
    if (row.size() > 1 && row[1] == u'2') BRateShowList << row;
  // Without an evaluation date (the field emptied or unreadable) there is no period to show:
  // no brand is offered, as for an empty analysis.
  PopupItems = Dayless() ? QStringList() : nk::MakeBrandPickList(BRateList);
  if (!PopupItems.isEmpty()) {
    ChooseBrand(0);
  } else {
    // The names are cleared along with the choice, or the fields would still show a brand that is
    // no longer selected.
    ClearChoice();
    BRateBrandEdit->clear();
    BRateMTypeEdit->clear();
  }
  ShowDateTypeCaption();
  BRateGraphMake();
}

// Sets the choice and the two fields but does not redraw; the caller follows with BRateGraphMake.
// For an entry whose second field is "50012", the kind "5" is skipped and "0012" gives brand row
// 12, whose first five characters become the brand's key.
void TBRateView::ChooseBrand(int Index) {
  BRateIndex = Index;
  const QString entry = PopupItems.value(Index);
  BRateBrandEdit->setText(u' ' + GetTabField(entry, 1));
  const QString brand = BrandRowAt(GetTabField(entry, 2).mid(1, 4).toInt());
  BRateBrand = brand.left(5);
  // A new brand brings its own currency into the rate graph, replacing one picked by hand before.
  GetBrandMType(BRateBrand, BRateMType);
  BRateMTypeEdit->setText(GetTabField(MTypeRow(BRateMType), 2));
}

void TBRateView::BRateBrandBtnClick() {
  if (Dayless()) return;
  // Made anew on each click because PopupItems is shared with the currency button, which may have
  // left its own list there. BRateIndex still fits, as the entries come from the same BRateList.
  PopupItems = nk::MakeBrandPickList(BRateList);
  if (PopupItems.isEmpty()) return;
  ExecutePopList(BRateBrandEdit, PopupItems, BRateIndex, [this](QObject* s, int i) { PopupSelected(s, i); },
                 BRateBrandBtn, false);
}

void TBRateView::BRateMTypeBtnClick() {
  if (Dayless()) return;
  MakeFixedPickList(PopupItems, 12, u'0');
  // Stays -1, no row marked, when the present currency is not among the items.
  int current = -1;
  for (int i = 0; i < PopupItems.size(); ++i)
    if (GetTabField(PopupItems[i], 2) == BRateMType) current = i;
  ExecutePopList(BRateMTypeEdit, PopupItems, current, [this](QObject* s, int i) { PopupSelected(s, i); },
                 BRateMTypeBtn, false);
}

// Index refers to PopupItems as filled by the button that opened the list, so nothing may refill
// it in between. An index outside the list, such as -1, changes nothing.
void TBRateView::PopupSelected(QObject* Sender, int Index) {
  if (Index < 0 || Index >= PopupItems.size()) return;
  if (Sender == BRateBrandEdit) {
    ChooseBrand(Index);
    BRateBrandEdit->setFocus();
  } else if (Sender == BRateMTypeEdit) {
    // The chosen row's own code (looking its text up in a list without the base currency and
    // taking that position in the currency list would pick the wrong currency). The base
    // currency has no rates to compare with: choosing it takes the first foreign currency.
    QString code = GetTabField(PopupItems[Index], 2);
    if (code.isEmpty() || IsZeroText(code) || IsBaseMType(code)) {
      // Stands only when the currency list holds no foreign currency at all; otherwise the first
      // one found replaces it.
      code = QStringLiteral("01");
      for (int i = 0; i < MTypeList->Count(); ++i)
        if (!IsBaseMType((*MTypeList)[i].left(2))) {
          code = (*MTypeList)[i].left(2);
          break;
        }
    }
    BRateMType = code;
    BRateMTypeEdit->setText(GetTabField(MTypeRow(code), 2));
    BRateMTypeEdit->setFocus();
  } else {
    return;
  }
  BRateGraphMake();
}

// Picking the period already shown does not load the days again.
void TBRateView::BRateDateTypeComboSelected(QObject*, int Index) {
  if (Index >= 0 && Index <= dt3Year && Index != FFrame->BRateDateType) {
    FFrame->BRateDateType = static_cast<TBRateDateType>(Index);
    BRateGraphMake();
  }
  // Set even when the index was refused or unchanged, so that the combo again shows the period the
  // frame really has.
  ShowDateTypeCaption();
}

// Rebuilds all that the painters read, so it must run after any change of brand, currency, period
// or date. The hint goes first: its text belongs to the old values.
void TBRateView::BRateGraphMake() {
  RemoveHint();
  const TDateTime D = FFrame->InvestDate;
  // Without a date the graphs are those of no data: flat, with no day under them.
  PeriodStart = Dayless() ? 0 : nk::BRatePeriodStart(D, FFrame->BRateDateType);
  // Both ends count: a week starts at D - 6 and has 7 days; a month ending on 31 March starts on 1
  // March and has 31. The minimum of 2 matters because the painter divides by PeriodSize - 1.
  PeriodSize = Dayless() ? 2 : std::max(2, static_cast<int>(std::lround(D - PeriodStart + 1)));
  QString symbol, mtype;
  BRateDecimals = BaseMTypeDecimals;
  if (!BRateBrand.isEmpty()) GetBrandMTypeData(BRateBrand, symbol, BRateDecimals, mtype);
  MRateDecimals = std::max(2, GetMTypeDecimals(BRateMType));
  // Every day starts at 0, so a series without data is a level line, which the axis from -1 to 1
  // set below puts at half height.
  BRateValue.assign(PeriodSize, 0.0);
  MRateValue.assign(PeriodSize, 0.0);
  // The existence checks open and close the tables themselves: made first, they leave the tables
  // to stay open over the days (else every day's look-up opens and closes them again).
  const bool brandPrices = DataForm && !Dayless() && !BRateBrand.isEmpty() && DataForm->BRateExist(BRateBrand);
  const bool currencyRates = DataForm && !Dayless() && DataForm->MRateExist(BRateMType);
  // Lives until the method returns, so both loops below run with the tables held open.
  std::optional<nk::OpenedRateTables> open;
  if (DataForm) open.emplace(*DataForm->MRateTable, *DataForm->BRateTable);
  if (brandPrices) {
    for (int i = 0; i < PeriodSize; ++i) BRateValue[i] = DataForm->GetBRate(BRateBrand, FormatDateText(PeriodStart + i));
    // Besides finding the axis this changes the values themselves, bringing those that cannot be
    // shown into range; the line is drawn from the changed ones. Prices from 98 to 123.4 with two
    // decimals give a top of 130, a step of 10 and a bottom of 90.
    nk::SeriesAxis(BRateValue, MaxBRate, MinBRate, BRateInterval, BRateDecimals);
  } else {
    MaxBRate = 1, MinBRate = -1, BRateInterval = 1;
  }
  if (currencyRates) {
    for (int i = 0; i < PeriodSize; ++i) MRateValue[i] = DataForm->GetMRate(BRateMType, FormatDateText(PeriodStart + i));
    nk::SeriesAxis(MRateValue, MaxMRate, MinMRate, MRateInterval, MRateDecimals);
  } else {
    MaxMRate = 1, MinMRate = -1, MRateInterval = 1;
  }
  // Room for one date label and the space around it; the painter uses it both as the label's width
  // and as the least distance between labels.
  PeriodTitleSize = TextWidthIn(QStringLiteral("99/99/99"), kGraphFont, 9, 0) + 6;
  // Has to follow the axes, since the left margin is measured from their top labels, and precede
  // the repaint that uses the rectangles.
  MakeGraphRects();
  BRateGrid->InvalidateGrid();
  BRateGraphPaintBox->update();
  MRateGraphPaintBox->update();
}

void TBRateView::MakeGraphRects() {
  // Both plots share one left edge, wide enough for the larger top label.
  const auto labelRoom = [this](double top) {
    const auto e = static_cast<uint8_t>(MRateDecimals);
    return 8 + TextWidthIn(FormatValue(e, e, QStringLiteral("n"), top, QString()), kGraphFont, 9, 0);
  };
  const int left = std::max({40, labelRoom(MaxBRate), labelRoom(MaxMRate)});
  // Outside the rectangle stay 32 pixels on the right, for the half of the last date label that
  // passes the plot's edge, and 16 below for the row of dates. In a very small box Right can fall
  // below Left, which the pointer's handler checks before dividing.
  BRateGraphRect = TRect(left, 16, BRateGraphPaintBox->width() - 32, BRateGraphPaintBox->height() - 16);
  MRateGraphRect = TRect(left, 16, MRateGraphPaintBox->width() - 32, MRateGraphPaintBox->height() - 16);
}

void TBRateView::BRateGridDrawCell(QObject*, int ACol, int ARow, const TRect& Rect, unsigned) {
  if (FFrame->InvType != itBRate) return;
  TCanvas* cv = BRateGrid->Canvas();
  if (!cv) return;
  TRect r = Rect;
  cv->Brush.Color = kSummaryColor;
  cv->Brush.Style = bsSolid;
  cv->FillRect(r);
  // Rows 0 and 9 are the blank margins above and below the text; they get the background and
  // nothing more.
  if (ARow < 1 || ARow > 8) return;
  cv->Brush.Style = bsClear;
  cv->Font.Name = QStringLiteral("ＭＳ Ｐゴシック");
  cv->Font.Size = 9;
  cv->Font.Style = 0;
  cv->Font.Color = clBlack;
  if (ACol == 0) {
    r.Left += 6;
    cv->DrawText(kSummaryLabels.value(ARow), r, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    return;
  }
  bool red = false;
  const QString text = SummaryText(ARow, red);
  if (red) cv->Font.Color = clRed;
  // Font and right margin are settled before the text is fitted, because the fitting is given this
  // canvas and the width that remains.
  cv->Font.Name = GridFontName;
  r.Right -= 4;
  cv->DrawText(nk::AmountTextInWidth(text, *cv, r.Width()), r, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
}

// Gives the text of one summary row; Red is set for a loss alone. For a brand without a holding
// the quantity is "0", the price is looked up, and investment, average price, value and profit
// stay empty.
QString TBRateView::SummaryText(int ARow, bool& Red) const {
  Red = false;
  if (BRateBrand.isEmpty()) return QString();
  QString symbol, mtype;
  int d = 0;
  GetBrandMTypeData(BRateBrand, symbol, d, mtype);
  const uint8_t dec = static_cast<uint8_t>(std::clamp(d, 0, 6));
  // Held entries lead the pick list. With three holdings, indexes 0 to 2 are rows of BRateShowList
  // and index 3 is the first brand without one.
  const bool held = BRateIndex >= 0 && BRateIndex < BRateShowList.size();
  const QString row = held ? BRateShowList[BRateIndex] : QString();
  const auto field = [&row](int f) { return ParseFloat(GetTabField(row, f)); };
  const auto text = [](uint8_t minDec, uint8_t maxDec, long double v) {
    return FormatValueZero(QString(), minDec, maxDec, v, QStringLiteral("n"), QString());
  };
  switch (ARow) {
    case 1: return BrandKindName(BRateBrand.isEmpty() ? QChar() : BRateBrand[0]);
    case 2: return GetTabField(MTypeRow(mtype), 3);
    case 3: return held ? text(0, 6, field(8)) : QStringLiteral("0");
    // The holding's investment, value and profit: "#" marks past what an amount holds (the list
    // writes them whole), as the investment list and the portfolio show them.
    case 4: return held ? nk::PFolioFigureText(GetTabField(row, 10), d) : QString();
    case 5: return held ? text(dec, 6, field(11)) : QString();
    case 6: {
      // A holding's price comes from its own row, so that it agrees with the value and profit
      // beside it; otherwise the price of the evaluation date is looked up.
      if (held) return text(dec, 6, field(14));
      return text(dec, 6, DataForm ? DataForm->GetBRate(BRateBrand, FormatDateText(FFrame->InvestDate)) : 0);
    }
    case 7: return held ? nk::PFolioFigureText(GetTabField(row, 15), d) : QString();
    case 8:
      if (!held) return QString();
      // Red follows the user-visible minus colour: a loss is marked only if that colour resolves
      // to plain red.
      Red = field(17) < 0 && nk::ColorToRGB(MinusColor) == clRed;
      return nk::PFolioFigureText(GetTabField(row, 17), d);
    default: return QString();
  }
}

// Draws one graph into an image of the box's size and copies it to the box in one go. The inner
// block ends the canvas on the image before the image is drawn.
void TBRateView::RateGraphPaintBoxPaint(QObject* Sender) {
  auto* box = static_cast<TPaintBoxEs*>(Sender);
  TCanvas* target = box->Canvas();
  if (!target || box->width() <= 0 || box->height() <= 0) return;
  const bool price = IsPriceBox(Sender);
  const std::vector<double>& values = price ? BRateValue : MRateValue;
  const double T = price ? MaxBRate : MaxMRate, B = price ? MinBRate : MinMRate;
  const double s = price ? BRateInterval : MRateInterval;
  const int dec = price ? BRateDecimals : MRateDecimals;
  const TRect g = price ? BRateGraphRect : MRateGraphRect;
  QImage& image = FGraphImage[price ? 0 : 1];
  image = QImage(box->size(), QImage::Format_RGB32);
  {
    TCanvas cv(&image);
    cv.Brush.Color = kGraphBack;
    cv.Brush.Style = bsSolid;
    cv.FillRect(TRect(0, 0, box->width(), box->height()));
    cv.Pen.Color = clBlack;
    cv.Pen.Width = 1;
    cv.Brush.Style = bsClear;
    cv.Rectangle(g.Left, g.Top, g.Right + 1, g.Bottom + 1);
    cv.Font.Name = kGraphFont;
    cv.Font.Size = 9;
    cv.Font.Color = clBlack;
    const double range = T - B;
    // Pixel rows grow downward, hence the subtraction from Bottom. With a plot from 16 to 216 and
    // an axis from 90 to 130, the value 100 lies 200 / 40 * 10 = 50 pixels up, at 166. An axis
    // without range puts everything on the bottom line.
    const auto yOf = [&](double v) {
      return g.Bottom - static_cast<int>(std::lround(range > 0 ? (g.Bottom - g.Top) / range * (v - B) : 0));
    };
    const std::vector<nk::AxisLabel> labels = nk::AxisLabels(T, B, s, dec);
    for (size_t k = 0; k < labels.size(); ++k) {
      const int y = yOf(labels[k].Value);
      // The lowest label's strip starts 12 pixels higher, which lifts its centred text by 6, away
      // from the first date: that one begins 2 pixels below the plot and reaches left of it.
      TRect strip(0, y - 6 - (k == 0 ? 12 : 0), g.Left - 2, y + 8);
      cv.DrawText(labels[k].Text, strip, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
      // The first and last labels lie on the frame, so they need no dotted line.
      if (k > 0 && k + 1 < labels.size()) DrawDottedHLine(cv, clGray, 1, g.Left + 1, g.Right - 1, y);
    }
    // The first day falls on the left edge and the last on the right: 7 days over 600 pixels stand
    // 100 apart.
    const auto xOf = [&](int i) {
      return g.Left + static_cast<int>(std::lround(static_cast<double>(g.Right - g.Left) / (PeriodSize - 1) * i));
    };
    int lastLabel = -1000000;
    for (int i = 0; i < (Dayless() ? 0 : PeriodSize); ++i) {
      const int x = xOf(i);
      const bool edge = i == 0 || i == PeriodSize - 1;
      // The first and last day are labelled whatever their date. An inner day needs a tick date,
      // room after the previous label and room before the last one: with a title size of 54 and a
      // label at 100, the next can stand at 154 at the earliest.
      if (!edge && !(x >= lastLabel + PeriodTitleSize && x <= g.Right - PeriodTitleSize &&
                     nk::BRateTickDay(PeriodStart + i, FFrame->BRateDateType)))
        continue;
      // Adding the full size to the left end keeps the width exact for an odd size: 55 runs from x
      // - 27 to x + 28.
      TRect t(x - PeriodTitleSize / 2, g.Bottom + 2, x - PeriodTitleSize / 2 + PeriodTitleSize, g.Bottom + 15);
      cv.DrawText(DateLabel(PeriodStart + i), t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      if (!edge) DrawDottedVLine(cv, clGray, 1, x, g.Top + 1, g.Bottom - 1);
      lastLabel = x;
    }
    cv.Pen.Color = price ? kPriceLine : kRateLine;
    cv.Pen.Width = 2;
    cv.Painter().setRenderHint(QPainter::Antialiasing, false);
    // Joins neighbouring days, one segment fewer than there are days; the second test keeps the
    // reading inside the vector if it is shorter than the period.
    for (int i = 0; i + 1 < PeriodSize && i + 1 < static_cast<int>(values.size()); ++i) {
      cv.MoveTo(xOf(i), yOf(values[i]));
      cv.LineTo(xOf(i + 1), yOf(values[i + 1]));
    }
  }
  target->Draw(0, 0, image);
}

// Takes the old hint away before any test, so that leaving the plot's surroundings also removes
// it, then shows date and value of the day under the pointer.
void TBRateView::RateGraphPaintBoxMouseMove(QObject* Sender, TShiftState, int X, int Y) {
  auto* box = static_cast<TPaintBoxEs*>(Sender);
  RemoveHint();
  const bool price = IsPriceBox(Sender);
  const TRect g = price ? BRateGraphRect : MRateGraphRect;
  if (X < g.Left - kHintMargin || X > g.Right + kHintMargin || Y < g.Top - kHintMargin || Y > g.Bottom + kHintMargin)
    return;
  if (g.Right <= g.Left || Dayless()) return;
  // Picks the day at or left of the pointer: with 7 days from 40 to 640, X = 190 gives 1.5 and so
  // day 1. Truncation toward zero keeps X = 30, just left of the plot, on day 0; farther out or
  // with more days the index can turn negative and is refused below.
  const int i = static_cast<int>(std::trunc(static_cast<double>(X - g.Left) / (g.Right - g.Left) * (PeriodSize - 1)));
  const std::vector<double>& values = price ? BRateValue : MRateValue;
  if (i < 0 || i >= PeriodSize || i >= static_cast<int>(values.size())) return;
  const int dec = price ? BRateDecimals : MRateDecimals;
  FHintText = DateLabel(PeriodStart + i) + u' ' +
              FormatValueZero(QString(), static_cast<uint8_t>(dec), 6, values[i], QStringLiteral("n"), QString());
  QImage& hint = GraphBmp.Image();
  hint.fill(Qt::white);
  int textWidth = 0;
  {
    TCanvas cv(&hint);
    cv.Font.Name = nk::kGraphHintFont;
    cv.Font.Size = nk::kGraphHintPoints;
    cv.Font.Color = clBlack;
    cv.Brush.Style = bsClear;
    TRect r(0, 0, hint.width(), hint.height());
    cv.DrawText(FHintText, r, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    textWidth = cv.TextWidth(FHintText);
  }
  FHintX = X + 2;
  // Where the text would pass the box's right edge it goes to the pointer's left. In a box 500
  // wide, a text of 90 at X = 420 would end at 512, so it starts at 320 instead.
  if (FHintX + textWidth > box->width()) FHintX = X - textWidth - 10;
  FHintY = Y - 2 - GraphBmp.Height();
  // A box set here means a hint is showing; RemoveHint does nothing without it.
  FHintBox = Sender;
  // Over the screen, not into the graph's box: near the box's top it would be cut.
  Hint->ShowImage(box->mapToGlobal(QPoint(FHintX, FHintY)), hint);
}

void TBRateView::RateGraphPaintBoxMouseLeave(QObject*) { RemoveHint(); }

// Leaving the analysis, or the window closing, takes the hint with it.
void TBRateView::hideEvent(QHideEvent* event) {
  RemoveHint();
  TPanelEs::hideEvent(event);
}

// Safe to call at any time, shown or not: the box pointer is both the test and the first thing
// reset with the text, so a second call returns at once.
void TBRateView::RemoveHint() {
  if (!FHintBox) return;
  GraphBmp.Restore();
  Hint->hide();
  FHintBox = nullptr;
  FHintText.clear();
}

// Paints the ground of the main panel and the frames around the grid and the two graphs. The
// frames are taken from the widgets' present geometry, so they follow PanelLayout without places
// of their own.
void TBRateView::BRatePaintBoxPaint(QObject*) {
  TCanvas* cv = BRatePaintBox->Canvas();
  if (!cv) return;
  cv->Brush.Color = kMainColor;
  cv->Brush.Style = bsSolid;
  cv->FillRect(TRect(0, 0, BRatePaintBox->width(), BRatePaintBox->height()));
  TRect grid = TRect::FromQRect(BRateGrid->geometry());
  DrawGraphFrame(*cv, grid, kFrameColor, 11);
  TRect price = TRect::FromQRect(BRateGraphPaintBox->geometry());
  DrawGraphFrame(*cv, price, kFrameColor, 11);
  TRect rate = TRect::FromQRect(MRateGraphPaintBox->geometry());
  DrawGraphFrame(*cv, rate, kFrameColor, 0);
}
