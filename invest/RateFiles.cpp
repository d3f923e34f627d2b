#include "invest/RateFiles.h"

#include <QDir>
#include <QFileInfo>

#include "store/SettingsWriteFailure.h"
#include "store/Common.h"
#include "store/CommonIni.h"
#include "store/DataLifecycle.h"
#include "store/FileDef.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/ImportRules.h"
#include "store/TextFileLines.h"
#include "store/TypeDef.h"

namespace nk {

namespace {

const QString kSystem = QStringLiteral("SYSTEM");

}  // namespace

QStringList ReadRateFileLines(const QString& path) {
  QStringList lines;
  const TRecordQuotes quotes = path.toUpper().endsWith(QStringLiteral(".CSV")) ? TRecordQuotes::Comma : TRecordQuotes::Tab;
  ForEachTextRecord(path, quotes, [&lines](QString& line) {
    lines << std::move(line);
    return true;
  });
  return lines;
}

RateFileLine ReadRateFileLine(const QString& line, bool csv) {
  RateFileLine result;
  if (line.trimmed().isEmpty()) {
    result.blank = true;
    return result;
  }
  QString dateText, valueText;
  // A stray quote in the date or the value would read one of them from another field; one after
  // them moves neither.
  if (csv && CommaQuoteMovesFrom(line, false) >= 0 && CommaQuoteMovesFrom(line, false) < 2) {
    result.leftOut = RateLineLeftOut::BadQuote;
    return result;
  }
  if (csv) {
    const QStringList items = SplitCommaText(line, false);
    dateText = items.value(0);
    valueText = items.value(1);
  } else {
    dateText = line.section(u'\t', 0, 0);
    valueText = line.contains(u'\t') ? line.section(u'\t', 1, 1) : QString();
  }
  // A date the rate window refuses (before 1980, where it would become the rate of 1980/01/01
  // and after), one followed by what the date reader stops at, one whose month or day is none
  // ("2026/02/30") and one on or after 2100/01/01 are no date: the import asks the date question.
  TDateTime date = 0;
  if (ReadImportDate(dateText, date) == ImportDateFault::None) result.date = date;
  // A value the number reader stops short of ("10x") is no value: the value question.
  if (!ImportAmountReadWhole(valueText)) return result;
  const long double value = RoundHalfUp(6, ParseFloat(valueText));
  // A value that could not be stored as shown (too large for a double, or more digits than are
  // read back) is no rate: stored, it would become 0 (deleting the stored rate of that date) or
  // another number.
  if (!(value > 0) || !(value < kRateValueLimit)) return result;
  result.text = FormatValue(0, 6, QStringLiteral("f"), value, QString());
  result.value = static_cast<double>(ParseFloat(result.text));
  return result;
}

QString RateLeftOutMessage(const int (&Counts)[kRateLineLeftOutKinds], const QString& Value) {
  Q_UNUSED(Value);
  return LeftOutLinesMessage({{QStringLiteral("　　引用符が正しく閉じられていない："), Counts[int(RateLineLeftOut::BadQuote)]},
                              {QStringLiteral("　　最後の行が文字の途中で切れている："), Counts[int(RateLineLeftOut::CutLine)]}});
}

QString RateImportFilter() { return QStringLiteral("ﾃｷｽﾄ ﾀﾌﾞ区切り(*.TXT)|*.txt|CSV ｶﾝﾏ区切り(*.CSV)|*.csv"); }

QString RateExportFilter() {
  return RateImportFilter() + QStringLiteral("|SYLK形式(*.SLK)|*.slk|Web ページ(*.HTM)|*.htm");
}

QString RateExportExtension(int filterIndex) {
  switch (filterIndex) {
    case 2: return QStringLiteral("CSV");
    case 3: return QStringLiteral("SLK");
    case 4: return QStringLiteral("HTM");
    default: return QStringLiteral("TXT");
  }
}

QString RateExportFileName(const QString& chosen, int filterIndex) {
  if (!QFileInfo(chosen).suffix().isEmpty()) return chosen;
  return chosen + u'.' + RateExportExtension(filterIndex);
}

QString DefaultOutputFolder() { return UserPath + QStringLiteral("Output/"); }

QString OutputFolder() {
  return IniReadString(WorkSettingsFile(), kSystem, QStringLiteral("OutputPath"), DefaultOutputFolder());
}

QString ImportFolder() {
  const QString folder = IniReadString(WorkSettingsFile(), kSystem, QStringLiteral("ImportPath"), QString());
  return folder.isEmpty() ? OutputFolder() : folder;
}

QString FolderOf(const QString& path) {
  QString folder = QFileInfo(path).absolutePath();
  if (!folder.endsWith(u'/')) folder += u'/';
  return folder;
}

bool RememberFolder(const QString& key, const QString& folder, const QString& initial) {
  const auto same = [](const QString& a, const QString& b) {
    const QString x = QDir::cleanPath(a), y = QDir::cleanPath(b);
    return x.compare(y, Qt::CaseInsensitive) == 0;
  };
  if (same(folder, initial)) return false;
  const bool written = same(folder, DefaultOutputFolder()) ? IniDeleteKey(WorkSettingsFile(), kSystem, key)
                                                           : IniWriteString(WorkSettingsFile(), kSystem, key, folder);
  if (!written) ShowSettingsWriteFailed(kSystem);
  return true;
}

}  // namespace nk
