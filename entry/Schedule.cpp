/*
 * Shows planned receipts and payments, card payment days and negative balances for a span of
 * dates. ExecuteSchedule works out the span, has DataForm fill the form's grid and report the
 * positions p1 to p3, and opens the window only when there are entries. Below title row 0 an entry
 * takes a pair of grid rows: an odd one with the main figures and an even one with source and
 * texts. FormShow lays the rows out and GridDrawCell paints them from the same positions, so these
 * and the cells must be set first.
 */
#include "entry/Schedule.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

#include "controls/AmountFit.h"
#include "controls/FileGrid.h"
#include "controls/TStringListEs.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueCodes.h"
#include "data/CatalogueNames.h"
#include "data/LineRecords.h"
#include "data/MoneyText.h"
#include "platform/IniFile.h"
#include "platform/MessageDlg.h"
#include "store/Common.h"
#include "store/Data.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"

namespace nk {
namespace {

constexpr TColor kHeaderFill = RGBColor(51, 102, 153);
constexpr TColor kSilverLine = RGBColor(192, 192, 192);
constexpr int kRecordSize = 511;
constexpr int kButtonWidth = 84;
constexpr int kButtonHeight = 26;
constexpr int kMaxGridHeight = 420;

// Notices and lines share the six columns but not the meaning of the last two: a notice has its
// balance in the last column, a line has money in and money out.
const char* const kNoticeTitles[] = {"", "日 付", "", "アカウント", "", "残 高"};
const char* const kLineTitles[] = {"Ｎo.", "日 付", "カテゴリー", "アカウント", "入金額", "出金額"};

QStringList Titles(const char* const (&texts)[6]) {
  QStringList out;
  for (const char* t : texts) out << QString::fromUtf8(t);
  return out;
}

// The header's picture: a small ledger sheet drawn here (the installation has no bitmap for it).
QPixmap ScheduleMark() {
  QPixmap image(ResolveFileCase(ResourcePath + QStringLiteral("Mark_Title1.Bmp")));
  if (!image.isNull()) return image;
  QPixmap mark(15, 23);
  mark.fill(Qt::transparent);
  QPainter p(&mark);
  p.setPen(QColor(0, 51, 102));
  p.setBrush(QColor(255, 255, 255));
  p.drawRect(1, 3, 12, 18);
  p.fillRect(2, 4, 11, 4, QColor(51, 102, 153));
  p.setPen(QColor(51, 102, 153));
  for (int y = 11; y <= 18; y += 3) p.drawLine(4, y, 11, y);
  return mark;
}

}  // namespace

// The card marker also begins with "<", so it must be tested before the general notice case. The
// second colour is used as the backing of a figure's decimals.
ScheduleRowColors ScheduleColorsFor(const QString& column0) {
  if (column0 == u"<ｶｰﾄﾞ>") return {RGBColor(181, 206, 214), RGBColor(133, 158, 166)};
  if (column0.startsWith(u'<')) return {RGBColor(240, 240, 128), RGBColor(192, 192, 80)};
  if (column0.isEmpty() || column0 == u"Ｎo.") return {RGBColor(240, 240, 240), RGBColor(208, 208, 208)};
  return {RGBColor(192, 220, 192), RGBColor(133, 158, 166)};
}

// Changes the shown text only; the grid cell keeps its marker, which the colour and notice choices
// depend on.
QString ScheduleColumn0Text(const QString& column0) {
  return column0 == u"<預り金>" ? QStringLiteral("<投資>") : column0;
}

QString ScheduleNoticeText(const QString& column0) {
  if (column0 == u"<ｶｰﾄﾞ>") return QStringLiteral("カードの支払日です");
  if (!column0.startsWith(u'<') || column0.size() < 2) return QString();
  // Drops the angle brackets: "<預り金>" gives "預り金残高がマイナスです".
  return column0.mid(1, column0.size() - 2) + QStringLiteral("残高がマイナスです");
}

ScheduleLayout ScheduleLayoutFor(const QStringList& firstCells, int p1, int p2, int p3, int cw, int ch,
                                 int fldLength) {
  ScheduleLayout l;
  const int pairs = static_cast<int>(firstCells.size());
  // Row 0 is the title and pair k takes rows 2k+1 and 2k+2, so three pairs make seven rows.
  l.rowHeights.assign(static_cast<size_t>(1 + 2 * pairs), ch + 6);
  l.rowHeights[0] = ch + 4;
  for (int k = 0; k < pairs; ++k) {
    const QString& first = firstCells[k];
    const size_t r1 = static_cast<size_t>(2 * k + 1), r2 = r1 + 1;
    // An empty first cell marks a spacer. Between entries it gets a small height; as the last pair
    // it has nothing to separate and is hidden. Spacers and notices have no second row to show.
    if (first.isEmpty()) l.rowHeights[r1] = k == pairs - 1 ? 0 : kScheduleSpacerHeight;
    if (first.isEmpty() || first.startsWith(u'<')) l.rowHeights[r2] = 0;
  }
  if (p1 == 0 || p2 == 0) l.titles.push_back({0, Titles(kNoticeTitles)});
  if (p3 >= 0 && 2 * p3 < static_cast<int>(l.rowHeights.size())) {
    // The line titles take over the second row of the pair before p3, or row 0 when p3 is 0.
    l.titles.push_back({2 * p3, Titles(kLineTitles)});
    if (p3 > 0) {
      // The row above the titles shrinks to a gap. With ch 13 a normal row is 19 high, the gap 19
      // / 3 * 2 = 12 by integer division and the title row 17. For p3 = 2 these are rows 3 and 4.
      l.rowHeights[static_cast<size_t>(2 * p3 - 1)] = (ch + 6) / 3 * 2;
      l.rowHeights[static_cast<size_t>(2 * p3)] = ch + 4;
    }
  }
  // Amount columns hold at least 12 characters: with cw 7 that is 90 pixels, and a fldLength of 14
  // widens them to 104. At the 90 pixel minimum the six columns add up to 690.
  const int w = fldLength > 11 ? cw * fldLength + 6 : cw * 12 + 6;
  l.colWidths = {6 * cw, 10 * cw + 6, 36 * cw, 20 * cw, w, w};
  for (int c : l.colWidths) l.gridWidth += c;
  return l;
}

// Returns 0 for a title row, 1 for the first row of a pair and 2 for the second. Title rows inside
// the list are even, so odd rows are settled first; with p3 = 2, row 4 is a title. Negative
// positions match nothing.
int ScheduleRowKind(int row, int p1, int p2, int p3) {
  if (row == 0) return 0;
  if (row % 2 == 1) return 1;
  for (int p : {p1, p2, p3})
    if (p >= 0 && row == 2 * p) return 0;
  return 2;
}

ScheduleWindow ReadScheduleWindow() {
  ScheduleWindow w;
  const MemIniFile ini(TempDBPath + QStringLiteral("Nokaru.BTF"));
  w.period = ini.ReadInteger(QStringLiteral("SYSTEM"), QStringLiteral("SchedulePeriod"), 7);
  const QString access = ini.ReadString(QStringLiteral("SYSTEM"), QStringLiteral("AccessDate"), QString());
  TDateTime last = 0;
  if (!access.trimmed().isEmpty()) {
    try {
      last = ParseDate(access.trimmed());
    } catch (...) {
      // A date that can't be parsed is treated like a missing one.
      last = 0;
    }
  }
  // Without a positive period or a last access date, from and to keep their initial values;
  // ExecuteSchedule takes a from of 0 or less as nothing to show.
  if (w.period <= 0 || last <= 0) return w;
  // The span starts the day after the last access and ends the given number of days after the
  // session date. Last access on day 100, session on day 103 and period 7 give days 101 to 110.
  w.from = DateOf(last) + 1;
  w.to = DateOf(SessionDate) + w.period;
  return w;
}

}  // namespace nk

TScheduleForm::TScheduleForm(QWidget* AOwner) : QDialog(AOwner) {
  setObjectName(QStringLiteral("ScheduleForm"));
  setWindowTitle(ProgramTitle);
  QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
  font.setPixelSize(12);
  setFont(font);

  HeaderPanel = new QLabel(this);
  HeaderPanel->setObjectName(QStringLiteral("HeaderPanel"));
  QFont bold(QStringLiteral("ＭＳ ゴシック"));
  bold.setPixelSize(15);
  bold.setBold(true);
  HeaderPanel->setFont(bold);
  HeaderPanel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  HeaderPanel->setAutoFillBackground(true);
  HeaderPanel->setStyleSheet(QStringLiteral("background: #ffffff; color: #000000; border-bottom: 1px solid #a0a0a0;"));
  HeaderPanel->setEnabled(false);
  ActualTypeBmp = new QLabel(HeaderPanel);
  ActualTypeBmp->setPixmap(nk::ScheduleMark());
  ActualTypeBmp->setGeometry(14, 9, 15, 23);

  Grid = new TFileGrid(this);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->SetRecordSize(nk::kRecordSize);
  Grid->SetColCount(6);
  Grid->SetFixedCols(0);
  Grid->SetRowCount(2);
  Grid->SetFixedRows(1);
  Grid->SetGridLineWidth(0);
  // The grid paints no cells itself; their look comes from GridDrawCell.
  Grid->SetDefaultDrawing(false);
  Grid->SetColor(clBtnFace);
  Grid->setFrameShape(QFrame::NoFrame);
  // Keeps the keyboard on OK. The wheel handlers below still scroll the list.
  Grid->setFocusPolicy(Qt::NoFocus);
  Grid->OnDrawCell = [this](QObject* s, int c, int r, const TRect& rect, TGridDrawState st) { GridDrawCell(s, c, r, rect, st); };
  Grid->OnMouseWheelDown = [this](QObject*, TShiftState, int, int, bool& handled) { GridMouseWheelDown(handled); };
  Grid->OnMouseWheelUp = [this](QObject*, TShiftState, int, int, bool& handled) { GridMouseWheelUp(handled); };

  OkBtn = new QPushButton(QStringLiteral("OK"), this);
  OkBtn->setObjectName(QStringLiteral("OkBtn"));
  OkBtn->setDefault(true);
  connect(OkBtn, &QPushButton::clicked, this, [this] { done(mrOk); });
}

TScheduleForm::~TScheduleForm() = default;

// Escape and the window's close box arrive here. The window only informs, so closing it either way
// gives the same result as OK.
void TScheduleForm::reject() { done(mrOk); }

void TScheduleForm::FormShow() {
  // Fallback sizes for when the character metrics are not set; zero would collapse rows and
  // columns.
  const int cw = CharWidth10 > 0 ? CharWidth10 : 7;
  const int ch = CharHeight10 > 0 ? CharHeight10 : 13;
  QFont gridFont(GridFontName.isEmpty() ? QStringLiteral("ＭＳ ゴシック") : GridFontName);
  gridFont.setPixelSize(12);  // 9 points at 96 dpi
  Grid->setFont(gridFont);

  QStringList firstCells;
  // Reads the first row of each pair, so the grid must already be filled.
  for (int r = 1; r < Grid->RowCount(); r += 2) firstCells << Grid->Cells(0, r);
  const nk::ScheduleLayout l = nk::ScheduleLayoutFor(firstCells, p1, p2, p3, cw, ch, FldLength);
  Grid->SetDefaultRowHeight(ch + 6);
  // The layout always counts whole pairs, so it can be longer than the grid: 2 grid rows make one
  // pair and three heights. The second test stops at the grid's last row.
  for (size_t r = 0; r < l.rowHeights.size() && static_cast<int>(r) < Grid->RowCount(); ++r)
    Grid->SetRowHeights(static_cast<int>(r), l.rowHeights[r]);
  for (const auto& [row, texts] : l.titles)
    for (int c = 0; c < 6; ++c) Grid->SetCells(c, row, texts.value(c));
  for (int c = 0; c < 6; ++c) Grid->SetColWidths(c, l.colWidths[static_cast<size_t>(c)]);

  int contentHeight = 0;
  for (int h : l.rowHeights) contentHeight += h;
  // Taller lists are cut at the maximum height and scroll; a shorter list gets a window that fits
  // it without a bar.
  const int gridHeight = std::min(contentHeight, nk::kMaxGridHeight);
  // The columns fill the grid's client width; a vertical scroll bar, when the rows need one,
  // comes on top of it.
  const int barWidth = contentHeight > gridHeight ? Grid->verticalScrollBar()->sizeHint().width() : 0;
  Grid->SetScrollBars(barWidth > 0 ? ssVertical : ssNone);
  // The 4 is a margin of 2 pixels on either side of the grid.
  const int clientWidth = l.gridWidth + barWidth + 4;
  HeaderPanel->setGeometry(0, 0, clientWidth, nk::kScheduleHeaderHeight);
  Grid->setGeometry(2, nk::kScheduleHeaderHeight + 4, l.gridWidth + barWidth, gridHeight);
  Grid->SetLeftCol(0);
  const int buttonTop = nk::kScheduleHeaderHeight + 4 + gridHeight + 8;
  OkBtn->setGeometry(clientWidth - nk::kButtonWidth - 8, buttonTop, nk::kButtonWidth, nk::kButtonHeight);
  setFixedSize(clientWidth, buttonTop + nk::kButtonHeight + 8);

  // Centred on the work area of the monitor nearest the main window's centre.
  int x = 0, y = 0;
  nk::MainWindowCentre(x, y);
  SelectMonitor(x, y);
  TRect area;
  GetWorkArea(area);
  move(area.Left + (area.Right - area.Left - width()) / 2, area.Top + (area.Bottom - area.Top - height()) / 2);
}

void TScheduleForm::GridMouseWheelDown(bool& Handled) {
  // The rows below the top row still fill the room left under the fixed title row: some are
  // hidden, so the list moves up by one (down to the last row, however tall the title row).
  int room = Grid->ClientHeight();
  for (int r = 0; r < Grid->FixedRows(); ++r) room -= Grid->RowHeights(r);
  int shown = 0;
  for (int r = Grid->TopRow(); r < Grid->RowCount(); ++r) shown += Grid->RowHeights(r);
  // With room for 400 pixels, 420 pixels of rows from the top row down scroll by one row, while
  // exactly 400 stay put.
  if (shown > room) Grid->SetTopRow(Grid->TopRow() + 1);
  // Set even when nothing moves, so that the grid doesn't scroll on its own as well.
  Handled = true;
}

void TScheduleForm::GridMouseWheelUp(bool& Handled) {
  // Stops at the first row under the fixed title.
  if (Grid->TopRow() > Grid->FixedRows()) Grid->SetTopRow(Grid->TopRow() - 1);
  Handled = true;
}

void TScheduleForm::GridDrawCell(QObject*, int ACol, int ARow, const TRect& Rect, TGridDrawState) {
  TCanvas* c = Grid->Canvas();
  if (c == nullptr) return;
  // The painters below change font and brush on the shared canvas, so each cell starts again from
  // the grid's own settings.
  c->Font.Assign(Grid->font());
  c->Font.Color = clBlack;
  c->Brush.Color = Grid->Color();
  switch (nk::ScheduleRowKind(ARow, p1, p2, p3)) {
    case 0: DrawHeaderRow(*c, ACol, ARow, Rect); break;
    case 1: DrawFirstRow(*c, ACol, ARow, Rect); break;
    default:
      // Second rows of spacers and notices have height 0 and are skipped.
      if (Grid->RowHeights(ARow) > 0) DrawSecondRow(*c, ACol, ARow, Rect);
      break;
  }
}

void TScheduleForm::DrawHeaderRow(TCanvas& c, int ACol, int ARow, const TRect& Rect) {
  c.Brush.Color = nk::kHeaderFill;
  c.FillRect(Rect);
  c.Font.Color = clWhite;
  c.Font.Size = 9;
  TRect r = Rect;
  // A clear brush lets the text leave the fill behind it visible; it is set back to solid for the
  // next fill.
  c.Brush.Style = bsClear;
  c.DrawText(Grid->Cells(ACol, ARow), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  c.Brush.Style = bsSolid;
  c.Pen.Color = nk::kHeaderFill;
  c.MoveTo(Rect.Left, Rect.Bottom - 1);
  c.LineTo(Rect.Left, Rect.Top);
  c.LineTo(Rect.Right, Rect.Top);
  // The white line at the right and bottom separates neighbouring titles, which share one fill
  // colour.
  c.Pen.Color = clWhite;
  c.MoveTo(Rect.Right - 1, Rect.Top);
  c.LineTo(Rect.Right - 1, Rect.Bottom - 1);
  c.LineTo(Rect.Left - 1, Rect.Bottom - 1);
}

void TScheduleForm::DrawFirstRow(TCanvas& c, int ACol, int ARow, const TRect& Rect) {
  const QString col0 = Grid->Cells(0, ARow);
  const nk::ScheduleRowColors colors = nk::ScheduleColorsFor(col0);
  // At most one of the three flags holds: a card notice, another notice (a negative balance) or an
  // ordinary line. A spacer has none and stops after its background and border.
  const bool card = col0 == u"<ｶｰﾄﾞ>";
  const bool warning = !card && col0.startsWith(u'<');
  const bool line = !col0.isEmpty() && !col0.startsWith(u'<');
  c.Brush.Color = colors.fill;
  c.FillRect(Rect);
  c.Pen.Color = clSilver;
  c.MoveTo(Rect.Right - 1, Rect.Top);
  c.LineTo(Rect.Right - 1, Rect.Bottom - 1);
  c.LineTo(Rect.Left - 1, Rect.Bottom - 1);
  if (col0.isEmpty()) return;  // a spacer
  TRect r{Rect.Left + 1, Rect.Top + 1, Rect.Right - 1, Rect.Bottom - 1};
  c.Brush.Style = bsClear;
  const auto left = [&](const QString& text) {
    TRect t{r.Left + 2, r.Top, r.Right, r.Bottom};
    c.DrawText(text, t, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  };
  switch (ACol) {
    case 0: {
      QString actType;
      // The type code stands in the second row of the pair, before the first ";". Its second
      // character selects the check picture; digitValue gives -1 for a non-digit, which the range
      // test below rejects.
      FixActType(Grid->Cells(0, ARow + 1).section(u';', 0, 0), actType);
      const int mark = actType.size() > 1 ? actType.at(1).digitValue() : 0;
      // Digits 1 to 5 map to pictures 0 to 4; a picture that is null is left out and the text
      // keeps the full width.
      if (line && mark >= 1 && mark <= 5 && !ActCheckBmp[static_cast<size_t>(mark - 1)].isNull()) {
        const QImage& bmp = ActCheckBmp[static_cast<size_t>(mark - 1)];
        c.Draw(r.Left, r.Top + (r.Bottom - r.Top - bmp.height()) / 2, bmp);
        // The text is centred in what remains beside the picture.
        r.Left += 16;
      }
      const QString text = line ? col0 : nk::ScheduleColumn0Text(col0);
      c.DrawText(text, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      break;
    }
    case 1: c.DrawText(Grid->Cells(1, ARow), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE); break;
    case 2: {
      QString text;
      if (!line) {
        text = nk::ScheduleNoticeText(col0);
      } else if (!Grid->Cells(2, ARow).isEmpty()) {
        TActData data;
        ActGridToActData(data, *Grid, ARow);
        GetActCatText(Grid->Cells(0, ARow), data.CatNo, data.ActType, text, data.TRType, data.Brand, data.AValue);
      }
      left(text);
      break;
    }
    case 3:
      if (!Grid->Cells(3, ARow).isEmpty()) left(GetAccName(Grid->Cells(3, ARow), 0));
      break;
    case 4:
    case 5: {
      TActData data;
      ActGridToActData(data, *Grid, ARow);
      QString text, mtype = BaseMTypeKey;
      // A working copy that GetActValueText may change. It goes back to the canvas after the
      // currency symbol has been drawn in its own bold black.
      TFont font = c.Font;
      bool red = false;
      // A negative balance is stored in cell 4 but painted in column 5, under the balance title;
      // column 4 stays blank. The decimals follow the account's currency, with a negative count
      // raised to 0.
      if (warning && ACol == 5) {
        mtype = GetAccMType(data.AccNo);
        if (mtype.isEmpty()) mtype = BaseMTypeKey;
        const int decimals = std::max(GetMTypeDecimals(mtype), 0);
        text = FormatValue(uint8_t(decimals), uint8_t(decimals), QStringLiteral("n"),
                           static_cast<long double>(ParseFloat(Grid->Cells(4, ARow))), QString());
        red = true;
      } else if (!warning) {
        // ACol - 4 gives 0 for the money-in column and 1 for the money-out column.
        GetActValueText(static_cast<uint8_t>(ACol - 4), Grid->Cells(0, ARow), data, text, &font, mtype);
      }
      int symbolRight = r.Left;  // the figure keeps clear of the currency symbol
      // Only a figure in another currency than the base gets a symbol, at the left of the cell.
      // With r.Left 301 and a symbol 10 wide, the figure may start at 315.
      if (!IsBaseMType(mtype) && !text.isEmpty() && MTypeList != nullptr) {
        c.Font.Style = fsBold;
        c.Font.Color = clBlack;
        const QString symbol = GetTabField(MTypeList->DataOfKey(mtype), 3);
        left(symbol);
        if (!symbol.isEmpty()) symbolRight = r.Left + 2 + c.TextWidth(symbol) + 2;
      }
      c.Font = font;
      c.Font.Name = GridFontName.isEmpty() ? QStringLiteral("ＭＳ ゴシック") : GridFontName;
      if (red) {
        c.Font.Style = fsBold;
        c.Font.Color = clRed;
      }
      TRect t{r.Left, r.Top, Rect.Right - 4, r.Bottom};
      // A figure wider than its column, or than the room beside the symbol, shows "#" marks,
      // never cut at its left or drawn over the symbol.
      text = nk::AmountTextInWidth(text, c, t.Right - symbolRight);
      c.DrawText(text, t, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
      // Looked up after the fitting above, so a figure replaced by "#" marks has no point and gets
      // no shaded strip. Texts with a bracket are left plain too.
      const int dot = static_cast<int>(text.indexOf(u'.'));
      if (dot >= 0 && !text.contains(u'(')) {
        const QString decimals = text.mid(dot + 1);
        const int cw = CharWidth10 > 0 ? CharWidth10 : 7;
        c.Brush.Style = bsSolid;
        c.Brush.Color = colors.shade;
        // Covers the decimals already drawn. For "12.50" and cw 7 the strip starts 2 * 7 + 6 = 20
        // pixels from the cell's right edge; the digits are then drawn again on it with the same
        // right alignment.
        c.FillRect(TRect{Rect.Right - static_cast<int>(decimals.size()) * cw - 6, r.Top, Rect.Right - 1, r.Bottom});
        c.Brush.Style = bsClear;
        TRect d = t;
        c.DrawText(decimals, d, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
      }
      break;
    }
    default: break;
  }
  c.Brush.Style = bsSolid;
}

void TScheduleForm::DrawSecondRow(TCanvas& c, int ACol, int ARow, const TRect& Rect) {
  // Columns 3 to 5 form one cell; each of them draws the whole of it.
  TRect cell = Rect;
  if (ACol >= 3) {
    cell.Left = Grid->CellRect(3, ARow).Left;
    const TRect last = Grid->CellRect(5, ARow);
    // When the last column's rectangle is empty, the joined cell ends with the column being drawn.
    // If that leaves no width, the column's own rectangle is used.
    cell.Right = last.Right > last.Left ? last.Right : Rect.Right;
    if (cell.Left >= cell.Right) cell = Rect;
  }
  c.Brush.Color = clWhite;
  c.FillRect(cell);
  c.Pen.Color = clWhite;
  c.MoveTo(cell.Left, cell.Bottom - 1);
  c.LineTo(cell.Left, cell.Top);
  c.LineTo(cell.Right, cell.Top);
  c.Pen.Color = nk::kSilverLine;
  c.MoveTo(cell.Right - 1, cell.Top);
  c.LineTo(cell.Right - 1, cell.Bottom - 1);
  c.LineTo(cell.Left - 1, cell.Bottom - 1);
  TRect r{cell.Left + 1, cell.Top + 1, cell.Right - 1, cell.Bottom - 1};
  c.Brush.Style = bsClear;
  if (ACol == 0) {
    QString actType, name;
    // The same code before the ";" that the first row uses for its picture is shown here as a
    // source name in grey.
    FixActType(Grid->Cells(0, ARow).section(u';', 0, 0), actType);
    GetActSourceName(actType, name);
    c.Font.Color = clGray;
    c.DrawText(name, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  } else if (ACol == 2) {
    c.DrawText(QStringLiteral("  ") + Grid->Cells(2, ARow), r, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  } else if (ACol >= 3) {
    c.DrawText(QStringLiteral("  ") + Grid->Cells(3, ARow), r, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  }
  c.Brush.Style = bsSolid;
}

// Returns the dialog's result, or 0 when no window was shown.
int ExecuteSchedule() {
  const nk::ScheduleWindow w = nk::ReadScheduleWindow();
  if (w.from <= 0 || DataForm == nullptr) return 0;
  // A process that may show no modal window (NK_NO_MODAL=1) reads nothing either.
  if (qEnvironmentVariable("NK_NO_MODAL") == QLatin1String("1")) return 0;
  int result = 0;
  {
    // The form is built before it is known whether it will be needed, since the entries are read
    // straight into its grid.
    TScheduleForm form(nk::LifecycleLinks().MainWindow);
    form.setWindowTitle(ProgramTitle + QStringLiteral("：") + DataUserName + QStringLiteral(" - ") +
                        GetLongFileName(DataFileName));
    form.HeaderPanel->setText(QStringLiteral("　　入出金予定: ") + nk::DateToText(w.from) + QStringLiteral("～") +
                              nk::DateToText(w.to));
    // -1 means that a block is absent; the layout and the row kinds both ignore negative
    // positions.
    Integer p1 = -1, p2 = -1, p3 = -1;
    const Integer count = DataForm->ActualScheduleRead(form.Grid, w.from, w.period, p1, p2, p3);
    form.p1 = p1;
    form.p2 = p2;
    form.p3 = p3;
    // With no entries the form is destroyed without ever being shown.
    if (count > 0) {
      form.FormShow();
      result = form.exec();
    }
  }
  // Runs after the block has destroyed the form, so that events still waiting, such as repaints,
  // are handled before the caller goes on.
  QApplication::processEvents();
  return result;
}
