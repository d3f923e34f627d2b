#pragma once
// The settings of the year and month the start form offers, for the viewers' tables at the ends
// of the days held: every first day of the month (1 to 30, 31 the month's last day), each with
// the month named after the one it starts in and (from the 2nd) the next; every first month of
// the year comes round among them, and the days that February and the short months lack meet the
// months round them.
#include <string>
#include <vector>

namespace nktest {

struct YearMonthSetting {
  int startMonth;
  int startDay;
  bool namedNext;
  std::string Name() const {
    return "years from month " + std::to_string(startMonth) + ", months from day " + std::to_string(startDay) +
           (namedNext ? ", named after the next month" : "");
  }
};

inline std::vector<YearMonthSetting> YearMonthSettings() {
  std::vector<YearMonthSetting> list;
  for (int day = 1; day <= 31; ++day)
    for (bool next : {false, true}) {
      if (day == 1 && next) continue;  // offered only from the 2nd
      const int turning = (day * 5 + (next ? 7 : 0)) % 12 + 1;
      if (day >= 29) {
        for (int month : {2, 3, turning == 2 || turning == 3 ? 12 : turning}) list.push_back({month, day, next});
      } else {
        list.push_back({turning, day, next});
      }
    }
  return list;
}

}  // namespace nktest
