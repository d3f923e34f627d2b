// ReadHandheldFile: the handheld edition's data file into DLFile.TXT.
#include "exchange/HandheldFile.h"

#include <QFileInfo>

#include <optional>

#include "exchange/ActImportRows.h"
#include "exchange/DLFile.h"
#include "store/FileDef.h"
#include "store/Funcs.h"
#include "store/TextFileLines.h"

namespace {

QString AfterEquals(const QString& line) {
  const qsizetype at = line.indexOf(u'=');
  return at < 0 ? QString() : TrimSpaces(line.mid(at + 1));
}

}  // namespace

int ReadHandheldFile(const QString& FileName, QString& DataVersion, QString& UserName, nk::DLLeftOut* LeftOut,
                     const std::function<bool(qint64)>& Progress) {
  nk::DLLeftOut leftOut{};
  DataVersion.clear();
  UserName.clear();
  int result = -1;
  nk::TDLFileWriter out;
  if (!QFileInfo(FileName).isFile()) {
    out.Close();
    return result;
  }
  bool inBlock = false;
  bool stopped = false;  // stopped by Progress, not by the file
  nk::TDLHeldLine held(out, leftOut);
  const auto visit = [&](const QString& raw) {
    held.Next(!ReadTextLastLineEnd().isEmpty());
    const QString line = TrimSpaces(raw);
    const QString upper = line.toUpper();
    if (!inBlock) {
      if (upper.startsWith(QLatin1String("PRCVERSION"))) return true;
      if (upper.startsWith(QLatin1String("DATAVERSION"))) {
        DataVersion = AfterEquals(line);
        return DataVersion.toUpper() == QLatin1String("VER.4.0");
      }
      if (upper.startsWith(QLatin1String("USERNAME"))) {
        UserName = AfterEquals(line);
        return true;
      }
      if (upper == QLatin1String("<ACTUAL START>")) {
        inBlock = true;
        // Lines of every block count: a file whose last block is empty still has data.
        if (result < 0) result = 0;
      }
      return true;
    }
    if (upper == QLatin1String("<ACTUAL END>")) {
      inBlock = false;
      return true;
    }
    const QStringList fields = raw.split(u'\t');
    const auto field = [&](int n) { return n <= fields.size() ? fields[n - 1] : QString(); };
    const QString date = TrimSpaces(field(1));
    // A line of the block that is left out is counted, so the window can say so; a blank line is
    // no line of data.
    if (date.isEmpty()) return line.isEmpty() || held.LeaveOut(nk::DLLineFault::NoDate);
    // The file quotes nothing, so a last read field that opens a quote and never closes it is what
    // a spreadsheet writes around a line break: this half would be read cut. Left out and told (its
    // rest, a line without amounts, is told too).
    if (fields.size() <= 6 && fields.last().startsWith(u'"') && fields.last().count(u'"') % 2 == 1)
      return held.LeaveOut(nk::DLLineFault::BadQuote);
    if (!nk::DLAmountGiven(field(4)) && !nk::DLAmountGiven(field(5))) return held.LeaveOut(nk::DLLineFault::NoAmount);
    held.Hold(QStringList{date, TrimSpaces(field(2)), TrimSpaces(field(3)), nk::DLAmountField(field(4)),
                       nk::DLAmountField(field(5)), TrimSpaces(field(6))});
    ++result;
    return true;
  };
  bool cut = false;
  nk::ForEachTextLine(FileName, [&](QString& raw) { return visit(raw); },
                      [&](qint64 read) {
                        stopped = Progress && !Progress(read);
                        return !stopped;
                      },
                      &cut);
  if (inBlock && !stopped && held.TakeBackCut()) --result;
  held.Release();
  out.Close();
  if (cut && inBlock) ++leftOut[static_cast<int>(nk::DLLineFault::CutLine)];  // a line of the block
  if (LeftOut) *LeftOut = leftOut;
  return stopped ? nk::kDLReadStopped : result;
}
