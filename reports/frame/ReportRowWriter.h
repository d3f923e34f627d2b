#pragma once
// The only writers of the report work tables: one row per counted journal line, system line
// and total, keyed and filled by report kind.
//
// ReportTable2 (detail reports): Key = line code + date + Seq + sort code, where the sort code
// orders the rows of one date: "0" SYSLINE0/SYSLINE1/TOTLINE0, "1" TOTLINE1, "2" SYSLINE2,
// "3" SYSLINE3, "4" SYSLINE4, "8" a journal line.
// ReportTable1 (totals reports): Key and PValue by kind (see WriteValueRow); a figure past the
// amount range is kept exact as several rows of its key, which the reader sums.
#include <QString>

#include "platform/Currency.h"
#include "reports/frame/ReportEntryRules.h"
#include "reports/frame/LedgerGrouping.h"

class TReportTable1;
class TReportTable2;

namespace nk::repo {

class ReportRowWriter {
 public:
  ReportRowWriter(LedgerGrouping Kind, TReportTable1* Table1, TReportTable2* Table2);
  void WriteValueRow(TReadType ReadType, const QString& Key, const QString& Seq, const QString& ActNo,
                     const QString& Date, const QString& KeyNo, const QString& PName, nk::WideSum Amount,
                     nk::WideSum Balance);
  void WriteCountRow(TReadType ReadType, const QString& Key, const QString& Seq, const QString& ActNo,
                     const QString& Date, const QString& KeyNo, const QString& PName, double Quantity, double Count);
  // Deletes every ReportTable2 row whose key begins with Code.
  void DeleteRowsOf(const QString& Code);

 private:
  // Writes Key's ReportTable1 rows: Value exactly, in parts within the amount range.
  void WriteTotal(const QString& Key, nk::WideSum Value);
  bool SkipsZeroCarry(const QString& Key, const QString& ActNo, const QString& Date, bool Zero, bool Quantity) const;
  LedgerGrouping kind_;
  TReportTable1* table1_;
  TReportTable2* table2_;
};

// Sort code of a row's ActNo within its date.
QChar RowSortCode(const QString& ActNo);

}  // namespace nk::repo
