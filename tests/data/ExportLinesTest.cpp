// The data module's exports over stored lines and rates: rows chosen, cell texts, encoding,
// closing messages and failures.
#include <gtest/gtest.h>

#include <QDir>

#include "platform/Cp932.h"
#include "tests/data/JournalFixture.h"

namespace nktest {
namespace {

const QString kBank = QStringLiteral("1A000001");
const QString kFood = QStringLiteral("7A000001");
const QStringList kLineItems = {QStringLiteral("日　付"), QStringLiteral("入金額"), QStringLiteral("出金額"),
                            QStringLiteral("メ　モ")};

class ExportLinesTest : public JournalTest {
 protected:
  QString Out(const QString& name) { return ScratchDir() + u'/' + name; }
  QByteArray Export(int filter, bool title, const QString& name = QStringLiteral("x.txt")) {
    form_->ActualFileOut(nullptr, amActual, Out(name), filter, kLineItems, title);
    return ReadAllBytes(Out(name));
  }
  void StoreMemo(const QString& memo) {
    TActData l = Line("2024/04/01", kBank, kFood, -1200);
    l.Notes = memo;
    Store(l);
  }
};

TEST_F(ExportLinesTest, TitleRowCountsForTheClosingMessage) {
  {
    ScopedMessageResponder r;
    Export(1, true);
    ASSERT_EQ(r.Texts().size(), 1);
    EXPECT_TRUE(r.Texts()[0].endsWith(QStringLiteral("ファイルの書き出しが終了しました。")));
  }
  ScopedMessageResponder r;
  Export(1, false);
  ASSERT_EQ(r.Texts().size(), 1);
  EXPECT_TRUE(r.Texts()[0].endsWith(QStringLiteral("出力対象データはありませんでした。")));
}

TEST_F(ExportLinesTest, UnicodeOnlyForTextAndHtmlWhenATextNeedsIt) {
  ScopedMessageResponder r;
  StoreMemo(QStringLiteral("昼食"));
  EXPECT_EQ(Export(1, false), nk::ToAnsi(QStringLiteral("2024/04/01\t\t1200\t昼食\r\n")));
  StoreMemo(QStringLiteral("caf\u00e9 \U0001F600"));
  EXPECT_TRUE(Export(1, false).startsWith("\xFF\xFE"));
  EXPECT_TRUE(Export(4, false).startsWith("\xFF\xFE"));
  EXPECT_FALSE(Export(2, false).startsWith("\xFF\xFE"));
  EXPECT_FALSE(Export(3, false).startsWith("\xFF\xFE"));
}

TEST_F(ExportLinesTest, JournalAmountsGoToTheirColumnsWithAPointDecimal) {
  ScopedMessageResponder r;
  TActData l = Line("2024/04/01", kBank, QStringLiteral("6A000001"), 0);
  l.AValue = Currency::FromRaw(2500005);  // 250.0005
  Store(l);
  StoreMemo(QStringLiteral("x"));
  const QByteArray got = Export(2, false);
  EXPECT_EQ(got, QByteArray("2024/04/01,250.0005,,\r\n2024/04/01,,1200,x\r\n"));
}

// Memos and groups as a CSV and a tab-separated file hold them: in CSV a text a spreadsheet
// would run is marked as text while the amount beside it stays a number; in the tab-separated
// file a TAB, a line break or another control character is a blank, so each line stays one line
// of as many cells as the title row.
TEST_F(ExportLinesTest, StoredTextsKeepTheirCellsInCsvAndText) {
  ScopedMessageResponder r;
  struct Case {
    QString memo, group;
    QByteArray csv, text;
  };
  const Case cases[] = {
      {"=1+2", "@SUM(A1)", "1200,'=1+2,'@SUM(A1)", "1200\t=1+2\t@SUM(A1)"},
      {"-1+2", "+x", "1200,'-1+2,'+x", "1200\t-1+2\t+x"},
      {"'=x", "-5", "1200,''=x,-5", "1200\t'=x\t-5"},
      {"\t=1", "a\tb", "1200,\"'\t=1\",\"a\tb\"", "1200\t =1\ta b"},
      {"a\r\nb\nc\rd", "x\x01y\x7Fz", "1200,\"a\r\nb\nc\rd\",\"x\x01y\x7Fz\"", "1200\ta b c d\tx y z"},
  };
  QByteArray csv, text;
  int day = 0;
  for (const Case& c : cases) {
    TActData l = Line(QStringLiteral("2024/04/%1").arg(++day, 2, 10, QLatin1Char('0')), kBank, kFood, -1200);
    l.Notes = c.memo;
    l.Group = c.group;
    Store(l);
    csv += c.csv + "\r\n";
    text += c.text + "\r\n";
  }
  const QStringList items = {QStringLiteral("出金額"), QStringLiteral("メ　モ"), QStringLiteral("グループ")};
  form_->ActualFileOut(nullptr, amActual, Out("x.csv"), 2, items, false);
  EXPECT_EQ(ReadAllBytes(Out("x.csv")), csv);
  form_->ActualFileOut(nullptr, amActual, Out("x.txt"), 1, items, false);
  EXPECT_EQ(ReadAllBytes(Out("x.txt")), text);
}

// The budget export writes its memos by the same rules: an expense budget's amount stays a
// number, a memo a spreadsheet would run is marked, a TAB in it is a blank in the text file.
TEST_F(ExportLinesTest, BudgetMemosKeepTheirCellsInCsvAndText) {
  ScopedMessageResponder r;
  const QStringList memos = {"=1+2", "-1+2", "家族\t旅行"};
  for (const QString& memo : memos) {
    TBudData l;
    l.BDate = QStringLiteral("2024/04");
    l.CatNo = kFood;
    l.Value = Currency::FromInt(-5000);
    l.Notes = memo;
    QString key = QStringLiteral("00000000");
    bool order = false, changed = false;
    form_->BudDataWrite(key, l, order, changed);
  }
  const QStringList items = {QStringLiteral("支出金額"), QStringLiteral("メ　モ")};
  form_->ActualFileOut(nullptr, amBudget, Out("b.csv"), 2, items, false);
  EXPECT_EQ(ReadAllBytes(Out("b.csv")), QByteArray("5000,'=1+2\r\n5000,'-1+2\r\n5000,\"") +
                                            nk::ToAnsi(QStringLiteral("家族\t旅行")) + "\"\r\n");
  form_->ActualFileOut(nullptr, amBudget, Out("b.txt"), 1, items, false);
  EXPECT_EQ(ReadAllBytes(Out("b.txt")), nk::ToAnsi(QStringLiteral("5000\t=1+2\r\n5000\t-1+2\r\n5000\t家族 旅行\r\n")));
}

TEST_F(ExportLinesTest, FailureShowsOnlyTheFailureMessage) {
  ScopedMessageResponder r;
  StoreMemo(QStringLiteral("x"));
  form_->ActualFileOut(nullptr, amActual, Out(QStringLiteral("missing/dir/x.csv")), 2, kLineItems, true);
  ASSERT_EQ(r.Texts().size(), 1);
  EXPECT_TRUE(r.Texts()[0].contains(QStringLiteral("ファイルの書き出しが失敗しました。")));
  EXPECT_TRUE(r.Texts()[0].endsWith(QStringLiteral("（出力フォルダが書込不可の可能性があります）")));
}

TEST_F(ExportLinesTest, RatesBetweenTwoDatesAtFourDecimals) {
  ScopedMessageResponder r;
  form_->PutMRate(QStringLiteral("US"), QStringLiteral("2024/03/31"), 150.0);
  form_->PutMRate(QStringLiteral("US"), QStringLiteral("2024/04/01"), 0.123456);
  form_->PutMRate(QStringLiteral("US"), QStringLiteral("2024/04/02"), 151.5);
  form_->PutMRate(QStringLiteral("EU"), QStringLiteral("2024/04/01"), 160.0);
  const QString f = Out(QStringLiteral("r.txt"));
  form_->RateFileOut(rtMType, f, 1, true, QStringLiteral("US"), QStringLiteral("2024/04/01"),
                     QStringLiteral("2024/04/30"));
  EXPECT_EQ(ReadAllBytes(f),
            nk::ToAnsi(QStringLiteral("日　付\t通貨レート\r\n2024/04/01\t0.1235\r\n2024/04/02\t151.5\r\n")));
  form_->RateFileOut(rtMType, f, 3, false, QStringLiteral("US"), QStringLiteral("2024/04/01"),
                     QStringLiteral("2024/04/01"));
  EXPECT_TRUE(ReadAllBytes(f).contains("C;K45383\r\nF;FG0G;X2\r\nC;K0.1235\r\nE\r\n"));
  form_->RateFileOut(rtMType, f, 1, false, QStringLiteral("US"), QStringLiteral("2024/04/02"),
                     QStringLiteral("2024/04/01"));
  EXPECT_EQ(ReadAllBytes(f), QByteArray());
  EXPECT_TRUE(r.Texts().last().endsWith(QStringLiteral("出力対象データはありませんでした。")));
}

}  // namespace
}  // namespace nktest
