#include "data/LineOrders.h"

namespace nk {

QString DayFullMessage(const QString& date) {
  return date + QStringLiteral(" のデータはこれ以上登録できません。\r1日に登録できるデータは9,999件までです。"
                               "別の日付を指定してください。");
}

QString MonthFullMessage(const QString& month) {
  return month + QStringLiteral(" の予算データはこれ以上登録できません。\r1か月に登録できる予算データは9,999件までです。"
                                "別の年月を指定してください。");
}

}  // namespace nk
