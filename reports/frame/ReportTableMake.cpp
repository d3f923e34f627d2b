/*
 * Builds the figures of one ledger report in two stages: passes over the journal, loan schedule or
 * budget write rows into a work table, then the call's key lines are rewritten from that table.
 * Detail kinds use ReportTable2, and their key lines gain just a row count. The other kinds use
 * ReportTable1, whose rows are summed by key and handed to the line finishers as a lookup.
 * MakeReportTable drives the sequence and needs the key lines filled beforehand. When it returns
 * false, the two key lists may already be partly rewritten.
 */
#include "reports/frame/ReportTableMake.h"

#include <QHash>

#include "controls/ProgBar.h"
#include "controls/TStringListEs.h"
#include "data/AccInfo.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueCodes.h"
#include "data/Journal.h"
#include "data/Periods.h"
#include "platform/CurrencyChecked.h"
#include "platform/WideSum.h"
#include "reports/frame/CashFlowCodes.h"
#include "reports/frame/RCommon.h"
#include "reports/frame/RData.h"
#include "reports/frame/ReportActualRows.h"
#include "reports/frame/ReportKeyIndex.h"
#include "reports/frame/ReportKeyLines.h"
#include "reports/frame/ReportRowWriter.h"
#include "reports/frame/ReportTables.h"
#include "reports/frame/TypeDef.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/FuncsScreen.h"

namespace nk::repo {

namespace {

const QString kNoData = QStringLiteral("対象データはありませんでした。");

// Returns false so that a caller can tell the user and give up in one statement.
bool NoData() {
  ShowInfoMessage(kNoData);
  return false;
}

// Closes a work table on every way out.
template <typename Table>
struct ClosedAtEnd {
  Table& table;
  ~ClosedAtEnd() {
    if (table.Active()) table.Close();
  }
};

// ReportTable1's rows read once into sums by key (the table keeps duplicate keys, and a figure
// past the amount range as rows of one key). The sums are exact: rows of both signs that pass
// the range's end and come back give the true figure.
struct Table1Sums {
  QHash<QString, nk::WideSum> byKey;
  QStringList keys;  // in key order, each once
  // Needs the table open on its key index: the order in which new keys are met becomes the order
  // of keys.
  explicit Table1Sums(TReportTable1& t) {
    for (t.First(); !t.Eof(); t.Next()) {
      const QString key = t.Key();
      auto it = byKey.find(key);
      if (it == byKey.end()) {
        byKey.insert(key, nk::WideSum(t.PValue()));
        keys << key;
      } else {
        *it += t.PValue();
      }
    }
  }
  // False means the key has no rows and leaves sum untouched, so a caller can tell a missing
  // figure from a true zero.
  bool Exact(const QString& key, nk::WideSum& sum) const {
    const auto it = byKey.constFind(key);
    if (it == byKey.cend()) return false;
    sum = *it;
    return true;
  }
  // Adds up the keys that begin with prefix. Rows of 100 and -100 give a sum of 0 and true; no
  // matching key gives 0 and false.
  bool Prefix(const QString& prefix, nk::WideSum& sum) const {
    bool any = false;
    sum = {};
    for (const QString& k : keys)
      if (k.startsWith(prefix)) {
        sum += byKey.value(k);
        any = true;
      }
    return any;
  }
};

// Rows of each key line's code in ReportTable2 but its "TOTLINE1" row, into field 4.
void CountDetailRows(TReportTable2& t, QStringList& Keys) {
  for (QString& line : Keys) {
    const QString code = GetTabField(line, 1);
    // Index order keeps the rows of one code together, so the walk ends at the first key with
    // another beginning. Rows SYSLINE1, two journal lines, TOTLINE0 and TOTLINE1 count as 4.
    int count = 0;
    for (t.Find(code); !t.Eof() && t.Key().startsWith(code); t.Next())
      if (t.ActNo() != u"TOTLINE1") ++count;
    line = SetTabField(line, 4, QString::number(count));
  }
}

// The no-data rule of the totals kinds: some line that is no level-1 group line and no "T14"
// total line has an amount.
bool AnyAmount(const QStringList& Keys, LedgerGrouping kind, int Order1, int Order2) {
  // Field 0 means that the rule does not apply. Otherwise field is the key line's field to test
  // and none is its text when the line has no amount.
  int field = 0;
  QString none;
  if (kind == LedgerGrouping::AccountTotals && Order2 == 0) field = 5, none = QStringLiteral("00000");
  else if (kind == LedgerGrouping::CategoryTotals && Order1 == 0) field = 4, none = QStringLiteral("0");
  else if (kind == LedgerGrouping::BudgetActual && Order1 == 0) field = 4, none = QStringLiteral("000");
  else if (kind == LedgerGrouping::PeriodCompare && Order1 == 0) field = 4, none = QStringLiteral("00");
  if (field == 0) return true;
  for (const QString& line : Keys) {
    if (line.size() >= 2 && (line.at(0) == u'+' || line.at(0) == u'-') && line.at(1) == u'1') continue;
    if (line.startsWith(u"T1") && line.size() > 2 && line.at(2) == u'4') continue;
    // A line too short to hold the field counts as having an amount: with field 5, a line with
    // three tabs has four fields and ends the search with true.
    if (line.count(u'\t') + 1 < field || GetTabField(line, field) != none) return true;
  }
  return false;
}

}  // namespace

// Walks each loan's schedule from its first row, not from the period's start, because the balance
// at the start is the result of the earlier repayments. Rows before the period lower the balance
// without being written.
bool MakeLoanRows(TDataForm& Form, const ReportCall& Request, ReportRowWriter& Writer, const QStringList& Keys) {
  const QString startText = nk::DateToText(ParseDate(Request.Date1));
  const QString endText = nk::DateToText(ParseDate(Request.Date2));
  nk::OpenedTable loans(*Form.LoanTable, 1);
  ProgBarOpen(nullptr, QStringLiteral("該当するデータを抽出しています。　　しばらくお待ちください。"), int(Keys.size()), 1,
              true);
  struct Close {
    ~Close() { ProgBarClose(); }
  } closeProgress;
  TLoanTable& t = *Form.LoanTable;
  for (const QString& key : Keys) {
    ProgBarStep(GetTabField(key, 2), 1, false);
    // Rows of the loans already done stay in the table; the false result at the end makes the
    // caller drop the report.
    if (ProgBarCancelled()) break;
    const QString code = GetTabField(key, 1);
    const QString info = GetAccInfo(code);
    const QString loanDate = GetTabField(info, 1);
    // The balance and the sums run exactly: a schedule may hold principals of both signs (they can
    // be typed so), and one that passes the range's end on the way and comes back stays true.
    nk::WideSum balance(Currency::FromDouble(double(ParseFloat(GetTabField(info, 2)))));
    const QString payNo = GetTabField(info, 3);
    const QString accStart = AccountList->FieldOfKey(code, 6);
    nk::WideSum paid, interest;
    int payments = 0;
    // Stopping at the first date after the period relies on a loan's rows being in date order.
    // Dates are compared as text, which works because they are year first and of fixed width.
    for (t.Find(code); !t.Eof() && t.LKey().startsWith(code) && !(t.LDate() > endText); t.Next()) {
      const QString date = t.LDate();
      if (date >= accStart && date >= startText) {
        // The opening row is written at the first payment inside the period, while balance still
        // holds the amount before it. For a loan of 2020/04/01 whose account starts that day, a
        // period from 2021/01/01 opens with a carried balance dated 2021/01/01, and one from
        // 2020/01/01 opens with the loan itself on 2020/04/01.
        if (payments == 0) {
          if (startText > loanDate || accStart != loanDate)
            Writer.WriteValueRow(rtRepo1, code, QStringLiteral("0000"), QStringLiteral("SYSLINE1"),
                                 accStart > startText ? accStart : startText, {}, QStringLiteral("繰越残高"), {},
                                 balance.Within());
          else
            Writer.WriteValueRow(rtRepo1, code, QStringLiteral("0000"), QStringLiteral("SYSLINE2"), loanDate, {},
                                 QStringLiteral("借入金額"), {}, balance.Within());
        }
        ++payments;
        paid += t.PayValue();
        interest += t.Interest();
        // The row shows the balance after this payment, 900,000 for a balance of 1,000,000 and a
        // payment of 100,000; balance itself is lowered below, for written and skipped rows alike.
        Writer.WriteValueRow(rtRepo1, code, t.LKey().mid(8, 4), payNo, date, {}, {}, {},
                             (balance - t.PayValue()).Within());
      }
      balance -= t.PayValue();
    }
    // A loan without a payment in the period gets no block at all, not even its opening balance.
    if (payments == 0) continue;
    // The date is part of the row key, so this one sorts the totals behind every real date;
    // TOTLINE0 then precedes TOTLINE1 by sort code.
    const QString end = QStringLiteral("9999/99/99");
    Writer.WriteValueRow(rtRepo1, code, QStringLiteral("0000"), QStringLiteral("TOTLINE0"), end, {}, {}, {}, balance.Within());
    Writer.WriteValueRow(rtRepo1, code, QStringLiteral("0000"), QStringLiteral("TOTLINE1"), end, {}, {}, paid.Within(),
                         interest.Within());
    // Written last, yet its zero date sorts it to the head of the loan's block.
    Writer.WriteValueRow(rtRepo1, code, QStringLiteral("0000"), QStringLiteral("SYSLINE0"), QStringLiteral("0000/00/00"),
                         {}, {}, {}, {});
  }
  // Evaluated before closeProgress is destroyed, so the cancel state is read while the progress
  // window is still open.
  return !ProgBarCancelled();
}

// Reads the budget once for all keys: each line goes to the keys whose test text holds its
// category. The test text is the member field for rtRepo2 and the key's own code otherwise.
bool MakeBudgetRows(TDataForm& Form, const ReportCall& Request, ReportRowWriter& Writer, TReadType ReadType,
                    const QStringList& Keys) {
  const QString first = GetMonthName(ParseDate(Request.Date1));
  // Exclusive end of the range, taken from the day after the period.
  const QString excluded = PeriodEndMonthText(ParseDate(Request.Date2) + 1);
  std::vector<nk::WideSum> sums(size_t(Keys.size()));  // exact over budget lines of both signs
  std::vector<int> counts(size_t(Keys.size()), 0);
  std::vector<QString> texts;
  std::vector<bool> leaf;
  for (const QString& key : Keys) {
    const QString code = GetTabField(key, 1);
    texts.push_back(ReadType == rtRepo2 ? GetTabField(key, 3) : code);
    // In the rtRepo3 pass, keys whose category line begins with a dot collect nothing. A code
    // missing from the list yields an empty line and so is not a leaf.
    leaf.push_back(ReadType == rtRepo3 && CategoryList->Lines().value(CategoryList->IndexOfKey(code)).startsWith(u'.'));
  }
  // Category -> keys whose test text holds it, for texts that are runs of codes.
  QHash<QString, std::vector<int>> holding;
  std::vector<int> scanned;  // keys tested by substring
  QStringList codes;
  for (int j = 0; j < Keys.size(); ++j) {
    // A text that cannot be split into codes falls back to the slower substring test.
    if (!SplitMemberCodes(texts[size_t(j)], codes)) {
      scanned.push_back(j);
      continue;
    }
    for (const QString& c : codes) holding[c].push_back(j);
  }
  {
    nk::OpenedTable budget(*Form.BudgetTable, 1);
    TBudgetTable& t = *Form.BudgetTable;
    TBudData line;
    for (t.Find(first); !t.Eof(); t.Next()) {
      Form.BudgetDataGet(line, false);
      // Ending here instead of skipping relies on the index giving the budget lines in month
      // order.
      if (!(line.BDate < excluded)) break;
      if (line.Value.raw == 0) continue;
      const auto take = [&](int j) {
        if (leaf[size_t(j)]) return;
        sums[size_t(j)] += line.Value;
        ++counts[size_t(j)];
      };
      for (int j : holding.value(line.CatNo)) take(j);
      // The empty category must be ruled out first, since every text contains the empty string.
      for (int j : scanned)
        if (!line.CatNo.isEmpty() && texts[size_t(j)].contains(line.CatNo)) take(j);
    }
  }
  // The count decides, not the sum: lines of 500 and -500 still give a row of 0, while a key with
  // no lines, or just zero lines, gets none.
  for (int j = 0; j < Keys.size(); ++j)
    if (counts[size_t(j)] > 0)
      Writer.WriteValueRow(ReadType, GetTabField(Keys.at(j), 1), QStringLiteral("0000"), QStringLiteral("TOTLINE0"),
                           QStringLiteral("9999/99"), {}, {}, {}, sums[size_t(j)]);
  return true;
}

bool MakeReportTable(TDataForm& Form, const ReportCall& Request, ReportWork& Work) {
  QStringList& KeyList = Work.KeyList;
  QStringList& KeyListCopy = Work.KeyListCopy;
  const LedgerGrouping kind = LedgerGroupingOf(Request.Kind);
  ReportRowWriter writer(kind, Form.ReportTable1, Form.ReportTable2);
  if (IsDetailKind(kind)) {
    TReportTable2& t2 = *Form.ReportTable2;
    if (t2.Active()) t2.Close();
    t2.CreateTable();
    t2.Open(1);
    ClosedAtEnd<TReportTable2> closed{t2};
    const bool made = kind == LedgerGrouping::LoanDetail ? MakeLoanRows(Form, Request, writer, KeyList)
                                                      : MakeActualRows(Form, Request, Work, writer, rtRepo1, KeyList);
    if (!made) return false;
    if (t2.RecordCount() == 0) return NoData();
    CountDetailRows(t2, KeyList);
    return true;
  }
  if (kind == LedgerGrouping::CashFlow) {
    // The requested lines move to the second list, and KeyList becomes the fixed cash flow codes,
    // each with its own code as the member field. The finisher needs both lists.
    KeyListCopy = KeyList;
    KeyList.clear();
    for (const TCashFlowCode& c : kCashFlowCodes)
      KeyList << QString::fromUtf16(c.code) + u'\t' + QString::fromUtf16(c.name) + u'\t' + QString::fromUtf16(c.code);
  }
  TReportTable1& t1 = *Form.ReportTable1;
  if (t1.Active()) t1.Close();
  t1.CreateTable();
  t1.Open(1);
  ClosedAtEnd<TReportTable1> closed{t1};
  bool made = false;
  if (kind == LedgerGrouping::AccountTotals) {
    // Accounts with a currency of their own are read twice: three accounts, one of them such, give
    // four lines. KeyList keeps the three that become the report's lines.
    KeyListCopy = KeyList;
    for (const QString& line : KeyList)
      if (!OwnCurrencyOf(GetTabField(line, 1)).isEmpty()) KeyListCopy << line;
    made = MakeActualRows(Form, Request, Work, writer, rtRepo1, KeyListCopy);
  } else {
    made = MakeActualRows(Form, Request, Work, writer, rtRepo1, KeyList);
  }
  // The passes add to the same open table under different read types. The comparison finishers
  // below are given the number of passes, 3 here and 2 for the period comparison.
  if (made && kind == LedgerGrouping::BudgetActual)
    made = MakeBudgetRows(Form, Request, writer, rtRepo2, KeyList) &&
           MakeBudgetRows(Form, Request, writer, rtRepo3, KeyList);
  if (made && kind == LedgerGrouping::PeriodCompare) made = MakeActualRows(Form, Request, Work, writer, rtRepo2, KeyList);
  if (!made) return false;
  // These two kinds are judged by the empty table before any line is built; AnyAmount has no rule
  // for them.
  if ((kind == LedgerGrouping::CashFlow || kind == LedgerGrouping::Abc) && t1.RecordCount() == 0) return NoData();

  // Taken after the last pass, because the sums are a snapshot and would miss rows written later.
  const Table1Sums sums(t1);
  const KeyTotal exact = [&sums](const QString& key, nk::WideSum& sum) { return sums.Exact(key, sum); };
  switch (kind) {
    case LedgerGrouping::AccountTotals:
      FinishAccountTotalLines(KeyList, exact);
      BuildAccountTotalLines(KeyList, Request.Order1);
      break;
    case LedgerGrouping::CategoryTotals:
      FinishCategoryTotalLines(KeyList, exact);
      BuildCategoryTotalLines(KeyList);
      break;
    case LedgerGrouping::BudgetActual:
      FinishComparisonLines(KeyList, exact, 3);
      BuildCategoryTotalLines(KeyList);
      break;
    case LedgerGrouping::PeriodCompare:
      FinishComparisonLines(KeyList, exact, 2);
      BuildCategoryTotalLines(KeyList);
      break;
    case LedgerGrouping::Abc:
      FinishAbcLines(KeyList, exact);
      break;
    case LedgerGrouping::CashFlow:
      FinishCashFlowLines(KeyList, KeyListCopy,
                          [&sums](const QString& prefix, nk::WideSum& sum) { return sums.Prefix(prefix, sum); });
      break;
    default:
      break;
  }
  // The amount rule reads fields of the finished lines, so it has to follow the switch.
  if (KeyList.isEmpty() || !AnyAmount(KeyList, kind, Request.Order1, Request.Order2)) return NoData();
  return true;
}

}  // namespace nk::repo
