// ReadAnserWebFile: an AnserWeb statement into DLFile.TXT.
#include "exchange/AnserWebFile.h"

#include <QFileInfo>

#include "exchange/ActImportRows.h"
#include "exchange/DLFile.h"
#include "store/FileDef.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"

int ReadAnserWebFile(const QString& FileName, nk::DLLeftOut* LeftOut) {
  return nk::ReadAnserWebFileAt(FileName, nk::Today(), LeftOut);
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

int ReadAnserWebFileAt(const QString& FileName, TDateTime Today, DLLeftOut* LeftOut) {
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
      continue;
    }
    if (!DLAmountGiven(field(20))) {
      leave(DLLineFault::NoAmount);
      continue;
    }
    // Kept out, and counted: the date routine would roll month 13 into January of the next year.
    if (month < 1 || month > 12 || day < 1) {
      leave(DLLineFault::LooseDate);
      continue;
    }
    const TDateTime date = MonthDayDate(month > thisMonth ? thisYear - 1 : thisYear, month, day, false);
    if (date <= 0) {
      leave(DLLineFault::BadDate);
      continue;
    }
    const QString text = DLAmountField(field(20));
    out.Line({FormatDateText(date), TrimSpaces(field(22)), TrimSpaces(account), deposit ? text : QStringLiteral("0"),
              deposit ? QStringLiteral("0") : text});
    ++result;
  }
  CloseReadText();
  out.Close();
  if (LeftOut) *LeftOut = leftOut;
  return result;
}

}  // namespace nk
