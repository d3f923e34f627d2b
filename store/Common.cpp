/*
 * Keeps the list of recently used data sets and offers small helpers for paths, INI values, the
 * registry, colours and grid sizes. LoadDataFileList fills the program-wide DataFileName and
 * RecentDataFiles from the settings file and the command line, UpdateRecentFiles reorders and
 * prunes them, and SaveDataFileList does that once more before writing them back. Each update
 * hands a freshly computed menu to the registered hook. Colours and grid metrics follow one
 * pattern: a function in nk computes the values, and a global wrapper stores them in program-wide
 * variables.
 */
#include "store/Common.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <vector>

#include "data/CatalogueAccess.h"
#include "platform/Cp932.h"
#include "platform/DateTime.h"
#include "platform/IniFile.h"
#include "platform/Process.h"
#include "store/FuncsScreen.h"

namespace {

const QString kSystemSection = QStringLiteral("SYSTEM");
// The bare key holds the open data set; with a number from 1 up appended it holds a recent entry.
const QString kDataFileKey = QStringLiteral("DataFile");
const QString kNewDataPrefix = QStringLiteral("新しいデータ");

// A recent entry: "<" + date "yyyy/mm/dd" + ">" + path, the path from the 13th character on.
constexpr int kEntryPathStart = 12;

QString UserIniPath() { return UserPath + QStringLiteral("Nokaru6.ini"); }

// An entry too short to hold a path gives an empty string, which FileExists and IsSameFile both
// answer with false.
QString EntryPath(const QString& entry) { return entry.mid(kEntryPathStart); }

// The entry's date; 0 for an entry that is not in the entry form (a damaged settings file).
TDateTime EntryDate(const QString& entry) {
  // The size test comes first because at() must not go past the end. In "<2024/05/01>/d/a.bts" the
  // brackets stand at 0 and 11. The 0 returned for a damaged entry lies before the cutoff in
  // UpdateRecentFiles, so the entry is dropped there.
  if (entry.size() <= kEntryPathStart || entry.at(0) != QLatin1Char('<') || entry.at(11) != QLatin1Char('>')) return 0;
  return nk::TextToDate(QStringView(entry).mid(1, 10));
}

bool FileExists(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

QString FullPath(const QString& path) {
  const QFileInfo info(path);
  // canonicalFilePath resolves links but is empty for a file that does not exist; the cleaned
  // absolute path then stands in, so missing files can still be compared.
  const QString canonical = info.canonicalFilePath();
  return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// A function-local static is initialised on first use, so a hook can be set from any start-up code
// without depending on initialisation order.
nk::RecentMenuHook& MenuHook() {
  static nk::RecentMenuHook hook = nullptr;
  return hook;
}

std::vector<nk::ColorSchemeHook>& SchemeHooks() {
  static std::vector<nk::ColorSchemeHook> hooks;
  return hooks;
}

constexpr TColor PaletteRGB(int r, int g, int b) { return 0x02000000 | RGBColor(r, g, b); }

// An INI file written in the ANSI code page turns characters outside it into '?'. Before values
// that need more are written, such a file is rewritten as UTF-16 (same lines, atomically), so a
// recent data set in a folder named outside the code page stays reachable.
void MakeIniHold(nk::MemIniFile& ini, const QStringList& values) {
  // Must run before the new values are written into ini, since it replaces the object. If the
  // rewrite fails, ini stays as it was and the caller's write goes on in the old encoding.
  if (ini.Encoding() != nk::IniEncoding::Ansi) return;
  if (std::all_of(values.begin(), values.end(), [](const QString& v) { return nk::IsAnsiSafe(v); })) return;
  QByteArray bytes("\xFF\xFE", 2);
  for (const QString& line : ini.GetStrings()) bytes += nk::ToUtf16LE(line + QStringLiteral("\r\n"));
  QSaveFile out(ini.FileName());
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) return;
  // Read again from disk so that the caller's later UpdateFile works on the UTF-16 file.
  ini = nk::MemIniFile(ini.FileName());
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Files

void SplitPath(const QString& Path, QString& Dir, QString& Name) {
  // Without a slash the index is -1: mid(0) gives the whole path as Name, and max turns -1 into 0
  // because left(-1) would return the whole string instead of an empty Dir. Name is assigned
  // first, so Path must not be the same variable as Name.
  const qsizetype slash = Path.lastIndexOf(QLatin1Char('/'));
  Name = Path.mid(slash + 1);
  Dir = slash == 0 ? QStringLiteral("/") : Path.left(std::max<qsizetype>(slash, 0));
}

QString GetLongFileName(const QString& Path) { return Path; }

bool IsSameFile(const QString& A, const QString& B) {
  // Without this test two empty names would compare equal, and having no data set open would match
  // an empty recent entry.
  if (A.isEmpty() || B.isEmpty()) return false;
  return FullPath(A) == FullPath(B);
}

// ---------------------------------------------------------------------------------------------
// INI files

int IniReadInteger(const QString& FileName, const QString& Section, const QString& Key, int Default) {
  return nk::MemIniFile(FileName).ReadInteger(Section, Key, Default);
}

QString IniReadString(const QString& FileName, const QString& Section, const QString& Key, const QString& Default) {
  return nk::MemIniFile(FileName).ReadString(Section, Key, Default);
}

bool IniWriteInteger(const QString& FileName, const QString& Section, const QString& Key, int Value) {
  nk::MemIniFile ini(FileName);
  // A file that could not be read is left alone rather than overwritten from an incomplete copy.
  if (ini.LoadFailed()) return false;
  ini.WriteInteger(Section, Key, Value);
  return ini.UpdateFile();
}

bool IniWriteString(const QString& FileName, const QString& Section, const QString& Key, const QString& Value) {
  nk::MemIniFile ini(FileName);
  if (ini.LoadFailed()) return false;
  // Only the value is checked against the code page, not the section or key. WriteInteger needs no
  // such step, as digits fit either encoding.
  MakeIniHold(ini, {Value});
  ini.WriteString(Section, Key, Value);
  return ini.UpdateFile();
}

bool IniDeleteKey(const QString& FileName, const QString& Section, const QString& Key) {
  nk::MemIniFile ini(FileName);
  if (ini.LoadFailed()) return false;
  ini.DeleteKey(Section, Key);
  return ini.UpdateFile();
}

// ---------------------------------------------------------------------------------------------
// Outside programs

nk::ProcessResult RunAndWait(const QString& Program, const QStringList& Arguments) {
  return nk::RunProgramAndWait(Program, Arguments);
}

// ---------------------------------------------------------------------------------------------
// Registry

QString RegReadString(HKEY Root, const QString& KeyPath) {
  QString value;
  nk::RegistryReadDefault(Root, KeyPath, value);
  return value;
}

bool RegWriteString(HKEY Root, const QString& KeyPath, const QString& Value) {
  if (Root != HKEY_CURRENT_USER) {
    ShowInfoMessage(QStringLiteral("not enabled"));
    return false;
  }
  return nk::RegistryWriteDefault(Root, KeyPath, Value);
}

// ---------------------------------------------------------------------------------------------
// Recent data sets

bool LoadDataFileList() {
  for (QString& entry : RecentDataFiles) entry.clear();
  if (!FirstRun) {
    const nk::MemIniFile ini(UserIniPath());
    DataFileName = ini.ReadString(kSystemSection, kDataFileKey, QString());
    for (int i = 0; i < kRecentDataFileCount; ++i) {
      RecentDataFiles[i] = ini.ReadString(kSystemSection, kDataFileKey + QString::number(i + 1), QString());
    }
  }

  bool fromCommandLine = false;
  MaintenanceMode = 0;
  const QStringList& arguments = nk::ProgramArguments();
  // Starts at index 2, so the first two arguments are never taken as a switch or a data set. Later
  // arguments win: a path after "/NODATA" names the data set again, and of two paths the second
  // counts. Unknown switches are ignored.
  for (qsizetype i = 2; i < arguments.size(); ++i) {
    const QString& argument = arguments.at(i);
    if (argument == QLatin1String("/S") || argument == QLatin1String("/s")) {
      MaintenanceMode = 9;
    } else if (argument == QLatin1String("/NODATA")) {
      DataFileName.clear();
    } else if (!nk::IsSwitchArgument(argument)) {
      DataFileName = argument;
      fromCommandLine = true;
    }
  }

  // Clearing a missing file here matters for the update below: inserted at the top, it would push
  // the last entry out of a full list before being dropped itself. The return value still reports
  // that a path was given.
  if (!FileExists(DataFileName)) DataFileName.clear();
  for (QString& entry : RecentDataFiles) {
    if (!FileExists(EntryPath(entry))) entry.clear();
  }

  SetColorScheme(1, 0);
  UpdateRecentFiles();
  return fromCommandLine;
}

void SaveDataFileList() {
  UpdateRecentFiles();
  {
    nk::MemIniFile ini(UserIniPath());
    if (!ini.LoadFailed()) {
      // With another kind of file open, or none, the stored DataFile key keeps its earlier value.
      const bool isDataSet = DataFileName.endsWith(QLatin1String(".bts"), Qt::CaseInsensitive);
      QStringList values(RecentDataFiles.begin(), RecentDataFiles.end());
      if (isDataSet) values << DataFileName;
      // All values go in together, because the file has to be rewritten before the first
      // WriteString.
      MakeIniHold(ini, values);
      if (isDataSet) ini.WriteString(kSystemSection, kDataFileKey, DataFileName);
      for (int i = 0; i < kRecentDataFileCount; ++i) {
        ini.WriteString(kSystemSection, kDataFileKey + QString::number(i + 1), RecentDataFiles[i]);
      }
      ini.UpdateFile();
    }
  }
  DataChanged = false;
}

void UpdateRecentFiles() {
  const QString longName = GetLongFileName(DataFileName);
  const QString fileName = QFileInfo(longName).fileName();
  // New data sets still under their provisional name, copies in the Backup folder and files other
  // than ".bts" do not enter the list. The pruning further down runs in any case.
  if (!DataFileName.isEmpty() && !fileName.startsWith(kNewDataPrefix) &&
      !IsSameFile(DataFileName, UserPath + QStringLiteral("Backup/") + fileName) &&
      DataFileName.endsWith(QLatin1String(".bts"), Qt::CaseInsensitive)) {
    // n is the number of leading slots to rotate. A data set found at index 2 gives n = 3: entries
    // 0 and 1 move down over the old one and the top is rewritten with today's session date. If it
    // is not found, the whole list shifts and the last entry falls out.
    int n = kRecentDataFileCount;
    for (int i = 0; i < kRecentDataFileCount; ++i) {
      if (IsSameFile(EntryPath(RecentDataFiles[i]), DataFileName)) n = i + 1;
    }
    for (int i = n - 1; i >= 1; --i) RecentDataFiles[i] = RecentDataFiles[i - 1];
    RecentDataFiles[0] = QLatin1Char('<') + nk::DateToText(SessionDate) + QLatin1Char('>') + DataFileName;
  }

  // DateOf removes the time of day, so an entry dated exactly one month back is kept: for a
  // session on 2024/05/15, 2024/04/15 stays and 2024/04/14 goes.
  const TDateTime oldest = nk::IncMonth(nk::DateOf(SessionDate), -1);
  std::array<QString, kRecentDataFileCount> kept;
  int count = 0;
  for (const QString& entry : RecentDataFiles) {
    if (EntryDate(entry) < oldest || !FileExists(EntryPath(entry))) continue;
    kept[count++] = entry;
  }
  // Survivors are packed to the front in their order and the rest is empty. ComputeRecentMenu
  // relies on this when it judges the whole menu by one entry.
  RecentDataFiles = kept;

  if (MenuHook() != nullptr) MenuHook()(nk::ComputeRecentMenu());
}

bool CanChangeRootPath() { return true; }

// ---------------------------------------------------------------------------------------------
// Display

void SetColorScheme(int ColorPattern, int ShutBtnColor) {
  SchemeColors = nk::SchemeColorsFor(SchemeColors, ColorPattern, ShutBtnColor);
  // A hook may register or remove hooks; walk a copy.
  const std::vector<nk::ColorSchemeHook> hooks = SchemeHooks();
  // Because of the copy, a hook removed during this walk is still called, and one added waits for
  // the next change. SchemeColors is already set when the hooks read it.
  for (nk::ColorSchemeHook hook : hooks) hook();
}

// Has to run again after FontSize, FldLength, BaseNameSize or AccSTypeMode changes, as the stored
// metrics do not follow by themselves.
void CalcGridMetrics() {
  int w = 0, h = 0, bw = 0, bh = 0;
  GetDigitSize(FontSize, w, h);
  MeasureText(QStringLiteral("ＭＳ ゴシック"), FontSize, fsBold, bw, bh, QStringLiteral("9"));
  const nk::GridMetrics m = nk::ComputeGridMetrics(w, h, bw, bh, FldLength, BaseNameSize, AccSTypeMode);
  CharWidth = m.CharWidth;
  CharHeight = m.CharHeight;
  RowHeight = m.RowHeight;
  Level0RowHeight = m.Level0RowHeight;
  Level1RowHeight = m.Level1RowHeight;
  RegisterRowHeight = m.RegisterRowHeight;
  ValueColWidth = m.ValueColWidth;
  RatioColWidth = m.RatioColWidth;
  NameColWidth = m.NameColWidth;
  BoldCharWidth = m.BoldCharWidth;
  BoldCharHeight = m.BoldCharHeight;
}

// ---------------------------------------------------------------------------------------------

bool WriteCheckLog(const QString& Line) {
  QFile log(UserPath + QStringLiteral("Output/DBCheck.txt"));
  // Opening creates the file but not its folder, so without "Output" the result is false.
  if (!log.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
  const QByteArray bytes = nk::ToAnsi(Line) + "\r\n";
  return log.write(bytes) == bytes.size();
}

namespace nk {

QString ResolveFileCase(const QString& path) {
  const QFileInfo info(path);
  if (info.exists()) return path;
  const QDir folder = info.dir();
  // Only the last part of the path is matched loosely; the folder must be spelled exactly. If
  // several names differ only in case, the first one listed is taken.
  const QStringList names = folder.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
  for (const QString& name : names) {
    if (name.compare(info.fileName(), Qt::CaseInsensitive) == 0) return folder.filePath(name);
  }
  return path;
}

bool IsSwitchArgument(const QString& argument) {
  // "/S" is a switch and "/home/u/a.bts" is not, but a file directly in the root, such as
  // "/a.bts", counts as a switch.
  return argument.startsWith(QLatin1Char('/')) && !argument.mid(1).contains(QLatin1Char('/'));
}

RecentMenuState ComputeRecentMenu() {
  RecentMenuState menu;
  // The open data set heads the list; the menu then starts with the entry after it.
  const int skip = IsSameFile(DataFileName, EntryPath(RecentDataFiles[0])) ? 1 : 0;
  for (int n = 1; n <= 9; ++n) {
    // With skip at 1 the ninth item reads index 9, so RecentDataFiles needs at least ten slots.
    const QString& entry = RecentDataFiles[n - 1 + skip];
    menu.captions[n - 1] = QLatin1Char('&') + QString::number(n) + QLatin1Char(' ') + GetLongFileName(EntryPath(entry));
    menu.visible[n - 1] = !entry.isEmpty();
  }
  menu.reopenVisible = !RecentDataFiles[skip].isEmpty();
  return menu;
}

void SetRecentMenuHook(RecentMenuHook hook) { MenuHook() = hook; }

TSchemeColors SchemeColorsFor(const TSchemeColors& current, int colorPattern, int shutBtnColor) {
  TSchemeColors c = current;
  switch (colorPattern) {
    case 0:
      c.SchemeColor1 = c.SchemeColor2 = PaletteRGB(211, 211, 179);
      break;
    case 1:
      c.SchemeColor1 = c.SchemeColor2 = PaletteRGB(190, 190, 214);
      break;
    case 2:
      c.SchemeColor1 = PaletteRGB(200, 200, 200);
      c.SchemeColor2 = PaletteRGB(192, 192, 192);
      break;
    default:
      break;
  }
  if (shutBtnColor == 0) c.CheckButtonColor = PaletteRGB(55, 255, 0);
  if (shutBtnColor == 1) c.CheckButtonColor = PaletteRGB(0, 168, 203);
  // Shades are derived from the base colours each time, never from earlier shades, so repeated
  // calls do not darken them further. This also holds when an unknown pattern kept the current
  // colours.
  c.SchemeColor1Dark = ShiftColor(c.SchemeColor1, -32, -32, -32);
  c.SchemeColor2Dark = ShiftColor(c.SchemeColor2, -32, -32, -32);
  c.ButtonFaceLight = ShiftColor(clBtnFace, 8, 8, 8);
  c.ButtonFaceLighter = ShiftColor(clBtnFace, 16, 16, 16);
  return c;
}

void AddColorSchemeHook(ColorSchemeHook hook) {
  auto& hooks = SchemeHooks();
  if (hook != nullptr && std::find(hooks.begin(), hooks.end(), hook) == hooks.end()) hooks.push_back(hook);
}

void RemoveColorSchemeHook(ColorSchemeHook hook) {
  auto& hooks = SchemeHooks();
  hooks.erase(std::remove(hooks.begin(), hooks.end(), hook), hooks.end());
}

namespace {

// x * 1.3 rounded to the nearest integer, halves to even, in exact integer arithmetic.
int TimesOnePointThree(int x) {
  // Widened before multiplying so that a large x cannot overflow. 15 gives 195, a tie with odd
  // quotient 19, so 20; 25 gives 325, a tie with even quotient 32, so 32. Meant for x from 0 up,
  // since a negative remainder would never round.
  const long long tenths = static_cast<long long>(x) * 13;
  long long q = tenths / 10;
  const long long r = tenths % 10;
  if (r > 5 || (r == 5 && (q % 2) != 0)) ++q;
  return static_cast<int>(q);
}

}  // namespace

GridMetrics ComputeGridMetrics(int charWidth, int charHeight, int boldCharWidth, int boldCharHeight, int fldLength,
                               int baseNameSize, int accSTypeMode) {
  GridMetrics m;
  m.CharWidth = charWidth;
  m.CharHeight = charHeight;
  m.RowHeight = charHeight + 6;
  m.Level0RowHeight = TimesOnePointThree(charHeight + 6);
  m.Level1RowHeight = m.Level0RowHeight;
  m.RegisterRowHeight = charHeight + 4;
  m.ValueColWidth = charWidth * fldLength + 6;
  m.RatioColWidth = charWidth * 6 + 6;
  // With character width 8, fldLength 12 and baseNameSize 10 this is 32 characters, or 24 in mode
  // 0. NameColWidth is then 96 + 256 + 6 = 358, or 294 in mode 0.
  const int nameChars = baseNameSize * 2 + 12 - (accSTypeMode == 0 ? 8 : 0);
  m.NameColWidth = charWidth * fldLength + nameChars * charWidth + 6;
  m.BoldCharWidth = boldCharWidth;
  m.BoldCharHeight = boldCharHeight;
  return m;
}

}  // namespace nk

void CheckRateMsg(const QString& AccNo, const QString& Brand) {
  // The flag is only ever raised here. Once it is pending, the account and brand lookups are
  // skipped.
  if (!RateMsg || RateMsgPending) return;
  if (!IsBaseMType(GetAccMType(AccNo))) {
    RateMsgPending = true;
    return;
  }
  if (Brand.isEmpty()) return;
  QString mtype;
  GetBrandMType(Brand, mtype);
  if (!IsBaseMType(mtype)) RateMsgPending = true;
}
