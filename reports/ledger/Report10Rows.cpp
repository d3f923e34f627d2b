/*
 * Turns loan rows of ReportTable2 into display records and formats their captions, amounts, rates
 * and number column as text. ReadReport10Page drives a page: ReadDetailPage picks the rows, then
 * LoanRowOf converts them one by one while the loan table is open on index 1. The text functions
 * work afterwards from a finished record or from the loan's code.
 */
#include "reports/ledger/Report10Rows.h"

#include "controls/TStringListEs.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueNames.h"
#include "data/Journal.h"
#include "reports/frame/RData.h"
#include "reports/ledger/DetailPageRows.h"
#include "store/Funcs.h"

namespace nk::repo {

QString LoanCaption(const QString& Code) {
  QString caption = GetAccName(Code, 0);
  const QString mtype = GetAccMType(Code);
  if (!IsBaseMType(mtype)) caption += QStringLiteral(" <") + MTypeList->FieldOfKey(mtype, 2) + u'>';
  return caption;
}

QString LoanAmountText(const QString& Code, Currency Value) {
  // A negative decimal count is raised to 0 before the cast, as -1 would become 255.
  const uint8_t d = static_cast<uint8_t>(std::max(0, GetMTypeDecimals(GetAccMType(Code))));
  return FormatValueZero(QString(), d, d, Value.ToExtended(), QStringLiteral("n"), QString());
}

QString LoanRateText(double Rate) { return FormatValue(2, 6, QStringLiteral("n"), Rate, QString()); }

QString LoanCountText(const TReport10Row& Row) {
  // SYSLINE2 has to be tested first: IsLoanStartRow accepts it too and would label the borrowing
  // row 繰越.
  if (Row.ActNo == QLatin1String("SYSLINE2")) return QStringLiteral("借入");
  if (IsLoanStartRow(Row)) return QStringLiteral("繰越");
  if (Row.LType == 1) return QStringLiteral("ﾎﾞｰﾅｽ");
  return QString::number(Row.LCount);
}

bool IsLoanStartRow(const TReport10Row& Row) {
  return Row.ActNo.startsWith(QLatin1String("SYSLINE")) && Row.ActNo != QLatin1String("SYSLINE0");
}

TReport10Row LoanRowOf(TDataForm& Form, const TDetailRow& Row) {
  TReport10Row out;
  if (Row.Separator) return out;
  out.Cnt = Row.Cnt;
  out.KeyNo = Row.KeyNo;
  out.ActNo = Row.ActNo;
  out.LDate = Row.Date();
  out.Carry = Row.Carry;
  if (Row.ActNo == QLatin1String("TOTLINE0")) {
    out.PayValue = Row.MergedPValue;
    // On the total row MergedCarry is the period's interest; the closing balance is in Carry.
    out.Interest = Row.MergedCarry;
  } else if (!Row.ActNo.startsWith(QLatin1String("SYSLINE"))) {
    const QString lkey = Row.KeyNo + Row.Key.mid(18, 4);
    TLoanTable& l = *Form.LoanTable;
    l.Find(lkey);
    // Comparing the key after Find keeps another payment's figures out; without a match the zeros
    // stay.
    if (!l.Eof() && l.LKey() == lkey) {
      out.LType = l.LType();
      out.LCount = l.LCount();
      out.LRate = l.LRate();
      out.PayValue = l.PayValue();
      out.Interest = l.Interest();
    }
  }
  return out;
}

std::vector<TReport10Row> ReadReport10Page(TDataForm& Form, const QStringList& Keys, const QString& Entry,
                                           int LinePerPage, bool PageBreak) {
  TDetailPageRule rule;
  rule.LinePerPage = LinePerPage;
  rule.PageBreak = PageBreak;
  rule.MergeTotal = true;
  QChar keyType;
  const std::vector<TDetailRow> rows = ReadDetailPage(*Form.ReportTable2, Keys, Entry, rule, keyType);
  // Stays open for the whole loop, since LoanRowOf searches this table without opening it.
  nk::OpenedTable loans(*Form.LoanTable, 1);
  std::vector<TReport10Row> out;
  out.reserve(rows.size());
  for (const TDetailRow& r : rows) out.push_back(LoanRowOf(Form, r));
  return out;
}

}  // namespace nk::repo
