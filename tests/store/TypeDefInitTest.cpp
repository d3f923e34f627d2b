// Start-up initialization: the launch guard and set-up switches, the root folder's fallback
// chain, the per-user folders, the base currency and the images.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include "StartupEnv.h"
#include "common/TestSupport.h"
#include "controls/TStringListEs.h"
#include "platform/Registry.h"
#include "store/Common.h"
#include "store/TypeDef.h"

namespace {

using nktest::StartupTest;

const QString kProgram = QStringLiteral("/opt/nk/NK6");
const QString kRegRoot = QStringLiteral("\\SOFTWARE\\ORVIK\\ノカル６\\RootPath");
const QString kRegUser = QStringLiteral("\\SOFTWARE\\ORVIK\\ノカル６\\UserPath");

int g_popupCalls = 0;
void CountPopupCreation() { ++g_popupCalls; }

TEST_F(StartupTest, LaunchGuardAndSetupSwitches) {
  struct Case {
    QStringList args;  // after the program
    nk::TypeDefStart start;
  };
  const Case cases[] = {
      {{}, nk::TypeDefStart::NotLaunched},
      {{QStringLiteral("/orvik")}, nk::TypeDefStart::NotLaunched},
      {{QStringLiteral("/ORVIK ")}, nk::TypeDefStart::NotLaunched},
      {{QStringLiteral("/ROOTPATH/srv/money"), QStringLiteral("/ORVIK")}, nk::TypeDefStart::NotLaunched},
      {{QStringLiteral("/ORVIK")}, nk::TypeDefStart::Ready},
      {{QStringLiteral("/ORVIK"), QStringLiteral("/NODATA"), QStringLiteral("/uninstall")}, nk::TypeDefStart::Ready},
      {{QStringLiteral("/ORVIK"), QStringLiteral("x/ROOTPATH")}, nk::TypeDefStart::Ready},
      {{QStringLiteral("/ORVIK"), QStringLiteral("/ROOTPATH/srv/money")}, nk::TypeDefStart::SetupSwitch},
      {{QStringLiteral("/ORVIK"), QStringLiteral("/ROOTPATH")}, nk::TypeDefStart::SetupSwitch},
      {{QStringLiteral("/ORVIK"), QStringLiteral("/S"), QStringLiteral("/UNINSTALL")}, nk::TypeDefStart::SetupSwitch},
  };
  nk::SetStartupPopupCreator(&CountPopupCreation);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
    nk::FinalizeTypeDef();
    QDir(user_).removeRecursively();
    g_popupCalls = 0;
    const nk::TypeDefStart start = nk::InitializeTypeDef(QStringList{kProgram} + c.args);
    EXPECT_EQ(start, c.start);
    EXPECT_EQ(SetupSwitchMode, c.start == nk::TypeDefStart::SetupSwitch);
    // The program folders are known in every case; nothing else is built unless Ready.
    EXPECT_EQ(ProgramPath, program_ + QLatin1Char('/'));
    EXPECT_EQ(ResourcePath, program_ + QStringLiteral("/Resource/"));
    const bool ready = c.start == nk::TypeDefStart::Ready;
    EXPECT_EQ(AccountList != nullptr, ready);
    EXPECT_EQ(g_popupCalls, ready ? 1 : 0);
    EXPECT_EQ(QDir(user_ + QStringLiteral("/Temp/TempDB")).exists(), ready);
    EXPECT_EQ(nk::ProgramArguments(), QStringList{kProgram} + c.args);
  }
  nk::SetStartupPopupCreator(nullptr);
}

TEST_F(StartupTest, ReadyStartBuildsListsStateAndFolders) {
  QDir().mkpath(user_ + QStringLiteral("/Temp"));
  QDir().mkpath(user_ + QStringLiteral("/Output"));
  ASSERT_TRUE(nktest::WriteAllBytes(user_ + QStringLiteral("/Temp/Log.txt"), "old"));
  ASSERT_TRUE(nktest::WriteAllBytes(user_ + QStringLiteral("/Output/DBCheck.txt"), "old"));
  SetUndoInfo(QStringLiteral("ActGridEditChange"), QStringLiteral("x"), 1, 2);

  ASSERT_EQ(nk::InitializeTypeDef({kProgram, QStringLiteral("/ORVIK")}), nk::TypeDefStart::Ready);
  struct ListCase {
    TStringListEs* list;
    int pos, len;
  };
  for (const ListCase& l : {ListCase{AccountList, 3, 8}, ListCase{CategoryList, 3, 8}, ListCase{MTypeList, 1, 2},
                            ListCase{BrandList, 1, 5}}) {
    ASSERT_NE(l.list, nullptr);
    EXPECT_EQ(l.list->KeyPos, l.pos);
    EXPECT_EQ(l.list->KeyLen, l.len);
  }
  EXPECT_EQ(UserPath, user_ + QLatin1Char('/'));
  EXPECT_EQ(TempDBPath, user_ + QStringLiteral("/Temp/TempDB/"));
  for (const char* folder : {"Temp/TempDB", "Backup", "Output", "Data", "Data/Backup"}) {
    EXPECT_TRUE(QDir(UserPath + QLatin1String(folder)).exists()) << folder;
  }
  EXPECT_FALSE(QFile::exists(UserPath + QStringLiteral("Temp/Log.txt")));
  EXPECT_FALSE(QFile::exists(UserPath + QStringLiteral("Output/DBCheck.txt")));
  EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, kRegUser), user_);

  EXPECT_EQ(SessionDate, nk::Today());
  EXPECT_EQ(DataFileTime, 0);
  EXPECT_TRUE(UndoInfo.Name.isEmpty());
  EXPECT_EQ(GraphColors[0], 0x02000000 | RGBColor(227, 120, 120));
  EXPECT_EQ(GraphColors[7], 0x02000000 | RGBColor(255, 192, 192));
  EXPECT_GT(CharWidth10, 0);
  EXPECT_GT(CharHeight10, CharWidth10);
  EXPECT_FALSE(LoginUserName.isEmpty());

  nk::FinalizeTypeDef();
  EXPECT_EQ(AccountList, nullptr);
  EXPECT_TRUE(UserPath.isEmpty());
  EXPECT_TRUE(ProgramPath.isEmpty());
  EXPECT_TRUE(BaseMTypeKey.isEmpty());
}

TEST_F(StartupTest, RootPathFallbackChain) {
  qunsetenv("NK_USER_PATH");
  ProgramPath = program_ + QLatin1Char('/');
  ResourcePath = ProgramPath + QStringLiteral("Resource/");
  const QString fromRegistry = Sub(QStringLiteral("reg-root"));
  const QString fromSystem = base_ + QStringLiteral("/system root");  // made by the resolution
  const QString fallback = home_ + QStringLiteral("/ORVIK/");

  // Nothing stored: the root is the home's ORVIK folder, created.
  EXPECT_EQ(nk::ResolveRootPath(), fallback);
  EXPECT_TRUE(QDir(fallback).exists());

  // SYSTEM.BTF (any spelling of its name) comes next, a missing final "/" added.
  ASSERT_TRUE(nktest::WriteAllBytes(resource_ + QStringLiteral("/System.BTF"),
                                    "[SYSTEM]\r\nRootPath=" + fromSystem.toLocal8Bit() + "\r\n"));
  EXPECT_EQ(nk::ResolveRootPath(), fromSystem + QLatin1Char('/'));
  EXPECT_TRUE(QDir(fromSystem).exists());

  // The registry value wins over both.
  ASSERT_TRUE(RegWriteString(HKEY_CURRENT_USER, kRegRoot, fromRegistry));
  EXPECT_EQ(nk::ResolveRootPath(), fromRegistry + QLatin1Char('/'));

  // A root that cannot be made (below a plain file) falls back.
  ASSERT_TRUE(nktest::WriteAllBytes(base_ + QStringLiteral("/plain"), "x"));
  ASSERT_TRUE(RegWriteString(HKEY_CURRENT_USER, kRegRoot, base_ + QStringLiteral("/plain/sub")));
  EXPECT_EQ(nk::ResolveRootPath(), fallback);

  // The per-user folder follows the root when no override is set.
  ASSERT_TRUE(RegWriteString(HKEY_CURRENT_USER, kRegRoot, fromRegistry + QLatin1Char('/')));
  ASSERT_EQ(nk::InitializeTypeDef({kProgram, QStringLiteral("/ORVIK")}), nk::TypeDefStart::Ready);
  EXPECT_EQ(RootPath, fromRegistry + QLatin1Char('/'));
  EXPECT_EQ(UserPath, RootPath + QStringLiteral("ノカル６/") + LoginUserName + QLatin1Char('/'));
  EXPECT_TRUE(QDir(UserPath + QStringLiteral("Data/Backup")).exists());
  EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, kRegUser), UserPath.chopped(1));
}

TEST_F(StartupTest, BaseCurrencyFromResourceFile) {
  ResourcePath = resource_ + QLatin1Char('/');
  // Missing file: the defaults of the reading apply, not the initial values.
  nk::ReadBaseMType();
  EXPECT_EQ(BaseMTypeKey, QString());
  EXPECT_EQ(BaseMTypeSymbol, QString());
  EXPECT_EQ(BaseMTypeDecimals, 0);

  ASSERT_TRUE(nktest::WriteAllBytes(resource_ + QStringLiteral("/RESOURCE.BTF"),
                                    "[SYSTEM]\r\nBASEMTYPE=USD,01\r\n[MTYPES]\r\nJPY=00,\\,0\r\nUSD=01,$,2 \r\n"));
  nk::ReadBaseMType();
  EXPECT_EQ(BaseMTypeKey, QStringLiteral("01"));
  EXPECT_EQ(BaseMTypeSymbol, QStringLiteral("$"));
  EXPECT_EQ(BaseMTypeDecimals, 2);

  // A row with too few fields leaves the missing ones empty.
  ASSERT_TRUE(nktest::WriteAllBytes(resource_ + QStringLiteral("/RESOURCE.BTF"),
                                    "[SYSTEM]\r\nBASEMTYPE=JPY\r\n[MTYPES]\r\nJPY=00\r\n"));
  nk::ReadBaseMType();
  EXPECT_EQ(BaseMTypeKey, QString());
  EXPECT_EQ(BaseMTypeSymbol, QString());
  EXPECT_EQ(BaseMTypeDecimals, 0);
}

TEST_F(StartupTest, ImagesAreTransparentWhereTheBottomLeftColourIs) {
  QImage picture(3, 2, QImage::Format_RGB32);
  picture.fill(qRgb(255, 0, 255));
  picture.setPixel(1, 0, qRgb(10, 20, 30));
  // Stored under a differently cased name, as installations do.
  ASSERT_TRUE(picture.save(resource_ + QStringLiteral("/mark_actcheck3.bmp"), "BMP"));
  ASSERT_EQ(nk::InitializeTypeDef({kProgram, QStringLiteral("/ORVIK")}), nk::TypeDefStart::Ready);
  const QImage& mark = ActCheckBmp[2];
  ASSERT_FALSE(mark.isNull());
  EXPECT_EQ(qAlpha(mark.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(mark.pixel(0, 1)), 0);
  EXPECT_EQ(mark.pixel(1, 0), qRgb(10, 20, 30));
  // A missing check mark is drawn here; other missing pictures are empty and draw nothing; the
  // start goes on.
  EXPECT_FALSE(ActCheckBmp[0].isNull());
  EXPECT_TRUE(PopupButtonBmp[2].isNull());
}

TEST(StartupNames, EmptyUserIsDefaultAndNamesAreCut) {
  EXPECT_EQ(nk::LoginUserNameFrom(QString()), QStringLiteral("Default"));
  EXPECT_EQ(nk::LoginUserNameFrom(QStringLiteral("taro")), QStringLiteral("taro"));
  EXPECT_EQ(nk::LoginUserNameFrom(QString(200, QLatin1Char('u'))).size(), 128);
  // The host name has its own full limit, whatever the user name's length.
  EXPECT_EQ(nk::ComputerNameFrom(QString(128, QLatin1Char('h'))).size(), 128);
  EXPECT_EQ(nk::ComputerNameFrom(QString(129, QLatin1Char('h'))).size(), 128);
}

}  // namespace
