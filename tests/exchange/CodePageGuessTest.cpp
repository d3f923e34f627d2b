// A Shift_JIS file without a byte-order mark one of whose texts is damaged (a lead byte whose
// trail byte makes no character), read through each statement import and the Edy import with
// real clicks: read either way, the texts hold replacement characters, so the window says which
// reading it took, as the text import does, instead of showing and storing the changed text
// unseen.
#include <gtest/gtest.h>

#include <QPushButton>

#include <functional>

#include "controls/FileGrid.h"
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

class CodePageGuessTest : public nktest::EdyTest {
 protected:
  void SetUp() override {
    EdyTest::SetUp();
    nk::LifecycleLinks().FileDialog = [this](const nk::FileDialogRequest&) { return chosen_; };
  }
  void TearDown() override {
    nk::ResetLifecycleLinks();
    EdyTest::TearDown();
  }
  QString chosen_;
};

void ReadDownLoad(int ListType) {
  ActualListType = ListType;
  TDownLoadForm form(nullptr);
  RunModal(&form, {[&] { UserClick(form.OpenBtn); }});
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

}  // namespace
