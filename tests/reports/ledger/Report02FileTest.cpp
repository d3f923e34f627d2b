// The account detail report's file in its four formats, read back by LibreOffice (the
// independent reader): each account's heading, its lines with their memos, and its total row
// whose amounts equal the booked lines' sums; the headless writer picks the format by the name.
#include <QDir>
#include <QFile>
#include <QProcess>

#include "common/LibreOffice.h"
#include "data/CatalogueNames.h"
#include "print/ExportWriter.h"
#include "reports/ledger/Report02File.h"
#include "tests/reports/ledger/Report02Fixture.h"

using namespace nk;
using namespace nk::repo;

namespace nktest {
namespace {

class Report02FileTest : public Report02Test {
 protected:
  // The report written as the window's file button writes it, in Type, copied to Name.
  QString Write(int type, const QString& name) {
    ReportFileType = type;
    EXPECT_TRUE(WriteReport02WorkFile(request_, work_, *module_, QStringLiteral("口座の明細"), true));
    const QString out = UserPath + name;
    QFile::remove(out);
    EXPECT_TRUE(QFile::copy(ReportWorkFile(), out));
    return out;
  }
  // LibreOffice's cells of the file, by format.
  QList<QStringList> Read(int type, const QString& file) {
    switch (type) {
      case rfSylk: {
        // LibreOffice reads SYLK texts in its locale's character set: converted by iconv first.
        const QString utf8 = file + QStringLiteral(".utf8.slk");
        QProcess iconv;
        iconv.setStandardOutputFile(utf8);
        iconv.start(QStringLiteral("iconv"), {"-f", "CP932", "-t", "UTF-8", file});
        EXPECT_TRUE(iconv.waitForFinished(30000));
        return RunLibreOffice(utf8);
      }
      case rfHtml: return RunLibreOffice(file, QStringLiteral("HTML (StarCalc)"));
      case rfCsv: return RunLibreOffice(file, QStringLiteral("Text - txt - csv (StarCalc)"), "44,34,64,1,,1041,true,false");
      default: return RunLibreOffice(file, QStringLiteral("Text - txt - csv (StarCalc)"), "9,34,64,1,,1041,true,false");
    }
  }
  static double Value(const QString& cell) { return QString(cell).remove(u',').toDouble(); }
  // The amounts of the row holding Text: its cells that read as numbers, in order.
  static QList<double> NumbersOfRow(const QList<QStringList>& rows, const QString& text) {
    for (const QStringList& r : rows) {
      if (!r.contains(text)) continue;
      QList<double> out;
      for (const QString& c : r) {
        bool ok = false;
        const double v = QString(c).remove(u',').toDouble(&ok);
        if (ok && !c.isEmpty()) out << v;
      }
      return out;
    }
    return {};
  }
  static bool HasCell(const QList<QStringList>& rows, const QString& text) {
    for (const QStringList& r : rows)
      if (r.contains(text)) return true;
    return false;
  }
};

TEST_F(Report02FileTest, LibreOfficeReadsTheAccountsInEveryFormat) {
  Make();
  struct Format {
    int type;
    const char* name;
  };
  for (const Format f : {Format{rfSylk, "detail.slk"}, Format{rfText, "detail.txt"}, Format{rfCsv, "detail.csv"},
                         Format{rfHtml, "detail.htm"}}) {
    SCOPED_TRACE(f.name);
    const QList<QStringList> rows = Read(f.type, Write(f.type, QString::fromLatin1(f.name)));
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_TRUE(HasCell(rows, QStringLiteral("口座の明細")));
    EXPECT_TRUE(HasCell(rows, GetAccName(kBank, 2))) << "the heading";
    EXPECT_TRUE(HasCell(rows, QStringLiteral("三月分給与")));
    EXPECT_TRUE(HasCell(rows, QStringLiteral("レストラン")));
    EXPECT_TRUE(HasCell(rows, QStringLiteral("入金額")));
    EXPECT_TRUE(HasCell(rows, QStringLiteral("減少額"))) << "the card's liability titles";
    for (const QString& code : {kBank, kCash, kCard}) {
      SCOPED_TRACE(code.toStdString());
      const QString name = GetAccName(code, 2) + QStringLiteral("の合計");
      const nk::WideSum opening = Sum(code, "2000/01/01", "2024/02/29") +
                                  (code == kBank ? Currency::FromInt(1000) : Currency());
      const nk::WideSum closing = opening + Sum(code, "2024/03/01", "2024/03/31");
      const double sign = code == kCard ? -1 : 1;
      const QList<double> expected = {Sum(code, "2024/03/01", "2024/03/31", +1).ToDouble(),
                                      -Sum(code, "2024/03/01", "2024/03/31", -1).ToDouble(), sign * closing.ToDouble()};
      QList<double> shown = NumbersOfRow(rows, name);
      // An empty amount cell (nothing in or out) is no number: put the zeros back by position.
      if (shown.size() < 3) {
        for (const QStringList& r : rows)
          if (r.contains(name)) {
            shown.clear();
            for (qsizetype i = r.size() - 1; i >= 0 && shown.size() < 3; --i) {
              if (r[i].isEmpty() && shown.isEmpty()) continue;
              shown.prepend(Value(r[i]));
            }
          }
      }
      EXPECT_EQ(shown, expected);
    }
  }
}

TEST_F(Report02FileTest, TheHeadlessWriterTakesTheFormatFromTheName) {
  Make();
  QString error;
  EXPECT_FALSE(WriteReport02File(request_, work_, UserPath + QStringLiteral("detail.pdf"), error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(QFile::exists(UserPath + QStringLiteral("detail.pdf")));
  ASSERT_TRUE(WriteReport02File(request_, work_, UserPath + QStringLiteral("detail.csv"), error))
      << error.toStdString();
  EXPECT_EQ(ReportFileType, rfCsv);
  QFile csv(UserPath + QStringLiteral("detail.csv"));
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  const QByteArray bytes = csv.readAll();
  EXPECT_TRUE(bytes.contains("\r\n"));
  EXPECT_TRUE(bytes.contains("300,000") || bytes.contains("\"300,000\"")) << bytes.left(400).toStdString();
}

}  // namespace
}  // namespace nktest
