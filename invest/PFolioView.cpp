/*
 * Shows the holdings as a pie with a legend, by brand, by kind or by risk class. PFolioShow
 * fetches the holdings, lets MakePFolioList group and sort them into PFolioList, and calls
 * PFolioLayout, which sets up scrolling and computes the wedges. The paint and mouse handlers then
 * work from PFolioList, Wedges and GraphIndex. PFolioList runs from the smallest value to the
 * largest while legend rows and wedges count from the other end, so number n belongs to row count
 * - n - 1. After a resize PanelLayout repeats the layout without fetching anything.
 */
#include "invest/PFolioView.h"

#include <QLabel>
#include <QLayout>
#include <QResizeEvent>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <tuple>

#include "controls/AmountFit.h"
#include "controls/CompoEsCombo.h"
#include "controls/TStringListEs.h"
#include "data/RegisterRows.h"
#include "invest/InvView.h"
#include "invest/InvestWidgets.h"
#include "platform/GdiPie.h"
#include "platform/WideSum.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/FuncsScreen.h"
#include "store/OutsideAmountText.h"
#include "store/TypeDef.h"

namespace {

constexpr TColor kMainColor = RGBColor(221, 215, 197);
constexpr TColor kLegendColor = RGBColor(224, 232, 240);
constexpr TColor kFrameColor = RGBColor(51, 102, 153);
constexpr int kHeaderHeight = 37;
constexpr int kGridLeft = 7;
constexpr int kGridTop = 18;
constexpr int kGridWidth = 278;
constexpr int kGridMaxHeight = 600;
// Together with the 23 pixels of the colour column this fills the grid: 23 + 255 = 278.
constexpr int kNameColWidth = 255;
constexpr int kRowHeight = 36;
constexpr int kHintWidth = 400;
// Room for five lines of kHintLine: the title and four figures, 5 * 13 = 65.
constexpr int kHintHeight = 65;
constexpr int kHintLine = 13;
constexpr int kPullOut = 16;      // a pointed wedge moves this far out along its middle
// Has to stay at least as large as kPullOut. PFolioLayout also passes it to FitPieRadii as the
// free room around the pie.
constexpr int kEraseMargin = 18;  // room a pulled-out wedge may have covered

// Indexed by TPFolioType, so the order has to follow that enum; the combo's index is cast straight
// to it.
const QStringList kTypeItems = {QStringLiteral("銘柄別"), QStringLiteral("銘柄種類別"), QStringLiteral("リスク別")};
// Indexed by class number minus 1, as is kRiskNames below.
const QStringList kKindNames = {QStringLiteral("株式"), QStringLiteral("投信"), QStringLiteral("債券"),
                                QStringLiteral("その他")};
const QStringList kRiskNames = {QStringLiteral("高ﾘｽｸ"), QStringLiteral("中ﾘｽｸ"), QStringLiteral("低ﾘｽｸ")};

QString PositionSuffix(QChar kind) {
  switch (kind.unicode()) {
    case u'5': return QStringLiteral(":信売");
    case u'6': return QStringLiteral(":信買");
    case u'7': return QStringLiteral(":金融売");
    case u'8': return QStringLiteral(":金融買");
    default: return QString();
  }
}

// The legend's name within Width: whole when it fits, else its brand part shortened with "…" and
// the position suffix kept (cut at the edge, two positions of one brand would read alike).
QString LegendName(const QString& name, const QString& suffix, TCanvas& cv, int Width) {
  if (cv.TextWidth(name) <= Width) return name;
  // The suffix is split off just when the name really ends with it. Otherwise the whole name is
  // shortened and the tail is the ellipsis alone.
  QString brand = suffix.isEmpty() || !name.endsWith(suffix) ? name : name.chopped(suffix.size());
  const QString tail = QStringLiteral("…") + (brand.size() < name.size() ? suffix : QString());
  while (!brand.isEmpty() && cv.TextWidth(brand + tail) > Width) brand.chop(1);
  // The brand part loses characters from its end until the text fits: "ABCDEF:信売" may become
  // "ABC…:信売". If nothing fits, the tail is returned by itself, even when it is wider than Width.
  return brand + tail;
}

// An amount field, whole: the list writes a holding's value past what an amount holds with all its
// digits.
nk::WideSum Amount(const QString& row, int field) { return nk::OutsideWideText(GetTabField(row, field)); }

// Sums of one class of the groupings.
// A kind's or risk class's sums, exact: holdings of both signs (sell positions count against the
// portfolio) that pass the range's end and come back give the true figure.
struct ClassTotal {
  double q = 0;
  nk::WideSum i, m, p;
};

// An amount as the list writes it; a sum past the range with all its digits, narrowed where shown.
QString FigureText(const nk::WideSum& v) {
  // Beyond has to be tested before the cast, because a sum outside the amount range cannot go
  // through the 64-bit value unharmed.
  return v.Beyond() ? nk::WideFigureText(v) : nk::CurrencyText(Currency::FromRaw(static_cast<int64_t>(v.raw)));
}

// Fixes the field order that the legend and the hint rely on: 1 key, 2 name, 3 quantity, 4
// investment, 5 market value, 6 profit.
QString RowText(const QString& key, const QString& name, double q, const nk::WideSum& i, const nk::WideSum& m,
                const nk::WideSum& p) {
  return QStringList{key, name, nk::QuantityText(q), FigureText(i), FigureText(m), FigureText(p)}.join(u'\t');
}

// A negative d shrinks the rectangle, which DrawPieWedge uses for its shading rings.
TRect Inflate(const TRect& r, int d) { return TRect(r.Left - d, r.Top - d, r.Right + d, r.Bottom + d); }
TRect Offset(const TRect& r, int dx, int dy) { return TRect(r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy); }

QString ShareText(double share) { return QString::number(share, 'f', 2); }

}  // namespace

namespace nk {

// By brand, each accepted holding becomes a row of its own. For the groupings the holdings are
// first added up per class, and the classes with a value become rows afterwards. Both ways end in
// the same ascending sort.
QStringList MakePFolioList(const QStringList& InvestRows, TPFolioType Type, int Order) {
  // Sorting entries: the value, then the class order digit of the groupings, then the row.
  struct Entry {
    nk::WideSum v;
    QString tie;
    QString text;
  };
  std::vector<Entry> entries;
  // Slot 0 stays unused, so that class numbers 1 to 4 index the array directly.
  std::array<ClassTotal, 5> totals{};
  for (const QString& row : InvestRows) {
    // The length test comes first because the kind at position 8 and the brand index at positions
    // 9 to 12 are read without further checks.
    if (row.size() < 13 || row[1] != u'2') continue;
    const int index = row.mid(9, 4).toInt();
    // An index outside BrandList gives an empty brand. The grouping by kind then drops the holding
    // as class 0.
    const QString brand = index >= 0 && index < BrandList->Count() ? (*BrandList)[index] : QString();
    const QChar kind = row[8];
    double q = static_cast<double>(ParseFloat(GetTabField(row, 8)));
    nk::WideSum i = Amount(row, 10), m = Amount(row, 15), p = Amount(row, 17);
    if (kind == u'5' || kind == u'7') {
      // A sell position counts against the portfolio: negative quantity, investment and market
      // value whichever sign the list gives them (so it gets no wedge); its profit keeps the
      // list's sign, a loss staying a loss.
      q = -std::abs(q);
      // Investment and market value are turned just when positive: 500 becomes -500, and a listed
      // -500 stays as it is.
      if (i.raw > 0) i = -i;
      if (m.raw > 0) m = -m;
    }
    const nk::WideSum v = Order == 1 ? m : i;
    if (Type == pfBrand) {
      // The key is the kind character plus the four-digit brand index. "50012" is a position of
      // kind 5 in brand 12, and PFolioGridDrawCell reads the kind back from the key's first
      // character.
      entries.push_back({v, QString(), RowText(row.mid(8, 5), GetTabField(brand, 2) + PositionSuffix(kind), q, i, m, p)});
      continue;
    }
    // The kind class is the digit the brand row starts with. The risk class is field 6 plus 1, so
    // a stored 0 becomes class 1, the first name in kRiskNames.
    const int cls = Type == pfBType ? (brand.isEmpty() ? 0 : brand[0].digitValue()) : ParseInt(GetTabField(brand, 6)) + 1;
    // A holding without a valid class is left out of the sums. The test also guards the array:
    // digitValue gives -1 for a character that is not a digit.
    if (cls < 1 || cls > (Type == pfBType ? 4 : 3)) continue;
    ClassTotal& t = totals[static_cast<size_t>(cls)];
    t.q += q;
    t.i += i;
    t.m += m;
    t.p += p;
  }
  if (Type != pfBrand) {
    const int classes = Type == pfBType ? 4 : 3;
    for (int cls = 1; cls <= classes; ++cls) {
      const ClassTotal& t = totals[static_cast<size_t>(cls)];
      const nk::WideSum& i = t.i, &m = t.m, &p = t.p;
      const nk::WideSum& v = Order == 1 ? m : i;
      // The value tested is the one chosen by Order, so a class with a market value but no
      // investment appears in the market value order and is missing from the other. Classes
      // without holdings drop out here too.
      if (v.IsZero()) continue;
      const QString name = (Type == pfBType ? kKindNames : kRiskNames).value(cls - 1);
      // Between equal values the lower class has to come later in the list, since the legend reads
      // from the end. Of four kinds, class 1 gets "3" and class 4 gets "0", so class 1 is shown
      // first.
      entries.push_back({v, QString::number(classes - cls), RowText(QString::number(cls), name, t.q, i, m, p)});
    }
  }
  // By the value as a number: a padded text of it would put negative values in the wrong order.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    // Values -5, 20 and 3 end up as -5, 3, 20. Brand rows have an empty tie, so between equal
    // values their text decides.
    return std::tie(a.v, a.tie, a.text) < std::tie(b.v, b.tie, b.text);
  });
  QStringList out;
  for (const Entry& e : entries) out << e.text;
  return out;
}

PFolioReport PFolioReportOf(const TInvViewFrame& Frame) {
  PFolioReport r;
  r.Type = Frame.PFolioType;
  // Without a view the report carries the grouping type and no rows. With one it takes the rows of
  // the last PFolioShow and computes nothing anew.
  if (!Frame.PFolioView) return r;
  r.Order = Frame.PFolioView->Order();
  r.Rows = Frame.PFolioView->PFolioList;
  return r;
}

}  // namespace nk

TPFolioView::TPFolioView(TInvViewFrame* Frame) : TPanelEs(Frame), FFrame(Frame) {
  setFrameShape(QFrame::NoFrame);
  FList = new TStringListEs;
  PFolioTypeCombo = new TComboEs(this);
  PFolioTypeCombo->SetMenuItems(kTypeItems);
  PFolioTypeCombo->setGeometry(3, 12, 130, 22);
  PFolioTypeCombo->OnSelected = [this](QObject* s, int i) { PFolioTypeComboSelected(s, i); };
  PFolioOrderGroup = new TRadioGroupEs(this);
  PFolioOrderGroup->SetCaption(QStringLiteral(" "));
  PFolioOrderGroup->SetColumns(2);
  PFolioOrderGroup->SetItems({QStringLiteral("投資額順"), QStringLiteral("評価額順")});
  PFolioOrderGroup->SetItemIndex(0);
  PFolioOrderGroup->layout()->setContentsMargins(8, 2, 8, 2);
  PFolioOrderGroup->resize(190, 30);
  // Attached after the first item is set, so that this setting cannot start PFolioShow while the
  // grid and the paint boxes do not exist yet.
  PFolioOrderGroup->OnClick = [this](QObject* s) { PFolioOrderGroupClick(s); };

  PFolioMainPanel = new TPanelEs(this);
  PFolioMainPanel->setFrameShadow(QFrame::Sunken);
  PFolioMainPanel->SetColor(kMainColor);
  PFolioPaintBox = new TPaintBoxEs(PFolioMainPanel);
  PFolioPaintBox->OnPaint = [this](QObject* s) { PFolioPaintBoxPaint(s); };
  PFolioGrid = new TGridEs(PFolioMainPanel);
  PFolioGrid->setFrameShape(QFrame::NoFrame);
  PFolioGrid->SetOptions(0);
  PFolioGrid->SetScrollBars(ssNone);
  PFolioGrid->SetColCount(2);
  PFolioGrid->SetRowCount(1);
  PFolioGrid->SetFixedCols(0);
  PFolioGrid->SetFixedRows(0);
  PFolioGrid->SetGridLineWidth(0);
  PFolioGrid->SetDefaultRowHeight(kRowHeight);
  PFolioGrid->SetColWidths(0, 23);
  PFolioGrid->SetColWidths(1, kNameColWidth);
  PFolioGrid->SetColor(kLegendColor);
  PFolioGrid->setFocusPolicy(Qt::NoFocus);
  PFolioGrid->OnDrawCell = [this](QObject* s, int c, int r, const TRect& rect, TGridDrawState st) {
    PFolioGridDrawCell(s, c, r, rect, st);
  };
  // The grid counts rows from 0 and the bar from 1. The blocker keeps this update from coming back
  // through PFolioBarChange.
  PFolioGrid->OnTopLeftChanged = [this](QObject*) {
    const QSignalBlocker block(PFolioBar);
    PFolioBar->setValue(PFolioGrid->TopRow() + 1);
  };
  // The wheel moves the bar by one row, and the grid follows through the bar's valueChanged
  // signal.
  PFolioGrid->OnMouseWheelDown = [this](QObject*, TShiftState, int, int, bool& Handled) {
    PFolioBar->setValue(std::min(PFolioBar->value() + 1, PFolioBar->maximum()));
    Handled = true;
  };
  PFolioGrid->OnMouseWheelUp = [this](QObject*, TShiftState, int, int, bool& Handled) {
    PFolioBar->setValue(std::max(PFolioBar->value() - 1, PFolioBar->minimum()));
    Handled = true;
  };
  PFolioBar = new TRowScrollBar(PFolioMainPanel);
  PFolioBar->hide();
  connect(PFolioBar, &QScrollBar::valueChanged, this, [this] { PFolioBarChange(); });
  PFolioGraphPaintBox = new TPaintBoxEs(PFolioMainPanel);
  PFolioGraphPaintBox->OnPaint = [this](QObject* s) { PFolioGraphPaintBoxPaint(s); };
  PFolioGraphPaintBox->OnMouseMove = [this](QObject* s, TShiftState sh, int x, int y) {
    PFolioGraphPaintBoxMouseMove(s, sh, x, y);
  };
  PFolioGraphPaintBox->OnMouseLeave = [this](QObject* s) { PFolioGraphPaintBoxMouseLeave(s); };
  PFolioImage = new QLabel(PFolioMainPanel);
  PFolioImage->setPixmap(nk::InvestNoteMark());
  PFolioImage->adjustSize();
  PFolioLabel = new QLabel(QStringLiteral("外貨建て銘柄は、それぞれの購入日の通貨レートを元に円換算しています。"),
                           PFolioMainPanel);
  PFolioLabel->setFont(nk::MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 9, 0));
  PFolioLabel->adjustSize();
  // This box fills the whole panel and paints its background, so it has to lie under the grid, the
  // pie and the note.
  PFolioPaintBox->lower();
  GraphBmp.SetSize(kHintWidth, kHintHeight);
  GraphBmp.Init(clWhite, SRCAND);
  Hint = new TScreenHint(this);
}

// The widgets are deleted by their Qt parents. FList has no parent, so the view deletes it itself.
TPFolioView::~TPFolioView() { delete FList; }

// A group without a selection reports a negative index, which counts as the investment order.
int TPFolioView::Order() const { return std::max(0, PFolioOrderGroup->ItemIndex()); }

void TPFolioView::resizeEvent(QResizeEvent* event) {
  TPanelEs::resizeEvent(event);
  PanelLayout();
}

void TPFolioView::PanelLayout() {
  const int mw = std::max(0, width() - 2), mh = std::max(0, height() - kHeaderHeight - 1);
  PFolioMainPanel->setGeometry(1, kHeaderHeight, mw, mh);
  PFolioPaintBox->setGeometry(0, 0, mw, mh);
  PFolioOrderGroup->move(1 + mw - 7 - PFolioOrderGroup->width(), 3);
  // Otherwise the order buttons would stand over the grouping combo in a narrow window.
  PFolioOrderGroup->setVisible(PFolioOrderGroup->x() >= PFolioTypeCombo->x() + PFolioTypeCombo->width() + nk::kInvGiveWayGap);
  // The 29 pixels are the 18 above the grid, the 6 between grid and note, and 5 below the note.
  // With mh 500 and a label 12 high the grid gets 459, and the note ends at 495.
  const int gridHeight = std::clamp(mh - PFolioLabel->height() - 29, 0, kGridMaxHeight);
  PFolioGrid->setGeometry(kGridLeft, kGridTop, kGridWidth, gridHeight);
  // The pie box starts 7 pixels right of the legend, at 292, and ends 7 pixels before the panel's
  // edge.
  PFolioGraphPaintBox->setGeometry(kGridLeft + 285, kGridTop, std::max(0, mw - 299), gridHeight);
  PFolioImage->move(kGridLeft, kGridTop + gridHeight + 3);
  PFolioLabel->move(kGridLeft + PFolioImage->width() + 5, kGridTop + gridHeight + 6);
  const int bar = PFolioBar->sizeHint().width();
  PFolioBar->setGeometry(kGridLeft + kGridWidth - bar, kGridTop, bar, gridHeight);
  // The number of visible rows and the pie's radii depend on the sizes just set, so the inner
  // layout has to follow.
  PFolioLayout();
}

// Rebuilds the list and what is drawn from it. It has to run after a change of date, grouping or
// order, because the paint handlers just read the stored results.
void TPFolioView::PFolioShow() {
  if (!DataForm) return;
  // The hint describes a row of the old list, so it goes before the list is replaced.
  RemoveHint();
  DataForm->InvestListMake(ikBrand, imHolder, FFrame->InvestDate, *FList, true, u'2');
  PFolioList = nk::MakePFolioList(FList->Lines(), FFrame->PFolioType, Order());
  PFolioTypeCombo->SetItemIndex(FFrame->PFolioType);
  PFolioTypeCombo->SetCaption(u' ' + kTypeItems.value(FFrame->PFolioType));
  // An empty list still leaves the grid one row, which PFolioGridDrawCell paints as plain
  // background.
  PFolioGrid->SetRowCount(std::max<int>(1, static_cast<int>(PFolioList.size())));
  for (int r = 0; r < PFolioGrid->RowCount(); ++r) PFolioGrid->SetRowHeights(r, kRowHeight);
  PFolioLayout();
}

void TPFolioView::PFolioLayout() {
  PFolioGrid->SetTopRow(0);
  // Counts whole rows: a height of 459 shows 12 rows of 36 pixels. The minimum of 1 covers a very
  // low window.
  const int visible = std::max(1, PFolioGrid->height() / kRowHeight);
  const int rows = PFolioGrid->RowCount();
  const int bar = PFolioBar->sizeHint().width();
  {
    // The grid already stands at its first row, so the bar's new range and value must not scroll
    // it again.
    const QSignalBlocker block(PFolioBar);
    // A click in the track keeps the last row of the page before in sight.
    PFolioBar->SetRows(rows, visible, true);
    if (rows > visible) {
      PFolioBar->setValue(1);
      PFolioBar->show();
      // Grid and name column give up the bar's width, so the right-aligned figures do not slip
      // under the bar.
      PFolioGrid->resize(kGridWidth - bar, PFolioGrid->height());
      PFolioGrid->SetColWidths(1, kNameColWidth - bar);
    } else {
      PFolioBar->hide();
      PFolioGrid->resize(kGridWidth, PFolioGrid->height());
      PFolioGrid->SetColWidths(1, kNameColWidth);
    }
  }
  GraphCenter = TPoint{PFolioGraphPaintBox->width() / 2, PFolioGraphPaintBox->height() / 2};
  // A box narrower or lower than the ellipse (a narrow window) gets the whole pie smaller, with
  // room for the pointed wedge pulled out: a disc cut at the box's edges would misstate the shares.
  const nk::PieRadii radii = nk::FitPieRadii(PFolioGraphPaintBox->width(), PFolioGraphPaintBox->height(),
                                             nk::kPieRadiusX, nk::kPieRadiusY, kEraseMargin);
  // The wedges hold pixel positions for these radii, so they have to be rebuilt whenever the box
  // size or the list changes.
  Wedges = nk::MakePieWedges(PFolioList, Order(), radii.X, radii.Y);
  PFolioGraphRect = TRect(GraphCenter.X - radii.X, GraphCenter.Y - radii.Y, GraphCenter.X + radii.X,
                          GraphCenter.Y + radii.Y);
  // The old index may stand for another row now, so no wedge stays pulled out.
  GraphIndex = -1;
  PFolioGrid->InvalidateGrid();
  PFolioGraphPaintBox->update();
}

void TPFolioView::PFolioTypeComboSelected(QObject*, int Index) {
  // Choosing the current grouping again skips the rebuild, and the caption is still restored
  // below.
  if (Index >= 0 && Index <= pfBRisk && Index != FFrame->PFolioType) {
    FFrame->PFolioType = static_cast<TPFolioType>(Index);
    PFolioShow();
  }
  PFolioTypeCombo->SetCaption(u' ' + kTypeItems.value(FFrame->PFolioType));
}

void TPFolioView::PFolioOrderGroupClick(QObject*) { PFolioShow(); }

void TPFolioView::PFolioBarChange() {
  // Bar value 5 makes row 4 the top row. SetTopRow may report back through OnTopLeftChanged, whose
  // blocker ends the round trip.
  const int top = std::min(PFolioBar->value(), PFolioBar->maximum()) - 1;
  PFolioGrid->SetTopRow(std::max(0, top));
}

void TPFolioView::PFolioGridDrawCell(QObject*, int ACol, int ARow, const TRect& Rect, unsigned) {
  TCanvas* cv = PFolioGrid->Canvas();
  if (!cv) return;
  TRect r = Rect;
  cv->Brush.Color = kLegendColor;
  cv->Brush.Style = bsSolid;
  // The background is filled before the checks, so rows without data are cleared as well.
  cv->FillRect(r);
  const int count = static_cast<int>(PFolioList.size());
  if (FFrame->InvType != itPFolio || ARow >= count) return;
  const int n = ARow;
  if (ACol == 0) {
    cv->Pen.Color = clBlack;
    cv->Pen.Width = 1;
    // The eight colours repeat, so rows 0 and 8 look alike. DrawPieWedge uses the same n % 8,
    // which keeps legend and pie in step.
    cv->Brush.Color = GraphColors[static_cast<size_t>(n % 8)];
    cv->Rectangle(r.Left + 5, r.Top + 5, r.Left + 20, r.Top + 13);
    return;
  }
  // With five rows, legend row 0 shows PFolioList[4], the largest value.
  const QString row = PFolioList[count - n - 1];
  cv->Brush.Style = bsClear;
  cv->Font.Name = QStringLiteral("ＭＳ Ｐゴシック");
  cv->Font.Size = 9;
  cv->Font.Style = 0;
  cv->Font.Color = clBlack;
  TRect name(r.Left + 6, r.Top, r.Right, r.Top + 18);
  const QString key = GetTabField(row, 1);
  // Just the brand grouping has position kinds in its keys; the other keys are class numbers.
  const QString suffix = FFrame->PFolioType == pfBrand && !key.isEmpty() ? PositionSuffix(key[0]) : QString();
  cv->DrawText(LegendName(GetTabField(row, 2), suffix, *cv, name.Width()), name,
               DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  const double share = Wedges.Share(n);
  const QString value = nk::PFolioFigureText(Wedges.Value[n], BaseMTypeDecimals);
  // A figure longer than its 16 characters keeps one blank before it: it would run into the share.
  const QString figure = value.size() >= 16 ? u' ' + value : QStringLiteral("%1").arg(value, 16);
  // A negative share marks a row without a percentage, which shows dashes in front of its figure.
  const QString text = (share >= 0 ? ShareText(share) + QStringLiteral(" %") : QStringLiteral("-- %")) + figure;
  cv->Font.Name = GridFontName;
  TRect figures(r.Left + 60, r.Top + 18, r.Right - 4, r.Bottom);
  cv->DrawText(nk::AmountTextInWidth(text, *cv, figures.Width()), figures, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
}

// Paints wedge n in layers: first a shadow or an erased area, then the shaded body, then the edge.
// A sliver whose two rays meet would come out as the whole ellipse, so it is skipped unless its
// share really is the whole pie.
void TPFolioView::DrawPieWedge(TCanvas& Canvas, int n) {
  // The test for a negative n lets the paint handler pass GraphIndex unchecked while no wedge is
  // pointed at.
  if (n < 0 || n >= Wedges.Count() || !Wedges.PieGraph[n]) return;
  // PositionList holds the boundaries: wedge n lies between entries n and n + 1.
  const TPoint a = Wedges.PositionList[n], b = Wedges.PositionList[n + 1];
  // Screen points of the two boundaries (y turned downward).
  const TPoint from{GraphCenter.X + a.X, GraphCenter.Y - a.Y}, to{GraphCenter.X + b.X, GraphCenter.Y - b.Y};
  // Boundaries that fall on one ray mean the whole ellipse to the pie rule.
  if (nk::PieArcOf(PFolioGraphRect, to, from).SpanDeg >= 360.0 &&
      !nk::MetRaysAreTheWholePie(Wedges.Share(n) / 100.0L))
    return;
  const TColor color = GraphColors[static_cast<size_t>(n % 8)];
  // Clockwise from `from` to `to`: the pie rule runs counter-clockwise from its first ray.
  const auto pie = [&](const TRect& e) { nk::Pie(Canvas, e, to, from); };
  // The ray points move along with the ellipse. Left in place, they would give other angles around
  // the shifted centre.
  const auto pieShifted = [&](const TRect& e, int dx, int dy) {
    nk::Pie(Canvas, e, TPoint{to.X + dx, to.Y + dy}, TPoint{from.X + dx, from.Y + dy});
  };
  int dx = 0, dy = 0;
  // The pointed wedge is first painted dark at its normal place, and this remains visible as a
  // shadow once the body is moved out.
  if (n == GraphIndex) {
    Canvas.Pen.Style = psSolid;
    Canvas.Pen.Color = cl3DDkShadow;
    Canvas.Brush.Style = bsSolid;
    Canvas.Brush.Color = cl3DDkShadow;
    pie(PFolioGraphRect);
    // With the middle pointing along 0.6 and 0.8 the wedge moves 10 pixels right and 13 up. The
    // vertical part is negated because screen y grows downward.
    dx = static_cast<int>(std::lround(kPullOut * Wedges.CenterListX[n]));
    dy = -static_cast<int>(std::lround(kPullOut * Wedges.CenterListY[n]));
  } else {
    Canvas.Pen.Style = psSolid;
    Canvas.Pen.Color = clWhite;
    Canvas.Brush.Style = bsSolid;
    Canvas.Brush.Color = clWhite;
    // A wedge that is not pointed at first clears its sector out to the margin, in white, before
    // its body is drawn.
    pie(Inflate(PFolioGraphRect, kEraseMargin));
  }
  const TRect e = Offset(PFolioGraphRect, dx, dy);
  // Without a pen the rings below get no outlines of their own.
  Canvas.Pen.Style = psClear;
  Canvas.Brush.Style = bsSolid;
  // Seventeen ellipses, each one pixel smaller, are painted over one another. The shade runs from
  // -48 at the rim to 0 at i = 16, so the wedge brightens inward to its true colour. A small pie
  // stops when nothing is left to shrink.
  for (int i = 0; i <= 16; ++i) {
    const TRect shrunk = Inflate(e, -i);
    if (shrunk.IsEmpty()) break;
    const int8_t shade = static_cast<int8_t>(3 * i - 48);
    Canvas.Brush.Color = ShiftColor(color, shade, shade, shade);
    pieShifted(shrunk, dx, dy);
  }
  Canvas.Pen.Style = psSolid;
  Canvas.Pen.Width = 1;
  Canvas.Pen.Color = ShiftColor(color, -48, -48, -48);
  Canvas.Brush.Style = bsClear;
  // Two outlines one pixel apart make a thicker edge in the shade of the outermost ring. The clear
  // brush keeps the shading beneath them.
  pieShifted(e, dx, dy);
  pieShifted(Inflate(e, -1), dx, dy);
}

void TPFolioView::PFolioGraphPaintBoxPaint(QObject*) {
  TCanvas* target = PFolioGraphPaintBox->Canvas();
  if (!target || PFolioGraphPaintBox->width() <= 0 || PFolioGraphPaintBox->height() <= 0) return;
  // The pie is composed in an image of the box's size and copied in one step, so the erasing and
  // layering do not show on screen.
  FPieImage = QImage(PFolioGraphPaintBox->size(), QImage::Format_RGB32);
  FPieImage.fill(Qt::white);
  // While the frame shows another analysis, the box stays white.
  if (FFrame->InvType == itPFolio) {
    TCanvas cv(&FPieImage);
    cv.Painter().setRenderHint(QPainter::Antialiasing, true);
    for (int n = Wedges.Count() - 1; n >= 0; --n)
      if (n != GraphIndex) DrawPieWedge(cv, n);
    // The pulled-out wedge last, so that no neighbour's erasing covers it.
    DrawPieWedge(cv, GraphIndex);
  }
  target->Draw(0, 0, FPieImage);
}

void TPFolioView::PFolioGraphPaintBoxMouseMove(QObject*, TShiftState, int X, int Y) {
  RemoveHint();
  // The pointer is given relative to the pie's centre. A negative answer means no wedge lies
  // there, which is handled like leaving the box.
  const int n = nk::PieIndexAt(Wedges, X - GraphCenter.X, Y - GraphCenter.Y, GraphIndex);
  if (n < 0) {
    PFolioGraphPaintBoxMouseLeave(PFolioGraphPaintBox);
    return;
  }
  // Has to be set before the hint is drawn, since DrawPFolioHint takes its row from GraphIndex.
  if (n != GraphIndex) GraphIndex = n;
  // The hint is 65 high, so 67 up leaves two pixels between it and the pointer.
  DrawPFolioHint(X + 2, Y - 67);
  PFolioGraphPaintBox->update();
}

void TPFolioView::PFolioGraphPaintBoxMouseLeave(QObject*) {
  RemoveHint();
  // Repaints for the wedge just when one was pulled out.
  if (GraphIndex != -1) {
    GraphIndex = -1;
    PFolioGraphPaintBox->update();
  }
}

void TPFolioView::DrawPFolioHint(int X, int Y) {
  const int count = static_cast<int>(PFolioList.size());
  if (GraphIndex < 0 || GraphIndex >= count) return;
  // Same reversal as in the legend: wedge 0 is the last row of the list.
  const QString row = PFolioList[count - GraphIndex - 1];
  const bool brands = FFrame->PFolioType == pfBrand;
  const QStringList values = {
      FormatValueZero(QString(), 0, 6, ParseFloat(GetTabField(row, 3)), QStringLiteral("n"), QString()),
      nk::PFolioFigureText(GetTabField(row, 4), BaseMTypeDecimals),
      nk::PFolioFigureText(GetTabField(row, 5), BaseMTypeDecimals),
      nk::PFolioFigureText(GetTabField(row, 6), BaseMTypeDecimals)};
  int w = 0;
  // Figures are padded to the length of the longest: beside "1,200" a "35" gets three leading
  // blanks.
  for (const QString& v : values) w = std::max(w, static_cast<int>(v.size()));
  const double share = Wedges.Share(GraphIndex);
  FHintLines.clear();
  FHintLines << GetTabField(row, 2) + QStringLiteral("   ") + (share >= 0 ? ShareText(share) + u'%' : QStringLiteral("   -- %"));
  const QStringList labels = {QStringLiteral("  保有数量"), QStringLiteral("  総投資額"), QStringLiteral(" 時価評価額"),
                              QStringLiteral("  評価損益")};
  QImage& image = GraphBmp.Image();
  image.fill(Qt::white);
  TCanvas cv(&image);
  cv.Font.Name = nk::kGraphHintFont;
  cv.Font.Size = nk::kGraphHintPoints;
  cv.Font.Color = clBlack;
  cv.Brush.Style = bsClear;
  const int L = cv.TextWidth(QStringLiteral(" 時価評価額"));
  const int V = cv.TextWidth(QStringLiteral("  ") + QString(w, u'9'));
  TRect line(0, 0, image.width(), kHintLine);
  cv.DrawText(FHintLines.first(), line, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  int y = kHintLine;
  // The groupings start at 1 and so leave out the quantity, which there is a sum over different
  // brands.
  for (int k = brands ? 0 : 1; k < 4; ++k) {
    const QString value = QStringLiteral("%1").arg(values[k], w);
    TRect label(0, y, image.width(), y + kHintLine);
    cv.DrawText(labels[k], label, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    TRect figure(L + 16, y, image.width(), y + kHintLine);
    cv.DrawText(value, figure, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    FHintLines << labels[k] + QStringLiteral("  ") + value;
    y += kHintLine;
  }
  // Text that would pass the box's right edge goes to the left of the pointer. With X 300, L + V
  // 200 and a box 500 wide, 516 is too far, so X becomes 72 and the text ends at 288.
  if (X + L + V + 16 > PFolioGraphPaintBox->width()) X -= L + V + 28;
  // A grouping has one line less, so the hint starts one line lower and its last line keeps its
  // distance from the pointer.
  if (!brands) Y += kHintLine;
  FHintX = X;
  FHintY = Y;
  FHintShown = true;
  // Over the screen, not into the pie's box: near the box's top it would be cut.
  Hint->ShowImage(PFolioGraphPaintBox->mapToGlobal(QPoint(X, Y)), image);
}

// Leaving the analysis, or the window closing, takes the hint with it.
void TPFolioView::hideEvent(QHideEvent* event) {
  RemoveHint();
  TPanelEs::hideEvent(event);
}

// Does nothing while no hint is up, so callers need not check first. GraphIndex is left alone: the
// wedge stays out until the pointer leaves it or the layout is redone.
void TPFolioView::RemoveHint() {
  if (!FHintShown) return;
  GraphBmp.Restore();
  Hint->hide();
  FHintShown = false;
  FHintLines.clear();
  PFolioGraphPaintBox->update();
}

void TPFolioView::PFolioPaintBoxPaint(QObject*) {
  TCanvas* cv = PFolioPaintBox->Canvas();
  if (!cv) return;
  cv->Brush.Color = kMainColor;
  cv->Brush.Style = bsSolid;
  cv->FillRect(TRect(0, 0, PFolioPaintBox->width(), PFolioPaintBox->height()));
  // Uses the full kGridWidth and not the grid's present width, so the frame also encloses the
  // scroll bar when the grid has been narrowed for it.
  TRect legend(kGridLeft, kGridTop, kGridLeft + kGridWidth, kGridTop + PFolioGrid->height());
  DrawGraphFrame(*cv, legend, kFrameColor, 11);
  // The geometry is relative to the main panel. It fits this canvas because PFolioPaintBox sits at
  // the panel's origin.
  TRect pie = TRect::FromQRect(PFolioGraphPaintBox->geometry());
  DrawGraphFrame(*cv, pie, kFrameColor, 11);
}
