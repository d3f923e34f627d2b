// Running an outside program: arguments arrive unchanged, the call returns only after the child
// has ended, and a program that cannot start is reported as not started.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "common/TestSupport.h"
#include "platform/Process.h"

namespace {

TEST(RunProgramAndWait, ArgumentsArriveLiterallyAndTheCallWaitsForTheEnd) {
  const QString dir = nktest::MakeScratchSubdir(QStringLiteral("process args"));
  const QString out = dir + QStringLiteral("/out file.txt");
  // Text that a shell would expand, split or redirect.
  const QString hostile = QStringLiteral("$(touch %1/pwned) `id` ; | & > \"q\" 'x' *").arg(dir);
  // The child sleeps before writing, so a caller that did not wait would find no file.
  const QString script = QStringLiteral("sleep 0.2; printf '%s' \"$1\" > \"$2\"; exit 3");
  const nk::ProcessResult r =
      nk::RunProgramAndWait(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script, QStringLiteral("sh"), hostile, out});
  EXPECT_TRUE(r.started);
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_EQ(QString::fromUtf8(nktest::ReadAllBytes(out)), hostile);
  EXPECT_FALSE(QFile::exists(dir + QStringLiteral("/pwned")));
}

TEST(RunProgramAndWait, MissingProgramIsNotStarted) {
  const QString dir = nktest::MakeScratchSubdir(QStringLiteral("process missing"));
  for (const QString& program : {dir + QStringLiteral("/Convert.EXE"), QString()}) {
    const nk::ProcessResult r = nk::RunProgramAndWait(program, {QStringLiteral("/CONVFILE=x")});
    EXPECT_FALSE(r.started) << program.toStdString();
  }
}

}  // namespace
