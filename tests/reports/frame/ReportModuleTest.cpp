// The built report library as the main program loads it: one export, and globals of its own.
#include <gtest/gtest.h>

#include <QDir>
#include <QLibrary>
#include <QProcess>

#include <cstdint>

#include "controls/TStringListEs.h"
#include "store/TypeDef.h"

namespace {

const QString kLibrary = QStringLiteral(NK_REPORT_LIBRARY);

TEST(ReportModule, ExportsOnlyReportExec) {
  QProcess nm;
  nm.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"), kLibrary});
  ASSERT_TRUE(nm.waitForFinished(30000)) << "nm did not run";
  ASSERT_EQ(nm.exitCode(), 0) << nm.readAllStandardError().toStdString();
  QStringList names;
  for (const QString& line : QString::fromLocal8Bit(nm.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
    names << line.section(u' ', -1);
  EXPECT_EQ(names, QStringList{QStringLiteral("ReportExec")});
}

// The host's folders and lists stay the host's when the module starts up: a module whose
// globals bound to the program's (this test program exports its symbols as a program built
// with them would) would overwrite UserPath with its own and make new lists.
TEST(ReportModule, LoadsWithGlobalsApartFromTheHost) {
  const QString hostUserPath = QStringLiteral("/host/user/folder/");
  const QString keptUserPath = UserPath;
  UserPath = hostUserPath;
  TStringListEs* hostAccounts = new TStringListEs;
  hostAccounts->Add(QStringLiteral("-21A000001\t現金\t"));
  TStringListEs* const keptAccounts = AccountList;
  AccountList = hostAccounts;

  QLibrary library(kLibrary);
  ASSERT_TRUE(library.load()) << library.errorString().toStdString();
  using ReportExecProc = int (*)(intptr_t);
  const auto exec = reinterpret_cast<ReportExecProc>(library.resolve("ReportExec"));
  ASSERT_NE(exec, nullptr);
  EXPECT_EQ(exec(0), 0);
  EXPECT_EQ(exec(0), 0);  // the start-up runs once; a second call is as quiet

  EXPECT_EQ(UserPath, hostUserPath);
  EXPECT_EQ(AccountList, hostAccounts);
  EXPECT_EQ(AccountList->Lines(), QStringList{QStringLiteral("-21A000001\t現金\t")});
  EXPECT_EQ(library.resolve("_ZN2nk4repo18StartReportLibraryEv"), nullptr);
  AccountList = keptAccounts;
  UserPath = keptUserPath;
  delete hostAccounts;
}

}  // namespace
