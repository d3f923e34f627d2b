// A NUL byte inside a line of an imported file, read and stored through each import window with
// real clicks: inside a date or an amount it refuses the line with the reason the import gives a
// date or amount written wrongly (taken out, it would join the digits on either side into another
// date or amount: "1\0200" is not 1,200 yen); inside a memo it is taken out of the stored memo
// and the closing note counts the line.
#include <gtest/gtest.h>

#include <QPushButton>

#include <functional>

#include "controls/FileGrid.h"
#include "exchange/ActImport.h"
#include "exchange/ConvertName.h"
#include "exchange/DownLoad.h"
#include "exchange/ExchangeCalls.h"
#include "platform/Cp932.h"
#include "store/CommonIni.h"
#include "store/DataLifecycle.h"
#include "store/TypeDef.h"
#include "tests/common/UserInput.h"
#include "tests/exchange/ImportRegisterFixture.h"
#include "tests/exchange/StoreRun.h"
#include "tests/exchange/WindowGrab.h"

namespace {

// The four lines every file holds, in its own form: a good one, a NUL inside the amount, inside
// the date, inside the memo.
struct NulLine {
  QByteArray date, amount, memo;
};
const QByteArray kNul("\0", 1);
const NulLine kLines[] = {
    {"2025/05/03", "1200", "昼食"},
    {"2025/05/04", "1" + kNul + "200", "弁当"},
    {"2025/05/0" + kNul + "5", "700", "夕食"},
    {"2025/05/06", "300", "前" + kNul + "後"},
};

// One import: its file made of the lines (the texts UTF-8, turned into the file's code page), the
// file's name, the window opened, read and stored with clicks (the texts shown on the way), and
// the words it refuses a date and an amount with. The statements' lines are deposits: a line
// without a category goes under the income category the window makes.
struct Kind {
  const char* name;
  std::function<QByteArray(const NulLine&)> line;
  QByteArray head, tail;
  const char* fileName;
  bool utf8;  // the file's texts stay UTF-8 (else Shift_JIS)
  std::function<nktest::StoreRun()> run;
  const char* dateWords;
  const char* amountWords;
};

QByteArray Ansi(const QByteArray& utf8WithNuls) {
  QList<QByteArray> parts = utf8WithNuls.split('\0');
  for (QByteArray& part : parts) part = nk::ToAnsi(QString::fromUtf8(part));
  return parts.join('\0');
}

nktest::StoreRun RunDownLoad(int ListType) {
  ActualListType = ListType;
  TDownLoadForm form(nullptr);
  nktest::StoreRun run;
  nktest::ScopedMessageResponder answers([&](const nk::MessageRecord& m) {
    run.messages << m.text;
    return m.type == mtConfirmation ? mrYes : mrOk;
  });
  run.result = nktest::RunModal(&form, {[&] { nktest::UserClick(form.OpenBtn); },
                                        [&] { nktest::GrabWindow(&form, QStringLiteral("nul_%1").arg(ListType)); },
                                        [&] { nktest::UserClick(form.AccessBtn); }});
  return run;
}

class NulBytesTest : public nktest::ImportRegisterTest {
 protected:
  void SetUp() override {
    ImportRegisterTest::SetUp();
    WriteIniList(nk::WorkSettingsFile(), kConvertAccSection,
                 QStringList{"みずほ銀行(555)\t1A000001", "みずほ銀行 本店(1234567)\t1A000001"}, 0);
    WriteIniList(nk::WorkSettingsFile(), kConvertCatSection, QStringList{"店\t7A000001"}, 0);
  }
  // The dates and memos of the register's stored lines ("date|memo").
  QStringList Stored() {
    QStringList lines;
    for (int r = 1; r + 1 < register_->RowCount(); r += 2)
      if (!register_->Cells(1, r).isEmpty())
        lines << register_->Cells(1, r) + "|" + register_->Cells(2, r + 1).section(u';', 1);
    return lines;
  }
};

TEST_F(NulBytesTest, ANulRefusesADateOrAnAmountAndLeavesAMemoWithAWord) {
  const auto textLine = [](char sep) {
    return [sep](const NulLine& l) { return l.date + sep + "食費" + sep + "普通預金" + sep + sep + l.amount + sep + l.memo; };
  };
  const auto textRun = [] {
    TActImportForm form(nullptr, amActual);
    return nktest::ClickThrough(&form, {form.OpenBtn, form.NextBtn, form.AccessBtn});
  };
  const QByteArray ofxHead =
      "OFXHEADER:100\r\nDATA:OFXSGML\r\nENCODING:UTF-8\r\n\r\n<OFX>\r\n<BANKACCTFROM>\r\n<BANKID>0001\r\n<ACCTID>555\r\n"
      "</BANKACCTFROM>\r\n";
  const Kind kinds[] = {
      {"text import, tab-separated", textLine('\t'), {}, {}, "lines.txt", false, textRun,
       "日付が登録されていないデータがあります", "金額の書き方が正しくないデータがあります"},
      {"text import, comma-separated", textLine(','), {}, {}, "lines.csv", false, textRun,
       "日付が登録されていないデータがあります", "金額の書き方が正しくないデータがあります"},
      {"handheld data",
       [](const NulLine& l) { return l.date + "\t食費\t普通預金\t0\t" + l.amount + "\t" + l.memo; },
       "DATAVERSION=VER.4.0\r\nUSERNAME=佐藤\r\n<ACTUAL START>\r\n", "<ACTUAL END>\r\n", "palm.BTP", false,
       [] { return RunDownLoad(3); }, "日付が登録されていない：1件", "金額の書き方が正しくない：1件"},
      {"Agurippa statement",
       [](const NulLine& l) { return l.date + ",店" + l.memo + ",\"" + l.amount + "\",,"; },
       "あぐりっぱ,1.0\r\n<START_CP_BANK_ORD>\r\nみずほ銀行,本店,1234567\r\n", "<END_CP_BANK_ORD>\r\n", "bank.AGR",
       false, [] { return RunDownLoad(5); }, "日付が登録されていない：1件", "金額の書き方が正しくない：1件"},
      {"OFX statement",
       [](const NulLine& l) {
         QByteArray date = l.date;
         date.replace("/", "");
         return "<STMTTRN>\r\n<DTPOSTED>" + date + "\r\n<TRNAMT>" + l.amount + "\r\n<NAME>店" + l.memo +
                "\r\n</STMTTRN>";
       },
       ofxHead, "</OFX>\r\n", "bank.OFX", true, [] { return RunDownLoad(4); }, "日付が登録されていない：1件",
       "金額の書き方が正しくない：1件"},
  };
  int n = 0;
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    register_->SetRowCount(1);
    ++n;
    QByteArray bytes = k.head;
    for (const NulLine& l : kLines) bytes += k.line(l) + "\r\n";
    bytes += k.tail;
    // A year of its own for each import: the statements would take the lines stored before for
    // lines already stored.
    const QByteArray year = QByteArray::number(2020 + n);
    bytes.replace("2025", year);
    chosen_ = nktest::MakeScratchSubdir(QStringLiteral("nul-%1").arg(n)) + "/" + k.fileName;
    ASSERT_TRUE(nktest::WriteAllBytes(chosen_, k.utf8 ? bytes : Ansi(bytes)));
    const nktest::StoreRun run = k.run();
    const QString told = run.messages.join(u'\n');
    EXPECT_TRUE(told.contains(QString::fromUtf8(k.dateWords))) << told.toStdString();
    EXPECT_TRUE(told.contains(QString::fromUtf8(k.amountWords))) << told.toStdString();
    const QStringList stored = Stored();
    EXPECT_EQ(stored.size(), 2) << stored.join(" ").toStdString() << " / " << told.toStdString();
    if (stored.size() != 2) continue;
    EXPECT_TRUE(stored[0].startsWith(year + "/05/03|")) << stored[0].toStdString();
    // The memo's NUL is gone, the characters on either side kept, and the line counted.
    EXPECT_TRUE(stored[1].startsWith(year + "/05/06|") && stored[1].endsWith(QStringLiteral("前後")))
        << stored[1].toStdString();
    EXPECT_FALSE(stored[1].contains(QChar(0x7f)));
    EXPECT_TRUE(told.contains(QStringLiteral("制御文字を取り除いて取り込んだ明細データがあります：1件"))) << told.toStdString();
  }
}

}  // namespace
