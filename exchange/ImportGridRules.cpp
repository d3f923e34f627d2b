// The shared rules of the import review grids.
#include "exchange/ImportGridRules.h"

#include <QStringList>

#include <algorithm>
#include <vector>

#include "controls/FileGrid.h"
#include "controls/ProgBar.h"
#include "controls/TStringListEs.h"
#include "data/Catalogue.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueCodes.h"
#include "data/Journal.h"
#include "data/RegisterRows.h"
#include "exchange/ActImportRows.h"
#include "platform/ErrorText.h"
#include "platform/MessageDlg.h"
#include "store/Common.h"
#include "store/Data.h"
#include "store/FuncsScreen.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/TypeDef.h"

namespace nk {

namespace {

Currency CellAmount(TFileGrid& g, int col, int row) { return Currency::FromDouble(ParseFloat(g.Cells(col, row))); }

}  // namespace

// Reads the needed cells once, then runs the checks one after another over all rows, so an earlier
// check's refusal anywhere in the grid comes before a later check's question. Refusals go through
// fail, which moves the focus and returns false. Nothing in the grid is changed here.
bool CheckImportGridRows(TFileGrid& Grid, const std::vector<int>& CheckList, const ImportGridColumns& Cols,
                         const std::function<void(int col, int row)>& Focus) {
  TFileGrid& g = Grid;
  const int rows = std::max(g.RowCount(), 0);
  const bool actual = Cols.account >= 0;
  // The cells the checks look at, each row's record read once.
  struct RowCells {
    QString date, cat, acc;
    bool included = false;
  };
  std::vector<RowCells> cells(static_cast<size_t>(rows));
  for (int r = 1; r < rows; ++r) {
    RowCells& c = cells[static_cast<size_t>(r)];
    c.date = g.Cells(Cols.date, r);
    c.cat = g.Cells(Cols.category, r);
    if (actual) c.acc = g.Cells(Cols.account, r);
    // CheckList is indexed by grid row, and a row beyond its end counts as not excluded. The date
    // is judged by its length alone.
    c.included = !(r < static_cast<int>(CheckList.size()) && CheckList[r] == 1) && c.date.size() == Cols.dateLength;
  }
  const auto at = [&](int r) -> const RowCells& { return cells[static_cast<size_t>(r)]; };
  const auto fail = [&](int col, int row) {
    Focus(col, row);
    return false;
  };
  if (actual) {
    for (int r = 1; r < rows; ++r)
      if (at(r).included && IsZeroText(at(r).acc)) {
        ShowInfoMessage(QStringLiteral("指定されていないアカウントが存在します。\r\rアカウントを指定してから\"取り込み\"を行ってください。"));
        return fail(Cols.account, r);
      }
    for (int r = 1; r < rows; ++r)
      if (at(r).included && IsAccNo(at(r).cat) && at(r).cat == at(r).acc) {
        ShowInfoMessage(QStringLiteral("同じアカウント間での資金移動はできません。"));
        return fail(Cols.category, r);
      }
  }
  // Asked at the first row without a category only: Yes covers the remaining rows too, and any
  // other answer puts the focus on that row.
  for (int r = 1; r < rows; ++r) {
    if (!at(r).included || !IsZeroText(at(r).cat)) continue;
    if (MessageDlg(QStringLiteral("指定されていないカテゴリーが存在します。\r\rこのまま\"取り込み\"を行いますか？"),
                   mtConfirmation, mbYesNo) != mrYes)
      return fail(Cols.category, r);
    break;
  }
  // Budget lines have no account column, so the currency and start-date checks below do not apply
  // to them.
  if (!actual) return true;
  // A notice only: it is shown once for the first such transfer and the checks go on.
  for (int r = 1; r < rows; ++r) {
    if (at(r).included && IsAccNo(at(r).cat) && GetAccMType(at(r).cat) != GetAccMType(at(r).acc)) {
      ShowInfoMessage(QStringLiteral("異なる通貨のアカウント(口座)間の資金移動(両替)データがあります。\r\r取り込み後に両替の金額を確認し、正しい金額に修正してください。"));
      break;
    }
  }
  // Accounts whose early lines the user has accepted. The list serves both sides of a transfer, so
  // an account accepted as a line's own account is not asked about again as a transfer's other
  // account.
  QStringList confirmed;
  const auto startAccepted = [&](const QString& acc, const QString& date, bool transfer) {
    if (confirmed.contains(acc)) return true;
    const QString row = RowOfCode(*AccountList, acc);
    const QString start = GetTabField(row, 6);
    const TDateTime startDate = ParseDate(start);
    // A start date of 0 sets no limit, and a line dated on the start date itself passes without a
    // question.
    if (startDate == 0 || ParseDate(date) >= startDate) return true;
    if (MessageDlg(ImportStartDateText(transfer, start, GetTabField(row, 2)), mtWarning, mbOKCancel) != mrOk) return false;
    confirmed << acc;
    return true;
  };
  for (int r = 1; r < rows; ++r) {
    if (!at(r).included) continue;
    if (!startAccepted(at(r).acc, at(r).date, false)) return fail(Cols.account, r);
    if (IsAccNo(at(r).cat) && !startAccepted(at(r).cat, at(r).date, true)) return fail(Cols.category, r);
  }
  return true;
}

// A register line takes two grid rows, with the line number in the second. With 7 rows whose last
// pair (5 and 6) is empty, P becomes 5, the balance is the one before row 5 and the number comes
// from row 4. With 3 rows and an empty pair, P is 1, and balance and number stay zero.
void RegisterAppendPoint(TFileGrid& Register, int& P, WideSum& Balance, int& LineNo) {
  P = 1;
  Balance = WideSum();
  LineNo = 0;
  if (Register.RowCount() < 3) return;
  P = Register.RowCount();
  if (IsZeroText(Register.Cells(0, P - 2)) && IsZeroText(Register.Cells(2, P - 2))) P -= 2;
  if (P >= 3) {
    Balance = RegisterBalanceBefore(Register, P);
    LineNo = ParseInt(Register.Cells(6, P - 1));
  }
}

// The amount moves only when the target cell is zero, so an amount already on the right side is
// not overwritten. With a code starting with 6, an empty income cell and 500 as expense, 500
// becomes the income and the expense cell is cleared. A transfer with Value 0 moves nothing.
void MoveAmountToKind(TFileGrid& Grid, int Row, int InCol, const QString& Code, Currency Value) {
  if (Code.isEmpty()) return;
  const int out = InCol + 1;
  const bool account = IsAccNo(Code);
  if (Code[0] == u'6' || (account && Value.raw > 0)) {
    if (CellAmount(Grid, InCol, Row).IsZero()) {
      Grid.SetCells(InCol, Row, Grid.Cells(out, Row));
      Grid.SetCells(out, Row, QString());
    }
  } else if (Code[0] == u'7' || (account && Value.raw < 0)) {
    if (CellAmount(Grid, out, Row).IsZero()) {
      Grid.SetCells(out, Row, Grid.Cells(InCol, Row));
      Grid.SetCells(InCol, Row, QString());
    }
  }
  Grid.InvalidateRow(Row);
}

// Works in up to two passes. The first fills matching rows without a code and skips those that
// already hold Code, until it meets a different one; rows filled by then stay filled even if the
// question is answered with No. Row itself is not passed to Assign.
void AssignSameText(TFileGrid& Grid, int Row, int TextCol, int CodeCol, int InCol, bool ByDirection,
                    const QString& Code, const QString& Question, const std::function<void(int row)>& Assign) {
  TFileGrid& g = Grid;
  // Text and direction of Row are taken before any Assign call, so all rows are compared with the
  // same values.
  const QString text = g.Cells(TextCol, Row);
  const bool income = !CellAmount(g, InCol, Row).IsZero();
  const bool expense = !CellAmount(g, InCol + 1, Row).IsZero();
  const auto takesPart = [&](int r) {
    if (r == Row || g.Cells(TextCol, r) != text) return false;
    if (!ByDirection) return true;
    const bool rIn = !CellAmount(g, InCol, r).IsZero();
    const bool rOut = !CellAmount(g, InCol + 1, r).IsZero();
    // Only an amount on the opposite side excludes a row: if Row is an expense, a row with income
    // is passed over, while one with no amount at all still takes part.
    return !((rIn && expense) || (rOut && income));
  };
  bool stopped = false;
  for (int r = 1; r < g.RowCount(); ++r) {
    if (!takesPart(r)) continue;
    if (IsZeroText(g.Cells(CodeCol, r))) {
      Assign(r);
    } else if (g.Cells(CodeCol, r) != Code) {
      stopped = true;
      break;
    }
  }
  // This pass starts again from the first row and replaces differing codes as well, so Assign can
  // be called a second time for rows the first pass filled.
  if (stopped && MessageDlg(Question, mtConfirmation, mbYesNo) == mrYes)
    for (int r = 1; r < g.RowCount(); ++r)
      if (takesPart(r)) Assign(r);
}

QString ImportCancelledNote(int Stored, const QString& LastDate) {
  if (Stored == 0) return QStringLiteral("取り込みを中止しました。\r\r明細データは取り込まれていません。");
  return QStringLiteral("取り込みを中止しました。\r\r中止するまでに取り込んだ明細データ：%1件（%2 まで）")
      .arg(Stored)
      .arg(LastDate);
}

// Turns the data module's answer into one of three outcomes, so that a refused line and a table
// error can be told apart. The modified flag is raised before the write and lowered again on both
// ways that store nothing.
ImportWrite WriteImportLine(TFileGrid& Register, int Row, bool Budget) {
  if (DataForm == nullptr) return ImportWrite::Refused;
  ActLineModifiedFlag() = true;
  try {
    const bool written =
        Budget ? DataForm->BudGridWrite(&Register, Row, true) : DataForm->ActGridWrite(&Register, Row, true, false);
    if (written) return ImportWrite::Stored;
  } catch (const std::exception& error) {
    // A table that cannot be written fails every line after this one as well: one word, and the
    // lines stored so far stay stored and shown.
    ActLineModifiedFlag() = false;
    // The progress window is hidden while the message is up and shown again afterwards, so the
    // caller finds it as it was.
    ProgBarHide();
    ShowInfoMessage(ErrorBoxText(error), ProgramTitle);
    ProgBarShow();
    return ImportWrite::Failed;
  }
  ActLineModifiedFlag() = false;
  return ImportWrite::Refused;
}

// Expects the caller to have counted the line's cut and stripped marks before the write. If
// CutLines is 3 and a cut line is refused, it drops to 2 and Refused rises by one; a table error
// sets Failed and leaves Refused alone.
bool CountImportWrite(ImportWrite Written, bool Cut, bool Stripped, int& CutLines, int& StrippedLines, int& Refused,
                      bool& Failed) {
  if (Written == ImportWrite::Stored) return true;
  if (Cut) --CutLines;
  if (Stripped) --StrippedLines;
  if (Written == ImportWrite::Failed)
    Failed = true;
  else
    ++Refused;
  return false;
}

}  // namespace nk
