// Drawing of the money-viewer report: the period titles and the cells, one routine each for the
// screen (Control null) and the printed page (Control the print layout's control).
#include <QPainter>

#include <algorithm>

#include "controls/CompoEsControls.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueNames.h"
#include "data/Periods.h"
#include "print/PagePanels.h"
#include "print/Printer.h"
#include "reports/frame/ReportLayout.h"
#include "reports/views/Report30.h"
#include "store/FuncsDate.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"

namespace nk::repo {

namespace {

const QString kGothic = QStringLiteral("ＭＳ ゴシック");
constexpr TColor kBandColor = 0x02E0E0E0;    // title band, level '1' rows
constexpr TColor kShadeColor = 0x02F8F8F8;   // cells before the start, total cells
constexpr TColor kHotColor = 0x02F0FFF0;     // the drillable cell under the mouse
// DT_NOPREFIX keeps an "&" in a name as a character instead of an underline mark, and DT_VCENTER
// takes effect only together with DT_SINGLELINE.
constexpr unsigned kLine = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;

QChar Ch(const QString& s, int i) { return i >= 0 && i < s.size() ? s[i] : QChar(); }
// Fields count from 1, while section counts from 0; field 2 is the name.
QString Field(const QString& Row, int n) { return Row.section(QLatin1Char('\t'), n - 1, n - 1); }

void SetFont(TCanvas& C, int Size, bool Bold, TColor Color) {
  C.Font.Name = kGothic;
  // Callers pass sizes reduced by one or two points, so a very small base size could otherwise
  // reach zero or less.
  C.Font.Size = std::max(1, Size);
  C.Font.Style = Bold ? TFontStyles{fsBold} : TFontStyles{0};
  C.Font.Color = Color;
}

void Text(TCanvas& C, const QString& S, const TRect& R, unsigned Flags, const QWidget* Control) {
  if (S.isEmpty()) return;
  // With a solid brush the text could paint its own background over the cell's fill.
  C.Brush.Style = bsClear;
  PageDrawText(C, S, R, Flags, Control);
  C.Brush.Style = bsSolid;
}

void Fill(TCanvas& C, const TRect& R, TColor Color, const QWidget* Control) {
  C.Brush.Style = bsSolid;
  C.Brush.Color = Color;
  C.FillRect(PageRect(R, Control));
}

// Values that are bad without carrying a minus sign, such as an overspent budget, are coloured
// only when the user's minus colour is red.
bool RedIsMinus() { return MinusColor == clRed; }

// Income or expense side of a category row (class '6'/'7', or '9' with that sub-kind).
QChar CategorySide(const QString& Row) {
  const QChar cls = Ch(Row, 2);
  if (cls == u'6' || cls == u'7') return cls;
  if (cls == u'9') return Ch(Row, 4);
  // A null side matches neither '6' nor '7', so such rows are left out of the difference
  // colouring.
  return QChar();
}

}  // namespace

// ---- Title strip -------------------------------------------------------------------------------

void TReport30Form::DrawHeader(const QWidget* PaintBox, TCanvas& C, const QWidget* Control) {
  const bool screen = Control == nullptr;
  // The stored split positions of the printed page include the header panel's offset, which is
  // taken off; the splitters on the screen need no such shift.
  const int dx = screen ? 0 : HeaderPanel->x();
  const auto pos = [&](int i) {
    if (i < 0 || i >= SplitCount) return 0;
    return (screen ? Splitter[i]->x() + 3 : SplitPosition[i]) - dx;
  };
  const int h = PaintBox->height();
  Fill(C, TRect(0, 0, PaintBox->width(), h), clWhite, Control);
  // The band ends at split SplitCount - 3, which with fewer than four splits would lie before its
  // start at split 1. The white fill comes first, so old titles are gone even when nothing more is
  // drawn.
  if (SplitCount < 4 || PageCount <= 0) return;
  Fill(C, TRect(pos(1), 0, pos(SplitCount - 3), h), kBandColor, Control);
  const int unit = Table.DispUnit();
  const bool vRules = (ViewLineMode & 2) != 0;
  int labelCol = -1;
  int lastRight = -1;
  for (int q = 0; q < EndCol - StartCol; ++q) {
    const int u = StartCol + q;
    // Columns 0 and 1, the name and the carried balance, have no period title. The totals follow
    // the periods, so the first column that is not a period ends the loop.
    if (u <= 1) continue;
    if (!Table.IsPeriodColumn(u)) break;
    // The first period column of the page carries the year: on a later column page that is its
    // first grid column, so the periods left of the third column are not shown without a year.
    if (labelCol < 0) labelCol = q;
    const bool label = q == labelCol;
    // Column 2 shows the period that starts at boundary PeriodIndex1; with PeriodIndex1 4, column
    // 5 shows date 7.
    const TDateTime d = Table.Amounts.Date(Table.PeriodIndex1 + u - 2);
    // Grid column q lies between splits q + 1 and q + 2.
    const int x1 = pos(q + 1), x2 = pos(q + 2);
    const TRect col(x1, 0, x2, h);
    int y = 0, m = 0, day = 0;
    DecodeDate(d, y, m, day);
    if (unit == 1 || unit == 2) {
      const int wd = DayOfWeek(d);
      TColor colour = clBlack;
      // DayOfWeek gives 1 for Sunday and 7 for Saturday. The holiday test comes first, so a
      // holiday that falls on a Saturday is red, not blue.
      if (!GetHolidayName(d).isEmpty() || wd == 1) colour = clRed;
      else if (wd == 7) colour = clBlue;
      SetFont(C, GFontSize, true, colour);
      Text(C, QString::number(day), TRect(x1, ChrHeight, x2, 2 * ChrHeight), DT_CENTER | kLine, Control);
      Text(C, WeekDayName(d), TRect(x1, 2 * ChrHeight, x2, 3 * ChrHeight), DT_CENTER | kLine, Control);
      if (RokuyoMode == 1) {
        SetFont(C, GFontSize - 2, true, colour);
        // The product is cut to whole pixels: a ChrHeight of 12 gives 40.
        const int top = static_cast<int>(3.4 * ChrHeight);
        Text(C, GetRokuyo(d), TRect(x1, top, x2, top + ChrHeight), DT_CENTER | kLine, Control);
      }
      SetFont(C, GFontSize - 1, false, clBlack);
      // The label is kept inside its column: with ChrWidth 8 it may take 38 pixels from x1, or
      // less when the column is narrower.
      const int boxRight = std::min(x2, x1 + 2 + 4 * ChrWidth + 4);
      // After the first titled column the year returns on 1 January and the month on each 1st, so
      // the narrow day columns do not repeat them.
      if (label || (m == 1 && day == 1))
        Text(C, QString::number(y), TRect(x1 + 2, 0, boxRight, ChrHeight), DT_LEFT | kLine, Control);
      if (label || day == 1)
        Text(C, QStringLiteral("%1月").arg(m), TRect(x1 + 2, ChrHeight, boxRight, 2 * ChrHeight), DT_LEFT | kLine,
             Control);
    } else {
      const QStringList t = PeriodHeadingTexts(unit, d, false);
      SetFont(C, GFontSize, true, clBlack);
      const int top = (h - ChrHeight) / 2 + 2;
      if (unit == 3) {
        Text(C, t.value(1), TRect(x1, top, x2, top + ChrHeight), DT_CENTER | kLine, Control);
        if (label || GetMonthName(d).mid(5, 2).toInt() == 1) {
          SetFont(C, GFontSize - 1, false, clBlack);
          // The year of the accounting month, as its month label (not the fiscal year).
          Text(C, GetMonthName(d).mid(2, 2) + QStringLiteral("年"), TRect(x1 + 2, 0, x2, ChrHeight), DT_LEFT | kLine,
               Control);
        }
      } else if (unit == 4 || unit == 5) {
        const int lm = GetMonthName(d).mid(5, 2).toInt();
        // The last month wraps past December: a quarter from month 11 gives (10 + 2) % 12 + 1 = 1,
        // a half year from month 4 gives 9.
        const int last = (lm - 1 + (unit == 4 ? 2 : 5)) % 12 + 1;
        Text(C, QStringLiteral("%1月～%2月").arg(lm).arg(last), TRect(x1, top, x2, top + ChrHeight), DT_CENTER | kLine,
             Control);
        // The fiscal year opens with the accounting month StartMonthOfYear, which a period whose
        // months start after the 1st begins in the calendar month before.
        if (label || lm == StartMonthOfYear) {
          SetFont(C, GFontSize - 1, false, clBlack);
          Text(C, GetYearName(d).mid(2) + QStringLiteral("年度"),
               TRect(x1 + 2, 0, std::min(x2, x1 + 2 + 6 * ChrWidth + 6), ChrHeight), DT_CENTER | kLine, Control);
        }
      } else {
        Text(C, GetYearName(d).mid(2) + QStringLiteral("年度"), TRect(x1, top, x2, top + ChrHeight),
             DT_CENTER | kLine, Control);
      }
    }
    if (vRules) PageLine(C, clWhite, 1, x1 - 1, 0, x1 - 1, h, Control);
    // Each column rules its left edge, so the right edge of the last one is still open after the
    // loop. A value of -1 means the page has no period column and needs no closing rule.
    lastRight = x2;
  }
  if (vRules && lastRight >= 0) PageLine(C, clWhite, 1, lastRight - 1, 0, lastRight - 1, h, Control);
  if (vRules) {
    // Drawn after the white rules, so that the silver frame wins where two of them share a pixel
    // column.
    PageLine(C, clSilver, 1, pos(1), 0, pos(1), h, Control);
    PageLine(C, clSilver, 1, pos(SplitCount - 3) - 1, 0, pos(SplitCount - 3) - 1, h, Control);
  }
  if ((ViewLineMode & 1) != 0) PageLine(C, clSilver, 1, pos(1), 0, pos(SplitCount - 3), 0, Control);
}

// ---- Cells -------------------------------------------------------------------------------------

void TReport30Form::RuleCell(TCanvas& C, const TRect& R, int ACol, int ARow, const QString& Row, TColor LineColor,
                             const QWidget* Control) {
  const QChar level = Ch(Row, 1);
  const bool band = level == u'0' || level == u'1';
  const int u = LogicalColumn(ACol);
  const int lastCol = EndCol - StartCol - 1;
  // ViewLineMode is a set of bits: 2 asks for the vertical rules, 1 for the horizontal ones.
  if ((ViewLineMode & 2) != 0) {
    // Cells normally rule their right side only. The left side is added where a block begins: at
    // the page's first column, the first period and the first total.
    if (ACol == 0 || u == 2 || u == Table.ColSizeG() + 2) PageLine(C, clSilver, 1, R.Left, R.Top, R.Left, R.Bottom, Control);
    // Inside a title or band row the rule takes the row's own line colour; only the last column
    // closes in silver.
    const TColor right = ACol == lastCol || !band ? clSilver : LineColor;
    PageLine(C, right, 1, R.Right - 1, R.Top, R.Right - 1, R.Bottom, Control);
  }
  if ((ViewLineMode & 1) != 0 && level != u'0')
    PageLine(C, LineColor, 1, R.Left, R.Bottom - 1, R.Right, R.Bottom - 1, Control);
  // The top edge of the page does not depend on ViewLineMode, and neither does the black line that
  // closes each list.
  if (ARow == 0) PageLine(C, clSilver, 1, R.Left, R.Top, R.Right, R.Top, Control);
  const int rows = static_cast<int>(ValueList.size());
  const bool lastRow = ARow == rows - 1;
  const bool beforeSeparator = ARow + 1 < rows && ValueList[static_cast<std::size_t>(ARow + 1)].ListIndex < 0;
  // Drawn last, so that it covers the thin bottom rule on the same pixels.
  if (lastRow || beforeSeparator) PageLine(C, clBlack, 1, R.Left, R.Bottom - 1, R.Right, R.Bottom - 1, Control);
}

void TReport30Form::DrawNameCell(TCanvas& C, const TRect& Span, const TRect& Cell, const QString& Row, int ARow,
                                 bool IsCategory, const QWidget* Control) {
  const bool screen = Control == nullptr;
  const QChar state = Ch(Row, 0), level = Ch(Row, 1), cls = Ch(Row, 2), kind = Ch(Row, 3);
  // The same indent as in DetailGridMouseUp, so the mark is drawn just where a click on it is
  // recognised.
  const int indent = LevelIndent(level, ChrWidth, 0);
  // The tree mark (a leaf's a dot), pressed while the press that may swap it is held. A title
  // row ('0') has no indent: its mark would cover the title's first character and could not be
  // pressed (its place lies left of the cell), so it has none.
  if (level != u'0') {
    // The printed page shows the plain state, since a press exists only on the screen.
    const QChar mark = screen ? PressedMark(state, ARow, Span.Left + indent) : state;
    DrawMarker(C, Span.Left + indent, (Span.Top + Span.Bottom) / 2, mark, clSilver, Control);
  }
  QString name = Field(Row, 2);
  // Only rows without a tree mark get the brackets; an opened or closed group of the same kind
  // keeps its bare name.
  if (state != u'+' && state != u'-' && (kind == u'F' || kind == u'I')) name = u'(' + name + u')';
  const bool transfer = cls == u'M' && kind == u'S';
  const int arrowAt = transfer ? name.indexOf(QStringLiteral("⇒")) : -1;
  // The full-width space holds the arrow's place, so the rest of the name does not move. The name
  // is changed before it is drawn, and arrowAt then gives the position for the drawn arrow.
  if (arrowAt >= 0) name[arrowAt] = QChar(0x3000);
  TColor colour = clBlack;
  // Calculation headings stay black: white would be unreadable on the light grey of their level.
  const QString type = Field(Row, 4);
  if (type == u"16" || type == u"17" || type == u"1S") colour = clNavy;
  const bool bold = level == u'0' || level == u'1';
  SetFont(C, GFontSize, bold, colour);
  TRect r = Span;
  r.Left += indent + 4;
  const bool marks = AccSTypeMode != 0;
  // The name gives up room on the right for the type mark drawn at the end. If nothing is left in
  // a narrow column, the name is skipped but the mark is still drawn.
  if (marks) r.Right = Span.Right - (IsCategory ? 12 : 8) * ChrWidth;
  if (r.Right > r.Left) {
    QPainter* clip = nullptr;
    if (screen) {
      // Span may be wider than the cell being painted, as a category name covers two columns; the
      // clip keeps the text out of the neighbouring cell.
      clip = &C.Painter();
      clip->save();
      clip->setClipRect(QRect(Cell.Left, Cell.Top, Cell.Right - Cell.Left, Cell.Bottom - Cell.Top));
    }
    Text(C, name, r, DT_LEFT | kLine, Control);
    if (arrowAt >= 0) {
      // The transfer arrow drawn where the name's "⇒" stood, centred in two character widths.
      const int x = r.Left + TextWidthIn(name.left(arrowAt), kGothic, GFontSize, bold ? TFontStyles{fsBold} : TFontStyles{0});
      const int y = (r.Top + r.Bottom) / 2;
      // With ChrWidth 8 the arrow is 12 pixels wide and starts 2 pixels into the 16-pixel gap; it
      // does not shrink below 6.
      const int w = std::max(6, 2 * ChrWidth - 4);
      const int x0 = x + (2 * ChrWidth - w) / 2;
      PageLine(C, clTeal, 1, x0, y - 2, x0 + w - 4, y - 2, Control);
      PageLine(C, clTeal, 1, x0, y + 2, x0 + w - 4, y + 2, Control);
      PageLine(C, clTeal, 1, x0 + w - 6, y - 5, x0 + w - 1, y, Control);
      PageLine(C, clTeal, 1, x0 + w - 6, y + 5, x0 + w - 1, y, Control);
    }
    if (clip != nullptr) clip->restore();
  }
  if (!marks) return;
  const QString code = Row.mid(2, 8);
  const QString mark = IsCategory ? GetCatTypeMark(code) : GetAccTypeMark(code, type);
  if (mark.isEmpty()) return;
  const TTypeMarkBox box = TypeMarkBox(IsCategory ? 14 : 8, ChrWidth, GFontSize);
  TColor markColour = clBlack;
  const bool open = state == u'-';
  // The mark is grey for opened groups of kinds 'F' and 'I' and opened 'S' groups of class '9';
  // for kind 'A' in classes '4' and '9' the state does not matter.
  if ((open && (kind == u'F' || kind == u'I')) || (open && cls == u'9' && kind == u'S') ||
      ((cls == u'4' || cls == u'9') && kind == u'A'))
    markColour = clGrayText;
  SetFont(C, box.FontSize, false, markColour);
  Text(C, mark, TRect(Span.Right - box.Width, Span.Top, Span.Right, Span.Bottom), DT_CENTER | kLine, Control);
}

void TReport30Form::DrawValueCell(TCanvas& C, const TRect& R, const TViewRowRef& Ref, const QString& Row, int u,
                                  int ACol, int ARow, const QWidget* Control) {
  const bool screen = Control == nullptr;
  const bool hot = screen && ACol == GridCol && ARow == GridRow;
  // The fill starts one pixel lower, which leaves a rule along the cell's top edge visible.
  if (hot) Fill(C, TRect(R.Left, R.Top + 1, R.Right, R.Bottom), kHotColor, Control);
  bool bracketed = false;
  QString text = Table.ValueText(Ref.IsCategory, Ref.ListIndex, u, false, &bracketed);
  const bool total = Table.IsTotalColumn(u);
  const TTotalType kind = total ? Table.KindOfColumn(u) : ttActTotal;
  const bool ratio = total && (kind == ttBudRatio || kind == ttActRatio);
  int chars = ReportLayout.FieldLength[ratio ? 3 : 2];
  // Two more characters for the brackets, or a full-width amount would no longer fit once
  // bracketed.
  if (bracketed) chars += 2;
  text = FitValueText(text, chars, ratio);
  TColor colour = clBlack;
  int size = GFontSize;
  const QChar level = Ch(Row, 1);
  if (bracketed) {
    size = GFontSize - 1;
    // Silver would hardly show on the grey band of level '1', so those rows take the darker grey.
    colour = level == u'1' ? clGrayText : clSilver;
  }
  const bool negative = text.startsWith(u'-');
  // A bracketed amount already has its grey and keeps it; none of the rules below apply to it.
  if (colour == clBlack) {
    const QChar side = CategorySide(Row);
    if (Ref.IsCategory && total) {
      if (kind == ttBudTotal) {
        colour = clMaroon;
      } else if (kind == ttBalance) {
        // The sign means opposite things on the two sides: -500 is bad for side '6', 500 for side
        // '7'. Zero and an empty text are never bad.
        const bool bad = (side == u'6' && negative) || (side == u'7' && !negative && !text.isEmpty() && text != u"0");
        if (bad && RedIsMinus()) colour = MinusColor;
      } else if (kind == ttBudRatio) {
        // By the row's own class: a calculation category is never red for its ratio.
        const QChar cls = Ch(Row, 2);
        const double pct = text.toDouble();
        if (((cls == u'6' && pct < 100) || (cls == u'7' && pct > 100)) && RedIsMinus() && !text.startsWith(u'#'))
          colour = MinusColor;
      } else if (negative) {
        colour = MinusColor;
      }
    } else if (negative) {
      colour = MinusColor;
    } else if (!Ref.IsCategory && u >= 1) {
      const QString code = Row.mid(2, 8);
      // A row with '5' at this place asks by its third field, the others by their code. The lambda
      // is there because GetBrandMType returns its answer through a parameter.
      const QString mtype = Ch(Row, 4) == u'5' ? [&] {
        QString m;
        GetBrandMType(Field(Row, 3), m);
        return m;
      }()
                                               : GetAccMType(code);
      if (!IsBaseMType(mtype)) colour = clTeal;
    }
    // A period that starts after today is blue, but only if no earlier rule has coloured the
    // amount.
    if (colour == clBlack && Table.IsPeriodColumn(u) && Table.Amounts.Date(Table.PeriodOfColumn(u) - 1) > nk::Today())
      colour = clBlue;
    // Last on purpose: an opened group is grey even when its amount is negative or lies in the
    // future.
    if (Ch(Row, 0) == u'-') colour = clGrayText;
  }
  SetFont(C, size, false, colour);
  TRect t = R;
  // A text that opens with a bracket stands 8 pixels from the right edge, others 4.
  t.Right -= text.startsWith(u'(') ? 8 : 4;
  C.Brush.Style = bsClear;
  PageDrawAmount(C, text, t, DT_RIGHT | kLine, Control);
  C.Brush.Style = bsSolid;
  if (hot) {
    // The two edge colours change places while the button is down, which makes the cell look
    // pressed.
    PageEdgeFrame(C, GridBtnOn ? clGray : clWhite, GridBtnOn ? clWhite : clGray, R, Control);
  }
}

void TReport30Form::DrawDetail(TDrawGrid* Grid, TCanvas& C, int ACol, int ARow, const TRect& PRect,
                               const QWidget* Control) {
  C.Font.Assign(Grid->font());
  C.Font.Color = clBlack;
  // Cleared before the early returns, so the blank row between the lists and cells past the last
  // row come out white.
  Fill(C, PRect, clWhite, Control);
  if (ARow < 0 || ARow >= static_cast<int>(ValueList.size())) return;
  const TViewRowRef ref = ValueList[static_cast<std::size_t>(ARow)];
  if (ref.ListIndex < 0) return;
  const QStringList& rows = TMoneyViewTable::Rows(ref.IsCategory);
  if (ref.ListIndex >= rows.size()) return;
  const QString& row = rows[ref.ListIndex];
  int u = LogicalColumn(ACol);
  TRect R = PRect;
  if (ref.IsCategory && u <= 1) {
    // The category name takes logical columns 0 and 1 as one cell.
    const int firstC = std::max(0, -StartCol), lastC = std::min(Grid->ColCount() - 1, 1 - StartCol);
    if (Control != nullptr && ACol != lastC) return;  // on a page the last part draws the whole
    // The rectangle grows to the whole name area. With StartCol 0, grid column 1 is widened to the
    // left by column 0; with StartCol 1 the page holds only the second part and nothing is added.
    for (int c = firstC; c < ACol; ++c) R.Left -= Grid->ColWidths(c);
    for (int c = ACol + 1; c <= lastC; ++c) R.Right += Grid->ColWidths(c);
    // Both parts now take the name's path below, and column 1 of a category row is not mistaken
    // for an amount.
    u = 0;
  }
  const QChar level = Ch(row, 1);
  const bool accountCarry = !ref.IsCategory && u == 1;
  TColor fill = clWhite;
  TColor line = clSilver;
  if (level == u'0') {
    fill = clSilver;
    line = kBandColor;
  } else if (level == u'1') {
    fill = kBandColor;
    line = clWhite;
  } else if (u != 0 && !accountCarry) {
    const QChar kind = Ch(row, 3);
    // For accounts without a tree mark and of kind 'F' or 'I', the period cells are shaded as
    // well.
    const bool leafFI = !ref.IsCategory && Ch(row, 0) != u'+' && Ch(row, 0) != u'-' && (kind == u'F' || kind == u'I');
    if (Table.IsTotalColumn(u) || Table.BeforeStart(ref.IsCategory, ref.ListIndex, u) ||
        (leafFI && Table.IsPeriodColumn(u)))
      fill = kShadeColor;
  }
  QPainter* clip = nullptr;
  // On the screen each part of a joined name paints the full width, and the clip lets through only
  // its own cell. Cells that were not widened need no clip.
  if (Control == nullptr && (R.Left != PRect.Left || R.Right != PRect.Right)) {
    clip = &C.Painter();
    clip->save();
    clip->setClipRect(QRect(PRect.Left, PRect.Top, PRect.Right - PRect.Left, PRect.Bottom - PRect.Top));
  }
  // Fill, rules and text must keep this order, as the fill would wipe out rules drawn before it.
  Fill(C, R, fill, Control);
  // A joined name passes its first grid column, so either part draws the left rule where the name
  // area begins.
  RuleCell(C, R, u == 0 && ref.IsCategory ? std::max(0, -StartCol) : ACol, ARow, row, line, Control);
  if (u == 0) {
    DrawNameCell(C, R, PRect, row, ARow, ref.IsCategory, Control);
  } else if (TMoneyViewTable::IsHeaderRow(row)) {
    // Title rows show words in place of amounts; their period cells stay empty, since the strip
    // above names the periods.
    SetFont(C, GFontSize - 1, false, clBlack);
    if (accountCarry) {
      Text(C, QStringLiteral("繰越額"), TRect(R.Left, R.Top, R.Right - 4, R.Bottom), DT_RIGHT | kLine, Control);
    } else if (Table.IsTotalColumn(u)) {
      Text(C, Table.TotalTitle(ref.IsCategory, Table.KindOfColumn(u)), R, DT_CENTER | kLine, Control);
    }
  } else {
    DrawValueCell(C, R, ref, row, u, ACol, ARow, Control);
  }
  // Matches the save above; left out, the clip would cut off the cells painted next.
  if (clip != nullptr) clip->restore();
}

}  // namespace nk::repo
