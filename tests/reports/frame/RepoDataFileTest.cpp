// The rows file's reading: the encoding by its mark, the line breaks, the comma-text fields, and a
// missing file as no value (never as an empty list).
#include "reports/frame/RepoDataFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "data/ReportRequest.h"
#include "platform/Cp932.h"
#include "store/TypeDef.h"

using namespace nk::repo;

namespace {

TEST(RepoDataFile, DecodesByMarkAndSplitsLines) {
  struct Case {
    const char* name;
    QByteArray bytes;
    QStringList lines;
  };
  const QString text = QStringLiteral("食費,1000\r\n\"外 食\",-2\r\n");
  const Case cases[] = {
      {"utf16", QByteArray("\xFF\xFE", 2) + nk::ToUtf16LE(text), {QStringLiteral("食費,1000"), QStringLiteral("\"外 食\",-2")}},
      {"utf16 odd byte", QByteArray("\xFF\xFE", 2) + nk::ToUtf16LE(QStringLiteral("a")) + QByteArray("\x41", 1), {QStringLiteral("a")}},
      {"utf8", QByteArray("\xEF\xBB\xBF") + text.toUtf8(), {QStringLiteral("食費,1000"), QStringLiteral("\"外 食\",-2")}},
      {"cp932", nk::ToAnsi(text), {QStringLiteral("食費,1000"), QStringLiteral("\"外 食\",-2")}},
      {"lone breaks", QByteArray("a\nb\rc"), {"a", "b", "c"}},
      {"blank line kept, none after the last break", QByteArray("a\r\n\r\n"), {"a", ""}},
      {"empty", QByteArray(), {}},
      {"mark only", QByteArray("\xFF\xFE", 2), {}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitRowsLines(DecodeRowsText(c.bytes)), c.lines) << c.name;
}

TEST(RepoDataFile, FieldsAsTheProgramWroteThem) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The work folder goes with the temporary folder: the tests after this one get theirs back.
  struct KeepUserPath {
    QString kept = UserPath;
    ~KeepUserPath() { UserPath = kept; }
  } keepUserPath;
  UserPath = dir.path() + u'/';
  ASSERT_TRUE(QDir().mkpath(UserPath + QStringLiteral("Temp")));
  const QList<QStringList> rows = {
      {QStringLiteral("2024/01/01"), QStringLiteral("2024/02/01")},
      {QStringLiteral("外 食, 居酒屋"), QStringLiteral("\"引用\""), QString(), QStringLiteral("-1,234")},
      // A tab and other control characters of a memo stay in their field, wherever they stand.
      {QStringLiteral("\t"), QStringLiteral("前\x01後"), QStringLiteral("\x1b\"x\""), QStringLiteral("末尾\x1f"), QStringLiteral("\x7f")},
  };
  for (const bool ansi : {false, true}) {
    nk::ReportRequest request;
    request.rows = rows;
    request.ansiRows = ansi;
    ASSERT_TRUE(nk::WriteRepoDataFile(nk::RepoDataPath(), request));
    const auto read = ReadRowsFileFields(nk::RepoDataPath());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, rows) << (ansi ? "cp932" : "utf16");
  }
  ASSERT_TRUE(QFile::remove(nk::RepoDataPath()));
  EXPECT_FALSE(ReadRowsFileLines(nk::RepoDataPath()).has_value());
  EXPECT_FALSE(ReadRowsFileFields(nk::RepoDataPath()).has_value());
}

}  // namespace
