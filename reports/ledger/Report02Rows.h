#pragma once
// The account detail report's rows: the pages cut from ReportTable2 and the texts of their cells,
// shared by the window, its printed pages and its file output.
//
// ReportTable2 holds per account, in key order: "SYSLINE0" (the heading), the system lines
// "SYSLINE1".."SYSLINE4" and the journal lines of the period with their running balances, then
// "TOTLINE0" (closing balance) and "TOTLINE1" (totals of the period). A page list entry "K;S;R"
// names the first key line K of a page and the rows S of it shown on earlier pages; a row count
// leaves out "TOTLINE1", which is shown merged into its "TOTLINE0", and with a page per account
// also the heading, which the page's caption replaces.
//
// Rows of a page are found through Report02RowIndex, made in one pass over the table: it keeps
// where each account begins and every kStep-th of its rows, so a page far into a long account
// seeks there and steps at most kStep rows.
#include <QChar>
#include <QHash>
#include <QString>

#include <vector>

#include "platform/Color.h"
#include "platform/Currency.h"
#include "reports/frame/ReportCall.h"
#include "store/TypeDef.h"

class TReportTable2;

namespace nk::repo {

class TDataForm;

// One row of a page. An empty ActNo is the blank row between two accounts.
struct TReport02Row {
  int Cnt = 0;        // the account's non-heading rows placed before this one on the page
  QString KeyNo;      // account code
  QString ActNo;      // "SYSLINE0".., "TOTLINE0", "TOTLINE1" or the journal line's number
  QString PName;      // name of a system line
  Currency Value1;    // amount; the total in on a total row
  Currency Value2;    // the total out on a total row
  Currency Carry;     // balance after the row
  double BCount1 = 0; // quantity; the quantity in on a total row
  double BCount2 = 0; // the quantity out on a total row
  double SCount = 0;  // quantity balance
  TActData ActData;   // the journal line (its date also on system and total rows)
  bool Members = false;  // the account's key holds other codes than its own (rows under it, members)
};

class Report02RowIndex {
 public:
  static constexpr int kStep = 64;
  // One pass over Table (open on index 1); the cursor is left at the end.
  void Build(TReportTable2& Table);
  // Rows of Code's account in the table, "TOTLINE1" included.
  int RowCount(const QString& Code) const;
  // Whether the account's first row is its heading "SYSLINE0".
  bool HasHeading(const QString& Code) const;
  // Position of the account's "TOTLINE1" row, -1 when it has none.
  int TotalsPosition(const QString& Code) const;
  // Puts Table on row Position (0: the first) of Code's account; a position past its rows puts
  // it on the row after the account (or at the end).
  void Seek(TReportTable2& Table, const QString& Code, int Position) const;

 private:
  struct Mark {
    QString key;  // the row's key
    int dup = 0;  // rows of the same key before it
  };
  struct Account {
    int rows = 0;
    bool heading = false;
    int totals = -1;
    std::vector<Mark> marks;  // rows 0, kStep, 2 kStep, ...
    Mark after;               // the row after the account's last
    bool afterEnd = true;     // no row after the account
  };
  QHash<QString, Account> accounts_;
};

// The rows of page entry "K;S;R" over the report lines KeyLines: at most LinePerPage rows, never
// two account classes, with a page per account only the first account and no heading rows.
// PageKeyType receives the class of key line K. The journal, memo and trade tables are opened for
// the call.
std::vector<TReport02Row> MakeReport02Page(TDataForm& Form, const Report02RowIndex& Index, const QStringList& KeyLines,
                                           const QString& Entry, int LinePerPage, bool PageBreak, QChar& PageKeyType);

// Fills Row from Table's current record of account Code: the fields, and for a journal line the
// line itself from the journal (its table open on index 2), turned to the reported side when it
// is a transfer whose counter-account is among Keys. Memo and trade tables open on index 2.
void ReadReport02Row(TDataForm& Form, const TReportTable2& Table, const QString& Code, const QString& Keys,
                     TReport02Row& Row);

// Turns a transfer to the reported side: its counter-account among Keys, and, when both sides
// are, the counter-account earlier in AccountList.
void SwapToReportedSide(TActData& Line, const QString& Keys);

// The account's name as a caption, with " <currency>" when it is not in the base currency.
QString Report02AccountCaption(const QString& Code);
// The page caption: the first account's caption with a page per account, else its class
// ("資　産", "負　債", "計算アカウント").
QString Report02TypeCaption(bool PageBreak, const QString& Code);
// Title of column Index (1-based) on a page of account Code.
QString Report02TitleText(const ReportCall& Request, int Index, const QString& Code, bool PageBreak);
// Columns 5..7 of a brand holding's page titled in quantities (ORDER1 = 0).
bool Report02QuantityTitles(const ReportCall& Request, int Index, const QString& Code, bool PageBreak);
// Columns 5..7 of a brand holding's page (a page per account): not hot, not edited.
bool Report02HoldingTitles(int Index, const QString& Code, bool PageBreak);
// Liabilities (class '2', or a calculated account signed like one) show their balances negated.
bool Report02IsLiability(const QString& Code);
// A brand holding in its own quantities (ORDER1 = 0).
bool Report02ShowsQuantities(const ReportCall& Request, const QString& Code);

// Cell texts of a row as the window shows them.
struct TReport02Cells {
  QString date, category, memo, group, in, out, balance;
  TColor inColor = clBlack, outColor = clBlack;
  bool systemCategory = false;  // maroon category of a system line
  bool centredCategory = false;  // centred category (system lines but "SYSLINE3"/"SYSLINE4")
};
// An entry or system row; PreviousDate is the date of the row above on the page (its date is
// then left out when equal).
TReport02Cells Report02EntryCells(const ReportCall& Request, const TReport02Row& Row, const QString& PreviousDate);
// The in, out and balance cells of a total row.
TReport02Cells Report02TotalCells(const ReportCall& Request, const TReport02Row& Row);
// The in (InOut 0) or out (1) cell of an entry or system row; Color receives its colour.
QString Report02ValueText(const ReportCall& Request, const TReport02Row& Row, int InOut, TColor& Color);

}  // namespace nk::repo
