// The trend graphs' printed pages: every page of the window rendered into the preview and
// printed into a PDF file, read back with poppler's pdftotext and pdfinfo.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <QLabel>
#include <QPushButton>
#include <QtTest/QTest>

#include "graphs/GrfPreview.h"
#include "graphs/GraphPage.h"
#include "print/EditLabel.h"
#include "print/PagePanels.h"
#include "tests/common/UserInput.h"
#include "tests/graphs/TrendFixture.h"
#include "tests/reports/frame/PdfPrinterFixture.h"

using namespace nkgrf;

namespace nktest {
namespace {

class TrendPrintTest : public TrendTest {
 protected:
  void SetUp() override {
    TrendTest::SetUp();
    printer_ = std::make_unique<ScopedPdfPrinter>(600, QMarginsF(5, 5, 5, 5));
    pdf_ = UserPath + QStringLiteral("out.pdf");
    (*printer_)->Printer().setOutputFileName(pdf_);
  }
  QString PdfText(int page) const {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                          QString::number(page), pdf_, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).remove(u' ');
  }
  int PdfPages() const {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf_});
    p.waitForFinished(30000);
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
      if (line.startsWith(QStringLiteral("Pages:"))) return line.mid(6).trimmed().toInt();
    return -1;
  }
  std::unique_ptr<ScopedPdfPrinter> printer_;
  QString pdf_;
};

TEST_F(TrendPrintTest, PagesCarryTheEditedTitleCounterAndNames) {
  HandKind(Kind::AccountTrendGraph);
  Prepare(kAccTrend, {{QStringLiteral("1A000001"), QStringLiteral("普通預金"), QStringLiteral("1A000001")},
                      {QStringLiteral("2A000007"), QStringLiteral("カード"), QStringLiteral("2A000007")}});
  auto form = Open<TGraph01Form>();
  form->ReportTitleLabel->SetCaption(QStringLiteral("家計の推移"));
  form->PageIndex = 1;
  form->GraphDisp();
  TPreviewForm preview;
  {
    TGraphPage layout(form.get());
    ASSERT_TRUE(layout.PrevReport(preview));
  }
  EXPECT_EQ(preview.PageCount, 2);
  EXPECT_EQ(form->PageIndex, 1);  // rendering ran over every page; the caller shows its page again
  ASSERT_TRUE(preview.Print(1, preview.PageCount));
  ASSERT_EQ(PdfPages(), 2);
  if (!qEnvironmentVariable("NK_SHOT_DIR").isEmpty())
    QFile::copy(pdf_, qEnvironmentVariable("NK_SHOT_DIR") + QStringLiteral("/graph01_pages.pdf"));
  const QString first = PdfText(1), second = PdfText(2);
  for (const QString& page : {first, second}) {
    EXPECT_TRUE(page.contains(QStringLiteral("家計の推移"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("2024/04/01"))) << page.toStdString();
  }
  EXPECT_TRUE(first.contains(QStringLiteral("ページ:1"))) << first.toStdString();
  EXPECT_TRUE(first.contains(QStringLiteral("普通預金")));
  EXPECT_FALSE(first.contains(QStringLiteral("カード")));
  EXPECT_TRUE(first.contains(QStringLiteral("250,000")));  // a value label of the axis
  EXPECT_TRUE(second.contains(QStringLiteral("ページ:2"))) << second.toStdString();
  EXPECT_TRUE(second.contains(QStringLiteral("カード")));
  EXPECT_FALSE(second.contains(QStringLiteral("普通預金")));
}

// A trend window whose printed plot cannot be drawn.
class UndrawableTrend : public TGraph01Form {
 public:
  using TGraph01Form::TGraph01Form;
  void DrawPaintBox(const QWidget* PaintBox, TCanvas& PCanvas, const QWidget* Control) override {
    if (PaintBox != GraphPaintBox) throw Exception(QStringLiteral("描画に失敗しました。"));
    TGraph01Form::DrawPaintBox(PaintBox, PCanvas, Control);
  }
};

// A page that cannot be drawn is told to the user; neither the printer nor the preview gets the
// pages, and the window stays with its page.
TEST_F(TrendPrintTest, APageThatCannotBeDrawnIsTold) {
  HandKind(Kind::AccountTrendGraph);
  Prepare(kAccTrend, {Key(QStringLiteral("1A000001")), Key(QStringLiteral("2A000007"))});
  for (const bool toPreview : {false, true}) {
    SCOPED_TRACE(toPreview);
    auto form = Open<UndrawableTrend>();
    form->PrintGraph = &PrintGraphWindow;
    form->PageIndex = 1;
    form->GraphDisp();
    ScopedMessageResponder answers;
    // A preview that opened all the same is closed, so the test ends.
    bool previewShown = false;
    QTimer closer;
    closer.setSingleShot(true);
    QObject::connect(&closer, &QTimer::timeout, [&] {
      if (PreviewForm == nullptr) return;
      previewShown = true;
      PreviewForm->reject();
    });
    closer.start(2000);
    UserClick(toPreview ? form->PreviewBtn : form->PrintBtn);
    EXPECT_EQ(answers.Texts(), QStringList{QStringLiteral("グラフを印刷できませんでした。\r描画に失敗しました。")});
    EXPECT_FALSE(QFile::exists(pdf_));
    EXPECT_FALSE(previewShown);
    EXPECT_EQ(PreviewForm, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->PageIndex, 1);
  }
}

TEST_F(TrendPrintTest, CategoryPagesPrintTheGroupFilter) {
  HandKind(Kind::CategoryTrendGraph);
  Prepare(kCatTrend, {{QStringLiteral("7A000001"), QStringLiteral("食費"), QStringLiteral("7A000001")}},
          QStringLiteral("2024/04/01"), QStringLiteral("2024/06/30"),
          {{QStringLiteral("SELECTGROUP"), QStringLiteral("グループ：家族")}});
  auto form = Open<TGraph01Form>();
  TPreviewForm preview;
  {
    TGraphPage layout(form.get());
    layout.SelectGroupLabel->SetCaption(form->SelectGroupLabel->Caption());
    layout.SelectGroupLabel->show();
    ASSERT_TRUE(layout.PrevReport(preview));
  }
  ASSERT_TRUE(preview.Print(1, 1));
  const QString page = PdfText(1);
  EXPECT_TRUE(page.contains(QStringLiteral("グループ：家族"))) << page.toStdString();
  EXPECT_TRUE(page.contains(QStringLiteral("食費")));
  EXPECT_TRUE(page.contains(QStringLiteral("支出"))) << page.toStdString();
}

// A month by day on paper: thirty slots narrower than a date. The labels under them stand whole on
// every so many slots, each clear of the next, rather than each cut down to its slot ("24/").
TEST_F(TrendPrintTest, DayLabelsWiderThanTheirSlotsPrintWhole) {
  HandKind(Kind::CategoryTrendGraph);
  Prepare(kCatTrend, {{QStringLiteral("7A000002"), QStringLiteral("交通費"), QStringLiteral("7A000002")}},
          QStringLiteral("2024/04/01"), QStringLiteral("2024/04/30"));
  auto form = Open<TGraph01Form>();
  ASSERT_EQ(form->PeriodType(), ptDay);
  ASSERT_EQ(form->GraphType(), gtBar);
  TPreviewForm preview;
  {
    TGraphPage layout(form.get());
    ASSERT_TRUE(layout.PrevReport(preview));
  }
  ASSERT_TRUE(preview.Print(1, 1));
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf_, QStringLiteral("-")});
  p.waitForFinished(30000);
  const QString text = QString::fromUtf8(p.readAllStandardOutput());
  QStringList labels;
  for (const QString& token : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
    if (token.startsWith(QStringLiteral("24/"))) labels << token;
  const QRegularExpression day(QStringLiteral("^24/04/(\\d\\d)$"));
  int last = 0;
  for (const QString& label : labels) {
    const QRegularExpressionMatch m = day.match(label);
    ASSERT_TRUE(m.hasMatch()) << label.toStdString() << '\n' << text.toStdString();
    EXPECT_GT(m.captured(1).toInt(), last);  // in order, none twice
    last = m.captured(1).toInt();
  }
  EXPECT_GE(labels.size(), 5) << text.toStdString();
  EXPECT_EQ(labels.value(0), QStringLiteral("24/04/01"));
}

}  // namespace
}  // namespace nktest

namespace nktest {
namespace {

// Through the library's entry: the window opens on the request, its preview button shows the
// pages, and the preview's close button ends the graph.
TEST_F(TrendPrintTest, PreviewFromTheWindowOpenedByGraphExec) {
  HandKind(Kind::AccountTrendGraph);
  Prepare(kAccTrend, {{QStringLiteral("1A000001"), QStringLiteral("普通預金"), QStringLiteral("1A000001")},
                      {QStringLiteral("2A000007"), QStringLiteral("カード"), QStringLiteral("2A000007")}});
  QString caption, counter;
  int previewPages = 0;
  bool previewPageTwo = false;
  int waited = 0;
  ScopedMessageResponder answers;
  int result = -1;
  const bool ran = RunOnModal([&] { result = RunGraphExec(0); },
                              {
                                  [&](QWidget* w) { caption = w->windowTitle(); },
                                  [&](QWidget*) { QTest::qWait(50); },
                                  [&](QWidget*) {
                                    // The preview runs its own loop: its steps are timed from
                                    // inside it.
                                    // The preview runs its own loop: a polling timer acts in it,
                                    // one step a tick, once the preview shows its pages (which can
                                    // take a while under load). It never blocks inside that loop.
                                    auto* poll = new QTimer(Graph01Form);
                                    int stage = 0;
                                    QObject::connect(poll, &QTimer::timeout, [&, poll] {
                                      if (PreviewForm == nullptr || !PreviewForm->isVisible()) return;
                                      if (stage == 0 && PreviewForm->PageCount > 0) {
                                        previewPages = PreviewForm->PageCount;
                                        UserKey(PreviewForm, Qt::Key_PageDown);
                                        stage = 1;
                                      } else if (stage == 1 && PreviewForm->PageIndex() == 2) {
                                        previewPageTwo = true;
                                        counter = PreviewForm->PagePanel->text().trimmed();
                                        stage = 2;
                                        poll->stop();
                                        UserClick(PreviewForm->CloseBtn);
                                      } else if (stage == 1 && ++waited > 250) {
                                        counter = PreviewForm->PagePanel->text().trimmed();
                                        poll->stop();
                                        UserClick(PreviewForm->CloseBtn);
                                      }
                                    });
                                    poll->start(20);
                                    UserClick(Graph01Form->PreviewBtn);
                                  },
                              });
  EXPECT_TRUE(ran);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(caption, kAccTrend);
  EXPECT_EQ(previewPages, 2);
  EXPECT_TRUE(previewPageTwo);
  EXPECT_EQ(counter, QStringLiteral("ﾍﾟｰｼﾞ: 2 / 2"));
  EXPECT_EQ(Graph01Form, nullptr);  // the graph ended with the preview
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'|').toStdString();
}

}  // namespace
}  // namespace nktest
