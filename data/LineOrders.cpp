/*
 * Builds the Japanese texts for a full day, a rebuild held back by full days and a full month; the
 * 9,999 limit is written out in each text, so changing kLinesPerOrderSpan means editing them too.
 */
#include "data/LineOrders.h"

namespace nk {

QString DayFullMessage(const QString& date) {
  return date + QStringLiteral(" のデータはこれ以上登録できません。\r1日に登録できるデータは9,999件までです。"
                               "別の日付を指定してください。");
}

QString RebuildDayFullMessage(const QStringList& items) {
  return QStringLiteral("次の日のデータは9,999件に達しているため、明細を書き直せませんでした"
                        "（元の明細のまま残しています）。\r\r") +
         items.join(u'\r') +
         QStringLiteral("\r\rその日の明細を別の日付に移してから、もう一度データの再構築を実行してください。");
}

QString MonthFullMessage(const QString& month) {
  return month + QStringLiteral(" の予算データはこれ以上登録できません。\r1か月に登録できる予算データは9,999件までです。"
                                "別の年月を指定してください。");
}

}  // namespace nk
