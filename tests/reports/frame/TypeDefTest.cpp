// Start-up state of the report library, run in-process.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "common/TestSupport.h"
#include "platform/Cp932.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "print/Hatching.h"
#include "print/Printer.h"
#include "reports/frame/ReportWork.h"
#include "reports/frame/TypeDef.h"
#include "store/Common.h"
#include "store/FuncsScreen.h"

namespace {

// Each test gets a scratch program folder, handed to the library through NK_ROOT_PATH, and begins
// and ends with the library finished, so StartReportLibrary in a test body is a first start.
class LibraryStart : public ::testing::Test {
 protected:
  void SetUp() override {
    program_ = nktest::MakeScratchSubdir(QStringLiteral("program"));
    QDir().mkpath(program_ + QStringLiteral("/Resource"));
    // The environment belongs to the whole process, so the earlier value is kept for TearDown to
    // put back.
    keptRoot_ = qEnvironmentVariable("NK_ROOT_PATH");
    qputenv("NK_ROOT_PATH", program_.toLocal8Bit());
    // A library left started by an earlier test would make the next StartReportLibrary return
    // false.
    nk::repo::FinishReportLibrary();
  }
  void TearDown() override {
    nk::repo::FinishReportLibrary();
    if (keptRoot_.isEmpty()) qunsetenv("NK_ROOT_PATH");
    else qputenv("NK_ROOT_PATH", keptRoot_.toLocal8Bit());
  }
  void WriteResource(const QString& text) {
    // ToAnsi puts text such as 円 into the ANSI code page before the bytes are written.
    nktest::WriteAllBytes(program_ + QStringLiteral("/Resource/RESOURCE.BTF"), nk::ToAnsi(text));
  }
  QString program_;
  QString keptRoot_;
};

TEST_F(LibraryStart, FindsFoldersAndCurrencyAndCreatesNothing) {
  // BaseMTypeKey is expected from after the comma in BASEMTYPE, and BaseMTypeSymbol from the
  // second field of the JPY line, here one backslash.
  WriteResource(QStringLiteral("[SYSTEM]\r\nBASEMTYPE=JPY,01\r\n[MTYPES]\r\nJPY=01,\\,0\r\n"));
  const QString user = QDir::cleanPath(qEnvironmentVariable("NK_USER_PATH")) + QStringLiteral("/");
  // Listed before the start, so that a new entry at the top of the folder shows up in the later
  // comparison.
  const QStringList before = QDir(user).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

  ASSERT_TRUE(nk::repo::StartReportLibrary());
  EXPECT_FALSE(nk::repo::StartReportLibrary());  // once per load

  EXPECT_EQ(ProgramPath, QDir::cleanPath(program_) + QStringLiteral("/"));
  EXPECT_EQ(ResourcePath, ProgramPath + QStringLiteral("Resource/"));
  EXPECT_EQ(UserPath, user);
  EXPECT_EQ(TempDBPath, user + QStringLiteral("Temp/TempDB/"));
  EXPECT_EQ(BaseMTypeKey, QStringLiteral("01"));
  EXPECT_EQ(BaseMTypeSymbol, QStringLiteral("\\"));
  // The library makes no per-user folder, empties no log and records nothing in the registry.
  EXPECT_EQ(QDir(user).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
  EXPECT_TRUE(RegReadString(HKEY_CURRENT_USER, nk::ProgramRegistryKey() + QStringLiteral("\\UserPath")).isEmpty());

  // An ASSERT, because the next line dereferences the pointer.
  ASSERT_NE(AccountList, nullptr);
  EXPECT_EQ(AccountList->KeyPos, 3);
  EXPECT_EQ(BrandList->KeyLen, 5);
  EXPECT_EQ(nk::repo::ReportWork().InvestList.KeyPos, 3);
  EXPECT_EQ(nk::repo::ReportWork().InvestList.KeyLen, 1);
  int width = 0, height = 0;
  GetDigitSize(9, width, height);
  EXPECT_GT(ReportCharWidth, 0);
  EXPECT_EQ(ReportCharWidth, width);
  EXPECT_EQ(GraphColors[0], 0x027878E3u);
  EXPECT_EQ(GraphColors[7], 0x02C0C0FFu);
  EXPECT_EQ(nk::HatchStyles[0], bsBDiagonal);
  EXPECT_EQ(nk::HatchStyles[6], bsClear);
  EXPECT_EQ(nk::HatchStyles[9], bsSolid);
  ASSERT_NE(PrinterEx, nullptr);
  EXPECT_GT(PrinterEx->DPIX(), 0);
}

TEST_F(LibraryStart, CurrencyWithoutKeyAndMissingResource) {
  // BASEMTYPE has no comma here, so the key stays empty although the JPY line holds 01, while the
  // symbol is still found by name.
  WriteResource(QStringLiteral("[SYSTEM]\r\nBASEMTYPE=JPY\r\n[MTYPES]\r\nJPY=01,円,0\r\n"));
  ASSERT_TRUE(nk::repo::StartReportLibrary());
  EXPECT_TRUE(BaseMTypeKey.isEmpty());
  EXPECT_EQ(BaseMTypeSymbol, QStringLiteral("円"));

  nk::repo::FinishReportLibrary();
  EXPECT_EQ(AccountList, nullptr);
  EXPECT_EQ(PrinterEx, nullptr);
  QFile::remove(program_ + QStringLiteral("/Resource/RESOURCE.BTF"));
  ASSERT_TRUE(nk::repo::StartReportLibrary());
  // The symbol was 円 after the first start, so an empty one shows that nothing is carried over.
  EXPECT_TRUE(BaseMTypeKey.isEmpty());
  EXPECT_TRUE(BaseMTypeSymbol.isEmpty());
  EXPECT_EQ(BaseMTypeDecimals, 0);
}

}  // namespace
