/*
 * Shows one day's currency rates or brand prices beside those of the day before and stores the
 * values the user edits. RateDate and RateType decide what the grid holds. A change of either
 * first commits the open cell, then saves the marked rows under the old day and kind, and only
 * then switches and refills the grid. Stored remembers that such a save took place, so that
 * closing with Cancel still tells the caller to redraw.
 */
#include "invest/RateUpdate.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QWheelEvent>

#include "controls/CompoEsCal.h"
#include "controls/CompoEsCalc.h"
#include "controls/CompoEsCombo.h"
#include "controls/EditEs.h"
#include "controls/EditGrid.h"
#include "controls/FileGrid.h"
#include "controls/HelpDisp.h"
#include "controls/TStringListEs.h"
#include "data/AmountRange.h"
#include "data/Catalogue.h"
#include "data/CatalogueAccess.h"
#include "invest/InvestWidgets.h"
#include "platform/DisabledWhile.h"
#include "platform/MessageDlg.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/FuncsScreen.h"
#include "viewers/DiaryGlyphs.h"

namespace nk {

// Returns the value only when it is in force on the date and otherwise an empty text. The
// comparison relies on year-first date text of fixed width, which sorts in date order. The end of
// the range is exclusive: a value covering the 10th until the 20th is shown from the 10th to the
// 19th.
QString RateInForceText(TRateType type, const QString& key, const QString& date, int decimals) {
  if (DataForm == nullptr || key.isEmpty()) return {};
  const bool brand = type == rtBrand;
  const double value = brand ? DataForm->GetBRate(key, date) : DataForm->GetMRate(key, date);
  // The look-up leaves the dates the value covers in the key's cache entry; before the first
  // stored day the earliest value comes back, which is not in force yet.
  const int i = (brand ? BrandList : MTypeList)->IndexOfKey(key);
  if (i < 0) return {};
  // The caches are indexed like their lists. If the cache is shorter than the list, from stays
  // empty and the result is empty too.
  QString from, until;
  if (brand && i < static_cast<int>(BRateCache.size())) {
    from = BRateCache[i].Date1;
    until = BRateCache[i].Date2;
  } else if (!brand && i < static_cast<int>(MRateCache.size())) {
    from = MRateCache[i].Date1;
    until = MRateCache[i].Date2;
  }
  // The negated test turns a zero or NaN value into an empty cell as well.
  if (from.isEmpty() || date < from || !(date < until) || !(value > 0)) return {};
  return FormatValue(static_cast<uint8_t>(decimals), 6, QStringLiteral("n"), value, QString());
}

// Builds rows of name, tab, key. A brand's key is the first five characters of its row, a
// currency's the first two. Brands with "1" in field 8 and the base currency are left out, so the
// result can be empty and callers have to allow for that.
QStringList RateUpdateKeys(TRateType type) {
  QStringList rows;
  if (type == rtBrand) {
    for (const QString& row : *BrandList)
      if (GetTabField(row, 8) != u"1") rows << GetTabField(row, 2) + u'\t' + row.left(5);
  } else {
    for (const QString& row : *MTypeList) {
      const QString code = row.left(2);
      if (!IsBaseMType(code)) rows << GetTabField(row, 2) + u'\t' + code;
    }
  }
  return rows;
}

double RateUpdateValue(const QString& cell) { return static_cast<double>(ParseFloat(cell)); }

}  // namespace nk

namespace {

constexpr TColor kTitleRowColor = RGBColor(51, 102, 153);
constexpr TColor kPreviousDayColor = RGBColor(240, 240, 240);
constexpr TColor kPreviousDayText = RGBColor(96, 96, 96);
// The range of days a rate can be stored for: 1980/01/01 up to, not including, 2100/01/01.
// Computed at each use, never while the program starts.
TDateTime FirstDay() { return nk::EncodeDate(1980, 1, 1); }
TDateTime NoDay() { return nk::EncodeDate(2100, 1, 1); }

// A brand left empty by GetDefaultBrand means there is none to show; RateTypeComboSelected then
// refuses the switch to prices.
bool HasShownBrand() {
  QString brand;
  GetDefaultBrand(false, brand);
  return !brand.isEmpty();
}

}  // namespace

TRateUpdateForm::TRateUpdateForm(QWidget* AOwner) : QDialog(AOwner) {
  setWindowTitle(ProgramTitle);
  setFixedSize(nk::kRateUpdateFormWidth, nk::kRateUpdateFormHeight);
  HeaderPanel = nk::MakeHeaderBand(this);
  HeaderPanel->setText(QStringLiteral("本日の通貨レート、相場価格"));

  RateTypeCombo = new TComboEs(this);
  RateTypeCombo->setObjectName(QStringLiteral("RateTypeCombo"));
  // The order of the items must match TRateType, because the selected index is cast straight to
  // it.
  RateTypeCombo->SetMenuItems({QStringLiteral("外貨の通貨レート"), QStringLiteral("銘柄の相場価格")});
  RateTypeCombo->setGeometry(16, 54, 160, 24);
  RateTypeCombo->OnSelected = [this](QObject*, int i) { RateTypeComboSelected(i); };

  DateEdit = new TEditEs(this);
  DateEdit->setObjectName(QStringLiteral("DateEdit"));
  DateEdit->SetEditType(etDate);
  DateEdit->SetDisplayFormat(QStringLiteral("yyyy/mm/dd"));
  DateEdit->setMaxLength(10);
  DateEdit->setAttribute(Qt::WA_InputMethodEnabled, false);
  DateEdit->setGeometry(16, 88, 96, 24);
  DateEdit->OnExit = [this](QObject*) { DateEditExit(); };
  DateEdit->OnDblClickEs = [this](QObject*) { DateBtnClick(); };
  DateEdit->OnKeyDown = [this](QObject*, int& Key, TShiftState Shift) {
    if (Key == Qt::Key_Down && !(Shift & (ssCtrl | ssShift))) {
      Key = 0;
      DateBtnClick();
    }
  };
  DateBtn = nk::MakeFieldButton(this, nk::FieldGlyph::Calendar);
  DateBtn->move(113, 89);
  connect(DateBtn, &QToolButton::clicked, this, [this] { DateBtnClick(); });
  const auto step = [this](const char* name, const QString& hint, const QString& glyph, int x) {
    auto* b = new QToolButton(this);
    b->setObjectName(QLatin1String(name));
    b->setAutoRaise(true);
    b->setToolTip(hint);
    b->setIcon(QIcon(nk::DiaryGlyph(glyph)));
    // Without focus of their own the buttons leave it where it is, so a click does not trigger the
    // exit handler of the date field; StepDate calls that handler itself.
    b->setFocusPolicy(Qt::NoFocus);
    b->setGeometry(x, 88, 24, 24);
    return b;
  };
  // The glyph names are one unit larger than the step: the month buttons use the year marks, the
  // day buttons the month marks.
  PrevMonthBtn = step("PrevMonthBtn", QStringLiteral("前月"), QStringLiteral("Mark_PrevYear.Bmp"), 140);
  PrevDayBtn = step("PrevDayBtn", QStringLiteral("前日"), QStringLiteral("Mark_PrevMonth.Bmp"), 164);
  NextDayBtn = step("NextDayBtn", QStringLiteral("翌日"), QStringLiteral("Mark_NextMonth.Bmp"), 188);
  NextMonthBtn = step("NextMonthBtn", QStringLiteral("翌月"), QStringLiteral("Mark_NextYear.Bmp"), 212);
  connect(PrevMonthBtn, &QToolButton::clicked, this, [this] { StepDate(0, -1); });
  connect(PrevDayBtn, &QToolButton::clicked, this, [this] { StepDate(-1, 0); });
  connect(NextDayBtn, &QToolButton::clicked, this, [this] { StepDate(1, 0); });
  connect(NextMonthBtn, &QToolButton::clicked, this, [this] { StepDate(0, 1); });

  RateFrame = new TEditGridFrame(this);
  int gridWidth = 0;
  for (int w : nk::kRateUpdateColWidths) gridWidth += w;
  RateFrame->setGeometry(16, 122, gridWidth + nk::kEditGridBarWidth + 4, 282);
  TFileGrid* grid = RateFrame->Grid;
  grid->SetColCount(5);
  grid->SetRowCount(2);
  grid->SetOptions(grid->Options() | goColSizing);
  grid->SetFixedColor(kTitleRowColor);
  // Only the value of the day is edited; the cursor never stands on the other columns, so the name
  // and the previous day's value need not be fixed columns (the columns fit without scrolling).
  grid->OnSelectCell = [](QObject*, int c, int, bool& can) { can = c == nk::kRateUpdateValueCol; };
  RateFrame->FFixedFontColor = clWhite;
  RateFrame->FFixedRowIs3D = false;
  RateFrame->Addable = false;
  // An edited row carries its mark in this column; RateGridSave stores only rows marked "T".
  RateFrame->ModCol = nk::kRateUpdateModCol;
  RateFrame->OnShowGridCell = [this](QObject*, int c, int r, const TRect& rect) { ShowGridCell(c, r, rect); };
  RateFrame->OnShowGridEdit = [this](QObject*, int c, int r, const TRect& rect, TEditType) {
    RateFrame->Btn->setIcon(nk::FieldGlyphIcon(nk::FieldGlyph::Calculator));
    // Decimals depend on the row's key, so they are looked up each time the editor opens. They are
    // packed into one number with the 6 that RateInForceText also passes to FormatValue: 2
    // decimals give 2 * 100 + 6 = 206.
    const int d = Decimals(RateFrame->Grid->Cells(nk::kRateUpdateKeyCol, r));
    RateFrame->F_ShowGridEdit(rect, etNum, RateFrame->Grid->Cells(c, r), 15, d * 100 + 6, QString(), 1, imClose);
  };
  // True means refused, with the reason in message; false accepts the cell.
  RateFrame->OnCheckGridCell = [this](QObject*, int c, int r, QString& message) {
    // A rate or price beyond what an amount holds gives amounts beyond it wherever it is used:
    // the editor stays on its cell.
    if (c != nk::kRateUpdateValueCol || nk::AmountTextFits(RateFrame->Grid->Cells(c, r))) return false;
    message = nk::AmountBeyondRangeMessage();
    return true;
  };
  RateFrame->OnShowSubForms = [this](QObject*, int c, int) {
    if (c != nk::kRateUpdateValueCol || CalcPopup == nullptr) return;
    TEditEs* edit = RateFrame->Edit;
    // The result goes into the open editor and not into the cell, so it is committed the same way
    // as typed text.
    CalcPopup->Execute(this, edit, [edit](QObject*, long double v) {  // Calcurated
      edit->SetAsFloat(v);
      edit->setFocus();
      edit->selectAll();
    });
  };

  nk::MakeBottomButtons(this, 44, QStringLiteral("OK"), HelpBtn, OKBtn, CancelBtn);
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
  connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpBtnClick(); });
}

void TRateUpdateForm::wheelEvent(QWheelEvent* event) {
  // The grid frame gets the wheel first; what it does not use goes to the dialog.
  if (nk::WheelToGridFrame(this, RateFrame, event)) event->accept();
  else QDialog::wheelEvent(event);
}

void TRateUpdateForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Keeps a repeated show event from refilling the grid over unsaved edits.
  if (FShown) return;
  FShown = true;
  FormShow();
}

// Waits for the first showing because ExecuteRateUpdate sets RateType and RateDate only after
// construction.
void TRateUpdateForm::FormShow() {
  DateEdit->SetAsDateTime(RateDate);
  RateTypeCombo->SetItemIndex(RateType == rtBrand ? 1 : 0);
  RateGridShow();
}

// Currency rates use two decimals; a brand's price uses the decimals of the currency the brand is
// held in.
int TRateUpdateForm::Decimals(const QString& key) const {
  if (RateType == rtMType) return 2;
  QString mtype;
  GetBrandMType(key, mtype);
  return GetMTypeDecimals(mtype);
}

// Rebuilds the grid from the stored rates for RateDate and RateType. Edits not yet saved are lost,
// so callers run SaveLeftGrid before changing either.
void TRateUpdateForm::RateGridShow() {
  // The step buttons stop at the first and the last day held: greyed where their step leaves them.
  PrevDayBtn->setEnabled(RateDate - 1 >= FirstDay());
  PrevMonthBtn->setEnabled(nk::IncMonth(RateDate, -1) >= FirstDay());
  NextDayBtn->setEnabled(RateDate + 1 < NoDay());
  NextMonthBtn->setEnabled(nk::IncMonth(RateDate, 1) < NoDay());
  const QString d1 = FormatDateText(RateDate - 1);
  const QString d2 = FormatDateText(RateDate);
  const QStringList keys = nk::RateUpdateKeys(RateType);
  TFileGrid* grid = RateFrame->Grid;
  RateFrame->FrameShow();
  grid->SetRowCount(std::max(2, static_cast<int>(keys.size()) + 1));
  // With no keys the grid still has row 1. Clearing it removes the old key and mark, so
  // RateGridSave has nothing to store from it.
  for (int c = 0; c < 5; ++c) grid->SetCells(c, 1, QString());
  for (int i = 0; i < keys.size(); ++i) {
    const QString key = GetTabField(keys[i], 2);
    const int d = Decimals(key);
    const int row = i + 1;
    grid->SetCells(0, row, GetTabField(keys[i], 1));
    // Both columns show the value in force and not only one stored on that very day, so a rate
    // entered last week can appear in both.
    grid->SetCells(1, row, nk::RateInForceText(RateType, key, d1, d));
    grid->SetCells(2, row, nk::RateInForceText(RateType, key, d2, d));
    grid->SetCells(nk::kRateUpdateKeyCol, row, key);
    // A row starts unmarked; a mark left from the previous day would store the value again under
    // the new one.
    grid->SetCells(nk::kRateUpdateModCol, row, QString());
  }
  const bool brand = RateType == rtBrand;
  RateFrame->GridName = brand ? QStringLiteral("BRate") : QStringLiteral("MRate");
  grid->SetCells(0, 0, brand ? QStringLiteral("銘柄名") : QStringLiteral("通貨名"));
  grid->SetCells(1, 0, QStringLiteral("(前日)"));
  grid->SetCells(2, 0, brand ? QStringLiteral("相場価格") : QStringLiteral("通貨レート"));
  grid->SetCells(3, 0, QString());
  grid->SetCells(4, 0, QString());
  // Each showing starts again from the designed widths (the user may have sized the columns).
  for (int c = 0; c < 5; ++c) grid->SetColWidths(c, nk::kRateUpdateColWidths[c]);
  // An empty list gets no editor in the value column, since its blank row has no key to store
  // under.
  RateFrame->FrameInit({etNone, etNone, keys.isEmpty() ? etNone : etNum, etNone, etNone}, {0, 0, 2, 0, 0}, {});
  grid->SetTopRow(1);
  grid->MoveTo(nk::kRateUpdateValueCol, 1);
  RateFrame->SetBarSize();
  grid->InvalidateGrid();
}

void TRateUpdateForm::ShowGridCell(int ACol, int ARow, const TRect& Rect) {
  const QString text = RateFrame->Grid->Cells(ACol, ARow);
  TCanvas* canvas = RateFrame->Grid->Canvas();
  switch (ACol) {
    case 0:
      RateFrame->F_ShowGridCell(ARow, text, Rect, 0, clBtnFace);
      break;
    case 1:
      // Without a canvas the cell is still drawn, only without the smaller grey font.
      if (canvas) {
        canvas->Font.Color = kPreviousDayText;
        canvas->Font.Size -= 1;
      }
      RateFrame->F_ShowGridCell(ARow, text, Rect, 2, kPreviousDayColor);
      break;
    default:
      RateFrame->F_ShowGridCell(ARow, text, Rect, 2, clWhite);
      break;
  }
}

// Stores the marked rows under the current RateDate and RateType and tells whether there were any.
// Unmarked rows must be skipped: their value may have been carried over from an earlier day, and
// storing it would create an entry for this day that the user never made.
bool TRateUpdateForm::RateGridSave() {
  if (DataForm == nullptr) return false;
  const QString d = FormatDateText(RateDate);
  TFileGrid* grid = RateFrame->Grid;
  bool marked = false;
  for (int row = grid->FixedRows(); row < grid->RowCount(); ++row) {
    if (grid->Cells(nk::kRateUpdateModCol, row) != u"T") continue;
    const QString key = grid->Cells(nk::kRateUpdateKeyCol, row);
    if (key.isEmpty()) continue;
    marked = true;
    const double v = nk::RateUpdateValue(grid->Cells(nk::kRateUpdateValueCol, row));
    if (RateType == rtMType)
      DataForm->PutMRate(key, d, v);
    else
      DataForm->PutBRate(key, d, v);
  }
  return marked;
}

// Must run while RateDate and RateType still describe the rows in the grid. The flags are set only
// if a row was stored, so leafing through days without an edit changes nothing.
void TRateUpdateForm::SaveLeftGrid() {
  if (RateFrame->EditorShown()) RateFrame->FrameShow();  // stores a pending edit into its cell
  if (RateGridSave()) {
    ViewReshowNeeded = true;
    DataChanged = true;
    Stored = true;
  }
}

void TRateUpdateForm::OKBtnClick() {
  if (!RateFrame->CommitEditor()) return;  // refused: the window stays on the cell
  // Stays disabled over the save and processEvents, so a second click already queued on OK cannot
  // start it again.
  setEnabled(false);
  SaveLeftGrid();
  // ViewReshowNeeded is shared by the whole program and is set by the rate import too, so a redraw
  // still pending from elsewhere also gives mrOk. With mrCancel, done looks at Stored instead.
  const int result = ViewReshowNeeded ? mrOk : mrCancel;
  QCoreApplication::processEvents();
  setEnabled(true);
  done(result);
}

// Cancel, Esc and the close box leave the current grid unstored. Stores made by earlier day or
// kind changes stay, and the caller is told so that its views show them.
void TRateUpdateForm::done(int r) {
  if (r != mrOk) r = Stored ? mrOk : mrCancel;  // the dialog's own reject would answer 0
  QDialog::done(r);
}

// The common path for typed, stepped and picked dates. An unchanged date returns at once, so
// leaving the field after a step or a calendar choice does no second save.
void TRateUpdateForm::DateEditExit() {
  const TDateTime typed = DateEdit->AsDateTime();
  if (typed == RateDate) return;
  // No usable date in the field: the current day comes back without a message.
  if (typed <= 0) {
    DateEdit->SetAsDateTime(RateDate);
    return;
  }
  // The first day is allowed and the end day is not, so the last day of 2099 passes. The field is
  // restored before the message opens; a further exit from it then finds the date unchanged and
  // does not ask again.
  if (typed < FirstDay() || typed >= NoDay()) {
    DateEdit->SetAsDateTime(RateDate);
    ShowInfoMessage(typed < FirstDay() ? QStringLiteral("1980年より前の日付は登録できません。")
                                      : QStringLiteral("2100年以降の日付は登録できません。"));
    return;
  }
  if (!RateFrame->CommitEditor()) {  // refused: the day stays with the cell
    DateEdit->SetAsDateTime(RateDate);
    return;
  }
  // The order matters: saving after RateDate has changed would store the old day's edits under the
  // new day.
  nk::DisabledWhile(this, [this, typed] {
    SaveLeftGrid();
    RateDate = typed;
    RateGridShow();
    QCoreApplication::processEvents();
  });
}

void TRateUpdateForm::StepDate(int days, int months) {
  // Steps from the date in the field, which may be typed but not yet taken over, and from RateDate
  // when the field holds none. A month step takes precedence over days. The range check is left to
  // DateEditExit, which puts the old day back if the step leaves the range.
  TDateTime date = DateEdit->AsDateTime();
  if (date <= 0) date = RateDate;
  DateEdit->SetAsDateTime(months != 0 ? nk::IncMonth(date, months) : date + days);
  DateEditExit();
}

void TRateUpdateForm::DateBtnClick() {
  if (CalendarPopup == nullptr) return;
  // The focus returns to the date field after the choice, so no exit event follows and the handler
  // is called by hand.
  CalendarPopup->Execute(this, DateEdit, [this](QObject*, TDateTime v) {  // CalSelected
    DateEdit->SetAsDateTime(v);
    DateEdit->setFocus();
    DateEdit->selectAll();
    DateEditExit();
  });
}

// Choosing the kind already shown does nothing, which keeps unsaved edits in the grid.
void TRateUpdateForm::RateTypeComboSelected(int Index) {
  if (Index == static_cast<int>(RateType) || Index < 0 || Index > 1) return;
  if (!RateFrame->CommitEditor()) {  // refused: the kind stays with the cell
    RateTypeCombo->SetItemIndex(static_cast<int>(RateType));
    return;
  }
  setEnabled(false);
  // Checked before anything is saved, so a refused switch stores nothing and the edited rows stay.
  // Going back to index 0 is right here, because a switch to 1 can only come from the currency
  // rates.
  if (Index == 1 && !HasShownBrand()) {
    RateTypeCombo->SetItemIndex(0);
    ShowInfoMessage(QStringLiteral("登録されている銘柄はありません。"));
    setEnabled(true);
    return;
  }
  // Saved before RateType changes, since RateGridSave uses it to choose between PutMRate and
  // PutBRate.
  SaveLeftGrid();
  RateType = static_cast<TRateType>(Index);
  RateTypeCombo->SetItemIndex(Index);
  RateGridShow();
  QCoreApplication::processEvents();
  setEnabled(true);
}

void TRateUpdateForm::HelpBtnClick() { ExecuteHelpDisp(QStringLiteral("h02"), this); }

int ExecuteRateUpdate(const QString&, TRateType RateType) {
  // Tells the user and returns before a window is built when there is no brand to price.
  // Currencies are not checked: without a foreign one the dialog opens with a blank row that
  // cannot be edited.
  if (RateType == rtBrand && nk::RateUpdateKeys(rtBrand).isEmpty()) {
    ShowInfoMessage(QStringLiteral("登録されている銘柄はありません。"));
    return mrCancel;
  }
  QWidget* owner = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
  TRateUpdateForm form(owner);
  form.RateType = RateType;
  form.RateDate = nk::Today();
  // Gives mrOk when a value was stored, even if the user then left with Cancel, because done
  // replaces the result.
  const int result = form.exec();
  QCoreApplication::processEvents();
  return result;
}
