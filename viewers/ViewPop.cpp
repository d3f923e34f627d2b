/*
 * Shows the lines behind one viewer cell as a popup list and lets the user scroll it, reorder
 * lines or jump to the register. ViewPopShow has the rows read into the grid as raw codes and
 * "a;b" texts, measures them, sizes and places the window, and shows it; names, amounts and colors
 * are worked out again from those raw cells at each paint, through DrawPopCell and PopCellText.
 * Column 0 holds the row's key, which tells stored lines from marker and total rows. With report
 * calls given, reading, titles and cell rules come from them, and jumping and reordering are off.
 */
#include "viewers/ViewPop.h"

#include <QActionGroup>
#include <QHash>
#include <QSet>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

#include "controls/AmountFit.h"
#include "controls/FileGrid.h"
#include "controls/TStringListEs.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueCodes.h"
#include "data/CatalogueNames.h"
#include "data/CatalogueTrees.h"
#include "data/AmountText.h"
#include "data/RegisterRows.h"
#include "platform/AmountFit.h"
#include "platform/CurrencyChecked.h"
#include "platform/ErrorText.h"
#include "platform/Fonts.h"
#include "platform/MessageDlg.h"
#include "platform/WideSum.h"
#include "store/Common.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/FuncsScreen.h"
#include "viewers/BaseViewCalls.h"

TViewPopForm* ViewPopForm = nullptr;

namespace {

constexpr TColor kTitleFill = RGBColor(147, 203, 141);
constexpr TColor kCurrentFill = RGBColor(255, 255, 184);
const char* const kPopFont = "ＭＳ Ｐゴシック";

// An index outside the text gives a null character, so a code that is too short matches none of
// the class letters and no caller has to check its length.
QChar At(const QString& s, int i) { return i >= 0 && i < s.size() ? s[i] : QChar(); }
// Rows with these keys are no stored lines: they are never moved, and SYSLINE1 is the one among
// them that can open the register.
bool IsMarker(const QString& key) { return key.startsWith(QLatin1String("SYSLINE")) || key.startsWith(QLatin1String("TOTLINE")); }
Currency Money(const QString& text) { return Currency::FromDouble(ParseFloat(text)); }
bool IsTotal(const QString& key) { return key.startsWith(QLatin1String("TOTLINE")); }

QString BrandNameOf(const QString& brand) {
  if (BrandList == nullptr || brand.isEmpty()) return {};
  const int i = BrandList->IndexOfKey(brand);
  return i < 0 ? QString() : GetTabField((*BrandList)[i], 2);
}

}  // namespace

// --- Rules ------------------------------------------------------------------------------------

void FitPopColumns(std::array<int, 7>& W, int Excess) {
  // W is changed in place, and only the two widest of the account, category and memo columns ever
  // give way; the third keeps its width, as do date and amounts.
  if (Excess <= 0) return;
  // Ties: account before category before memo.
  int cols[3] = {3, 2, 6};
  // The sort must be stable: for equal widths the order written in cols is what decides the tie.
  std::stable_sort(std::begin(cols), std::end(cols), [&](int a, int b) { return W[std::size_t(a)] > W[std::size_t(b)]; });
  int& widest = W[std::size_t(cols[0])];
  int& second = W[std::size_t(cols[1])];
  // The widest column gives all while it stays at least as wide as the second: widths 100, 80 and
  // 60 with an excess of 10 become 90, 80 and 60.
  if (widest - Excess >= second) {
    widest -= Excess;
    return;
  }
  // Otherwise the two share what is left evenly: 100 and 80 with an excess of 50 leave 130, so 65
  // each. An odd pixel goes to the second, and a negative rest counts as 0, so no width turns
  // negative.
  const int sum = std::max(widest + second - Excess, 0);
  widest = sum / 2;
  second = sum - sum / 2;
}

// RowCount includes the title row. The list goes right of the cell if it fits there, else left of
// it; its columns are narrowed only when neither side has room. The two extra pixels in width and
// height are the one-pixel border around the grid.
TPopPlacement PlacePopList(const QRect& Cell, const QRect& Work, std::array<int, 7> Widths, int RowHeight, int RowCount,
                           int BarWidth) {
  TPopPlacement p;
  RowHeight = std::max(RowHeight, 1);
  int gridW = 0;
  for (int w : Widths) gridW += w;
  // With a work area 740 high and rows of 18, (740 - 2) / 18 gives 41 rows: a list of 50 rows gets
  // a bar, 40 visible lines and a height of 740. The minimum of 2 keeps the title and one line
  // even in a tiny area.
  const int fit = std::max((Work.height() - 2) / RowHeight, 2);  // title row + whole rows
  int top = 0;
  int height = 0;
  if (RowCount > fit) {
    p.Bar = true;
    p.GridHeight = fit * RowHeight;
    p.VisibleRows = fit - 1;
    height = p.GridHeight + 2;
    top = Work.top();
  } else {
    p.GridHeight = RowCount * RowHeight;
    p.VisibleRows = RowCount - 1;
    height = p.GridHeight + 2;
    // A short list starts level with the cell, is pushed up when its bottom would leave the work
    // area, and is finally held at the area's top. The order matters: the last step wins, so the
    // title row stays in sight.
    top = std::max(Cell.top(), 4);
    if (top + height > Work.bottom() + 1) top = Work.bottom() + 1 - height;
    top = std::max(top, Work.top());
  }
  int width = gridW + 2 + (p.Bar ? BarWidth : 0);
  // QRect's right and bottom are the last pixel inside, so 1 is added to get the edge where the
  // next pixel begins.
  const int cellRight = Cell.right() + 1;
  const int cellLeft = Cell.left();
  const int workRight = Work.right() + 1;
  int left = cellRight;
  if (left + width > workRight) {
    if (cellLeft - width < 0) {
      // The excess is counted against the roomier side. In an area from 0 to 1000 with a cell from
      // 400 to 500 and a width of 600, the right has 500 and the left 400, so 100 must go; equal
      // room counts as right.
      const int roomRight = workRight - cellRight;
      const int excess = roomRight < cellLeft - Work.left() ? width - (cellLeft - Work.left()) : cellRight + width - workRight;
      FitPopColumns(Widths, excess);
      gridW = 0;
      for (int w : Widths) gridW += w;
      width = gridW + 2 + (p.Bar ? BarWidth : 0);
    }
    // Tested again with the narrowed width: in that example 500 + 500 just fits and the list stays
    // on the right, while a list narrowed for the left side still fails here and moves over.
    if (left + width > workRight) left = cellLeft - width;
  }
  p.Widths = Widths;
  p.Window = QRect(left, top, width, height);
  return p;
}

namespace {
// The balance of row R: the row above's and R's amount. A balance above that stands at the
// range's end is no true figure to go on from (lines past the end may come back inside it): the
// balance is then summed wide from the first row, as the list's read summed it. A balance past
// the range stops at its end, which the list's column draws as "#" marks.
Currency RunningBalance(const std::vector<QString>& Col5, int R) {
  // Each entry of Col5 is "value;balance" and index 0 belongs to the title row. With "100;100" in
  // row 1 and a value of -30 in row 2, row 2's balance is 70. Row 1 has nothing above it, so it
  // starts from an empty text.
  const QString above = R > 1 ? GetSemicolonField(Col5[std::size_t(R - 1)], 2) : QString();
  const QString value = GetSemicolonField(Col5[std::size_t(R)], 1);
  Currency known;
  // A line's value past the range is written with all its digits (nk::LinePairText), read whole.
  if (R <= 1 || (nk::ReadCurrencyText(above, known) && !nk::AtRangeEnd(known)))
    return (nk::WideSum(Money(above)) + nk::ReadLineValue(value)).Within();
  nk::WideSum run;
  for (int r = 1; r <= R; ++r) run += nk::ReadLineValue(GetSemicolonField(Col5[std::size_t(r)], 1));
  bool stopped = false;
  return run.Within(stopped);
}
}  // namespace

// Rewrites the balances from row From to the end and leaves the values as they are. The rows
// before From must already hold right balances, and the rows must be taken downwards, because each
// one starts from the balance just written above it.
void RecalcPopBalances(std::vector<QString>& Col5, int From, bool Quantity) {
  for (int r = std::max(From, 1); r < int(Col5.size()); ++r) {
    const QString above = r > 1 ? GetSemicolonField(Col5[std::size_t(r - 1)], 2) : QString();
    const QString value = GetSemicolonField(Col5[std::size_t(r)], 1);
    if (Quantity) {
      // Quantities may carry more decimals than an amount, so they are added as doubles and
      // written with up to 15 significant digits instead of going through Currency.
      const double run = double(ParseFloat(above)) + double(ParseFloat(value));
      Col5[std::size_t(r)] = value + u';' + QString::number(run, 'g', 15);
    } else {
      Col5[std::size_t(r)] = value + u';' + nk::CurrencyText(RunningBalance(Col5, r));
    }
  }
}

// The fifth character is tested first: a '4' there decides the title whatever the class in the
// third character is. Thus "001A4" gives 預り金残高, "00104" gives 未済残高 and "00100" gives 残 高.
QString PopBalanceTitle(const QString& Code) {
  const QChar cls = At(Code, 2), kind = At(Code, 3), sub = At(Code, 4);
  if (sub == u'4') return kind == u'A' ? QStringLiteral("預り金残高") : QStringLiteral("未済残高");
  if (cls == u'1' || cls == u'2' || cls == u'4') return QStringLiteral("残 高");
  return QStringLiteral("合 計");
}

// The titles stand in grid column order, and ViewPopShow reads seven of them, so each branch must
// return exactly seven. Budget lines have no account, hence the empty fourth title.
QStringList PopTitles(const QString& Code, bool Journal, bool BrandCell, const QString& ForeignSymbol) {
  if (!Journal)
    return {QStringLiteral("予算アクチュアルコード"), QStringLiteral("年 月"), QStringLiteral("カテゴリー"), QString(),
            QStringLiteral("金 額"), QStringLiteral("合 計"), QStringLiteral("メ　モ")};
  QString amount = QStringLiteral("金 額"), balance = PopBalanceTitle(Code);
  const QChar cls = At(Code, 2);
  // Only classes '1' and '2' change their amount titles. A brand cell counts in quantities, so it
  // takes precedence over a foreign symbol; an empty symbol keeps the plain titles.
  if (cls == u'1' || cls == u'2') {
    if (BrandCell) {
      amount = QStringLiteral("取引数量");
      balance = QStringLiteral("保有数量");
    } else if (!ForeignSymbol.isEmpty()) {
      amount = QStringLiteral("金額<") + ForeignSymbol + u'>';
      balance = QStringLiteral("残高<") + ForeignSymbol + u'>';
    }
  }
  return {QStringLiteral("アクチュアルコード"), QStringLiteral("日 付"), QStringLiteral("カテゴリー"), QStringLiteral("アカウント"),
          amount, balance, QStringLiteral("メ　モ")};
}

// The third character of CellCode decides the wording. For the classes listed first, GetActCatName
// names the line; for the others the cell is a category, and a trade, a move between accounts and
// an ordinary line each get their own text.
QString GetCatText(const QString& CellCode, const QString& AccNo, const QString& CatNo, Currency Value, const QString& ActType,
                   const QString& Brand, const QString& TradeType) {
  const QChar cls = At(CellCode, 2);
  const TTRType tr = TTRType(TradeType.toInt());
  QString text;
  if (cls == u'0' || cls == u'1' || cls == u'2' || cls == u'4' || cls == u'9') {
    GetActCatName(CatNo, ActType, Brand, text, tr, Value);
    return text;
  }
  if (IsTradeAct(ActType, true)) {
    const QString brand = BrandNameOf(Brand);
    // For this trade type the arrow's direction comes from the codes and not from the amount: the
    // side whose number begins with '6' is named first, whether it arrives as CatNo or as AccNo.
    if (tr == ttMove) {
      const QString from = GetAccName(CatNo.startsWith(u'6') ? CatNo : AccNo, 1);
      const QString to = GetAccName(CatNo.startsWith(u'6') ? AccNo : CatNo, 1);
      return brand + QStringLiteral("：") + from + QStringLiteral(" → ") + to;
    }
    return brand + QStringLiteral("：") + GetTRTypeName(tr, Brand.left(1), false);
  }
  if (IsMoveAct(ActType, false)) {
    const QString cat = GetAccName(CatNo, 1), acc = GetAccName(AccNo, 1);
    // The sign gives the direction of the move: zero or more reads category → account, a negative
    // amount account → category. MeasurePopTexts relies on this when it builds its keys.
    return Value.raw >= 0 ? cat + QStringLiteral(" → ") + acc : acc + QStringLiteral(" → ") + cat;
  }
  // The child of the cell's category through which the line counts.
  const QChar level = QChar(char16_t(std::clamp<int>(At(CellCode, 1).unicode() + 1, u'2', u'9')));
  // The level looked for is one below the cell's own: '1' in the second character gives '2', '3'
  // gives '4'. The clamp keeps '9' at '9' and turns a missing character into '2'.
  QString ancestor;
  if (CategoryList != nullptr) GetAncestorCode(*CategoryList, CatNo, level, ancestor);
  // A line with no ancestor at that level is named by its own category; if that is not in the list
  // either, the text stays empty.
  if (ancestor.isEmpty()) ancestor = CatNo;
  const int i = CategoryList != nullptr ? CategoryList->IndexOfKey(ancestor) : -1;
  return i < 0 ? QString() : GetTabField((*CategoryList)[i], 2);
}

TPopTextWidths MeasurePopTexts(TFileGrid& Grid, const TPopCellRules& R, bool Memos, int FontSize) {
  TPopTextWidths out;
  out.Memo = Memos ? 80 : 0;
  // Widths of the texts, each distinct text measured once.
  QHash<QString, int> measured;
  const QString font = QString::fromUtf8(kPopFont);
  // The trailing space is part of the measured text and leaves a little air after it. The cache is
  // keyed by the text without it, so names shared by many rows cost one measurement.
  const auto width = [&](const QString& s) {
    auto it = measured.constFind(s);
    if (it != measured.constEnd()) return *it;
    const int w = TextWidthIn(s + u' ', font, FontSize, 0);
    measured.insert(s, w);
    return w;
  };
  // The category text depends only on the line's category cell, its account and the sign of its
  // amount: each such combination (and each account) is named and measured once.
  QSet<QString> seenAcc, seenCat;
  if (Memos) out.Memo = kPopMemoMinWidth;
  const int rows = Grid.RowCount();
  for (int r = 1; r < rows; ++r) {
    const QString key = Grid.Cells(0, r);
    // Total rows are drawn as one band across all columns, so their long captions must not widen a
    // single column.
    if (IsTotal(key)) continue;
    const QString acc = Grid.Cells(3, r);
    if (R.Journal && !seenAcc.contains(acc)) {
      seenAcc.insert(acc);
      out.Account = std::max(out.Account, width(GetAccName(acc, R.AccNameMode)));
    }
    // The key must hold everything that can change the category text. A marker row's text may name
    // its account's currency or brand, so key and account are in it; for a stored line the sign
    // matters, since +500 and -500 of the same move read in opposite directions.
    const QString catKey = key.startsWith(QLatin1String("SYSLINE"))
                               ? key + acc + Grid.Cells(2, r)
                               : Grid.Cells(2, r) + u'|' + acc + u'|' + (Grid.Cells(4, r).startsWith(u'-') ? u'-' : u'+');
    if (!seenCat.contains(catKey)) {
      seenCat.insert(catKey);
      out.Category = std::max(out.Category, width(PopCellText(Grid, R, 2, r)));
    }
    if (Memos) out.Memo = std::max(out.Memo, width(Grid.Cells(6, r)));
    // The first row's date stands for all the others, as their texts have the same form; a width
    // of 0 means that none has been measured yet.
    if (!IsMarker(key) || key.startsWith(QLatin1String("SYSLINE")))
      if (out.Date == 0) out.Date = width(PopCellText(Grid, R, 1, r));
  }
  return out;
}

// Column 0 keeps the width 0, which hides the row keys; the account and memo columns are hidden
// the same way. With digits 8 wide, a month and day column is at least 5 * 8 + 4 = 44, and an
// amount column is 102 up to a field length of 12, then 126 for 15.
std::array<int, 7> PopColumnWidths(const TPopCellRules& R, const TPopTextWidths& Texts, int DigitW, bool AccountColumn,
                                   int FieldLength) {
  std::array<int, 7> widths{};
  const int W = DigitW;
  widths[1] = std::max(!R.Journal ? W * 7 + 4 : R.WholeDates ? W * 10 + 4 : W * 5 + 4, Texts.Date + 4);
  widths[2] = Texts.Category + 4;
  widths[3] = R.Journal && AccountColumn ? Texts.Account + 4 : 0;
  widths[4] = widths[5] = FieldLength < 13 ? W * 12 + 6 : W * FieldLength + 6;
  // A measured memo width of 0 means memos are switched off, so the column vanishes. Otherwise the
  // cap keeps one long memo from taking the whole screen; the text is then cut when drawn.
  widths[6] = Texts.Memo == 0 ? 0 : std::min(Texts.Memo + 6, kPopMemoMaxWidth);
  return widths;
}

// --- The window -------------------------------------------------------------------------------

TViewPopForm::TViewPopForm(QWidget* parent) : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  Build();
}

// The calls have to be stored before Build runs, because Build already makes the grid through
// them.
TViewPopForm::TViewPopForm(QWidget* parent, TViewPopReportCalls Calls)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), report_(std::move(Calls)) {
  Build();
}

void TViewPopForm::Build() {
  setObjectName(QStringLiteral("ViewPopForm"));
  setAutoFillBackground(true);
  setFont(nk::MakeFont(QString::fromUtf8(kPopFont), 9));
  Grid = ReportMode() ? report_.MakeGrid(this) : new TFileGrid(this);
  Grid->setObjectName(QStringLiteral("Grid"));
  if (ReportMode()) {
    setWindowTitle(QStringLiteral("Nokaru"));
    resize(494, 453);
    Grid->move(1, 1);
    Grid->SetDefaultRowHeight(18);
    Grid->setFocusPolicy(Qt::StrongFocus);
  }
  Grid->SetColCount(7);
  Grid->SetFixedCols(0);
  Grid->SetOptions(0);
  // The grid has no scroll bars of its own; Bar, a separate child beside it, does the scrolling.
  // Default drawing is off as well, so each cell shows only what GridDrawCell paints.
  Grid->SetScrollBars(ssNone);
  Grid->SetDefaultDrawing(false);
  Grid->SetGridLineWidth(0);
  Grid->setFrameShape(QFrame::NoFrame);
  Grid->OnDrawCell = [this](QObject*, int c, int r, const TRect& rect, TGridDrawState) { GridDrawCell(c, r, rect); };
  Grid->OnKeyDown = [this](QObject*, int& k, TShiftState s) { GridKeyDown(k, s); };
  Grid->OnMouseDown = [this](QObject*, TMouseButton b, TShiftState, int x, int y) { GridMouseDown(b, x, y); };
  Grid->OnMouseMove = [this](QObject*, TShiftState s, int x, int y) { GridMouseMove(s, x, y); };
  Grid->OnMouseUp = [this](QObject*, TMouseButton b, TShiftState, int x, int y) { GridMouseUp(b, x, y); };
  Grid->OnMouseWheelDown = [this](QObject*, TShiftState, int, int, bool& handled) {
    SetBarPos(Bar->value() + 1);
    handled = true;
  };
  Grid->OnMouseWheelUp = [this](QObject*, TShiftState, int, int, bool& handled) {
    SetBarPos(Bar->value() - 1);
    handled = true;
  };
  // Grid and bar follow each other. This does not loop, because a QScrollBar reports a change only
  // when its value really changes. With the bar hidden both directions are cut, since then all
  // rows fit.
  Grid->OnTopLeftChanged = [this](QObject*) {
    if (Bar->isVisible()) Bar->setValue(Grid->TopRow());
  };
  Bar = new TRowScrollBar(this);
  Bar->setObjectName(QStringLiteral("Bar"));
  // The top row is held at 1 or more, because row 0 is the title.
  connect(Bar, &QScrollBar::valueChanged, this, [this](int v) {
    if (Bar->isVisible()) Grid->SetTopRow(std::clamp(v, 1, std::max(1, Grid->RowCount() - 1)));
  });

  ViewPopupMenu = new QMenu(this);
  ViewPopupMenu->setObjectName(QStringLiteral("ViewPopupMenu"));
  // In report mode these menu items are never created, so code that touches them has to check
  // ReportMode first, as ViewPopupMenuPopup does.
  if (!ReportMode()) {
    LineMoveMenu = ViewPopupMenu->addMenu(QStringLiteral("行の移動"));
    LineMoveMenu->setObjectName(QStringLiteral("LineMoveMenu"));
    LineUpMenu = LineMoveMenu->addAction(QStringLiteral("行を上げる"));
    LineUpMenu->setObjectName(QStringLiteral("LineUpMenu"));
    LineDownMenu = LineMoveMenu->addAction(QStringLiteral("行を下げる"));
    LineDownMenu->setObjectName(QStringLiteral("LineDownMenu"));
    ViewPopupMenu->addSeparator();
    // PopupRow, noted when the menu opens, is used instead of CurrentRow, which follows the
    // pointer.
    connect(LineUpMenu, &QAction::triggered, this, [this] { MoveLine(PopupRow, PopupRow - 1); });
    connect(LineDownMenu, &QAction::triggered, this, [this] { MoveLine(PopupRow, PopupRow + 1); });
  }
  NotesModeMenu1 = ViewPopupMenu->addAction(QStringLiteral("メモを表示する"));
  NotesModeMenu1->setObjectName(QStringLiteral("NotesModeMenu1"));
  NotesModeMenu2 = ViewPopupMenu->addAction(QStringLiteral("メモを表示しない"));
  NotesModeMenu2->setObjectName(QStringLiteral("NotesModeMenu2"));
  // Radio items: one exclusive group, drawn with radio marks.
  auto* notesGroup = new QActionGroup(ViewPopupMenu);
  for (QAction* a : {NotesModeMenu1, NotesModeMenu2}) {
    a->setCheckable(true);
    notesGroup->addAction(a);
  }
  connect(NotesModeMenu1, &QAction::triggered, this, [this] { NotesModeMenuClick(0); });
  connect(NotesModeMenu2, &QAction::triggered, this, [this] { NotesModeMenuClick(1); });
}

TViewPopForm::~TViewPopForm() {
  // The global is cleared only when it points at this window, so that destroying another instance
  // leaves it alone.
  if (ViewPopForm == this) ViewPopForm = nullptr;
}

// Worked out anew for each painted cell from PopObjRec and ActMode, so there is no stored copy
// that could fall out of step when the list is shown for another cell.
TPopCellRules TViewPopForm::CellRules() const {
  if (ReportMode()) return report_.Rules(PopObjRec, ActMode);
  TPopCellRules r;
  r.Code = PopObjRec.Code;
  r.Journal = ActMode == amActual;
  r.WholeDates = PopObjRec.DispUnit == duAllYear;
  r.Quantities = BrandCell();
  // Equal minimum and maximum give every amount the same number of decimal places, so the figures
  // line up in their columns.
  r.MinDec = r.MaxDec = Decimals();
  return r;
}

QString TViewPopForm::CellText(int ACol, int ARow, TColor* Color) { return PopCellText(*Grid, CellRules(), ACol, ARow, Color); }

void TViewPopForm::GridDrawCell(int ACol, int ARow, const TRect& Rect) {
  DrawPopCell(*Grid, CellRules(), ACol, ARow, Rect, CurrentRow, PopFontSize);
}

bool TViewPopForm::BrandCell() const {
  return (At(PopObjRec.Code, 2) == u'1' || At(PopObjRec.Code, 2) == u'2') && At(PopObjRec.Code, 4) == u'5';
}

// The account number is the eight characters of the code after the first two. Only the account's
// larger number of places is used, held to the 0 to 4 that the amount formatting works with.
int TViewPopForm::Decimals() const {
  int minDec = 0, maxDec = 0;
  QString mtype;
  GetAccDecimals(PopObjRec.Code.mid(2, 8), minDec, maxDec, mtype);
  return std::clamp(maxDec, 0, 4);
}

QStringList TViewPopForm::Titles() const {
  if (ReportMode()) return report_.Titles(PopObjRec, ActMode);
  const bool journal = ActMode == amActual;
  const QChar cls = At(PopObjRec.Code, 2);
  QString symbol;
  if (journal && (cls == u'1' || cls == u'2') && !BrandCell()) {
    const QString mtype = GetAccMType(PopObjRec.Code.mid(2, 8));
    if (!IsBaseMType(mtype) && MTypeList != nullptr) {
      const int i = MTypeList->IndexOfKey(mtype);
      // A currency missing from the list shows as "?", so the title still says that the amounts
      // are foreign; an empty symbol would make it look like the base currency.
      symbol = i < 0 ? QStringLiteral("?") : GetTabField((*MTypeList)[i], 3);
    }
  }
  return PopTitles(PopObjRec.Code, journal, BrandCell(), symbol);
}

// The parameters are kept in members because NotesModeMenuClick shows the list again from them. It
// then passes those same members by reference, so these assignments may be to themselves and no
// member may be cleared before they are done.
void TViewPopForm::ViewPopShow(QWidget* PForm, TActualMode PMode, const TObjRec& ObjRec, const QRect& FRect, int PFontSize) {
  CalledForm = PForm;
  ActMode = PMode;
  PopObjRec = ObjRec;
  PopRect = FRect;
  PopFontSize = PFontSize;
  // The report library's list belongs to the window that opens it, so it stays usable inside
  // that window's loop.
  if (ReportMode() && PForm != nullptr && parentWidget() != PForm) setParent(PForm, windowFlags());
  // A fresh cell file: the read then writes its rows without reading old records back.
  Grid->Clear();
  Grid->SetColCount(7);
  Grid->SetRowCount(1);
  Grid->SetFixedRows(0);
  Grid->SetTopRow(0);
  // A choice that could not be saved is used for this one show and then dropped; otherwise the
  // settings file decides, with 1 (memos hidden) when it holds no value.
  NotesMode = unsavedNotesMode_ >= 0
                  ? unsavedNotesMode_
                  : IniReadInteger(TempDBPath + QStringLiteral("Nokaru.BTF"), QStringLiteral("SYSTEM"), QStringLiteral("NotesMode"), 1);
  unsavedNotesMode_ = -1;
  Integer count = 0;
  Grid->setUpdatesEnabled(false);
  try {
    if (ReportMode()) {
      count = report_.Read(CalledForm, ActMode, Grid, PopObjRec, NotesMode);
    } else if (DataForm != nullptr) {
      if (ActMode == amActual) count = DataForm->ActualRead(this, rtPop, Grid, PopObjRec, NotesMode);
      else count = DataForm->BudgetRead(this, rtPop, Grid, PopObjRec, NotesMode);
    }
  } catch (...) {
    // A read that fails goes on to the caller, which tells the user; the list does not open.
    Grid->setUpdatesEnabled(true);
    // A list already open, being refreshed, is closed too, so that half-read rows are never left
    // on screen. Painting was switched on again before, as the window will be used for the next
    // show.
    hide();
    throw;
  }
  Grid->setUpdatesEnabled(true);
  // Without lines there is nothing to show: the list stays closed, or closes if it was being
  // refreshed.
  if (count < 1) {
    hide();
    return;
  }
  const bool journal = ActMode == amActual;
  const int rows = Grid->RowCount();
  const TPopCellRules rules = CellRules();
  Grid->BeginUpdate();
  const TPopTextWidths texts = MeasurePopTexts(*Grid, rules, NotesMode < 1, PopFontSize);
  const QChar cls = At(PopObjRec.Code, 2);
  const QStringList titles = Titles();
  for (int c = 0; c < 7; ++c) Grid->SetCells(c, 0, titles[c]);
  Grid->EndUpdate();

  int W = 0, H = 0;
  GetDigitSize(PopFontSize, W, H);
  Grid->setFont(nk::MakeFont(QString::fromUtf8(kPopFont), PopFontSize));
  Grid->SetDefaultRowHeight(H + 4);
  Grid->SetFixedRows(1);
  // A width of 0 marks a hidden column, and the title check that follows skips those, so a title
  // never brings a hidden column back.
  std::array<int, 7> widths = PopColumnWidths(rules, texts, W, journal && cls != u'M', FldLength);
  // A column is never narrower than its title: measured by the lines alone, a short account
  // name leaves "アカウント" cut at the larger font sizes.
  for (int c = 1; c < 7; ++c)
    if (widths[std::size_t(c)] > 0)
      widths[std::size_t(c)] = std::max(widths[std::size_t(c)], TextWidthIn(titles[c] + u' ', QString::fromUtf8(kPopFont), PopFontSize, 0) + 4);
  // RowMax is the last row above the journal's totals: with 12 rows, the last a total, it is 10.
  // Moving lines and working out balances stop there, and a jump from below it selects no line.
  RowMax = rows - 1;
  if (journal)
    while (RowMax > 0 && IsTotal(Grid->Cells(0, RowMax))) --RowMax;

  // The monitor has to be chosen before the work area is asked for; the upper right corner of the
  // cell decides which screen the list opens on.
  SelectMonitor(PopRect.right(), PopRect.top());
  TRect work;
  GetWorkArea(work);
  const QRect workArea(work.Left, work.Top, work.Right - work.Left, work.Bottom - work.Top);
  const int barW = ReportMode() ? 16 : Bar->sizeHint().width();
  const TPopPlacement place = PlacePopList(PopRect, workArea, widths, H + 4, rows, barW);
  for (int c = 0; c < 7; ++c) Grid->SetColWidths(c, place.Widths[std::size_t(c)]);
  int gridW = 0;
  for (int w : place.Widths) gridW += w;
  Grid->setGeometry(1, 1, gridW, place.GridHeight);
  if (place.Bar) {
    Bar->setGeometry(1 + gridW, 1, barW, place.GridHeight);
    // A click in the track keeps the last row of the page before in sight, as PageDown does.
    Bar->SetRows(rows - 1, std::max(place.VisibleRows, 1), true);
    Bar->setValue(1);
    Bar->show();
  } else {
    Bar->hide();
  }
  setGeometry(place.Window);
  // No row is highlighted until the pointer or a key picks one. The member is set directly because
  // a row number from the previous contents has no meaning here.
  CurrentRow = -1;
  PopupRow = -1;
  draggingTitle_ = false;
  Grid->SetTopRow(1);
  show();
  raise();
  activateWindow();
  Grid->setFocus();
  // Closed was set by Escape, by a jump or by losing activation; while it is set JumpToRegister
  // does nothing, so it must be cleared for each new show.
  Closed = false;
}

// Turns the raw cells into the text to show. Column 2 holds "category;type;brand;trade type",
// column 4 begins with the line's own amount, and column 5 holds "value;balance", from which both
// amount columns are drawn. Color may be null, as when MeasurePopTexts only needs the text.
QString PopCellText(TFileGrid& Grid, const TPopCellRules& R, int ACol, int ARow, TColor* Color) {
  const QString key = Grid.Cells(0, ARow);
  const bool journal = R.Journal;
  if (Color != nullptr) *Color = clBlack;
  switch (ACol) {
    case 1: {
      const QString d = Grid.Cells(1, ARow);
      // A full date such as "2024/03/15" is cut to "03/15"; budget rows and whole-date lists show
      // the cell as it stands.
      return !journal || R.WholeDates ? d : d.mid(5, 5);
    }
    case 2: {
      const QString cell = Grid.Cells(2, ARow);
      if (journal && key.startsWith(QLatin1String("SYSLINE"))) {
        if (Color != nullptr) *Color = clMaroon;
        const QString acc = Grid.Cells(3, ARow);
        // These two marker rows add a name taken from their account: SYSLINE3 its currency in
        // round brackets, SYSLINE4 its brand in angle brackets. An entry that is not found leaves
        // the brackets empty.
        if (key == QLatin1String("SYSLINE3")) {
          const QString mtype = GetAccMType(acc);
          const int i = MTypeList != nullptr ? MTypeList->IndexOfKey(mtype) : -1;
          return cell + u'(' + (i < 0 ? QString() : GetTabField((*MTypeList)[i], 2)) + u')';
        }
        if (key == QLatin1String("SYSLINE4")) {
          const int i = AccountList != nullptr ? AccountList->IndexOfKey(acc) : -1;
          return cell + u'<' + BrandNameOf(i < 0 ? QString() : GetTabField((*AccountList)[i], 3)) + u'>';
        }
        return cell;
      }
      const QString value = GetSemicolonField(Grid.Cells(4, ARow), 1);
      if (!journal)
        return GetCatText(R.Code, QStringLiteral("00000000"), GetSemicolonField(cell, 1), Money(value),
                          QStringLiteral("0000000"), QString(), QString());
      return GetCatText(R.Code, Grid.Cells(3, ARow), GetSemicolonField(cell, 1), Money(value),
                        GetSemicolonField(cell, 2), GetSemicolonField(cell, 3), GetSemicolonField(cell, 4));
    }
    case 3: return journal ? GetAccName(Grid.Cells(3, ARow), R.AccNameMode) : QString();
    case 4:
    case 5: {
      const QString pair = Grid.Cells(5, ARow);
      const QString v1 = GetSemicolonField(pair, 1);
      const QChar cls = At(R.Code, 2), sub = At(R.Code, 4);
      if (R.Quantities) {
        const double q = double(ParseFloat(ACol == 4 ? v1 : GetSemicolonField(pair, 2)));
        if (Color != nullptr) *Color = ACol == 4 ? (q > 0 ? clBlue : clBlack) : (q < 0 ? clRed : clBlack);
        if (ACol == 4) return FormatValue(0, 6, QStringLiteral("n"), std::abs(q), QString());
        // A line that changes no quantity shows dashes instead of repeating the holding.
        if (double(ParseFloat(v1)) == 0) return QStringLiteral("--- ");
        // The holding keeps its sign (an oversold brand) and shows a zero as "0".
        const double held = cls == u'2' ? -q : q;
        const QString t = FormatValue(0, 6, QStringLiteral("n"), held, QString());
        return t.isEmpty() ? QStringLiteral("0") : t;
      }
      const uint8_t minDec = uint8_t(std::clamp(R.MinDec, 0, 4)), dec = uint8_t(std::clamp(R.MaxDec, 0, 4));
      const Currency value = Money(v1);
      // A single line worth more than an amount holds shows the marks, never the range's end.
      if (ACol == 4 && nk::ReadLineValue(v1).Beyond()) return nk::AmountOverflowText();
      if (ACol == 4) {
        if (value.IsZero()) {
          // The value counted in this cell is zero but the line has an amount of its own: that is
          // shown gray in brackets, so an own amount of 1200 reads (1,200). With OwnUnsigned set,
          // -1200 reads the same.
          const Currency own = Money(GetSemicolonField(Grid.Cells(4, ARow), 1));
          if (own.IsZero()) return {};
          if (Color != nullptr) *Color = clGray;
          const Currency shown = R.OwnUnsigned && own < Currency() ? -own : own;
          return u'(' + FormatValue(minDec, dec, QStringLiteral("n"), shown.ToExtended(), QString()) + u')';
        }
        if (Color != nullptr) {
          const bool pos = value > Currency(), neg = value < Currency();
          if (cls == u'1' || cls == u'2' || cls == u'4' || cls == u'7') *Color = pos ? clBlue : clBlack;
          else if (cls == u'6') *Color = neg ? clRed : clBlack;
          else if (cls == u'9') *Color = sub == u'7' ? (pos ? clBlue : clBlack) : (neg ? clRed : clBlack);
        }
        // The amount column drops the sign; the color set just above is what still tells the
        // direction.
        const Currency shown = value < Currency() ? -value : value;
        return FormatValue(minDec, dec, QStringLiteral("n"), shown.ToExtended(), QString());
      }
      if (value.IsZero()) return QStringLiteral("--- ");
      Currency balance = Money(GetSemicolonField(pair, 2));
      // A running total standing at the range's end passed it: its true figure is not known here.
      if (nk::AtRangeEnd(balance)) return nk::AmountOverflowText();
      if (Color != nullptr) {
        // The color is judged on the stored sign, before the balance is turned round below. For
        // class '2' a stored -5000 shows as 5,000 in black and a stored 300 as -300 in blue, so
        // the two steps must not change places.
        const bool pos = balance > Currency(), neg = balance < Currency();
        if (cls == u'1' || cls == u'6') *Color = neg ? clRed : clBlack;
        else if (cls == u'2' || cls == u'7') *Color = pos ? clBlue : clBlack;
        else if (cls == u'4') *Color = sub == u'2' ? (pos ? clBlue : clBlack) : (neg ? clRed : clBlack);
        else if (cls == u'9') *Color = sub == u'7' ? (pos ? clBlue : clBlack) : (neg ? clRed : clBlack);
      }
      if (cls == u'2' || cls == u'7' || (cls == u'4' && sub == u'2') || (cls == u'9' && sub == u'7')) balance = -balance;
      return FormatValueZero(QString(), minDec, dec, balance.ToExtended(), QStringLiteral("n"), QString());
    }
    case 6: return Grid.Cells(6, ARow);
    default: return {};
  }
}

void DrawPopCell(TFileGrid& Grid, const TPopCellRules& R, int ACol, int ARow, const TRect& Rect, int CurrentRow,
                 int FontSize) {
  TCanvas* cv = Grid.Canvas();
  if (cv == nullptr || Rect.IsEmpty()) return;
  // The canvas keeps its settings from one cell to the next, and amount cells and totals leave
  // another font name behind, so font and brush are set afresh for each cell.
  cv->Font.Name = QString::fromUtf8(kPopFont);
  cv->Font.Size = FontSize;
  cv->Font.Style = 0;
  cv->Brush.Style = bsSolid;
  if (ARow == 0) {
    cv->Brush.Color = kTitleFill;
    cv->FillRect(Rect);
    DrawLine(*cv, clWhite, 1, Rect.Left, Rect.Bottom - 1, Rect.Right, Rect.Bottom - 1);
    DrawLine(*cv, clWhite, 1, Rect.Right - 1, Rect.Top, Rect.Right - 1, Rect.Bottom);
    cv->Font.Color = clWhite;
    cv->Brush.Style = bsClear;
    TRect r = Rect;
    cv->DrawText(Grid.Cells(ACol, 0), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    return;
  }
  cv->Brush.Color = ARow == CurrentRow ? kCurrentFill : clWhite;
  const QString key = Grid.Cells(0, ARow);
  if (IsTotal(key)) {
    // One band over all columns: drawn once, in the first visible column's paint.
    TRect band(0, Rect.Top, Grid.ClientWidth(), Rect.Bottom);
    cv->FillRect(band);
    DrawDottedHLine(*cv, clSilver, 1, band.Left, band.Right, band.Bottom - 1);
    const uint8_t minDec = uint8_t(R.Quantities ? 0 : std::clamp(R.MinDec, 0, 4));
    const uint8_t dec = uint8_t(R.Quantities ? 6 : std::clamp(R.MaxDec, 0, 4));
    // A zero total keeps the decimal places of the others ("0.00" beside "1,234.50").
    const auto total = [&](int col) {
      return FormatValueZero(QString(), minDec, dec, ParseFloat(Grid.Cells(col, ARow)), QStringLiteral("n"), QString());
    };
    // A total row uses its cells differently from a line: columns 2 and 3 hold the captions, and 4
    // and 5 the plain sums that belong to them.
    const QString text = QStringLiteral("《 ") + Grid.Cells(2, ARow) + QStringLiteral("： ") + total(4) + QStringLiteral("  ,   ") +
                         Grid.Cells(3, ARow) + QStringLiteral("： ") + total(5) + QStringLiteral(" 》");
    cv->Font.Name = GridFontName;
    cv->Font.Color = clBlack;
    cv->Brush.Style = bsClear;
    cv->DrawText(text, band, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    return;
  }
  cv->FillRect(Rect);
  DrawDottedHLine(*cv, clSilver, 1, Rect.Left, Rect.Right, Rect.Bottom - 1);
  DrawDottedVLine(*cv, clSilver, 1, Rect.Right - 1, Rect.Top, Rect.Bottom);
  // Each cell draws only its right edge; the first visible column also draws the left one, because
  // the hidden key column before it has no width to draw in.
  if (ACol == 1) DrawLine(*cv, clSilver, 1, Rect.Left, Rect.Top, Rect.Left, Rect.Bottom);
  TColor color = clBlack;
  const QString text = PopCellText(Grid, R, ACol, ARow, &color);
  cv->Font.Color = color;
  cv->Brush.Style = bsClear;
  unsigned flags = DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
  TRect r(Rect.Left + 2, Rect.Top, Rect.Right - 2, Rect.Bottom);
  if (ACol == 1 || (ACol == 2 && (key == QLatin1String("SYSLINE1") || key == QLatin1String("SYSLINE2")))) {
    flags |= DT_CENTER;
  } else if (ACol == 4 || ACol == 5) {
    cv->Font.Name = GridFontName;
    r.Right = Rect.Right - 4;
    flags |= DT_RIGHT;
    // An amount wider than its column shows the "#" mark: clipped at the left it would read as
    // its last digits.
    cv->DrawText(nk::AmountTextInWidth(text, *cv, r.Width()), r, flags);
    return;
  } else {
    flags |= DT_LEFT;
  }
  cv->DrawText(text, r, flags);
}

// --- Keys and mouse -----------------------------------------------------------------------------

void TViewPopForm::SetBarPos(int Position) {
  if (!Bar->isVisible()) return;
  Bar->setValue(std::clamp(Position, Bar->minimum(), Bar->maximum()));
}

// Only the old and the new row are repainted, which keeps the highlight cheap while the pointer
// moves. -1 stands for no highlight.
void TViewPopForm::SetCurrentRow(int Row) {
  if (Row == CurrentRow) return;
  if (CurrentRow >= 0) Grid->InvalidateRow(CurrentRow);
  CurrentRow = Row;
  if (CurrentRow >= 0) Grid->InvalidateRow(CurrentRow);
}

void TViewPopForm::keyPressEvent(QKeyEvent* e) {
  // GridKeyDown sets its key to 0, so it is given a copy. Keys that reach the window instead of
  // the grid are thus treated alike.
  int key = e->key();
  GridKeyDown(key, nk::ShiftStateOf(e->modifiers()));
}

void TViewPopForm::GridKeyDown(int& Key, TShiftState Shift) {
  const int key = Key;
  Key = 0;  // every key is consumed
  const bool ctrl = Shift & ssCtrl, shift = Shift & ssShift;
  const int page = Bar->LargeChange();
  switch (key) {
    case Qt::Key_Escape:
      Closed = true;
      FormClose();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (CurrentRow >= 0) JumpToRegister(CurrentRow);
      return;
    case Qt::Key_Home: SetBarPos(Bar->minimum()); return;
    case Qt::Key_End: SetBarPos(Bar->maximum()); return;
    case Qt::Key_PageUp: SetBarPos(ctrl ? Bar->minimum() : Bar->value() - page); return;
    case Qt::Key_PageDown: SetBarPos(ctrl ? Bar->maximum() : Bar->value() + page); return;
    case Qt::Key_Up:
      if (ctrl) SetBarPos(Bar->value() - page);
      else if (shift) SetBarPos(Bar->value() - 1);
      else if (CurrentRow > Grid->FixedRows()) {
        // The highlight stops at the first line below the title, and the list scrolls only when
        // the highlight would leave the view at the top.
        SetCurrentRow(CurrentRow - 1);
        if (CurrentRow < Grid->TopRow()) SetBarPos(CurrentRow);
      }
      return;
    case Qt::Key_Down: {
      if (ctrl) {
        SetBarPos(Bar->value() + page);
        return;
      }
      if (shift) {
        SetBarPos(Bar->value() + 1);
        return;
      }
      // The highlight goes at most to the second-last row (the last is the totals'); there the
      // last row scrolls into view, also when the pointer put the highlight there.
      const int last = Grid->RowCount() - 1;
      if (CurrentRow >= last) return;
      if (CurrentRow < 0) SetCurrentRow(Grid->FixedRows());
      else if (CurrentRow < last - 1) SetCurrentRow(CurrentRow + 1);
      // With 21 rows the highlight stops at row 19 and row 20 is the one to bring into view. If 10
      // rows are visible and the top row is 5, 20 lies past row 14, so the bar goes to 20 - 10 + 1
      // = 11 and rows 11 to 20 show.
      const int shown = CurrentRow == last - 1 ? last : CurrentRow;
      if (shown >= Grid->TopRow() + Grid->VisibleRowCount()) SetBarPos(shown - Grid->VisibleRowCount() + 1);
      return;
    }
    default: return;
  }
}

void TViewPopForm::GridMouseDown(TMouseButton Button, int X, int Y) {
  int col = -1, row = -1;
  Grid->MouseToCell(X, Y, col, row);
  if (Button == mbLeft) {
    // Screen coordinates are needed, because the window moves under the pointer during the drag
    // and positions inside it would shift along.
    dragStart_ = Grid->viewport()->mapToGlobal(QPoint(X, Y));
    draggingTitle_ = row == 0;
  }
}

void TViewPopForm::GridMouseMove(TShiftState Shift, int X, int Y) {
  const QPoint global = Grid->viewport()->mapToGlobal(QPoint(X, Y));
  if (draggingTitle_ && (Shift & ssLeft)) {
    move(pos() + (global - dragStart_));
    // The start moves on with each step, so every event adds only the distance since the last one.
    dragStart_ = global;
    return;
  }
  int col = -1, row = -1;
  Grid->MouseToCell(X, Y, col, row);
  // Over the title or outside the rows the highlight stays where it was.
  if (row > 0) SetCurrentRow(row);
}

void TViewPopForm::GridMouseUp(TMouseButton Button, int X, int Y) {
  // Remembered before the flag is reset, so that letting go of a dragged title never counts as a
  // click on a line, even if the pointer ends over one.
  const bool wasTitle = draggingTitle_;
  draggingTitle_ = false;
  int col = -1, row = -1;
  Grid->MouseToCell(X, Y, col, row);
  if (Button == mbRight) {
    if (row > 0) {
      if (!ReportMode()) SetCurrentRow(row);
      // This has to run before the menu opens: it sets the marks and enabled states and notes the
      // row that the move items will act on.
      ViewPopupMenuPopup();
      ViewPopupMenu->popup(Grid->viewport()->mapToGlobal(QPoint(X, Y)));
    }
    return;
  }
  if (Button == mbLeft && !wasTitle && row > 0) JumpToRegister(row);
}

void TViewPopForm::JumpToRegister(int Row) {
  if (ReportMode() || ViewType == vtInfo || ViewType == vtInv || Row < 1 || Row >= Grid->RowCount() || Closed) return;
  const QString key = Grid->Cells(0, Row);
  if (IsMarker(key) && key != QLatin1String("SYSLINE1")) return;
  // Set before anything else happens, so that a second click or Enter cannot open the register
  // again while this one is under way.
  Closed = true;
  // The line is handed over as "row;key", for instance "7;" and then the key of row 7. Rows below
  // RowMax open the register without a selection.
  const QString select = Row > RowMax ? QString() : QString::number(Row) + u';' + key;
  // A copy, taken before closing: PopObjRec is overwritten as soon as the list is shown for
  // another cell.
  const TObjRec rec = PopObjRec;
  FormClose();
  BudgetMode = ActMode;
  ActualListType = 0;
  const nk::BaseViewCalls& calls = nk::BaseViewServices();
  if (calls.OpenRegister) calls.OpenRegister(rec, QString(), select);
}

void TViewPopForm::ViewPopupMenuPopup() {
  NotesModeMenu1->setChecked(NotesMode == 0);
  NotesModeMenu2->setChecked(NotesMode != 0);
  if (ReportMode()) return;
  LineUpMenu->setEnabled(false);
  LineDownMenu->setEnabled(false);
  // Only neighbors of the same date may change places, because the store keeps an order within a
  // day; rows past RowMax are left out.
  if (CurrentRow > 0 && CurrentRow <= RowMax) {
    const QString date = Grid->Cells(1, CurrentRow);
    // Opening-balance and valuation rows share a day with lines but are no stored lines: a line
    // is never swapped with one (the store has no place for it among the day's lines).
    LineUpMenu->setEnabled(CurrentRow > 1 && Grid->Cells(1, CurrentRow - 1) == date && !IsMarker(Grid->Cells(0, CurrentRow - 1)) &&
                           !IsMarker(Grid->Cells(0, CurrentRow)));
    LineDownMenu->setEnabled(CurrentRow < RowMax && Grid->Cells(1, CurrentRow + 1) == date &&
                             !IsMarker(Grid->Cells(0, CurrentRow + 1)) && !IsMarker(Grid->Cells(0, CurrentRow)));
  }
  // Fixes the row for as long as the menu is open.
  PopupRow = CurrentRow;
  LineMoveMenu->setEnabled(LineUpMenu->isEnabled() || LineDownMenu->isEnabled());
}

// Only the lines up to RowMax take part: a total row uses column 5 for a plain sum, which must not
// be read or written as "value;balance". Entry 0 of the vector stays empty for the title row.
void TViewPopForm::RecalcBalance(int From) {
  std::vector<QString> col5(std::size_t(RowMax + 1));
  for (int r = 1; r <= RowMax; ++r) col5[std::size_t(r)] = Grid->Cells(5, r);
  RecalcPopBalances(col5, From, BrandCell());
  for (int r = std::max(From, 1); r <= RowMax; ++r) Grid->SetCells(5, r, col5[std::size_t(r)]);
}

void TViewPopForm::MoveLine(int From, int To) {
  if (From < 1 || To < 1 || From > RowMax || To > RowMax || From == To) return;
  // The row moves through a spare row appended at the end; the rows between shift by one.
  const int rows = Grid->RowCount();
  Grid->SetRowCount(rows + 1);
  for (int c = 0; c < 7; ++c) Grid->SetCells(c, rows, Grid->Cells(c, From));
  const int step = To > From ? 1 : -1;
  // From 3 to 5: row 3 is in the spare row, row 4 goes to 3, row 5 to 4, and the spare row is then
  // written to 5. Going in the direction of the move means that no row is overwritten before it
  // has been copied.
  for (int r = From; r != To; r += step)
    for (int c = 0; c < 7; ++c) Grid->SetCells(c, r, Grid->Cells(c, r + step));
  for (int c = 0; c < 7; ++c) Grid->SetCells(c, To, Grid->Cells(c, rows));
  Grid->SetRowCount(rows);
  // Rows above the smaller of the two numbers keep their balances; from there on the order of the
  // values has changed.
  RecalcBalance(std::min(From, To));
  // The partner: from the moved row towards its old place, the first row of the same date.
  const QString date = Grid->Cells(1, To);
  int partner = -1;
  // For a move from row 3 to 4 only row 3 is looked at, which by now holds the line that was in
  // row 4. Its key and the moved line's key are what the store gets, to exchange their order
  // within the day.
  for (int r = To - step; r != From - step; r -= step)
    if (Grid->Cells(1, r) == date) {
      partner = r;
      break;
    }
  if (partner >= 0 && DataForm != nullptr) {
    const QString key1 = Grid->Cells(0, To), key2 = Grid->Cells(0, partner);
    const QString sdate = Grid->Cells(1, To);
    if (ActMode == amActual) DataForm->JOrderChange(sdate, key1, key2);
    else DataForm->BOrderChange(sdate, key1, key2);
  }
  SetCurrentRow(To);
  Grid->InvalidateGrid();
}

void TViewPopForm::NotesModeMenuClick(int Tag) {
  const QString settings = TempDBPath + QStringLiteral("Nokaru.BTF");
  if (ReportMode()) {
    // A failed write is told (the list still changes for this show and the setting counts as
    // changed, as the user asked for it).
    if (!IniWriteString(settings, QStringLiteral("SYSTEM"), QStringLiteral("NotesMode"), QString::number(Tag))) {
      // Without this the show below would read the old value from the file again and the user's
      // choice would have no effect.
      unsavedNotesMode_ = Tag;
      ShowInfoMessage(QStringLiteral("メモの表示設定を「Nokaru.BTF」に保存できませんでした。"));
    }
    if (report_.SettingChanged) report_.SettingChanged();
  } else {
    IniWriteInteger(settings, QStringLiteral("SYSTEM"), QStringLiteral("NotesMode"), Tag);
    DataChanged = true;
  }
  if (ReportMode()) {
    // The list is read and laid out from the start, because the memo setting goes into the read as
    // well as into the column widths.
    ViewPopShow(CalledForm, ActMode, PopObjRec, PopRect, PopFontSize);  // the report window tells a failed read
    return;
  }
  // Here no caller is waiting to report a failed read, as there is on the first show, so the error
  // is told on the spot; the list is already hidden by then.
  try {
    ViewPopShow(CalledForm, ActMode, PopObjRec, PopRect, PopFontSize);
  } catch (const std::exception& error) {
    MessageDlg(nk::ErrorBoxText(error), mtError, mbOK);
  }
}

void TViewPopForm::FormClose() {
  hide();
  // In report mode hideEvent does this repaint instead, so it is left out here and not done twice.
  if (!ReportMode() && CalledForm != nullptr) CalledForm->update();
}

void TViewPopForm::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  // The report window is repainted whichever way the list went.
  if (ReportMode() && CalledForm != nullptr) CalledForm->update();
}

bool TViewPopForm::event(QEvent* e) {
  // Opening the list's own menu takes the activation away as well, so the list closes only when
  // that menu is not showing. The visibility test keeps a window that is already hidden from being
  // closed a second time.
  if (e->type() == QEvent::WindowDeactivate && isVisible() && !ViewPopupMenu->isVisible()) {
    Closed = true;
    FormClose();
  }
  return QWidget::event(e);
}
