// A Shift_JIS file without a byte-order mark one of whose texts is damaged (a lead byte whose
// trail byte makes no character), read through each statement import and the Edy import with
// real clicks: read either way, the texts hold replacement characters, so the window says which
// reading it took, as the text import does, instead of showing and storing the changed text
// unseen.
#include <gtest/gtest.h>

#include <QPushButton>

#include <functional>

#include "controls/FileGrid.h"
#include "exchange/ActImport.h"
#include "exchange/DownLoad.h"
#include "exchange/EdyLoad.h"
#include "platform/Cp932.h"
#include "store/DataLifecycle.h"
#include "store/TypeDef.h"
#include "tests/common/UserInput.h"
#include "tests/exchange/EdyFixture.h"

namespace {

using nktest::RunModal;
using nktest::UserClick;

using CodePageGuessTest = nktest::ChosenFileTest;

void ReadDownLoad(int ListType) {
  ActualListType = ListType;
  TDownLoadForm form(nullptr);
  RunModal(&form, {[&] { UserClick(form.OpenBtn); }});
}

QString GridText(TFileGrid* Grid);

// Reads the chosen file as ReadDownLoad does; the texts its grid shows.
QString ReadDownLoadShown(int ListType) {
  ActualListType = ListType;
  TDownLoadForm form(nullptr);
  QString shown;
  RunModal(&form, {[&] { UserClick(form.OpenBtn); }, [&] { shown = GridText(form.Grid()); }});
  return shown;
}

TEST_F(CodePageGuessTest, AFileThatReadsCleanlyNeitherWayIsToldWhichReadingWasTaken) {
  // "夕" and "食" with a lead byte and a blank between them.
  const QByteArray damaged = nk::ToAnsi(QStringLiteral("夕")) + "\x81 " + nk::ToAnsi(QStringLiteral("食"));
  const auto ansi = [](const char* utf8) { return nk::ToAnsi(QString::fromUtf8(utf8)); };
  QByteArray api;
  for (const QByteArray& text : {ansi("昼食"), damaged}) {
    QList<QByteArray> f(22);
    f[0] = ansi("明細"), f[6] = ansi("銀行"), f[12] = ansi("出金"), f[15] = "03", f[16] = "10", f[17] = "0",
    f[18] = "0", f[19] = "1200", f[21] = text;
    api += f.join('\t') + "\r\n";
  }
  const struct {
    const char* name;
    QByteArray bytes;
    const char* fileName;  // none: the Edy reader's history file
    std::function<void()> read;
  } kinds[] = {
      {"handheld data",
       ansi("DATAVERSION=VER.4.0\r\nUSERNAME=佐藤\r\n<ACTUAL START>\r\n2025/03/10\t食費\t普通預金\t0\t1200\t昼食\r\n"
            "2025/03/11\t食費\t普通預金\t0\t800\t") + damaged + "\r\n<ACTUAL END>\r\n",
       "palm.BTP", [] { ReadDownLoad(3); }},
      {"AnserWeb statement", api, "bank.API", [] { ReadDownLoad(4); }},
      {"Agurippa statement",
       ansi("あぐりっぱ,1.0\r\n<START_CP_BANK_ORD>\r\nみずほ銀行,渋谷支店,1234567\r\n2025/03/10,昼食,0,,1200\r\n2025/03/11,") +
           damaged + ",0,,800\r\n<END_CP_BANK_ORD>\r\n",
       "bank.AGR", [] { ReadDownLoad(5); }},
      {"Edy history",
       ansi("1234567812345678\r\n2025/03/10\t昼食\t0\t1200\r\n2025/03/11\t") + damaged + "\t0\t800\r\n", nullptr,
       [] {
         TEdyLoadForm form(nullptr);
         RunModal(&form, {[&] { UserClick(form.OpenBtn); }});
       }},
  };
  int n = 0;
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.name);
    const QString folder = nktest::MakeScratchSubdir(QStringLiteral("code-page-%1").arg(++n));
    if (k.fileName) {
      chosen_ = folder + "/" + k.fileName;
      ASSERT_TRUE(nktest::WriteAllBytes(chosen_, k.bytes));
    } else {
      ASSERT_TRUE(nktest::WriteAllBytes(folder + "/DLFile.TXT", k.bytes));
      Script({"1 0 1 " + folder + "/DLFile.TXT"});
    }
    QStringList told;
    nktest::ScopedMessageResponder answers([&](const nk::MessageRecord& m) {
      told << m.text;
      return m.type == mtConfirmation ? mrYes : mrOk;
    });
    k.read();
    EXPECT_TRUE(told.join(u'\n').contains(QStringLiteral("ファイルの文字コードを シフトJIS と判断して読み込みました。")))
        << told.join(u'\n').toStdString();
  }
}

// Every cell of Grid, one line each.
QString GridText(TFileGrid* Grid) {
  QStringList cells;
  for (int r = 0; r < Grid->RowCount(); ++r)
    for (int c = 0; c < Grid->ColCount(); ++c) cells << Grid->Cells(c, r);
  return cells.join(u'\n');
}

// A file whose byte-order mark names its encoding but one of whose texts holds bytes that
// encoding cannot read (an invalid UTF-8 byte, a UTF-16 surrogate without its other half), read
// through the text import, each statement import (OFX too, which has a decoder of its own) and
// the Edy import with real clicks: the
// window shows the line with U+FFFD where the damage is and says that characters were replaced,
// as it says which code page it took for a file without a mark, instead of storing the changed
// text unseen.
TEST_F(CodePageGuessTest, AMarkedFileWithDamagedBytesIsToldAndItsLinesShownAsRead) {
  // The damage goes where U+0001 stands.
  const QString damaged = QStringLiteral("夕\u0001 食");
  QString api;
  for (const QString& text : {QStringLiteral("昼食"), damaged}) {
    QStringList f(22);
    f[0] = QStringLiteral("明細"), f[6] = QStringLiteral("銀行"), f[12] = QStringLiteral("出金"), f[15] = "03",
    f[16] = "10", f[17] = "0", f[18] = "0", f[19] = "1200", f[21] = text;
    api += f.join('\t') + "\r\n";
  }
  const struct {
    const char* name;
    QString text;
    const char* fileName;  // none: the Edy reader's history file
    std::function<QString()> read;  // the texts the window shows
  } kinds[] = {
      {"text import", QStringLiteral("2025/03/11\t") + damaged + QStringLiteral("\t普通預金\t\t800\r\n"), "data.txt",
       [] {
         TActImportForm form(nullptr, amActual);
         QString shown;
         RunModal(&form, {[&] { UserClick(form.OpenBtn); }, [&] { shown = GridText(form.ParmFrame->Grid); }});
         return shown;
       }},
      {"handheld data",
       QStringLiteral("DATAVERSION=VER.4.0\r\nUSERNAME=佐藤\r\n<ACTUAL START>\r\n2025/03/10\t食費\t普通預金\t0\t1200\t昼食\r\n"
                      "2025/03/11\t食費\t普通預金\t0\t800\t") + damaged + "\r\n<ACTUAL END>\r\n",
       "palm.BTP", [] { return ReadDownLoadShown(3); }},
      {"AnserWeb statement", api, "bank.API", [] { return ReadDownLoadShown(4); }},
      {"OFX statement",
       QStringLiteral("OFXHEADER:100\r\nDATA:OFXSGML\r\n\r\n<OFX>\r\n<BANKACCTFROM>\r\n<BANKID>0001\r\n<ACCTID>555\r\n"
                      "</BANKACCTFROM>\r\n<STMTTRN>\r\n<DTPOSTED>20250311\r\n<TRNAMT>-800\r\n<NAME>") +
           damaged + "\r\n</STMTTRN>\r\n</OFX>\r\n",
       "bank.OFX", [] { return ReadDownLoadShown(4); }},
      {"Agurippa statement",
       QStringLiteral("あぐりっぱ,1.0\r\n<START_CP_BANK_ORD>\r\nみずほ銀行,渋谷支店,1234567\r\n2025/03/10,昼食,0,,1200\r\n2025/03/11,") +
           damaged + ",0,,800\r\n<END_CP_BANK_ORD>\r\n",
       "bank.AGR", [] { return ReadDownLoadShown(5); }},
      {"Edy history", QStringLiteral("1234567812345678\r\n2025/03/10\t昼食\t0\t1200\r\n2025/03/11\t") + damaged + "\t0\t800\r\n",
       nullptr,
       [] {
         TEdyLoadForm form(nullptr);
         QString shown;
         RunModal(&form, {[&] { UserClick(form.OpenBtn); },
                          [&] { shown = GridText(form.EdyGrid()) + u'\n' + GridText(form.ActGrid()); }});
         return shown;
       }},
  };
  const struct {
    const char* name;
    std::function<QByteArray(const QString&)> encode;
  } encodings[] = {
      {"UTF-8", [](const QString& text) { return QByteArray("\xEF\xBB\xBF") + text.toUtf8().replace('\x01', '\xFF'); }},
      {"UTF-16", [](const QString& text) {
         QByteArray bytes("\xFF\xFE");
         for (const QChar c : text) {
           const char16_t unit = c == u'\u0001' ? char16_t(0xD800) : c.unicode();
           bytes += char(unit & 0xFF);
           bytes += char(unit >> 8);
         }
         return bytes;
       }},
  };
  int n = 0;
  for (const auto& e : encodings) {
    for (const auto& k : kinds) {
      SCOPED_TRACE(std::string(k.name) + " " + e.name);
      const QString folder = nktest::MakeScratchSubdir(QStringLiteral("damaged-mark-%1").arg(++n));
      if (k.fileName) {
        chosen_ = folder + "/" + k.fileName;
        ASSERT_TRUE(nktest::WriteAllBytes(chosen_, e.encode(k.text)));
      } else {
        ASSERT_TRUE(nktest::WriteAllBytes(folder + "/DLFile.TXT", e.encode(k.text)));
        Script({"1 0 1 " + folder + "/DLFile.TXT"});
      }
      QStringList told;
      nktest::ScopedMessageResponder answers([&](const nk::MessageRecord& m) {
        told << m.text;
        return m.type == mtConfirmation ? mrYes : mrOk;
      });
      const QString shown = k.read();
      EXPECT_TRUE(told.contains(QStringLiteral("ファイルの文字コード %1 として読み取れない文字があり、「\uFFFD」に置き換えて読み込"
                                               "みました。\r\r置き換えた文字のある行は、内容を確かめてから取り込んでください。")
                                    .arg(e.name)))
          << told.join(u'\n').toStdString();
      EXPECT_TRUE(shown.contains(QStringLiteral("夕\uFFFD 食"))) << shown.toStdString();
    }
  }
}

}  // namespace
