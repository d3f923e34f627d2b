// The OFX fixtures of tests/fixtures/ofx read by ReadOfxFile and by Debian's ofxdump (libofx):
// the same transactions with the same dates, amounts and names. ofxdump keeps a Shift_JIS
// file's bytes as they are (so its output is decoded here as CP932) and drops a TAB and
// double quotes inside a name, so names are compared without blanks and quotes; the exact texts
// are checked by the table below.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>

#include "exchange/ActImportRows.h"
#include "exchange/DLFile.h"
#include "exchange/OfxFile.h"
#include "platform/Cp932.h"
#include "store/TypeDef.h"
#include "tests/common/TestSupport.h"
#include "tests/common/TextPrinters.h"

namespace {

struct Transaction {
  QString date;      // yyyy/mm/dd
  Currency amount;   // signed
  QString name;      // name, else memo
};

QString OfxMonthNumber(const QString& abbrev) {
  static const QStringList months{"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  return QStringLiteral("%1").arg(months.indexOf(abbrev) + 1, 2, 10, QLatin1Char('0'));
}

std::vector<Transaction> OfxDump(const QString& path, bool shiftJis) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("TZ", "UTC");
  p.setProcessEnvironment(env);
  p.start("ofxdump", {path});
  EXPECT_TRUE(p.waitForFinished(30000)) << "ofxdump (Debian package ofx) must be installed";
  std::vector<Transaction> out;
  Transaction* t = nullptr;
  QString memo;
  const auto finish = [&] {
    if (t != nullptr && t->name.isEmpty()) t->name = memo;
  };
  static const QRegularExpression date(QStringLiteral("Date posted: \\w+ (\\w+) +(\\d+) [\\d:]+ (\\d+)"));
  for (const QByteArray& raw : p.readAllStandardOutput().split('\n')) {
    const QString line = shiftJis ? nk::FromAnsi(raw) : QString::fromUtf8(raw);
    if (line.startsWith(QLatin1String("ofx_proc_transaction"))) {
      finish();
      out.push_back({});
      t = &out.back();
      memo.clear();
      continue;
    }
    if (t == nullptr) continue;
    const QString text = line.trimmed();
    const QRegularExpressionMatch m = date.match(text);
    if (m.hasMatch())
      t->date = m.captured(3) + "/" + OfxMonthNumber(m.captured(1)) + "/" + QStringLiteral("%1").arg(m.captured(2).toInt(), 2, 10, QLatin1Char('0'));
    else if (text.startsWith(QLatin1String("Total money amount:")))
      t->amount = nk::ImportAmount(text.mid(19));
    else if (text.startsWith(QLatin1String("Name of payee or transaction description:")))
      t->name = text.mid(42).trimmed();
    else if (text.startsWith(QLatin1String("Extra transaction information (memo):")))
      memo = text.mid(38).trimmed();
  }
  finish();
  return out;
}

QString Loose(QString s) { return s.remove(QRegularExpression(QStringLiteral("[\\s\"]"))); }

TEST(OfxOracle, FixturesAgreeWithOfxdump) {
  UserPath = nktest::MakeScratchSubdir(QStringLiteral("ofx_user")) + "/";
  ResourcePath = QStringLiteral(NK_SOURCE_DIR "/resources/Resource/");
  QDir().mkpath(UserPath + "Temp");
  struct Fixture {
    const char* file;
    bool shiftJis;
    QStringList lines;  // DLFile.TXT, "|" for TAB
  } fixtures[] = {
      {"bank_sgml.ofx", false,
       {"2024/04/01|給与　ＯＲＶＩＫ|三菱ＵＦＪ銀行(1234567)|250000|0||12",
        "2024/04/02|電気料金 & ガス|三菱ＵＦＪ銀行(1234567)|0|1234.5||12",
        "2024/04/03|利息&受取|三菱ＵＦＪ銀行(1234567)|12345|0||12",    // "123,45": the comma groups
        "2024/04/04|ATM 引出|三菱ＵＦＪ銀行(1234567)|0|3000||12"}},     // no NAME: the memo
      {"card_xml.ofx", true,
       {"2024/05/10|スーパー マルエツ|( , 4980-XXXX-1234)|0|5480||21",  // TAB in NAME: a blank
        "2024/05/12|書店 <文庫>|( , 4980-XXXX-1234)|0|1080||21",
        "2024/05/15|返品 \"ローソン\"|( , 4980-XXXX-1234)|300.5|0||21"}},
  };
  for (const Fixture& f : fixtures) {
    const QString path = nktest::FixturePath(QStringLiteral("ofx/") + f.file);
    const int written = ReadOfxFile(path);
    QStringList lines;
    for (QString l : nk::ReadDLFileLines()) lines << l.replace(u'\t', u'|');
    EXPECT_EQ(written, f.lines.size()) << f.file;
    EXPECT_EQ(lines, f.lines) << f.file;

    // ofxdump's transactions with an amount, in order, against the lines.
    std::vector<Transaction> dumped;
    for (const Transaction& t : OfxDump(path, f.shiftJis))
      if (!t.amount.IsZero()) dumped.push_back(t);
    ASSERT_EQ(dumped.size(), static_cast<size_t>(lines.size())) << f.file;
    for (size_t i = 0; i < dumped.size(); ++i) {
      const QStringList fields = nk::ReadDLFileLines()[static_cast<int>(i)].split(u'\t');
      const Transaction& t = dumped[i];
      EXPECT_EQ(fields[0], t.date) << f.file << " " << i;
      const Currency deposit = nk::ImportAmount(fields[3]), withdrawal = nk::ImportAmount(fields[4]);
      // ofxdump reads a comma in an amount as a decimal point; amounts here skip commas as every
      // number the program reads does, so "123,45" is 12,345 yen and not compared with it.
      const bool commaAmount = f.file == QLatin1String("bank_sgml.ofx") && i == 2;
      EXPECT_EQ((deposit.IsZero() ? -withdrawal : deposit).raw, commaAmount ? 123450000 : t.amount.raw) << f.file << " " << i;
      if (commaAmount) {
        EXPECT_EQ(t.amount.raw, 1234500) << "ofxdump's reading of \"123,45\"";
      }
      EXPECT_EQ(Loose(fields[1]), Loose(t.name)) << f.file << " " << i;
    }
  }
}

}  // namespace
