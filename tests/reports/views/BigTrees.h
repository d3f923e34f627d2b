#pragma once
// Account and category lists of a large household data set: `folders` bank and card folders (or
// income and expense groups) of `perFolder` lines each under the usual section lines, with
// Japanese names, in the row format of the master lists.
#include <QStringList>

namespace nktest {

// Account rows: the total line, assets (folders of accounts), liabilities (one folder of cards).
inline QStringList BigAccountRows(int folders, int perFolder) {
  static const QStringList banks = {QStringLiteral("みずほ銀行"), QStringLiteral("三井住友銀行"), QStringLiteral("ゆうちょ銀行"),
                                    QStringLiteral("横浜信用金庫"), QStringLiteral("楽天証券")};
  QStringList rows{QStringLiteral("-00H900000\tアカウントの残高\t\t0H"), QStringLiteral("-11H900000\t資産アカウント\t\t1H")};
  int n = 1;
  for (int f = 0; f < folders; ++f) {
    rows << QStringLiteral("+21F%1\t%2 第%3支店\t\t1F")
                .arg(f + 1, 6, 10, QChar(u'0'))
                .arg(banks[f % banks.size()])
                .arg(f + 1);
    for (int k = 0; k < perFolder; ++k, ++n)
      rows << QStringLiteral(".31A%1\t%2口座%3\t\t12|JP|2020/01/01|0")
                  .arg(n, 6, 10, QChar(u'0'))
                  .arg(k % 2 == 0 ? QStringLiteral("普通預金") : QStringLiteral("定期預金"))
                  .arg(n)
                  .replace(u'|', u'\t');
  }
  rows << QStringLiteral("-12H900000\t負債アカウント\t\t2H") << QStringLiteral(".22A000001\tクレジットカード\t\t21");
  rows << QStringLiteral(".24N900000\t新しい計算ｱｶｳﾝﾄを作る...\t\t4N");
  return rows;
}

// Category rows: the actual-data line, income and expense sections with groups of lines.
inline QStringList BigCategoryRows(int groups, int perGroup) {
  static const QStringList names = {QStringLiteral("食費"), QStringLiteral("日用品"), QStringLiteral("交通費"),
                                    QStringLiteral("水道光熱費"), QStringLiteral("通信費"), QStringLiteral("教育費")};
  QStringList rows{QStringLiteral("-05H900000\tアクチュアルデータ\t\t5H"), QStringLiteral("-16H900000\t収　入\t\t6H"),
                   QStringLiteral(".26A000001\t給与\t\t6A"), QStringLiteral("-17H900000\t支　出\t\t7H")};
  int n = 2;
  for (int g = 0; g < groups; ++g) {
    rows << QStringLiteral("+27F%1\t%2\t\t7F").arg(g + 1, 6, 10, QChar(u'0')).arg(names[g % names.size()] + QString::number(g + 1));
    for (int k = 0; k < perGroup; ++k, ++n)
      rows << QStringLiteral(".37A%1\t%2の支払い%3\t\t7A").arg(n, 6, 10, QChar(u'0')).arg(names[g % names.size()]).arg(k + 1);
  }
  return rows;
}

}  // namespace nktest
