// ReadAnserWebFile: an AnserWeb statement into DLFile.TXT.
#include "exchange/AnserWebFile.h"

#include <QFileInfo>

#include "exchange/ActImportRows.h"
#include "exchange/DLFile.h"
#include "store/FileDef.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"

int ReadAnserWebFile(const QString& FileName) { return nk::ReadAnserWebFileAt(FileName, nk::Today()); }

namespace nk {

int ReadAnserWebFileAt(const QString& FileName, TDateTime Today) {
  TDLFileWriter out;
  if (!QFileInfo(FileName).isFile()) {
    out.Close();
    return -1;
  }
  int result = 0;
  const int thisYear = YearOf(Today), thisMonth = MonthOf(Today);
  QString account;
  OpenReadText(FileName, true);
  QString line;
  while (!EofReadText()) {
    ReadTextLine(line, TLineEnds::Any);
    const QStringList fields = line.split(u'\t');
    const auto field = [&](int n) { return n <= fields.size() ? fields[n - 1] : QString(); };
    if (field(1) != QStringLiteral("明細")) continue;
    const QString kind = field(13);
    const bool deposit = kind.contains(QStringLiteral("入金"));
    if (!deposit && !kind.contains(QStringLiteral("出金")) && !kind.contains(QStringLiteral("支払"))) continue;
    const QString joined = field(7) + u' ' + field(8) + u' ' + field(9);
    if (!TrimSpaces(joined).isEmpty()) account = joined;
    int month = ParseInt(field(18)), day = ParseInt(field(19));
    if (month == 0 || day == 0) {
      month = ParseInt(field(16));
      day = ParseInt(field(17));
    }
    if (month == 0 || day == 0 || !DLAmountGiven(field(20))) continue;
    if (month < 1 || month > 12) continue;
    const TDateTime date = MonthDayDate(month > thisMonth ? thisYear - 1 : thisYear, month, day, false);
    if (date <= 0) continue;
    const QString text = DLAmountField(field(20));
    out.Line({FormatDateText(date), TrimSpaces(field(22)), TrimSpaces(account), deposit ? text : QStringLiteral("0"),
              deposit ? QStringLiteral("0") : text});
    ++result;
  }
  CloseReadText();
  out.Close();
  return result;
}

}  // namespace nk
