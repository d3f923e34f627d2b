// ReadHandheldFile: the handheld edition's data file into DLFile.TXT.
#include "exchange/HandheldFile.h"

#include <QFileInfo>

#include "exchange/ActImportRows.h"
#include "exchange/DLFile.h"
#include "store/FileDef.h"
#include "store/Funcs.h"

namespace {

QString AfterEquals(const QString& line) {
  const qsizetype at = line.indexOf(u'=');
  return at < 0 ? QString() : TrimSpaces(line.mid(at + 1));
}

}  // namespace

int ReadHandheldFile(const QString& FileName, QString& DataVersion, QString& UserName, nk::DLLeftOut* LeftOut) {
  nk::DLLeftOut leftOut{};
  DataVersion.clear();
  UserName.clear();
  int result = -1;
  nk::TDLFileWriter out;
  if (!QFileInfo(FileName).isFile()) {
    out.Close();
    return result;
  }
  OpenReadText(FileName, true);
  bool inBlock = false;
  QString raw;
  while (!EofReadText()) {
    ReadTextLine(raw, TLineEnds::Any);
    const QString line = TrimSpaces(raw);
    const QString upper = line.toUpper();
    if (!inBlock) {
      if (upper.startsWith(QLatin1String("PRCVERSION"))) continue;
      if (upper.startsWith(QLatin1String("DATAVERSION"))) {
        DataVersion = AfterEquals(line);
        if (DataVersion.toUpper() != QLatin1String("VER.4.0")) break;
        continue;
      }
      if (upper.startsWith(QLatin1String("USERNAME"))) {
        UserName = AfterEquals(line);
        continue;
      }
      if (upper == QLatin1String("<ACTUAL START>")) {
        inBlock = true;
        // Lines of every block count: a file whose last block is empty still has data.
        if (result < 0) result = 0;
      }
      continue;
    }
    if (upper == QLatin1String("<ACTUAL END>")) {
      inBlock = false;
      continue;
    }
    const QStringList fields = raw.split(u'\t');
    const auto field = [&](int n) { return n <= fields.size() ? fields[n - 1] : QString(); };
    const QString date = TrimSpaces(field(1));
    // A line of the block that is left out is counted, so the window can say so; a blank line is
    // no line of data.
    if (date.isEmpty()) {
      if (!line.isEmpty()) ++leftOut[static_cast<int>(nk::DLLineFault::NoDate)];
      continue;
    }
    if (!nk::DLAmountGiven(field(4)) && !nk::DLAmountGiven(field(5))) {
      ++leftOut[static_cast<int>(nk::DLLineFault::NoAmount)];
      continue;
    }
    out.Line({date, TrimSpaces(field(2)), TrimSpaces(field(3)), nk::DLAmountField(field(4)),
              nk::DLAmountField(field(5)), TrimSpaces(field(6))});
    ++result;
  }
  CloseReadText();
  out.Close();
  if (LeftOut) *LeftOut = leftOut;
  return result;
}
