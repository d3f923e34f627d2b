// A new data set from the guide: the page checks, the free file name, and the settings file
// written byte for byte from a template (one with expense rows, one without).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "common/TestSupport.h"
#include "platform/DateTime.h"
#include "shell/NewDataSet.h"
#include "store/CommonIni.h"

namespace {

using nk::GuideField;

// The name is checked before the date: the row with both empty reports CashName, not StartDate. A
// passing page gives GuideField::None with an empty message.
TEST(NewDataSetPages, ChecksInOrder) {
  struct Case {
    const char* name;
    const char* date;
    GuideField field;
    const char* message;
  };
  // The blank name mixes half-width and full-width spaces, so both kinds count as empty. The date
  // range is tested on both sides of each end: 1979/12/31 and 2100/01/01 fail, 1980/01/01 and
  // 2099/12/31 pass.
  const Case cases[] = {
      {"財布", "2026/12/01", GuideField::None, ""},
      {"  　", "2026/12/01", GuideField::CashName, "アカウントの名前を入力してください。"},
      {"", "", GuideField::CashName, "アカウントの名前を入力してください。"},
      {"財布", "", GuideField::StartDate, "開始日付を入力してください。"},
      {"財布", "1979/12/31", GuideField::StartDate, "開始日付は、1980年より前の日付は設定できません。"},
      {"財布", "1980/01/01", GuideField::None, ""},
      {"財布", "2099/12/31", GuideField::None, ""},
      {"財布", "2100/01/01", GuideField::StartDate, "開始日付は、2100年以降の日付は設定できません。"},
      {"財布", "2026/13/01", GuideField::StartDate, "開始日付を入力してください。"},  // no such day
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " / " + c.date);
    const nk::GuideCheck check = nk::CheckAccountPage(QString::fromUtf8(c.name), QString::fromUtf8(c.date));
    EXPECT_EQ(check.Field, c.field);
    EXPECT_EQ(check.Message, QString::fromUtf8(c.message));
  }
  EXPECT_EQ(nk::CheckUserPage(QStringLiteral(" ")).Message, QStringLiteral("利用者名を入力してください。"));
  EXPECT_EQ(nk::CheckUserPage(QStringLiteral(" ")).Field, GuideField::UserName);
  EXPECT_TRUE(nk::CheckUserPage(QStringLiteral("花子")).Ok());
}

TEST(NewDataSetName, FirstFreeNumber) {
  // The trailing slash is needed because the expected paths are built by plain joining, folder
  // plus file name.
  const QString folder = nktest::MakeScratchSubdir(QStringLiteral("Data")) + QLatin1Char('/');
  EXPECT_EQ(nk::FreeDataFileName(folder), folder + QStringLiteral("新しいデータ.bts"));
  nktest::WriteAllBytes(folder + QStringLiteral("新しいデータ.bts"), "x");
  EXPECT_EQ(nk::FreeDataFileName(folder), folder + QStringLiteral("新しいデータ1.bts"));
  nktest::WriteAllBytes(folder + QStringLiteral("新しいデータ1.bts"), "x");
  nktest::WriteAllBytes(folder + QStringLiteral("新しいデータ3.bts"), "x");
  // With the plain name, 1 and 3 taken, the answer is 2: the lowest gap is filled, not the number
  // after the highest.
  EXPECT_EQ(nk::FreeDataFileName(folder), folder + QStringLiteral("新しいデータ2.bts"));
}

TEST(NewDataSetSettings, GoldenBytes) {
  struct Case {
    int templateNo;
    nk::NewDataSetChoices choices;
    const char* golden;
  };
  const Case cases[] = {
      {1,
       {QStringLiteral("山田 花子"), 4, 25, 2, true, QStringLiteral("財布"), QStringLiteral("毎日, の支出"),
        QStringLiteral("2026/12/01"), QStringLiteral("12,345.67891"), QStringLiteral("00")},
       "start/Nokaru_TwoSides.BTF"},
      // No expense rows; day 1 with the month display off; opening balance left empty.
      {2,
       {QStringLiteral("Hanako"), 1, 1, 1, false, QStringLiteral("小口現金"), QString(), QStringLiteral("1999/01/31"),
        QString(), QStringLiteral("00")},
       "start/Nokaru_IncomeOnly.BTF"},
  };
  // A fixed time is passed in, so the bytes written cannot depend on when the test runs.
  const TDateTime now = nk::EncodeDate(2026, 12, 13) + nk::EncodeTime(9, 5, 7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    QStringList rows;
    // The rows come from the section of the case's template, CATEGORY_1 or CATEGORY_2, and are
    // handed to the writer together with the choices.
    ReadIniList(nktest::FixturePath(QStringLiteral("start/TEMPLATES.BTF")),
                QStringLiteral("CATEGORY_%1").arg(c.templateNo), rows, 0);
    ASSERT_FALSE(rows.isEmpty());
    // One folder per template, so the second case does not find the file of the first.
    const QString file = nktest::MakeScratchSubdir(QStringLiteral("TempDB%1").arg(c.templateNo)) + "/Nokaru.BTF";
    ASSERT_TRUE(nk::WriteNewSettingsFile(file, c.choices, rows, now));
    const QByteArray got = nktest::ReadAllBytes(file);
    const QByteArray want = nktest::ReadAllBytes(nktest::FixturePath(QString::fromUtf8(c.golden)));
    // An unread golden file must stop the test here: two empty arrays would compare as equal.
    ASSERT_FALSE(want.isEmpty());
    // Comparing as text first makes a mismatch readable. The byte comparison after it still
    // matters, since size / 2 drops an odd last byte.
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(got.constData()), got.size() / 2),
              QString::fromUtf16(reinterpret_cast<const char16_t*>(want.constData()), want.size() / 2));
    EXPECT_EQ(got, want);
  }
}

}  // namespace
