#pragma once
// The bar graphs' fixture: the trend graphs' quarter (April to June 2024) with budgets, a refund
// that turns one category's actual amount negative, and the sums the tests work out themselves
// from the same lines.
//
//   lines   04/10 給与 +250,000; 04/08 交通費 -1,500; 05/15 食費 -30,000; 06/20 交通費 -12,000;
//           05/10 日用品 -8,000 (card); 05/25 雑費 +3,000 (a refund)
//   budgets 給与 200,000 in April; 食費 -20,000 in April and in May; 雑費 -1,000 in June
#include <QString>

#include <vector>

#include "graphs/Graph05.h"
#include "graphs/SeriesTable.h"
#include "tests/graphs/TrendFixture.h"

namespace nktest {

struct FixtureLine {
  const char* date;
  const char* cat;
  double amount;
};
// The trend fixture's lines and the refund, as stored.
inline const std::vector<FixtureLine>& BarLines() {
  static const std::vector<FixtureLine> lines = {
      {"2024/04/10", "6A000001", 250000}, {"2024/04/08", "7A000002", -1500}, {"2024/05/15", "7A000001", -30000},
      {"2024/06/20", "7A000002", -12000}, {"2024/05/10", "7A000003", -8000}, {"2024/05/25", "7A000004", 3000},
  };
  return lines;
}
struct FixtureBudget {
  const char* month;
  const char* cat;
  double amount;
};
inline const std::vector<FixtureBudget>& BarBudgets() {
  static const std::vector<FixtureBudget> budgets = {
      {"2024/04", "6A000001", 200000}, {"2024/04", "7A000001", -20000},
      {"2024/05", "7A000001", -20000}, {"2024/06", "7A000004", -1000}};
  return budgets;
}

class BarTest : public TrendTest {
 protected:
  void SetUp() override {
    TrendTest::SetUp();
    Store(Line(QStringLiteral("2024/05/25"), QStringLiteral("1A000001"), QStringLiteral("7A000004"), 3000));
    for (const FixtureBudget& b : BarBudgets())
      Budget(QString::fromLatin1(b.month), QString::fromLatin1(b.cat), b.amount);
    engine_->ViewerMake(false);
  }
  // A category's actual amount over from .. to ("yyyy/mm/dd"), expenses turned positive, as the
  // graph compares sizes.
  static double ActualOf(const char* cat, const char* from, const char* to) {
    double s = 0;
    for (const FixtureLine& l : BarLines())
      if (QString::fromLatin1(l.cat) == QString::fromLatin1(cat) && QString::fromLatin1(l.date) >= QString::fromLatin1(from) &&
          QString::fromLatin1(l.date) <= QString::fromLatin1(to))
        s += l.amount;
    return cat[0] == '7' ? -s : s;
  }
  static double BudgetOf(const char* cat, const char* fromMonth, const char* toMonth) {
    double s = 0;
    for (const FixtureBudget& b : BarBudgets())
      if (QString::fromLatin1(b.cat) == QString::fromLatin1(cat) && QString::fromLatin1(b.month) >= QString::fromLatin1(fromMonth) &&
          QString::fromLatin1(b.month) <= QString::fromLatin1(toMonth))
        s += b.amount;
    return cat[0] == '7' ? -s : s;
  }
  // A loan paid once a month from April to June, for the loan graph.
  void LoanPayments() {
    ASSERT_TRUE(nk::WriteAccInfo(QStringLiteral("2A000008"), QStringLiteral("2020/03/01\t30000000\t00000123")));
    nk::OpenedTable open(*engine_->ActualTable, 2);
    int n = 1;
    for (const char* date : {"2024/04/27", "2024/05/27", "2024/06/27"}) {
      engine_->LoanActualWrite(QStringLiteral("00000123%1").arg(n++, 4, 10, QLatin1Char('0')),
                               Line(QString::fromLatin1(date), QStringLiteral("2A000008"), QStringLiteral("1A000001"), 80000,
                                    QStringLiteral("2000000"), -80000));
      engine_->LoanActualWrite(QStringLiteral("00000123%1").arg(n++, 4, 10, QLatin1Char('0')),
                               Line(QString::fromLatin1(date), QStringLiteral("2A000008"), QStringLiteral("7A000004"), -21000,
                                    QStringLiteral("3000000")));
    }
  }

  // x of an amount on the form's plot, from the axis ends the form chose.
  static int X(const nkgrf::TGraphForm& f, double v, int reduce = 0) {
    const TRect& g = f.PlotRect();
    const double max = f.AxisMax().ToDouble(), min = f.AxisMin().ToDouble();
    return g.Left + static_cast<int>(std::lrint((g.Width() - reduce) / (max - min) * (v - min)));
  }
  // The page drawn into an image of the size given.
  static QImage Picture(nkgrf::TGraphForm& f, QSize size = QSize(800, 500)) {
    return PaintBoxPicture(f, size);
  }
  // Category rows of one or two groups for paging: `income` income rows, then `expense` expense
  // rows, with their headers; the amounts n and 2n.
  void SyntheticRows(int income, int expense) {
    work_.ClearKeyLines(2);
    const auto add = [this](QChar group, int n) {
      if (n == 0) return;
      work_.AddKeyLine(request_.Kind, QStringLiteral("%1H900000\t%2").arg(group).arg(group == u'6' ? u"収  入" : u"支  出"), {});
      for (int i = 0; i < n; ++i)
        work_.AddKeyLine(request_.Kind, QStringLiteral("%1A%2\t分類%3\t%1A%2")
                              .arg(group)
                              .arg(i + 1, 6, 10, QLatin1Char('0'))
                              .arg(QString(group) + QString::number(i + 1)),
                          {Currency::FromInt((i + 1) * 1000), Currency::FromInt((i + 1) * 2000)});
    };
    add(u'6', income);
    add(u'7', expense);
  }
};

}  // namespace nktest
