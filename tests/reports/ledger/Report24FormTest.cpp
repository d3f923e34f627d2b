// The brand report's window over the report fixture's trades and a dollar fund and a margin sell
// position of March 2024, driven by a user's clicks while it runs its modal loop (page per brand
// on and off, sales only, the margin page's titles and comment), printed to a landscape PDF read
// back with pdfinfo and pdftotext, and reached through the dispatcher as a request reaches it;
// with screenshots (NK_SCREENSHOT_DIR).
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>

#include "common/UserInput.h"
#include "controls/CompoEsControls.h"
#include "controls/ProgBar.h"
#include "platform/Cp932.h"
#include "platform/Fonts.h"
#include "print/PagePanels.h"
#include "print/Printer.h"
#include "reports/frame/InvestListStep.h"
#include "reports/frame/ReportDispatch.h"
#include "reports/frame/ReportFileDialogs.h"
#include "reports/frame/ReportLayout.h"
#include "reports/frame/ReportPrint.h"
#include "reports/ledger/LedgerReports.h"
#include "reports/ledger/Report24.h"
#include "store/DataLifecycle.h"
#include "tests/reports/frame/PdfPrinterFixture.h"
#include "tests/reports/ledger/LedgerFixture.h"

using namespace nk;
using namespace nk::repo;

namespace nktest {
namespace {

// The request carries this title and the dispatcher test looks up its report kind by it. It
// contains a full-width space, which the PDF check has to leave out of the text it searches for.
const QString kTradeReport = QStringLiteral("銘柄別運用取引明細　報告書");

class Report24FormTest : public LedgerReportTest {
 protected:
  // Trades go in first, then the request and layout, then the printer, and the data step comes
  // last because it reads the written trades. A failed assertion here keeps the test body from
  // running.
  void SetUp() override {
    nk::InstallFontSubstitutions();
    StartReportLibrary();
    LedgerReportTest::SetUp();
    nk::SetProgBarWindowless(true);
    // A dollar fund bought before the period and partly sold in it, and a margin sell of the
    // yen brand partly bought back at a loss; written through the program's own module.
    ::TDataForm* const report = ::DataForm;
    ::DataForm = form_.get();
    // The margin pair gives a gain that is easy to check: 100 sold at 1,000 and 40 of them bought
    // back at 1,100 make 40 × (1,000 - 1,100) = -4,000, which the margin page must show. The
    // opening sale lies before March, so only the buy-back is a trade of the period.
    WriteSteps({{"2024/01/15", ttBuy, "20001", 40, 12.5, 75000, 300, 0, true, 201},
                {"2024/03/20", ttSell, "20001", 15, 13.25, 29800, 250, 0, true, 202},
                {"2024/02/05", ttCreSell, "10001", 100, 1000, 100000, 0, 0, true, 203},
                {"2024/03/15", ttBuyBack, "10001", 40, 1100, 44000, 0, 3, true, 204}});
    ::DataForm = report;
    request_.SetTitle(kTradeReport);
    ReportLayout.RequestTitle = request_.Title;
    // Order 1 groups the rows by brand; 0 would group them by account.
    request_.Order1 = 1;
    ReportCharWidth = 6;
    ReportLayout.LayoutID = QStringLiteral("REPORT25");
    SetLayoutDefaults();
    // The page as a request sets it before the layout is read: the layout's landscape A4 (on a
    // PDF printer of the test's own).
    printer_ = std::make_unique<ScopedPdfPrinter>(600, QMarginsF(4, 4, 4, 4));
    (*printer_)->SetPaperSize(ReportLayout.PaperSize, OrientationCode(ReportLayout.Orientation));
    LoadLayout(false);
    // Each key is a kind digit followed by the brand code, so 510001 is the margin sell position
    // of brand 10001 and 610001 its margin buy position. No trade is written for the last one, so
    // the data step has to drop it.
    work_.KeyList = {QStringLiteral("110001\tトヨタ\t"), QStringLiteral("220001\tファンド\t"),
                     QStringLiteral("510001\tトヨタ:信売\t"), QStringLiteral("610001\tトヨタ:信買\t")};
    ScopedMessageResponder ok;
    ASSERT_TRUE(MakeInvestList(*module_, request_, work_));
  }
  // The printer goes before the layout and request state it was set up from, and the lists are
  // emptied so that no rows reach the next test.
  void TearDown() override {
    printer_.reset();
    work_.KeyList.clear();
    work_.InvestList.Clear();
    request_.SetTitle(QString());
    LedgerReportTest::TearDown();
  }
  static void Grab(TReportForm* form, const QString& name) {
    // Without the variable nothing is written, so an ordinary run leaves no pictures behind.
    const QString dir = qEnvironmentVariable("NK_SCREENSHOT_DIR");
    if (!dir.isEmpty()) form->grab().save(dir + u'/' + name);
  }
  std::unique_ptr<ScopedPdfPrinter> printer_;
};

// Each step runs against the open window, checks what the previous step's click did and ends with
// the click for the next one. The steps therefore depend on their order, and the form pointer
// taken in the first is used by the later ones.
TEST_F(Report24FormTest, PagePerBrandSalesOnlyAndTheMarginPageByClicks) {
  ASSERT_EQ(work_.KeyList.size(), 3) << "the margin buy position has nothing";
  TReport24Form* form = nullptr;
  const bool ran = RunOnModal(
      [this] { ShowReport24(request_, work_); },
      {[&](QWidget* w) {
         form = qobject_cast<TReport24Form*>(w);
         ASSERT_NE(form, nullptr);
         EXPECT_EQ(form->PageCount, 3);
         EXPECT_TRUE(form->PageCheckBox->isChecked());
         EXPECT_FALSE(form->ShowCheckBox->isChecked());
         EXPECT_TRUE(form->ShowCheckBox->isEnabled());
         EXPECT_EQ(form->TypeLabel->text(), "トヨタ");
         EXPECT_EQ(form->CommentLabel->text(), kBrandComment);
         const QStringList rows = form->PageTexts();
         ASSERT_GE(rows.size(), 3);
         // The brand's carried row (no account by brand), its sale, its total.
         EXPECT_TRUE(rows[0].startsWith(QStringLiteral("2024/03/01\t\t繰越"))) << rows.join(u'\n').toStdString();
         EXPECT_TRUE(rows.last().startsWith(QStringLiteral("トヨタの合計"))) << rows.join(u'\n').toStdString();
         Grab(form, QStringLiteral("report24_page_per_brand.png"));
         UserClick(form->PageCheckBox);
       },
       [&](QWidget*) {
         EXPECT_FALSE(form->PageCheckBox->isChecked());
         EXPECT_EQ(form->PageCount, 1);
         EXPECT_EQ(form->PageIndex, 0);
         // With several brands on one page no single brand can head it, so the label is empty and
         // each group has its own heading row instead.
         EXPECT_EQ(form->TypeLabel->text(), "");
         EXPECT_EQ(form->CommentLabel->text(), kBrandComment);
         const QStringList rows = form->PageTexts();
         EXPECT_EQ(rows.first(), "トヨタ");
         EXPECT_TRUE(rows.contains(QStringLiteral("ファンド <米ドル>"))) << rows.join(u'\n').toStdString();
         // Three groups leave two gaps between them, and nothing blank follows the last.
         EXPECT_EQ(rows.count(QString()), 2) << "one blank row between two groups";
         Grab(form, QStringLiteral("report24_groups_on_one_page.png"));
         UserClick(form->ShowCheckBox);
       },
       [&](QWidget*) {
         const QStringList rows = form->PageTexts();
         for (const QString& r : rows) EXPECT_FALSE(r.contains(QStringLiteral("繰越"))) << r.toStdString();
         // Field numbers start at 1, and field 3 of a trade line is its type code. Heading, blank
         // and total rows carry no trade, so they are skipped.
         for (const TReport24Row& r : form->ValueList)
           if (r.Kind == kBrandTradeRow) EXPECT_TRUE(IsInvestSaleCode(GetTabField(r.Line, 3))) << r.Line.toStdString();
         UserClick(form->PageCheckBox);
       },
       [&](QWidget*) {
         // Sales only is still on, and a group without a sale would have no page; three pages mean
         // that each position has one, the buy-back counting as the margin position's.
         EXPECT_EQ(form->PageCount, 3);
         UserClick(form->SpeedButton7);
       },
       [&](QWidget*) {
         EXPECT_EQ(form->PageIndex, 2);
         EXPECT_EQ(form->TypeLabel->text(), "【信用取引(売り)】トヨタ");
         // The margin titles for columns 9 and 10 appear only with a page per brand; groups
         // sharing a page keep the general titles.
         EXPECT_EQ(form->GetTitleText(9), "信売金額");
         EXPECT_EQ(form->GetTitleText(10), "信売単価");
         EXPECT_EQ(form->CommentLabel->text(), "");
         const QStringList rows = form->PageTexts();
         // The buy-back and the total are left, since sales only removes the carried row.
         ASSERT_EQ(rows.size(), 2);
         EXPECT_TRUE(rows[0].endsWith(QStringLiteral("-4,000"))) << rows[0].toStdString();
         Grab(form, QStringLiteral("report24_margin_sales_only.png"));
         UserKey(form, Qt::Key_Escape);
       }});
  EXPECT_TRUE(ran);
}

TEST_F(Report24FormTest, SalesOnlyIsOfferedOnlyWhenSomethingWasSold) {
  {
    TReport24Form form(request_, work_);
    EXPECT_TRUE(form.ShowCheckBox->isEnabled());
  }
  // Field 8 of a summary line is its number of sales. The lines are changed in place, so the
  // second form is built from a list where nothing was sold.
  for (QString& line : work_.KeyList) line = SetTabField(line, 8, QStringLiteral("0"));
  TReport24Form form(request_, work_);
  EXPECT_FALSE(form.ShowCheckBox->isEnabled());
  EXPECT_FALSE(form.ShowCheckBox->isChecked());
}

class Report24PrintTest : public Report24FormTest {
 protected:
  void SetUp() override {
    Report24FormTest::SetUp();
    request_.Bounds = {0, 0, 1000, 800};
    pdf_ = UserPath + QStringLiteral("銘柄.pdf");
    // A file left by an earlier run could otherwise satisfy the checks when nothing was printed.
    QFile::remove(pdf_);
    nk::LifecycleLinks().FileDialog = [this](const nk::FileDialogRequest&) { return pdf_; };
    // Stands in for the user choosing page 1 to 1 out of three pages, which is why the PDF must
    // hold a single page.
    nk::LifecycleLinks().PrintDialog = [](nk::PrintDialogRequest& r) {
      r.fromPage = 1;
      r.toPage = 1;
      return true;
    };
    RegisterReportPrinting();
  }
  // The file dialog link captures this fixture, so the links are reset before it is destroyed.
  void TearDown() override {
    ReportPrint() = ReportPrintCalls();
    nk::ResetLifecycleLinks();
    Report24FormTest::TearDown();
  }
  // Returns what the program wrote to standard output. If it cannot start, the test is marked
  // failed and the text comes back empty.
  QString Tool(const QString& program, const QStringList& args) const {
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForStarted(10000)) << program.toStdString() << " (poppler-utils) is needed";
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
  }
  QString pdf_;
};

TEST_F(Report24PrintTest, TheFirstBrandPrintsOnALandscapePage) {
  ScopedMessageResponder messages;
  TReport24Form form(request_, work_);
  // The page range has to be set before printing, and the window is closed last so that the modal
  // loop ends.
  RunOnModal([&] { RunReportForm(form); },
             {[&](QWidget*) { SetPrinter(1, form.PageCount, form.FromPage, form.ToPage); },
              [&](QWidget*) { ReportPrint().Print(form); },
              [&](QWidget*) { UserClick(form.CloseBtn); }});
  const QString info = Tool(QStringLiteral("pdfinfo"), {pdf_});
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
  const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+)")).match(info);
  ASSERT_TRUE(size.hasMatch()) << info.toStdString();
  EXPECT_GT(size.captured(1).toDouble(), size.captured(2).toDouble()) << "landscape";
  // The "-" sends the text to standard output. Layout mode pads with blanks, so both ordinary and
  // full-width spaces are removed before comparing, and the expected title is written without its
  // space.
  const QString text = Tool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf_, QStringLiteral("-")})
                           .remove(u' ')
                           .remove(u'\u3000');
  for (const char* want : {"銘柄別運用取引明細報告書", "トヨタ", "繰越", "トヨタの合計", "移動平均単価は小数点以下第６位まで"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want << "\n" << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("ファンド"))) << "the fund is on page 2";
  EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'\n').toStdString();
}

// The request of NK6's brand report menu reaches this window through the dispatcher: the data
// step runs, then the window shows the first brand.
TEST_F(Report24FormTest, TheDispatcherRunsTheStepAndShowsTheWindow) {
  ResetReportUnits();
  RegisterDataModuleCalls();
  RegisterLedgerReports();
  // SetUp has already turned the keys into summary lines; plain keys are put back so that the
  // dispatcher has to run the data step itself. Two brands give two pages.
  work_.KeyList = {QStringLiteral("110001\tトヨタ\t"), QStringLiteral("220001\tファンド\t")};
  const std::optional<nk::ReportKind> kind = nk::KindOfTitle(kTradeReport);
  ASSERT_TRUE(kind);
  QString shown;
  const bool ran = RunOnModal([&] { RunReportWindow(*kind, request_, work_); }, {[&](QWidget* w) {
                                shown = QString::fromLatin1(w->metaObject()->className());
                                EXPECT_EQ(qobject_cast<TReport24Form*>(w)->PageCount, 2);
                                UserKey(w, Qt::Key_Escape);
                              }});
  EXPECT_TRUE(ran);
  EXPECT_EQ(shown, "nk::repo::TReport24Form");
  // The same request written to a file without the window.
  work_.KeyList = {QStringLiteral("110001\tトヨタ\t")};
  QString error;
  const QString out = UserPath + QStringLiteral("brand.csv");
  ASSERT_TRUE(RunReportFile(*kind, request_, work_, out, error)) << error.toStdString();
  // The CSV is compared as bytes, so the expected caption is converted to the ANSI code page
  // first.
  EXPECT_TRUE(ReadAllBytes(out).contains(nk::ToAnsi(QStringLiteral("トヨタの合計")))) << ReadAllBytes(out).toStdString();
  ResetReportUnits();
}

}  // namespace
}  // namespace nktest
