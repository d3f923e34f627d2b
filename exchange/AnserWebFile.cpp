// ReadAnserWebFile: an AnserWeb statement into DLFile.TXT.
#include "exchange/AnserWebFile.h"

#include <QFileInfo>

#include "exchange/ActImportRows.h"
#include "exchange/DLFile.h"
#include "store/FileDef.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/TextFileLines.h"

int ReadAnserWebFile(const QString& FileName, nk::DLLeftOut* LeftOut, const std::function<bool(qint64)>& Progress,
                     nk::TUnendedLastLine* Unended) {
  return nk::ReadAnserWebFileAt(FileName, nk::Today(), LeftOut, Progress, Unended);
}

namespace nk {

namespace {

// A month or day field: its number, or -1 when the field holds more than digits (and blanks).
int DayField(const QString& Text) {
  const QString t = TrimSpaces(Text);
  for (QChar c : t)
    if (c < u'0' || c > u'9') return -1;
  return ParseInt(t);
}

}  // namespace

int ReadAnserWebFileAt(const QString& FileName, TDateTime Today, DLLeftOut* LeftOut,
                       const std::function<bool(qint64)>& Progress, TUnendedLastLine* Unended) {
  if (Unended) *Unended = {};
  DLLeftOut leftOut{};
  const auto leave = [&](DLLineFault fault) { ++leftOut[static_cast<int>(fault)]; };
  TDLFileWriter out;
  if (!QFileInfo(FileName).isFile()) {
    out.Close();
    if (LeftOut) *LeftOut = leftOut;
    return -1;
  }
  int result = 0;
  const int thisYear = YearOf(Today), thisMonth = MonthOf(Today);
  QString account;
  bool lastWritten = false;  // the last line read was a statement line, written
  const auto visit = [&](const QString& line) {
    lastWritten = false;
    const QStringList fields = line.split(u'\t');
    const auto field = [&](int n) { return n <= fields.size() ? fields[n - 1] : QString(); };
    if (field(1) != QStringLiteral("明細")) return true;
    const QString kind = field(13);
    const bool deposit = kind.contains(QStringLiteral("入金"));
    if (!deposit && !kind.contains(QStringLiteral("出金")) && !kind.contains(QStringLiteral("支払"))) return true;
    const QString joined = field(7) + u' ' + field(8) + u' ' + field(9);
    if (!TrimSpaces(joined).isEmpty()) account = joined;
    // The statement quotes nothing, so a last read field that opens a quote and never closes it is
    // what a spreadsheet writes around a line break: the line's rest stands on the next line, which
    // is no statement line and would go unseen while this half is read cut. Left out and told.
    if (fields.size() <= 22 && fields.last().startsWith(u'"') && fields.last().count(u'"') % 2 == 1) {
      leave(DLLineFault::BadQuote);
      return true;
    }
    // Month and day are read whole: "3x" is no month, as a date reader would stop at the "x".
    int month = DayField(field(18)), day = DayField(field(19));
    if (month == 0 || day == 0) {
      month = DayField(field(16));
      day = DayField(field(17));
    }
    // Lines without a day or an amount are counted, not skipped unseen: no line of a user's file
    // is dropped without a word.
    if (month == 0 || day == 0) {
      leave(DLLineFault::NoDate);
      return true;
    }
    if (!DLAmountGiven(field(20))) {
      leave(DLLineFault::NoAmount);
      return true;
    }
    // Kept out, and counted: the date routine would roll month 13 into January of the next year,
    // and move a day the month lacks (02/30) to the month's last day, a day the statement never
    // named.
    const int year = month > thisMonth ? thisYear - 1 : thisYear;
    if (month < 1 || month > 12 || day < 1 || day > DaysInAMonth(year, month)) {
      leave(DLLineFault::LooseDate);
      return true;
    }
    const TDateTime date = MonthDayDate(year, month, day, false);
    if (date <= 0) {
      leave(DLLineFault::BadDate);
      return true;
    }
    const QString text = DLAmountField(field(20));
    out.Line({FormatDateText(date), TrimSpaces(field(22)), TrimSpaces(account), deposit ? text : QStringLiteral("0"),
              deposit ? QStringLiteral("0") : text});
    lastWritten = true;
    ++result;
    return true;
  };
  bool cut = false;
  TUnendedLastLine unended;  // a last line without its line end, as the statement has no end mark
  const bool whole = ForEachTextLine(FileName, visit, Progress, &cut, &unended);
  out.Close();
  if (!whole) return kDLReadStopped;
  if (cut) ++leftOut[static_cast<int>(DLLineFault::CutLine)];
  // Only a statement line written is worth a word: the others are never read, and one left out
  // for its fault is named with it.
  if (!lastWritten) unended = {};
  if (Unended) *Unended = std::move(unended);
  if (LeftOut) *LeftOut = leftOut;
  return result;
}

}  // namespace nk
