// TBudViewFrame's painting: the cells of both grids from the matrices and the tree lines, and
// the period titles above them.
#include <QDate>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

#include "controls/AmountFit.h"
#include "controls/CompoEsControls.h"
#include "data/CatalogueNames.h"
#include "data/Periods.h"
#include "platform/Color.h"
#include "platform/Fonts.h"
#include "platform/SumStops.h"
#include "store/Funcs.h"
#include "store/FuncsScreen.h"
#include "viewers/BudView.h"
#include "viewers/ViewerMatrices.h"
#include "viewers/ViewerRules.h"

namespace {

constexpr TColor kPanel = 0xC5D7DD;      // RGB(221, 215, 197)
constexpr TColor kLightGrey = 0xF0F0F0;  // RGB(240, 240, 240)
constexpr TColor kSelect = 0xE8E8E8;     // RGB(232, 232, 232)
constexpr TColor kHover = 0xB8FFFF;      // RGB(255, 255, 184)
constexpr TColor kBand1 = 0xF27D6A;      // RGB(106, 125, 242)
constexpr TColor kBand2 = 0xEE6D59;      // RGB(89, 109, 238)
constexpr TColor kBand3 = 0xDC604B;      // RGB(75, 96, 220)

QColor Q(TColor c) { return nk::ToQColor(c); }
QChar At(const QString& s, int i) { return i < s.size() ? s[i] : QChar(); }

void Fill(QPainter& p, const QRect& r, TColor c) { p.fillRect(r, Q(c)); }

}  // namespace

void TBudViewFrame::GridDrawCell(TGridEs* Grid, int ACol, int ARow, const TRect& Rect) {
  // The viewer told of its stopped sums when it summed them: drawn behind a report's or graph's
  // window, they are no stops of that window's sums.
  const nk::SumStopsAside ownStops;
  TCanvas* canvas = Grid->Canvas();
  // A row hidden under the section headings (height 0) draws nothing: its lines and marks
  // would spill onto its neighbours.
  if (canvas == nullptr || FrameType != ftViewer || ViewType != vtBud || Rect.IsEmpty()) return;
  QPainter& p = canvas->Painter();
  const QRect r = Rect.ToQRect();
  const bool inBudGrid = Grid == BudGrid;
  if (!inBudGrid && GridSOpened == 1) {
    Fill(p, r, kPanel);
    return;
  }
  // A value column cut off by the summary columns shows nothing, as in the money viewer: of its
  // amounts only the first digits would show, and they would read as other amounts. The columns
  // of its period that stand whole beside it show as every other column does.
  if (inBudGrid && ColumnCut(ACol, Rect.Right)) {
    Fill(p, r, Grid->Color());
    return;
  }
  const int mode = BudActMode;
  const nk::TBudColKind kind = nk::BudColKind(mode, ACol, inBudGrid);
  QFont font = Grid->font();
  font.setBold(false);
  // Row 0: the column titles over the value columns.
  if (ARow == 0) {
    Fill(p, r, SchemeColors.SchemeColor1);
    if (inBudGrid && ACol < 2) return;
    static const char* const kTitles[2][4] = {{"予 算", "実 績", "実績差", "％"}, {"予算計", "実績計", "実績差", "％"}};
    QString title = QString::fromUtf8(kTitles[inBudGrid ? 0 : 1][kind]);
    if (kind == nk::bkDifference && mode == 4) title = QStringLiteral("差");
    QFont tf = font;
    tf.setPixelSize(nk::PointsToPixels(std::max(FontSize - 1, 5)));
    p.setFont(tf);
    p.setPen(Qt::black);
    p.drawText(r.adjusted(0, 1, 0, 1), Qt::AlignCenter, title);
    p.setPen(Q(clGray));
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    return;
  }
  const QString line = GetRowData(ARow);
  if (line.isEmpty()) {
    Fill(p, r, kPanel);
    return;
  }
  const QChar level = At(line, 1);
  const bool nameCell = inBudGrid && ACol == 0;
  const bool valueCell = !inBudGrid || ACol >= 2;
  const int k = inBudGrid ? GetColIndex(ACol) : FColSize + 1;
  const bool early = inBudGrid && ACol >= 2 && DateL[std::size_t(k)] <= SystemStartDate;
  const bool selected = SelectCell.IsEqual(Grid, ACol, ARow);
  const bool hover = CurCell.IsEqual(Grid, ACol, ARow);
  const bool hoverRow = CurCell.Grid() != nullptr && CurCell.Row() == ARow;
  const int L = r.left() + (nameCell ? LevelIndent(level, CharWidth, 0) : 0);
  QColor textColor = Qt::black;
  int lineKind = 6;
  if (level == u'0') {
    const int m = r.top() + r.height() / 2;
    p.fillRect(QRect(r.left(), r.top(), r.width(), m - 2 - r.top()), Q(kBand1));
    p.fillRect(QRect(r.left(), m - 2, r.width(), 2), Q(kBand2));
    p.fillRect(QRect(r.left(), m, r.width(), r.bottom() + 1 - m), Q(kBand3));
    textColor = Qt::white;
    lineKind = 0;
  } else if (level == u'1') {
    Fill(p, r, SchemeColors.SchemeColor2);
    const QRect from(L, r.top(), r.right() + 1 - L, r.height());
    if (selected && valueCell) Fill(p, from, kSelect);
    else if (hover || (nameCell && hoverRow)) Fill(p, from, kHover);
    lineKind = 1;
  } else if (valueCell) {
    if (selected) {
      Fill(p, r, early ? kLightGrey : kSelect);
      lineKind = 4;
    } else if (hover) {
      Fill(p, r.adjusted(1, 0, 0, 0), early ? kLightGrey : kHover);
      lineKind = 5;
    } else {
      Fill(p, r, early || !inBudGrid ? kLightGrey : clWhite);
      if (At(line, 0) == u'-') textColor = Q(clGrayText);
    }
  } else {
    Fill(p, r, kPanel);
    Fill(p, QRect(L, r.top(), r.right() + 1 - L, r.height()), hoverRow ? kHover : kLightGrey);
    lineKind = 2;
  }

  if (nameCell) {
    font.setBold(level == u'0' || level == u'1');
    p.setFont(font);
    p.setPen(textColor);
    const QString code = line.mid(2, 8);
    QString typeMark = AccSTypeMode != 0 ? GetCatTypeMark(code) : QString();
    if (!TypeMarkFits(L + 4, r.right() - CharWidth * 12, CharWidth)) typeMark.clear();
    const int nameRight = typeMark.isEmpty() ? r.right() : r.right() - CharWidth * 12;
    p.drawText(QRect(L + 4, r.top(), nameRight - L - 4, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
               GetTabField(line, 2));
    if (!typeMark.isEmpty()) {
      // The category's type, centred in the right part of the name cell; grey on an open
      // folder or cash-flow line and on a calculation category.
      const bool small = FontSize < 10;
      const int from = r.right() - CharWidth * 14 + (small ? 0 : 14);
      QFont mf = font;
      mf.setBold(false);
      mf.setPixelSize(nk::PointsToPixels(std::max(FontSize - (small ? 1 : 2), 5)));
      p.setFont(mf);
      const QStringView kind = QStringView(code).mid(1, 1), cls = QStringView(code).left(1);
      const bool grey = (At(line, 0) == u'-' && (kind == u'F' || (cls == u'9' && kind == u'S'))) ||
                        (cls == u'9' && kind == u'A');
      p.setPen(grey ? Q(clGrayText) : textColor);
      p.drawText(QRect(from, r.top(), r.right() - from, r.height()), Qt::AlignCenter, typeMark);
    }
  } else if (level != u'0' && line.mid(2, 2) != QLatin1String("9H") && !early && ARow >= 1) {
    const bool future = inBudGrid && k >= 1 && DateL[std::size_t(k - 1)] > nk::Today();
    const nk::TBudCellLook look =
        nk::BudCellLook(kind, line, GetBudViewSum(BudIndexList[std::size_t(ARow - 1)], k),
                        GetCatViewSum(BudIndexList[std::size_t(ARow - 1)], k), inBudGrid, future);
    QFont vf = font;
    vf.setFamily(nk::MakeFont(GridFontName, 9, {}).family());
    p.setFont(vf);
    // Only a black font takes the amount's colour: an open branch line stays grey.
    p.setPen(look.color == clBlack || textColor != Qt::black ? textColor : Q(look.color));
    // A figure or mark wider than the cell keeps only the "#" marks that fit whole.
    const QRect tr = r.adjusted(0, 0, -4, 0);
    p.drawText(tr, Qt::AlignRight | Qt::AlignVCenter, nk::AmountTextInWidth(look.text, p.fontMetrics(), tr.width()));
  }
  DrawCellLines(*canvas, Grid, ACol, ARow, Rect, lineKind, L);
}

void TBudViewFrame::DrawCellLines(TCanvas& C, TGridEs* Grid, int ACol, int ARow, const TRect& R, int Kind, int L) {
  QPainter& p = C.Painter();
  const bool inBudGrid = Grid == BudGrid;
  const QRect r = R.ToQRect();
  const auto left = [&](TColor c) {
    p.setPen(Q(c));
    p.drawLine(r.left(), r.top(), r.left(), r.bottom());
  };
  const bool firstCol = ACol == 0 || (inBudGrid && ACol == 2);
  if ((Kind == 0 || Kind == 1) && firstCol) left(clWhite);
  if (Kind == 6 && ((inBudGrid && ACol == Grid->LeftCol()) || (!inBudGrid && ACol == 0))) left(clSilver);
  if (ViewLineMode == 2 || ViewLineMode == 3) {
    if (Kind == 2) {
      left(clWhite);
      p.setPen(Q(clSilver));
      p.drawLine(r.right() - 1, r.top(), r.right() - 1, r.bottom());
    } else if (Kind == 5 || Kind == 6) {
      left(clSilver);
    } else if ((Kind == 0 || Kind == 1) && !firstCol) {
      left(clWhite);
    }
  }
  if (ViewLineMode == 1 || ViewLineMode == 3) {
    const QString above = GetRowData(ARow - 1);
    const QString below = GetRowData(ARow + 1);
    // Across the whole cell, the name cell's panel left of the tree mark included.
    if (Kind == 1 && At(below, 1) == u'1') DrawDottedHLine(C, clWhite, 1, r.left(), r.right(), r.bottom());
    else if ((Kind == 2 || Kind == 5 || Kind == 6) && At(above, 1).digitValue() >= 2)
      DrawDottedHLine(C, clSilver, 1, r.left(), r.right(), r.top());
  }
  // The selection frame: sunken while pressed (a plain cell: while a press lasts over it),
  // raised otherwise.
  if (Kind == 4 || (Kind == 1 && SelectCell.IsEqual(Grid, ACol, ARow) && (ACol >= 2 || !inBudGrid))) {
    const bool pressed = Kind == 4 ? DownCell.Grid() != nullptr && CurCell.IsEqual(Grid, ACol, ARow)
                                   : DownCell.IsEqual(Grid, ACol, ARow);
    const QColor tl = pressed ? Q(clGray) : Qt::white, br = pressed ? Qt::white : Q(clGray);
    for (int i = 1; i <= 2; ++i) {
      p.setPen(tl);
      p.drawLine(r.left() + i, r.top() + i, r.right() - i, r.top() + i);
      p.drawLine(r.left() + i, r.top() + i, r.left() + i, r.bottom() - i);
      p.setPen(br);
      p.drawLine(r.left() + i, r.bottom() - i, r.right() - i, r.bottom() - i);
      p.drawLine(r.right() - i, r.top() + i, r.right() - i, r.bottom() - i);
    }
  }
  if (inBudGrid && ACol == 0 && Kind != 0) {
    const QString line = GetRowData(ARow);
    // Every line shows its state's mark, a leaf's small square included.
    const QChar mark = At(line, 0);
    const bool branch = mark == u'+' || mark == u'-';
    // Pressed on the mark: drawn pushed in until the release.
    const bool pushed = branch && DownCell.IsEqual(Grid, ACol, ARow) && DownCell.X() >= L - 18 && DownCell.X() <= L - 3;
    const QChar look = pushed ? QChar(mark == u'+' ? u'*' : u'/') : mark;
    DrawTreeMark(C, L, r.top() + r.height() / 2, look, SchemeColors.CheckButtonColor, clBtnShadow);
  }
  if (ARow == Grid->RowCount() - 1 && r.bottom() < Grid->ClientHeight()) {
    p.setPen(Qt::black);
    p.drawLine(Kind == 2 ? L : r.left(), r.bottom(), r.right(), r.bottom());
  }
}

void TBudViewFrame::DatePaintBoxPaint() {
  TCanvas* canvas = DatePaintBox->Canvas();
  if (canvas == nullptr || ViewType != vtBud || FColSizeS == 0) return;
  QPainter& p = canvas->Painter();
  const int W = nk::BudGroupWidth(BudActMode);
  const int left = BudGrid->LeftCol();
  const int pos = (left - 2) % FColSizeS;
  const int x0 = -pos * ValueColWidth;
  const int f = (left - 2 - pos) / FColSizeS;
  const int ch = std::max(CharHeight, 12);
  const int th = DatePaintBox->height();
  QFont bold = DatePaintBox->font();
  bold.setPixelSize(nk::PointsToPixels(std::max(FontSize, 6)));
  bold.setBold(true);
  QFont small = bold;
  small.setBold(false);
  small.setPixelSize(nk::PointsToPixels(std::max(FontSize - 1, 5)));
  const TDateTime today = nk::Today();
  const auto monthLabel = [](TDateTime d, int later) {
    const int m = GetMonthName(d).mid(5, 2).toInt();
    return QStringLiteral("%1月").arg((m - 1 + later) % 12 + 1);
  };
  // The columns the grid shows (ColumnCut): the titles' colour ends where they end.
  int shownRight = 0;
  for (int c = left; c < BudGrid->ColCount() && !ColumnCut(c, NameColShown + shownRight + BudGrid->ColWidths(c)); ++c)
    shownRight += BudGrid->ColWidths(c);
  // The titles' colour ends with them; over the cut column the panel shows, as in the money viewer.
  const TColor light = SchemeColors.ButtonFaceLight ? SchemeColors.ButtonFaceLight : clBtnFace;
  p.fillRect(DatePaintBox->rect(), Q(light));
  p.fillRect(QRect(0, 0, std::min(shownRight, DatePaintBox->width()), DatePaintBox->height()), Q(SchemeColors.SchemeColor1));
  int i = 0;
  for (;; ++i) {
    const int x = W * i + x0;
    if (x > DatePaintBox->width() || f + i >= FColSize) break;
    const TDateTime d = DateL[std::size_t(f + i)];
    const QRect box(x, (th - ch) / 2 + 2, W, ch);
    QString label;
    QString yearLabel;
    int yearWidth = CharWidth * 4 + 4;
    switch (DispUnit) {
      case duYearly: {
        label = monthLabel(d, 0);
        const QString name = GetMonthName(d);
        if (i == 0 || name.endsWith(QLatin1String("/01"))) yearLabel = name.mid(2, 2) + QStringLiteral("年");
        break;
      }
      case duQuarter:
      case duHalfYear: {
        label = monthLabel(d, 0) + QStringLiteral("～") + monthLabel(d, DispUnit == duQuarter ? 2 : 5);
        const int m = GetMonthName(d).mid(5, 2).toInt();
        if (i == 0 || m == StartMonthOfYear) yearLabel = GetYearName(d).mid(2, 2) + QStringLiteral("年度");
        yearWidth = CharWidth * 6 + 6;
        break;
      }
      default:
        label = GetYearName(d).mid(2, 2) + QStringLiteral("年度");
        break;
    }
    p.setPen(Qt::black);
    p.setFont(bold);
    // A period the summary columns cut into has its title centred over the columns it shows:
    // centred over its whole rectangle the title would stand over the empty cut column, or beside
    // a single budget column at the largest font be cut away entirely. Every title is drawn, cut
    // at the edges of its rectangle where it is wider (a narrow amount width, the budget alone).
    const QRect shown(x, 0, std::max(shownRight - x, 0), th);
    const QRect shownBox = i == 0 ? box : box.intersected(shown);
    if (!shownBox.isEmpty()) p.drawText(shownBox, Qt::AlignCenter, label);
    int yearRight = -1;  // the right end of the year label at the title's top
    const int yx = i == 0 && x < 0 ? 2 : x + 2;
    const QRect yearBox = i == 0 ? QRect(yx, 1, yearWidth, ch) : QRect(yx, 1, yearWidth, ch).intersected(shown);
    if (!yearLabel.isEmpty() && !yearBox.isEmpty()) {
      p.setFont(small);
      p.drawText(yearBox, Qt::AlignLeft | Qt::AlignTop, yearLabel);
      yearRight = yx + std::min(QFontMetrics(small).horizontalAdvance(yearLabel), yearWidth);
    }
    if (ViewLineMode == 2 || ViewLineMode == 3) {
      p.setPen(Qt::white);
      const int lx = i == 0 && x < 0 ? 0 : x;
      p.drawLine(lx, 0, lx, th);
    }
    // The today mark points at the middle of the title: over the columns a cut period shows, and
    // none for a period the summary columns hide whole (it would stand over the empty panel).
    const QRect titled = i == 0 ? box : shownBox;
    if (!titled.isEmpty() && d <= today && today < DateL[std::size_t(f + i + 1)]) {
      const int c = TodayMarkCentre(titled.left() + titled.width() / 2, CharWidth - 1, yearRight, titled.left() + titled.width());
      const QPoint tri[3] = {QPoint(c - CharWidth + 1, 2), QPoint(c - 1, ch - 6), QPoint(c + CharWidth - 3, 2)};
      p.setPen(Q(clFuchsia));
      p.setBrush(Q(clFuchsia));
      p.drawPolygon(tri, 3);
      p.setBrush(Qt::NoBrush);
    }
  }
  if (ViewLineMode == 2 || ViewLineMode == 3) {
    p.setPen(Qt::white);
    const int xe = W * i + x0;
    if (xe < DatePaintBox->width()) p.drawLine(xe, 0, xe, th);
    p.drawLine(DatePaintBox->width() - 1, 0, DatePaintBox->width() - 1, th);
  }
  if (CurCell.Grid() == BudGrid && CurCell.Col() >= 2) DrawColMarker(p, CurCell.Col());
}

bool TBudViewFrame::ColumnCut(int ACol, int Right) const {
  return ACol >= 2 && ACol > BudGrid->LeftCol() && Right > BudGrid->ClientWidth();
}

// The hover mark under the period titles: a bar along the bottom of the title under the grid
// column the pointer is over.
void TBudViewFrame::DrawColMarker(QPainter& p, int Col) {
  const int left = BudGrid->LeftCol();
  if (Col < left) return;
  int x = 1;
  for (int c = left; c < Col; ++c) x += BudGrid->ColWidths(c);
  const int h = std::max(CharHeight, 12) / 3;
  const int right = std::min(x + BudGrid->ColWidths(Col) - 1, DatePaintBox->width() - 1);
  if (right <= x) return;
  p.fillRect(QRect(x, DatePaintBox->height() - h, right - x, h), Q(kHover));
}
