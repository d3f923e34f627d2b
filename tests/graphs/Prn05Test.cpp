// The bar graphs' printed pages: fourteen categories a page whatever the window's paging, the
// print range counted in printed pages, the printed value labels and legends, read back from the
// PDF printer with poppler's pdftotext.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include "graphs/GrfPreview.h"
#include "graphs/GraphPage.h"
#include "print/EditLabel.h"
#include "print/Printer.h"
#include "store/DataLifecycle.h"
#include "tests/common/UserInput.h"
#include "tests/graphs/BarFixture.h"
#include "tests/reports/frame/PdfPrinterFixture.h"

using namespace nkgrf;

namespace nktest {
namespace {

class BarPrintTest : public BarTest {
 protected:
  void SetUp() override {
    BarTest::SetUp();
    printer_ = std::make_unique<ScopedPdfPrinter>(600, QMarginsF(5, 5, 5, 5));
    pdf_ = UserPath + QStringLiteral("out.pdf");
    (*printer_)->Printer().setOutputFileName(pdf_);
  }
  void TearDown() override {
    Graph05Form = nullptr;
    BarTest::TearDown();
  }
  QString PdfText(int page) const {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                          QString::number(page), pdf_, QStringLiteral("-")});
    p.waitForFinished(30000);
    // The font's glyph of the full-width tilde reads back as the wave dash.
    return QString::fromUtf8(p.readAllStandardOutput()).remove(u' ').replace(u'〜', u'～');
  }
  int PdfPages() const {
    if (!QFile::exists(pdf_)) return 0;
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf_});
    p.waitForFinished(30000);
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
      if (line.startsWith(QStringLiteral("Pages:"))) return line.mid(6).trimmed().toInt();
    return -1;
  }
  // The first page's size in points, as pdfinfo reads it ("841.89 x 595.276").
  QSizeF PdfPageSize() const {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf_});
    p.waitForFinished(30000);
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
      if (line.startsWith(QStringLiteral("Page size:"))) {
        const QStringList f = line.mid(10).simplified().split(u' ');
        if (f.size() >= 3) return QSizeF(f[0].toDouble(), f[2].toDouble());
      }
    return {};
  }
  void KeepPdf(const QString& name) const {
    if (!qEnvironmentVariable("NK_SHOT_DIR").isEmpty())
      QFile::copy(pdf_, qEnvironmentVariable("NK_SHOT_DIR") + u'/' + name);
  }
  std::unique_ptr<ScopedPdfPrinter> printer_;
  QString pdf_;
};

// Thirty expense categories print as 14, 14 and 2 whatever the screen shows; three income rows
// before them take a page of their own.
TEST_F(BarPrintTest, FourteenCategoriesAPageGroupsApart) {
  HandKind(Kind::BudgetActualGraph);
  Prepare(kBudget, {Key(QStringLiteral("7A000001"))});
  SyntheticRows(3, 30);
  auto form = Open<TGraph05Form>(QSize(900, 500));
  const int screenRows = form->GraphSize, screenPages = form->PageCount;
  form->PageIndex = 2;
  form->GraphDisp();
  TPreviewForm preview;
  {
    TGraphPage layout(form.get());
    ASSERT_TRUE(layout.PrevReport(preview));
  }
  EXPECT_EQ(preview.PageCount, 4);
  // The window's own paging is back.
  EXPECT_EQ(form->GraphSize, screenRows);
  EXPECT_EQ(form->PageCount, screenPages);
  EXPECT_EQ(form->PageIndex, 2);
  ASSERT_TRUE(preview.Print(1, preview.PageCount));
  ASSERT_EQ(PdfPages(), 4);
  KeepPdf(QStringLiteral("予算実績_印刷.pdf"));
  const struct {
    int page, first, last;  // expense rows 分類7<n> on the page
  } pages[] = {{2, 1, 14}, {3, 15, 28}, {4, 29, 30}};
  const QString income = PdfText(1);
  EXPECT_TRUE(income.contains(QStringLiteral("分類63"))) << income.toStdString();
  EXPECT_FALSE(income.contains(QStringLiteral("分類71")));
  EXPECT_TRUE(income.contains(QStringLiteral("収入"))) << income.toStdString();
  for (const auto& pg : pages) {
    SCOPED_TRACE(pg.page);
    const QString text = PdfText(pg.page);
    EXPECT_TRUE(text.contains(QStringLiteral("2024/04/01～2024/06/30"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ページ:%1").arg(pg.page)));
    EXPECT_TRUE(text.contains(QStringLiteral("予算")) && text.contains(QStringLiteral("実績")));
    for (int n = 1; n <= 30; ++n) {
      // "分類71" is a prefix of "分類710" .. : look for the name at the end of its line.
      const bool here = text.contains(QStringLiteral("分類7%1\n").arg(n));
      EXPECT_EQ(here, n >= pg.first && n <= pg.last) << n;
    }
    // The value labels printed beside the last category's bars: actual n x 1,000, budget twice.
    EXPECT_TRUE(text.contains(QLocale(QLocale::English).toString(pg.last * 1000))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLocale(QLocale::English).toString(pg.last * 2000)));
  }
}

// The print button prints the window's range out of the printed pages: a range reaching past
// them prints up to the last one, a range wholly past them prints nothing and says so.
TEST_F(BarPrintTest, PrintRangeIsClampedIntoThePrintedPages) {
  HandKind(Kind::BudgetActualGraph);
  Prepare(kBudget, {Key(QStringLiteral("7A000001"))});
  SyntheticRows(0, 30);
  auto form = Open<TGraph05Form>(QSize(900, 300));  // three categories a screen page: 10 pages
  ASSERT_EQ(form->PageCount, 10);
  Graph05Form = form.get();
  const struct {
    int from, to;
    int pdfPages;  // 0: nothing printed
    bool told;
  } cases[] = {{2, 9, 2, false}, {1, 1, 1, false}, {5, 7, 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from);
    QFile::remove(pdf_);
    form->FromPage = c.from;
    form->ToPage = c.to;
    ScopedMessageResponder answers;
    PrintGraphWindow(form.get(), false);
    EXPECT_EQ(PdfPages(), c.pdfPages);
    EXPECT_EQ(answers.Texts().size(), c.told ? 1 : 0) << answers.Texts().join(u'|').toStdString();
    // The window keeps its range and paging.
    EXPECT_EQ(form->FromPage, c.from);
    EXPECT_EQ(form->PageCount, 10);
  }
  // 2 .. 9 printed pages 2 and 3 of the three: the second page's rows 15 .. 28.
  QFile::remove(pdf_);
  form->FromPage = 2;
  form->ToPage = 9;
  PrintGraphWindow(form.get(), false);
  EXPECT_TRUE(PdfText(2).contains(QStringLiteral("分類730\n")));
}

// No printer is installed: the window's print button and the preview's print the graph into the
// PDF files the user names. The window is tall enough for 20 categories a screen page (3 pages)
// while paper takes 14 (4 pages): the window's print range is counted in printed pages, so its
// printer dialog offers the preview's pages and its print button prints all four, as the
// preview's does.
TEST_F(BarPrintTest, TheWindowAndItsPreviewPrintTheSamePagesIntoPdfFiles) {
  printer_.reset();
  printer_ = std::make_unique<ScopedPdfPrinter>(600, QMarginsF(5, 5, 5, 5));  // no file set yet
  HandKind(Kind::BudgetActualGraph);
  Prepare(kBudget, {Key(QStringLiteral("7A000001"))});
  SyntheticRows(3, 30);
  const QString fromWindow = UserPath + QStringLiteral("予算実績_画面.pdf");
  const QString fromPreview = UserPath + QStringLiteral("予算実績_プレビュー.pdf");
  std::vector<nk::FileDialogRequest> asked;
  nk::LifecycleLinks().FileDialog = [&](const nk::FileDialogRequest& r) {
    asked.push_back(r);
    return asked.size() == 1 ? fromWindow : fromPreview;
  };
  std::vector<std::pair<int, int>> offered;
  nk::LifecycleLinks().PrintDialog = [&](nk::PrintDialogRequest& r) {
    offered.push_back({r.minPage, r.maxPage});
    r.fromPage = r.minPage;
    r.toPage = r.maxPage;
    return true;
  };
  ScopedMessageResponder answers;
  TGraph05Form form(request_, work_);
  form.PrintGraph = PrintGraphWindow;
  Graph05Form = &form;
  QString windowCounter, previewCounter;
  int previewPages = 0;
  const bool ran = RunOnModal(
      [&] { form.exec(); },
      {[&](QWidget* w) {
         w->setWindowState(Qt::WindowNoState);
         w->resize(1000, 1000);
       },
       [&](QWidget*) {
         ASSERT_EQ(form.GraphSize, 20);
         windowCounter = form.PagePanel->text().trimmed();
         UserClick(form.PrinterBtn);
       },
       [&](QWidget*) { UserClick(form.PrintBtn); },
       [&](QWidget*) {
         auto* poll = new QTimer(&form);
         QObject::connect(poll, &QTimer::timeout, [&, poll] {
           if (PreviewForm == nullptr || !PreviewForm->isVisible()) return;
           poll->stop();
           previewPages = PreviewForm->PageCount;
           previewCounter = PreviewForm->PagePanel->text().trimmed();
           UserClick(PreviewForm->PrintBtn);
           UserClick(PreviewForm->CloseBtn);
         });
         poll->start(20);
         UserClick(form.PreviewBtn);
       }});
  EXPECT_TRUE(ran);
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'|').toStdString();
  EXPECT_EQ(windowCounter, QStringLiteral("ﾍﾟｰｼﾞ: 1 / 3"));
  EXPECT_EQ(previewCounter, QStringLiteral("ﾍﾟｰｼﾞ: 1 / 4"));
  EXPECT_EQ(previewPages, 4);
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_EQ(offered[0], std::make_pair(1, 4));
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].fileName, kBudget);
  EXPECT_EQ(asked[0].defaultExt, QStringLiteral("pdf"));
  for (const QString& file : {fromWindow, fromPreview}) {
    SCOPED_TRACE(file.toStdString());
    pdf_ = file;
    ASSERT_EQ(PdfPages(), 4);
    const QString first = PdfText(1);
    EXPECT_TRUE(first.contains(kBudget)) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("予算")) && first.contains(QStringLiteral("実績")));
    EXPECT_TRUE(first.contains(QStringLiteral("分類63\n")));
    EXPECT_TRUE(first.contains(QStringLiteral("ページ:1")));
    const QString last = PdfText(4);
    EXPECT_TRUE(last.contains(QStringLiteral("分類730\n"))) << last.toStdString();
    EXPECT_TRUE(last.contains(QStringLiteral("ページ:4")));
  }
}

// The window's printer set-up opens on what the graph prints, landscape A4, titled as its button
// and confirmed with "OK" (it prints nothing); a portrait paper chosen there is put back: the next
// print keeps the graph's landscape A4 page.
TEST_F(BarPrintTest, ThePrinterSetUpOpensLandscapeAndThePrintKeepsIt) {
  HandKind(Kind::BudgetActualGraph);
  Prepare(kBudget, {Key(QStringLiteral("7A000001"))});
  SyntheticRows(3, 30);
  std::vector<nk::PrintDialogRequest> asked;
  std::vector<QPageLayout::Orientation> shown;
  nk::LifecycleLinks().PrintDialog = [&](nk::PrintDialogRequest& r) {
    asked.push_back(r);
    shown.push_back(r.printer->pageLayout().orientation());
    r.printer->setPageOrientation(QPageLayout::Portrait);  // the user turns the paper
    r.fromPage = r.minPage;
    r.toPage = r.maxPage;
    return true;
  };
  ScopedMessageResponder answers;
  TGraph05Form form(request_, work_);
  form.PrintGraph = PrintGraphWindow;
  Graph05Form = &form;
  const bool ran = RunOnModal([&] { form.exec(); }, {[&](QWidget*) { UserClick(form.PrinterBtn); },
                                                     [&](QWidget*) { UserClick(form.PrintBtn); }});
  EXPECT_TRUE(ran);
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'|').toStdString();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].title, QStringLiteral("印刷設定"));
  EXPECT_EQ(asked[0].acceptText, QStringLiteral("OK"));
  EXPECT_EQ(shown[0], QPageLayout::Landscape);
  EXPECT_EQ(form.PrintPaper, (TPaperSetup{kPaperA4, poLandscape}));
  ASSERT_EQ(PdfPages(), 4);
  const QSizeF size = PdfPageSize();
  EXPECT_NEAR(size.width(), 841.9, 1) << size.width();
  EXPECT_NEAR(size.height(), 595.3, 1) << size.height();
  const QString first = PdfText(1);
  EXPECT_TRUE(first.contains(kBudget)) << first.toStdString();
  EXPECT_TRUE(first.contains(QStringLiteral("ページ:1")));
  KeepPdf(QStringLiteral("graph_kept_landscape.pdf"));
  // The next set-up opens on the same landscape page.
  RunOnModal([&] { form.exec(); }, {[&](QWidget*) { UserClick(form.PrinterBtn); }});
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1], QPageLayout::Landscape);
}

TEST_F(BarPrintTest, ComparisonPrintsBothPeriodsAndTheGroupFilter) {
  HandKind(Kind::PeriodCompareGraph);
  Prepare(kCompare, {Key(QStringLiteral("7A000001")), Key(QStringLiteral("7A000002"))}, QStringLiteral("2024/04/01"),
          QStringLiteral("2024/04/30"),
          {{QStringLiteral("REPORTSDATE1"), QStringLiteral("2024/05/01")},
           {QStringLiteral("REPORTSDATE2"), QStringLiteral("2024/06/30")},
           {QStringLiteral("SELECTGROUP"), QStringLiteral("グループ：家族")}});
  auto form = Open<TGraph05Form>();
  TPreviewForm preview;
  {
    TGraphPage layout(form.get());
    ASSERT_TRUE(layout.PrevReport(preview));
  }
  ASSERT_TRUE(preview.Print(1, preview.PageCount));
  KeepPdf(QStringLiteral("期間比較_印刷.pdf"));
  const QString text = PdfText(1);
  EXPECT_TRUE(text.contains(QStringLiteral("2024/04/01～2024/04/30"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("2024/05/01～2024/06/30")));
  EXPECT_TRUE(text.contains(QStringLiteral("グループ：家族")));
  // 交通費: 1,500 in April, 12,000 in June; 食費: 30,000 in May.
  for (double v : {ActualOf("7A000002", "2024/04/01", "2024/04/30"), ActualOf("7A000002", "2024/05/01", "2024/06/30"),
                   ActualOf("7A000001", "2024/05/01", "2024/06/30")})
    EXPECT_TRUE(text.contains(QLocale(QLocale::English).toString(static_cast<int>(v)))) << v;
}

// Through the library's entry: the budget graph's preview button shows the printed pages, its
// back button returns to the window, which the user closes.
TEST_F(BarPrintTest, PreviewFromTheWindowOpenedByGraphExec) {
  HandKind(Kind::BudgetActualGraph);
  Prepare(kBudget, {Key(QStringLiteral("6A000001")), Key(QStringLiteral("7A000001"))});
  int previewPages = 0;
  bool backInWindow = false;
  ScopedMessageResponder answers;
  int result = -1;
  const bool ran = RunOnModal([&] { result = RunGraphExec(0); },
                              {
                                  [&](QWidget*) { QTest::qWait(50); },
                                  [&](QWidget*) {
                                    // The preview runs its own loop: a polling timer acts in it.
                                    auto* poll = new QTimer(Graph05Form);
                                    QObject::connect(poll, &QTimer::timeout, [&, poll] {
                                      if (PreviewForm == nullptr || !PreviewForm->isVisible()) return;
                                      if (PreviewForm->PageCount == 0) return;
                                      previewPages = PreviewForm->PageCount;
                                      poll->stop();
                                      UserClick(PreviewForm->FormBtn);  // back to the graph
                                    });
                                    poll->start(20);
                                    UserClick(Graph05Form->PreviewBtn);
                                  },
                                  [&](QWidget* w) {
                                    backInWindow = Graph05Form != nullptr && PreviewForm == nullptr;
                                    UserKey(w, Qt::Key_Escape);
                                  },
                              });
  EXPECT_TRUE(ran);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(previewPages, 2);
  EXPECT_TRUE(backInWindow);
  EXPECT_EQ(Graph05Form, nullptr);
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'|').toStdString();
}

// The period comparison and the year-over-year graph open through the library's entry on the
// request and close by the user's key.
TEST_F(BarPrintTest, ComparisonAndYearOverYearOpenThroughGraphExec) {
  const struct {
    const QString* name;
    QString date1, date2;
  } cases[] = {{&kCompare, QStringLiteral("2024/04/01"), QStringLiteral("2024/04/30")},
               {&kYearOverYear, QStringLiteral("2024/01/01"), QString()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name->toStdString());
    Request(*c.name, c.date1, c.date2, {Key(QStringLiteral("7A000001")), Key(QStringLiteral("7A000002"))},
            {{QStringLiteral("REPORTSDATE1"), QStringLiteral("2024/05/01")},
             {QStringLiteral("REPORTSDATE2"), QStringLiteral("2024/06/30")}});
    ScopedMessageResponder answers;
    QString title;
    const bool ran = RunOnModal([&] { RunGraphExec(0); }, {[&](QWidget* w) { title = w->windowTitle(); },
                                                          [&](QWidget* w) { UserKey(w, Qt::Key_Escape); }});
    EXPECT_TRUE(ran);
    EXPECT_EQ(title, *c.name);
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'|').toStdString();
  }
}

}  // namespace
}  // namespace nktest
