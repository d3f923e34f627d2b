// Rate and price import: reading the lines and fields of a user's file, the questions on lines
// without a date or value, the merge into the stored history, and the folder it remembers.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "controls/EditEs.h"
#include "controls/EditGrid.h"
#include "controls/FileGrid.h"
#include "controls/ProgBar.h"
#include "data/Journal.h"
#include "invest/RateFiles.h"
#include "invest/RateImport.h"
#include "platform/Cp932.h"
#include "platform/IniFile.h"
#include "store/Common.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "tests/common/ProgressCancel.h"
#include "tests/invest/InvestDialogFixture.h"

namespace {

using nktest::Click;
using nktest::InvestDialogTest;
using nktest::WhenShown;

TEST(RateFileLine, DatesAndValuesOfOneLine) {
  const struct {
    const char* line;
    bool csv;
    const char* date;  // "" = no valid date
    double value;
    nk::RateLineLeftOut leftOut = nk::RateLineLeftOut::None;
  } cases[] = {
      {"2024/05/10\t150.5", false, "2024/05/10", 150.5},
      {"2024/05/10\t150.5\tnote", false, "2024/05/10", 150.5},
      {"2024/05/10", false, "2024/05/10", 0},         // no TAB: a date without a value
      {"2024/05/10,\"1,234\"", true, "2024/05/10", 1234},
      {"2024/05/10,1,234", true, "2024/05/10", 1},   // unquoted, the comma splits the value
      {" 2024/05/10 , 99 ", true, "2024/05/10", 99},
      {"2024/05/10\t-3", false, "2024/05/10", 0},   // no rate: the import asks about it
      {"2024/05/10\t1e309", false, "2024/05/10", 0},  // read whole, too large for a value: asked about
      {"2024/05/10\t12345678901234567890", false, "2024/05/10", 0},  // more whole digits than are kept
      {"2024/05/10\t10000000000000", false, "2024/05/10", 0},
      {"2024/05/10\t9999999999999.5", false, "2024/05/10", 9999999999999.5},
      {"2024/05/10\t0.12345675", false, "2024/05/10", 0.123457},
      {"2099/12/31\t1", false, "2099/12/31", 1},
      {"2100/01/01\t1", false, "", 1},
      {"日付\t相場価格", false, "", 0},
      {"2024/02/30\t1", false, "", 1},  // no such day: the date question
      {"H31/4/31\t1", false, "", 1},
      {"2024/13/01\t1", false, "", 1},
      {"\\1,500\t", false, "", 0},
      // No date, so asked about: a date the rate window refuses, or one read in part.
      {"1979/12/31\t100", false, "", 100},
      {"0099/12/31\t100", false, "", 100},  // not 1999
      {"2025/03/11x\t100", false, "", 100},
      // An exponent is the number's own.
      {"2024/05/10\t1e5", false, "2024/05/10", 100000},
      {"2024/05/10\t1.5e2", false, "2024/05/10", 150},
      {"2024/05/10\t2.5E-1", false, "2024/05/10", 0.25},
      {"2024/05/10,1E3", true, "2024/05/10", 1000},
      {"2024/05/10\t1.2345675e1", false, "2024/05/10", 12.345675},
      {"2024/05/10\t1.23456750e-1", false, "2024/05/10", 0.123457},  // half away from zero at 6 decimals
      // A value read in part is none, so asked about.
      {"2024/05/10\t10x", false, "2024/05/10", 0},
      {"2024/05/10\t1e", false, "2024/05/10", 0},
      {"2024/05/10\t1,5", false, "2024/05/10", 0},
      {"2024/05/10\t5-", false, "2024/05/10", 0},
      {"2024/05/10,\"1,2,3\"", true, "2024/05/10", 0},
      {"2024/05/10\t1.2.3", false, "2024/05/10", 0},
      {"2024/05/10\t１２０", false, "2024/05/10", 0},  // full-width digits
      // A stray quote would read the date or value from another cell: left out and counted.
      {"2024/05/10,\"1\"2", true, "", 0, nk::RateLineLeftOut::BadQuote},
      {"2024/05/10\t\\1,500", false, "2024/05/10", 1500},  // a yen mark and grouping are the number's own
      {"1980/01/01\t1", false, "1980/01/01", 1},
  };
  for (const auto& c : cases) {
    const nk::RateFileLine l = nk::ReadRateFileLine(QString::fromUtf8(c.line), c.csv);
    EXPECT_FALSE(l.blank) << c.line;
    EXPECT_EQ(l.date == 0 ? QString() : FormatDateText(l.date), QString::fromUtf8(c.date)) << c.line;
    EXPECT_DOUBLE_EQ(l.value, c.value) << c.line;
    EXPECT_EQ(l.leftOut, c.leftOut) << c.line;
  }
  for (const char* blank : {"", "   ", "\t"}) EXPECT_EQ(nk::ReadRateFileLine(blank, false).blank, QString(blank).trimmed().isEmpty());
}

// Every line end and every byte-order mark gives the same lines.
TEST(RateFileLine, EveryLineEndAndMarkGivesTheSameLines) {
  const QString text = QString::fromUtf8("2024/05/01\t150\n2024/05/02\t151.5\n\n2024/05/03\t152");
  const QStringList expected = {"2024/05/01\t150", "2024/05/02\t151.5", "", "2024/05/03\t152"};
  const auto with = [&](const QString& eol) { return QString(text).replace("\n", eol); };
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"crlf.txt", nk::ToAnsi(with("\r\n"))},
      {"lf.txt", nk::ToAnsi(with("\n"))},
      {"cr.txt", nk::ToAnsi(with("\r"))},
      {"utf8.txt", QByteArray("\xEF\xBB\xBF") + with("\n").toUtf8()},
      {"utf16.txt", QByteArray("\xFF\xFE", 2) + nk::ToUtf16LE(with("\r\n"))},
  };
  const QString dir = nktest::MakeScratchSubdir("ratelines");
  for (const auto& c : cases) {
    const QString path = dir + "/" + c.name;
    ASSERT_TRUE(nktest::WriteAllBytes(path, c.bytes));
    EXPECT_EQ(nk::ReadRateFileLines(path), expected) << c.name;
  }
}

class RateImportTest : public InvestDialogTest {
 protected:
  void SetUp() override {
    InvestDialogTest::SetUp();
    ViewReshowNeeded = false;
    dir_ = nktest::MakeScratchSubdir("rateimport");
    nk::LifecycleLinks().FileDialog = [this](const nk::FileDialogRequest& r) {
      request_ = r;
      return chosen_;
    };
  }
  void TearDown() override {
    nk::ResetLifecycleLinks();
    ViewReshowNeeded = false;
    InvestDialogTest::TearDown();
  }
  QString File(const QString& name, const QString& text) {
    const QString path = dir_ + "/" + name;
    EXPECT_TRUE(nktest::WriteAllBytes(path, nk::ToAnsi(text)));
    return path;
  }
  static QString Setting(const char* key) {
    return nk::MemIniFile(nk::WorkSettingsFile()).ReadString("SYSTEM", QString::fromLatin1(key), "<none>");
  }
  static QStringList Rows(TRateImportForm& f) {
    QStringList rows;
    TFileGrid* g = f.RateFrame->Grid;
    for (int r = 1; r < g->RowCount(); ++r) rows << g->Cells(0, r) + " " + g->Cells(1, r);
    return rows;
  }
  // Chooses the key through the pick list, as the user does.
  static void ChooseKey(TRateImportForm& f, const QString& key) {
    Click(f.KeyBtn);
    int line = -1;
    for (int i = 0; i < PopupItems.size(); ++i)
      if (GetTabField(PopupItems[i], 2) == key) line = i;
    ASSERT_GE(line, 0);
    ASSERT_TRUE(nktest::PickLine(line));
  }
  QString dir_;
  QString chosen_;
  nk::FileDialogRequest request_;
};

TEST_F(RateImportTest, AFileIsAskedAboutLineByLineAndMergedIntoTheHistory) {
  form_->PutMRate("EU", "2024/04/01", 140);
  form_->PutMRate("EU", "2024/05/01", 141);
  chosen_ = File("eu.csv",
                 "日付,通貨レート\r\n2024/05/01,\"1,150.5\"\n\n2024/05/02,0\r2024/05/03,-2\r\n2024/05/04,160\n"
                 "2024/05/04,161\n2099/12/31,170\n2100/01/01,180\n");
  nktest::ScopedMessageResponder answers(mrYes);
  QStringList rows;
  bool accessBefore = true;
  QString fileName;
  int darkInFirstDate = 0;
  WhenShown<TRateImportForm>([&](TRateImportForm& f) {
    accessBefore = f.AccessBtn->isEnabled();
    Click(f.OpenBtn);
    rows = Rows(f);
    // The first date is written in black, not in the white of the title row painted before it.
    const QImage shown = f.RateFrame->Grid->grab().toImage();
    const TRect cell = f.RateFrame->Grid->CellRect(0, 1);
    for (int y = cell.Top; y < cell.Bottom; ++y)
      for (int x = cell.Left; x < cell.Right; ++x) darkInFirstDate += qGray(shown.pixel(x, y)) < 100;
    fileName = f.FileNameLabel->text();
    EXPECT_TRUE(f.AccessBtn->isEnabled());
    ChooseKey(f, "EU");
    EXPECT_EQ(f.KeyEdit->text(), "ユーロ");
    Click(f.AccessBtn);
  });
  QString key;
  EXPECT_EQ(ExecuteRateImport("Viewer", rtMType, key), mrOk);
  EXPECT_FALSE(accessBefore);
  EXPECT_GT(darkInFirstDate, 20);
  EXPECT_EQ(key, "EU");
  EXPECT_EQ(fileName, "eu.csv");
  EXPECT_EQ(rows, QStringList({"2024/05/01 1150.5", "2024/05/04 160", "2024/05/04 161", "2099/12/31 170"}));
  const QString noDate = "日付が登録されていないデータがあります。\rこのデータは読み込まれません。\r\r次のデータの読み込みを続行しますか？";
  const QString noValue = "通貨レートが登録されていないデータがあります。\rこのデータは読み込まれません。\r\r次のデータの読み込みを続行しますか？";
  EXPECT_EQ(answers.Texts(), QStringList({noDate, noValue, noValue, noDate}));
  EXPECT_EQ(answers.Shown()[0].buttons, mbYes | mbCancel);
  EXPECT_DOUBLE_EQ(form_->GetMRate("EU", "2024/04/01"), 140);   // absent from the file: stays
  EXPECT_DOUBLE_EQ(form_->GetMRate("EU", "2024/05/01"), 1150.5);
  EXPECT_DOUBLE_EQ(form_->GetMRate("EU", "2024/05/04"), 161);   // the second of one date
  EXPECT_DOUBLE_EQ(form_->GetMRate("EU", "2024/05/03"), 1150.5); // the negative line was not taken
  EXPECT_DOUBLE_EQ(form_->GetMRate("EU", "2099/12/31"), 170);
  EXPECT_TRUE(ViewReshowNeeded);
  EXPECT_EQ(request_.filter, "ﾃｷｽﾄ ﾀﾌﾞ区切り(*.TXT)|*.txt|CSV ｶﾝﾏ区切り(*.CSV)|*.csv");
  EXPECT_EQ(request_.startFolder, UserPath + "Output/");
  EXPECT_EQ(Setting("ImportPath"), dir_ + "/");
}

// Every line without a date the window can take (none, no such day, read in part, before 1980) or
// without a value read whole is asked about in its turn, line by line; Yes goes on with the next
// line, and nothing is left out unasked. Cancel ends the reading there, the rows read so far shown.
TEST_F(RateImportTest, EveryBadDateOrValueIsAskedAboutInItsTurn) {
  const QString noDate = "日付が登録されていないデータがあります。\rこのデータは読み込まれません。\r\r次のデータの読み込みを続行しますか？";
  const QString noValue = "通貨レートが登録されていないデータがあります。\rこのデータは読み込まれません。\r\r次のデータの読み込みを続行しますか？";
  const QString file = "日付\t通貨レート\n2026/02/30\t150\n2026/03/02\t151\n2026/03/03\t10x\n1979/12/31\t100\n"
                       "2026/03/04x\t5\n2026/04/31\t152\n2026/03/05\t153\n";
  const struct {
    const char* name;
    int cancelAt;  // the question answered with Cancel, 0 for none
    QStringList rows;
    QStringList asked;
    QString lastLine;  // a line after the others, without a line end
  } cases[] = {
      {"every question answered Yes", 0, {"2026/03/02 151", "2026/03/05 153"},
       {noDate, noDate, noValue, noDate, noDate, noDate}, {}},
      {"Cancel at the value question", 3, {"2026/03/02 151"}, {noDate, noDate, noValue}, {}},
      {"Cancel at the first line", 1, {" "}, {noDate}, {}},  // the grid keeps its one empty row
      {"Cancel at the last line", 7, {"2026/03/02 151", "2026/03/05 153"},
       {noDate, noDate, noValue, noDate, noDate, noDate, noValue}, "2026/03/06\t0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    chosen_ = File("eu.txt", file + c.lastLine);
    nktest::ScopedMessageResponder answers([&, n = 0](const nk::MessageRecord& m) mutable {
      if (m.type != mtConfirmation) return mrOk;
      return ++n == c.cancelAt ? mrCancel : mrYes;
    });
    QStringList rows;
    bool access = true;
    WhenShown<TRateImportForm>([&](TRateImportForm& f) {
      Click(f.OpenBtn);
      rows = Rows(f);
      access = f.AccessBtn->isEnabled();
      Click(f.CancelBtn);
    });
    QString key;
    ExecuteRateImport("Viewer", rtMType, key);
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(answers.Texts(), c.asked) << "no count of lines left out unasked";
    EXPECT_EQ(access, c.cancelAt == 0);
  }
}

// The reading counts lines: its progress window shows " line / lines" from 100 lines on, and a
// shorter file, however long its lines, shows none.
TEST_F(RateImportTest, TheReadingProgressCountsLines) {
  struct Case {
    int lines;
    QString shown;  // the progress text when the question about the dateless line comes
  } cases[] = {{150, " 120 / 150"}, {99, "<no window>"}};
  nk::SetProgBarWindowless(false);  // fixtures of other windows may have left it on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    QString text;
    for (int i = 1; i <= c.lines; ++i)
      text += (i == (c.lines == 150 ? 120 : 50) ? QStringLiteral("日付なし")
                                                  : FormatDateText(nk::EncodeDate(2020, 1, 1) + i)) +
              QStringLiteral("\t151\tcomment that makes the file longer than its lines\n");
    chosen_ = File("eu.txt", text);
    QString shown;
    nktest::ScopedMessageResponder answers([&](const nk::MessageRecord& m) {
      if (m.type == mtConfirmation) {
        TProgBarForm* w = nk::ProgBarWindow();
        shown = w ? w->MsgLabel->text() : QStringLiteral("<no window>");
      }
      return mrYes;
    });
    WhenShown<TRateImportForm>([&](TRateImportForm& f) {
      Click(f.OpenBtn);
      Click(f.CancelBtn);
    });
    QString key;
    ExecuteRateImport("Viewer", rtMType, key);
    EXPECT_EQ(shown, c.shown);
  }
}

// A value that cannot be stored as shown is asked about like a missing one, and the rate stored
// for its date stays (it was once shown as "inf", stored as 0 and so deleted, or stored ten
// times smaller than shown).
TEST_F(RateImportTest, ValuesBeyondTheRangeAreNotTakenAndKeepTheStoredRate) {
  form_->PutMRate("EU", "2024/05/01", 141);
  form_->PutMRate("EU", "2024/05/02", 142);
  chosen_ = File("eu.txt", "2024/05/01\t1e309\n2024/05/02\t12345678901234567890\n2024/05/03\t1234567890123.123456\n");
  nktest::ScopedMessageResponder answers(mrYes);
  QStringList rows;
  WhenShown<TRateImportForm>([&](TRateImportForm& f) {
    Click(f.OpenBtn);
    rows = Rows(f);
    ChooseKey(f, "EU");
    Click(f.AccessBtn);
  });
  QString key;
  EXPECT_EQ(ExecuteRateImport("Viewer", rtMType, key), mrOk);
  EXPECT_EQ(rows, QStringList({"2024/05/03 1234567890123.123456"}));
  EXPECT_EQ(answers.Texts().size(), 2);
  EXPECT_DOUBLE_EQ(form_->GetMRate("EU", "2024/05/01"), 141);
  EXPECT_DOUBLE_EQ(form_->GetMRate("EU", "2024/05/02"), 142);
  EXPECT_DOUBLE_EQ(form_->GetMRate("EU", "2024/05/03"), 1234567890123.123456);
}

TEST_F(RateImportTest, CancelInAQuestionKeepsTheRowsButImportsNothing) {
  chosen_ = File("us.txt", "2024/05/01\t151\n2024/05/02\t0\n2024/05/03\t153\n");
  nktest::ScopedMessageResponder answers(mrCancel);
  QStringList rows;
  bool access = true, keyEnabled = true;
  WhenShown<TRateImportForm>([&](TRateImportForm& f) {
    Click(f.OpenBtn);
    rows = Rows(f);
    access = f.AccessBtn->isEnabled();
    keyEnabled = f.KeyBtn->isEnabled();
    Click(f.CancelBtn);
  });
  QString key = "US";
  EXPECT_EQ(ExecuteRateImport("MTypeSet", rtMType, key), mrCancel);
  EXPECT_EQ(rows, QStringList({"2024/05/01 151"}));
  EXPECT_FALSE(access);
  EXPECT_FALSE(keyEnabled);
  EXPECT_EQ(answers.Texts().size(), 1);
  EXPECT_DOUBLE_EQ(form_->GetMRate("US", "2024/05/01"), 150);
  EXPECT_EQ(Setting("ImportPath"), "<none>") << "remembered only after a successful read";
}

// A large file is read and taken in under the progress window, whose Cancel stops either: the
// read leaves the window empty, the taking-in stores nothing and leaves the window open.
TEST_F(RateImportTest, CancelOnTheProgressWindowStopsTheReadAndTheTakingIn) {
  form_->PutMRate("EU", "2024/04/01", 140);
  QString text;
  for (int i = 0; i < 40000; ++i) text += FormatDateText(nk::EncodeDate(2000, 1, 1) + i % 9000) + "\t151\n";
  chosen_ = File("large.txt", text);
  nktest::ScopedMessageResponder answers(mrOk);
  bool readCancelled = false, storeCancelled = false, accessAfterRead = true;
  QStringList rowsAfterRead;
  WhenShown<TRateImportForm>([&](TRateImportForm& f) {
    {
      nktest::CancelOnProgress cancel;
      Click(f.OpenBtn);
      readCancelled = cancel.Clicked();
    }
    rowsAfterRead = Rows(f);
    accessAfterRead = f.AccessBtn->isEnabled();
    Click(f.OpenBtn);  // read whole this time
    ChooseKey(f, "EU");
    {
      nktest::CancelOnProgress cancel;
      Click(f.AccessBtn);
      storeCancelled = cancel.Clicked();
    }
    Click(f.CancelBtn);
  });
  QString key;
  EXPECT_EQ(ExecuteRateImport("Viewer", rtMType, key), mrCancel);
  EXPECT_TRUE(readCancelled);
  EXPECT_EQ(rowsAfterRead, QStringList({" "}));
  EXPECT_FALSE(accessAfterRead);
  EXPECT_TRUE(storeCancelled);
  EXPECT_EQ(answers.Texts(), QStringList({QStringLiteral("ファイルの読み込みを中止しました。"),
                                          QStringLiteral("取り込みを中止しました。\r\r通貨レートは取り込まれていません。")}));
  EXPECT_DOUBLE_EQ(form_->GetMRate("EU", "2024/05/01"), 140) << "nothing taken in";
}

TEST_F(RateImportTest, RefusedFilesAndAMissingKey) {
  nktest::ScopedMessageResponder answers;
  const QString emptyFile = File("empty.txt", "\r\n   \r\n");
  const QString other = File("rates.dat", "2024/05/01\t1\n");
  QString keyText;
  WhenShown<TRateImportForm>([&](TRateImportForm& f) {
    for (const QString& path : {other, dir_ + "/missing.txt", emptyFile}) {
      chosen_ = path;
      Click(f.OpenBtn);
      EXPECT_FALSE(f.AccessBtn->isEnabled()) << path.toStdString();
    }
    chosen_ = File("prices.TXT", "2024/05/01\t2500\n");
    Click(f.OpenBtn);
    keyText = f.KeyEdit->text();
    Click(f.AccessBtn);  // no brand chosen yet
    Click(f.CancelBtn);
  });
  QString key;
  EXPECT_EQ(ExecuteRateImport("Viewer", rtBrand, key), mrCancel);
  EXPECT_EQ(keyText, "");
  EXPECT_EQ(answers.Texts(), QStringList({"拡張子が TXT または CSV のファイルを指定してください。", "ファイルが見つかりませんでした。",
                                          "ファイルに有効なデータがありませんでした。",
                                          "銘柄が指定されていません。\r\r銘柄を指定してから\"取り込み\"を行ってください。"}));
  EXPECT_DOUBLE_EQ(form_->GetBRate("10001", "2024/05/01"), 0);
}

// A preselected brand is shown and imported into; a file read from the default folder removes
// the remembered one, and the next dialog starts there.
TEST_F(RateImportTest, APreselectedKeyAndTheDefaultFolder) {
  nktest::ScopedMessageResponder answers;
  ASSERT_TRUE(IniWriteString(nk::WorkSettingsFile(), "SYSTEM", "ImportPath", dir_ + "/"));
  QDir().mkpath(UserPath + "Output");
  const QString path = UserPath + "Output/toyota.txt";
  ASSERT_TRUE(nktest::WriteAllBytes(path, QByteArray("\xEF\xBB\xBF") + QString("2024/05/01\t2500\r\n").toUtf8()));
  chosen_ = path;
  QString keyText, header;
  WhenShown<TRateImportForm>([&](TRateImportForm& f) {
    keyText = f.KeyEdit->text();
    header = f.HeaderPanel->text();
    Click(f.OpenBtn);
    Click(f.AccessBtn);
  });
  QString key = "10001";
  EXPECT_EQ(ExecuteRateImport("BrandSet", rtBrand, key), mrOk);
  EXPECT_EQ(keyText, "トヨタ");
  EXPECT_EQ(header, "相場価格ファイルの読み込み");
  EXPECT_EQ(request_.startFolder, dir_ + "/");
  EXPECT_DOUBLE_EQ(form_->GetBRate("10001", "2024/05/01"), 2500);
  EXPECT_EQ(Setting("ImportPath"), "<none>");
  EXPECT_TRUE(answers.Texts().isEmpty());
}

TEST(RateFiles, ExportNamesAndRememberedFolders) {
  const struct {
    const char* chosen;
    int filter;
    const char* written;
  } names[] = {
      {"/x/RateData", 1, "/x/RateData.TXT"}, {"/x/RateData", 2, "/x/RateData.CSV"}, {"/x/p", 3, "/x/p.SLK"},
      {"/x/p", 4, "/x/p.HTM"},               {"/x/p.txt", 3, "/x/p.txt"},          {"/x/p.csv", 4, "/x/p.csv"},
  };
  for (const auto& n : names) EXPECT_EQ(nk::RateExportFileName(n.chosen, n.filter), n.written) << n.chosen << " " << n.filter;
}

}  // namespace
