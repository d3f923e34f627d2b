// Rate and price export: the save dialog's answer becomes the file name and format, the period
// takes both end dates, the output folder is remembered, and every spreadsheet format reads back
// in LibreOffice with the stored dates and values.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolButton>
#include <QUrl>

#include "controls/EditEs.h"
#include "data/Catalogue.h"
#include "invest/RateExport.h"
#include "platform/Cp932.h"
#include "platform/IniFile.h"
#include "store/DataLifecycle.h"
#include "store/CommonIni.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "tests/invest/InvestDialogFixture.h"

namespace {

using nktest::Click;
using nktest::InvestDialogTest;
using nktest::WhenShown;

class RateExportTest : public InvestDialogTest {
 protected:
  void SetUp() override {
    InvestDialogTest::SetUp();
    dir_ = nktest::MakeScratchSubdir("rateexport");
    QDir().mkpath(UserPath + "Output");
    DataChanged = false;
    nk::LifecycleLinks().FileDialog = [this](const nk::FileDialogRequest& r) {
      request_ = r;
      if (r.chosenFilter) *r.chosenFilter = filter_;
      return chosen_;
    };
    for (const char* d : {"2024/04/30", "2024/05/01", "2024/05/10", "2024/05/20", "2024/05/21"})
      form_->PutMRate("EU", d, 150 + QString(d).right(2).toInt() + 0.25);
  }
  void TearDown() override {
    nk::ResetLifecycleLinks();
    InvestDialogTest::TearDown();
  }
  static QString Setting(const char* key) {
    return nk::MemIniFile(nk::WorkSettingsFile()).ReadString("SYSTEM", QString::fromLatin1(key), "<none>");
  }
  static void TypeDate(TEditEs* e, const QString& text) {
    QApplication::setActiveWindow(e->window());  // back from a pick list
    e->setFocus();
    e->selectAll();
    if (text.isEmpty()) QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Tab);
  }
  // Runs the dialog for EU from `from` to `to` and answers the save dialog with name and format.
  int Export(const QString& from, const QString& to, const QString& name, int filter, bool title = false) {
    chosen_ = name;
    filter_ = filter;
    WhenShown<TRateExportForm>([&](TRateExportForm& f) {
      TypeDate(f.DateEdit1, from);
      TypeDate(f.DateEdit2, to);
      if (title) Click(f.TitleOut);
      Click(f.OKBtn);
      if (f.isVisible()) Click(f.CancelBtn);
    });
    return ExecuteRateExport("Viewer", rtMType, "EU");
  }
  QString dir_, chosen_;
  int filter_ = 1;
  nk::FileDialogRequest request_;
};

TEST_F(RateExportTest, TheChosenFormatNamesABareFileAndThePeriodTakesBothEnds) {
  nktest::ScopedMessageResponder answers;
  EXPECT_EQ(Export("2024/05/01", "2024/05/20", dir_ + "/RateData", 2, true), mrOk);
  EXPECT_EQ(nktest::ReadAllBytes(dir_ + "/RateData.CSV"),
            nk::ToAnsi(QString::fromUtf8("日　付,通貨レート\r\n2024/05/01,151.25\r\n2024/05/10,160.25\r\n2024/05/20,170.25\r\n")));
  EXPECT_EQ(answers.Texts(), QStringList{dir_ + "/RateData.CSV\r\rファイルの書き出しが終了しました。"});
  EXPECT_EQ(request_.filter,
            "ﾃｷｽﾄ ﾀﾌﾞ区切り(*.TXT)|*.txt|CSV ｶﾝﾏ区切り(*.CSV)|*.csv|SYLK形式(*.SLK)|*.slk|Web ページ(*.HTM)|*.htm");
  EXPECT_EQ(request_.fileName, "RateData");
  EXPECT_EQ(request_.defaultExt, "TXT");
  EXPECT_EQ(request_.filterExts, QStringList({"TXT", "CSV", "SLK", "HTM"}));
  EXPECT_EQ(request_.startFolder, UserPath + "Output/");
  // Exported elsewhere: the folder is remembered and the data set marked changed.
  EXPECT_EQ(Setting("OutputPath"), dir_ + "/");
  EXPECT_TRUE(DataChanged);

  // A name with another extension is written as typed, in the chosen format.
  EXPECT_EQ(Export("2024/05/10", "2024/05/10", dir_ + "/one.txt", 3), mrOk);
  EXPECT_TRUE(nktest::ReadAllBytes(dir_ + "/one.txt").startsWith("ID;PWXL;N;E\r\n"));
  EXPECT_EQ(request_.startFolder, dir_ + "/");

  // Back into the default folder: the remembered folder is removed.
  EXPECT_EQ(Export("2024/05/10", "2024/05/10", UserPath + "Output/RateData", 1), mrOk);
  EXPECT_EQ(nktest::ReadAllBytes(UserPath + "Output/RateData.TXT"), QByteArray("2024/05/10\t160.25\r\n"));
  EXPECT_EQ(Setting("OutputPath"), "<none>");
}

// A settings file that cannot be written: the export is still written, and the user is told
// that the folder was not remembered.
TEST_F(RateExportTest, AFolderThatCannotBeRememberedIsReported) {
  const QString settings = nk::WorkSettingsFile();
  QFile::remove(settings);
  ASSERT_TRUE(QDir().mkpath(settings));  // a folder in the file's place
  nktest::ScopedMessageResponder answers;
  EXPECT_EQ(Export("2024/05/10", "2024/05/10", dir_ + "/RateData", 1), mrOk);
  EXPECT_EQ(nktest::ReadAllBytes(dir_ + "/RateData.TXT"), QByteArray("2024/05/10\t160.25\r\n"));
  ASSERT_EQ(answers.Texts().size(), 2);
  EXPECT_EQ(answers.Texts()[0], "データの設定ファイルに書き込めませんでした。\r[SYSTEM] の変更はまだファイルに書き込まれていません。\r" +
                                    settings);
  EXPECT_EQ(answers.Texts()[1], dir_ + "/RateData.TXT\r\rファイルの書き出しが終了しました。");
  QDir(settings).removeRecursively();
}

// The period's dates typed at the ends of the days held and past them, left with Tab or Enter,
// then the write button clicked where it is enabled: a day no calendar has or none leaves its
// field empty and nothing is written; 1979/12/31 to 9999/12/31 takes every rate the data set holds, a period
// from 2100 none; the file names only the days held.
TEST_F(RateExportTest, DatesTypedAtAndPastTheEndsWriteOnlyTheRatesHeld) {
  const QByteArray all = "2024/04/30\t180.25\r\n2024/05/01\t151.25\r\n2024/05/10\t160.25\r\n2024/05/20\t170.25\r\n"
                         "2024/05/21\t171.25\r\n";
  struct Case {
    const char* from;
    const char* to;
    bool written;
    QByteArray bytes;
  } cases[] = {
      {"1979/12/31", "9999/12/31", true, all},  {"1980/01/01", "2099/12/31", true, all},
      {"2100/01/01", "9999/12/31", true, ""},   {"2026/02/30", "2099/12/31", false, ""},
      {"1980/01/01", "2026/02/30", false, ""},  {"1980/01/01", "", false, ""},
  };
  int n = 0;
  for (const Case& c : cases)
    for (int leave : {int(Qt::Key_Tab), int(Qt::Key_Return)}) {
      SCOPED_TRACE(std::string(c.from) + " to " + c.to + (leave == Qt::Key_Tab ? ", Tab" : ", Enter"));
      nktest::ScopedMessageResponder answers;
      chosen_ = dir_ + QStringLiteral("/ends%1").arg(n++);
      filter_ = 1;
      QString from, to;
      WhenShown<TRateExportForm>([&](TRateExportForm& f) {
        TypeDate(f.DateEdit1, QString::fromLatin1(c.from));
        QApplication::setActiveWindow(&f);
        f.DateEdit2->setFocus();
        f.DateEdit2->selectAll();
        QTest::keyClick(f.DateEdit2, Qt::Key_Delete);
        QTest::keyClicks(f.DateEdit2, QString::fromLatin1(c.to));
        QTest::keyClick(f.DateEdit2, Qt::Key(leave));
        if (f.isVisible()) {
          from = f.DateEdit1->text();
          to = f.DateEdit2->text();
          if (f.OKBtn->isEnabled()) Click(f.OKBtn);
        }
        if (f.isVisible()) Click(f.CancelBtn);
      });
      const int result = ExecuteRateExport("Viewer", rtMType, "EU");
      EXPECT_EQ(result == mrOk, c.written);
      EXPECT_EQ(QFile::exists(chosen_ + ".TXT"), c.written);
      if (c.written) {
        EXPECT_EQ(nktest::ReadAllBytes(chosen_ + ".TXT"), c.bytes);
      } else {
        // The field left empty, never a text that is no day.
        EXPECT_TRUE(from.isEmpty() || nk::TextToDate(from) > 0) << from.toStdString();
        EXPECT_TRUE(to.isEmpty() || nk::TextToDate(to) > 0) << to.toStdString();
        EXPECT_TRUE(from.isEmpty() || to.isEmpty());
      }
      for (const QString& text : answers.Texts()) EXPECT_FALSE(text.contains(u"エラー")) << text.toStdString();
    }
}

TEST_F(RateExportTest, AStartAfterTheEndWritesNoValueRows) {
  nktest::ScopedMessageResponder answers;
  EXPECT_EQ(Export("2024/05/20", "2024/05/01", dir_ + "/none", 1), mrOk);
  EXPECT_EQ(nktest::ReadAllBytes(dir_ + "/none.TXT"), QByteArray());
  EXPECT_EQ(answers.Texts(), QStringList{dir_ + "/none.TXT\r\r出力対象データはありませんでした。"});
}

// The write button needs a key and both dates; cancelling the save dialog keeps the dialog open.
TEST_F(RateExportTest, TheWriteButtonWaitsForAKeyAndBothDates) {
  nktest::ScopedMessageResponder answers;
  bool atStart = true, afterKey = false, withoutDate = true, stillOpen = false;
  QString first, last, header;
  chosen_.clear();
  WhenShown<TRateExportForm>([&](TRateExportForm& f) {
    header = f.HeaderPanel->text();
    first = f.DateEdit1->text();
    last = f.DateEdit2->text();
    atStart = f.OKBtn->isEnabled();
    Click(f.KeyBtn);
    int line = -1;
    for (int i = 0; i < PopupItems.size(); ++i)
      if (GetTabField(PopupItems[i], 2) == "40001") line = i;
    ASSERT_GE(line, 0);
    nktest::PickLine(line);
    afterKey = f.OKBtn->isEnabled();
    EXPECT_EQ(f.KeyEdit->text(), "金");
    TypeDate(f.DateEdit2, "");
    withoutDate = f.OKBtn->isEnabled();
    TypeDate(f.DateEdit2, "2024/05/31");
    Click(f.OKBtn);  // the save dialog is cancelled
    stillOpen = f.isVisible();
    Click(f.CancelBtn);
  });
  EXPECT_EQ(ExecuteRateExport("BrandSet", rtBrand, ""), mrCancel);
  EXPECT_EQ(header, "相場価格の書き出し");
  EXPECT_EQ(first, "2015/01/01");
  EXPECT_EQ(last, FormatDateText(nk::Today()));
  EXPECT_FALSE(atStart);
  EXPECT_TRUE(afterKey);
  EXPECT_FALSE(withoutDate);
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(request_.fileName, "PriceData");
  EXPECT_TRUE(answers.Texts().isEmpty());
}

// Opened on a currency key, the key's name shows; the base currency is one too (opened from the
// currency list with no line chosen): its name shows while the write button is enabled.
TEST_F(RateExportTest, TheCurrencyFieldNamesTheKeyTheFileHolds) {
  struct Case {
    const char* name;
    QString key;
    QString shown;
    bool enabled;
  };
  const Case cases[] = {
      {"a currency", u"EU"_qs, GetTabField(nk::RowOfCode(*MTypeList, u"EU"_qs), 2), true},
      {"the base currency", BaseMTypeKey, GetTabField(nk::RowOfCode(*MTypeList, BaseMTypeKey), 2), true},
      {"no key", QString(), QString(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QString shown;
    bool enabled = !c.enabled;
    WhenShown<TRateExportForm>([&](TRateExportForm& f) {
      shown = f.KeyEdit->text();
      enabled = f.OKBtn->isEnabled();
      if (const QString shots = qEnvironmentVariable("NK_SCREENSHOT"); !shots.isEmpty())
        f.grab().save(shots + QStringLiteral("/rateexport_%1.png").arg(QString::fromLatin1(c.name).replace(u' ', u'_')));
      Click(f.CancelBtn);
    });
    ExecuteRateExport("MTypeSet", rtMType, c.key);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(enabled, c.enabled);
  }
  EXPECT_EQ(cases[1].shown, u"日本円"_qs);
}

// LibreOffice reads each spreadsheet format back into the stored dates and values. (It shows the
// SYLK dates as their day numbers: the cells carry the general format, the date picture is the
// column's.)
TEST_F(RateExportTest, LibreOfficeReadsEveryFormatBack) {
  const QString soffice = QStandardPaths::findExecutable("soffice");
  if (soffice.isEmpty()) GTEST_SKIP() << "LibreOffice (libreoffice-calc-nogui) is not installed";
  nktest::ScopedMessageResponder answers;
  form_->PutMRate("EU", "2024/05/15", 1234.5678);
  const struct {
    const char* name;
    int filter;
  } cases[] = {{"rates_csv.csv", 2}, {"rates_slk.slk", 3}, {"rates_htm.htm", 4}};
  for (const auto& c : cases) ASSERT_EQ(Export("2024/05/01", "2024/05/20", dir_ + "/" + c.name, c.filter), mrOk);
  const QString out = nktest::MakeScratchSubdir("rateexport/lo");
  const QString profile = QUrl::fromLocalFile(nktest::MakeScratchSubdir("rateexport/profile")).toString();
  // The text formats by their extensions, the HTML table through Calc's HTML filter.
  for (const QStringList& files : {QStringList{"rates_csv.csv", "rates_slk.slk"}, QStringList{"rates_htm.htm"}}) {
    QStringList args{"-env:UserInstallation=" + profile, "--headless", "--convert-to",
                     "csv:Text - txt - csv (StarCalc):44,34,76", "--outdir", out};
    if (files[0].endsWith(".htm")) args << "--infilter=HTML (StarCalc)";
    for (const QString& f : files) args << dir_ + "/" + f;
    QProcess p;
    p.start(soffice, args);
    ASSERT_TRUE(p.waitForFinished(120000));
  }
  for (const auto& c : cases) {
    const QString csv = QString::fromUtf8(nktest::ReadAllBytes(out + "/" + QString(c.name).section('.', 0, 0) + ".csv"));
    QStringList rows = csv.split('\n', Qt::SkipEmptyParts);
    for (QString& r : rows) {
      // Cells may be quoted and values shown with thousands separators.
      const QStringList cells = nk::SplitCommaText(r.trimmed(), false);
      QString date = cells.value(0).remove(',');
      const QString value = cells.value(1).remove(',');
      if (!date.contains('/')) date = FormatDateText(date.toDouble());  // a day number
      r = date + " " + value;
    }
    EXPECT_EQ(rows, QStringList({"2024/05/01 151.25", "2024/05/10 160.25", "2024/05/15 1234.5678", "2024/05/20 170.25"}))
        << c.name << ": " << csv.toStdString();
  }
}

}  // namespace
