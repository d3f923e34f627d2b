// A file cut off while it was written, read through each import window with real clicks: its
// last line stops inside a character. In a UTF-16 file cut inside the "2" of "12" that line would
// read "1"; each window leaves the line out and says so, and shows the whole line before it.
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

using LastLineCutTest = nktest::ChosenFileTest;

QStringList ReadDownLoad(int ListType) {
  ActualListType = ListType;
  TDownLoadForm form(nullptr);
  QStringList dates;
  RunModal(&form, {[&] { UserClick(form.OpenBtn); }, [&] { dates = nktest::FilledCells(form.Grid(), 1, 0); }});
  return dates;
}

QStringList ReadRates(TRateType Type) {
  TRateImportForm form(nullptr);
  form.RateType = Type;
  QStringList dates;
  RunModal(&form, {[&] { UserClick(form.OpenBtn); }, [&] { dates = nktest::FilledCells(form.RateFrame->Grid, 1, 0); }});
  return dates;
}

TEST_F(LastLineCutTest, EveryImportLeavesOutALastLineCutInsideACharacterAndSaysSo) {
  const QString statementWords = QStringLiteral("最後の行が文字の途中で切れている：1件");
  // One import: its file's lines (a good one dated the 10th, then one dated the 11th whose last
  // character, "2", is cut in half), its file name, how it is read (the dates shown) and its words.
  struct Kind {
    const char* name;
    QStringList lines;
    const char* fileName;  // none: the Edy reader's history file
    std::function<QStringList()> read;
    QString words;
  };
  const auto api = [](const char* month, const char* day, const char* amount) {
    QStringList f(22);
    f[0] = "明細", f[6] = "銀行", f[12] = "出金", f[15] = month, f[16] = day, f[17] = "0", f[18] = "0";
    f[19] = amount, f[21] = "12";
    return f.join(u'\t');
  };
  const Kind kinds[] = {
      {"text import",
       {"2025/03/10\t食費\t普通預金\t\t1200\t昼食", "2025/03/11\t食費\t普通預金\t\t800\t12"},
       "lines.txt",
       [] {
         TActImportForm form(nullptr, amActual);
         QStringList dates;
         RunModal(&form, {[&] { UserClick(form.OpenBtn); }, [&] { UserClick(form.NextBtn); },
                          [&] { dates = nktest::FilledCells(form.ImportGrid(), 1, 0); }});
         return dates;
       },
       QStringLiteral("ファイルの最後の行が文字の途中で切れているため、この行は読み込みませんでした。")},
      {"handheld data",
       {"DATAVERSION=VER.4.0", "USERNAME=佐藤", "<ACTUAL START>", "2025/03/10\t食費\t普通預金\t0\t1200\t昼食",
        "2025/03/11\t食費\t普通預金\t0\t12"},
       "palm.BTP", [] { return ReadDownLoad(3); }, statementWords},
      {"AnserWeb statement", {api("03", "10", "1200"), api("03", "11", "12")}, "bank.API",
       [] { return ReadDownLoad(4); }, statementWords},
      {"Agurippa statement",
       {"あぐりっぱ,1.0", "<START_CP_BANK_ORD>", "みずほ銀行,渋谷支店,1234567", "2025/03/10,昼食,0,,1200",
        "2025/03/11,夕食,0,,12"},
       "bank.AGR", [] { return ReadDownLoad(5); }, statementWords},
      {"currency rate import", {"2025/03/10\t150", "2025/03/11\t12"}, "rates.txt", [] { return ReadRates(rtMType); },
       statementWords},
      {"brand price import", {"2025/03/10,150", "2025/03/11,12"}, "prices.csv", [] { return ReadRates(rtBrand); },
       statementWords},
      {"Edy history",
       {QString::fromLatin1(kCard), "2025/03/10\t昼食\t0\t1200", "2025/03/11\t夕食\t0\t12"},
       nullptr,
       [] {
         TEdyLoadForm form(nullptr);
         QStringList dates;
         RunModal(&form, {[&] { UserClick(form.OpenBtn); }, [&] { dates = nktest::FilledCells(form.EdyGrid(), 0, 1); }});
         return dates;
       },
       statementWords},
  };
  int n = 0;
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    ++n;
    // UTF-16 with its mark, the last character's second byte missing.
    QByteArray bytes = QByteArray("\xFF\xFE", 2) + nk::ToUtf16LE(k.lines.join(QStringLiteral("\r\n")));
    bytes.chop(1);
    const QString folder = nktest::MakeScratchSubdir(QStringLiteral("cut-line-%1").arg(n));
    if (k.fileName) {
      chosen_ = folder + "/" + k.fileName;
      ASSERT_TRUE(nktest::WriteAllBytes(chosen_, bytes));
    } else {
      ASSERT_TRUE(nktest::WriteAllBytes(folder + "/DLFile.TXT", bytes));
      Script({"1 0 1 " + folder + "/DLFile.TXT"});
    }
    QStringList told;
    nktest::ScopedMessageResponder answers([&](const nk::MessageRecord& m) {
      told << m.text;
      return m.type == mtConfirmation ? mrYes : mrOk;
    });
    const QStringList shown = k.read();
    QStringList days;
    for (const QString& d : shown) days << d.right(5);
    EXPECT_EQ(days, QStringList{"03/10"}) << told.join(u'\n').toStdString();
    EXPECT_TRUE(told.join(u'\n').contains(k.words)) << told.join(u'\n').toStdString();
  }
}

// A file whose blocks close with a mark, cut off between two characters of its last line: the
// line reads as a whole one ("12" of "1200") but ends without its line end and its block never
// closes. The window leaves it out and says so; the same line followed by its line end and the
// block's mark is a line of its own and kept.
TEST_F(LastLineCutTest, AFileCutBeforeItsBlocksEndMarkLeavesOutItsLastLineAndSaysSo) {
  struct Kind {
    const char* name;
    QStringList lines;      // the last one is the cut line
    const char* endMark;    // what closes the block in a whole file
    const char* fileName;
    int listType;
  };
  const Kind kinds[] = {
      {"handheld data",
       {"DATAVERSION=VER.4.0", "USERNAME=佐藤", "<ACTUAL START>", "2025/03/10\t食費\t普通預金\t0\t1200\t昼食",
        "2025/03/11\t食費\t普通預金\t0\t12"},
       "<ACTUAL END>", "palm.BTP", 3},
      {"Agurippa statement",
       {"あぐりっぱ,1.0", "<START_CP_BANK_ORD>", "みずほ銀行,渋谷支店,1234567", "2025/03/10,昼食,0,,1200",
        "2025/03/11,夕食,0,,12"},
       "<END_CP_BANK_ORD>", "bank.AGR", 5},
  };
  int n = 0;
  for (const Kind& k : kinds)
    for (const bool cut : {true, false}) {
      SCOPED_TRACE(std::string(k.name) + (cut ? ", cut" : ", whole"));
      ++n;
      const QString text = k.lines.join(QStringLiteral("\r\n")) + (cut ? "" : QStringLiteral("\r\n") + k.endMark + "\r\n");
      chosen_ = nktest::MakeScratchSubdir(QStringLiteral("cut-record-%1").arg(n)) + "/" + k.fileName;
      ASSERT_TRUE(nktest::WriteAllBytes(chosen_, nk::ToAnsi(text)));
      QStringList told;
      nktest::ScopedMessageResponder answers([&](const nk::MessageRecord& m) {
        told << m.text;
        return m.type == mtConfirmation ? mrYes : mrOk;
      });
      QStringList days;
      for (const QString& d : ReadDownLoad(k.listType)) days << d.right(5);
      EXPECT_EQ(days, cut ? QStringList{"03/10"} : QStringList({"03/10", "03/11"})) << told.join(u'\n').toStdString();
      EXPECT_EQ(told.join(u'\n').contains(QStringLiteral("最後の行がファイルの終わりの印の前で切れている：1件")), cut)
          << told.join(u'\n').toStdString();
    }
}

}  // namespace
