// Parsing a settings file and its numbered lists. Beyond surviving any bytes: what the object
// writes back must read back to the same lines, and a list written must read back the same.
#include <QFile>

#include "FuzzSupport.h"
#include "platform/IniFile.h"
#include "store/CommonIni.h"
#include "store/SettingRanges.h"

namespace {
// Only a file read as Unicode keeps every name through a write: CP932 turns what it cannot
// hold into "?".
bool first_is_unicode(const nk::MemIniFile& ini) { return ini.Encoding() != nk::IniEncoding::Ansi; }
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  nkfuzz::Init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = nkfuzz::Scratch() + "/settings.ini";
  const QString copy = nkfuzz::Scratch() + "/copy.ini";
  if (!nkfuzz::WriteFile(path, reinterpret_cast<const char*>(data), size)) nkfuzz::Fail("cannot write input");

  nk::MemIniFile ini(path);
  NKFUZZ_CHECK(!ini.LoadFailed());
  // A data set's drawing settings, read as the program opens the set, stay within their ranges.
  for (const nk::SettingRange* r :
       {&nk::kFontSizeSetting, &nk::kDiaryFontSizeSetting, &nk::kFldLengthSetting, &nk::kBaseNameSizeSetting,
        &nk::kDispUnitSetting, &nk::kStartMonthOfYearSetting, &nk::kStartDayOfMonthSetting,
        &nk::kStartDayOfWeekSetting, &nk::kBudActModeSetting, &nk::kViewLineModeSetting, &nk::kRokuyoModeSetting}) {
    const int value = nk::ReadSystemSetting(ini, *r);
    NKFUZZ_CHECK(value >= r->Lowest && value <= r->Highest);
  }
  const QStringList sections = ini.ReadSections();
  int listed = 0;
  for (const QString& section : sections) {
    for (const QString& key : ini.ReadSection(section)) {
      NKFUZZ_CHECK(ini.ValueExists(section, key));
      ini.ReadString(section, key, QString());
      ini.ReadInteger(section, key, 7);
      ini.ReadBool(section, key, false);
    }
    ini.ReadSectionValues(section);
    // Each list read loads the file again: a few sections are enough.
    if (++listed > 4) continue;
    QStringList lines;
    ReadIniList(path, section, lines, 1);
    ReadIniList(path, section, lines, 2);
    // The whole-list check never passes a list that is not the plain read's.
    QStringList whole;
    if (ReadIniListWhole(ini, section, whole, 2, 3)) {
      ReadIniList(ini, section, lines, 2);
      NKFUZZ_CHECK(whole == lines);
    }
  }

  // Written back once, the file is in the writer's own form: reading and writing it again
  // changes nothing.
  QFile::remove(copy);
  {
    nk::MemIniFile first(path);
    QFile::remove(copy);
    // Keep the encoding found: the copy starts with the same mark.
    const QByteArray mark = first.Encoding() == nk::IniEncoding::Utf16LE ? QByteArray("\xFF\xFE")
                            : first.Encoding() == nk::IniEncoding::Utf8  ? QByteArray("\xEF\xBB\xBF")
                                                                          : QByteArray();
    nkfuzz::WriteFile(copy, mark.constData(), mark.size());
    nk::MemIniFile out(copy);
    for (const QString& section : first.ReadSections())
      for (const QString& key : first.ReadSection(section))
        out.WriteString(section, key, first.ReadString(section, key, QString()));
    NKFUZZ_CHECK(out.UpdateFile());
    nk::MemIniFile again(copy);
    const QStringList written = again.GetStrings();
    NKFUZZ_CHECK(again.UpdateFile());
    NKFUZZ_CHECK(nk::MemIniFile(copy).GetStrings() == written);
  }

  // The input's section names written as a numbered list read back as that list (names are
  // already trimmed single lines, so nothing changes on the way).
  QStringList list;
  for (const QString& s : sections)
    if (!s.isEmpty() && first_is_unicode(ini)) list.append(s);
  if (!list.isEmpty() && WriteIniList(copy, "LIST", list, 1)) {
    QStringList back;
    ReadIniList(copy, "LIST", back, 1);
    NKFUZZ_CHECK(back == list);
  }
  nkfuzz::ForgetMessages();
  return 0;
}
