#pragma once
// The composition graphs' fixture: the trend graphs' data set with eleven more asset accounts
// (1A000031 .. 1A000041, no opening balance) and four more expense categories (7A000011 ..
// 7A000014), untouched by the trend lines, so each test's own lines give its figures alone.
// Owner() names the series whose fill a pixel carries, from the gradient's own colour rule.
#include <QImage>

#include "graphs/GCommon.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"
#include "tests/graphs/TrendFixture.h"

namespace nktest {

inline const QStringList kShareAccounts = {
    QStringLiteral("普通預金Ａ"), QStringLiteral("定期預金"), QStringLiteral("財布"),   QStringLiteral("貯蓄口座"),
    QStringLiteral("外貨預金"),   QStringLiteral("証券口座"), QStringLiteral("電子マネー"), QStringLiteral("年金口座"),
    QStringLiteral("積立口座"),   QStringLiteral("予備口座"), QStringLiteral("子供口座")};
inline const QStringList kShareCategories = {QStringLiteral("住居費"), QStringLiteral("水道光熱費"),
                                             QStringLiteral("通信費"), QStringLiteral("保険料")};

class ShareTest : public TrendTest {
 protected:
  void SetUp() override {
    TrendTest::SetUp();
    QStringList accounts;
    for (int i = 0; i < AccountList->Count(); ++i) accounts << AccountList->Strings(i);
    const int a = RowAfter(accounts, QStringLiteral("1A000021"));
    for (int i = 0; i < kShareAccounts.size(); ++i)
      accounts.insert(a + i, QStringLiteral(".21A%1\t%2\t\t12\tJP\t2024/01/01\t0").arg(31 + i, 6, 10, QLatin1Char('0')).arg(kShareAccounts[i]));
    AccountList->Assign(accounts);
    QStringList categories;
    for (int i = 0; i < CategoryList->Count(); ++i) categories << CategoryList->Strings(i);
    const int c = RowAfter(categories, QStringLiteral("7A000004"));
    for (int i = 0; i < kShareCategories.size(); ++i)
      categories.insert(c + i, QStringLiteral(".27A%1\t%2\t\t7A").arg(11 + i, 6, 10, QLatin1Char('0')).arg(kShareCategories[i]));
    CategoryList->Assign(categories);
    WriteSettings({});
  }

  // The index after the row of code.
  static int RowAfter(const QStringList& rows, const QString& code) {
    for (int i = 0; i < rows.size(); ++i)
      if (rows[i].contains(code)) return i + 1;
    ADD_FAILURE() << code.toStdString();
    return 0;
  }

  static QString Acc(int i) { return QStringLiteral("1A%1").arg(31 + i, 6, 10, QLatin1Char('0')); }
  static QString Cat(int i) { return QStringLiteral("7A%1").arg(11 + i, 6, 10, QLatin1Char('0')); }
  // A request key with the account's or category's own name.
  static QStringList AccKey(int i) { return {Acc(i), kShareAccounts[i], Acc(i)}; }
  static QStringList CatKey(int i) { return {Cat(i), kShareCategories[i], Cat(i)}; }

  // Lines moving account i by amount on date (against the salary category), then the viewer.
  void Balances(const QString& date, const std::vector<double>& amounts) {
    for (size_t i = 0; i < amounts.size(); ++i)
      if (amounts[i] != 0) Store(Line(date, Acc(static_cast<int>(i)), QStringLiteral("6A000001"), amounts[i]));
    engine_->ViewerMake(false);
  }
  // Spending on category i (negative journal amounts; a refund positive).
  void Spend(const QString& date, const std::vector<double>& amounts) {
    for (size_t i = 0; i < amounts.size(); ++i)
      if (amounts[i] != 0) Store(Line(date, QStringLiteral("1A000001"), Cat(static_cast<int>(i)), -amounts[i]));
    engine_->ViewerMake(false);
  }

  // The series (0 .. 9) whose gradient fill or outline the pixel shows, or -1.
  static int Owner(const QImage& image, int x, int y) {
    const QRgb p = image.pixel(x, y) & 0xFFFFFF;
    for (int s = 0; s < 8; ++s)
      for (int d = -48; d <= 0; ++d) {
        const auto k = static_cast<int8_t>(d);
        if ((nk::ToQColor(ShiftColor(GraphColors[s], k, k, k)).rgb() & 0xFFFFFF) == p) return s;
      }
    return -1;
  }
};

}  // namespace nktest
