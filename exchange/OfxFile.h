#pragma once
// OFX bank and card statements (".OFX") as the statement import reads them.
//
// The file: an optional byte-order mark; OFX 1.x has a plain-text header of "KEY:VALUE" lines
// (ENCODING and CHARSET name the text's encoding), OFX 2.x an XML declaration (its encoding
// attribute); then the element tree from "<OFX>". Both the SGML form (no closing tags, one
// element a line) and the XML form (closing tags, any number a line) are read; lines end at
// CR LF, LF or CR; an element's value never continues on the next line. Tags used (upper case):
//   <BANKACCTFROM> / <CCACCTFROM>   starts an account: type "12" bank / "21" card
//   <BANKID> <ACCTID>               the account's bank code and number -> its name (Bank.lst)
//   <STMTTRN> ... </STMTTRN>        one transaction: <DTPOSTED> yyyymmdd..., <TRNAMT>, <NAME>,
//                                   <MEMO> (the description when there is no NAME)
// Entities in values (&amp; &lt; &gt; &quot; &apos; &#nn; &#xhh;) are decoded.
//
// "Bank.lst" (ResourcePath): a heading line, then "bank code,bank name[,...]" lines (CP932
// unless a byte-order mark says otherwise); control characters in a code or name are dropped.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

#include "exchange/DLFile.h"
#include "platform/Currency.h"
#include "platform/Exception.h"
#include "store/FileDef.h"

namespace nk {

// The lines of the bank list that give no bank its name, by their numbers (counted from 1 over
// the file's lines, the heading too). The list only lends names: a bank without one shows its
// code, and the statement comes in all the same.
struct BankListFaults {
  std::vector<int> incomplete;  // a code or a name missing (a blank line or empty row is none)
  std::vector<int> repeated;    // a code an earlier line already had (the first line names it)
  int cutLine = 0;              // the last line, cut inside a character (left out); 0: none
  bool Any() const { return !incomplete.empty() || !repeated.empty() || cutLine > 0; }
};

// What the statement import says of them; empty when there are none.
QString BankListNote(const BankListFaults& Faults);

}  // namespace nk

// Writes one DLFile.TXT line per transaction with a date and an amount (date, description,
// account name, deposit, withdrawal, empty, account type). Returns the lines written, 0 for an
// OFX file without any, -1 for a missing file or one without "<OFX>". The transactions left
// out are counted in LeftOut by their fault: no date or one that is no date (NoDate), an amount
// of 0 or none (NoAmount), an amount text that is no number (BadAmount), a block that a next
// "<STMTTRN>" or the end of the file cut short (Unclosed: the next block starts afresh).
// The file is read a block at a time, never whole: Progress, when given, gets the bytes read so
// far after each block; when it returns false the reading stops and the result is
// nk::kDLReadStopped.
// Reading (when given) tells how the text was decoded, and whether bytes its encoding cannot
// read (UTF-8 or UTF-16) were read as U+FFFD (see nk::ReadingGuessNote).
// BankFaults (when given) gets the lines of the bank list that gave no name (nk::BankListNote).
int ReadOfxFile(const QString& FileName, nk::DLLeftOut* LeftOut = nullptr,
                const std::function<bool(qint64)>& Progress = {}, TTextEncodingUsed* Reading = nullptr,
                nk::BankListFaults* BankFaults = nullptr);

// Cuts the next token off Text: with Sep found in Text, the text before it (Sep dropped);
// else a tag "<...>" (to the end when ">" is missing); else the text before the next "<".
void NextOfxToken(QString& Text, const QString& Sep, QString& Token);

// Name := the bank's name from BankList (lines after the heading, "code,name") followed by
// "(" AcctId ")"; an unknown bank gives "(" BankId ")" or "(" BankId " , " AcctId ")".
void MakeOfxAccountName(const QString& BankId, const QString& AcctId, const QStringList& BankList, QString& Name);

namespace nk {

// The bytes at a file's start that decide its encoding: a byte-order mark, or the header before
// "<OFX>" within its first 4 KiB.
constexpr qsizetype kOfxHeadBytes = 4096 + 5;

// The text of an OFX file's bytes in the encoding its byte-order mark, header or XML declaration
// names (UTF-8 when it names none or one we do not know; Shift_JIS/CP932, windows-1252,
// ISO-8859-1 and US-ASCII are known), block by block: the text of the blocks put together is the
// text of the whole file, wherever the blocks end.
class OfxTextDecoder {
 public:
  enum class Enc { Utf8, Cp932, Cp1252, Latin1, Utf16LE, Utf16BE };
  // Head: the file's first kOfxHeadBytes bytes (fewer for a shorter file).
  explicit OfxTextDecoder(const QByteArray& Head);
  // The text of the next bytes of the file, from its first byte on; a character not complete
  // in them waits for the next call. Last: these are the file's last bytes.
  QString Decode(QByteArrayView Bytes, bool Last);
  // The encoding taken (certain: named by the mark or the header), damaged once Decode met bytes
  // a UTF encoding cannot read (an invalid UTF-8 sequence, a UTF-16 surrogate alone), which read
  // as U+FFFD. Damage in a Shift_JIS or Latin text is not looked for.
  TTextEncodingUsed Reading() const;

 private:
  Enc enc_ = Enc::Utf8;
  qsizetype skip_ = 0;       // byte-order mark bytes still to drop
  QByteArray pending_;       // bytes of a character not yet complete
  bool damaged_ = false;
};

// The whole text of an OFX file's bytes (OfxTextDecoder over all of them).
QString DecodeOfxText(const QByteArray& Bytes);
// A value with its entities decoded (an unknown or broken entity stays as it is).
QString DecodeOfxEntities(const QString& Value);
// A TRNAMT value: commas group digits ("-1,234.5", "-1,080"); "." is the decimal point. Four
// decimals, halves to even.
Currency OfxAmount(const QString& Value);
// A TRNAMT value's number text, without its blanks and grouping commas.
QString OfxAmountText(const QString& Value);
// A bank list that is there but cannot be read: the message is the file's path. Not the
// statement's failure, so the import names this file rather than the statement.
class EBankListError : public Exception {
 public:
  using Exception::Exception;
};
// The lines of Bank.lst (ResourcePath, any letter case); empty when it is missing. A last line
// cut inside a character is left out (LastLineCut, when given, says so). Raises EBankListError
// when the file cannot be read.
QStringList ReadBankList(bool* LastLineCut = nullptr);

}  // namespace nk
