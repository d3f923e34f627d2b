// One table of bad lines, written in each import's own file form and read through each import
// window with real clicks: a long text, dates and amounts the readers would read only in part, a
// date before 1980 and a full-width amount. Every window shows the good lines and only them, and
// tells each line it left out with its reason; none stops the read.
#include <gtest/gtest.h>

#include <QPushButton>

#include <functional>

#include "controls/EditGrid.h"
#include "controls/FileGrid.h"
#include "exchange/ActImport.h"
#include "exchange/DownLoad.h"
#include "exchange/EdyLoad.h"
#include "invest/RateImport.h"
#include "platform/Cp932.h"
#include "store/DataLifecycle.h"
#include "store/TypeDef.h"
#include "tests/common/UserInput.h"
#include "tests/exchange/EdyFixture.h"

namespace {

using nktest::RunModal;
using nktest::UserClick;

// BeforeStart: kept, but before its account's start date (普通預金 starts on 2020/01/01).
// NoDay: a date whose day its month lacks ("02/30"), never moved to another day.
enum class Reason { Kept, Early, LooseDate, LooseAmount, BeforeStart, NoDay };

struct BadLine {
  const char* date;    // "yyyy/mm/dd" as the file writes it
  const char* amount;  // an expense
  QString text;        // memo or description
  Reason reason;       // what the imports that can write the line make of it
};

const QString kLong = QString(600, u'あ');

const BadLine kLines[] = {
    {"2025/03/10", "1200", QStringLiteral("昼食"), Reason::Kept},
    {"2025/03/11", "800", kLong, Reason::Kept},  // cut to what its cell and the memo hold
    {"0099/12/31", "100", QStringLiteral("百年"), Reason::Early},  // not 1999
    {"1979/12/31", "100", QStringLiteral("古い"), Reason::Early},
    {"2025/03/11x", "100", QStringLiteral("日付の後ろ"), Reason::LooseDate},
    {"2025/03/12", "10x", QStringLiteral("後ろの文字"), Reason::LooseAmount},
    {"2025/03/13", "1.5e2", QStringLiteral("指数"), Reason::Kept},  // 150: an exponent is the number's own
    {"2025/03/14", "1E3", QStringLiteral("指数大文字"), Reason::Kept},
    {"2025/03/15", "25e-1", QStringLiteral("負の指数"), Reason::Kept},
    {"2025/02/30", "100", QStringLiteral("ない日"), Reason::NoDay},
    {"2025/03/12", "5-", QStringLiteral("後ろの符号"), Reason::LooseAmount},
    {"2025/03/12", "1,2,3", QStringLiteral("区切り"), Reason::LooseAmount},
    {"2025/03/12", "1.2.3", QStringLiteral("小数点二つ"), Reason::LooseAmount},
    {"2025/03/12", "１２００", QStringLiteral("全角"), Reason::LooseAmount},
    {"2019/12/31", "500", QStringLiteral("開始日前"), Reason::BeforeStart},
    {"1899/12/29", "100", QStringLiteral("明治"), Reason::Early},  // a day before the date value 0
    {"2025/03/12", "－１２００", QStringLiteral("全角の符号"), Reason::LooseAmount},
    {"2025/03/12", "１，２００", QStringLiteral("全角の区切り"), Reason::LooseAmount},
};

// One import window: how it writes the table into a file (or reader script), how it is opened and
// read, the dates of the rows it then shows, and the words it tells each reason with.
struct ImportKind {
  const char* name;
  std::function<QByteArray(const std::vector<BadLine>&)> file;  // the file's bytes
  const char* fileName;
  std::function<QStringList()> read;  // opens the window, reads the file; the rows' dates shown
  const char* words[6];  // per Reason (Kept: none; BeforeStart: none where the line has no account)
  // What this import makes of a line (its file form cannot write some: a year, a text).
  std::function<Reason(const BadLine&)> verdict = [](const BadLine& l) { return l.reason; };
};

QString Date(const BadLine& l) { return QString::fromUtf8(l.date); }
QString Amount(const BadLine& l) { return QString::fromUtf8(l.amount); }

QByteArray CrLfAnsi(const QStringList& lines) { return nk::ToAnsi(lines.join(QStringLiteral("\r\n")) + "\r\n"); }

using BadLinesTest = nktest::ChosenFileTest;

TEST_F(BadLinesTest, EveryImportShowsTheGoodLinesAndTellsTheRest) {
  const auto ofxDate = [](const BadLine& l) { return Date(l).remove(u'/'); };  // "20250311x"
  const ImportKind kinds[] = {
      {"text import, journal",
       [](const std::vector<BadLine>& ls) {
         QStringList out;
         for (const BadLine& l : ls) out << Date(l) + "\t食費\t普通預金\t\t" + Amount(l) + "\t" + l.text;
         return CrLfAnsi(out);
       },
       "lines.txt",
       [] {
         TActImportForm form(nullptr, amActual);
         QStringList dates;
         RunModal(&form, {[&] { UserClick(form.OpenBtn); }, [&] { UserClick(form.NextBtn); },
                          [&] { dates = nktest::FilledCells(form.ImportGrid(), 1, 0); }});
         return dates;
       },
       {"", "1980年より前の日付", "日付の書き方が正しくない", "金額の書き方が正しくない", "", "日付が登録されていない"}},
      {"text import, budget",
       [](const std::vector<BadLine>& ls) {
         QStringList out;
         for (const BadLine& l : ls) out << Date(l).left(7) + "\t食費\t\t" + Amount(l) + "\t" + l.text;
         return CrLfAnsi(out);
       },
       "budget.txt",
       [] {
         TActImportForm form(nullptr, amBudget);
         QStringList dates;
         RunModal(&form, {[&] { UserClick(form.OpenBtn); }, [&] { UserClick(form.NextBtn); },
                          [&] { dates = nktest::FilledCells(form.ImportGrid(), 1, 0); }});
         return dates;
       },
       // A month before 1980 (of a year below 100 too) is refused as the line import refuses it.
       {"", "1980年より前の日付", "年月が登録されていない", "金額の書き方が正しくない"},
       [](const BadLine& l) {
         if (l.reason == Reason::NoDay) return Reason::Kept;  // written as "2025/02": a whole month
         if (QByteArray(l.date).endsWith("x")) return Reason::Kept;  // written as "2025/03": a whole month
         return l.reason;
       }},
      {"handheld data",
       [](const std::vector<BadLine>& ls) {
         QStringList out{"DATAVERSION=VER.4.0", "USERNAME=佐藤", "<ACTUAL START>"};
         for (const BadLine& l : ls) out << Date(l) + "\t食費\t普通預金\t0\t" + Amount(l) + "\t" + l.text;
         out << "<ACTUAL END>";
         return CrLfAnsi(out);
       },
       "palm.BTP",
       [] {
         ActualListType = 3;
         TDownLoadForm form(nullptr);
         QStringList dates;
         RunModal(&form, {[&] { UserClick(form.OpenBtn); }, [&] { dates = nktest::FilledCells(form.Grid(), 1, 0); }});
         return dates;
       },
       {"", "1980年より前の日付：3件", "日付の書き方が正しくない：1件", "金額の書き方が正しくない：7件",
        "アカウントの開始日より前の日付のデータがあります：1件\rこれらのデータはチェックを外してあるため",
        "日付が登録されていない：1件"}},
      {"OFX statement",
       [ofxDate](const std::vector<BadLine>& ls) {
         QString out = "OFXHEADER:100\r\nENCODING:UTF-8\r\n\r\n<OFX>\r\n<BANKACCTFROM>\r\n<BANKID>0001\r\n<ACCTID>555\r\n"
                       "</BANKACCTFROM>\r\n";
         for (const BadLine& l : ls)
           out += "<STMTTRN>\r\n<DTPOSTED>" + ofxDate(l) + "\r\n<TRNAMT>-" + Amount(l) + "\r\n<NAME>" + l.text +
                  "\r\n</STMTTRN>\r\n";
         return (out + "</OFX>\r\n").toUtf8();
       },
       "bank.OFX",
       [] {
         ActualListType = 4;
         TDownLoadForm form(nullptr);
         QStringList dates;
         RunModal(&form, {[&] { UserClick(form.OpenBtn); }, [&] { dates = nktest::FilledCells(form.Grid(), 1, 0); }});
         return dates;
       },
       {"", "1980年より前の日付：3件", "日付の書き方が正しくない：1件", "金額の書き方が正しくない：6件", "",
        "日付が登録されていない：1件"},
       // A comma groups digits in OFX wherever it stands ("123,45" is 12345, as other readers take it).
       [](const BadLine& l) { return QByteArray(l.amount) == "1,2,3" ? Reason::Kept : l.reason; }},
      {"AnserWeb statement",
       [](const std::vector<BadLine>& ls) {
         QStringList out;
         for (const BadLine& l : ls) {
           QStringList f(22);
           f[0] = "明細", f[6] = "銀行", f[12] = "出金";
           const QStringList ymd = Date(l).split(u'/');
           f[15] = ymd.value(1), f[16] = ymd.value(2), f[17] = "0", f[18] = "0";
           f[19] = Amount(l), f[21] = l.text;
           out << f.join(u'\t');
         }
         return CrLfAnsi(out);
       },
       "bank.API",
       [] {
         ActualListType = 4;
         TDownLoadForm form(nullptr);
         QStringList dates;
         RunModal(&form, {[&] { UserClick(form.OpenBtn); }, [&] { dates = nktest::FilledCells(form.Grid(), 1, 0); }});
         return dates;
       },
       // A day the month lacks is told with the dates written wrongly, as month 13 is.
       {"", "", "日付の書き方が正しくない：2件", "金額の書き方が正しくない：7件", "", "日付の書き方が正しくない：2件"},
       // The statement writes month and day only: no year to be early.
       [](const BadLine& l) { return l.reason == Reason::Early ? Reason::Kept : l.reason; }},
      {"Agurippa statement",
       [](const std::vector<BadLine>& ls) {
         QStringList out{"あぐりっぱ,1.0", "<START_CP_BANK_ORD>", "みずほ銀行,渋谷支店,1234567"};
         for (const BadLine& l : ls) out << Date(l) + "," + l.text + ",0,,\"" + Amount(l) + "\"";
         out << "<END_CP>";
         return CrLfAnsi(out);
       },
       "bank.AGR",
       [] {
         ActualListType = 5;
         TDownLoadForm form(nullptr);
         QStringList dates;
         RunModal(&form, {[&] { UserClick(form.OpenBtn); }, [&] { dates = nktest::FilledCells(form.Grid(), 1, 0); }});
         return dates;
       },
       {"", "1980年より前の日付：3件", "日付の書き方が正しくない：1件", "金額の書き方が正しくない：7件", "",
        "日付が登録されていない：1件"}},
      {"Edy history", nullptr, nullptr,
       [] {
         TEdyLoadForm form(nullptr);
         QStringList dates;
         RunModal(&form, {[&] { UserClick(form.OpenBtn); }, [&] { dates = nktest::FilledCells(form.EdyGrid(), 0, 1); }});
         return dates;
       },
       {"", "1980年より前の日付：3件", "日付の書き方が正しくない：1件", "金額の書き方が正しくない：7件", "",
        "日付が登録されていない：1件"}},
      {"currency rate import",
       [](const std::vector<BadLine>& ls) {
         QStringList out;
         for (const BadLine& l : ls) out << Date(l) + "\t" + Amount(l);
         return CrLfAnsi(out);
       },
       "rates.txt",
       [] {
         TRateImportForm form(nullptr);
         form.RateType = rtMType;
         QStringList dates;
         RunModal(&form, {[&] { UserClick(form.OpenBtn); }, [&] { dates = nktest::FilledCells(form.RateFrame->Grid, 1, 0); }});
         return dates;
       },
       // A day the month lacks is counted with the dates written wrongly, not asked about alone.
       {"", "1980年より前の日付：3件", "日付の書き方が正しくない：2件", "通貨レートの書き方が正しくない：7件", "",
        "日付の書き方が正しくない：2件"}},
      {"brand price import",
       [](const std::vector<BadLine>& ls) {
         QStringList out;
         for (const BadLine& l : ls) out << Date(l) + ",\"" + Amount(l) + "\"";
         return CrLfAnsi(out);
       },
       "prices.csv",
       [] {
         TRateImportForm form(nullptr);
         form.RateType = rtBrand;
         QStringList dates;
         RunModal(&form, {[&] { UserClick(form.OpenBtn); }, [&] { dates = nktest::FilledCells(form.RateFrame->Grid, 1, 0); }});
         return dates;
       },
       {"", "1980年より前の日付：3件", "日付の書き方が正しくない：2件", "相場価格の書き方が正しくない：7件", "",
        "日付の書き方が正しくない：2件"}},
  };
  const std::vector<BadLine> lines(std::begin(kLines), std::end(kLines));
  int n = 0;
  for (const ImportKind& k : kinds) {
    SCOPED_TRACE(k.name);
    ++n;
    if (k.file) {
      chosen_ = nktest::MakeScratchSubdir(QStringLiteral("bad-lines-%1").arg(n)) + "/" + k.fileName;
      ASSERT_TRUE(nktest::WriteAllBytes(chosen_, k.file(lines)));
    } else {
      QStringList history;
      for (const BadLine& l : lines) history << Date(l) + "\t" + l.text + "\t0\t" + Amount(l);
      Script({"1 0 1 " + History(QStringLiteral("bad-lines-%1").arg(n), history)});
    }
    QStringList told;
    nktest::ScopedMessageResponder answers([&](const nk::MessageRecord& m) {
      told << m.text;
      return m.type == mtConfirmation ? mrYes : mrOk;
    });
    const QStringList shown = k.read();
    const QString all = told.join(u'\n');

    QStringList kept;
    for (const BadLine& l : lines) {
      const Reason r = k.verdict(l);
      if (r == Reason::Kept || r == Reason::BeforeStart) kept << Date(l);
      const QString words = r == Reason::Kept ? QString() : QString::fromUtf8(k.words[static_cast<int>(r)]);
      if (words.isEmpty()) continue;
      EXPECT_TRUE(all.contains(words)) << Date(l).toStdString() << " " << Amount(l).toStdString() << ": "
                                       << words.toStdString() << " not in " << all.toStdString();
    }
    // The budget import shows months; AnserWeb writes this or last year's dates.
    QStringList shownDays;
    for (const QString& d : shown) shownDays << d.right(d.size() == 7 ? 2 : 5);
    QStringList keptDays;
    for (const QString& d : kept) keptDays << (QByteArray(k.name).contains("budget") ? d.mid(5, 2) : d.right(5));
    EXPECT_EQ(shownDays, keptDays) << all.toStdString();
  }
}

}  // namespace
