// ReadAgurippaFile: an Agurippa statement file into DLFile.TXT.
#include "exchange/AgurippaFile.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <optional>

#include "exchange/ActImportRows.h"
#include "exchange/DLFile.h"
#include "platform/CurrencyChecked.h"
#include "store/CommonIni.h"
#include "store/FileDef.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/ImportRules.h"
#include "store/TextFileLines.h"

int ReadAgurippaFile(const QString& FileName, nk::DLLeftOut* LeftOut, const std::function<bool(qint64)>& Progress,
                     int* UnclosedLine) {
  return nk::ReadAgurippaFileAt(FileName, nk::Today(), LeftOut, Progress, UnclosedLine);
}

namespace nk {

namespace {

enum class Block { None, Skipped, Bank, Card, Savings };

Block BlockKind(const QString& first) {
  if (first.endsWith(QLatin1String("BANK_ORD>"))) return Block::Bank;
  if (first.endsWith(QLatin1String("CARD_PAY>"))) return Block::Card;
  if (first.endsWith(QLatin1String("SAVINGS_ORD>"))) return Block::Savings;
  return Block::Skipped;  // telephone bills and unknown kinds
}

// Two amounts whose sum leaves the range of an amount, as amount text: the statement import
// refuses the line as too large instead of storing a wrapped-around sum.
QString BeyondRangeSum(Currency a, Currency b) {
  const __int128 sum = static_cast<__int128>(a.raw) + b.raw;
  unsigned __int128 mag = sum < 0 ? static_cast<unsigned __int128>(-sum) : static_cast<unsigned __int128>(sum);
  QString digits;
  do {
    digits.prepend(QChar(u'0' + static_cast<int>(mag % 10)));
    mag /= 10;
  } while (mag != 0);
  digits = digits.rightJustified(5, u'0');
  QString text = digits.left(digits.size() - 4);
  QString fraction = digits.right(4);
  while (fraction.endsWith(u'0')) fraction.chop(1);
  if (!fraction.isEmpty()) text += u'.' + fraction;
  return sum < 0 ? u'-' + text : text;
}

// Month and day of a date text "m/d" (also "-" or "." between them); false for any other text.
bool ReadMonthDay(const QString& text, int& month, int& day) {
  static const QRegularExpression form(QStringLiteral("^(\\d{1,2})[/.-](\\d{1,2})$"));
  const QRegularExpressionMatch m = form.match(text);
  if (!m.hasMatch()) return false;
  month = m.captured(1).toInt();
  day = m.captured(2).toInt();
  return true;
}

// The month and day in Year; 0 when the year has no such day.
TDateTime DayInYear(int year, int month, int day) {
  TDateTime date = 0;
  return TryEncodeDate(year, month, day, date) ? date : 0;
}

// "yyyy/mm/dd" of a date, else the text itself: the import then reports the line as one with a
// wrong date instead of dropping the date unseen.
QString DateOrText(TDateTime date, const QString& text) { return date > 0 ? FormatDateText(date) : text; }

// A date field, empty when there is none. A month and day only is this year's, or last year's
// when it would lie after today ("02/29" in a year without that day is no date).
QString EntryDate(const QString& field, TDateTime today) {
  const QString text = TrimSpaces(field);
  if (text.isEmpty()) return QString();
  int month = 0, day = 0;
  if (!ReadMonthDay(text, month, day)) {
    // A date read whole or not at all: the import refuses the text it stops short of.
    TDateTime date = 0;
    const ImportDateFault fault = ReadImportDate(text, date);
    return fault == ImportDateFault::None ? FormatDateText(date) : text;
  }
  int year = 0, thisMonth = 0, thisDay = 0;
  DecodeDate(today, year, thisMonth, thisDay);
  const bool later = month > thisMonth || (month == thisMonth && day > thisDay);
  return DateOrText(DayInYear(later ? year - 1 : year, month, day), text);
}

// A card entry's pay date. A month and day only lies on or after the entry's own date (a pay date
// is never before the purchase, so "01/27" after a December purchase is next year's).
QString PayDate(const QString& field, const QString& entryDate, TDateTime today) {
  const QString text = TrimSpaces(field);
  // The entry's date as written: "yyyy/mm/dd", or a text that is no date.
  const TDateTime entry = entryDate.size() == 10 ? ParseDate(entryDate) : 0;
  int month = 0, day = 0;
  if (entry <= 0 || !ReadMonthDay(text, month, day)) return EntryDate(field, today);
  int year = 0, entryMonth = 0, entryDay = 0;
  DecodeDate(entry, year, entryMonth, entryDay);
  const bool before = month < entryMonth || (month == entryMonth && day < entryDay);
  return DateOrText(DayInYear(before ? year + 1 : year, month, day), text);
}

// The fields of a statement line: comma text whose blanks and control characters belong to the
// fields, and a TAB inside quotes read as a blank. A blank or control character ending a field
// would shift every later field of a description such as "ATM 引出" (its amounts then refused),
// and a quoted TAB would split the field again.
QStringList StatementFields(const QString& Line) {
  QStringList fields = SplitCommaText(Line, /*blankSeparates=*/false);
  for (QString& f : fields) f.replace(u'\t', u' ');
  return fields;
}

}  // namespace

int ReadAgurippaFileAt(const QString& FileName, TDateTime Today, DLLeftOut* LeftOut,
                       const std::function<bool(qint64)>& Progress, int* UnclosedLine) {
  if (UnclosedLine) *UnclosedLine = 0;
  DLLeftOut leftOut{};
  TDLFileWriter out;
  if (!QFileInfo(FileName).isFile()) {
    out.Close();
    if (LeftOut) *LeftOut = leftOut;
    return -1;
  }
  int result = -1;
  Block block = Block::None;
  int lineInBlock = 0;
  QString account;
  TDLHeldLine held(out, leftOut);
  const auto visit = [&](const QString& raw) {
    held.Next(!ReadTextLastLineEnd().isEmpty());
    const QStringList fields = StatementFields(raw);
    const auto field = [&](int n) { return n <= fields.size() ? fields[n - 1] : QString(); };
    // The signature and block marks are found by their first word, as a blank has always ended it.
    const QString mark = SplitCommaText(raw).value(0);
    if (result < 0) {
      if (mark == QStringLiteral("あぐりっぱ")) result = 0;
      return true;
    }
    const QString first = TrimSpaces(mark);
    if (first.startsWith(QLatin1String("<START_CP"))) {
      block = BlockKind(first);
      account.clear();
      lineInBlock = 0;
      return true;
    }
    if (first.startsWith(QLatin1String("<END_CP"))) {
      block = Block::None;
      account.clear();
      return true;
    }
    if (block == Block::None || block == Block::Skipped) return true;
    if (++lineInBlock == 1) {
      if (block == Block::Bank) {
        account = TrimSpaces(field(1));
        const QString branch = TrimSpaces(field(2)), number = TrimSpaces(field(3));
        if (!branch.isEmpty()) account += u' ' + branch;
        if (!number.isEmpty()) account += u'(' + number + u')';
      } else if (block == Block::Card) {
        account = TrimSpaces(field(1));
        const QString number = TrimSpaces(field(2));
        if (!number.isEmpty()) account += u'(' + number + u')';
      } else {
        account = QStringLiteral("郵便貯金(") + TrimSpaces(field(1)) + u')';
      }
      return true;
    }
    // A stray quote would move the amounts into other fields (a withdrawal read as a deposit);
    // one after the fields an entry reads moves none of them.
    const int moved = CommaQuoteMovesFrom(raw, /*blankSeparates=*/false);
    if (moved >= 0 && moved < (block == Block::Card ? 9 : 5)) return held.LeaveOut(DLLineFault::BadQuote);
    // An entry without a date or an amount is left out and counted, not skipped unseen: no line of
    // a user's file is dropped without a word. A line of empty fields is no entry.
    if (TrimSpaces(field(1)).isEmpty())
      return TrimSpaces(fields.join(QString())).isEmpty() || held.LeaveOut(DLLineFault::NoDate);
    QString withdrawalText = DLAmountField(field(5));
    bool withdrawn = DLAmountGiven(field(5));
    const auto readsWhole = [](const QString& t) { return ImportAmountFits(t) && ImportAmountReadWhole(t); };
    if (block == Block::Card && !readsWhole(field(5))) {
      // too large or not read whole: the import refuses the line as it stands
    } else if (block == Block::Card && readsWhole(field(7))) {
      const Currency first = ImportAmount(field(5)), second = ImportAmount(field(7));
      Currency sum;
      const bool fits = CheckedAdd(first, second, sum);
      withdrawalText = fits ? DLAmountText(sum) : BeyondRangeSum(first, second);
      withdrawn = !fits || !sum.IsZero();
    } else if (block == Block::Card) {
      withdrawalText = DLAmountField(field(7));  // too large or not read whole: the import refuses it
      withdrawn = true;
    }
    if (!DLAmountGiven(field(3)) && !withdrawn) return held.LeaveOut(DLLineFault::NoAmount);
    const QString date = EntryDate(field(1), Today);
    QStringList line{date, TrimSpaces(field(2)), account, DLAmountField(field(3)),
                     withdrawalText, QString(), block == Block::Card ? QStringLiteral("21") : QStringLiteral("12")};
    if (block == Block::Card) line << PayDate(field(9), date, Today);
    held.Hold(line);
    ++result;
    return true;
  };
  bool cut = false;
  const bool whole = ForEachTextRecord(FileName, TRecordQuotes::Comma, visit, Progress, &cut, UnclosedLine);
  if (whole && block != Block::None && held.TakeBackCut()) --result;
  held.Release();
  out.Close();
  if (!whole) return kDLReadStopped;
  if (cut) ++leftOut[static_cast<int>(DLLineFault::CutLine)];
  if (LeftOut) *LeftOut = leftOut;
  return result;
}

}  // namespace nk
