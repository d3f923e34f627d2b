// The loan window's schedule grid: set-up, painting, editing, balances, the check column that
// marks the leading rows not to be registered, and the date checks before storing.
#include <QLabel>
#include <QTabWidget>

#include "controls/CompoEsCal.h"
#include "controls/CompoEsCalc.h"
#include "controls/CompoEsControls.h"
#include "controls/EditEs.h"
#include "controls/EditGrid.h"
#include "controls/FileGrid.h"
#include "controls/LPopList.h"
#include "controls/PopList.h"
#include "controls/TStringListEs.h"
#include "data/AmountRange.h"
#include "data/Catalogue.h"
#include "data/CatalogueNames.h"
#include "data/Journal.h"
#include "data/LineRecords.h"
#include "data/Notes.h"
#include "data/RegisterRows.h"
#include "invest/Loan.h"
#include "invest/LoanCalc.h"
#include "platform/AmountFit.h"
#include "platform/CurrencyChecked.h"
#include "platform/MessageDlg.h"
#include "platform/WideSum.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/FuncsScreen.h"

namespace {

// Lets the user view and edit a loan's repayment schedule, whose data is the text in the grid's
// own cells. Row 0 is the header, row 1 the borrowing, painted from the loan's fields, and
// repayments start at row 2. MakeNewSchedule loads the rows and RecalcBalance derives columns 5
// and 6; edits come back through the callbacks SetupGrid hangs on LoanFrame, and a changed amount
// leads to another recalculation. LastCheckRow, -1 for none, is the shared boundary: painting, the
// check column and the date checks treat the rows up to it as left out.
const QString kPaid = QStringLiteral("払込済");
// The low three bytes run blue, green, red: in kFixedColor 0x996633 the red is 0x33 = 51, the
// green 0x66 = 102 and the blue 0x99 = 153.
constexpr TColor kCellColor = 0x02C0DCC0;      // RGB(192,220,192)
constexpr TColor kSelColor = 0x02D0ECD0;       // the same raised by 16
constexpr TColor kFixedColor = 0x02996633;     // RGB(51,102,153)
constexpr TColor kBorrowColor = 0x02D6CEB5;    // RGB(181,206,214)
constexpr TColor kNoAccColor = 0x0290AC90;     // RGB(144,172,144)
constexpr TColor kExcludedColor = 0x02D0D0D0;  // RGB(208,208,208)
const int kCharCounts[10] = {5, 10, 6, 13, 10, 13, 13, 16, 36, 20};
const int kExtraPixels[10] = {5, 22, 6, 6, 6, 6, 6, 6, 6, 6};
const char* const kHeaders[10] = {"回数",  "返済日",   "利率(%)", "元金返済額", "利子支払額", "合計(元金+利子)",
                                  "残 高", "返済口座", "メ　モ",  "グループ"};

}  // namespace

// ---- cells ----

bool TLoanForm::IsBonusRow(int Row) { return Grid()->Cells(0, Row) == QStringLiteral("B000"); }
// The mark sits in the account column, so a paid row has no account number there; test for it
// before looking an account up.
bool TLoanForm::IsPaidRow(int Row) { return Grid()->Cells(7, Row) == kPaid; }
TDateTime TLoanForm::RowDate(int Row) { return nk::TextToDate(Grid()->Cells(1, Row)); }
bool TLoanForm::HasDate(int Row) { return RowDate(Row) > 0; }
// Read whole: a grouped amount runs past the twenty characters ParseFloat reads.
Currency TLoanForm::Amount(int Col, int Row) { return Currency::FromDouble(ParseShownAmount(Grid()->Cells(Col, Row))); }
void TLoanForm::SetAmount(int Col, int Row, Currency Value) { Grid()->SetCells(Col, Row, nk::CurrencyText(Value)); }
int TLoanForm::LastScheduleRow() { return Grid()->RowCount() - 1; }

// Returns 0 for a zero account number or while no account list is there. As 0 is not later than a
// row's date, the comparisons with RowDate then raise no objection, so callers test for an empty
// account themselves.
TDateTime TLoanForm::AccStartDate(const QString& AccNo) {
  if (IsZeroText(AccNo) || !AccountList) return 0;
  return ParseDate(GetTabField(nk::RowOfCode(*AccountList, AccNo), 6));
}

// ---- set-up ----

void TLoanForm::SetupGrid() {
  TFileGrid* g = Grid();
  if (g->ColCount() != 10) g->SetColCount(10);
  // Row 1 has to exist even without a schedule, because the borrowing is painted there.
  if (g->RowCount() < 2) g->SetRowCount(2);
  g->SetFixedCols(1);
  g->SetFixedRows(1);
  g->SetOptions(g->Options() | goColSizing);
  g->setFont(nk::MakeFont(GridFontName.isEmpty() ? QStringLiteral("ＭＳ ゴシック") : GridFontName, 10, 0));
  const int digit = CharWidth10 > 0 ? CharWidth10 : 7;
  for (int c = 0; c < 10; ++c) {
    // With the fallback digit width of 7, column 1 becomes 7 * 10 + 22 = 92 pixels wide.
    g->SetColWidths(c, digit * kCharCounts[c] + kExtraPixels[c]);
    g->SetCells(c, 0, QString::fromUtf8(kHeaders[c]));
  }
  g->SetFixedColor(kFixedColor);
  LoanFrame->FFixedFontColor = clWhite;
  LoanFrame->clCellColor = kCellColor;
  LoanFrame->clSelColor = kSelColor;
  LoanFrame->GridName = QStringLiteral("Loan");
  LoanFrame->KeyCol = 1;
  LoanFrame->Addable = EditMode != emDel;
  // Columns 5 and 6 take no input because RecalcBalance overwrites them from the principal and
  // interest.
  std::vector<TEditType> types = {etNone, etDate, etNum, etNum, etNum, etNone, etNone, etStr, etStr, etStr};
  if (EditMode == emDel) types.assign(10, etNone);
  LoanFrame->FrameInit(types, {1, 2, 3, 4, 7, 7, 7, 8, 9, 1},
                       QStringList{"E000", "", "", "0", "0", "", "", "", ";", ";"});
  LoanFrame->OnGetEditType = [this](QObject*, int c, int r, const std::vector<TEditType>& types) {
    // Rows 0 and 1 hold no repayment and take no editor. A paid row keeps its date, rate and
    // account locked, while its amounts and notes stay open.
    if (r < 2 || c < 0 || c >= static_cast<int>(types.size())) return etNone;
    if (IsPaidRow(r) && (c == 1 || c == 2 || c == 7)) return etNone;
    return types[c];
  };
  LoanFrame->OnShowGridCell = [this](QObject*, int c, int r, const TRect& rect) { ShowGridCell(c, r, rect); };
  LoanFrame->OnShowGridEdit = [this](QObject*, int c, int r, const TRect& rect, TEditType t) {
    ShowGridEdit(c, r, rect, t);
  };
  LoanFrame->OnGetGridEditText = [this](QObject*, int c, int r) -> QString {
    TEditEs* e = LoanFrame->Edit;
    switch (c) {
      case 2:
        return nk::QuantityText(static_cast<double>(e->AsFloat()));
      case 3:
      case 4:
        return nk::CurrencyText(Currency::FromDouble(e->AsFloat()));
      case 7:
        // The editor shows the account's name but the cell stores its number. GridPayAccNo carries
        // a number just picked; without one the cell keeps what it had, so the name cannot end up
        // in the cell.
        return GridPayAccNo.isEmpty() ? Grid()->Cells(7, r) : GridPayAccNo;
      case 8:
      case 9: {
        // A note cell reads "number;text" and the editor holds just the text, so the old number is
        // put back in front: "12;old" retyped as "new" becomes "12;new". OnCheckGridCell needs
        // that number when it stores the note.
        const QString number = GetSemicolonField(Grid()->Cells(c, r), 1);
        return number + u';' + (c == 8 ? nk::LeftWhole(e->text(), nk::kNotesTextLength)
                                        : nk::NoteTextToFile(nk::kGroupCode, e->text(), nk::kLineGroupLength));
      }
      default:
        return e->text();
    }
  };
  LoanFrame->OnCheckGridCell = [this](QObject*, int c, int r, QString& message) {
    // An amount beyond the range keeps the editor on its cell until it is mended.
    // So does one that takes the row's installment (principal and interest) past it; the cell
    // holds the typed figure now. A balance may pass the range on the way and come back.
    if ((c == 3 || c == 4) && (!nk::AmountFits(LoanFrame->Edit->AsFloat()) || !InstallmentFits(r))) {
      message = nk::AmountBeyondRangeMessage();
      return true;
    }
    // False keeps the rows below: a principal typed too large for a moment would otherwise cut off
    // the rest of the schedule once the balance reached zero.
    if (c == 3 || c == 4) RecalcBalance(false);
    if (c == 8 || c == 9) {
      const QString cell = Grid()->Cells(c, r);
      const QString text = nk::TextAfterNumber(cell);
      if (!text.isEmpty()) {
        nk::OpenedTable notes(*DataForm->NotesTable, 2);
        const QString number =
            DataForm->PutNotes(c == 8 ? nk::kLoanNotesCode : nk::kGroupCode, text, GetSemicolonField(cell, 1), -1);
        // The cell takes the number PutNotes returns, which need not be the one passed in. An
        // emptied note skips this and leaves the notes table alone.
        Grid()->SetCells(c, r, number + u';' + text);
      }
    }
    // A pick left standing here would be written into the next account cell whose editor is read
    // back.
    GridPayAccNo.clear();
    LoanModified = true;
    CheckPaintBox->update();
    return false;
  };
  LoanFrame->OnShowSubForms = [this](QObject*, int c, int r) {
    TEditEs* edit = LoanFrame->Edit;
    if (r < 2 || EditMode == emDel) return;
    if (c == 1 && !IsPaidRow(r)) {
      Cal->Execute(this, edit, [edit](QObject*, TDateTime v) { edit->SetAsDateTime(v); });
      return;
    }
    if (c >= 2 && c <= 4 && !(c == 2 && IsPaidRow(r))) {
      Calc->Execute(this, edit, [edit](QObject*, long double v) { edit->SetAsFloat(v); });
      return;
    }
    if (c == 8 || c == 9) {
      DataForm->NotesRead(NotesList, c == 8 ? nk::kLoanNotesCode : nk::kGroupCode);
      ExecutePopList(
          edit, NotesList, static_cast<int>(NotesList.indexOf(edit->text())),
          [this, edit](QObject*, int i) {
            // NotesList is shared by columns 8 and 9 and is read anew at each opening, so the
            // index is checked against its present size.
            if (i >= 0 && i < NotesList.size()) edit->SetAsString(GetTabField(NotesList[i], 1));
          },
          nullptr, false);
      return;
    }
    if (c != 7 || IsPaidRow(r)) return;
    const int current = AccList->IndexOfKey(Grid()->Cells(7, r));
    // The pop-up gets the address of these lines, so they live in a member, which outlasts this
    // call.
    AccPickLines = AccList->Lines();
    ExecuteLPopList(
        LoanFrame->Edit, &AccPickLines, current,
        [this, r](QObject*, int index) {
          if (index < 0 || index >= AccList->Count()) return;
          // The number is set before the editor receives the name, so that a read through
          // OnGetGridEditText in between yields the number. The cell is then written directly and
          // the pick cleared.
          GridPayAccNo = AccList->Strings(index).mid(2, 8);
          LoanFrame->Edit->SetAsString(GetTabField(AccList->Strings(index), 2));
          Grid()->SetCells(7, r, GridPayAccNo);
          GridPayAccNo.clear();
          LoanModified = true;
          // A new account can change the row's background and its question mark in the check
          // column, so both are repainted.
          Grid()->InvalidateRow(r);
          CheckPaintBox->update();
        },
        nullptr, u'9');
  };
  // The wheel scrolls by one row, as over the rest of the window.
  g->OnMouseWheelDown = [this](QObject*, TShiftState, int, int, bool& handled) {
    ScrollGridRows(1);
    handled = true;
  };
  g->OnMouseWheelUp = [this](QObject*, TShiftState, int, int, bool& handled) {
    ScrollGridRows(-1);
    handled = true;
  };
  // The check column is a paint box of its own beside the grid; without these repaints its marks
  // would stay put while the rows scroll.
  LoanFrame->OnGridTLChanged = [this](QObject*) { CheckPaintBox->update(); };
  LoanFrame->OnRowChanged = [this](QObject*, int, int) { CheckPaintBox->update(); };
  LoanFrame->FrameShow();
}

void TLoanForm::ScrollGridRows(int Rows) {
  TFileGrid* g = Grid();
  // The inner max keeps the upper bound from falling below 1, since std::clamp needs its bounds in
  // order.
  g->SetTopRow(std::clamp(g->TopRow() + Rows, 1, std::max(1, g->RowCount() - 1)));
  CheckPaintBox->update();
}

void TLoanForm::ShowGridEdit(int ACol, int ARow, const TRect& Rect, TEditType EditType) {
  const QString cell = Grid()->Cells(ACol, ARow);
  // Two decimal counts packed into one number: S_Decimal 2 gives 202, and 0 gives 0. The rate's
  // 206 has the same form, for the 2 and 6 that RateTextOf passes.
  const int money = S_Decimal * 100 + S_Decimal;
  switch (ACol) {
    case 1:
      LoanFrame->F_ShowGridEdit(Rect, etDate, cell, 10, 0, QStringLiteral("yyyy/mm/dd"), 1, imClose);
      break;
    case 2:
      LoanFrame->F_ShowGridEdit(Rect, etNum, cell, 6, 206, QStringLiteral("0"), 1, imClose);
      break;
    case 3:
      LoanFrame->F_ShowGridEdit(Rect, etNum, cell, 13, money, QStringLiteral("0"), 1, imClose);
      break;
    case 4:
      LoanFrame->F_ShowGridEdit(Rect, etNum, cell, 10, money, QStringLiteral("0"), 1, imClose);
      break;
    case 7:
      LoanFrame->F_ShowGridEdit(Rect, etStr, GetAccName(cell, 0), 0, 0, QString(), 1, imClose);
      // Typing is barred because a typed name could not be turned back into an account number; the
      // account is changed through the pick list.
      LoanFrame->Edit->setReadOnly(true);
      break;
    case 8:
      LoanFrame->F_ShowGridEdit(Rect, etStr, nk::TextAfterNumber(cell), 40, 0, QString(), 1, imOpen);
      break;
    case 9:
      LoanFrame->F_ShowGridEdit(Rect, etStr, nk::TextAfterNumber(cell), 20, 0, QString(), 1, imOpen);
      break;
    default:
      LoanFrame->F_ShowGridEdit(Rect, EditType, cell, 0, 0, QString(), 0, imClose);
      break;
  }
}

void TLoanForm::ShowGridCell(int ACol, int ARow, const TRect& Rect) {
  TFileGrid* g = Grid();
  TCanvas* c = g->Canvas();
  if (!c) return;
  // The borrowing row is drawn from S_LoanDate and S_LoanTotal, so its cells may stay empty.
  if (ARow == 1) {
    QString text;
    TColor color = kBorrowColor;
    int format = 0;
    if (ACol == 0) {
      text = QStringLiteral("借入");
      color = kFixedColor;
      c->Font.Color = clWhite;
      format = 1;
    } else if (ACol == 1) {
      text = nk::DateToText(S_LoanDate);
    } else if (ACol == 6) {
      text = MoneyText(S_LoanTotal);
      format = 2;
    }
    LoanFrame->F_ShowGridCell(ARow, text, Rect, format, color);
    return;
  }
  const bool paid = IsPaidRow(ARow);
  const QString cell = g->Cells(ACol, ARow);
  TColor color = kCellColor;
  // With LastCheckRow at -1 no row meets this test. Left-out rows are grey whatever their account,
  // as they will not be charged to it.
  if (ARow <= LastCheckRow) {
    color = kExcludedColor;
    c->Font.Color = clGray;
  } else {
    const QString acc = g->Cells(7, ARow);
    // Marks a row that its account cannot take: none is given, or it opens later than the
    // repayment, say on 2020/04/01 for a row of 2020/03/27. Paid rows skip the date test, since
    // their cell holds the mark instead of a number.
    if (acc.isEmpty() || (!paid && AccStartDate(acc) > RowDate(ARow))) color = kNoAccColor;
  }
  QString text = cell;
  int format = 0;
  switch (ACol) {
    case 0:
      format = 1;
      if (cell.isEmpty()) break;
      if (paid)
        text = QStringLiteral("---");
      else if (cell == u"B000")
        text = QStringLiteral("ﾎﾞｰﾅｽ");
      else if (cell == u"E000")
        text = QStringLiteral("ｴﾗｰ");
      else
        text = QString::number(ParseInt(cell));
      // The test looks at the cell and not at the text shown, so a paid bonus row reads "---" and
      // still gets the header colours.
      if (cell == u"B000" || cell == u"E000") {
        color = kFixedColor;
        c->Font.Color = clWhite;
      }
      break;
    case 1:
      if (paid) text = IsBonusRow(ARow) ? QStringLiteral("ﾎﾞｰﾅｽ済") : kPaid;
      format = 1;
      break;
    case 2:
      text = paid ? QStringLiteral("---")
                  : (cell.isEmpty() ? QString() : RateTextOf(static_cast<double>(ParseFloat(cell))));
      format = 2;
      break;
    case 3:
    case 4:
    case 5:
    case 6:
      text = g->Cells(0, ARow).isEmpty() && cell.isEmpty() ? QString() : MoneyText(Amount(ACol, ARow));
      // An installment stopped at the range's end (a schedule stored so) or a balance on its way
      // past the range and back is no figure.
      if (ACol >= 5 && !text.isEmpty() && nk::AtRangeEnd(Amount(ACol, ARow))) text = nk::AmountOverflowText();
      format = 2;
      break;
    case 7:
      text = paid ? QString() : GetAccName(cell, 0);
      break;
    case 8:
    case 9:
      text = nk::TextAfterNumber(cell);
      break;
    default:
      break;
  }
  LoanFrame->F_ShowGridCell(ARow, text, Rect, format, color);
}

// ---- schedule ----

void TLoanForm::MakeNewSchedule(const QString& LoanData) {
  // Keeps the user's edits when the page is entered again with the same loan terms. Changed terms
  // rebuild the schedule and drop the edits.
  if (LoanModified && LoanData == WLoanData) return;
  WLoanData = LoanData;
  TFileGrid* g = Grid();
  g->SetRowCount(2);
  for (int c = 0; c < g->ColCount(); ++c) g->SetCells(c, 1, QString());
  // Cleared before the calculation, so a failure leaves no boundary over an empty grid and
  // FindLastCheckRow does not start from the old schedule's block.
  LastCheckRow = -1;
  if (!CalcLoanSchedule(false, LoanData, S_MType)) return;
  DataForm->LCalcRead(g, 2, New_LoanPayAccNo);
  // Has to come before RecalcBalance(true), which may cut rows off and then pulls this boundary
  // back with them.
  LastCheckRow = FindLastCheckRow(S_ADate);
  RecalcBalance(true);
  const int last = LastScheduleRow();
  if (last >= 2 && Amount(6, last) != Currency())
    ShowInfoMessage(
        QStringLiteral("最終返済日の残高が０になっていません。\rボーナス返済ができなくなっている可能性があります。\r"
                       "借入月またはボーナス月を訂正してください。"),
        ProgramTitle);
  g->MoveTo(1, 1);
  LoanModified = true;
}

// Rewrites columns 5 and 6 from the top and returns the highest installment number outside the
// bonus rows. From 1,000,000 borrowed, a row with principal 80,000 and interest 2,000 gets a total
// of 82,000 and a balance of 920,000. Cut ends the schedule at the row that pays the loan off.
Integer TLoanForm::RecalcBalance(bool Cut) {
  TFileGrid* g = Grid();
  // The balance runs exactly: principals of both signs that take it past the range's end and back
  // leave it true; a balance itself past the range stops at its end.
  nk::WideSum balance(S_LoanTotal);
  Integer highest = 0;
  for (int row = 2; row < g->RowCount(); ++row) {
    const QString first = g->Cells(0, row);
    // A row without a number is no installment: it keeps its cells and leaves the balance as it
    // is.
    if (first.isEmpty()) continue;
    const Currency principal = Amount(3, row);
    SetAmount(5, row, (principal + Amount(4, row)).Within());
    balance -= principal;
    SetAmount(6, row, balance.Within());
    if (first != u"B000") highest = std::max(highest, ParseInt(first));
    if (Cut && balance.raw <= 0) {
      // The row that brings the balance to zero stays as the last one: row 13 leaves a row count
      // of 14. The boundary may not point past it.
      g->SetRowCount(row + 1);
      if (LastCheckRow > row) LastCheckRow = row;
      break;
    }
  }
  g->InvalidateGrid();
  return highest;
}

// Two amounts can each be in range while their sum is not, so the test is made on the sum before
// Within clips it.
bool TLoanForm::InstallmentFits(int Row) { return !(Amount(3, Row) + Amount(4, Row)).Beyond(); }

// Returns the last row dated before X, or -1 if there is none. An X of zero or less asks for the
// boundary to be worked out from the loan and the present block.
int TLoanForm::FindLastCheckRow(TDateTime X) {
  TFileGrid* g = Grid();
  if (X <= 0) {
    // A repayment account opened after the borrow date does not force the first row out: after a
    // tool run that would silently drop a payable first payment from the registration.
    X = std::max(S_LoanDate, AccStartDate(GetTabField(SLoanData, 6)));
    // An existing block is found again by date, since row numbers may have shifted. If its last
    // unpaid row is dated 2021/05/27, X becomes 05/28 and the rows up to the 27th are taken,
    // including others of that same day.
    if (LastCheckRow >= 2) {
      for (int row = std::min(LastCheckRow, g->RowCount() - 1); row >= 2; --row) {
        if (!HasDate(row) || IsPaidRow(row)) continue;
        X = RowDate(row) + 1;
        break;
      }
    }
  }
  int found = -1;
  for (int row = 2; row < g->RowCount(); ++row)
    if (HasDate(row) && RowDate(row) < X) found = row;
  return found;
}

// Returns true when something is wrong, after moving to the cell and telling the user, and false
// when the schedule may be stored. It stops at the first fault.
bool TLoanForm::CheckScheduleDates() {
  TFileGrid* g = Grid();
  auto fail = [&](const QString& message, int col, int row) {
    // The grid's page must be in front before the cell can take the focus.
    LoanPage->setCurrentIndex(0);
    g->MoveTo(col, row);
    g->setFocus();
    ShowInfoMessage(message, ProgramTitle);
    return true;
  };
  const TDateTime low = nk::EncodeDate(1980, 1, 1), high = nk::EncodeDate(2100, 1, 1);
  for (int row = 2; row < g->RowCount(); ++row) {
    // Rows without a number or with a zero total are not checked. Column 5 is a derived figure, so
    // RecalcBalance has to have run after the last change of an amount.
    if (g->Cells(0, row).isEmpty() || Amount(5, row) == Currency()) continue;
    const TDateTime date = RowDate(row);
    if (date <= 0) return fail(QStringLiteral("日付を入力してください。"), 1, row);
    if (date < low) return fail(QStringLiteral("返済日は1980年より前の日付は登録できません。"), 1, row);
    if (date >= high) return fail(QStringLiteral("返済日は2100年以降の日付は登録できません。"), 1, row);
    if (date < S_LoanDate)
      return fail(QStringLiteral("返済日はローン借入日： ") + nk::DateToText(S_LoanDate) +
                      QStringLiteral(" より前の日付は登録できません。"),
                  1, row);
    // The first repayment, or one below an undated row, is measured against the borrowing date.
    const TDateTime prev = row > 2 && HasDate(row - 1) ? RowDate(row - 1) : S_LoanDate;
    const TDateTime next = row + 1 < g->RowCount() && HasDate(row + 1) ? RowDate(row + 1) : 0;
    // Equal dates pass, as a monthly and a bonus row may share a day. If the next date is itself
    // before the previous one, the fault lies with the next row: for 5/27, 6/27, 4/27 the middle
    // row passes and the third is reported.
    if (date < prev || (next > 0 && next >= prev && date > next))
      return fail(QStringLiteral("返済日は前後の返済日を超えることはできません。"), 1, row);
    // Left-out rows must still have dates in order, but need no account that can pay them.
    if (row <= LastCheckRow) continue;
    const QString acc = g->Cells(7, row);
    if (acc.isEmpty()) return fail(QStringLiteral("返済口座を指定してください。"), 7, row);
    if (acc == kPaid) continue;
    const TDateTime start = AccStartDate(acc);
    if (start > date)
      return fail(QStringLiteral("返済日は返済口座の開始日： ") + nk::DateToText(start) +
                      QStringLiteral(" より前の日付は登録できません。") + u'\r' +
                      QStringLiteral("先に返済口座の開始日付を変更してください。"),
                  7, row);
  }
  return false;
}

void TLoanForm::SelectCurrentRow() {
  TFileGrid* g = Grid();
  if (g->RowCount() <= 2 && !HasDate(2)) return;
  // Falls back to the first repayment when no row is dated on or after LoanCurDate.
  int row = 2;
  for (int r = 2; r < g->RowCount(); ++r) {
    if (HasDate(r) && RowDate(r) >= LoanCurDate) {
      row = r;
      break;
    }
  }
  // Two rows can share the date, so the amount decides. If LoanCurValue is 200,000, a row with
  // 50,000 and 1,000 is passed over for the next one of that day holding 200,000.
  if (LoanCurDate > 0 && row < LastScheduleRow() && LoanCurValue != Amount(3, row) && LoanCurValue != Amount(4, row) &&
      RowDate(row + 1) == RowDate(row) && (LoanCurValue == Amount(3, row + 1) || LoanCurValue == Amount(4, row + 1)))
    ++row;
  g->MoveTo(1, row);
}

// ---- check column ----

int TLoanForm::CheckBoundaryAfterClick(int Row) const { return Row > LastCheckRow ? Row : Row - 1; }

void TLoanForm::CheckRowClicked(int Row) {
  // A loan being deleted stores nothing of its schedule, so its boundary stays where it is.
  if (Row < 2 || Row >= Grid()->RowCount() || !HasDate(Row) || IsPaidRow(Row) || EditMode == emDel) return;
  // The block always runs from the top, so a click moves its end. With the boundary at 5, a click
  // on row 8 moves it to 8, and a click on row 4 moves it to 3, freeing rows 4 and 5.
  const int boundary = CheckBoundaryAfterClick(Row);
  if (boundary < LastCheckRow) {
    // Rows taken back out of the block must be payable from their account.
    for (int r = boundary + 1; r <= LastCheckRow && r < Grid()->RowCount(); ++r) {
      if (!HasDate(r) || IsPaidRow(r)) continue;
      // One unpayable row refuses the whole click, and the boundary stays unchanged.
      if (AccStartDate(Grid()->Cells(7, r)) > RowDate(r)) {
        ShowInfoMessage(QStringLiteral("返済日が返済口座の開始日付より前のため、この行は登録できません。\r"
                                       "先に返済口座の開始日付を変更してください。"),
                        ProgramTitle);
        return;
      }
    }
  }
  // Freeing row 2 gives 1, the borrowing row, which is stored as -1 for no block.
  LastCheckRow = boundary < 2 ? -1 : boundary;
  LoanModified = true;
  Grid()->InvalidateGrid();
  CheckPaintBox->update();
}

int TLoanForm::CheckRowAt(int Y) {
  TFileGrid* g = Grid();
  // The paint box and the grid's viewport have different origins, so the height is carried over
  // through the form, their common parent.
  const QPoint p = g->viewport()->mapFrom(this, CheckPaintBox->mapTo(this, QPoint(0, Y)));
  int col = -1, row = -1;
  g->MouseToCell(std::max(g->ColWidths(0) + 1, 1), p.y(), col, row);
  return row;
}

void TLoanForm::CheckPaintBoxPaint() {
  TCanvas* c = CheckPaintBox->Canvas();
  if (!c) return;
  TFileGrid* g = Grid();
  c->Brush.Color = clBtnFace;
  c->FillRect(Rect(0, 0, CheckPaintBox->width(), CheckPaintBox->height()));
  // Gives the viewport's top in the paint box's coordinates; added to the cell rectangles, it
  // lines the marks up with their rows.
  const QPoint origin = CheckPaintBox->mapFrom(this, g->viewport()->mapTo(this, QPoint(0, 0)));
  const TRect head = g->CellRect(0, 0);
  c->Brush.Color = kFixedColor;
  c->FillRect(Rect(0, origin.y() + head.Top, CheckPaintBox->width(), origin.y() + head.Bottom));
  c->Draw(6, origin.y() + head.Top + 4, CheckBmp0);
  for (int row = std::max(2, g->TopRow()); row < g->RowCount(); ++row) {
    const TRect r = g->CellRect(0, row);
    // A row without height lies beyond the visible part, and so do those after it.
    if (r.Height() <= 0) break;
    if (!HasDate(row)) continue;
    // Centres a 16-pixel mark: a row 20 high leaves 2 pixels above it.
    const int y = origin.y() + r.Top + (r.Height() - 16) / 2;
    if (row <= LastCheckRow) {
      c->Draw(4, y, CheckBmp9);
    } else if (!IsPaidRow(row)) {
      const QString acc = g->Cells(7, row);
      // The same condition gives the row its background in ShowGridCell and is refused in
      // CheckScheduleDates; change the three together.
      if (acc.isEmpty() || AccStartDate(acc) > RowDate(row)) c->Draw(4, y, CheckBmp3);
    }
  }
}
