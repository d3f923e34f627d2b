// The intermediate statement file "Temp/DLFile.TXT": its path, writer and reader.
#include "exchange/DLFile.h"

#include <algorithm>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "exchange/ActImportRows.h"
#include "store/FileDef.h"
#include "store/ImportRules.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/TypeDef.h"

namespace nk {

QString DLFilePath() { return UserPath + QStringLiteral("Temp/DLFile.TXT"); }

bool DeleteDLFile() {
  const QString path = DLFilePath();
  if (!QFileInfo::exists(path)) return true;
  return QFile::remove(path);
}

QString DLAmountText(Currency Value) {
  const int64_t raw = Value.raw;
  const bool negative = raw < 0;
  // The magnitude as unsigned, so the most negative value is written too.
  const uint64_t mag = negative ? uint64_t(0) - static_cast<uint64_t>(raw) : static_cast<uint64_t>(raw);
  QString text = QString::number(mag / 10000);
  uint64_t frac = mag % 10000;
  if (frac != 0) {
    QString digits = QString::number(frac).rightJustified(4, u'0');
    while (digits.endsWith(u'0')) digits.chop(1);
    text += u'.' + digits;
  }
  return negative ? u'-' + text : text;
}

namespace {

bool ReadsAsAmount(const QString& Text) { return ImportAmountFits(Text) && ImportAmountReadWhole(Text); }

}  // namespace

QString DLAmountField(const QString& Text) {
  if (ReadsAsAmount(Text)) return DLAmountText(ImportAmount(Text));
  // The text stays one the import refuses: only what the amount reader passes over comes off the
  // ends, and a control character inside (a NUL of a misread UTF-16 file), which the file would
  // not keep, is written as "?" ("1\0,200" must not come back as 1,200).
  QStringView s(Text);
  while (!s.isEmpty() && s.front().unicode() <= 0x20) s = s.mid(1);
  while (!s.isEmpty() && s.back().unicode() <= 0x20) s.chop(1);
  QString kept = s.toString();
  for (QChar& c : kept)
    if (c.category() == QChar::Other_Control) c = u'?';
  return kept;
}

bool DLAmountGiven(const QString& Text) { return !ReadsAsAmount(Text) || !ImportAmount(Text).IsZero(); }

QString DLLeftOutMessage(const DLLeftOut& LeftOut) {
  static const std::pair<DLLineFault, const char16_t*> kFaultTexts[] = {
      {DLLineFault::NoDate, u"　　日付が登録されていない："},
      {DLLineFault::LooseDate, u"　　日付の書き方が正しくない："},
      {DLLineFault::Early, u"　　1980年より前の日付："},
      {DLLineFault::Late, u"　　2100年以降の日付："},
      // A card line's pay date that is no date and an amount an amount cannot hold are refused
      // too: stored, they would give a line the register cannot show or a wrong sum.
      {DLLineFault::BadPayDate, u"　　支払日が正しくない："},
      {DLLineFault::TooLarge, u"　　金額が大きすぎる："},
      {DLLineFault::NoAmount, u"　　金額が登録されていない："},
      {DLLineFault::BothAmounts, u"　　入金額、出金額が共にある："},
      {DLLineFault::BadAmount, u"　　金額の書き方が正しくない："},
      // What a statement's parser leaves out is told too, so no transaction vanishes unseen.
      {DLLineFault::Unclosed, u"　　明細の終わり（</STMTTRN>）がない："},
      {DLLineFault::BadQuote, u"　　引用符が正しく閉じられていない："},
      {DLLineFault::CutLine, u"　　最後の行が文字の途中で切れている："},
      {DLLineFault::Unended, u"　　最後の行がファイルの終わりの印の前で切れている："}};
  std::vector<std::pair<QString, int>> kinds;
  // A date that is no date counts as a missing one.
  kinds.emplace_back(QString::fromUtf16(kFaultTexts[0].second),
                     LeftOut[static_cast<int>(DLLineFault::NoDate)] + LeftOut[static_cast<int>(DLLineFault::BadDate)]);
  for (std::size_t i = 1; i < std::size(kFaultTexts); ++i)
    kinds.emplace_back(QString::fromUtf16(kFaultTexts[i].second), LeftOut[static_cast<int>(kFaultTexts[i].first)]);
  return LeftOutLinesMessage(kinds);
}

TDLFileWriter::TDLFileWriter() {
  QDir().mkpath(QFileInfo(DLFilePath()).absolutePath());
  OpenWriteText(DLFilePath(), true);
  open_ = true;
}

TDLFileWriter::~TDLFileWriter() {
  // An unfinished writer leaves the old file: the next OpenWriteText discards this output.
}

void TDLFileWriter::Line(const QStringList& Fields) {
  QString line;
  for (int i = 0; i < Fields.size(); ++i) {
    if (i > 0) line += u'\t';
    QString field = Fields[i];
    // A NUL taken out would join a date's or an amount's digits on either side into another value:
    // it stands as another control character, which the date and amount readers refuse and the
    // stored memo loses with a word.
    field.replace(QChar(u'\0'), kNulStandIn);
    for (QChar& c : field)
      if (c == u'\t' || c == u'\r' || c == u'\n') c = u' ';
    line += field;
  }
  WriteTextLine(line);
  ++lines_;
}

void TDLFileWriter::Close() {
  if (!open_) return;
  open_ = false;
  CloseWriteText();
}

QStringList ReadDLFileLines(const QString& path, bool* LastLineCut) {
  QStringList lines;
  if (LastLineCut) *LastLineCut = false;
  if (!QFileInfo(path).isFile()) return lines;
  try {
    OpenReadText(path, true);
    QString line;
    while (!EofReadText()) {
      ReadTextLine(line, TLineEnds::Any);
      // Read as it stands, a line cut inside a character gives another text or amount.
      if (ReadTextLastLineCut()) {
        if (LastLineCut) *LastLineCut = true;
        continue;
      }
      lines << line;
    }
    CloseReadText();
  } catch (...) {
    CloseReadText();
    return {};
  }
  // A last line end leaves no empty line behind it.
  while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

namespace {

// A date of the file: "yyyy/mm/dd" as the parsers write it, else read by the import's date rules
// (the handheld file's own text, or a text a parser could not read).
ImportDateFault FileDate(const QString& Text, TDateTime& Date) {
  const bool written = Text.size() == 10 && Text[4] == u'/' && Text[7] == u'/' &&
                       std::all_of(Text.begin(), Text.end(), [](QChar c) { return c == u'/' || (c >= u'0' && c <= u'9'); });
  const ImportDateFault fault = ReadImportDate(Text, Date);
  // A parser writes "yyyy/mm/dd" for every date it read; another text is one it could not read
  // (one it stopped short of, as "2025/03/11x", is told as such).
  return fault == ImportDateFault::None && !written ? ImportDateFault::BadDate : fault;
}

DLLineFault DateFault(ImportDateFault Fault) {
  switch (Fault) {
    case ImportDateFault::None: return DLLineFault::None;
    case ImportDateFault::NoDate: return DLLineFault::NoDate;
    case ImportDateFault::BadDate: return DLLineFault::BadDate;
    case ImportDateFault::Loose: return DLLineFault::LooseDate;
    case ImportDateFault::Early: return DLLineFault::Early;
    case ImportDateFault::Late: return DLLineFault::Late;
  }
  return DLLineFault::BadDate;
}

}  // namespace

DLLine ReadDLLine(const QString& Line, bool Handheld, bool PayDates) {
  DLLine out;
  const QStringList f = Line.split(u'\t');
  const auto field = [&](int i) { return i <= f.size() ? f[i - 1] : QString(); };
  const QString dateText = TrimSpaces(field(1));
  TDateTime date = 0;
  const ImportDateFault dateFault = Handheld ? ReadImportDate(dateText, date) : FileDate(dateText, date);
  out.deposit = ImportAmount(field(4));
  out.withdrawal = ImportAmount(field(5));
  const QString payText = PayDates && field(7) == QLatin1String("21") ? TrimSpaces(field(8)) : QString();
  TDateTime payDate = 0;
  const bool payBad = !payText.isEmpty() && FileDate(payText, payDate) != ImportDateFault::None;
  if (dateFault != ImportDateFault::None) out.fault = DateFault(dateFault);
  else if (payBad) out.fault = DLLineFault::BadPayDate;
  else if (!ImportAmountFits(field(4)) || !ImportAmountFits(field(5))) out.fault = DLLineFault::TooLarge;
  else if (!ImportAmountReadWhole(field(4)) || !ImportAmountReadWhole(field(5))) out.fault = DLLineFault::BadAmount;
  else if (out.deposit.IsZero() && out.withdrawal.IsZero()) out.fault = DLLineFault::NoAmount;
  else if (!out.deposit.IsZero() && !out.withdrawal.IsZero()) out.fault = DLLineFault::BothAmounts;
  if (out.fault != DLLineFault::None) return out;
  out.date = FormatDateText(date);
  out.description = field(2);
  out.account = field(3);
  if (Handheld) out.memo = field(6);
  if (payDate > 0) out.payDate = FormatDateText(payDate);
  return out;
}

}  // namespace nk
