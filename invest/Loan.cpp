// The loan window: its controls, ExecuteLoan / ReleaseLoan, showing, page switching and closing.
#include "invest/Loan.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QWheelEvent>

#include "controls/CompoEsCal.h"
#include "controls/CompoEsCalc.h"
#include "controls/CompoEsControls.h"
#include "controls/EditEs.h"
#include "controls/EditGrid.h"
#include "controls/FileGrid.h"
#include "controls/TStringListEs.h"
#include "data/Catalogue.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueNames.h"
#include "data/CataloguePickLists.h"
#include "data/LineOrders.h"
#include "data/RegisterRows.h"
#include "invest/LoanCalc.h"
#include "platform/Color.h"
#include "platform/EnterKey.h"
#include "platform/MessageDlg.h"
#include "platform/WideSum.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/FuncsScreen.h"

namespace {

TLoanForm* g_loanForm = nullptr;  // the kept window; null until the first ExecuteLoan

// Window geometry (pixels).
constexpr int kFormWidth = 800;
constexpr int kFormHeight = 540;
constexpr int kPageTop = 40;
// Both layouts end at the same lower edge (66 + 420 = 246 + 240 = 486); the tool layout only
// starts lower, to leave room for the fields above the grid.
constexpr int kGridTopFull = 66, kGridHeightFull = 420;
constexpr int kGridTopTool = 246, kGridHeightTool = 240;

}  // namespace

TLoanForm::TLoanForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(ProgramTitle);
  // Made without a parent, so the destructor has to delete it; the two pop-ups below are given the
  // form as theirs.
  AccList = new TStringListEs;
  AccList->KeyPos = 3;
  AccList->KeyLen = 8;
  CheckBmp0 = nk::LoanMark(0);
  CheckBmp3 = nk::LoanMark(3);
  CheckBmp9 = nk::LoanMark(9);
  Cal = new TCalEs(this);
  Calc = new TCalcEs(this);
  BuildWindow();
}

TLoanForm::~TLoanForm() { delete AccList; }

// Usable only once BuildWindow has made LoanFrame.
TFileGrid* TLoanForm::Grid() const { return LoanFrame->Grid; }

void TLoanForm::BuildWindow() {
  resize(kFormWidth, kFormHeight);
  setFont(nk::MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 9, 0));
  Panel1 = new QLabel(this);
  Panel1->setGeometry(0, 0, kFormWidth, 36);
  Panel1->setAutoFillBackground(true);
  QPalette pal = Panel1->palette();
  pal.setColor(QPalette::Window, nk::ToQColor(0x02996633));
  pal.setColor(QPalette::WindowText, Qt::white);
  Panel1->setPalette(pal);
  Panel1->setFont(nk::MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 12, 1));
  Panel1->setIndent(12);

  LoanPage = new QTabWidget(this);
  LoanPage->setGeometry(4, kPageTop, kFormWidth - 8, kFormHeight - kPageTop - 44);
  const char* captions[] = {" 明細表(ｽｹｼﾞｭｰﾙ) ", " ローンの要約 ",   "  臨時返済  ",  "  利率変更  ",
                            " 返済額の変更 ",    " 返済口座の変更 ", "    グラフ    "};
  // The order fixes the page numbers 0 to 6 that PlaceGridPanel and LoanPageChange test; a sheet
  // moved here needs those tests changed too.
  QWidget** sheets[] = {&TabSheet1, &TabSheet2, &TabSheet3, &TabSheet4, &TabSheet5, &TabSheet6, &TabSheet7};
  for (int i = 0; i < 7; ++i) {
    *sheets[i] = new QWidget;
    (*sheets[i])->setAutoFillBackground(true);
    LoanPage->addTab(*sheets[i], QString::fromUtf8(captions[i]));
  }
  BuildSummaryPage();
  BuildToolPages();

  GraphPaintBox = new TPaintBoxEs(TabSheet7);
  GraphPaintBox->setGeometry(0, 0, kFormWidth - 12, kFormHeight - kPageTop - 72);
  // Without tracking, moves would arrive only while a button is held down.
  GraphPaintBox->setMouseTracking(true);
  GraphPaintBox->OnPaint = [this](QObject*) { GraphPaintBoxPaint(); };
  GraphPaintBox->OnMouseMove = [this](QObject*, TShiftState, int x, int y) { GraphPaintBoxMouseMove(x, y); };
  GraphPaintBox->OnMouseLeave = [this](QObject*) { GraphPaintBoxMouseLeave(); };

  // The panel belongs to the form, not to a tab sheet, so a single grid serves every page but the
  // graph; PlaceGridPanel moves it on each page change.
  GridPanel = new TPanelEs(this);
  CheckPaintBox = new TPaintBoxEs(GridPanel);
  LoanFrame = new TEditGridFrame(GridPanel);
  CheckPaintBox->OnPaint = [this](QObject*) { CheckPaintBoxPaint(); };
  CheckPaintBox->OnMouseDown = [this](QObject*, TMouseButton, TShiftState, int, int y) {
    const int row = CheckRowAt(y);
    // Pressing selects the row but leaves the mark alone. A cursor in column 0 is moved to column
    // 1, and rows 0 and 1 (headers and borrowing) are ignored.
    if (row >= 2) Grid()->MoveTo(Grid()->Col() < 1 ? 1 : Grid()->Col(), row);
    CheckPaintBox->update();
  };
  CheckPaintBox->OnMouseUp = [this](QObject*, TMouseButton b, TShiftState, int, int y) {
    if (b != mbLeft) return;
    const int row = CheckRowAt(y);
    // Only a release on the selected row counts as a click, so dragging to another row before
    // letting go changes nothing.
    if (row >= 2 && row == Grid()->Row()) CheckRowClicked(row);
  };
  PlaceGridPanel();
  SetupGrid();

  const int by = kFormHeight - 36;
  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  CancelBtn = new QPushButton(QStringLiteral("キャンセル"), this);
  PrevBtn = new QPushButton(QStringLiteral("戻る"), this);
  HelpBtn = new QPushButton(QStringLiteral("ヘルプ"), this);
  PrevBtn->setGeometry(kFormWidth - 4 * 92, by, 84, 28);
  OKBtn->setGeometry(kFormWidth - 3 * 92, by, 84, 28);
  CancelBtn->setGeometry(kFormWidth - 2 * 92, by, 84, 28);
  HelpBtn->setGeometry(kFormWidth - 92, by, 84, 28);
  HelpBtn->setEnabled(false);
  for (QPushButton* b : {OKBtn, CancelBtn, PrevBtn, HelpBtn}) nk::PressOnEnter(b);
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
  connect(PrevBtn, &QPushButton::clicked, this, [this] { PrevBtnClick(); });
  // Connected only now because adding the first tab already emits currentChanged, and
  // LoanPageChange would then use LoanFrame before it exists.
  connect(LoanPage, &QTabWidget::currentChanged, this, [this](int) { LoanPageChange(); });
  // The tab bar would switch pages on the wheel; over the tabs too it scrolls the grid.
  LoanPage->tabBar()->installEventFilter(this);
}

bool TLoanForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Wheel && watched == LoanPage->tabBar()) {
    wheelEvent(static_cast<QWheelEvent*>(event));
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TLoanForm::PlaceGridPanel() {
  const int page = LoanPage->currentIndex();
  GridPanel->setVisible(page != 6);
  const bool full = page == 0;
  const int top = full ? kGridTopFull : kGridTopTool;
  const int height = full ? kGridHeightFull : kGridHeightTool;
  // The grid tops were measured with the page at 40, so the sum moves the grid along when kPageTop
  // changes.
  GridPanel->setGeometry(10, top + kPageTop - 40, kFormWidth - 20, height);
  // Without the check column the grid takes its place.
  const int check = CheckPaintBox->isHidden() ? 0 : 21;
  CheckPaintBox->setGeometry(0, 0, 21, height);
  LoanFrame->setGeometry(check, 0, GridPanel->width() - check, height);
  // The panel and the tab widget are siblings that overlap; the panel has to lie on top to be seen
  // and clicked.
  GridPanel->raise();
}

void TLoanForm::LoanPageChange() {
  // An open cell editor is closed before the grid below it is moved and resized.
  if (LoanFrame->EditorShown()) LoanFrame->EditExit();
  const int page = LoanPage->currentIndex();
  PlaceGridPanel();
  if (page == 1) ShowLoanSummary();
  // A loan without a bonus part has no use for the bonus fields, so pages 2 and 4 hide them.
  const bool bonus = S_BonusTotal > Currency();
  if (page == 2) {
    ExtraValueBEdit->setVisible(bonus);
    ExtraValueBLabel->setVisible(bonus);
  }
  if (page == 3) CurPayRateEdit->SetAsString(RateTextOf(New_PayRate));
  if (page == 4) {
    for (QWidget* w : std::initializer_list<QWidget*>{BonusPayValueEdit, BonusPayValueLabel, CurBonusPayValueEdit,
                                                      CurBonusPayValueLabel})
      w->setVisible(bonus);
    // Without the bonus row the fields below it close the gap. If the month field is at 40 and the
    // bonus field at 66, the rise is 26 and a field stored with top 120 goes to 94. Starting from
    // the stored top and not from the current place keeps repeated visits from adding up.
    const int rise = bonus ? 0 : BonusPayValueEdit->y() - MonthPayValueEdit->y();
    for (const auto& [w, top] : PayChangeLower) w->move(w->x(), top - rise);
    CurMonthPayValueEdit->SetAsString(MoneyText(New_MonthPayValue));
    CurBonusPayValueEdit->SetAsString(MoneyText(New_BonusPayValue));
  }
  if (page == 5) CurPayAccEdit->SetAsString(GetTabField(nk::RowOfCode(*AccountList, New_LoanPayAccNo), 2));
  if (page == 6)
    PrepareGraph();
  else
    GraphPaintBoxMouseLeave();
}

void TLoanForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The set-up runs on the first show event after a hide, so the kept window is prepared again at
  // each opening.
  if (!FShown) {
    FShown = true;
    FormShow();
  }
}

void TLoanForm::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  FShown = false;
}

void TLoanForm::FormShow() {
  GridEditError = false;
  MakeAccPickList(*AccList, 8, S_MType);
  if (AccList->Count() == 0) {
    ShowInfoMessage(QStringLiteral("現金または預金口座を先に作成してください。"), ProgramTitle);
    return;
  }
  TodayEdit->SetAsDateTime(nk::Today());
  ClearToolFields();
  for (TEditEs* e : {ExtraValueEdit, ExtraValueBEdit, MonthPayValueEdit, BonusPayValueEdit, CurMonthPayValueEdit,
                     CurBonusPayValueEdit}) {
    // The kept window may serve an account in another currency next time, so the decimals are set
    // at every opening.
    e->SetDecimal(static_cast<uint8_t>(S_Decimal));
    e->SetLargeDecimal(static_cast<uint8_t>(S_Decimal));
  }
  const bool editable = EditMode != emDel;
  for (QWidget* w : std::initializer_list<QWidget*>{
           ExtraDateEdit, ExtraValueEdit, ExtraValueBEdit, ExtraGroup, PayRateEdit, PayRateDateEdit, PayRateGroup,
           MonthPayValueEdit, BonusPayValueEdit, PayValueDateEdit, PayValueGroup, NewPayAccEdit, PayAccDateEdit})
    w->setEnabled(editable);
  for (QPushButton* b : {LoanCalcBtn1, LoanCalcBtn2, LoanCalcBtn3, LoanCalcBtn4}) b->setEnabled(false);
  SetupGrid();
  if (EditMode == emAdd) {
    MakeNewSchedule(SLoanData);
  } else if (!LoanReaded) {
    LoanReaded = true;
    DataForm->LoanRead(Grid(), S_AccNo);
    // The rows must be in the grid before the leading block can be looked for, and S_ADate must
    // already be set by ExecuteLoan.
    LastCheckRow = FindLastCheckRow(S_ADate);
    RecalcBalance(false);
  }
  const TDateTime payAccStart = AccStartDate(GetTabField(SLoanData, 6));
  // The check column is left out when the repayment account already existed on the borrow date and
  // no row is marked. A loan of 1 April paid from an account begun on 1 January needs no column
  // while LastCheckRow is -1; an account begun on 1 June shows it. PlaceGridPanel reads this
  // state, so it must run afterwards.
  CheckPaintBox->setVisible(!(S_LoanDate >= payAccStart && LastCheckRow < 1));
  if (S_LoanType == 1) {
    PayRateGroup->SetItemIndex(-1);
    // An exclusive group refuses to uncheck its last checked button. Exclusivity is therefore
    // lifted from all three before any is cleared, and given back in the other branch.
    for (int i = 0; i < 3; ++i) PayRateGroup->Buttons(i)->setAutoExclusive(false);
    for (int i = 0; i < 3; ++i) PayRateGroup->Buttons(i)->setChecked(false);
    PayRateGroup->setEnabled(false);
  } else {
    for (int i = 0; i < 3; ++i) PayRateGroup->Buttons(i)->setAutoExclusive(true);
    PayRateGroup->setEnabled(true);  // also when deleting: nothing can be computed without a rate
    PayRateGroup->SetItemIndex(1);
  }
  LoanPage->setCurrentIndex(0);
  // Called directly because setCurrentIndex emits no signal when page 0 is already current, while
  // the check column may just have come or gone.
  PlaceGridPanel();
  SelectCurrentRow();
  if (CalledForm == QStringLiteral("Actual")) Grid()->setFocus();
}

void TLoanForm::wheelEvent(QWheelEvent* event) {
  // Each wheel event moves one row, however large its delta; turning away from the user goes up.
  ScrollGridRows(event->angleDelta().y() > 0 ? -1 : 1);
  event->accept();
}

// ---- closing ----

void TLoanForm::finishWith(int result) {
  // The close question may replace the result, so a copy is handed over: Esc arrives as mrCancel
  // but leaves as mrOk when the user chooses to register.
  int r = result;
  if (!FormCloseQuery(r)) return;
  done(r);
}

// With no marked rows the account starts on the borrow date, and opens at minus the loan total if
// field 4 is "2", else at 0. Otherwise the last dated row of the marked block decides: dated 27
// March with a balance of 900,000, it gives 28 March and -900,000, or the repayment account's
// start if that is later.
void TLoanForm::RegisteredStart(TDateTime& Start, Currency& Opening) {
  const TDateTime payAccStart = AccStartDate(GetTabField(SLoanData, 6));
  Start = S_LoanDate;
  Opening = GetTabField(SLoanData, 4) == QStringLiteral("2") ? -S_LoanTotal : Currency();
  if (LastCheckRow < 2) return;
  // LastCheckRow may point past the end of the grid, so the walk starts at the last existing row;
  // rows without a date are passed over.
  for (int row = std::min(LastCheckRow, Grid()->RowCount() - 1); row >= 2; --row) {
    if (!HasDate(row)) continue;
    Start = std::max(RowDate(row) + 1, payAccStart);
    Opening = -Amount(6, row);
    return;
  }
}

bool TLoanForm::CheckScheduleDayRoom() {
  if (DataForm == nullptr) return false;
  TDateTime start = 0;
  Currency opening;
  RegisteredStart(start, opening);
  // The account row as the caller stores it: its code and the start the registration gives.
  const QString accData = JoinTabFields(QStringLiteral(".2") + S_AccNo, QString(), QString(), QString(), S_MType,
                                        nk::DateToText(start));
  const QString full = DataForm->LoanFullDay(Grid(), accData, SLoanData);
  if (full.isEmpty()) return false;
  for (int row = 2; row < Grid()->RowCount(); ++row) {
    if (Grid()->Cells(1, row) != full) continue;
    // The page is switched first, since that closes the editor and resizes the grid; only then is
    // the cell selected.
    LoanPage->setCurrentIndex(0);
    Grid()->MoveTo(1, row);
    Grid()->setFocus();
    break;
  }
  ShowInfoMessage(nk::DayFullMessage(full), ProgramTitle);
  return true;
}

void TLoanForm::OKBtnClick() {
  // Committing first lets the change flag and the sum below see the value still being typed.
  if (!LoanFrame->CommitEditor()) return;  // refused: the schedule stays open on the cell
  if (EditMode == emDel) return finishWith(mrOk);
  if (!LoanModified) return finishWith(mrIgnore);
  // Exact: principals of both signs that take the rest past the range's end and back still
  // have to repay exactly what was borrowed.
  nk::WideSum rest(S_LoanTotal);
  // A loan of 1,000,000 with principals of 600,000 and 399,999 leaves 1 and is refused; an
  // overpayment leaves a negative rest and is refused too.
  for (int row = 2; row < Grid()->RowCount(); ++row) rest -= Amount(3, row);
  if (rest.raw != 0) {
    ShowInfoMessage(
        QStringLiteral(
            "最終残高が０になっていません。\r最終残高が０になるように返済額を変更してから登録してください。"),
        ProgramTitle);
    return;
  }
  finishWith(mrOk);
}

void TLoanForm::CancelBtnClick() {
  // Cleared before closing, because FormCloseQuery asks only about a modified schedule.
  LoanModified = false;
  finishWith(mrCancel);
}

// FormCloseQuery does not ask on mrRetry, so going back closes at once and LoanModified keeps its
// value for the next opening.
void TLoanForm::PrevBtnClick() { finishWith(mrRetry); }

// The close box and Esc close with mrCancel but keep LoanModified, so a changed schedule is asked
// about; only the キャンセル button drops it without a question. (Esc would drop it like the button,
// but Esc is also pressed to leave a cell's editor: one key must not lose the whole schedule.)
void TLoanForm::reject() { finishWith(mrCancel); }

bool TLoanForm::FormCloseQuery(int& Result) {
  ShowLoanSummary();
  if (LoanFrame->EditorShown()) LoanFrame->EditExit();
  // An unmodified schedule closes with the result it came with.
  if (!LoanModified || (Result != mrOk && Result != mrCancel && Result != mrIgnore)) return true;
  QString question = QStringLiteral("ローンデータを登録しますか？");
  if (EditMode == emRep) question = QStringLiteral("内容が変更されています。\r\r更新しますか？");
  if (EditMode == emDel) question = QStringLiteral("ローンデータを削除しますか？");
  // The answer outranks the button: yes turns the result into mrOk and no into mrCancel, whichever
  // way the window was being closed. Anything else keeps it open.
  switch (MessageDlg(question, mtConfirmation, mbYesNoCancel)) {
    case mrYes:
      // A deletion skips both checks. Otherwise the room on each day is looked at only after the
      // dates have passed, and a failure in either keeps the window open.
      if (EditMode != emDel && (CheckScheduleDates() || CheckScheduleDayRoom())) return false;
      Result = mrOk;
      return true;
    case mrNo:
      Result = mrCancel;
      return true;
    default:
      return false;
  }
}

// ---- entry ----

namespace {

// The New_ value of field N, or the set-up field Fallback when it is empty, all zeros or 0.
QString CurrentField(const QString& LoanData, int N, int Fallback) {
  // With field 25 empty and field 14 "2.5" the rate is "2.5"; once field 25 holds "1.9", that
  // wins. A zero counts as not set, so it cannot replace a set-up value.
  const QString v = GetTabField(LoanData, N);
  if (IsZeroText(v) || ParseFloat(v) == 0) return GetTabField(LoanData, Fallback);
  return v;
}

}  // namespace

// Fills the kept window's fields from the two rows, runs it, then writes the outcome back. The
// fields must be set before exec, since showing the window runs FormShow, which reads them. Both
// rows are updated whatever the result, so the caller has to go by the returned value before
// storing anything.
int ExecuteLoan(const QString& CalledForm, TEditMode EditMode, QString& AccData, TFileGrid*& LoanGrid,
                QString& LoanData, Currency LoanCurValue, TDateTime LoanCurDate) {
  if (!g_loanForm) g_loanForm = new TLoanForm(QApplication::activeWindow());
  TLoanForm& f = *g_loanForm;
  f.CalledForm = CalledForm;
  f.EditMode = EditMode;
  f.LoanCurDate = LoanCurDate;
  f.LoanCurValue = LoanCurValue;
  QString title = QStringLiteral("ローン明細 ： ") + GetTabField(AccData, 2);
  if (EditMode == emDel) title += QStringLiteral(" の削除");
  f.Panel1->setText(title);
  f.PrevBtn->setVisible(CalledForm == QStringLiteral("Account"));

  // Skips the two characters before the code, the same ".2" that CheckScheduleDayRoom puts in
  // front when it builds an account row.
  f.S_AccNo = GetTabField(AccData, 1).mid(2, 8);
  f.S_ADate = ParseDate(GetTabField(AccData, 6));
  f.S_MType = GetTabField(AccData, 5);
  f.S_Decimal = GetMTypeDecimals(f.S_MType);
  f.SLoanData = LoanData;
  f.S_LoanDate = ParseDate(GetTabField(LoanData, 1));
  f.S_LoanTotal = nk::LoanAmount(LoanData, 2);
  f.S_BonusTotal = nk::LoanAmount(LoanData, 9);
  // A loan of 10,000,000 with 4,000,000 repaid from bonuses leaves 6,000,000 for the monthly part.
  f.S_MonthTotal = f.S_LoanTotal - f.S_BonusTotal;
  f.S_BonusMonth = ParseInt(GetTabField(LoanData, 10));
  f.S_LoanType = ParseInt(GetTabField(LoanData, 11));
  f.S_RateType = ParseInt(GetTabField(LoanData, 12));
  f.S_PayDay = ParseInt(GetTabField(LoanData, 15));
  f.S_UnitType = ParseInt(GetTabField(LoanData, 17));
  f.S_DateType = ParseInt(GetTabField(LoanData, 21));
  f.New_LoanPayAccNo = GetTabField(LoanData, 23);
  if (IsZeroText(f.New_LoanPayAccNo)) f.New_LoanPayAccNo = GetTabField(LoanData, 6);
  f.New_PayCount = ParseInt(CurrentField(LoanData, 24, 13));
  f.New_PayRate = static_cast<double>(ParseFloat(CurrentField(LoanData, 25, 14)));
  f.New_MonthPayValue = Currency::FromDouble(ParseFloat(CurrentField(LoanData, 26, 18)));
  f.New_BonusPayValue = Currency::FromDouble(ParseFloat(CurrentField(LoanData, 27, 19)));
  const TDateTime payAccStart = f.AccStartDate(GetTabField(LoanData, 6));
  // A new loan account cannot start before the money is borrowed nor before the repayment account
  // exists, so the later date is taken.
  if (EditMode == emAdd) f.S_ADate = std::max(f.S_LoanDate, payAccStart);

  const int result = f.exec();

  TDateTime start = 0;
  Currency opening;
  // The window is only hidden after exec, so its grid and LastCheckRow can still be read here.
  f.RegisteredStart(start, opening);
  const QString startText = nk::DateToText(start);
  const QString openingText = nk::CurrencyText(opening);
  if (GetTabField(AccData, 6) != startText) AccData = SetTabField(AccData, 6, startText);
  // Compared as amounts, so another spelling of the same number is left as it stands; an empty
  // field is filled even when the opening is 0.
  if (Currency::FromDouble(ParseFloat(GetTabField(AccData, 7))) != opening || GetTabField(AccData, 7).isEmpty())
    AccData = SetTabField(AccData, 7, openingText);
  // The order must match fields 23 to 27 as they are read above, because the loop pairs entry i
  // with field 23 + i.
  const QString news[] = {f.New_LoanPayAccNo, QString::number(f.New_PayCount), nk::QuantityText(f.New_PayRate),
                          nk::CurrencyText(f.New_MonthPayValue), nk::CurrencyText(f.New_BonusPayValue)};
  for (int i = 0; i < 5; ++i)
    if (GetTabField(LoanData, 23 + i) != news[i]) LoanData = SetTabField(LoanData, 23 + i, news[i]);
  LoanGrid = f.Grid();
  return result;
}

void ReleaseLoan() {
  // Pick lists closed in the window are freed later; they go before the window they served.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  delete g_loanForm;
  // Cleared so that the next ExecuteLoan builds a new window, whose LoanReaded is false again.
  // Grids handed out earlier went with the old one.
  g_loanForm = nullptr;
}

TLoanForm* LoanFormInstance() { return g_loanForm; }
