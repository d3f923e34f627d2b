/*
 * Converts the column widths of three lists between comma text, character counts and pixels, and
 * moves them between InvFieldInfo and the settings file. Loading fills in titles, counts and
 * defaults, then parses the stored text; saving joins the lengths into text again and writes it
 * out. The two are linked by a mark naming the data set whose write failed: a save sets or clears
 * it, and a load checks it before replacing any widths.
 */
#include "invest/InvFieldInfo.h"

#include <QStringList>

#include <cmath>

#include "store/SettingsWriteFailure.h"
#include "platform/IniFile.h"
#include "store/Common.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "store/TypeDef.h"

namespace {

// The first row has 15 titles, so its last three pointers are null and must not be read; kCounts
// marks where each row ends.
const char16_t* const kTitles[3][18] = {
    {u"銘柄", u"種類", u"通貨", u"運用", u"取引数量", u"約定単価", u"約定金額", u"手数料等", u"保有数量", u"投資額",
     u"総投資額", u"移動平均単価", u"相場価格", u"時価評価額", u"評価損益"},
    {u"銘柄", u"種類", u"通貨", u"運用", u"取引数量", u"約定単価", u"約定金額", u"手数料等", u"保有数量", u"投資額",
     u"総投資額", u"移動平均単価", u"売却数", u"売却単価", u"売却額", u"手数料", u"予測損益", u"ROI(%)"},
    {u"銘柄", u"種類", u"通貨", u"運用", u"取引数量", u"約定単価", u"約定金額", u"手数料等", u"保有数量", u"投資額",
     u"総投資額", u"移動平均単価", u"売却数", u"売却単価", u"売却額", u"手数料", u"損 益", u"ROI(%)"},
};
const int kCounts[3] = {15, 18, 18};
// Each text needs as many numbers as kCounts gives, without spaces, because PutInvFieldInfo
// compares it with the output of JoinLengths.
const char* const kDefaults[3] = {"22,4,6,5,13,13,13,13,0,0,13,0,13,13,13",
                                  "22,4,6,5,13,13,0,0,0,0,13,13,13,13,0,13,13,10",
                                  "22,4,6,5,13,13,0,0,13,13,0,13,0,0,13,13,13,10"};

const QString kSection = QStringLiteral("INVEST");

// Per kind of [INVEST] values, the data set whose values the settings file did not take; null
// when none.
QString& UnwrittenDataSet(nk::inv::InvestSettings Which) {
  static QString dataSets[2];
  return dataSets[Which == nk::inv::InvestSettings::Widths ? 0 : 1];
}

QString JoinLengths(const TFieldInfo& f) {
  QStringList parts;
  for (int c = 0; c < f.FieldCount; ++c) parts << QString::number(f.FieldLength[c]);
  return parts.join(u',');
}

}  // namespace

namespace nk::inv {

QString DefaultFieldText(int t) { return QString::fromLatin1(kDefaults[t]); }
QString FieldLengthKey(int t) { return QStringLiteral("FieldLength%1").arg(t + 1); }

int ColumnPixelWidth(int length, int defaultLength) {
  if (length > 0) return CharWidth10 * length + 6;
  return defaultLength > 0 ? 4 : 0;
}

int ColumnLength(int PixelWidth) {
  if (CharWidth10 <= 0) return 0;
  // With CharWidth10 at 7, 97 pixels give (97 - 6) / 7 = 13. A collapsed column of 4 pixels gives
  // -2 / 7, which rounds to 0, so it stays collapsed.
  return std::max(0, static_cast<int>(std::lround(static_cast<double>(PixelWidth - 6) / CharWidth10)));
}

void ParseLengths(const QString& Text, int Count, int* Lengths) {
  QString rest = Text, field;
  for (int c = 0; c < Count; ++c) {
    CutField(rest, QStringLiteral(","), field);
    Lengths[c] = ParseInt(field);
  }
}

bool InvestSettingsUnwritten(InvestSettings Which) {
  const QString& dataSet = UnwrittenDataSet(Which);
  return !dataSet.isNull() && dataSet == DataFileName;
}

bool NoteInvestSettingsWrite(InvestSettings Which, bool Written) {
  if (Written) {
    UnwrittenDataSet(Which) = QString();
    return true;
  }
  // A null mark means no failure, so a null DataFileName is stored as an empty, non-null string;
  // otherwise this failure would go unnoticed.
  UnwrittenDataSet(Which) = DataFileName.isNull() ? QStringLiteral("") : DataFileName;
  nk::ShowSettingsWriteFailed(kSection);
  return false;
}

}  // namespace nk::inv

void LoadInvFieldInfo() {
  const bool keepLengths = nk::inv::InvestSettingsUnwritten(nk::inv::InvestSettings::Widths);
  nk::MemIniFile ini(nk::WorkSettingsFile());
  for (int t = 0; t < 3; ++t) {
    TFieldInfo& f = InvFieldInfo[t];
    f.FieldCount = kCounts[t];
    // The count is tested before kTitles is read, which keeps null and out-of-range entries
    // untouched and clears leftover slots.
    for (int c = 0; c < TFieldInfo::kSlots; ++c) f.FieldName[c] = c < kCounts[t] ? QString::fromUtf16(kTitles[t][c]) : QString();
    nk::inv::ParseLengths(nk::inv::DefaultFieldText(t), f.FieldCount, f.DefaultFieldLength.data());
    if (keepLengths) continue;
    QString text = ini.ReadString(kSection, nk::inv::FieldLengthKey(t), QString());
    // Parsing an empty text would set every length to 0 and collapse the columns.
    if (text.isEmpty()) text = nk::inv::DefaultFieldText(t);
    nk::inv::ParseLengths(text, f.FieldCount, f.FieldLength.data());
    // No drag gives a column below nothing or of a thousand characters: such a stored length is
    // a damaged one, and the column keeps its default (it once closed or outgrew the grid).
    for (int c = 0; c < f.FieldCount; ++c)
      if (f.FieldLength[c] < 0 || f.FieldLength[c] >= 1000) f.FieldLength[c] = f.DefaultFieldLength[c];
  }
}

void PutInvFieldInfo(nk::MemIniFile& ini) {
  for (int t = 0; t < 3; ++t) {
    const QString text = JoinLengths(InvFieldInfo[t]);
    // Deleting the key also removes an older custom width, which the next load would otherwise
    // bring back.
    if (text == nk::inv::DefaultFieldText(t)) ini.DeleteKey(kSection, nk::inv::FieldLengthKey(t));
    else ini.WriteString(kSection, nk::inv::FieldLengthKey(t), text);
  }
}

bool SaveInvFieldInfo() {
  nk::MemIniFile ini(nk::WorkSettingsFile());
  PutInvFieldInfo(ini);
  DataChanged = true;
  // Reported and kept rather than ended silently: a width the file did not take would be lost unseen.
  return nk::inv::NoteInvestSettingsWrite(nk::inv::InvestSettings::Widths, ini.UpdateFile());
}
