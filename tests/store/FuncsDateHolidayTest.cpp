// National holidays against the official list, the holiday rules, and business days.
#include <gtest/gtest.h>

#include <QFile>
#include <QMap>

#include "common/TestSupport.h"
#include "store/FuncsDate.h"

namespace {

// The official list (tests/fixtures/holidays/syukujitsu.csv): date -> name.
QMap<TDateTime, QString> LoadOfficialList() {
  QMap<TDateTime, QString> days;
  QFile file(nktest::FixturePath(QStringLiteral("holidays/syukujitsu.csv")));
  if (!file.open(QIODevice::ReadOnly)) return days;
  const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
  for (const QString& line : lines) {
    const QStringList fields = line.trimmed().split(u',');
    if (fields.size() != 2) continue;
    const QStringList ymd = fields[0].split(u'-');
    if (ymd.size() != 3) continue;  // the header
    days.insert(nk::EncodeDate(ymd[0].toInt(), ymd[1].toInt(), ymd[2].toInt()), fields[1]);
  }
  return days;
}

// Whether our name of a day is the official one. The official list calls every substitute and
// in-between day "休日" and names a few days differently from the program.
bool SameHolidayName(const QString& official, const QString& ours) {
  static const QMap<QString, QStringList> kAliases = {
      {QStringLiteral("休日"), {QStringLiteral("振替休日"), QStringLiteral("国民の休日")}},
      {QStringLiteral("元日"), {QStringLiteral("元旦")}},
      {QStringLiteral("結婚の儀"), {QStringLiteral("皇太子御成婚")}},
      {QStringLiteral("休日（祝日扱い）"), {QStringLiteral("天皇の即位の日"), QStringLiteral("即位礼正殿の儀")}},
      {QStringLiteral("体育の日（スポーツの日）"), {QStringLiteral("体育の日")}},
  };
  if (official == ours) return true;
  return kAliases.value(official).contains(ours);
}

TEST(Holidays, AgreeWithTheOfficialListBothWays) {
  const QMap<TDateTime, QString> official = LoadOfficialList();
  ASSERT_GT(official.size(), 1000) << "fixture missing or unreadable";
  const TDateTime first = nk::EncodeDate(nk::YearOf(official.firstKey()), 1, 1);
  const TDateTime last = nk::EncodeDate(nk::YearOf(official.lastKey()), 12, 31);
  ASSERT_EQ(nk::YearOf(first), 1955);

  QStringList faults;
  for (TDateTime d = first; d <= last; d += 1) {
    const QString ours = GetHolidayName(d);
    const auto it = official.constFind(d);
    if (it == official.constEnd()) {
      if (!ours.isEmpty()) faults << nk::DateToText(d) + " extra " + ours;
    } else if (ours.isEmpty()) {
      faults << nk::DateToText(d) + " missing " + it.value();
    } else if (!SameHolidayName(it.value(), ours)) {
      faults << nk::DateToText(d) + " " + ours + " is officially " + it.value();
    }
  }
  EXPECT_TRUE(faults.isEmpty()) << faults.size() << " differences:\n"
                                << faults.mid(0, 30).join(u'\n').toStdString();
}

struct NamedDay {
  int y, m, d;
  const char* name;  // empty = no holiday
};

// The rules where they are easy to get wrong, and years after the official list.
constexpr NamedDay kNamedDays[] = {
    {2019, 5, 6, "振替休日"},      {2009, 9, 22, "国民の休日"},   {2021, 7, 22, "海の日"},
    {2021, 7, 23, "スポーツの日"}, {2021, 8, 9, "振替休日"},      {2019, 4, 30, "国民の休日"},
    {2019, 5, 1, "天皇の即位の日"}, {2019, 5, 2, "国民の休日"},   {2019, 10, 22, "即位礼正殿の儀"},
    {2008, 5, 6, "振替休日"},      {2009, 5, 6, "振替休日"},      {2006, 5, 4, "国民の休日"},
    {1973, 4, 30, "振替休日"},     {1973, 2, 12, ""},             {1985, 5, 4, ""},
    {1988, 5, 4, "国民の休日"},    {1989, 12, 23, "天皇誕生日"},  {2019, 12, 23, ""},
    {2020, 2, 24, "振替休日"},     {2023, 10, 9, "スポーツの日"}, {2023, 10, 16, ""},
    {2028, 10, 9, "スポーツの日"}, {2029, 10, 8, "スポーツの日"}, {2034, 10, 9, "スポーツの日"},
    {2035, 10, 8, "スポーツの日"}, {2026, 9, 22, "国民の休日"},   {2032, 9, 21, "国民の休日"},
    {2030, 3, 20, "春分の日"},     {2092, 3, 19, "春分の日"},     {2012, 9, 22, "秋分の日"},
    {2027, 3, 22, "振替休日"},     {2021, 5, 2, ""},
};

TEST(Holidays, RulesOnChosenDays) {
  for (const NamedDay& c : kNamedDays)
    EXPECT_EQ(GetHolidayName(nk::EncodeDate(c.y, c.m, c.d)), QString::fromUtf8(c.name))
        << c.y << "-" << c.m << "-" << c.d;
  // The time of day does not matter.
  EXPECT_EQ(GetHolidayName(nk::EncodeDate(2021, 5, 3) + 0.99), QStringLiteral("憲法記念日"));
}

TEST(Holidays, ListsAreSortedAndRowsParse) {
  ASSERT_EQ(HolidayCount, static_cast<int>(HolidayList.size()));
  for (int i = 1; i < HolidayCount; ++i) {
    const THolidayList& a = HolidayList[i - 1];
    const THolidayList& b = HolidayList[i];
    EXPECT_TRUE(a.DDate < b.DDate || (a.DDate == b.DDate && a.DKind <= b.DKind)) << i;
  }
  ASSERT_EQ(BankHolidayCount, 4);
  EXPECT_EQ(BankHolidayList[0].DDate, 101);
  EXPECT_EQ(BankHolidayList[3].DDate, 1231);

  THolidayList row;
  SetHolidayRow(row, QStringLiteral("海の日,2,0715,2003,0"));
  EXPECT_EQ(row.DName, QStringLiteral("海の日"));
  EXPECT_EQ(row.DKind, 2);
  EXPECT_EQ(row.DDate, 715);
  EXPECT_EQ(row.SYear, 2003);
  EXPECT_EQ(row.EYear, 9999);

  // A row without exactly five items stays empty and matches no date, not even its own.
  std::vector<THolidayList> list(2);
  SetHolidayRow(list[0], QStringLiteral("壊れた行,0,0101,1949"));
  SetHolidayRow(list[1], QStringLiteral("元旦,0,0101,1949,0,extra"));
  EXPECT_TRUE(list[0].DName.isEmpty());
  EXPECT_TRUE(FindHoliday(2, list, nk::EncodeDate(2021, 1, 1)).isEmpty());
  // The count limits the rows looked at.
  SetHolidayRow(list[1], QStringLiteral("元旦,0,0101,1949,0"));
  EXPECT_EQ(FindHoliday(2, list, nk::EncodeDate(2021, 1, 1)), QStringLiteral("元旦"));
  EXPECT_TRUE(FindHoliday(1, list, nk::EncodeDate(2021, 1, 1)).isEmpty());
  EXPECT_TRUE(FindHoliday(5, list, nk::EncodeDate(2021, 1, 2)).isEmpty());
}

TEST(ShiftToBusinessDay, SkipsWeekendsHolidaysAndBankClosingDays) {
  struct Case {
    int dir;
    int y, m, d;
    int ry, rm, rd;
  };
  const Case cases[] = {
      {0, 2021, 12, 31, 2022, 1, 4},  // year-end and new-year closing, weekend between
      {1, 2022, 1, 3, 2021, 12, 30},
      {1, 2024, 1, 1, 2023, 12, 29},
      {0, 2019, 4, 27, 2019, 5, 7},   // the ten days of 2019 around the enthronement
      {1, 2019, 5, 6, 2019, 4, 26},
      {0, 2019, 5, 6, 2019, 5, 7},    // substitute holiday
      {0, 2021, 5, 3, 2021, 5, 6},
      {0, 2021, 5, 6, 2021, 5, 6},    // already a business day
      {1, 2021, 5, 6, 2021, 5, 6},
      {0, 2015, 9, 19, 2015, 9, 24},  // Saturday to Thursday: Sunday, holiday, in-between day, equinox
      {1, 2020, 2, 24, 2020, 2, 21},
      {2, 2021, 12, 31, 2021, 12, 31},  // any other direction leaves the date alone
      {-1, 2022, 1, 1, 2022, 1, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShiftToBusinessDay(c.dir, nk::EncodeDate(c.y, c.m, c.d)), nk::EncodeDate(c.ry, c.rm, c.rd))
        << c.dir << " " << c.y << "-" << c.m << "-" << c.d;
  // No date stays no date.
  EXPECT_EQ(ShiftToBusinessDay(0, 0), 0);
  EXPECT_EQ(ShiftToBusinessDay(1, 0), 0);
}

}  // namespace
