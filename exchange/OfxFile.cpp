// ReadOfxFile: an OFX statement into DLFile.TXT, with its token, name and decoding helpers.
#include "exchange/OfxFile.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>

#include "exchange/ActImportRows.h"
#include "exchange/DLFile.h"
#include "platform/Cp932.h"
#include "store/Common.h"
#include "store/FileDef.h"
#include "store/Funcs.h"
#include "store/TypeDef.h"

namespace {

const QString kNoName = QStringLiteral("-未定-");
// The longest entity read, "&" and ";" included ("&#x10FFFF;").
constexpr qsizetype kMaxEntity = 10;
// The bytes of a file in which its header (the encoding it names) is looked for.
constexpr qsizetype kHeadBytes = 4096;

// Windows-1252's 0x80..0x9F (0 = unassigned, read as U+FFFD).
const char16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

QString FromCp1252(const QByteArray& bytes) {
  QString text;
  text.reserve(bytes.size());
  for (char b : bytes) {
    const auto c = static_cast<unsigned char>(b);
    if (c >= 0x80 && c < 0xA0)
      text += QChar(kCp1252High[c - 0x80] ? kCp1252High[c - 0x80] : char16_t(0xFFFD));
    else
      text += QChar(char16_t(c));
  }
  return text;
}

enum class Enc { Utf8, Cp932, Cp1252, Latin1 };

Enc EncodingNamed(QString name) {
  name = name.trimmed().toUpper().remove(u'-').remove(u'_');
  if (name == QLatin1String("SHIFTJIS") || name == QLatin1String("SJIS") || name == QLatin1String("CP932") ||
      name == QLatin1String("932") || name == QLatin1String("WINDOWS31J") || name == QLatin1String("MS932") ||
      name == QLatin1String("XSJIS"))
    return Enc::Cp932;
  if (name == QLatin1String("1252") || name == QLatin1String("WINDOWS1252") || name == QLatin1String("CP1252"))
    return Enc::Cp1252;
  if (name == QLatin1String("ISO88591") || name == QLatin1String("88591") || name == QLatin1String("LATIN1"))
    return Enc::Latin1;
  return Enc::Utf8;
}

}  // namespace

namespace nk {

QString DecodeOfxText(const QByteArray& Bytes) {
  // Banks write their statements in the encoding the header names (often Shift_JIS), not always
  // UTF-8: the header decides, so names come through as written.
  QByteArray bytes = Bytes;
  if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.mid(3));
  if (bytes.startsWith("\xFF\xFE")) return FromUtf16LE(bytes.constData() + 2, bytes.size() - 2);
  if (bytes.startsWith("\xFE\xFF"))
    return QStringDecoder(QStringConverter::Utf16BE, QStringConverter::Flag::Stateless).decode(QByteArrayView(bytes).sliced(2));
  // The header is ASCII in every encoding we read; look at what comes before "<OFX>" (a header
  // is a few short lines: only its first bytes are looked at).
  const qsizetype body = bytes.indexOf("<OFX>");
  const QString head = QString::fromLatin1(bytes.left(body < 0 ? kHeadBytes : std::min(body, kHeadBytes)));
  Enc enc = Enc::Utf8;
  static const QRegularExpression xmlDecl(QStringLiteral("<\\?xml[^>]*encoding\\s*=\\s*[\"']([^\"']+)[\"']"),
                                          QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = xmlDecl.match(head);
  if (m.hasMatch()) {
    enc = EncodingNamed(m.captured(1));
  } else {
    static const QRegularExpression key(QStringLiteral("^[ \\t]*(ENCODING|CHARSET)[ \\t]*:[ \\t]*(\\S+)"),
                                        QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    QString encoding, charset;
    for (auto it = key.globalMatch(head); it.hasNext();) {
      const QRegularExpressionMatch k = it.next();
      (k.captured(1).toUpper() == QLatin1String("ENCODING") ? encoding : charset) = k.captured(2).toUpper();
    }
    // ENCODING:UTF-8 (or UNICODE) is UTF-8 whatever the charset says; USASCII takes the charset.
    if (encoding == QLatin1String("USASCII") && !charset.isEmpty() && charset != QLatin1String("NONE"))
      enc = EncodingNamed(charset);
    else if (encoding.isEmpty() && !charset.isEmpty())
      enc = EncodingNamed(charset);
  }
  switch (enc) {
    case Enc::Cp932: return FromAnsi(bytes);
    case Enc::Cp1252: return FromCp1252(bytes);
    case Enc::Latin1: return QString::fromLatin1(bytes);
    case Enc::Utf8: break;
  }
  return QString::fromUtf8(bytes);
}

QString DecodeOfxEntities(const QString& Value) {
  if (!Value.contains(u'&')) return Value;
  QString out;
  out.reserve(Value.size());
  for (qsizetype i = 0; i < Value.size(); ++i) {
    const QChar c = Value[i];
    // An entity's name is short: ";" is looked for among the next few characters only.
    const qsizetype end = c == u'&' ? QStringView(Value).mid(i, kMaxEntity + 1).indexOf(u';') : -1;
    if (end < 0) {
      out += c;
      continue;
    }
    const QStringView name = QStringView(Value).mid(i + 1, end - 1);
    QString decoded;
    if (name == QLatin1String("amp")) decoded = QStringLiteral("&");
    else if (name == QLatin1String("lt")) decoded = QStringLiteral("<");
    else if (name == QLatin1String("gt")) decoded = QStringLiteral(">");
    else if (name == QLatin1String("quot")) decoded = QStringLiteral("\"");
    else if (name == QLatin1String("apos")) decoded = QStringLiteral("'");
    else if (name == QLatin1String("nbsp")) decoded = QStringLiteral(" ");
    else if (name.startsWith(u'#')) {
      bool ok = false;
      const bool hex = name.size() > 1 && (name[1] == u'x' || name[1] == u'X');
      const uint code = hex ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok, 10);
      if (ok && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) {
        const char32_t cp = code;
        decoded = QString::fromUcs4(&cp, 1);
      }
    }
    if (decoded.isEmpty()) {
      out += c;
      continue;
    }
    out += decoded;
    i += end;
  }
  return out;
}

QString OfxAmountText(const QString& Value) {
  QString text = Value.trimmed();
  text.remove(u' ');
  text.remove(u',');  // a comma groups digits, also a single one ("-1,080" is 1,080 yen)
  return text;
}

Currency OfxAmount(const QString& Value) { return ImportAmount(OfxAmountText(Value)); }

QStringList ReadBankList() {
  const QString path = ResolveFileCase(ResourcePath + QStringLiteral("Bank.lst"));
  QStringList lines;
  if (!QFileInfo(path).isFile()) return lines;
  OpenReadText(path, true);
  QString line;
  while (!EofReadText()) {
    ReadTextLine(line, TLineEnds::Any);
    lines << line;
  }
  CloseReadText();
  return lines;
}

}  // namespace nk

void NextOfxToken(QString& Text, const QString& Sep, QString& Token) {
  Token.clear();
  if (Text.isEmpty()) return;
  // Sep counts only where it starts at or before the next "<": a closing tag never stands
  // behind another tag, and looking further would read the rest of the line again and again.
  qsizetype at = -1;
  if (!Sep.isEmpty()) {
    const qsizetype lt = Text.indexOf(u'<');
    at = QStringView(Text).left(lt < 0 ? Text.size() : lt + Sep.size()).indexOf(Sep);
  }
  if (at >= 0) {
    Token = Text.left(at);
    Text.remove(0, at + Sep.size());
    return;
  }
  if (Text.startsWith(u'<')) {
    at = Text.indexOf(u'>');
    at = at < 0 ? Text.size() : at + 1;
  } else {
    at = Text.indexOf(u'<');
    if (at < 0) at = Text.size();
  }
  Token = Text.left(at);
  Text.remove(0, at);
}

namespace {

// Bank code -> name: the first line of the code that has a name field (lines after the heading).
QHash<QString, QString> BankNames(const QStringList& BankList) {
  QHash<QString, QString> names;
  for (qsizetype i = 1; i < BankList.size(); ++i) {
    const QStringList items = BankList[i].split(u',');
    if (items.size() < 2) continue;
    const QString code = TrimSpaces(items[0]);
    if (!names.contains(code)) names.insert(code, TrimSpaces(items[1]));
  }
  return names;
}

QString AccountName(const QHash<QString, QString>& Banks, const QString& BankId, const QString& AcctId) {
  QString name = Banks.value(BankId);
  if (!name.isEmpty()) return AcctId.isEmpty() ? name : name + u'(' + AcctId + u')';
  return AcctId.isEmpty() ? u'(' + BankId + u')' : u'(' + BankId + QStringLiteral(" , ") + AcctId + u')';
}

}  // namespace

void MakeOfxAccountName(const QString& BankId, const QString& AcctId, const QStringList& BankList, QString& Name) {
  Name = AccountName(BankNames(BankList), BankId, AcctId);
}

namespace {

// The value after a tag: up to the next tag or the end of the line; its own closing tag, when
// that comes next, is taken with it.
QString TakeValue(QString& line, const QString& tag) {
  const QString close = QStringLiteral("</") + tag.mid(1);
  QString value;
  if (line.startsWith(u'<')) {  // no value: the next tag stays, unless it is the closing one
    if (line.startsWith(close)) line.remove(0, close.size());
    return value;
  }
  NextOfxToken(line, close, value);
  // Values are escaped in the file ("A&amp;B"): the statement shows them as the bank meant them.
  return nk::DecodeOfxEntities(value);
}

// An amount text of plain digits with a sign and a decimal point, as OFX writes amounts (after
// its grouping commas are taken out).
bool IsPlainNumber(const QString& text) {
  static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+[.]?[0-9]*|[.][0-9]+)$"));
  return number.match(text).hasMatch();
}

// "yyyymmdd..." as "yyyy/mm/dd"; empty when the first eight characters are no date.
QString PostedDate(const QString& value) {
  const QString digits = value.trimmed().left(8);
  const QDate d = QDate::fromString(digits, QStringLiteral("yyyyMMdd"));
  return digits.size() == 8 && d.isValid() ? d.toString(QStringLiteral("yyyy/MM/dd")) : QString();
}

// False when a posting date holds more than OFX's date form: the date, a time of day with
// seconds and milliseconds, a time zone in brackets ("20250311120000.000[-5:EST]"). The date is
// read from the first eight characters, so "20250311x" would be taken for the 11th unseen.
bool PostedDateWhole(const QString& value) {
  static const QRegularExpression form(QStringLiteral(
      R"(^[0-9]{8}(?:[0-9]{4}(?:[0-9]{2}(?:[.][0-9]{1,3})?)?)?(?:\[[+-]?[0-9]{1,2}(?:[.][0-9]{1,2})?(?::[A-Za-z]*)?\])?$)"));
  return form.match(value.trimmed()).hasMatch();
}

}  // namespace

int ReadOfxFile(const QString& FileName, nk::DLLeftOut* LeftOut) {
  nk::DLLeftOut leftOut{};
  const auto leave = [&](nk::DLLineFault fault) { ++leftOut[static_cast<int>(fault)]; };
  nk::TDLFileWriter out;
  QFile file(FileName);
  if (!QFileInfo(FileName).isFile() || !file.open(QIODevice::ReadOnly)) {
    out.Close();
    if (LeftOut) *LeftOut = leftOut;
    return -1;
  }
  const QHash<QString, QString> banks = BankNames(nk::ReadBankList());
  const QString text = nk::DecodeOfxText(file.readAll());
  file.close();

  int result = -1;
  QString accType, bankId, acctId, accName;
  QString posted, name, memo;
  Currency amount;
  QString amountText;  // the amount as written, grouping taken out
  QString beyond;  // the text of an amount beyond the range
  bool looseAmount = false;  // an amount the reader stops short of ("1.2.3", "-1e3")
  int direction = 0;  // 1 deposit, -1 withdrawal, 0 none
  bool inTransaction = false;  // between <STMTTRN> and its </STMTTRN>
  static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
  for (QString line : text.split(lineEnd)) {
    QString token;
    while (!line.isEmpty()) {
      NextOfxToken(line, QString(), token);
      if (result < 0) {
        if (token == QLatin1String("<OFX>")) result = 0;
        continue;
      }
      if (token == QLatin1String("<BANKACCTFROM>") || token == QLatin1String("<CCACCTFROM>")) {
        accType = token == QLatin1String("<BANKACCTFROM>") ? QStringLiteral("12") : QStringLiteral("21");
        bankId.clear();
        acctId.clear();
        accName.clear();
      } else if (token == QLatin1String("<BANKID>")) {
        bankId = TrimSpaces(TakeValue(line, token));
        accName = AccountName(banks, bankId, acctId);
      } else if (token == QLatin1String("<ACCTID>")) {
        acctId = TrimSpaces(TakeValue(line, token));
        accName = AccountName(banks, bankId, acctId);
      } else if (token == QLatin1String("<STMTTRN>")) {
        // A block still open loses its fields to this one: it is left out, and said so.
        if (inTransaction) leave(nk::DLLineFault::Unclosed);
        inTransaction = true;
        posted.clear();
        amount = Currency();
        amountText.clear();
        beyond.clear();
        looseAmount = false;
        direction = 0;
        name = kNoName;
        memo.clear();
      } else if (token == QLatin1String("<DTPOSTED>")) {
        posted = TakeValue(line, token);
      } else if (token == QLatin1String("<NAME>")) {
        name = TakeValue(line, token);
      } else if (token == QLatin1String("<MEMO>")) {
        memo = TakeValue(line, token);
      } else if (token == QLatin1String("<TRNAMT>")) {
        amountText = nk::OfxAmountText(TakeValue(line, token));
        const Currency v = nk::ImportAmount(amountText);
        // Read whole or not at all ("1.2.3" is not 1.2, "-1e3" not 1,000); one beyond the range is
        // told as such. Commas are OFX's grouping marks wherever they stand, as other OFX readers
        // take them, so they are out of the text before it is judged.
        looseAmount = nk::ImportAmountFits(amountText) && !nk::ImportAmountReadWhole(amountText);
        direction = v.raw > 0 ? 1 : v.raw < 0 ? -1 : 0;
        amount = v.raw < 0 ? -v : v;
        // A number beyond the range of an amount goes to the import as written, which refuses it
        // as too large, instead of reading as no amount and dropping the transaction unseen.
        beyond.clear();
        if (!nk::ImportAmountFits(amountText)) {
          beyond = amountText.startsWith(u'-') || amountText.startsWith(u'+') ? amountText.mid(1) : amountText;
          direction = amountText.startsWith(u'-') ? -1 : 1;
        }
      } else if (token == QLatin1String("</STMTTRN>")) {
        // A closing tag without its block would write the transaction before it a second time.
        if (!inTransaction) continue;
        inTransaction = false;
        const QString date = PostedDate(posted);
        if (date.isEmpty()) {
          leave(nk::DLLineFault::NoDate);
          continue;
        }
        if (!PostedDateWhole(posted)) {
          leave(nk::DLLineFault::LooseDate);
          continue;
        }
        if (looseAmount) {
          leave(nk::DLLineFault::BadAmount);
          continue;
        }
        if (amount.IsZero() && beyond.isEmpty()) {
          const bool zero = amountText.isEmpty() || IsPlainNumber(amountText);
          leave(zero ? nk::DLLineFault::NoAmount : nk::DLLineFault::BadAmount);
          continue;
        }
        const QString description = name == kNoName ? memo : name;
        const QString value = beyond.isEmpty() ? nk::DLAmountText(amount) : beyond;
        const QString zero = QStringLiteral("0");
        out.Line({date, TrimSpaces(description), TrimSpaces(accName), direction > 0 ? value : zero,
                  direction > 0 ? zero : value, QString(), accType});
        ++result;
      }
    }
  }
  if (inTransaction) leave(nk::DLLineFault::Unclosed);
  out.Close();
  if (LeftOut) *LeftOut = leftOut;
  return result;
}
