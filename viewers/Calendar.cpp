/*
 * Runs the month view around one date, CalDate: keys, mouse, buttons and the typed field change
 * it, then bring the grid, the caption and the field into line with it. ShowMonth goes from the
 * date to the grid, limiting the date, loading the month's diary titles and moving the current
 * cell; SelectCellDate goes back from the current cell to CalDate and the field. Painting draws
 * from CalDate, DiaryTitle and the hover fields, so a change to any of these needs an invalidate
 * to be seen. ExecuteCalendar must set CalDate before exec, because showEvent builds the first
 * month from it, and it takes its answer from DateEdit, so the field has to be up to date when the
 * dialog closes.
 */
#include "viewers/Calendar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

#include "controls/EditEs.h"
#include "controls/HelpDisp.h"
#include "platform/DrawGrid.h"
#include "platform/EnterKey.h"
#include "store/Data.h"
#include "store/DataLifecycle.h"
#include "store/FuncsDate.h"
#include "store/TypeDef.h"
#include "viewers/DataDiary.h"
#include "viewers/DiaryGlyphs.h"

namespace nk {

// Only the year is tested, and a date outside the range goes to the nearest end, not to the same
// day of an allowed year: 2099/06/15 moved on by twelve months is 2100/06/15 and becomes
// 2099/12/31.
TDateTime JumpCalendarDate(TDateTime date) {
  if (YearOf(date) < 1980) return EncodeDate(1980, 1, 1);
  if (YearOf(date) >= 2100) return EncodeDate(2099, 12, 31);
  return date;
}

void CalendarCellOfDay(TDateTime date, int& col, int& row) {
  // The offset counts cells from the Sunday of the first week. In a month that starts on a
  // Wednesday (DayOfWeek 4) the 15th has offset 3 + 14 = 17, so column 3, row 3. The largest
  // offset, 6 + 30 = 36, still falls in row 6.
  const int offset = DayOfWeek(StartOfTheMonth(date)) - 1 + DayOf(date) - 1;
  col = offset % 7;
  row = offset / 7 + 1;
}

TDateTime CalendarKeyTarget(TDateTime date, int key) {
  int step = 0;
  switch (key) {
    case Qt::Key_Left: step = -1; break;
    case Qt::Key_Right: step = 1; break;
    case Qt::Key_Up: step = -7; break;
    case Qt::Key_Down: step = 7; break;
    default: return 0;
  }
  const TDateTime target = date + step;
  // Comparing month numbers without the year is enough, as a step is at most seven days.
  if (MonthOf(target) == MonthOf(date)) return target;
  // Up from the 5th stops at the 1st; only from the 1st itself does it go a full week back into
  // the previous month.
  if (step == -7 && DayOf(date) > 1) return StartOfTheMonth(date);
  // A week on from one of the six days before the last lands on the 1st to 6th and is held at the
  // month's end; from the last day it lands on the 7th and goes through. With 31 days, the 25th
  // goes to the 31st, and the 31st to the 7th. DateOf removes the time of day that EndOfTheMonth
  // carries.
  if (step == 7 && DayOf(target) <= 6) return DateOf(EndOfTheMonth(date));
  return target;
}

// Painting, hovering and releasing all take the area from here, so the frame drawn and the area
// that reacts stay the same. It is 20 wide and 24 high, and the mouse tests leave out its right
// and bottom edges.
TRect DiaryMarkHotRect(const TRect& cell) { return TRect(cell.Right - 22, cell.Top + 2, cell.Right - 2, cell.Top + 26); }

}  // namespace nk

namespace {

constexpr int kFormWidth = 7 * nk::kCalColWidth + 16;
constexpr int kGridTop = 70;
// Six week rows are needed for a 31-day month that starts on a Friday or Saturday; the height is
// 28 + 6 * 47 = 310.
constexpr int kGridHeight = nk::kCalTitleRowHeight + 6 * nk::kCalWeekRowHeight;
const char16_t* const kWeekTitles[7] = {u"日", u"月", u"火", u"水", u"木", u"金", u"土"};

// The clock starts at the first call. The 32-bit count wraps after about 49.7 days, which the
// unsigned subtraction in CalGridMouseUp allows for.
uint32_t SteadyTicks() {
  static QElapsedTimer clock = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return static_cast<uint32_t>(clock.elapsed());
}

QFont PixelFont(int px, bool bold) {
  QFont f(QStringLiteral("ＭＳ Ｐゴシック"));
  f.setPixelSize(px);
  f.setBold(bold);
  return f;
}

}  // namespace

std::function<uint32_t()> TCalendarForm::TickSource = SteadyTicks;

TCalendarForm::TCalendarForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CalendarForm"));
  setWindowTitle(ProgramTitle);
  setFont(PixelFont(12, false));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

  HeaderPanel = new QLabel(QStringLiteral("カレンダー（指定した年月日へジャンプします）"), this);
  HeaderPanel->setGeometry(0, 0, kFormWidth, 28);
  HeaderPanel->setIndent(10);
  HeaderPanel->setFont(PixelFont(13, true));
  HeaderPanel->setStyleSheet(QStringLiteral("background: #ffffff; border-bottom: 1px solid #a0a0a0;"));
  HeaderPanel->setFocusPolicy(Qt::ClickFocus);

  TodayBtn = new QPushButton(QStringLiteral("本日"), this);
  TodayBtn->setToolTip(QStringLiteral("今日を指定する"));
  TodayBtn->setGeometry(8, 38, 52, 24);
  DateEdit = new TEditEs(this);
  DateEdit->setObjectName(QStringLiteral("DateEdit"));
  DateEdit->SetEditType(etDate);
  DateEdit->SetDisplayFormat(QStringLiteral("yyyy/mm/dd"));
  DateEdit->setMaxLength(10);
  DateEdit->setAttribute(Qt::WA_InputMethodEnabled, false);
  DateEdit->setGeometry(66, 39, 90, 22);

  const auto nav = [this](const QString& hint, const QString& glyph) {
    auto* b = new QToolButton(this);
    b->setAutoRaise(true);
    b->setToolTip(hint);
    b->setIcon(QIcon(nk::DiaryGlyph(glyph)));
    // A click on these buttons leaves the focus where it is, so paging through the months does not
    // move it out of the grid or the date field.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
  };
  PrevYearBtn = nav(QStringLiteral("前年"), QStringLiteral("Mark_PrevYear.Bmp"));
  PrevMonthBtn = nav(QStringLiteral("前月"), QStringLiteral("Mark_PrevMonth.Bmp"));
  NextMonthBtn = nav(QStringLiteral("翌月"), QStringLiteral("Mark_NextMonth.Bmp"));
  NextYearBtn = nav(QStringLiteral("翌年"), QStringLiteral("Mark_NextYear.Bmp"));
  CalLabel = new QLabel(this);
  CalLabel->setObjectName(QStringLiteral("CalLabel"));
  CalLabel->setAlignment(Qt::AlignCenter);
  CalLabel->setFont(PixelFont(16, true));
  // Four 24-pixel buttons and the 120-pixel caption end 8 pixels before the right edge: 527 - 8 -
  // 96 - 120 = 303.
  const int navLeft = kFormWidth - 8 - 4 * 24 - 120;
  PrevYearBtn->setGeometry(navLeft, 38, 24, 24);
  PrevMonthBtn->setGeometry(navLeft + 24, 38, 24, 24);
  CalLabel->setGeometry(navLeft + 48, 38, 120, 24);
  NextMonthBtn->setGeometry(navLeft + 168, 38, 24, 24);
  NextYearBtn->setGeometry(navLeft + 192, 38, 24, 24);

  CalGrid = new TDrawGrid(this);
  CalGrid->setObjectName(QStringLiteral("CalGrid"));
  CalGrid->SetColCount(7);
  CalGrid->SetRowCount(7);
  CalGrid->SetFixedCols(0);
  CalGrid->SetFixedRows(1);
  // The grid draws no lines of its own; CalGridDrawCell paints them inside the cells, so seven
  // columns fill the grid's width exactly.
  CalGrid->SetGridLineWidth(0);
  CalGrid->SetScrollBars(ssNone);
  CalGrid->setFrameShape(QFrame::NoFrame);
  for (int c = 0; c < 7; ++c) CalGrid->SetColWidths(c, nk::kCalColWidth);
  CalGrid->SetRowHeights(0, nk::kCalTitleRowHeight);
  for (int r = 1; r < 7; ++r) CalGrid->SetRowHeights(r, nk::kCalWeekRowHeight);
  CalGrid->setGeometry(8, kGridTop, 7 * nk::kCalColWidth, kGridHeight);
  CalGrid->setMouseTracking(true);
  // Hovering needs move events with no button held, and in a scroll area it is the viewport that
  // gets them.
  CalGrid->viewport()->setMouseTracking(true);

  DiaryTitlePanel = new QLabel(this);
  DiaryTitlePanel->setObjectName(QStringLiteral("DiaryTitlePanel"));
  DiaryTitlePanel->setStyleSheet(QStringLiteral("background: #ffffff; border: 1px solid #808080; padding: 2px;"));
  DiaryTitlePanel->hide();

  const int buttonsTop = kGridTop + kGridHeight + 10;
  HelpBtn = new QPushButton(QStringLiteral("ヘルプ"), this);
  HelpBtn->setGeometry(8, buttonsTop, 84, 26);
  OKBtn = new QPushButton(QStringLiteral("ジャンプ"), this);
  OKBtn->setGeometry(kFormWidth - 8 - 2 * 84 - 6, buttonsTop, 84, 26);
  CancelBtn = new QPushButton(QStringLiteral("キャンセル"), this);
  CancelBtn->setGeometry(kFormWidth - 8 - 84, buttonsTop, 84, 26);
  for (QPushButton* b : {HelpBtn, OKBtn, CancelBtn, TodayBtn}) nk::PressOnEnter(b);
  setFixedSize(kFormWidth, buttonsTop + 26 + 10);

  connect(OKBtn, &QPushButton::clicked, this, [this] { Jump(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { done(2); });
  connect(HelpBtn, &QPushButton::clicked, this, [this] { ExecuteHelpDisp(QStringLiteral("h35"), this); });
  connect(TodayBtn, &QPushButton::clicked, this, [this] {
    const TDateTime today = nk::Today();
    // With today already selected there is nothing to reload, so the diary table is not read
    // again.
    const bool other = today != CalDate;
    CalDate = today;
    if (other) ShowMonth();
  });
  connect(PrevYearBtn, &QToolButton::clicked, this, [this] { MoveMonths(-12); });
  connect(PrevMonthBtn, &QToolButton::clicked, this, [this] { MoveMonths(-1); });
  connect(NextMonthBtn, &QToolButton::clicked, this, [this] { MoveMonths(1); });
  connect(NextYearBtn, &QToolButton::clicked, this, [this] { MoveMonths(12); });
  DateEdit->OnExit = [this](QObject*) { DateEditExit(); };

  CalGrid->OnDrawCell = [this](QObject*, int c, int r, const TRect& rect, TGridDrawState s) { CalGridDrawCell(c, r, rect, s); };
  CalGrid->OnKeyDown = [this](QObject*, int& key, TShiftState) { CalGridKeyDown(key); };
  CalGrid->OnMouseMove = [this](QObject*, TShiftState shift, int x, int y) { CalGridMouseMove(x, y, shift & ssLeft); };
  CalGrid->OnMouseDown = [this](QObject*, TMouseButton button, TShiftState shift, int x, int y) {
    // The hover state is brought up to date first, so the mark shows as pressed at once.
    // SelectCellDate then goes by the grid's current cell, not by x and y, and runs for every
    // button.
    CalGridMouseMove(x, y, button == mbLeft);
    SelectCellDate();
  };
  CalGrid->OnMouseUp = [this](QObject*, TMouseButton button, TShiftState, int x, int y) {
    if (button == mbLeft) CalGridMouseUp(x, y);
  };
}

TCalendarForm::~TCalendarForm() = default;

void TCalendarForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A spontaneous show comes from the window system, for instance when a minimized window is
  // restored; it must not reset the selection or the focus. The set-up is done here and not in the
  // constructor because CalDate is assigned in between.
  if (event->spontaneous()) return;
  FHotCol = FHotRow = FMouseCol = FMouseRow = -1;
  MouseUpTime = 0;
  MouseUpPos = QPoint(-1000, -1000);
  DateEdit->SetAsDateTime(CalDate);
  ShowMonth();
  DateEdit->setFocus();
  DateEdit->selectAll();
}

int TCalendarForm::DayOfCell(int col, int row) const {
  if (row < 1 || row > 6 || col < 0 || col > 6 || CalDate == 0) return 0;
  const int first = nk::DayOfWeek(nk::StartOfTheMonth(CalDate)) - 1;
  // The reverse of CalendarCellOfDay: with the 1st on a Wednesday, first is 3, so row 1, column 3
  // gives 0 + 3 - 3 + 1 = 1, while row 1, column 0 gives -2 and counts as empty.
  const int day = (row - 1) * 7 + col - first + 1;
  const int days = nk::DaysInAMonth(nk::YearOf(CalDate), nk::MonthOf(CalDate));
  return day >= 1 && day <= days ? day : 0;
}

void TCalendarForm::ShowMonth() {
  CalDate = nk::JumpCalendarDate(CalDate);
  const TDateTime first = nk::StartOfTheMonth(CalDate);
  CalLabel->setText(QStringLiteral("%1年%2月").arg(nk::YearOf(first)).arg(nk::MonthOf(first)));
  // Greyed in the first and last month held: a click there would show the same month again.
  const bool atFirst = first <= nk::FirstHeldDay(), atLast = nk::IncMonth(first, 1) >= nk::NoHeldDay();
  PrevYearBtn->setEnabled(!atFirst);
  PrevMonthBtn->setEnabled(!atFirst);
  NextMonthBtn->setEnabled(!atLast);
  NextYearBtn->setEnabled(!atLast);
  const int days = nk::DaysInAMonth(nk::YearOf(first), nk::MonthOf(first));
  // Cleared before reading, so no title of the month shown before can remain when the table is
  // missing or a read fails.
  DiaryTitle.fill(QString());
  // The month's titles in one opening of the table.
  if (DataForm && !DataForm->DiaryTable->TableName().isEmpty()) {
    // A failed read does not keep the month from being shown: the titles read so far stay and the
    // remaining days appear without a diary.
    try {
      DataForm->DiaryTable->Open(1);
      // Open type 1 makes DiaryRead seek the day in the table already open, without opening or
      // closing it.
      for (int d = 1; d <= days; ++d) DiaryTitle[d] = DataForm->DiaryRead(nk::DateToText(first + d - 1), nullptr, 1);
      DataForm->DiaryTable->Close();
    } catch (...) {
      if (DataForm->DiaryTable->Active()) DataForm->DiaryTable->Close();
    }
  }
  int col = 0, row = 1;
  nk::CalendarCellOfDay(CalDate, col, row);
  CalGrid->SetTopRow(1);
  // The cell must be moved before SelectCellDate, which takes the day from it; otherwise the old
  // cell's position would decide the new date.
  CalGrid->MoveTo(col, row);
  CalGrid->InvalidateGrid();
  SelectCellDate();
}

void TCalendarForm::SelectCellDate() {
  const int day = DayOfCell(CalGrid->Col(), CalGrid->Row());
  // On a cell without a day CalDate and the field keep the last real day although the grid's
  // current cell has moved. That is why Enter and the double click check DayOfCell before they
  // jump.
  if (day <= 0) return;
  CalDate = nk::StartOfTheMonth(CalDate) + day - 1;
  DateEdit->SetAsDateTime(CalDate);
}

void TCalendarForm::DiaryTitleChanged(TDateTime Day, const QString&) {
  if (nk::YearOf(Day) != nk::YearOf(CalDate) || nk::MonthOf(Day) != nk::MonthOf(CalDate) || !DataForm) return;
  // The title is read from the table again, not taken from the argument. Open type 0 has DiaryRead
  // open and close the table itself.
  DiaryTitle[nk::DayOf(Day)] = DataForm->DiaryRead(nk::DateToText(Day), nullptr, 0);
  CalGrid->InvalidateGrid();
}

void TCalendarForm::CalGridDrawCell(int col, int row, const TRect& rect, unsigned) {
  QPainter& p = CalGrid->Canvas()->Painter();
  const QRect r = rect.ToQRect();
  if (row == 0) {
    p.fillRect(r, QColor(157, 157, 255));
    p.setPen(Qt::black);
    // Each cell paints just its right and bottom line, so neighbours share one line instead of
    // showing two.
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p.setPen(Qt::white);
    p.setFont(PixelFont(13, true));
    p.drawText(r, Qt::AlignCenter, QString::fromUtf16(kWeekTitles[col]));
    return;
  }
  p.fillRect(r, Qt::white);
  p.setPen(QColor(192, 192, 192));
  p.drawLine(r.right(), r.top(), r.right(), r.bottom());
  p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
  // The current cell, also one without a day, is the selected one: a raised 3D frame.
  const bool selected = col == CalGrid->Col() && row == CalGrid->Row();
  if (selected) {
    p.setPen(Qt::white);
    p.drawLine(r.left(), r.top(), r.right() - 1, r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
    p.setPen(QColor(128, 128, 128));
    // The shadow lies one pixel further in than the cell's own lines, which stay visible around
    // the raised frame.
    p.drawLine(r.right() - 1, r.top(), r.right() - 1, r.bottom() - 1);
    p.drawLine(r.left(), r.bottom() - 1, r.right() - 1, r.bottom() - 1);
  }
  const int day = DayOfCell(col, row);
  if (day <= 0) return;
  const TDateTime date = nk::StartOfTheMonth(CalDate) + day - 1;
  const QString holiday = GetHolidayName(date);
  QColor dayColour = selected ? QColor(Qt::black) : QColor(128, 128, 128);
  if (col == 6) dayColour = Qt::blue;
  // Tested after Saturday, so a holiday that falls on a Saturday is red, not blue.
  if (col == 0 || !holiday.isEmpty()) dayColour = Qt::red;
  p.setFont(PixelFont(13, true));
  p.setPen(dayColour);
  p.drawText(QRect(r.left() + 2, r.top() + 2, 40, 16), Qt::AlignLeft | Qt::AlignTop, QString::number(day));
  // The title is the first line with visible text, so a diary holding nothing but blanks gets the
  // empty mark.
  const QPixmap mark = nk::DiaryGlyph(DiaryTitle[day].isEmpty() ? QStringLiteral("Btn_DiaryEmpty.Bmp") : QStringLiteral("Btn_DiaryFull.Bmp"));
  p.drawPixmap(rect.Right - 21, rect.Top + 6, mark);
  if (col == FHotCol && row == FHotRow) {
    const QRect hot = nk::DiaryMarkHotRect(rect).ToQRect().adjusted(0, 0, -1, -1);
    // Light above and dark below looks raised; swapping the two colours makes the mark look
    // pressed in.
    p.setPen(FHotPressed ? QColor(128, 128, 128) : QColor(Qt::white));
    p.drawLine(hot.topLeft(), hot.topRight());
    p.drawLine(hot.topLeft(), hot.bottomLeft());
    p.setPen(FHotPressed ? QColor(Qt::white) : QColor(128, 128, 128));
    p.drawLine(hot.topRight(), hot.bottomRight());
    p.drawLine(hot.bottomLeft(), hot.bottomRight());
  }
  p.setFont(PixelFont(12, false));
  // The holiday's and the rokuyo's names alike: the day number already shows the holiday in red.
  const QColor textColour = selected ? QColor(Qt::black) : QColor(128, 128, 128);
  p.setPen(textColour);
  if (!holiday.isEmpty())
    p.drawText(QRect(r.left() + 2, r.top() + 32, r.width() - 4, 14), Qt::AlignLeft | Qt::AlignTop, holiday);
  // The width stops short of the diary mark: in a 73-pixel cell the text may run from 2 to 49, and
  // the mark's hot area begins at 51.
  p.drawText(QRect(r.left() + 2, r.top() + 18, r.width() - 26, 14), Qt::AlignLeft | Qt::AlignTop, GetRokuyo(date));
}

void TCalendarForm::CalGridKeyDown(int& key) {
  const int pressed = key;
  if (pressed == Qt::Key_Escape) return;  // left to the window: the cancel button's answer
  key = 0;  // the grid moves nothing by itself
  if (pressed == Qt::Key_Return || pressed == Qt::Key_Enter) {
    if (DayOfCell(CalGrid->Col(), CalGrid->Row()) > 0) Jump();
    return;
  }
  // Steps start from CalDate, not from the grid's cell, so after a click on an empty cell the
  // arrows go on from the last real day.
  const TDateTime target = nk::CalendarKeyTarget(CalDate, pressed);
  if (target == 0) return;
  const bool sameMonth = nk::MonthOf(target) == nk::MonthOf(CalDate) && nk::YearOf(target) == nk::YearOf(CalDate);
  CalDate = target;
  if (!sameMonth) {
    // ShowMonth also limits the date: Left on 1980/01/01 gives 1979/12/31, which comes back as
    // 1980/01/01.
    ShowMonth();
    return;
  }
  int col = 0, row = 1;
  nk::CalendarCellOfDay(CalDate, col, row);
  CalGrid->MoveTo(col, row);
  CalGrid->InvalidateGrid();
  DateEdit->SetAsDateTime(CalDate);
}

void TCalendarForm::CalGridMouseMove(int x, int y, bool leftDown) {
  if (!QApplication::activeWindow()) return;  // nothing happens while the program is inactive
  int col = -1, row = -1;
  CalGrid->MouseToCell(x, y, col, row);
  if (col != FMouseCol || row != FMouseRow) {
    // The old cell is repainted when the mouse enters another one, or its hover frame would stay
    // on the screen.
    if (FHotCol >= 0) CalGrid->InvalidateCell(FHotCol, FHotRow);
    FHotCol = FHotRow = -1;
    FMouseCol = col;
    FMouseRow = row;
  }
  bool titleShown = false;
  const int day = DayOfCell(col, row);
  if (day > 0) {
    const TRect cell = CalGrid->CellRect(col, row);
    const TRect hot = nk::DiaryMarkHotRect(cell);
    if (x >= hot.Left && x < hot.Right && y >= hot.Top && y < hot.Bottom) {
      FHotCol = col;
      FHotRow = row;
      FHotPressed = leftDown;
      // Repainted on every move over the mark, since the button may have gone down or up without
      // the cell changing.
      CalGrid->InvalidateCell(col, row);
      if (!DiaryTitle[day].isEmpty()) {
        titleShown = true;
        if (DiaryTitlePanel->isHidden()) {
          DiaryTitlePanel->setText(DiaryTitle[day]);
          DiaryTitlePanel->adjustSize();
          // The panel is a child of the dialog, so the cell's place is converted from viewport
          // coordinates. At 30 pixels down it starts below the hot area, which ends at 26, and so
          // does not slide under the pointer on the mark.
          QPoint at = CalGrid->viewport()->mapTo(this, QPoint(cell.Left, cell.Top + 30));
          // Keeps the panel inside the dialog: 200 wide at the last column it would start at 8 +
          // 438 = 446 and is moved to 527 - 200 = 327. One wider than the dialog starts at 0.
          if (at.x() + DiaryTitlePanel->width() > width()) at.setX(std::max(0, width() - DiaryTitlePanel->width()));
          DiaryTitlePanel->move(at);
          DiaryTitlePanel->raise();
          DiaryTitlePanel->show();
        }
      }
    } else if (FHotCol == col && FHotRow == row) {
      FHotCol = FHotRow = -1;
      CalGrid->InvalidateCell(col, row);
    }
  }
  if (!titleShown) DiaryTitlePanel->hide();
}

void TCalendarForm::CalGridMouseUp(int x, int y) {
  int col = -1, row = -1;
  CalGrid->MouseToCell(x, y, col, row);
  if (row < 1) return;
  FHotPressed = false;
  // The release must be in the current cell, so a press dragged away to another day's mark opens
  // nothing.
  if (col == CalGrid->Col() && row == CalGrid->Row() && DayOfCell(col, row) > 0) {
    const TRect hot = nk::DiaryMarkHotRect(CalGrid->CellRect(col, row));
    if (x >= hot.Left && x < hot.Right && y >= hot.Top && y < hot.Bottom) {
      HeaderPanel->setFocus();
      DiaryTitlePanel->hide();
      ExecuteDiary(this, CalDate);
      // Leaving here keeps a click on a mark out of the double-click timing below.
      return;
    }
  }
  const uint32_t now = TickSource();
  // A release more than 4 pixels away in either direction cannot complete a double click; it
  // counts as a new first click.
  if (std::abs(x - MouseUpPos.x()) > nk::kCalClickSlop || std::abs(y - MouseUpPos.y()) > nk::kCalClickSlop) MouseUpTime = 0;
  // Time runs from release to release, and 0 means there is no earlier one. Releases at 1000 and
  // 1400 jump; with 1000 and 1600 the second becomes the new first. Resetting to 0 keeps a third
  // click from pairing with the second.
  if (MouseUpTime != 0 && now - MouseUpTime <= static_cast<uint32_t>(nk::kCalDoubleClickMs)) {
    MouseUpTime = 0;
    if (DayOfCell(CalGrid->Col(), CalGrid->Row()) > 0) Jump();
  } else {
    MouseUpTime = now;
  }
  MouseUpPos = QPoint(x, y);
}

void TCalendarForm::DateEditExit() {
  TDateTime date = DateEdit->AsDateTime();
  // An empty field falls back to the day already selected.
  if (date == 0) date = CalDate;
  date = nk::JumpCalendarDate(date);
  const bool otherMonth = nk::YearOf(date) != nk::YearOf(CalDate) || nk::MonthOf(date) != nk::MonthOf(CalDate);
  CalDate = date;
  if (otherMonth) ShowMonth();
  int col = 0, row = 1;
  nk::CalendarCellOfDay(CalDate, col, row);
  CalGrid->MoveTo(col, row);
  CalGrid->InvalidateGrid();
  // Writes the accepted date back to the field, so a typed year outside the range is replaced by
  // the limit the grid shows.
  SelectCellDate();
}

void TCalendarForm::MoveMonths(int months) {
  CalDate = nk::IncMonth(CalDate, months);
  ShowMonth();
}

void TCalendarForm::Jump() {
  // While the field still has the focus its exit handler has not run, so the typed text is taken
  // over, limited and written back before the dialog closes; ExecuteCalendar returns what the
  // field holds.
  if (DateEdit->hasFocus()) DateEditExit();
  done(1);
}

int ExecuteCalendar(TDateTime& CalDate) {
  // A modal window already open becomes the owner, so the calendar stands above it and not behind
  // it on the main window.
  QWidget* owner = QApplication::activeModalWidget();
  if (!owner) owner = nk::LifecycleLinks().MainWindow;
  auto* form = new TCalendarForm(owner);
  form->CalDate = CalDate;
  if (owner) form->move(owner->geometry().center() - form->rect().center());
  const int result = form->exec();
  // Read back after a cancel as well, so the caller has to go by the return value before using the
  // date.
  CalDate = form->DateEdit->AsDateTime();
  // Must come before the delete: destroying a Qt widget destroys its child windows too.
  nk::AdoptDiaryWindows(form);
  delete form;
  QCoreApplication::processEvents();
  return result;
}
