// The account detail report in yen over a dollar account with a line of ten trillion dollars at
// 150 yen (1,500 trillion yen, past what an amount holds) and a later one of -9,999,999,000,000
// dollars: each line's value goes into the running balance whole, so the balance after the second
// reads its true figure; the two lines' own yen cells show the marks, never the range's end, on
// the page, in the window and in the file's four formats. The balance after the first line lies
// past the range itself: it shows the marks too.
#include <QFile>

#include "platform/AmountFit.h"
#include "platform/Cp932.h"
#include "print/ExportWriter.h"
#include "reports/frame/PagePlacement.h"
#include "reports/ledger/Report02.h"
#include "reports/ledger/Report02File.h"
#include "tests/common/UserInput.h"
#include "tests/reports/ledger/Report02Fixture.h"

using namespace nk;
using namespace nk::repo;

namespace nktest {
namespace {

constexpr int64_t kT = 1000000000000;
const QString kDollar = QStringLiteral("1A000002");

class Report02WideLineTest : public Report02Test {
 protected:
  void SetUp() override {
    Report02Test::SetUp();
    request_.Order1 = 1;  // every amount in yen
    request_.Bounds = {0, 0, 1280, 1000};
  }
  void BookMore() override {
    Store(Line(QStringLiteral("2024/03/25"), kDollar, QStringLiteral("6A000001"), 10 * kT));
    Store(Line(QStringLiteral("2024/03/26"), kDollar, QStringLiteral("7A000001"), -(10 * kT - 1000000)));
  }
  // Every row of the dollar account's pages, in order.
  std::vector<TReport02Row> Rows() {
    QStringList list;
    MakePageList(work_.KeyList, list, 40, true);
    std::vector<TReport02Row> rows;
    for (const QString& entry : list) {
      QChar kind;
      for (TReport02Row& r : MakeReport02Page(*module_, index_, work_.KeyList, entry, 40, true, kind))
        if (r.KeyNo == kDollar && !r.ActNo.isEmpty()) rows.push_back(std::move(r));
    }
    return rows;
  }
};

TEST_F(Report02WideLineTest, ALineWorthMoreThanTheRangeInYenLeavesTheBalanceAfterItTrue) {
  Make({Key(kDollar, QStringLiteral("ドル預金"))});
  // The window, opened first: the cells of the rows its page shows are checked below.
  QStringList drawn;
  ASSERT_TRUE(RunOnModal([this] { ShowReport02(request_, work_); },
                         {[&](QWidget* w) {
                            auto* form = qobject_cast<TReport02Form*>(w);
                            ASSERT_NE(form, nullptr);
                            for (const TReport02Row& r : form->ValueList) {
                              const TReport02Cells c = Report02EntryCells(request_, r, QString());
                              drawn << c.in << c.out << c.balance;
                            }
                            if (const QString dir = qEnvironmentVariable("NK_SCREENSHOT_DIR"); !dir.isEmpty())
                              w->grab().save(dir + QStringLiteral("/report02_wide_line.png"));
                            UserKey(w, Qt::Key_Escape);
                          }}));

  const std::vector<TReport02Row> rows = Rows();
  // The rows of the two lines and the row before the first.
  int first = -1;
  for (int i = 0; i < int(rows.size()); ++i)
    if (first < 0 && rows[size_t(i)].ActData.JDate == u"2024/03/25" && !rows[size_t(i)].ActNo.startsWith(u"SYS")) first = i;
  ASSERT_GT(first, 0);
  ASSERT_LT(first + 1, int(rows.size()));
  const TReport02Row &before = rows[size_t(first - 1)], &big = rows[size_t(first)], &back = rows[size_t(first + 1)];
  EXPECT_EQ(back.ActData.JDate, QStringLiteral("2024/03/26"));
  // $1,000,000 left at 150 yen.
  const Currency expected = (before.Carry + Currency::FromInt(150000000)).Within();
  EXPECT_EQ(back.Carry, expected);
  const TReport02Cells bigCells = Report02EntryCells(request_, big, QString());
  const TReport02Cells backCells = Report02EntryCells(request_, back, QString());
  EXPECT_EQ(bigCells.in, AmountOverflowText());
  EXPECT_EQ(backCells.out, AmountOverflowText());
  // The balance after the first line passed the range: the marks, never the range's end.
  EXPECT_EQ(bigCells.balance, AmountOverflowText());
  const QString balance = FormatValueZero(QString(), 0, 0, expected.ToExtended(), QStringLiteral("n"), QString());
  EXPECT_EQ(backCells.balance, balance);
  // The window's page shows the same.
  EXPECT_TRUE(drawn.contains(balance)) << drawn.join(u'|').toStdString();
  EXPECT_TRUE(drawn.contains(AmountOverflowText())) << drawn.join(u'|').toStdString();

  // And so do the file's formats.
  for (const int type : {rfText, rfCsv, rfHtml, rfSylk}) {
    SCOPED_TRACE(type);
    ReportFileType = type;
    ASSERT_TRUE(WriteReport02WorkFile(request_, work_, *module_, QStringLiteral("口座の明細"), true));
    QFile f(ReportWorkFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const QString text = bytes.startsWith("\xFF\xFE")
                             ? QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2)
                             : nk::FromAnsi(bytes.constData(), bytes.size());
    // SYLK keeps its figures plain, the formats of text their grouping.
    const QString figure = type == rfSylk ? nk::CurrencyText(expected) : balance;
    EXPECT_TRUE(text.contains(figure)) << text.toStdString();
    EXPECT_TRUE(text.contains(AmountOverflowText())) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("922,337,203,685,47")) || text.contains(QStringLiteral("922337203685477")))
        << text.toStdString();
  }
}

}  // namespace
}  // namespace nktest
