// The intermediate statement file "Temp/DLFile.TXT": its path, writer and reader.
#include "exchange/DLFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "exchange/ActImportRows.h"
#include "store/FileDef.h"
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

QString DLAmountField(const QString& Text) {
  return ImportAmountFits(Text) ? DLAmountText(ImportAmount(Text)) : TrimSpaces(Text);
}

bool DLAmountGiven(const QString& Text) { return !ImportAmountFits(Text) || !ImportAmount(Text).IsZero(); }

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
    field.remove(QChar(u'\0'));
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

QStringList ReadDLFileLines(const QString& path) {
  QStringList lines;
  if (!QFileInfo(path).isFile()) return lines;
  try {
    OpenReadText(path, true);
    QString line;
    while (!EofReadText()) {
      ReadTextLine(line, TLineEnds::Any);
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

// A date of the file: "yyyy/mm/dd" only, unless Lenient; 0 when it is no date.
TDateTime FileDate(const QString& Text, bool Lenient) {
  if (!Lenient) {
    if (Text.size() != 10 || Text[4] != u'/' || Text[7] != u'/') return 0;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
      if (Text[i] < u'0' || Text[i] > u'9') return 0;
  }
  return ParseDate(Text);
}

// The years the import takes: from 1980 to 2099.
bool InYears(TDateTime Date) { return Date >= EncodeDate(1980, 1, 1) && Date < EncodeDate(2100, 1, 1); }

}  // namespace

DLLine ReadDLLine(const QString& Line, bool Handheld, bool PayDates) {
  DLLine out;
  const QStringList f = Line.split(u'\t');
  const auto field = [&](int i) { return i <= f.size() ? f[i - 1] : QString(); };
  const QString dateText = TrimSpaces(field(1));
  const TDateTime date = FileDate(dateText, Handheld);
  out.deposit = ImportAmount(field(4));
  out.withdrawal = ImportAmount(field(5));
  const QString payText = PayDates && field(7) == QLatin1String("21") ? TrimSpaces(field(8)) : QString();
  const TDateTime payDate = payText.isEmpty() ? 0 : FileDate(payText, false);
  if (dateText.isEmpty()) out.fault = DLLineFault::NoDate;
  else if (date <= 0) out.fault = DLLineFault::BadDate;
  else if (!InYears(date)) out.fault = date < EncodeDate(1980, 1, 1) ? DLLineFault::Early : DLLineFault::Late;
  else if (!payText.isEmpty() && !InYears(payDate)) out.fault = DLLineFault::BadPayDate;
  else if (!ImportAmountFits(field(4)) || !ImportAmountFits(field(5))) out.fault = DLLineFault::TooLarge;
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
