#include "controls/CompoEsCal.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPointer>

#include <algorithm>

#include "controls/EditEs.h"
#include "platform/Gdi.h"
#include "store/FuncsDate.h"

namespace nk {

namespace {

constexpr qint64 kDoubleClickMs = 500;
// Weekday names, Sunday first.
const QString kWeekdayNames[7] = {"日", "月", "火", "水", "木", "金", "土"};

void YearMonthOf(TDateTime date, int& year, int& month) {
  int day;
  DecodeDate(date, year, month, day);
}

// Months counted from year 0, for comparing year and month together.
int MonthIndex(TDateTime date) {
  int year, month;
  YearMonthOf(date, year, month);
  return year * 12 + month - 1;
}

// A triangle glyph (`kind` -2/-1/+1/+2: double or single, pointing left or right) centred in r,
// in `color`.
void DrawGlyph(TCanvas& c, const QRect& r, int kind, TColor color) {
  const int pointers = std::abs(kind);
  const int dir = kind < 0 ? -1 : 1;
  const int width = 4 * pointers;
  int x = r.center().x() - width / 2 + (dir > 0 ? 0 : 1);
  const int cy = r.center().y();
  c.Pen.Color = color;
  c.Brush.Color = color;
  c.Brush.Style = bsSolid;
  for (int i = 0; i < pointers; ++i, x += 4) {
    if (dir < 0)
      c.Polygon({{x, cy}, {x + 4, cy - 4}, {x + 4, cy + 4}});
    else
      c.Polygon({{x + 4, cy}, {x, cy - 4}, {x, cy + 4}});
  }
}

// A caption takes the calendar window's font size (its FontSize), in "MS UI Gothic". A greyed
// button's glyph is drawn as a disabled button's: shadow over highlight, one pixel apart.
void DrawCalButton(TCanvas& c, const CalButton& b, bool down, int fontSize, bool enabled = true) {
  DrawButtonFace(c, TRect::FromQRect(b.Rect), down);
  QRect inner = b.Rect;
  if (down) inner.translate(1, 1);
  if (b.Glyph != 0) {
    if (enabled) {
      DrawGlyph(c, inner, b.Glyph, clBlue);
    } else {
      DrawGlyph(c, inner.translated(1, 1), b.Glyph, clBtnHighlight);
      DrawGlyph(c, inner, b.Glyph, clBtnShadow);
    }
    return;
  }
  c.Font = TFont{"MS UI Gothic", fontSize, 0, b.Teal ? clTeal : clBtnText};
  c.Brush.Style = bsClear;
  TRect r = TRect::FromQRect(inner);
  c.DrawText(b.Caption, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// One-pixel raised border around the whole window.
void DrawRaisedBorder(TCanvas& c, int width, int height) {
  c.Pen.Color = clBtnHighlight;
  c.MoveTo(0, height - 1);
  c.LineTo(0, 0);
  c.LineTo(width - 1, 0);
  c.Pen.Color = clBtnShadow;
  c.MoveTo(width - 1, 0);
  c.LineTo(width - 1, height - 1);
  c.LineTo(-1, height - 1);
}

void DrawTitle(TCanvas& c, const QRect& rect, const QString& text, int points) {
  c.Brush.Color = clBtnFace;
  c.Brush.Style = bsSolid;
  c.FillRect(TRect::FromQRect(rect));
  c.Font = TFont{"ＭＳ ゴシック", points, 0, clBlack};
  c.Brush.Style = bsClear;
  TRect r = TRect::FromQRect(rect);
  c.DrawText(text, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

int ButtonIndexAt(const CalButton* buttons, int count, const QPoint& pos) {
  for (int i = 0; i < count; ++i)
    if (buttons[i].Rect.contains(pos)) return i;
  return -1;
}

}  // namespace

TDateTime CalendarFirstDate() { return EncodeDate(1900, 1, 1); }
TDateTime CalendarLastDate() { return EncodeDate(2099, 12, 31); }

TDateTime ClampCalendarDate(TDateTime date) {
  return std::clamp(DateOf(date), CalendarFirstDate(), CalendarLastDate());
}

TDateTime ClampCalendarMonth(TDateTime month) {
  return StartOfTheMonth(std::clamp(DateOf(month), CalendarFirstDate(), EncodeDate(2099, 12, 1)));
}

TDateTime MoveMonth(TDateTime month, int months) { return ClampCalendarMonth(IncMonth(StartOfTheMonth(month), months)); }

bool InCalendarRange(TDateTime date) { return DateOf(date) >= CalendarFirstDate() && DateOf(date) <= CalendarLastDate(); }

// ---- DayGrid -----------------------------------------------------------------------------

DayGrid::DayGrid(TDateTime month, int firstDayOfWeek)
    : FMonth(StartOfTheMonth(DateOf(month))), FFirstDayOfWeek(std::clamp(firstDayOfWeek, 1, 7)) {
  YearMonthOf(FMonth, FYear, FMonthNumber);
  FDays = DaysInAMonth(FYear, FMonthNumber);
  FLeading = (DayOfWeek(FMonth) - FFirstDayOfWeek + 7) % 7;
}

TDateTime DayGrid::DateAt(int col, int row) const { return FMonth + col + 7 * row - FLeading; }

int DayGrid::CompareMonth(TDateTime date) const {
  const int a = MonthIndex(date);
  const int b = FYear * 12 + FMonthNumber - 1;
  return a < b ? -1 : (a > b ? 1 : 0);
}

void DayGrid::CellOf(TDateTime date, int& col, int& row) const {
  col = (DayOfWeek(date) - FFirstDayOfWeek + 7) % 7;
  const int cmp = CompareMonth(date);
  const int day = DayOf(date);
  if (cmp == 0)
    row = (day - col + 5) / 7;
  else if (cmp < 0)
    row = 0;
  else
    row = (FDays + day - col + 5) / 7;
}

DayMove MoveDayByKey(TDateTime date, TDateTime month, int days) {
  const DayGrid grid(month, 1);
  const TDateTime moved = date + days;
  if (grid.CompareMonth(moved) == 0) return {moved, false};
  const bool fromShownMonth = grid.CompareMonth(date) == 0;
  if (days < -1) {
    // Up from inside the month stops at its first day; up among the next month's first days
    // (shown in the last rows) stays on the page.
    if (fromShownMonth && DayOf(date) > 1) return {grid.Month(), false};
    if (DayOf(moved) < 7) return {moved, false};
  } else if (days > 1) {
    // Down out of the month stops at its last day first.
    if (fromShownMonth && DayOf(moved) < 7) return {grid.Month() + grid.DaysInMonth() - 1, false};
  }
  return {moved, true};
}

TDateTime MoveDayByButton(TDateTime date, TDateTime month, int months) {
  const DayGrid grid(month, 1);
  const int cmp = grid.CompareMonth(date);
  if (cmp == 0) return IncMonth(date, months);
  const TDateTime target = IncMonth(grid.Month(), months);
  if (cmp < 0) return target;
  // From a later month: the last day of the month before the displayed one, kept inside the
  // target month.
  int y, m;
  YearMonthOf(IncMonth(grid.Month(), -1), y, m);
  const int day = DaysInAMonth(y, m);
  int ty, tm;
  YearMonthOf(target, ty, tm);
  return EncodeDate(ty, tm, std::min(day, DaysInAMonth(ty, tm)));
}

QRect DayCalLayout::TitleRect() const {
  const int left = 2 * RowH + 5;
  const int right = FormSize().width() - 2 * RowH - 5;
  return QRect(left, 1, right - left, RowH - 1);
}

bool DayCalLayout::CellAt(const QPoint& pos, int& col, int& row) const {
  if (!GridRect().contains(pos)) return false;
  col = (pos.x() - 2) / ColW;
  row = (pos.y() - 2 * RowH - 2) / RowH;
  return true;
}

int MonthCalLayout::MonthAt(const QPoint& pos) const {
  if (!GridRect().contains(pos)) return 0;
  return (pos.x() - 2) / ColW + 3 * ((pos.y() - 26) / RowH) + 1;
}

// ---- DayCalForm --------------------------------------------------------------------------

DayCalForm::DayCalForm(TDateTime date, int firstDayOfWeek, const QString& titleFormat, int fontSize,
                       const DayCalLayout& layout, QWidget* parent)
    : PopupForm(parent),
      FDate(0),
      FGrid(ClampCalendarDate(date), firstDayOfWeek),
      FFirstDayOfWeek(firstDayOfWeek),
      FTitleFormat(titleFormat),
      FFontSize(fontSize),
      FLayout(layout),
      FLastClick(TickCount() - 10 * kDoubleClickMs) {
  setObjectName("CalForm");
  setFixedSize(FLayout.FormSize());
  FButtons[PrevYear] = {FLayout.PrevYearButton(), QString(), -2};
  FButtons[PrevMonth] = {FLayout.PrevMonthButton(), QString(), -1};
  FButtons[NextMonth] = {FLayout.NextMonthButton(), QString(), 1};
  FButtons[NextYear] = {FLayout.NextYearButton(), QString(), 2};
  FButtons[Today] = {FLayout.TodayButton(), "本日", 0, true};
  FButtons[Enter] = {FLayout.EnterButton(), "Enter", 0, false};
  DrawMonth(date);
}

void DayCalForm::DrawMonth(TDateTime date) {
  FDate = ClampCalendarDate(date);
  FGrid = DayGrid(FDate, FFirstDayOfWeek);
  FHTable = QString(DayGrid::kColumns * DayGrid::kRows, ' ');
  for (int day = 1; day <= FGrid.DaysInMonth(); ++day) {
    const int cell = FGrid.LeadingDays() + day - 1;
    if (!GetHolidayName(FGrid.Month() + day - 1).isEmpty()) FHTable[cell] = '*';
  }
  update();
}

void DayCalForm::Select(TDateTime date) {
  FDate = date;
  update();
}

TColor DayCalForm::CellTextColor(int col, int row) const {
  const TDateTime date = FGrid.DateAt(col, row);
  if (FGrid.CompareMonth(date) != 0) return clSilver;
  if (col == FGrid.SundayColumn() || FHTable[row * DayGrid::kColumns + col] == '*') return clRed;
  if (col == FGrid.SaturdayColumn()) return clBlue;
  return clBlack;
}

int DayCalForm::ButtonAt(const QPoint& pos) const { return ButtonIndexAt(FButtons, ButtonCount, pos); }

// Greyed in the first and last month the calendar shows: a click there would show the same
// month again (the date clamped to its end).
bool DayCalForm::ButtonEnabled(int button) const {
  switch (button) {
    case PrevYear:
    case PrevMonth: return FGrid.Month() > CalendarFirstDate();
    case NextMonth:
    case NextYear: return FGrid.Month() < StartOfTheMonth(CalendarLastDate());
    default: return true;
  }
}

void DayCalForm::paintEvent(QPaintEvent*) {
  TCanvas c(this);
  const int w = width();
  const int h = height();
  c.Brush.Color = clBtnFace;
  c.Brush.Style = bsSolid;
  c.FillRect(TRect(0, 0, w, h));

  DrawTitle(c, FLayout.TitleRect(), FormatDateTime(FTitleFormat, FGrid.Month()), FFontSize + 1);

  // Weekday names.
  c.Font = TFont{"ＭＳ ゴシック", FFontSize - 2, 0, clBlack};
  c.Brush.Style = bsClear;
  for (int col = 0; col < DayGrid::kColumns; ++col) {
    c.Font.Color = col == FGrid.SundayColumn() ? clRed : (col == FGrid.SaturdayColumn() ? clBlue : clBlack);
    c.TextOut(col * FLayout.ColW + 6, FLayout.RowH + 5, kWeekdayNames[FGrid.WeekdayOfColumn(col) - 1]);
  }

  // Days: the month in its colours, the neighbouring months' days in silver.
  c.Brush.Color = clWindow;
  c.Brush.Style = bsSolid;
  c.FillRect(TRect(0, 2 * FLayout.RowH + 2, w, h));
  int selCol = -1, selRow = -1;
  FGrid.CellOf(FDate, selCol, selRow);
  c.Font = TFont{"ＭＳ ゴシック", FFontSize + 1, 0, clBlack};
  for (int row = 0; row < DayGrid::kRows; ++row) {
    for (int col = 0; col < DayGrid::kColumns; ++col) {
      const TDateTime date = FGrid.DateAt(col, row);
      if (FGrid.CompareMonth(date) > 0 && !DayGrid::IsTrailingCellShown(col, row)) continue;
      if (col == selCol && row == selRow && date == DateOf(FDate)) {
        c.Brush.Color = clAqua;
        c.Brush.Style = bsSolid;
        c.FillRect(TRect::FromQRect(FLayout.CellRect(col, row)));
      }
      c.Font.Color = CellTextColor(col, row);
      c.Brush.Style = bsClear;
      c.TextOut(col * FLayout.ColW + 4, (row + 2) * FLayout.RowH + 3, QStringLiteral("%1").arg(DayOf(date), 2));
    }
  }

  DrawRaisedBorder(c, w, h);
  for (int i = 0; i < ButtonCount; ++i) DrawCalButton(c, FButtons[i], FHeld == i, FFontSize, ButtonEnabled(i));
}

void DayCalForm::keyPressEvent(QKeyEvent* event) {
  int days = 0;
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      Finish(true);
      return;
    case Qt::Key_Escape:
      Finish(false);
      return;
    case Qt::Key_Left: days = -1; break;
    case Qt::Key_Right: days = 1; break;
    case Qt::Key_Up: days = -7; break;
    case Qt::Key_Down: days = 7; break;
    default: return;
  }
  const DayMove move = MoveDayByKey(FDate, FGrid.Month(), days);
  if (move.NewMonth)
    DrawMonth(move.Date);
  else
    Select(move.Date);
}

void DayCalForm::PopupMouseDown(const QPoint& pos) {
  FHeld = ButtonAt(pos);
  if (FHeld >= 0 && !ButtonEnabled(FHeld)) FHeld = -1;
  if (FHeld >= 0) update();
}

void DayCalForm::PopupMouseUp(const QPoint& pos) {
  if (FHeld >= 0) {
    FHeld = -1;
    update();
  }
  static constexpr int kMonths[] = {-12, -1, 1, 12};
  const int button = ButtonAt(pos);
  if (button >= 0 && !ButtonEnabled(button)) return;
  if (button >= PrevYear && button <= NextYear) {
    DrawMonth(MoveDayByButton(FDate, FGrid.Month(), kMonths[button]));
    return;
  }
  if (button == Today) {
    DrawMonth(nk::Today());
    return;
  }
  if (button == Enter) {
    Finish(true);
    return;
  }
  int col, row;
  if (!FLayout.CellAt(pos, col, row)) return;
  const TDateTime date = FGrid.DateAt(col, row);
  // A silver day before 1900/01/01 or after 2099/12/31 stands beside the first or last month
  // only: the calendar holds no such day, so it is not chosen.
  if (!InCalendarRange(date)) return;
  const qint64 now = TickCount();
  if (date == FDate && now - FLastClick < kDoubleClickMs) {
    Finish(true);
    return;
  }
  FLastClick = now;
  Select(date);
}

// ---- MonthCalForm ------------------------------------------------------------------------

MonthCalForm::MonthCalForm(TDateTime month, const QString& titleFormat, int fontSize, const MonthCalLayout& layout,
                           QWidget* parent)
    : PopupForm(parent),
      FMonth(ClampCalendarMonth(month)),
      FTitleFormat(titleFormat),
      FFontSize(fontSize),
      FLayout(layout),
      FLastClick(TickCount() - 10 * kDoubleClickMs) {
  setObjectName("MCalForm");
  setFixedSize(FLayout.FormSize());
  FButtons[PrevYear] = {FLayout.PrevYearButton(), QString(), -2};
  FButtons[NextYear] = {FLayout.NextYearButton(), QString(), 2};
  FButtons[ThisMonth] = {FLayout.ThisMonthButton(), "今月", 0, true};
  FButtons[Enter] = {FLayout.EnterButton(), "Enter", 0, false};
}

void MonthCalForm::SetMonth(TDateTime month) {
  FMonth = ClampCalendarMonth(month);
  update();
}

int MonthCalForm::ButtonAt(const QPoint& pos) const { return ButtonIndexAt(FButtons, ButtonCount, pos); }

// Greyed in the first and last year the calendar shows: a click there would show the same year
// again.
bool MonthCalForm::ButtonEnabled(int button) const {
  switch (button) {
    case PrevYear: return YearOf(FMonth) > YearOf(CalendarFirstDate());
    case NextYear: return YearOf(FMonth) < YearOf(CalendarLastDate());
    default: return true;
  }
}

void MonthCalForm::paintEvent(QPaintEvent*) {
  TCanvas c(this);
  const int w = width();
  const int h = height();
  c.Brush.Color = clBtnFace;
  c.Brush.Style = bsSolid;
  c.FillRect(TRect(0, 0, w, h));
  DrawTitle(c, FLayout.TitleRect(), FormatDateTime(FTitleFormat, FMonth), FFontSize + 1);

  c.Brush.Color = clWindow;
  c.Brush.Style = bsSolid;
  c.FillRect(TRect(0, 26, w, h));
  const int selected = MonthOf(FMonth);
  for (int m = 1; m <= 12; ++m) {
    const int col = (m - 1) % 3;
    const int row = (m - 1) / 3;
    if (m == selected) {
      c.Brush.Color = clAqua;
      c.Brush.Style = bsSolid;
      c.FillRect(TRect::FromQRect(FLayout.CellRect(m)));
    }
    c.Brush.Style = bsClear;
    c.Font = TFont{"ＭＳ ゴシック", FFontSize + 2, 0, clBlack};
    c.TextOut(col * FLayout.ColW + 4, row * FLayout.RowH + 32, QStringLiteral("%1").arg(m, 2));
    c.Font = TFont{"ＭＳ ゴシック", FFontSize - 2, 0, clGray};
    c.TextOut(col * FLayout.ColW + 32, row * FLayout.RowH + 36, "月");
  }

  DrawRaisedBorder(c, w, h);
  for (int i = 0; i < ButtonCount; ++i) DrawCalButton(c, FButtons[i], FHeld == i, FFontSize, ButtonEnabled(i));
}

void MonthCalForm::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: Finish(true); return;
    case Qt::Key_Escape: Finish(false); return;
    case Qt::Key_Left: SetMonth(MoveMonth(FMonth, -1)); return;
    case Qt::Key_Right: SetMonth(MoveMonth(FMonth, 1)); return;
    case Qt::Key_Up: SetMonth(MoveMonth(FMonth, -3)); return;
    case Qt::Key_Down: SetMonth(MoveMonth(FMonth, 3)); return;
    default: return;
  }
}

void MonthCalForm::PopupMouseDown(const QPoint& pos) {
  FHeld = ButtonAt(pos);
  if (FHeld >= 0 && !ButtonEnabled(FHeld)) FHeld = -1;
  if (FHeld >= 0) update();
}

void MonthCalForm::PopupMouseUp(const QPoint& pos) {
  if (FHeld >= 0) {
    FHeld = -1;
    update();
  }
  const int button = ButtonAt(pos);
  if (button >= 0 && !ButtonEnabled(button)) return;
  switch (button) {
    case PrevYear: SetMonth(MoveMonth(FMonth, -12)); return;
    case NextYear: SetMonth(MoveMonth(FMonth, 12)); return;
    case ThisMonth: SetMonth(nk::Today()); return;
    case Enter: Finish(true); return;
    default: break;
  }
  const int month = FLayout.MonthAt(pos);
  if (month == 0) return;
  const TDateTime date = EncodeDate(YearOf(FMonth), month, 1);
  const qint64 now = TickCount();
  if (date == FMonth && now - FLastClick < kDoubleClickMs) {
    Finish(true);
    return;
  }
  FLastClick = now;
  SetMonth(date);
}

}  // namespace nk

// ---- TCalEs, TMCalEs ---------------------------------------------------------------------

TCalEs::TCalEs(QObject* owner) : QObject(owner), TitleFormat(R"(yyyy"年"m"月")"), FDate(nk::Today()) {}

void TCalEs::SetFirstDayOfWeek(int value) {
  if (value >= 1 && value <= 7) FFirstDayOfWeek = value;
}

void TCalEs::ExecuteFor(QWidget* CalledForm, QLineEdit* PEdit, const QString& displayFormat, TCalEvent CalSelected) {
  if (FCalForm) return;
  const QPointer<QLineEdit> edit = PEdit;
  const QString text = PEdit ? PEdit->text() : QString();
  FDate = text.trimmed().isEmpty() ? nk::Today() : ParseDate(text, displayFormat);
  nk::DayCalForm form(FDate, FFirstDayOfWeek, TitleFormat, FontSize, nk::DayCalLayout{CalColW, CalRowH});
  const QRect field = nk::ScreenRectOf(PEdit);
  const QPoint place = nk::PlacePopup(field, form.size(), nk::WorkAreaNear(field));
  FCalForm = &form;
  const bool chosen = form.Run(place, CalledForm);
  FCalForm = nullptr;
  FDate = form.Date();
  // A field that went away while the calendar was open gets nothing.
  if (chosen && CalSelected && edit) CalSelected(edit, FDate);
}

void TCalEs::Execute(QWidget* CalledForm, TEditEs* PEdit, TCalEvent CalSelected) {
  ExecuteFor(CalledForm, PEdit, PEdit ? PEdit->DisplayFormat() : QString(), std::move(CalSelected));
}

TMCalEs::TMCalEs(QObject* owner)
    : QObject(owner), TitleFormat(R"(yyyy"年")"), FMonth(nk::StartOfTheMonth(nk::Today())) {}

void TMCalEs::ExecuteFor(QWidget* CalledForm, QLineEdit* PEdit, const QString& displayFormat, TCalEvent CalSelected) {
  if (FCalForm) return;
  const QPointer<QLineEdit> edit = PEdit;
  const QString text = PEdit ? PEdit->text() : QString();
  if (!text.trimmed().isEmpty()) FMonth = nk::StartOfTheMonth(ParseDate(text, displayFormat));
  nk::MonthCalForm form(FMonth, TitleFormat, FontSize, nk::MonthCalLayout{CalColW, CalRowH});
  const QRect field = nk::ScreenRectOf(PEdit);
  const QPoint place = nk::PlacePopup(field, form.size(), nk::WorkAreaNear(field));
  FCalForm = &form;
  const bool chosen = form.Run(place, CalledForm);
  FCalForm = nullptr;
  FMonth = form.Month();
  if (chosen && CalSelected && edit) CalSelected(edit, FMonth);
}

void TMCalEs::Execute(QWidget* CalledForm, TEditEs* PEdit, TCalEvent CalSelected) {
  ExecuteFor(CalledForm, PEdit, PEdit ? PEdit->DisplayFormat() : QString(), std::move(CalSelected));
}
