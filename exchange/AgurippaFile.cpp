// ReadAgurippaFile: an Agurippa statement file into DLFile.TXT.
#include "exchange/AgurippaFile.h"

#include <QFileInfo>

#include "exchange/ActImportRows.h"
#include "exchange/DLFile.h"
#include "platform/CurrencyChecked.h"
#include "store/CommonIni.h"
#include "store/FileDef.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"

int ReadAgurippaFile(const QString& FileName) { return nk::ReadAgurippaFileAt(FileName, nk::Today()); }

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

// A date field: "yyyy/mm/dd" text, empty when unreadable; a month and day only that would lie
// after today is last year's.
QString EntryDate(const QString& field, TDateTime today) {
  const QString text = TrimSpaces(field);
  if (text.isEmpty()) return QString();
  TDateTime date = ParseDate(text);
  if (date > today && text.size() <= 5) date = ParseDate(QString::number(YearOf(today) - 1) + u'/' + text);
  return date > 0 ? FormatDateText(date) : QString();
}

// A card entry's pay date. A month and day only lies on or after the entry's own date (a pay date
// is never before the purchase, so "01/27" after a December purchase is next year's).
QString PayDate(const QString& field, const QString& entryDate, TDateTime today) {
  const QString text = TrimSpaces(field);
  const TDateTime entry = ParseDate(entryDate);
  if (text.size() > 5 || entry <= 0) return EntryDate(field, today);
  TDateTime date = ParseDate(QString::number(YearOf(entry)) + u'/' + text);
  if (date > 0 && date < entry) date = ParseDate(QString::number(YearOf(entry) + 1) + u'/' + text);
  return date > 0 ? FormatDateText(date) : QString();
}

}  // namespace

int ReadAgurippaFileAt(const QString& FileName, TDateTime Today) {
  TDLFileWriter out;
  if (!QFileInfo(FileName).isFile()) {
    out.Close();
    return -1;
  }
  int result = -1;
  Block block = Block::None;
  int lineInBlock = 0;
  QString account;
  OpenReadText(FileName, true);
  QString raw;
  while (!EofReadText()) {
    ReadTextLine(raw, TLineEnds::Any);
    const QStringList fields = CommaToTabText(raw).split(u'\t');
    const auto field = [&](int n) { return n <= fields.size() ? fields[n - 1] : QString(); };
    if (result < 0) {
      if (field(1) == QStringLiteral("あぐりっぱ")) result = 0;
      continue;
    }
    const QString first = TrimSpaces(field(1));
    if (first.startsWith(QLatin1String("<START_CP"))) {
      block = BlockKind(first);
      account.clear();
      lineInBlock = 0;
      continue;
    }
    if (first.startsWith(QLatin1String("<END_CP"))) {
      block = Block::None;
      account.clear();
      continue;
    }
    if (block == Block::None || block == Block::Skipped) continue;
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
      continue;
    }
    if (field(1).isEmpty()) continue;
    const Currency deposit = ImportAmount(field(3));
    Currency withdrawal = ImportAmount(field(5));
    QString withdrawalText;
    if (block == Block::Card) {
      const Currency second = ImportAmount(field(7));
      if (!CheckedAdd(withdrawal, second, withdrawal)) withdrawalText = BeyondRangeSum(withdrawal, second);
    }
    if (withdrawalText.isEmpty()) withdrawalText = DLAmountText(withdrawal);
    if (deposit.IsZero() && withdrawal.IsZero()) continue;
    const QString date = EntryDate(field(1), Today);
    QStringList line{date, TrimSpaces(field(2)), account, DLAmountText(deposit),
                     withdrawalText, QString(), block == Block::Card ? QStringLiteral("21") : QStringLiteral("12")};
    if (block == Block::Card) line << PayDate(field(9), date, Today);
    out.Line(line);
    ++result;
  }
  CloseReadText();
  out.Close();
  return result;
}

}  // namespace nk
