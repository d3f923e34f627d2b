// ReadOfxFile: an OFX statement into DLFile.TXT, with its token, name and decoding helpers.
#include "exchange/OfxFile.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>

#include "exchange/ActImportRows.h"
#include "exchange/DLFile.h"
#include "platform/Cp932.h"
#include "platform/Exception.h"
#include "store/Common.h"
#include "store/CommonIni.h"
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

QString FromCp1252(QByteArrayView bytes) {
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

using Enc = nk::OfxTextDecoder::Enc;

QString FromUtf16BE(QByteArrayView bytes) {
  QString text(bytes.size() / 2, Qt::Uninitialized);
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  for (qsizetype i = 0; i < text.size(); ++i) text[i] = QChar(static_cast<char16_t>(p[2 * i] << 8 | p[2 * i + 1]));
  return text;
}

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

OfxTextDecoder::OfxTextDecoder(const QByteArray& Head) {
  // Banks write their statements in the encoding the header names (often Shift_JIS), not always
  // UTF-8: the header decides, so names come through as written.
  if (Head.startsWith("\xEF\xBB\xBF")) {
    skip_ = 3;
    return;
  }
  if (Head.startsWith("\xFF\xFE")) {
    enc_ = Enc::Utf16LE;
    skip_ = 2;
    return;
  }
  if (Head.startsWith("\xFE\xFF")) {
    enc_ = Enc::Utf16BE;
    skip_ = 2;
    return;
  }
  // The header is ASCII in every encoding we read; look at what comes before "<OFX>" (a header
  // is a few short lines: only its first bytes are looked at).
  const qsizetype body = Head.left(kOfxHeadBytes).indexOf("<OFX>");
  const QString head = QString::fromLatin1(Head.left(body < 0 ? kHeadBytes : std::min(body, kHeadBytes)));
  static const QRegularExpression xmlDecl(QStringLiteral("<\\?xml[^>]*encoding\\s*=\\s*[\"']([^\"']+)[\"']"),
                                          QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = xmlDecl.match(head);
  if (m.hasMatch()) {
    enc_ = EncodingNamed(m.captured(1));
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
      enc_ = EncodingNamed(charset);
    else if (encoding.isEmpty() && !charset.isEmpty())
      enc_ = EncodingNamed(charset);
  }
}

QString OfxTextDecoder::Decode(QByteArrayView Bytes, bool Last) {
  if (skip_ > 0) {
    const qsizetype n = std::min(skip_, Bytes.size());
    Bytes = Bytes.sliced(n);
    skip_ -= n;
  }
  // The bytes still waiting hold none a cut may follow: only the new ones are looked at, so a
  // long run of such bytes is not looked at again with every block.
  const qsizetype fresh = pending_.size();
  pending_.append(Bytes.data(), Bytes.size());
  // The text decoded now ends where a character surely ends; the rest waits for the next bytes.
  qsizetype cut = pending_.size();
  const auto cutAfterByteBelow = [&](unsigned char limit) {
    while (cut > fresh && static_cast<unsigned char>(pending_[cut - 1]) >= limit) --cut;
    if (cut == fresh) cut = 0;
  };
  if (!Last) {
    switch (enc_) {
      case Enc::Utf8:
        cutAfterByteBelow(0x80);  // never part of a longer sequence
        break;
      case Enc::Cp932:
        cutAfterByteBelow(0x40);  // never the second byte of a double-byte character
        break;
      case Enc::Utf16LE:
      case Enc::Utf16BE: {
        cut -= cut % 2;
        // A high surrogate waits for its low half, so that a surrogate alone is known as damage.
        const qsizetype high = enc_ == Enc::Utf16LE ? cut - 1 : cut - 2;
        if (cut >= 2 && (static_cast<unsigned char>(pending_[high]) & 0xFC) == 0xD8) cut -= 2;
        break;
      }
      case Enc::Cp1252:
      case Enc::Latin1:
        break;
    }
  }
  const QByteArrayView part(pending_.constData(), cut);
  QString text;
  switch (enc_) {
    case Enc::Utf8: {
      QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
      text = utf8.decode(part);
      if (utf8.hasError()) damaged_ = true;
      break;
    }
    case Enc::Cp932: text = FromAnsi(part.data(), part.size()); break;
    case Enc::Cp1252: text = FromCp1252(part); break;
    case Enc::Latin1: text = QString::fromLatin1(part); break;
    // An odd byte at the very end is no character: it stays unread.
    case Enc::Utf16LE: text = FromUtf16LE(part.data(), part.size()); break;
    case Enc::Utf16BE: text = FromUtf16BE(part); break;
  }
  pending_.remove(0, cut);
  // A surrogate without its other half is no character: U+FFFD, as a damaged UTF-8 sequence.
  if ((enc_ == Enc::Utf16LE || enc_ == Enc::Utf16BE) && MendLoneSurrogates(text)) damaged_ = true;
  return text;
}

TTextEncodingUsed OfxTextDecoder::Reading() const {
  const TTextEncoding encoding = enc_ == Enc::Utf8      ? TTextEncoding::Utf8
                                 : enc_ == Enc::Utf16LE ? TTextEncoding::Utf16LE
                                 : enc_ == Enc::Utf16BE ? TTextEncoding::Utf16BE
                                                        : TTextEncoding::Ansi;
  return {encoding, true, damaged_};
}

QString DecodeOfxText(const QByteArray& Bytes) {
  OfxTextDecoder decoder(Bytes.left(kOfxHeadBytes));
  return decoder.Decode(Bytes, true);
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

QStringList ReadBankList(bool* LastLineCut) {
  if (LastLineCut) *LastLineCut = false;
  const QString path = ResolveFileCase(ResourcePath + QStringLiteral("Bank.lst"));
  QStringList lines;
  if (!QFileInfo::exists(path)) return lines;
  try {
    OpenReadText(path, true);
    QString line;
    while (!EofReadText()) {
      ReadTextLine(line, TLineEnds::Any);
      // A last line cut inside a character would give its bank a cut name (and teach it to
      // the account table): it is left out, and the bank's code is shown instead.
      if (!ReadTextLastLineCut())
        lines << line;
      else if (LastLineCut)
        *LastLineCut = true;
    }
    CloseReadText();
  } catch (const Exception&) {
    CloseReadText();
    throw EBankListError(path);
  }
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

// An item of the bank list without its control characters and the blanks at its ends: a
// control character is no part of a code, nor of a name shown in the window and learnt by the
// account table.
QString BankItem(QString item) {
  item.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
  return TrimSpaces(item);
}

// Bank code -> name: the first line of the code gives its name, an empty one too (lines after the
// heading). The lines are comma text as a spreadsheet writes it: a quoted name (one holding a comma)
// is the text inside its quotes, and a quote not closed on its line ends with the line. Only the
// comma separates: the control characters (a tab among them) are taken out before the split, as
// from the items, so a tab inside a name does not cut it. A code is matched as written (a code
// that is no number names a statement's bank of that code). A line that gives no name (a code or
// a name missing, a code an earlier line already had) is counted in Faults (when given); a blank
// line or an empty row of a spreadsheet holds nothing and is not.
QHash<QString, QString> BankNames(const QStringList& BankList, nk::BankListFaults* Faults = nullptr) {
  QHash<QString, QString> names;
  nk::BankListFaults none;
  nk::BankListFaults& faults = Faults ? *Faults : none;
  for (qsizetype i = 1; i < BankList.size(); ++i) {
    const int lineNo = static_cast<int>(i) + 1;
    QString line = BankList[i];
    line.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    const QStringList items = nk::SplitCommaText(line, false);
    if (std::all_of(items.cbegin(), items.cend(), [](const QString& item) { return BankItem(item).isEmpty(); }))
      continue;
    const QString code = BankItem(items[0]);
    const QString name = items.size() < 2 ? QString() : BankItem(items[1]);
    // A line without a code names no bank: a statement without a bank code would be given its name.
    if (code.isEmpty()) {
      faults.incomplete.push_back(lineNo);
    } else if (names.contains(code)) {
      faults.repeated.push_back(lineNo);
    } else {
      names.insert(code, name);
      if (name.isEmpty()) faults.incomplete.push_back(lineNo);
    }
  }
  return names;
}

// The bank list's names, its faults told to Faults (when given).
QHash<QString, QString> ReadBankNames(nk::BankListFaults* Faults) {
  if (Faults) *Faults = {};
  bool cut = false;
  const QStringList lines = nk::ReadBankList(&cut);
  const QHash<QString, QString> names = BankNames(lines, Faults);
  if (Faults && cut) Faults->cutLine = static_cast<int>(lines.size()) + 1;
  return names;
}

// "2, 5, 9 行目", the first ten numbers and how many more.
QString LineNumbers(const std::vector<int>& Lines) {
  constexpr size_t kListed = 10;
  QStringList listed;
  for (size_t i = 0; i < Lines.size() && i < kListed; ++i) listed << QString::number(Lines[i]);
  QString text = listed.join(QStringLiteral(", ")) + QStringLiteral(" 行目");
  if (Lines.size() > kListed) text += QStringLiteral("ほか %1 行").arg(Lines.size() - kListed);
  return text;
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

namespace nk {

QString BankListNote(const BankListFaults& Faults) {
  if (!Faults.Any()) return {};
  QString note = QStringLiteral("銀行リストファイル（Bank.lst）に、読み込めない行がありました。");
  const std::pair<const char16_t*, const std::vector<int>*> kinds[] = {
      {u"　　銀行コードと銀行名がそろっていない：", &Faults.incomplete},
      {u"　　銀行コードが前の行と同じ：", &Faults.repeated}};
  for (const auto& [text, lines] : kinds)
    if (!lines->empty()) note += u'\r' + QString::fromUtf16(text) + LineNumbers(*lines);
  if (Faults.cutLine > 0)
    note += QStringLiteral("\r　　最後の行が文字の途中で切れている：%1 行目").arg(Faults.cutLine);
  return note + QStringLiteral("\r\rこれらの行は読み込みませんでした。銀行名の分からない口座は、銀行コードで表示しています。");
}

}  // namespace nk

namespace {

// The bytes read from the file at a time.
constexpr qint64 kBlockBytes = 256 * 1024;
// A tag longer than this is none the reader knows: it is handed on as an empty token.
constexpr qsizetype kLongestTag = 64;

bool IsLineBreak(QChar c) { return c == u'\r' || c == u'\n'; }

// The statement as tokens, read from the file a block at a time, so that a large file is never
// held whole (nor its text, nor its lines). A token is a tag "<...>" (to the end of its line when
// ">" is missing) or the text up to the next "<" or the line's end: a line break ends every token
// and is none itself, so the tokens are those of the file cut into lines and each line into
// tokens (NextOfxToken), in the same order, however long a line is.
class OfxTokens {
 public:
  OfxTokens(QFile& file, const std::function<bool(qint64)>& progress)
      : file_(file), progress_(progress), decoder_(file.peek(nk::kOfxHeadBytes)) {}

  // The next token (a text token, which no reader looks at, is given as an empty one); false at
  // the end of the file or when Progress stopped the reading.
  bool Next(QString& token) {
    token.clear();
    // What was read before this token goes, now and then, so the text held stays small.
    if (pos_ > kBlockBytes) {
      text_.remove(0, pos_);
      pos_ = 0;
    }
    for (;;) {
      if (pos_ >= text_.size() && !Fill()) return false;
      if (pos_ < text_.size() && !IsLineBreak(text_[pos_])) break;
      if (pos_ < text_.size()) ++pos_;
    }
    const bool tag = text_[pos_] == u'<';
    qsizetype end = Find(pos_ + 1, tag);
    if (tag && end < text_.size() && text_[end] == u'>') ++end;
    if (tag && end - pos_ <= kLongestTag) token = text_.mid(pos_, end - pos_);
    pos_ = end;
    return true;
  }

  // The value after Tag: the text up to the next tag or the end of the line, entities decoded;
  // Tag's own closing tag, when that comes next, is taken with it.
  QString Value(const QString& Tag) {
    const qsizetype end = Find(pos_, false);
    QString value = text_.mid(pos_, end - pos_);
    pos_ = end;
    const QString close = QStringLiteral("</") + Tag.mid(1);
    while (text_.size() - pos_ < close.size() && Fill()) {
    }
    if (QStringView(text_).mid(pos_).startsWith(close)) pos_ += close.size();
    // Values are escaped in the file ("A&amp;B"): the statement shows them as the bank meant them.
    return nk::DecodeOfxEntities(value);
  }

  // Progress asked the reading to stop.
  bool Stopped() const { return stopped_; }
  // How the text read so far was decoded.
  TTextEncodingUsed Reading() const { return decoder_.Reading(); }

 private:
  // The position of the first line break, or of ">" (InTag) or "<" (otherwise), from From on;
  // the end of the file's text when there is none.
  qsizetype Find(qsizetype from, bool inTag) {
    const char16_t stop = inTag ? u'>' : u'<';
    for (qsizetype at = from;; ++at) {
      while (at >= text_.size())
        if (!Fill()) return text_.size();
      const QChar c = text_[at];
      if (c == stop || IsLineBreak(c)) return at;
    }
  }

  // Adds the text of the next block to the text held; false when nothing more comes.
  bool Fill() {
    if (done_) return false;
    const QByteArray block = file_.read(kBlockBytes);
    if (file_.error() != QFileDevice::NoError)
      throw EInOutError(file_.fileName() + QStringLiteral(": ") + file_.errorString(), EIO);
    const bool last = file_.atEnd() || block.isEmpty();
    read_ += block.size();
    text_ += decoder_.Decode(block, last);
    done_ = last;
    if (progress_ && !progress_(read_)) {
      stopped_ = done_ = true;
      return false;
    }
    return !block.isEmpty() || !last;
  }

  QFile& file_;
  const std::function<bool(qint64)>& progress_;
  nk::OfxTextDecoder decoder_;
  QString text_;           // text of the file from some point before the current token on
  qsizetype pos_ = 0;      // where the next token starts in text_
  qint64 read_ = 0;        // bytes read from the file
  bool done_ = false;      // no more bytes come (end of file, or stopped)
  bool stopped_ = false;   // Progress asked to stop
};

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

int ReadOfxFile(const QString& FileName, nk::DLLeftOut* LeftOut, const std::function<bool(qint64)>& Progress,
                TTextEncodingUsed* Reading, nk::BankListFaults* BankFaults) {
  if (Reading) *Reading = {};
  nk::DLLeftOut leftOut{};
  const auto leave = [&](nk::DLLineFault fault) { ++leftOut[static_cast<int>(fault)]; };
  nk::TDLFileWriter out;
  QFile file(FileName);
  if (!QFileInfo(FileName).isFile() || !file.open(QIODevice::ReadOnly)) {
    out.Close();
    if (LeftOut) *LeftOut = leftOut;
    return -1;
  }
  const QHash<QString, QString> banks = ReadBankNames(BankFaults);
  OfxTokens tokens(file, Progress);

  int result = -1;
  QString accType, bankId, acctId, accName;
  QString posted, name, memo;
  Currency amount;
  QString amountText;  // the amount as written, grouping taken out
  QString beyond;  // the text of an amount beyond the range
  bool looseAmount = false;  // an amount the reader stops short of ("1.2.3", "-1e")
  int direction = 0;  // 1 deposit, -1 withdrawal, 0 none
  bool inTransaction = false;  // between <STMTTRN> and its </STMTTRN>
  QString token;
  while (tokens.Next(token)) {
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
      bankId = TrimSpaces(tokens.Value(token));
      accName = AccountName(banks, bankId, acctId);
    } else if (token == QLatin1String("<ACCTID>")) {
      acctId = TrimSpaces(tokens.Value(token));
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
      posted = tokens.Value(token);
    } else if (token == QLatin1String("<NAME>")) {
      name = tokens.Value(token);
    } else if (token == QLatin1String("<MEMO>")) {
      memo = tokens.Value(token);
    } else if (token == QLatin1String("<TRNAMT>")) {
      amountText = nk::OfxAmountText(tokens.Value(token));
      const Currency v = nk::ImportAmount(amountText);
      // Read whole or not at all ("1.2.3" is not 1.2, "10x" not 10; "-1e3" is -1,000); one beyond the range is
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
  out.Close();
  if (Reading) *Reading = tokens.Reading();
  if (tokens.Stopped()) return nk::kDLReadStopped;
  if (inTransaction) leave(nk::DLLineFault::Unclosed);
  if (LeftOut) *LeftOut = leftOut;
  return result;
}
