// The category and loan detail printed through the print layout while their windows run their
// modal loop; the PDF (no printer installed) read back with pdfinfo and pdftotext against the
// booked lines and the loan schedule.
#include <QFile>
#include <QProcess>

#include "common/UserInput.h"
#include "controls/CompoEsControls.h"
#include "controls/ProgBar.h"
#include "data/CatalogueNames.h"
#include "platform/Fonts.h"
#include "reports/frame/ReportFileDialogs.h"
#include "reports/frame/ReportPrint.h"
#include "reports/ledger/Report04.h"
#include "reports/ledger/Report10.h"
#include "store/DataLifecycle.h"
#include "reports/ledger/Report05.h"
#include "reports/ledger/Report08.h"
#include "tests/reports/frame/PdfPrinterFixture.h"
#include "tests/reports/ledger/DetailFixture.h"

using namespace nk;
using namespace nk::repo;

namespace nktest::detailprint_test {
namespace {

class DetailPrintTest : public DetailReportTest {
 protected:
  void SetUp() override {
    nk::InstallFontSubstitutions();
    StartReportLibrary();
    DetailReportTest::SetUp();
    nk::repo::DataForm = module_.get();
    nk::SetProgBarWindowless(true);
    printer_ = std::make_unique<ScopedPdfPrinter>(600, QMarginsF(4, 4, 4, 4));
    request_.Bounds = {0, 0, 1000, 800};
    pdf_ = UserPath + QStringLiteral("明細.pdf");
    QFile::remove(pdf_);
    nk::LifecycleLinks().FileDialog = [this](const nk::FileDialogRequest&) { return pdf_; };
    nk::LifecycleLinks().PrintDialog = [this](nk::PrintDialogRequest& r) {
      r.fromPage = page_;
      r.toPage = page_;
      return true;
    };
    RegisterReportPrinting();
  }
  void TearDown() override {
    ReportPrint() = ReportPrintCalls();
    nk::ResetLifecycleLinks();
    nk::repo::DataForm = nullptr;
    printer_.reset();
    DetailReportTest::TearDown();
  }
  // Prints page Page of the window through its printer and print buttons.
  void PrintPage(TReportForm& form, int page) {
    page_ = page;
    RunOnModal([&] { RunReportForm(form); },
               {[&](QWidget*) { SetPrinter(1, form.PageCount, form.FromPage, form.ToPage); },
                [&](QWidget*) { ReportPrint().Print(form); },
                [&](QWidget*) { UserClick(form.CloseBtn); }});
  }
  QString PdfText() const {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf_, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForStarted(10000)) << "pdftotext (poppler-utils) is needed";
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).remove(u' ').remove(u'\u3000');
  }
  int PdfPages() const {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf_});
    EXPECT_TRUE(p.waitForStarted(10000)) << "pdfinfo (poppler-utils) is needed";
    p.waitForFinished(30000);
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
      if (line.startsWith(QStringLiteral("Pages:"))) return line.mid(6).trimmed().toInt();
    return -1;
  }
  static QString Yen(int64_t v) {
    QString digits = QString::number(v < 0 ? -v : v);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, u',');
    return digits;
  }

  std::unique_ptr<ScopedPdfPrinter> printer_;
  QString pdf_;
  int page_ = 1;
};

// Page 2, the expense category: its name, the group label, every booked amount of the period
// without its sign (a refund with "+") and the total.
TEST_F(DetailPrintTest, CategoryPageOnPaper) {
  work_.KeyList = QStringList{Key("6A000001", "基本給"), Key("7A000001", "食費")};
  request_.SelectGroup = QStringLiteral("家族");
  ASSERT_TRUE(Make(QStringLiteral("カテゴリー(分類)の明細　報告書"), "REPORT04"));
  ScopedMessageResponder messages;
  TReport04Form form(request_, work_);
  PrintPage(form, 2);
  ASSERT_EQ(PdfPages(), 1);
  const QString text = PdfText();
  for (const QString& want : {QStringLiteral("ページ:2"), QStringLiteral("カテゴリー(分類)の明細報告書"), QStringLiteral("家族"),
                              GetCatName("7A000001", "/").remove(u' ').remove(u'\u3000') + QStringLiteral("の合計"),
                              Yen(-SumOf("7A000001").raw / 10000), QStringLiteral("+200")})
    EXPECT_TRUE(text.contains(want)) << want.toStdString() << "\n" << text.toStdString();
  for (const Booked& b : InPeriod("7A000001"))
    EXPECT_TRUE(text.contains(Yen(b.amount))) << b.amount << "\n" << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("300,000"))) << "the income page is not printed";
  EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'\n').toStdString();
}

// Page 1, the loan: its carry, the numbered and the bonus payment with their rates, and the
// totals row.
TEST_F(DetailPrintTest, LoanPageOnPaper) {
  WriteLoan("2A000008", "住宅ローン", "", "2015/04/01", "2015/04/01", "30000000", "00000900", "1A000001",
            {{"0001", "2024/02/27", "1.5", "50000", "12000"},
             {"0002", "2024/03/27", "2.125", "51000", "11000"},
             {"B000", "2024/03/27", "1.5", "100000", "0"}});
  WriteLoan("2A000013", "ドルローン", "US", "2020/01/01", "2020/01/01", "10000", "00000902", "1A000002",
            {{"0001", "2024/03/15", "2", "100.25", "16.5"}});
  work_.KeyList = QStringList{Key("2A000008", "住宅ローン"), Key("2A000013", "ドルローン")};
  ASSERT_TRUE(Make(QStringLiteral("ローン明細　報告書"), "REPORT10"));
  ScopedMessageResponder messages;
  TReport10Form form(request_, work_);
  PrintPage(form, 1);
  ASSERT_EQ(PdfPages(), 1);
  const QString text = PdfText();
  for (const char* want : {"ローン明細報告書", "住宅ローン", "繰越", "29,950,000", "2.125", "1.50", "ﾎﾞｰﾅｽ", "62,000",
                           "151,000", "162,000", "29,799,000"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want << "\n" << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("116.75"))) << "the dollar loan is on page 2";
  EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'\n').toStdString();
}

// Printed at 300 dpi, where the printer's digits come out a little wider than the window's: the
// figures that fill their columns in the window reach the paper whole, never as the "#" mark; a
// figure too wide for the window keeps the mark on paper too.
TEST_F(DetailPrintTest, FiguresTheWindowShowsWholeArePrintedWhole) {
  printer_.reset();
  printer_ = std::make_unique<ScopedPdfPrinter>(300, QMarginsF(4, 4, 4, 4));
  WriteLoan("2A000008", "住宅ローン", "", "2015/04/01", "2015/04/01", "900000000000000", "00000900", "1A000001",
            {{"0001", "2024/03/27", "14.99", "12857142857142", "11242500000000"}});
  work_.KeyList = QStringList{Key("2A000008", "住宅ローン")};
  ASSERT_TRUE(Make(QStringLiteral("ローン明細　報告書"), "REPORT10"));
  ScopedMessageResponder messages;
  TReport10Form form(request_, work_);
  PrintPage(form, 1);
  ASSERT_EQ(PdfPages(), 1);
  const QString text = PdfText();
  for (const char* whole : {"12,857,142,857,142", "11,242,500,000,000", "14.99"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(whole))) << whole << "\n" << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("#################"))) << "the balance of 900,000,000,000,000 is too wide";
  EXPECT_FALSE(text.contains(QStringLiteral("900,000,000,000,000")));
  EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'\n').toStdString();
}

// The detailed cash flow's outflow page: its side caption, the group label, the food category's
// outflow, its total and the net; no inflow line.
TEST_F(DetailPrintTest, CashFlowOutflowPageOnPaper) {
  work_.KeyList = QStringList{Key("6A000001", "基本給"), Key("7A000001", "食費")};
  request_.SelectGroup = QStringLiteral("家族");
  ASSERT_TRUE(MakeLines(QStringLiteral("キャッシュフロー　詳細　報告書"), "REPORT06"));
  ScopedMessageResponder messages;
  TReport05Form form(request_, work_);
  PrintPage(form, 2);
  ASSERT_EQ(PdfPages(), 1);
  const QString text = PdfText();
  const int64_t out = -SumOf("7A000001").raw / 10000;
  const int64_t in = SumOf("6A000001").raw / 10000;
  for (const QString& want : {QStringLiteral("ページ:2"), QStringLiteral("出金"), QStringLiteral("家族"),
                              QStringLiteral("支出による出金の合計"), Yen(out), QStringLiteral("入金の合計－出金の合計"),
                              Yen(in - out)})
    EXPECT_TRUE(text.contains(want)) << want.toStdString() << "\n" << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("収入による入金"))) << "the inflows are on page 1";
  EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'\n').toStdString();
}

// The ABC analysis' expense page: its caption with the group's total, the group label, the
// categories ranked by amount with their shares; no income line.
TEST_F(DetailPrintTest, AbcExpensePageOnPaper) {
  WriteFixtureLine("2024/03/18", "7A800000", -5000);
  work_.KeyList = QStringList{Key("6A000001", "基本給"), Key("7A000001", "食費"), Key("7A800000", "その他")};
  request_.SelectGroup = QStringLiteral("家族");
  ASSERT_TRUE(MakeLines(QStringLiteral("ＡＢＣ分析"), "REPORT08"));
  ScopedMessageResponder messages;
  TReport08Form form(request_, work_);
  PrintPage(form, 2);
  ASSERT_EQ(PdfPages(), 1);
  const QString text = PdfText().remove(u'\n');
  const int64_t food = -SumOf("7A000001").raw / 10000, other = 5000;
  const auto share = [&](int64_t v) { return QString::number(double(v) * 100.0 / double(food + other), 'f', 2); };
  for (const QString& want : {QStringLiteral("ページ:2"), QStringLiteral("ＡＢＣ分析"), QStringLiteral("家族"),
                              QStringLiteral("支出(総額：") + Yen(food + other) + u')', QStringLiteral("1食費") + Yen(food),
                              QStringLiteral("2その他") + Yen(other), share(food), share(other)})
    EXPECT_TRUE(text.contains(want)) << want.toStdString() << "\n" << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("基本給"))) << "the income is on page 1";
  EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'\n').toStdString();
}

}  // namespace
}  // namespace nktest::detailprint_test
