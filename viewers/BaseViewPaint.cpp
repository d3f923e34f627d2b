// TBaseViewFrame painting: the cells of the four grids, the date header and the balance graph.
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "controls/AmountFit.h"
#include "controls/TStringListEs.h"
#include "platform/AmountFit.h"
#include "platform/CurrencyChecked.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueNames.h"
#include "data/CatalogueTree.h"
#include "data/Periods.h"
#include "platform/Fonts.h"
#include "platform/SumStops.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/FuncsScreen.h"
#include "store/ViewerPictures.h"
#include "viewers/BaseView.h"
#include "viewers/BaseViewCells.h"
#include "viewers/BaseViewRules.h"
#include "viewers/GraphTip.h"
#include "viewers/ViewerMatrices.h"
#include "viewers/ViewerPeriods.h"
#include "viewers/ViewerRules.h"

namespace {

constexpr TColor kNameBack = RGBColor(240, 240, 240);
constexpr TColor kGridBack = RGBColor(221, 215, 197);
constexpr TColor kSelected = RGBColor(232, 232, 232);
constexpr TColor kHover = RGBColor(255, 255, 184);
constexpr TColor kPressed = RGBColor(255, 255, 128);
constexpr TColor kInactiveTitle = RGBColor(192, 199, 239);
constexpr TColor kTitleBands[3] = {RGBColor(106, 125, 242), RGBColor(89, 109, 238), RGBColor(75, 96, 220)};
constexpr TColor kGraphGrey = RGBColor(208, 208, 208);

QColor Q(TColor c) { return nk::ToQColor(c); }

// The arrow of transfer category names ("Arrow_Move.Bmp" in the original): a short olive
// double-shafted arrow pointing right, Width pixels long, centred on Y.
void DrawMoveArrow(QPainter& p, int x, int y, int width) {
  p.save();
  p.setPen(QPen(QColor(0, 128, 128), 1));
  p.drawLine(x, y - 2, x + width - 4, y - 2);
  p.drawLine(x, y + 2, x + width - 4, y + 2);
  p.drawLine(x + width - 6, y - 5, x + width - 1, y);
  p.drawLine(x + width - 6, y + 5, x + width - 1, y);
  p.restore();
}

bool IsMain(const TBaseViewFrame& f, QObject* g) { return g == f.AccGrid || g == f.CatGrid; }

// The account's or category's type mark, centred in the last 8 (accounts) or 14 (categories)
// character widths of the name cell, a size smaller than the name (two sizes and a pixel less a
// character from 10 points on); grey on open folders and cash-flow rows and on calculation rows.
void DrawTypeMark(TCanvas& cv, const TRect& Rect, int side, const TViewRowFacts& F, const QString& mark) {
  const bool large = FontSize >= 10;
  const int chars = side == 0 ? 8 : 14;
  const int left = Rect.Right - chars * (large ? CharWidth - 1 : CharWidth);
  const bool open = F.State == u'-' && (F.Kind == u'F' || F.Kind == u'I' || F.Kind == u'S');
  const bool calc = (F.Class == u'4' || F.Class == u'9') && F.Kind == u'A';
  cv.Font.Style = 0;
  cv.Font.Size = FontSize - (large ? 2 : 1);
  if (open || calc) cv.Font.Color = clGray;
  cv.Brush.Style = bsClear;
  TRect r(left, Rect.Top, Rect.Right, Rect.Bottom);
  cv.DrawText(mark, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

}  // namespace

void TBaseViewFrame::PrepareRowFacts() {
  accStart_.assign(AccountList ? std::size_t(AccountList->Count()) : 0, 0.0);
  accForeign_.assign(accStart_.size(), 0);
  if (AccountList == nullptr) return;
  for (int i = 0; i < AccountList->Count(); ++i) {
    const QString& row = (*AccountList)[i];
    if (row.size() < 10) continue;
    const QString code = row.mid(2, 8);
    QString owner = code;
    if (row[4] == u'4' || row[4] == u'5' || row[3] == u'I') GetInvestAccNo(code, owner);
    int ownerIndex = i;
    if (owner != code) {
      const int k = AccountList->IndexOfKey(owner);
      if (k >= 0) ownerIndex = k;
    }
    const QString start = GetTabField((*AccountList)[ownerIndex], 6);
    accStart_[std::size_t(i)] = start.isEmpty() ? 0.0 : ParseDate(start, QStringLiteral("yyyy/mm/dd"));
    bool foreign = !IsBaseMType(GetAccMType(code));
    if (!foreign && row[4] == u'5') {
      QString m;
      GetBrandMType(GetTabField(row, 3), m);
      foreign = !m.isEmpty() && !IsBaseMType(m);
    }
    accForeign_[std::size_t(i)] = foreign ? 1 : 0;
  }
}

void TBaseViewFrame::GridDrawCell(QObject* Sender, int ACol, int ARow, const TRect& Rect, TGridDrawState) {
  if (!Active()) return;
  // The viewer told of its stopped sums when it summed them: drawn behind a report's or graph's
  // window, they are no stops of that window's sums.
  const nk::SumStopsAside ownStops;
  auto* grid = static_cast<TDrawGrid*>(Sender);
  TCanvas* cv = grid->Canvas();
  if (cv == nullptr || ACol >= grid->ColCount() || ARow >= grid->RowCount() || Rect.IsEmpty()) return;
  const int side = (grid == AccGrid || grid == AccGridS) ? 0 : 1;
  const bool main = IsMain(*this, grid);
  // A carry or period column cut off by the summary columns shows nothing: its date heading could
  // not be read there, nor its amounts, of which only the first digits would show. The name
  // column gives way first (NameColShown), so this leaves a column empty only in a window too
  // narrow for the carry column and one period column at the font's size.
  if (main && ACol >= 1 && Rect.Right > grid->viewport()->width()) {
    cv->Brush.Color = grid->Color();
    cv->FillRect(Rect);
    return;
  }
  QString text;
  int index = -1;
  if (!GetRowData(ARow, side, text, index)) {
    cv->Brush.Color = kGridBack;
    cv->FillRect(Rect);
    return;
  }
  const TViewRowFacts F = RowFacts(text);
  cv->Font.Name = GridFontName;
  cv->Font.Size = FontSize;
  cv->Font.Style = 0;
  cv->Font.Color = clBlack;
  cv->Brush.Style = bsSolid;

  const TDateTime D = side == 0 ? (index < int(accStart_.size()) ? accStart_[std::size_t(index)] : 0.0) : SystemStartDate;
  const int period = main && ACol > 1 ? GetColIndex(ACol) : 0;
  const bool beforeStart = main && ACol > 1 && ColDates[std::size_t(period)] <= D;
  const int kind = main ? -1 : GetTotalColKind(TDispUnit(DispUnit), TotalMode, ACol);
  const int X0 = Rect.Left + (main && ACol == 0 ? LevelIndent(F.Level, CharWidth, 0) : 0);
  const bool selected = SelectCell.Grid == grid && SelectCell.Col == ACol && SelectCell.Row == ARow;
  const bool hover = CurCell.Grid == grid && CurCell.Col == ACol && CurCell.Row == ARow;
  const bool nameCol = main && ACol == 0;
  const bool carryCol = main && ACol == 1;
  // The mouse on this row in either grid of this side (the name cell shows the row it is on).
  const bool rowHovered = CurCell.Grid != nullptr && CurCell.Row == ARow &&
                          (side == 0) == (CurCell.Grid == AccGrid || CurCell.Grid == AccGridS);

  // Background.
  if (F.Level == u'0') {
    if ((side == 0) == (ActiveGrid == btAcc)) {
      const int mid = (Rect.Top + Rect.Bottom) / 2 - 2;
      cv->Brush.Color = kTitleBands[0];
      cv->FillRect(TRect(Rect.Left, Rect.Top, Rect.Right, mid));
      cv->Brush.Color = kTitleBands[1];
      cv->FillRect(TRect(Rect.Left, mid, Rect.Right, mid + 2));
      cv->Brush.Color = kTitleBands[2];
      cv->FillRect(TRect(Rect.Left, mid + 2, Rect.Right, Rect.Bottom));
      cv->Font.Color = clWhite;
    } else {
      cv->Brush.Color = kInactiveTitle;
      cv->FillRect(Rect);
    }
  } else if (F.Level == u'1') {
    cv->Brush.Color = SchemeColors.SchemeColor1 ? SchemeColors.SchemeColor1 : RGBColor(180, 190, 220);
    cv->FillRect(Rect);
    TColor over = clNone;
    if (DownCell.Grid == grid && DownCell.Row == ARow && nameCol) over = kPressed;
    else if (selected && !nameCol) over = kSelected;
    else if (hover || (nameCol && rowHovered)) over = kHover;
    if (over != clNone) {
      cv->Brush.Color = over;
      cv->FillRect(TRect(X0, Rect.Top, Rect.Right, Rect.Bottom));
    }
  } else if (nameCol) {
    cv->Brush.Color = kGridBack;
    cv->FillRect(TRect(Rect.Left, Rect.Top, X0, Rect.Bottom));
    cv->Brush.Color = (DownCell.Grid == grid && DownCell.Row == ARow) ? kPressed : rowHovered ? kHover : kNameBack;
    cv->FillRect(TRect(X0, Rect.Top, Rect.Right, Rect.Bottom));
  } else if (carryCol) {
    cv->Brush.Color = kNameBack;
    cv->FillRect(Rect);
    if (ColDates[0] <= D) cv->Font.Color = clSilver;
    else if (F.State == u'-') cv->Font.Color = clGray;
  } else {
    TColor back = selected ? kSelected : hover ? kHover : clWhite;
    if (beforeStart || (!main && !selected && !hover) || (main && side == 0 && IsEmptyFolder(F))) back = kNameBack;
    cv->Brush.Color = back;
    cv->FillRect(Rect);
    // An open folder's amounts are its children's sum: grey, but for the cell the user points
    // at or has chosen, which shows the amount in its own colour.
    if (F.State == u'-' && !selected && !hover) cv->Font.Color = clGray;
  }

  // Decoration: the white edge of headings and the first period column, tree marks, the
  // vertical and horizontal lines of ViewLineMode, the selection frame, the last row's line.
  QPainter& p = cv->Painter();
  const bool heading = F.Level == u'0' || F.Level == u'1';
  // A value cell neither selected nor under the mouse; only these take the first column's edge.
  const bool plainValue = !heading && !nameCol && !carryCol && !selected && !hover;
  if (heading && main && (ACol == 0 || ACol == 2)) DrawLine(*cv, clWhite, 1, Rect.Left, Rect.Top, Rect.Left, Rect.Bottom);
  if (plainValue && ((main && ACol == grid->LeftCol() && ACol >= 2) || (!main && ACol == 0)))
    DrawLine(*cv, clSilver, 1, Rect.Left, Rect.Top, Rect.Left, Rect.Bottom);
  if (ViewLineMode == 2 || ViewLineMode == 3) {
    // The column edges part the heading rows; the title band runs through unbroken.
    if (F.Level == u'1' && ((main && ACol > 2) || (!main && ACol > 0)))
      DrawLine(*cv, clWhite, 1, Rect.Left, Rect.Top, Rect.Left, Rect.Bottom);
    else if (!heading && (nameCol || carryCol)) {
      DrawLine(*cv, clWhite, 1, Rect.Left, Rect.Top, Rect.Left, Rect.Bottom);
      DrawLine(*cv, clSilver, 1, Rect.Right - 1, Rect.Top, Rect.Right - 1, Rect.Bottom);
    } else if ((!heading && !nameCol && !carryCol && hover) || (plainValue && !(main && ACol == grid->LeftCol())))
      DrawLine(*cv, clSilver, 1, Rect.Left, Rect.Top, Rect.Left, Rect.Bottom);
  }
  if (ViewLineMode == 1 || ViewLineMode == 3) {
    QString prev;
    int prevIndex = -1;
    if (ARow > 0 && GetRowData(ARow - 1, side, prev, prevIndex) && prev.size() > 1) {
      // Across the whole cell, the name cell's panel left of the tree mark included.
      if (!heading && prev[1] > u'1') DrawDottedHLine(*cv, clSilver, 1, Rect.Left, Rect.Right - 1, Rect.Top);
    }
    QString next;
    int nextIndex = -1;
    if (F.Level == u'1' && GetRowData(ARow + 1, side, next, nextIndex) && next.size() > 1 && next[1] == u'1')
      DrawDottedHLine(*cv, clWhite, 1, Rect.Left, Rect.Right, Rect.Bottom - 1);
  }
  if (selected) {
    // The selection frame, inside the cell (a name cell's from X0): raised, sunken while the
    // mouse is pressed on the cell. A heading's name cell has a thin grey one; another name
    // cell a thin one unless the arrow keys stop on its row.
    const bool down = DownCell.Grid == grid && DownCell.Col == ACol && DownCell.Row == ARow;
    QColor light = Q(clWhite), dark = Q(clGray);
    int width = 2;
    if (nameCol && F.Level == u'1') {
      light = Q(RGBColor(192, 192, 192));
      dark = Q(RGBColor(160, 160, 160));
      width = 1;
    } else if (nameCol && !IsSelectableNameRow(text)) {
      width = 1;
    }
    if (down) std::swap(light, dark);
    const int left = nameCol ? X0 : Rect.Left;
    for (int k = 0; k < width; ++k) {
      p.setPen(light);
      p.drawLine(left + k, Rect.Top + k, Rect.Right - 1 - k, Rect.Top + k);
      p.drawLine(left + k, Rect.Top + k, left + k, Rect.Bottom - 1 - k);
      p.setPen(dark);
      p.drawLine(left + k, Rect.Bottom - 1 - k, Rect.Right - 1 - k, Rect.Bottom - 1 - k);
      p.drawLine(Rect.Right - 1 - k, Rect.Top + k, Rect.Right - 1 - k, Rect.Bottom - 1 - k);
    }
  }
  if (nameCol && F.Level != u'0') {
    QChar mark = F.Kind == u'N' ? QChar(u'N') : F.State;
    // Pressed on the mark: drawn pushed in until the release.
    const bool pushed = DownCell.Grid == grid && DownCell.Col == 0 && DownCell.Row == ARow && pressPos_.x() >= X0 - 18 &&
                        pressPos_.x() <= X0 - 3;
    if (pushed && (mark == u'+' || mark == u'-')) mark = mark == u'+' ? u'*' : u'/';
    DrawTreeMark(*cv, X0, (Rect.Top + Rect.Bottom) / 2, mark,
                 SchemeColors.CheckButtonColor ? SchemeColors.CheckButtonColor : clWhite, clBtnShadow);
  }
  if (ARow == grid->RowCount() - 1 && Rect.Bottom <= grid->ClientHeight())
    DrawLine(*cv, clBlack, 1, nameCol && F.Level > u'1' ? X0 : Rect.Left, Rect.Bottom - 1, Rect.Right, Rect.Bottom - 1);

  // Texts.
  const auto drawRight = [&](const QString& s, int size, TColor color) {
    cv->Font.Size = size;
    cv->Font.Color = color;
    cv->Brush.Style = bsClear;
    TRect r(Rect.Left, Rect.Top, Rect.Right - (s.startsWith(u'(') ? 4 : 2), Rect.Bottom);
    // Whether a text gets the mark is settled by its room in characters, above. The mark, wider
    // than the cell at large fonts, keeps only the "#" marks that fit whole. A text within its
    // room that the cell's pixels still cannot hold (the bracketed opening balance, two
    // characters longer than an amount, at the largest fonts) is drawn a point smaller until it
    // fits: cut at the cell's left edge it would read as another number.
    const bool mark = !s.isEmpty() && s.count(u'#') == s.size();
    if (mark) {
      cv->DrawText(nk::AmountTextInWidth(s, *cv, r.Width()), r, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      return;
    }
    while (cv->Font.Size > 1 && cv->TextWidth(s) > r.Width()) --cv->Font.Size;
    cv->DrawText(s, r, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  };
  if (F.Level == u'0') {
    cv->Brush.Style = bsClear;
    if (nameCol) {
      cv->Font.Style = fsBold;
      TRect r(X0 + 4, Rect.Top, Rect.Right, Rect.Bottom);
      cv->DrawText(F.Name, r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    } else if (carryCol && side == 0) {
      cv->Font.Size = FontSize - 1;
      TRect r(Rect.Left, Rect.Top, Rect.Right - 4, Rect.Bottom);
      cv->DrawText(QStringLiteral("繰越額"), r, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    } else if (!main) {
      cv->Font.Size = FontSize - 1;
      TRect r = Rect;
      cv->DrawText(SummaryTitle(side, kind, TDispUnit(DispUnit)), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      if (grid == AccGridS) {
        // The total arrows: open (a kind before this one is hidden) and close (all but the last).
        const int prevKind = ACol > 0 ? GetTotalColKind(TDispUnit(DispUnit), TotalMode, ACol - 1) : -1;
        if (HasOpenArrow(kind, prevKind, DispUnit == duWeekly))
          p.drawImage(TotalArrowRect(Rect, true).topLeft(), TotalArrowPicture(true));
        if (ACol < grid->ColCount() - 1) p.drawImage(TotalArrowRect(Rect, false).topLeft(), TotalArrowPicture(false));
        if (arrowHover_.Col == ACol) {
          // The arrow under the mouse: a raised frame one pixel round its picture.
          const QRect f = TotalArrowRect(Rect, arrowHover_.Open).adjusted(-1, -1, 1, 1);
          p.setBrush(Qt::NoBrush);
          p.setPen(Q(clWhite));
          p.drawLine(f.topLeft(), f.topRight());
          p.drawLine(f.topLeft(), f.bottomLeft());
          p.setPen(Q(clGray));
          p.drawLine(f.bottomLeft(), f.bottomRight());
          p.drawLine(f.topRight(), f.bottomRight());
        }
      }
    }
    return;
  }
  if (nameCol) {
    QString name = F.Name;
    if (IsEmptyFolder(F)) name = u'(' + name + u')';  // a folder without members, on either side
    const int arrowAt = F.Class == u'M' && F.Kind == u'S' ? int(name.indexOf(QStringLiteral("⇒"))) : -1;
    if (arrowAt >= 0) name[arrowAt] = QChar(0x3000);
    cv->Brush.Style = bsClear;
    cv->Font.Style = F.Level <= u'1' ? TFontStyles(fsBold) : TFontStyles(0);
    if (arrowAt >= 0) {
      // The transfer arrow, drawn in the two character widths the full-width space keeps free.
      const int ax = X0 + 4 + cv->TextWidth(name.left(arrowAt));
      const int ay = (Rect.Top + Rect.Bottom) / 2;
      const int aw = 2 * CharWidth - 2;
      DrawMoveArrow(cv->Painter(), ax + 1, ay, aw);
    }
    if ((F.Class == u'4' || F.Class == u'9') && F.Kind == u'H') cv->Font.Color = clWhite;
    else if (F.TypeCode == QLatin1String("16") || F.TypeCode == QLatin1String("17") || F.TypeCode == QLatin1String("1S"))
      cv->Font.Color = clNavy;
    QString mark = AccSTypeMode == 0 ? QString()
                   : side == 0        ? GetAccTypeMark(F.Code, F.TypeCode)
                                      : GetCatTypeMark(F.Code);
    if (!TypeMarkFits(X0 + 4, Rect.Right - (side == 0 ? 8 : 12) * CharWidth, CharWidth)) mark.clear();
    TRect r(X0 + 4, Rect.Top, Rect.Right - (mark.isEmpty() ? 0 : (side == 0 ? 8 : 12) * CharWidth), Rect.Bottom);
    cv->DrawText(name, r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (!mark.isEmpty()) DrawTypeMark(*cv, Rect, side, F, mark);
    return;
  }

  // Whether a value cell shows a value.
  if (F.Class == u'0' || F.Class == u'5' || F.Kind == u'N' || beforeStart) return;
  if (side == 0) {
    if (IsEmptyFolder(F) || (F.Class == u'4' && F.Kind == u'H')) return;
    if (kind >= 2 && kind <= 4) return;
    if (kind == 5 && F.Class == u'4') return;
  } else {
    if (carryCol || (F.Class == u'9' && F.Kind == u'H')) return;
    if (kind == 5 && F.Class == u'9') return;
  }
  const TColor stateColor = cv->Font.Color;
  const bool coloured = stateColor != clBlack;
  const bool foreign = side == 0 && index < int(accForeign_.size()) && accForeign_[std::size_t(index)];
  const int actualCol = kind >= 3 && DispUnit == duWeekly ? ColSize + 2 : ColSize + 1;
  const auto colourFor = [&](int k, Currency v, bool afterToday) {
    return coloured ? stateColor : ValueTextColor(side, F, k, v, foreign, afterToday, MinusColor);
  };

  if (carryCol) {
    if (ColDates[0] > D) {
      const Currency v = ShownValue(F, GetAccViewValue(index, 0));
      drawRight(ViewAmountText(v, true, FldLength), FontSize, colourFor(-1, v, false));
    } else if (D < ColDates[std::size_t(ColSize)]) {
      // An account that starts inside the shown periods carries nothing in: its opening balance.
      const Currency opening = std::size_t(index) < AccStartValues.size() ? AccStartValues[std::size_t(index)] : Currency();
      const Currency v = ShownValue(F, opening);
      const QString t = v.IsZero() ? QStringLiteral(" -- ") : u'(' + ViewAmountText(v, true, FldLength) + u')';
      drawRight(t.size() > FldLength + 2 ? nk::AmountOverflowText() : t, FontSize - 1, heading ? clGray : clSilver);
    }
    return;
  }
  if (main) {
    const Currency stored = side == 0 ? GetAccViewValue(index, period) : GetCatViewValue(index, period);
    const Currency v = ShownValue(F, stored);
    const bool afterToday = ColDates[std::size_t(period - 1)] > nk::Today();
    drawRight(ViewAmountText(v, side == 0, FldLength), FontSize, colourFor(-1, v, afterToday));
    return;
  }
  const auto kindValue = [&](int k, int row, int rowSide) {
    const int col = ColSize + 1 + (k == 1 ? 1 : 0);
    return rowSide == 0 ? GetAccViewValue(row, col) : GetCatViewValue(row, col);
  };
  const auto kindSum = [&](int row, int rowSide) {
    return rowSide == 0 ? GetAccViewSum(row, ColSize + 1) : GetCatViewSum(row, ColSize + 1);
  };
  switch (kind) {
    case 0:
    case 1: {
      const Currency v = ShownValue(F, kindValue(kind, index, side));
      drawRight(ViewAmountText(v, side == 0, FldLength), FontSize, colourFor(kind, v, false));
      return;
    }
    case 2: {
      const Currency v = ShownValue(F, GetBudViewValue(index, ColSize + 1));
      drawRight(ViewAmountText(v, false, FldLength), FontSize, colourFor(2, v, false));
      return;
    }
    case 3:
    case 4: {
      const Currency budget = ShownValue(F, GetBudViewValue(index, ColSize + 1));
      if (budget.IsZero()) return;
      // Worked from the exact sums: a difference that fits is shown also where a sum does not.
      const TViewSum actualSum = GetCatViewSum(index, actualCol), budgetSum = GetBudViewSum(index, ColSize + 1);
      const TViewSum diffSum = IsNegatedRow(F) ? budgetSum - actualSum : actualSum - budgetSum;
      if (actualSum.Lost || budgetSum.Lost || (kind == 3 && diffSum.Beyond())) {
        drawRight(kind == 3 ? nk::AmountOverflowText() : PercentOverflowText(), FontSize, colourFor(kind, Currency(), false));
        return;
      }
      if (kind == 3) {
        const Currency diff = diffSum.Shown();
        QString t = FormatValueZero(QString(), uint8_t(BaseMTypeDecimals), 0, diff.ToExtended(), QStringLiteral("n"), QString());
        if (t.size() > FldLength) t = nk::AmountOverflowText();
        drawRight(t, FontSize, colourFor(3, diff, false));
      } else {
        const long double pct = actualSum.Sum.ToExtended() / budgetSum.Sum.ToExtended() * 100.0L;
        drawRight(ViewPercentText(pct, true), FontSize, colourFor(4, Currency::FromDouble(pct), false));
      }
      return;
    }
    default: {
      const int head = GetSectionHeadRow(ARow, side == 0 ? std::span<const Integer>(AccHeadRowList) : std::span<const Integer>(CatHeadRowList),
                                         side == 0 ? AccSectionCount : CatSectionCount);
      QString headText;
      int headIndex = -1;
      GetRowData(head, side, headText, headIndex);
      // Worked from the exact sums: a share of sums beyond the range is still a true share.
      const TViewSum total = headIndex >= 0 ? kindSum(headIndex, side) : TViewSum();
      const TViewSum own = kindSum(index, side);
      if (own.Lost || total.Lost) {
        drawRight(PercentOverflowText(), FontSize, colourFor(5, Currency(), false));
        return;
      }
      const long double pct = total.Sum.raw == 0 ? 0.0L : own.Sum.ToExtended() / total.Sum.ToExtended() * 100.0L;
      drawRight(ViewPercentText(pct, side == 0), FontSize, colourFor(5, Currency::FromDouble(pct), false));
      return;
    }
  }
}

// --- Date header ------------------------------------------------------------------------------

bool TBaseViewFrame::PeriodColumnCut(int Right) const {
  return Right > AccGrid->viewport()->width() - NameColShown;
}

void TBaseViewFrame::DatePaintBoxPaint(QPainter& P) {
  if (!Active() || ValueColWidth <= 0) return;
  TCanvas cv(&P);
  cv.Brush.Color = SchemeColors.ButtonFaceLight ? SchemeColors.ButtonFaceLight : clBtnFace;
  cv.FillRect(TRect(0, 0, DatePaintBox->width(), DatePaintBox->height()));
  cv.Font.Name = GridFontName;
  const int left = AccGrid->LeftCol();
  const TDateTime today = nk::Today();
  const int boxW = DatePaintBox->width();
  const int titleH = DatePaintBox->height();
  const auto text = [&](const QString& s, TRect r, unsigned flags, int size, TFontStyles style, TColor color) {
    cv.Font.Size = size;
    cv.Font.Style = style;
    cv.Font.Color = color;
    cv.Brush.Style = bsClear;
    cv.DrawText(s, r, flags | DT_SINGLELINE | DT_NOPREFIX);
  };
  for (int i = 0;; ++i) {
    const int x = i * ValueColWidth;
    const int k = i + left - 2;
    if (x >= boxW || k >= ColSize || k < 0) break;
    if (PeriodColumnCut(x + ValueColWidth)) break;
    const TDateTime d = ColDates[std::size_t(k)];
    int y = 0, m = 0, day = 0;
    nk::DecodeDate(d, y, m, day);
    const TRect col(x, 0, x + ValueColWidth, titleH);
    int yearRight = -1;  // the right end of a year label at the column's top
    if (DispUnit == duMonthly || DispUnit == duWeekly) {
      const int wd = nk::DayOfWeek(d);
      TColor c = clBlack;
      if (!GetHolidayName(d).isEmpty() || wd == 1) c = clRed;
      else if (wd == 7) c = clBlue;
      text(QString::number(day), TRect(x, CharHeight, x + ValueColWidth, 2 * CharHeight), DT_CENTER | DT_VCENTER, FontSize, fsBold, c);
      text(WeekDayName(d), TRect(x, 2 * CharHeight, x + ValueColWidth, 3 * CharHeight), DT_CENTER | DT_VCENTER, FontSize, fsBold, c);
      if (RokuyoMode == 1) {
        const int ry = int(CharHeight * 3.4);
        text(GetRokuyo(d), TRect(x, ry, x + ValueColWidth, ry + CharHeight), DT_CENTER | DT_VCENTER, FontSize - 2, fsBold, c);
      }
      if (i == 0 || (m == 1 && day == 1)) {
        text(QString::number(y), TRect(x + 6, 0, x + ValueColWidth, CharHeight), DT_LEFT | DT_VCENTER, FontSize - 1, 0, clBlack);
        yearRight = x + 6 + cv.TextWidth(QString::number(y));
      }
      if (i == 0 || day == 1)
        text(QStringLiteral("%1月").arg(m), TRect(x + 6, CharHeight, x + 6 + 4 * CharWidth + 4, 2 * CharHeight), DT_LEFT | DT_VCENTER,
             FontSize - 1, 0, clBlack);
      // The diary mark, the written one when the day has a diary title; none on a day the program
      // does not hold (the week round 1980/01/01 or 2099/12/31).
      if (nk::IsHeldDay(d)) {
        P.drawImage(x + ValueColWidth - 22, 8, DiaryMarkPicture(!DiaryTitles[std::size_t(k)].isEmpty()));
        if (k == diaryHover_) {
          // The button under the mouse: a 3-D frame, sunken while pressed.
          const QRect b(ValueColWidth * (i + 1) - 24, 4, 20, 24);
          const QColor light = DiaryBtnDown ? Q(clGray) : Q(clWhite), dark = DiaryBtnDown ? Q(clWhite) : Q(clGray);
          P.setBrush(Qt::NoBrush);
          P.setPen(light);
          P.drawLine(b.topLeft(), b.topRight());
          P.drawLine(b.topLeft(), b.bottomLeft());
          P.setPen(dark);
          P.drawLine(b.bottomLeft(), b.bottomRight());
          P.drawLine(b.topRight(), b.bottomRight());
        }
      }
    } else if (DispUnit == duYearly) {
      const QString label = GetMonthName(d);
      const int mm = label.mid(5, 2).toInt();
      text(QStringLiteral("%1月").arg(mm), TRect(x, titleH / 2 - CharHeight / 2 + 2, x + ValueColWidth, titleH / 2 + CharHeight / 2 + 2),
           DT_CENTER | DT_VCENTER, FontSize, fsBold, clBlack);
      if (i == 0 || mm == 1) {
        const QString year = QStringLiteral("%1年").arg(label.mid(2, 2));
        text(year, TRect(x + 6, 0, x + ValueColWidth, CharHeight), DT_LEFT | DT_VCENTER, FontSize - 1, 0, clBlack);
        yearRight = x + 6 + cv.TextWidth(year);
      }
    } else if (DispUnit == duQuarter || DispUnit == duHalfYear) {
      const int span = DispUnit == duQuarter ? 2 : 5;
      const int m1 = GetMonthName(d).mid(5, 2).toInt();
      const int m2 = (m1 - 1 + span) % 12 + 1;
      text(QStringLiteral("%1月～%2月").arg(m1).arg(m2), TRect(x, CharHeight, x + ValueColWidth, 3 * CharHeight), DT_CENTER | DT_VCENTER,
           FontSize, fsBold, clBlack);
      if (i == 0 || m1 == StartMonthOfYear) {
        const QString year = QStringLiteral("%1年度").arg(GetYearName(d).right(2));
        text(year, TRect(x + 6, 0, x + 6 + 6 * CharWidth + 6, CharHeight), DT_LEFT | DT_VCENTER, FontSize - 1, 0, clBlack);
        yearRight = std::min(x + 6 + cv.TextWidth(year), x + 6 + 6 * CharWidth + 6);
      }
    } else {
      text(QStringLiteral("%1年度").arg(GetYearName(d).right(2)), col, DT_CENTER | DT_VCENTER, FontSize, fsBold, clBlack);
    }
    if (ViewLineMode == 2 || ViewLineMode == 3) {
      DrawLine(cv, clWhite, 1, x, 0, x, titleH);
      DrawLine(cv, clWhite, 1, x + ValueColWidth, 0, x + ValueColWidth, titleH);
    }
    if (d <= today && today < ColDates[std::size_t(k) + 1]) {
      // Today: a fuchsia triangle pointing down over the column.
      const int w = 2 * CharWidth - 4;
      const int cx = TodayMarkCentre(x + ValueColWidth / 2, w / 2, yearRight, x + ValueColWidth);
      QPolygon tri;
      tri << QPoint(cx - w / 2, 2) << QPoint(cx + w / 2, 2) << QPoint(cx, std::max(CharHeight - 6, 4));
      P.setPen(Q(clFuchsia));
      P.setBrush(Q(clFuchsia));
      P.drawPolygon(tri);
    }
  }
  // The period column under the mouse in AccGrid or CatGrid.
  const QRect mark = CurCell.Grid != nullptr ? DateColumnMark(CurCell.Grid, CurCell.Col) : QRect();
  if (!mark.isEmpty()) P.fillRect(mark, Q(kHover));
}

// --- Balance graph ----------------------------------------------------------------------------

namespace {
int MonthsPerColumn(int unit) { return unit == duQuarter ? 3 : unit == duHalfYear ? 6 : 12; }
}  // namespace

void TBaseViewFrame::AccGraphPaintBoxPaint(QPainter& P) {
  if (!AccGraphMode || ValueColWidth <= 0) return;
  const int w = AccGraphPaintBox->width(), h = AccGraphPaintBox->height();
  P.fillRect(0, 0, w, h, Qt::white);
  P.setPen(Q(kGraphGrey));
  P.drawLine(0, 0, w, 0);
  const int half = h / 2;
  P.drawLine(0, half, w, half);
  const int left = AccGrid->LeftCol();
  const int visible = std::max(0, std::min(w / ValueColWidth + 1, ColSize - (left - 2)));
  for (int i = 0; i <= visible; ++i) P.drawLine(i * ValueColWidth, 0, i * ValueColWidth, h);
  if (AccGraphCarryMax <= Currency() || visible <= 0) return;
  const bool dayPoints = DispUnit == duMonthly || DispUnit == duWeekly || DispUnit == duYearly;
  int p0 = 0, n = 0;
  if (dayPoints) {
    const int first = left - 2, last = std::min(first + visible, ColSize);
    p0 = int(std::lround(ColDates[std::size_t(first)] - ColDates[0]));
    n = int(std::lround(ColDates[std::size_t(last)] - ColDates[std::size_t(first)]));
  } else {
    p0 = (left - 2) * MonthsPerColumn(DispUnit);
    n = visible * MonthsPerColumn(DispUnit);
  }
  if (n <= 0) return;
  const long double scale = AccGraphCarryMax.ToExtended();
  const auto pointY = [&](int i) {
    const long double v = GetAccGraphValue(0, p0 + i).ToExtended();
    return int(std::lround(half - v * half / scale));
  };
  const bool steps = DispUnit == duMonthly || DispUnit == duWeekly;
  int px = 0, py = pointY(0);
  for (int i = 1; i <= n; ++i) {
    const int x = int(std::lround(double(i) * ValueColWidth * visible / n));
    const int y = pointY(i);
    const bool negative = GetAccGraphValue(0, p0 + i) < Currency();
    P.setPen(QPen(negative ? Q(clFuchsia) : Q(clBlack), 2));
    if (steps) {
      P.drawLine(px, y, x, y);
      if (py != y) P.drawLine(px, py, px, y);
    } else {
      P.drawLine(px, py, x, y);
    }
    px = x;
    py = y;
  }
}

TDateTime TBaseViewFrame::GraphPosToDate(int X) const {
  if (ValueColWidth <= 0) return 0;
  const int off = AccGrid->LeftCol() - 2;
  const long double pos = (long double)(X + ValueColWidth * off) / ValueColWidth;
  if (DispUnit == duMonthly || DispUnit == duWeekly) return ColDates[0] + std::trunc(pos);
  const int g = std::clamp(int(pos), 0, ColSize - 1);
  if (DispUnit == duYearly) {
    // Within the fiscal month by the position in its column: the month's own length, from its
    // first day as the fiscal-month routine gives it (so a start day of 31 loses no month).
    const TDateTime start = ColDates[std::size_t(g)], end = ColDates[std::size_t(g) + 1];
    return start + std::floor((pos - g) * (end - start));
  }
  const int months = MonthsPerColumn(DispUnit);
  const int m = int(std::floor(pos * months));
  return FiscalMonthAfter(ColDates[0], m);
}

QString TBaseViewFrame::GraphTipText(TDateTime Date) const {
  int y = 0, m = 0, d = 0;
  nk::DecodeDate(Date, y, m, d);
  int point = 0;
  if (DispUnit == duMonthly || DispUnit == duWeekly || DispUnit == duYearly)
    point = int(std::floor(Date - ColDates[0])) + 1;
  else
    // Fiscal months from the first column's month, by the columns' own month rule (start day 31
    // included), never by "a day below the start day belongs to the month before".
    point = std::max(FiscalMonthsBetween(ColDates[0], Date), -1) + 1;
  const Currency v = GetAccGraphValue(0, point);
  // The box does not grow: a balance wider than the room beside the date shows the marks.
  const QString day = QStringLiteral("%1月%2日 ").arg(m).arg(d);
  const QFontMetrics metrics(nk::GraphTipBox::Font());
  return day + nk::AmountTextInWidth(ViewAmountText(v, true, 99), metrics, nk::GraphTipBox::kWidth - metrics.horizontalAdvance(day));
}
