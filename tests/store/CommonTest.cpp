// Unit Common: the recent data-set list and its menu, the command line, the one-key INI access,
// the registry wrappers, the colour scheme, the grid metrics, file names and the rebuild log.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "StartupEnv.h"
#include "common/TestSupport.h"
#include "platform/Cp932.h"
#include "platform/IniFile.h"
#include "store/Common.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"

namespace {

using nktest::StartupTest;

const QString kProgram = QStringLiteral("/opt/nk/NK6");
const QString kOrvik = QStringLiteral("/ORVIK");

// Per-user folder and session set up as after a start, without the images and lists.
class CommonTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    UserPath = user_ + QLatin1Char('/');
    QDir().mkpath(UserPath + QStringLiteral("Output"));
    QDir().mkpath(UserPath + QStringLiteral("Backup"));
    data_ = Sub(QStringLiteral("data sets"));
    SessionDate = nk::EncodeDate(2026, 6, 15);
    DataFileName.clear();
    FirstRun = false;
    for (QString& e : RecentDataFiles) e.clear();
    nk::SetProgramArguments({kProgram, kOrvik});
    nk::SetRecentMenuHook(nullptr);
  }
  void TearDown() override {
    nk::SetRecentMenuHook(nullptr);
    StartupTest::TearDown();
  }

  // An existing data-set file in the data folder.
  QString MakeFile(const QString& name) {
    const QString path = data_ + QLatin1Char('/') + name;
    EXPECT_TRUE(nktest::WriteAllBytes(path, "NK"));
    return path;
  }
  static QString Entry(TDateTime date, const QString& path) {
    return QLatin1Char('<') + nk::DateToText(date) + QLatin1Char('>') + path;
  }

  QString data_;
};

// --- command line and settings file ---------------------------------------------------------

TEST_F(CommonTest, CommandLineArgumentsInOrder) {
  const QString a = MakeFile(QStringLiteral("a.bts"));
  const QString missing = data_ + QStringLiteral("/missing.bts");
  struct Case {
    QStringList args;
    bool result;
    QString file;
    int maintenance;
  };
  const Case cases[] = {
      {{}, false, QString(), 0},
      {{QStringLiteral("/NODATA"), a}, true, a, 0},
      {{a, QStringLiteral("/NODATA")}, true, QString(), 0},
      {{QStringLiteral("/S"), a}, true, a, 9},
      {{a, QStringLiteral("/s")}, true, a, 9},
      {{QStringLiteral("/X"), QStringLiteral("/nodata"), a}, true, a, 0},
      {{missing}, true, QString(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
    DataFileName.clear();
    nk::SetProgramArguments(QStringList{kProgram, kOrvik} + c.args);
    EXPECT_EQ(LoadDataFileList(), c.result);
    EXPECT_EQ(DataFileName, c.file);
    EXPECT_EQ(MaintenanceMode, c.maintenance);
  }
}

TEST_F(CommonTest, SwitchesAreSingleWordsAndAbsolutePathsAreDataSets) {
  for (const char* s : {"/S", "/NODATA", "/ORVIK", "/x.bts"}) EXPECT_TRUE(nk::IsSwitchArgument(QLatin1String(s))) << s;
  for (const char* s : {"/home/u/a.bts", "a.bts", "Data/a.bts", ""}) EXPECT_FALSE(nk::IsSwitchArgument(QLatin1String(s))) << s;
}

TEST_F(CommonTest, SavedListReadsBackAndFirstRunSkipsTheFile) {
  const QString a = MakeFile(QStringLiteral("a.bts"));
  // A folder name outside the ANSI code page must survive the settings file.
  const QString b = MakeFile(QStringLiteral("한글 é.bts"));
  DataFileName = a;
  UpdateRecentFiles();
  DataFileName = b;
  DataChanged = true;
  SaveDataFileList();
  EXPECT_FALSE(DataChanged);

  const nk::MemIniFile ini(UserPath + QStringLiteral("Nokaru6.ini"));
  EXPECT_EQ(ini.ReadString(QStringLiteral("SYSTEM"), QStringLiteral("DataFile"), QString()), b);
  EXPECT_EQ(ini.ReadString(QStringLiteral("SYSTEM"), QStringLiteral("DataFile1"), QString()), Entry(SessionDate, b));
  EXPECT_EQ(ini.ReadString(QStringLiteral("SYSTEM"), QStringLiteral("DataFile2"), QString()), Entry(SessionDate, a));
  EXPECT_TRUE(ini.ValueExists(QStringLiteral("SYSTEM"), QStringLiteral("DataFile10")));

  DataFileName.clear();
  for (QString& e : RecentDataFiles) e.clear();
  EXPECT_FALSE(LoadDataFileList());
  EXPECT_EQ(DataFileName, b);
  EXPECT_EQ(RecentDataFiles[0], Entry(SessionDate, b));
  EXPECT_EQ(RecentDataFiles[1], Entry(SessionDate, a));

  FirstRun = true;
  DataFileName.clear();
  EXPECT_FALSE(LoadDataFileList());
  EXPECT_TRUE(DataFileName.isEmpty());
  EXPECT_TRUE(RecentDataFiles[0].isEmpty());
}

TEST_F(CommonTest, DataFileKeyIsWrittenOnlyForDataSetFiles) {
  const QString a = MakeFile(QStringLiteral("a.bts"));
  DataFileName = a;
  SaveDataFileList();
  DataFileName = MakeFile(QStringLiteral("backup.btk"));
  SaveDataFileList();
  EXPECT_EQ(IniReadString(UserPath + QStringLiteral("Nokaru6.ini"), QStringLiteral("SYSTEM"), QStringLiteral("DataFile"), QString()), a);
}

// --- recent list ------------------------------------------------------------------------------

TEST_F(CommonTest, OpeningAListedDataSetMovesItToTheTop) {
  QStringList paths;
  for (int i = 1; i <= 10; ++i) paths << MakeFile(QStringLiteral("set%1.bts").arg(i));
  for (int i = 0; i < 10; ++i) RecentDataFiles[i] = Entry(SessionDate - i, paths[i]);
  const auto before = RecentDataFiles;

  DataFileName = paths[3];  // entry 4
  UpdateRecentFiles();
  EXPECT_EQ(RecentDataFiles[0], Entry(SessionDate, paths[3]));
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(RecentDataFiles[i], before[i - 1]) << i;
  for (int i = 4; i < 10; ++i) EXPECT_EQ(RecentDataFiles[i], before[i]) << i;

  // A data set not in the list pushes the last entry out.
  DataFileName = MakeFile(QStringLiteral("new.BTS"));
  const auto mid = RecentDataFiles;
  UpdateRecentFiles();
  EXPECT_EQ(RecentDataFiles[0], Entry(SessionDate, DataFileName));
  for (int i = 1; i < 10; ++i) EXPECT_EQ(RecentDataFiles[i], mid[i - 1]) << i;
}

TEST_F(CommonTest, FilesThatAreNeverListed) {
  const QString keep = MakeFile(QStringLiteral("keep.bts"));
  QDir().mkpath(UserPath + QStringLiteral("Backup"));
  const QString autoBackup = UserPath + QStringLiteral("Backup/auto.bts");
  ASSERT_TRUE(nktest::WriteAllBytes(autoBackup, "NK"));
  for (const QString& open : {MakeFile(QStringLiteral("新しいデータ1.bts")), autoBackup, MakeFile(QStringLiteral("user.btk")), QString()}) {
    SCOPED_TRACE(open.toStdString());
    RecentDataFiles = {};
    RecentDataFiles[0] = Entry(SessionDate, keep);
    DataFileName = open;
    UpdateRecentFiles();
    EXPECT_EQ(RecentDataFiles[0], Entry(SessionDate, keep));
    EXPECT_TRUE(RecentDataFiles[1].isEmpty());
  }
}

TEST_F(CommonTest, StaleMissingAndDamagedEntriesDropOutAndTheRestCloseUp) {
  const QString a = MakeFile(QStringLiteral("a.bts"));
  const QString b = MakeFile(QStringLiteral("b.bts"));
  const QString c = MakeFile(QStringLiteral("c.bts"));
  const TDateTime monthAgo = nk::EncodeDate(2026, 5, 15);
  RecentDataFiles = {};
  RecentDataFiles[0] = Entry(monthAgo - 1, a);  // a day older than a month: dropped
  RecentDataFiles[1] = Entry(monthAgo, b);      // exactly a month: kept
  RecentDataFiles[2] = Entry(SessionDate, data_ + QStringLiteral("/gone.bts"));
  RecentDataFiles[3] = QStringLiteral("garbage");
  RecentDataFiles[4] = QStringLiteral("<2026/13/45>") + c;
  RecentDataFiles[5] = QStringLiteral("<2026/06/15]") + c;
  RecentDataFiles[6] = Entry(SessionDate, c);
  UpdateRecentFiles();
  EXPECT_EQ(RecentDataFiles[0], Entry(monthAgo, b));
  EXPECT_EQ(RecentDataFiles[1], Entry(SessionDate, c));
  for (int i = 2; i < 10; ++i) EXPECT_TRUE(RecentDataFiles[i].isEmpty()) << i;
}

nk::RecentMenuState g_menu;
int g_menuCalls = 0;
void RecordMenu(const nk::RecentMenuState& menu) {
  g_menu = menu;
  ++g_menuCalls;
}

TEST_F(CommonTest, MenuSkipsTheOpenDataSetAndHidesEmptyItems) {
  const QString a = MakeFile(QStringLiteral("a.bts"));
  const QString b = MakeFile(QStringLiteral("b.bts"));
  nk::SetRecentMenuHook(&RecordMenu);
  g_menuCalls = 0;

  RecentDataFiles = {};
  RecentDataFiles[0] = Entry(SessionDate, b);
  DataFileName = a;
  UpdateRecentFiles();
  EXPECT_EQ(g_menuCalls, 1);
  // a is open and heads the list: the menu starts with b.
  EXPECT_EQ(g_menu.captions[0], QStringLiteral("&1 ") + b);
  EXPECT_TRUE(g_menu.visible[0]);
  for (int i = 1; i < 9; ++i) EXPECT_FALSE(g_menu.visible[i]) << i;
  EXPECT_TRUE(g_menu.reopenVisible);

  // Only the open data set listed: nothing to reopen.
  RecentDataFiles = {};
  UpdateRecentFiles();
  EXPECT_FALSE(g_menu.visible[0]);
  EXPECT_FALSE(g_menu.reopenVisible);

  // No data set open: the menu starts at entry 1; stale entries are gone from it too.
  DataFileName.clear();
  RecentDataFiles[1] = Entry(SessionDate - 40, b);
  UpdateRecentFiles();
  EXPECT_EQ(g_menu.captions[0], QStringLiteral("&1 ") + a);
  EXPECT_TRUE(g_menu.visible[0]);
  EXPECT_FALSE(g_menu.visible[1]);
}

// --- INI, registry, log, file names ---------------------------------------------------------

TEST_F(CommonTest, OneKeyIniAccess) {
  const QString file = user_ + QStringLiteral("/one.ini");
  EXPECT_EQ(IniReadString(file, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("def")), QStringLiteral("def"));
  EXPECT_EQ(IniReadInteger(file, QStringLiteral("S"), QStringLiteral("K"), 7), 7);
  ASSERT_TRUE(IniWriteString(file, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("12x")));
  ASSERT_TRUE(IniWriteInteger(file, QStringLiteral("S"), QStringLiteral("N"), -4));
  EXPECT_EQ(IniReadInteger(file, QStringLiteral("S"), QStringLiteral("K"), 7), 7);  // not a number
  EXPECT_EQ(IniReadInteger(file, QStringLiteral("s"), QStringLiteral("n"), 7), -4);
  EXPECT_FALSE(nktest::ReadAllBytes(file).startsWith("\xFF\xFE"));  // still ANSI

  // A value the ANSI code page cannot hold turns the file into UTF-16, keeping the other keys.
  ASSERT_TRUE(IniWriteString(file, QStringLiteral("S"), QStringLiteral("P"), QStringLiteral("/home/한글")));
  EXPECT_TRUE(nktest::ReadAllBytes(file).startsWith("\xFF\xFE"));
  EXPECT_EQ(IniReadString(file, QStringLiteral("S"), QStringLiteral("P"), QString()), QStringLiteral("/home/한글"));
  EXPECT_EQ(IniReadString(file, QStringLiteral("S"), QStringLiteral("K"), QString()), QStringLiteral("12x"));

  ASSERT_TRUE(IniDeleteKey(file, QStringLiteral("S"), QStringLiteral("K")));
  EXPECT_EQ(IniReadString(file, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("gone")), QStringLiteral("gone"));
  // A folder where the file should be: the write fails quietly.
  EXPECT_FALSE(IniWriteString(user_, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v")));
}

TEST_F(CommonTest, RegistryWrappersAcceptOnlyTheCurrentUser) {
  nktest::ScopedMessageResponder responder;
  const QString key = QStringLiteral("\\SOFTWARE\\ORVIK\\ノカル６\\DataVersion");
  EXPECT_TRUE(RegReadString(HKEY_CURRENT_USER, key).isEmpty());
  EXPECT_TRUE(RegWriteString(HKEY_CURRENT_USER, key, QStringLiteral("Ver. 6.1")));
  EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, key), QStringLiteral("Ver. 6.1"));
  EXPECT_TRUE(responder.Texts().isEmpty());
  EXPECT_FALSE(RegWriteString(HKEY_LOCAL_MACHINE, key, QStringLiteral("Ver. 9")));
  EXPECT_EQ(responder.Texts(), QStringList{QStringLiteral("not enabled")});
  EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, key), QStringLiteral("Ver. 6.1"));
  EXPECT_TRUE(RegReadString(HKEY_LOCAL_MACHINE, key).isEmpty());
}

TEST_F(CommonTest, CheckLogAppendsAnsiLines) {
  const QString log = UserPath + QStringLiteral("Output/DBCheck.txt");
  EXPECT_TRUE(WriteCheckLog(QStringLiteral("Order Reset : ActNo Error : 2026/06/15")));
  EXPECT_TRUE(WriteCheckLog(QStringLiteral("カテゴリーエラー： 7A000001")));
  EXPECT_EQ(nktest::ReadAllBytes(log), QByteArray("Order Reset : ActNo Error : 2026/06/15\r\n") +
                                           nk::ToAnsi(QStringLiteral("カテゴリーエラー： 7A000001")) + "\r\n");
  QDir(UserPath + QStringLiteral("Output")).removeRecursively();
  EXPECT_FALSE(WriteCheckLog(QStringLiteral("x")));
}

TEST(SplitPath, FolderAndName) {
  struct Case {
    const char *path, *dir, *name;
  };
  for (const Case& c : {Case{"/home/u/a.bts", "/home/u", "a.bts"}, Case{"/a.bts", "/", "a.bts"}, Case{"a.bts", "", "a.bts"},
                        Case{"Data/", "Data", ""}, Case{"", "", ""}, Case{"/home/u/新しいデータ.bts", "/home/u", "新しいデータ.bts"}}) {
    QString dir = QStringLiteral("stale"), name = QStringLiteral("stale");
    SplitPath(QString::fromUtf8(c.path), dir, name);
    EXPECT_EQ(dir, QString::fromUtf8(c.dir)) << c.path;
    EXPECT_EQ(name, QString::fromUtf8(c.name)) << c.path;
  }
}

TEST_F(CommonTest, SameFileAndFileNameCase) {
  const QString a = MakeFile(QStringLiteral("a.bts"));
  ASSERT_TRUE(QFile::link(a, data_ + QStringLiteral("/link.bts")));
  EXPECT_TRUE(IsSameFile(a, data_ + QStringLiteral("/../data sets/./a.bts")));
  EXPECT_TRUE(IsSameFile(a, data_ + QStringLiteral("/link.bts")));
  EXPECT_TRUE(IsSameFile(data_ + QStringLiteral("/x/../none.bts"), data_ + QStringLiteral("/none.bts")));
  EXPECT_FALSE(IsSameFile(a, data_ + QStringLiteral("/A.bts")));  // another file on Linux
  EXPECT_FALSE(IsSameFile(QString(), QString()));
  EXPECT_EQ(GetLongFileName(QStringLiteral("/home/u/PROGRA~1/a.bts")), QStringLiteral("/home/u/PROGRA~1/a.bts"));

  EXPECT_EQ(nk::ResolveFileCase(data_ + QStringLiteral("/A.BTS")), a);
  EXPECT_EQ(nk::ResolveFileCase(a), a);
  EXPECT_EQ(nk::ResolveFileCase(data_ + QStringLiteral("/b.bts")), data_ + QStringLiteral("/b.bts"));
}

// --- colour scheme and grid metrics ---------------------------------------------------------

int g_schemeCalls = 0;
void CountScheme() { ++g_schemeCalls; }

TEST_F(CommonTest, ColourSchemeTable) {
  constexpr TColor P = 0x02000000;
  struct Case {
    int pattern, button;
    TColor c1, c2, check;
  };
  const Case cases[] = {
      {0, 0, P | RGBColor(211, 211, 179), P | RGBColor(211, 211, 179), P | RGBColor(55, 255, 0)},
      {1, 1, P | RGBColor(190, 190, 214), P | RGBColor(190, 190, 214), P | RGBColor(0, 168, 203)},
      {2, 0, P | RGBColor(200, 200, 200), P | RGBColor(192, 192, 192), P | RGBColor(55, 255, 0)},
      {5, 7, P | RGBColor(200, 200, 200), P | RGBColor(192, 192, 192), P | RGBColor(55, 255, 0)},  // keeps the last
  };
  nk::AddColorSchemeHook(&CountScheme);
  nk::AddColorSchemeHook(&CountScheme);
  g_schemeCalls = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    SetColorScheme(c.pattern, c.button);
    EXPECT_EQ(SchemeColors.SchemeColor1, c.c1);
    EXPECT_EQ(SchemeColors.SchemeColor2, c.c2);
    EXPECT_EQ(SchemeColors.CheckButtonColor, c.check);
    EXPECT_EQ(SchemeColors.SchemeColor1Dark, P | RGBColor(GetRValue(c.c1) - 32, GetGValue(c.c1) - 32, GetBValue(c.c1) - 32));
    EXPECT_EQ(SchemeColors.SchemeColor2Dark, P | RGBColor(GetRValue(c.c2) - 32, GetGValue(c.c2) - 32, GetBValue(c.c2) - 32));
  }
  EXPECT_EQ(g_schemeCalls, 4);  // one repaint per call, also for (5, 7)
  nk::RemoveColorSchemeHook(&CountScheme);
  SetColorScheme(1, 0);
  EXPECT_EQ(g_schemeCalls, 4);

  const TColor face = nk::ColorToRGB(clBtnFace);
  auto lighter = [&](int d) {
    return P | RGBColor(std::min(255, GetRValue(face) + d), std::min(255, GetGValue(face) + d), std::min(255, GetBValue(face) + d));
  };
  EXPECT_EQ(SchemeColors.ButtonFaceLight, lighter(8));
  EXPECT_EQ(SchemeColors.ButtonFaceLighter, lighter(16));
}

TEST(GridMetrics, Arithmetic) {
  struct Case {
    int cw, ch, fld, name, stype;
    int row, level, reg, value, ratio, nameCol;
  };
  const Case cases[] = {
      // (ch + 6) x 1.3: 28.6 -> 29
      {8, 16, 10, 8, 1, 22, 29, 20, 86, 54, 8 * 10 + (8 * 2 + 12) * 8 + 6},
      // 19.5 -> 20 (half to even)
      {7, 9, 10, 8, 0, 15, 20, 13, 76, 48, 7 * 10 + (8 * 2 + 4) * 7 + 6},
      // 32.5 -> 32 (half to even)
      {9, 19, 12, 5, 1, 25, 32, 23, 114, 60, 9 * 12 + (5 * 2 + 12) * 9 + 6},
      // 6.5 -> 6
      {0, -1, 10, 8, 1, 5, 6, 3, 6, 6, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ch);
    const nk::GridMetrics m = nk::ComputeGridMetrics(c.cw, c.ch, c.cw + 1, c.ch, c.fld, c.name, c.stype);
    EXPECT_EQ(m.RowHeight, c.row);
    EXPECT_EQ(m.Level0RowHeight, c.level);
    EXPECT_EQ(m.Level1RowHeight, c.level);
    EXPECT_EQ(m.RegisterRowHeight, c.reg);
    EXPECT_EQ(m.ValueColWidth, c.value);
    EXPECT_EQ(m.RatioColWidth, c.ratio);
    EXPECT_EQ(m.NameColWidth, c.nameCol);
    EXPECT_EQ(m.BoldCharWidth, c.cw + 1);
  }
}

TEST(GridMetrics, CalcUsesTheGridFontAtFontSize) {
  FontSize = 12;
  FldLength = 10;
  BaseNameSize = 8;
  AccSTypeMode = 1;
  CalcGridMetrics();
  int w = 0, h = 0;
  GetDigitSize(12, w, h);
  ASSERT_GT(w, 0);
  EXPECT_EQ(CharWidth, w);
  EXPECT_EQ(CharHeight, h);
  EXPECT_EQ(RowHeight, h + 6);
  EXPECT_EQ(ValueColWidth, w * 10 + 6);
  EXPECT_GE(BoldCharWidth, CharWidth);
  FontSize = 10;
}

}  // namespace
