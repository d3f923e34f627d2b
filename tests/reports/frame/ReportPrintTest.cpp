// A report window's pages rendered through the print layout into the preview and printed: a small
// report window of its own (a page of six rows per key) stands for the report units. The user
// clicks and types in the window and in the preview while each runs its modal loop; printed pages
// go into a PDF file (no printer), read back with poppler's pdfinfo and pdftotext.
#include "reports/frame/ReportPrint.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPageLayout>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <map>

#include "PdfPrinterFixture.h"
#include "RequestFixture.h"
#include "common/DrawnTexts.h"
#include "common/UserInput.h"
#include "controls/CompoEsControls.h"
#include "controls/ProgBar.h"
#include "platform/DrawGrid.h"
#include "platform/Exception.h"
#include "platform/Fonts.h"
#include "print/EditLabel.h"
#include "print/PagePanels.h"
#include "print/PageRecorder.h"
#include "print/Printer.h"
#include "print/ScreenPlayback.h"
#include "reports/frame/PagePlacement.h"
#include "reports/frame/PreviewForm.h"
#include "reports/frame/ReportForm.h"

using namespace nk;
using namespace nk::repo;

namespace {

const QString kDetail = QStringLiteral("アカウント(口座)の明細　報告書");
const QString kBlanks(20, u' ');
constexpr int kRows = 6;

// The account of page p (0-based) and the texts of its cells, each within its column (a text
// wider than its column is cut there, on paper as on the screen).
QString AccountOf(int page) { return QStringLiteral("普通預金%1").arg(QChar(u'Ａ' + page)); }
QString CellText(int page, int col, int row) {
  switch (col) {
    case 0: return QStringLiteral("%1/%2").arg(page + 1, 2, 10, QChar(u'0')).arg(row + 1, 2, 10, QChar(u'0'));
    case 1: return QStringLiteral("食費%1-%2").arg(page + 1).arg(row + 1);
    default: return QStringLiteral("%1円").arg((page + 1) * 1000 + row * 10 + col);
  }
}

// A report window of `pages` pages, one key a page.
class TTestReport : public TReportForm {
 public:
  TTestReport(const nk::repo::ReportCall& Request, QWidget* parent, int pages)
      : TReportForm(Request, parent), pages(pages) {}
  using TReportForm::MakeSelectGroupLabel;
  int pages;
  std::map<std::pair<int, int>, QString> ownTexts;  // (column, row) of page 1: a text of the test's, left-aligned
  int ownSize = 0;                                   // the point size of those texts, bold (0: the grid's font)
  QString GetTypeCaption() override { return QStringLiteral("口座: ") + AccountOf(PageIndex); }
  void BuildPageList() override {
    PageList.clear();
    for (int p = 0; p < pages; ++p) PageList << QStringLiteral("%1;0;%2").arg(p).arg(kRows);
  }
  void MakePageData(TDrawGrid* Grid) override {
    rowsPage = PageIndex;
    Grid->SetRowCount(kRows);
    for (int r = 0; r < kRows; ++r) Grid->SetRowHeights(r, 20);
  }
  void DrawDetail(TDrawGrid* Grid, TCanvas& PCanvas, int ACol, int ARow, const TRect& PRect,
                  const QWidget* Control) override {
    if (Control != nullptr && rowsPage == failingPage) throw Exception(QStringLiteral("描画テストの失敗"));
    PCanvas.Font.Assign(Grid->font());
    PCanvas.Font.Color = clBlack;
    PCanvas.Brush.Style = bsClear;
    const auto own = rowsPage == 0 ? ownTexts.find({ACol, ARow}) : ownTexts.end();
    if (own != ownTexts.end() && ownSize > 0) {
      PCanvas.Font.Size = ownSize;
      PCanvas.Font.Style = fsBold;
    }
    const unsigned align = ACol >= 2 && own == ownTexts.end() ? DT_RIGHT : DT_LEFT;
    PageDrawText(PCanvas, own != ownTexts.end() ? own->second : CellText(rowsPage, ACol, ARow), PRect,
                 DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | align, Control);
  }
  int rowsPage = -1;
  int failingPage = -1;  // a page (0-based) whose drawing throws on paper
};

// Steps run one a tick from a polling timer, each once the preview shows (it runs its own loop
// inside the report window's) and, when `ready` is given, once it holds.
class PreviewSteps {
 public:
  PreviewSteps(QObject* owner, std::vector<std::function<void(TPreviewForm*)>> steps,
               std::function<bool(TPreviewForm*)> ready = nullptr)
      : steps_(std::move(steps)), ready_(std::move(ready)) {
    timer_ = new QTimer(owner);
    QObject::connect(timer_, &QTimer::timeout, [this] {
      if (PreviewForm == nullptr || !PreviewForm->isVisible() || next_ >= steps_.size()) return;
      if (ready_ && !ready_(PreviewForm)) return;
      steps_[next_++](PreviewForm);
      if (next_ >= steps_.size()) timer_->stop();
    });
    timer_->start(20);
  }
  bool Done() const { return next_ >= steps_.size(); }
  // The preview has recorded every page (it records them while it waits).
  static bool AllRecorded(TPreviewForm* p) { return p->RecordedPages() == p->PageCount; }

 private:
  std::vector<std::function<void(TPreviewForm*)>> steps_;
  std::function<bool(TPreviewForm*)> ready_;
  size_t next_ = 0;
  QTimer* timer_;
};

class ReportPrintTest : public nktest::ReportRequestTest {
 protected:
  void SetUp() override {
    nktest::ReportRequestTest::SetUp();
    nk::InstallFontSubstitutions();
    nk::SetProgBarWindowless(true);
    QDir temp(UserPath + QStringLiteral("Temp"));
    temp.mkpath(QStringLiteral("."));
    for (const QString& name : temp.entryList({QStringLiteral("Repo*")}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
      QFileInfo(temp.filePath(name)).isDir() ? QDir(temp.filePath(name)).removeRecursively() : temp.remove(name);
    printer_ = std::make_unique<nktest::ScopedPdfPrinter>(600, QMarginsF(5, 5, 5, 5));
    request_.SetTitle(kDetail);
    ReportLayout.RequestTitle = request_.Title;
    request_.Date1 = QStringLiteral("2024/01/01");
    request_.Date2 = QStringLiteral("2024/12/31");
    request_.Bounds = {20, 20, 900, 700};
    ReportLayout = TReportLayout();
    ReportLayout.LayoutID = QStringLiteral("REPORT02");
    SetLayoutDefaults();
    LoadLayout(false);
    pdf_ = UserPath + QStringLiteral("明細.pdf");
    QFile::remove(pdf_);
    nk::LifecycleLinks().FileDialog = [this](const nk::FileDialogRequest&) { return pdf_; };
    nk::LifecycleLinks().PrintDialog = [this](nk::PrintDialogRequest& r) {
      r.fromPage = chosenFrom_;
      r.toPage = chosenTo_;
      return true;
    };
    RegisterReportPrinting();
  }
  void TearDown() override {
    ReportPrint() = ReportPrintCalls();
    nk::ResetLifecycleLinks();
    nktest::ReportRequestTest::TearDown();
  }

  QStringList PageFiles() const {
    return QDir(UserPath + QStringLiteral("Temp")).entryList({QStringLiteral("Repo*")}, QDir::Files, QDir::Name);
  }
  static QStringList NumberedPageFiles(int count) {
    QStringList names;
    for (int p = 1; p <= count; ++p) names << QStringLiteral("Repo%1.qpic").arg(p, 4, 10, QChar(u'0'));
    return names;
  }
  QString PdfText(int page) const {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                          QString::number(page), QStringLiteral("-layout"), pdf_, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForStarted(10000)) << "pdftotext (poppler-utils) is needed";
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).remove(u' ');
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
  static void Grab(QWidget* w, const QString& name) {
    const QString dir = qEnvironmentVariable("NK_SCREENSHOT_DIR");
    if (!dir.isEmpty()) w->grab().save(dir + u'/' + name);
  }

  std::unique_ptr<nktest::ScopedPdfPrinter> printer_;
  QString pdf_;
  int chosenFrom_ = 1, chosenTo_ = 1;
};

TEST_F(ReportPrintTest, ThePreviewShowsEveryPageAndItsCloseButtonEndsTheReport) {
  nktest::ScopedMessageResponder messages;
  TTestReport form(request_, nullptr, 12);
  QStringList files;
  QString counter;
  int shownPages = 0;
  std::unique_ptr<PreviewSteps> preview;
  int result = -1;
  const bool ran = nktest::RunOnModal(
      [&] { result = RunReportForm(form); },
      {[&](QWidget*) {
         preview = std::make_unique<PreviewSteps>(
             &form, std::vector<std::function<void(TPreviewForm*)>>{
                        [&](TPreviewForm* p) {
                          shownPages = p->PageCount;
                          files = PageFiles();
                          EXPECT_EQ(p->windowTitle(), kDetail);
                          nktest::UserKey(p, Qt::Key_PageDown);
                        },
                        [&](TPreviewForm* p) { nktest::UserClick(p->SpeedButton6); },
                        [&](TPreviewForm* p) {
                          counter = p->PagePanel->text();
                          Grab(p, QStringLiteral("report_print_preview_page3.png"));
                          nktest::UserClick(p->CloseBtn);
                        }},
             PreviewSteps::AllRecorded);
         nktest::UserClick(form.PreviewBtn);
       }});
  EXPECT_TRUE(ran);
  ASSERT_TRUE(preview && preview->Done());
  EXPECT_EQ(shownPages, 12);
  EXPECT_EQ(files, NumberedPageFiles(12));
  EXPECT_EQ(counter, QStringLiteral("ﾍﾟｰｼﾞ: 3 / 12") + kBlanks);
  EXPECT_FALSE(form.isVisible());  // the report ended with the preview
  EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'\n').toStdString();
}

// The preview's file button writes the report's file; the preview, in front, keeps the keyboard
// afterwards (the window beneath it, blocked by it, is not made the active one).
TEST_F(ReportPrintTest, AFileWrittenFromThePreviewLeavesThePreviewActive) {
  nktest::ScopedMessageResponder messages;
  const QString target = UserPath + QStringLiteral("Output/明細.txt");
  QDir().mkpath(UserPath + QStringLiteral("Output"));
  QFile::remove(target);
  nk::LifecycleLinks().FileDialog = [&](const nk::FileDialogRequest& r) {
    if (r.chosenFilter) *r.chosenFilter = 2;
    return target;
  };
  TTestReport form(request_, nullptr, 3);
  std::unique_ptr<PreviewSteps> preview;
  TPreviewForm* shown = nullptr;
  QWidget* activeBefore = nullptr;
  QWidget* activeAfter = nullptr;
  const bool ran = nktest::RunOnModal(
      [&] { RunReportForm(form); },
      {[&](QWidget*) {
         preview = std::make_unique<PreviewSteps>(
             &form, std::vector<std::function<void(TPreviewForm*)>>{
                        [&](TPreviewForm* p) {
                          shown = p;
                          activeBefore = QApplication::activeWindow();
                          nktest::UserClick(p->FileOutBtn);
                        },
                        [&](TPreviewForm* p) {
                          activeAfter = QApplication::activeWindow();
                          nktest::UserClick(p->CloseBtn);
                        }},
             PreviewSteps::AllRecorded);
         nktest::UserClick(form.PreviewBtn);
       }});
  EXPECT_TRUE(ran);
  ASSERT_TRUE(preview && preview->Done());
  EXPECT_TRUE(QFile::exists(target));
  EXPECT_EQ(activeBefore, shown);
  EXPECT_EQ(activeAfter, shown);
}

// The sheet the preview shows for a page file: the paper white with its frame, the recorded page
// stretched into the printable area on it, at the preview's scale.
QImage SheetOfPageFile(const TPreviewForm& p, int page) {
  QPicture picture;
  EXPECT_TRUE(LoadPageFile(picture, PreviewPageFile(page))) << page;
  const QSize size = p.PreviewPaintBox->size();
  QImage image(size, QImage::Format_RGB32);
  QPainter painter(&image);
  const QRect box(QPoint(0, 0), size);
  painter.fillRect(box, Qt::white);
  painter.setPen(Qt::black);
  painter.drawRect(box.adjusted(0, 0, -1, -1));
  const TPrinterEx& printer = *PrinterEx;
  painter.setClipRect(box.adjusted(1, 1, -1, -1));
  painter.translate(std::lround(printer.OffsetX() * p.RatioX()), std::lround(printer.OffsetY() * p.RatioY()));
  painter.scale(p.RatioX() * printer.DPIX() / 96.0, p.RatioY() * printer.DPIY() / 96.0);
  PlayPictureOnScreen(painter, picture);
  painter.end();
  return image;
}

QImage ShownSheet(const TPreviewForm& p) {
  return p.PreviewPaintBox->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A preview of several pages records the pages after the first while it waits; the sheet shown
// stays the page of the counter: page 1 first, and the first-page button brings page 1 back.
TEST_F(ReportPrintTest, ThePreviewOfSeveralPagesShowsThePageOfItsCounter) {
  nktest::ScopedMessageResponder messages;
  TTestReport form(request_, nullptr, 5);
  chosenFrom_ = 1;
  chosenTo_ = 5;
  struct Shown {
    QString counter;
    QImage sheet, page1, page2;
  };
  std::vector<Shown> shown;
  const auto look = [&](TPreviewForm* p) {
    shown.push_back({p->PagePanel->text(), ShownSheet(*p), SheetOfPageFile(*p, 1), SheetOfPageFile(*p, 2)});
  };
  std::unique_ptr<PreviewSteps> preview;
  nktest::RunOnModal(
      [&] { RunReportForm(form); },
      {[&](QWidget*) {
         preview = std::make_unique<PreviewSteps>(
             &form,
             std::vector<std::function<void(TPreviewForm*)>>{
                 [&](TPreviewForm* p) {
                   look(p);  // as it opened, every page recorded meanwhile
                   Grab(p, QStringLiteral("report_preview_first_page.png"));
                   nktest::UserClick(p->SpeedButton4);  // 先頭: already there
                 },
                 [&](TPreviewForm* p) {
                   look(p);
                   nktest::UserClick(p->SpeedButton6);
                 },
                 [&](TPreviewForm* p) {
                   look(p);
                   nktest::UserClick(p->SpeedButton5);
                 },
                 [&](TPreviewForm* p) {
                   look(p);
                   nktest::UserClick(p->PrintBtn);
                 },
                 [&](TPreviewForm* p) { nktest::UserClick(p->CloseBtn); }},
             PreviewSteps::AllRecorded);
         nktest::UserClick(form.PreviewBtn);
       }});
  ASSERT_TRUE(preview && preview->Done());
  ASSERT_EQ(shown.size(), 4u);
  const int expectedPage[] = {1, 1, 2, 1};
  for (size_t i = 0; i < shown.size(); ++i) {
    SCOPED_TRACE(i);
    const int page = expectedPage[i];
    EXPECT_EQ(shown[i].counter, QStringLiteral("ﾍﾟｰｼﾞ: %1 / 5").arg(page) + kBlanks);
    ASSERT_NE(shown[i].page1, shown[i].page2);  // the two pages can be told apart
    EXPECT_TRUE(shown[i].sheet == (page == 1 ? shown[i].page1 : shown[i].page2));
  }
  // The printed first page is the page the preview showed first.
  ASSERT_EQ(PdfPages(), 5);
  const QString first = PdfText(1);
  EXPECT_TRUE(first.contains(QStringLiteral("口座:") + AccountOf(0))) << first.toStdString();
  EXPECT_TRUE(first.contains(CellText(0, 1, 0)));
  EXPECT_FALSE(first.contains(AccountOf(1)));
  EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'\n').toStdString();
}

// While the preview records its pages, the window beneath it keeps its own page: its grid holds
// the rows of the page its caption and counter name, before and after a turn of the preview.
TEST_F(ReportPrintTest, ThePreviewLeavesTheWindowBeneathItOnItsOwnPage) {
  nktest::ScopedMessageResponder messages;
  TTestReport form(request_, nullptr, 5);
  std::vector<int> rowsPages;
  std::vector<QString> drawn;
  const auto look = [&] {
    rowsPages.push_back(form.rowsPage);
    drawn.push_back(nktest::TextsIn(nktest::TextsDrawnBy(form.DetailGrid->viewport()), form.DetailGrid->viewport()->rect()));
  };
  std::unique_ptr<PreviewSteps> preview;
  nktest::RunOnModal(
      [&] { RunReportForm(form); },
      {[&](QWidget*) {
         preview = std::make_unique<PreviewSteps>(
             &form,
             std::vector<std::function<void(TPreviewForm*)>>{
                 [&](TPreviewForm* p) {
                   look();  // every page recorded meanwhile
                   nktest::UserClick(p->SpeedButton7);
                 },
                 [&](TPreviewForm* p) {
                   look();
                   nktest::UserClick(p->CloseBtn);
                 }},
             PreviewSteps::AllRecorded);
         nktest::UserClick(form.PreviewBtn);
       }});
  ASSERT_TRUE(preview && preview->Done());
  ASSERT_EQ(rowsPages.size(), 2u);
  for (size_t i = 0; i < rowsPages.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rowsPages[i], 0);
    EXPECT_TRUE(drawn[i].contains(CellText(0, 1, 0))) << drawn[i].toStdString();
    EXPECT_FALSE(drawn[i].contains(CellText(4, 1, 0))) << drawn[i].toStdString();
  }
  EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'\n').toStdString();
}

TEST_F(ReportPrintTest, AOnePageReportHasThePageButtonsOff) {
  TTestReport form(request_, nullptr, 1);
  std::vector<bool> enabled;
  std::unique_ptr<PreviewSteps> preview;
  nktest::RunOnModal([&] { RunReportForm(form); },
                     {[&](QWidget*) {
                        preview = std::make_unique<PreviewSteps>(
                            &form, std::vector<std::function<void(TPreviewForm*)>>{[&](TPreviewForm* p) {
                              for (QToolButton* b : {p->SpeedButton4, p->SpeedButton5, p->SpeedButton6, p->SpeedButton7})
                                enabled.push_back(b->isEnabled());
                              nktest::UserKey(p, Qt::Key_Escape);
                            }});
                        nktest::UserClick(form.PreviewBtn);
                      }});
  EXPECT_EQ(enabled, std::vector<bool>(4, false));
  EXPECT_FALSE(form.isVisible());
}

TEST_F(ReportPrintTest, TheBackButtonReturnsToTheWindowAtItsPlaceAndPage) {
  TTestReport form(request_, nullptr, 6);
  std::unique_ptr<PreviewSteps> preview;
  QRect before, after;
  int pageAfterBack = -1, pageAfterShorter = -1;
  bool openAfterBack = false;
  const bool ran = nktest::RunOnModal(
      [&] { RunReportForm(form); },
      {[&](QWidget* w) {
         w->setWindowState(Qt::WindowNoState);
         w->setGeometry(40, 50, 700, 640);  // on the test screen of 800 x 800
       },
       [&](QWidget*) { nktest::UserClick(form.SpeedButton7); },  // the last page, 6
       [&](QWidget*) { nktest::UserClick(form.SpeedButton5); },  // page 5
       [&](QWidget*) {
         before = form.geometry();
         preview = std::make_unique<PreviewSteps>(
             &form, std::vector<std::function<void(TPreviewForm*)>>{[&](TPreviewForm* p) {
               EXPECT_EQ(p->geometry(), before);  // the preview opens where the window was
               nktest::UserClick(p->FormBtn);
             }});
         nktest::UserClick(form.PreviewBtn);
       },
       [&](QWidget*) {
         openAfterBack = form.isVisible();
         after = form.geometry();
         pageAfterBack = form.PageIndex;
         // The pages are built again on the way back: with fewer pages the last one shows.
         form.pages = 3;
         preview = std::make_unique<PreviewSteps>(
             &form, std::vector<std::function<void(TPreviewForm*)>>{
                        [&](TPreviewForm* p) { nktest::UserClick(p->PreviewBtn); },  // off: nothing
                        [&](TPreviewForm* p) { nktest::UserClick(p->FormBtn); }});
         nktest::UserClick(form.PreviewBtn);
       },
       [&](QWidget* w) {
         pageAfterShorter = form.PageIndex;
         Grab(w, QStringLiteral("report_print_window_back.png"));
         nktest::UserClick(form.CloseBtn);
       }});
  EXPECT_TRUE(ran);
  EXPECT_TRUE(openAfterBack);
  EXPECT_EQ(after, before);
  EXPECT_EQ(pageAfterBack, 4);
  EXPECT_EQ(pageAfterShorter, 2);
  EXPECT_EQ(form.PageCount, 3);
}

TEST_F(ReportPrintTest, PrintingRendersEveryPageAndPrintsTheChosenRange) {
  nktest::ScopedMessageResponder messages;
  struct Case {
    int from, to;
  } cases[] = {{2, 2}, {1, 4}};
  for (const Case& c : cases) {
    TTestReport form(request_, nullptr, 4);
    chosenFrom_ = c.from;
    chosenTo_ = c.to;
    QFile::remove(pdf_);
    nktest::RunOnModal([&] { RunReportForm(form); },
                       {[&](QWidget*) { nktest::UserClick(form.SpeedButton6); },
                        [&](QWidget*) { nktest::UserClick(form.PrinterBtn); },
                        [&](QWidget*) { nktest::UserClick(form.PrintBtn); },
                        [&, c](QWidget*) {
                          EXPECT_EQ(form.PageIndex, 1) << c.from;  // the page shown before printing
                          EXPECT_EQ(form.rowsPage, 1) << c.from;
                          nktest::UserClick(form.CloseBtn);
                        }});
    EXPECT_EQ(PageFiles(), NumberedPageFiles(4)) << c.from;  // every page rendered
    ASSERT_EQ(PdfPages(), c.to - c.from + 1);
    for (int page = c.from; page <= c.to; ++page) {
      const QString text = PdfText(page - c.from + 1);
      const int p = page - 1;
      EXPECT_TRUE(text.contains(QStringLiteral("ページ:%1").arg(page))) << text.toStdString();
      EXPECT_TRUE(text.contains(QStringLiteral("口座:") + AccountOf(p))) << text.toStdString();
      // pdftotext keeps no blanks, the full-width one included.
      EXPECT_TRUE(text.contains(QString(ReportLayout.ReportTitle).remove(u' ').remove(u'\u3000'))) << text.toStdString();
      EXPECT_TRUE(text.contains(QStringLiteral("2024/01/01")) && text.contains(QStringLiteral("2024/12/31")));
      for (int r = 0; r < kRows; ++r)
        for (int col = 0; col < 3; ++col) EXPECT_TRUE(text.contains(CellText(p, col, r))) << CellText(p, col, r).toStdString();
      if (page > 1) EXPECT_FALSE(text.contains(CellText(0, 1, 0)));
    }
  }
  EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'\n').toStdString();
}

// The window's printer set-up opens on what the window prints (A4 portrait), titled as its button
// and confirmed with "OK" (it prints nothing). Its range holds for the next print; a paper or an
// orientation chosen there does not: the page and the print stay on the layout's A4 portrait.
TEST_F(ReportPrintTest, ThePrinterSetUpChoosesTheRangeAndThePrintKeepsThePagesPaper) {
  struct Choice {
    const char* name;
    QPageSize::PageSizeId size;
    QPageLayout::Orientation orientation;
  };
  for (const Choice& c : {Choice{"letter", QPageSize::Letter, QPageLayout::Portrait},
                          Choice{"a3", QPageSize::A3, QPageLayout::Portrait},
                          Choice{"landscape", QPageSize::A4, QPageLayout::Landscape}}) {
    SCOPED_TRACE(c.name);
    QFile::remove(pdf_);
    nktest::ScopedMessageResponder messages;
    TTestReport form(request_, nullptr, 3);
    std::vector<nk::PrintDialogRequest> asked;
    std::vector<QPageLayout::Orientation> shown;
    nk::LifecycleLinks().PrintDialog = [&](nk::PrintDialogRequest& r) {
      asked.push_back(r);
      shown.push_back(r.printer->pageLayout().orientation());
      r.printer->setPageSize(QPageSize(c.size));  // the user picks another paper
      r.printer->setPageOrientation(c.orientation);
      r.fromPage = 2;
      r.toPage = 3;
      return true;
    };
    QSize before, after;
    nktest::RunOnModal([&] { RunReportForm(form); },
                       {[&](QWidget*) {
                          before = form.ReportPagePanel->size();
                          nktest::UserClick(form.PrinterBtn);
                        },
                        [&](QWidget*) {
                          after = form.ReportPagePanel->size();
                          nktest::UserClick(form.PrintBtn);
                        },
                        [&](QWidget*) { nktest::UserClick(form.CloseBtn); }});
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, QStringLiteral("印刷設定"));
    EXPECT_EQ(asked[0].acceptText, QStringLiteral("OK"));
    EXPECT_EQ(shown[0], QPageLayout::Portrait);
    EXPECT_EQ(before, QSize(794, 1123));
    EXPECT_EQ(after, QSize(794, 1123));
    EXPECT_EQ(form.FromPage, 2);
    EXPECT_EQ(form.ToPage, 3);
    ASSERT_EQ(PdfPages(), 2);
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf_});
    info.waitForFinished(30000);
    const QString facts = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(facts.contains(QStringLiteral("595 x 842 pts (A4)"))) << facts.toStdString();
    const QString text = PdfText(1);
    EXPECT_TRUE(text.contains(QStringLiteral("ページ:2"))) << text.toStdString();
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'\n').toStdString();
  }
}

// A text wider than its column prints as the window shows it, cut between two characters, never
// through one, and clear of the next column's text (a transfer's text beside its memo); also in a
// bold 10-point font (a total's caption), whose screen glyphs are rounded down, so that the
// characters the window shows are wider on paper.
TEST_F(ReportPrintTest, AWideTextPrintsCutBetweenCharactersAndClearOfTheNextColumn) {
  const struct {
    int size;  // 0: the grid's font
    const char* text;
    const char* word;  // the start of the printed word that is cut
  } cases[] = {
      {0, "【資金移動】- 銀行口座:みずほ銀行東京中央支店から -", "銀行口座"},
      {10, "三菱ＵＦＪ銀行東京中央支店普通預金口座（給与振込・家計管理用）の合計", "三菱"},
  };
  const QString memo = QStringLiteral("ATM引出し");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    nktest::ScopedMessageResponder messages;
    const QString text = QString::fromUtf8(c.text);
    TTestReport form(request_, nullptr, 1);
    form.ownTexts[{1, 0}] = text;
    form.ownTexts[{2, 0}] = memo;
    form.ownSize = c.size;
    chosenFrom_ = 1;
    chosenTo_ = 1;
    QFile::remove(pdf_);
    nktest::RunOnModal([&] { RunReportForm(form); },
                       {[&](QWidget*) {
                          Grab(&form, QStringLiteral("report_wide_text_%1.png").arg(c.size));
                          nktest::UserClick(form.PrintBtn);
                        },
                        [&](QWidget*) { nktest::UserClick(form.CloseBtn); }});
    ASSERT_EQ(PdfPages(), 1);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf_, QStringLiteral("-")});
    p.waitForFinished(30000);
    const QString boxes = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression kWord(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    // The words of the text's line before the memo (pdftotext may split the text into several).
    QString head, line;
    double headRight = -1, memoLeft = -1;
    for (auto it = kWord.globalMatch(boxes); it.hasNext();) {
      const auto m = it.next();
      if (m.captured(4).startsWith(QString::fromUtf8(c.word))) line = m.captured(2);
      if (m.captured(2) != line || line.isEmpty()) continue;
      if (m.captured(4).startsWith(QStringLiteral("ATM"))) {
        memoLeft = m.captured(1).toDouble();
        line.clear();
        continue;
      }
      head += m.captured(4);
      headRight = m.captured(3).toDouble();
    }
    // The printed word, cut: whole characters of it, fewer than all.
    const QString whole = text.mid(text.indexOf(QString::fromUtf8(c.word))).section(u' ', 0, 0);
    ASSERT_FALSE(head.isEmpty()) << boxes.toStdString();
    EXPECT_TRUE(whole.startsWith(head)) << head.toStdString();
    EXPECT_LT(head.size(), whole.size() - 3) << head.toStdString();
    ASSERT_GT(memoLeft, 0) << boxes.toStdString();
    EXPECT_LT(headRight + 1, memoLeft) << headRight << " " << memoLeft;
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'\n').toStdString();
  }
}

TEST_F(ReportPrintTest, AMissingPageFileEndsThePrintWithItsMessage) {
  nktest::ScopedMessageResponder messages;
  TTestReport form(request_, nullptr, 3);
  chosenFrom_ = 1;
  chosenTo_ = 3;
  std::unique_ptr<PreviewSteps> preview;
  bool stillOpen = false;
  nktest::RunOnModal([&] { RunReportForm(form); },
                     {[&](QWidget*) {
                        preview = std::make_unique<PreviewSteps>(
                            &form, std::vector<std::function<void(TPreviewForm*)>>{
                                       [&](TPreviewForm*) { QFile::remove(PreviewPageFile(2)); },
                                       [&](TPreviewForm* p) { nktest::UserClick(p->PrintBtn); },
                                       [&](TPreviewForm* p) {
                                         stillOpen = p->isVisible();
                                         nktest::UserClick(p->CloseBtn);
                                       }},
                            PreviewSteps::AllRecorded);
                        nktest::UserClick(form.PreviewBtn);
                      }});
  EXPECT_TRUE(stillOpen);
  EXPECT_FALSE(QFile::exists(pdf_));
  EXPECT_EQ(nk::ProgBarWindow(), nullptr);
  ASSERT_EQ(messages.Texts().size(), 1) << messages.Texts().join(u'\n').toStdString();
  EXPECT_TRUE(messages.Texts()[0].startsWith(QStringLiteral("印刷ページを読み込めませんでした。印刷を中止します。")));
  EXPECT_TRUE(messages.Texts()[0].contains(QStringLiteral("Repo0002.qpic")));
}

TEST_F(ReportPrintTest, APageThatCannotBeSavedStopsTheRendering) {
  for (const bool preview : {false, true}) {
    nktest::ScopedMessageResponder messages;
    QDir().mkpath(UserPath + QStringLiteral("Temp/Repo0002.qpic"));  // a folder in the page's place
    TTestReport form(request_, nullptr, 5);
    chosenFrom_ = 1;
    chosenTo_ = 5;
    bool windowOpen = false;
    int pageAfter = -1, recorded = -1;
    std::unique_ptr<PreviewSteps> steps;
    std::vector<std::function<void(QWidget*)>> user = {[&](QWidget*) { nktest::UserClick(form.SpeedButton7); }};
    if (preview) {
      // Page 1 shows; page 2 fails as the preview records it, and nothing after it is recorded.
      user.push_back([&](QWidget*) {
        steps = std::make_unique<PreviewSteps>(
            &form, std::vector<std::function<void(TPreviewForm*)>>{
                       [&](TPreviewForm* p) { nktest::UserKey(p, Qt::Key_End); },
                       [&](TPreviewForm* p) { nktest::UserClick(p->PrintBtn); },
                       [&](TPreviewForm* p) {
                         recorded = p->RecordedPages();
                         nktest::UserClick(p->CloseBtn);
                       }},
            [&](TPreviewForm*) { return !messages.Texts().isEmpty(); });  // page 2 has failed
        nktest::UserClick(form.PreviewBtn);
      });
    } else {
      user.push_back([&](QWidget*) { nktest::UserClick(form.PrintBtn); });
      user.push_back([&](QWidget*) {
        windowOpen = form.isVisible();
        pageAfter = form.PageIndex;
        nktest::UserClick(form.CloseBtn);
      });
    }
    nktest::RunOnModal([&] { RunReportForm(form); }, user);
    if (preview) {
      ASSERT_TRUE(steps && steps->Done());
      EXPECT_EQ(recorded, 1);
    } else {
      EXPECT_TRUE(windowOpen);  // the print stopped; the window stays on its page
      EXPECT_EQ(pageAfter, 4);
    }
    EXPECT_FALSE(QFile::exists(pdf_)) << preview;
    EXPECT_EQ(PageFiles(), QStringList({"Repo0001.qpic"})) << preview;  // the folder is still in page 2's place
    ASSERT_EQ(messages.Texts().size(), 1) << messages.Texts().join(u'\n').toStdString();
    EXPECT_TRUE(messages.Texts()[0].startsWith(QStringLiteral("印刷ページ 2 を保存できませんでした。")));
  }
}

// A page whose drawing fails: printing prints nothing and the preview of a failing first page
// never opens, and either way the user is told which page failed and why; the window stays on
// the page it showed.
TEST_F(ReportPrintTest, APageThatFailsToDrawIsToldToTheUser) {
  struct Case {
    bool preview;
    int failingPage;
  } cases[] = {{false, 0}, {false, 2}, {true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "preview " << c.preview << " failing page " << c.failingPage);
    nktest::ScopedMessageResponder messages;
    TTestReport form(request_, nullptr, 4);
    form.failingPage = c.failingPage;
    chosenFrom_ = 1;
    chosenTo_ = 4;
    QFile::remove(pdf_);
    bool windowOpen = false;
    int pageAfter = -1;
    nktest::RunOnModal([&] { RunReportForm(form); },
                       {[&](QWidget*) { nktest::UserClick(form.SpeedButton6); },
                        [&](QWidget*) { nktest::UserClick(c.preview ? form.PreviewBtn : form.PrintBtn); },
                        [&](QWidget*) {
                          windowOpen = form.isVisible() && PreviewForm == nullptr;
                          pageAfter = form.PageIndex;
                          nktest::UserClick(form.CloseBtn);
                        }});
    EXPECT_TRUE(windowOpen);
    EXPECT_EQ(pageAfter, 1);
    EXPECT_FALSE(QFile::exists(pdf_));
    ASSERT_EQ(messages.Texts().size(), 1) << messages.Texts().join(u'\n').toStdString();
    EXPECT_EQ(messages.Texts()[0], QStringLiteral("%1ページ目を描画できませんでした。\r描画テストの失敗").arg(c.failingPage + 1));
  }
}

TEST_F(ReportPrintTest, TheLayoutTakesTheWindowsMarginsColumnsAndOwnLabels) {
  nktest::ScopedMessageResponder messages;
  TTestReport form(request_, nullptr, 2);
  auto* group = new TEditLabelEs(form.HeaderPanel);
  group->setFont(nk::MakeFont(QStringLiteral("ＭＳ ゴシック"), 9, fsBold));
  group->SetCaption(QStringLiteral("グループ: 生活費"));
  group->move(300, 20);
  // The report's group label (window (2, 18)) prints at the print layout's left 6.
  TEditLabelEs* selectGroup = form.MakeSelectGroupLabel(18);
  LayoutSelectGroupLabel(selectGroup, QStringLiteral("家族"));
  TPrnForm* seen = nullptr;
  std::vector<int> windowWidths, layoutWidths;
  QRect windowBand, layoutBand, groupCopy, selectGroupCopy;
  QString groupCaption;
  nktest::RunOnModal([&] { RunReportForm(form); },
                     {[&](QWidget*) {
                        TPreviewForm preview(request_, &form);
                        TPrnForm layout(form);
                        seen = &layout;
                        ASSERT_TRUE(layout.PrevReport(preview)) << messages.Texts().join(u'\n').toStdString();
                        for (int c = 0; c < form.DetailGrid->ColCount(); ++c) {
                          windowWidths.push_back(form.DetailGrid->ColWidths(c));
                          layoutWidths.push_back(layout.DetailGrid->ColWidths(c));
                        }
                        windowBand = form.DetailPanel->geometry();
                        layoutBand = layout.DetailBand->geometry();
                        for (TLabel* l : layout.HeaderBand->findChildren<TLabel*>())
                          if (l->Caption() == group->Caption()) {
                            groupCaption = l->Caption();
                            groupCopy = l->geometry();
                          } else if (l->Caption() == QStringLiteral("家族")) {
                            selectGroupCopy = l->geometry();
                          }
                        EXPECT_EQ(preview.PageCount, 2);
                      },
                      [&](QWidget*) { nktest::UserClick(form.CloseBtn); }});
  ASSERT_NE(seen, nullptr);
  EXPECT_FALSE(windowWidths.empty());
  EXPECT_EQ(layoutWidths, windowWidths);
  EXPECT_EQ(layoutBand, windowBand);
  EXPECT_EQ(groupCaption, QStringLiteral("グループ: 生活費"));
  EXPECT_EQ(groupCopy.topLeft(), QPoint(300, 20));
  EXPECT_EQ(selectGroup->pos(), QPoint(2, 18));
  EXPECT_EQ(selectGroupCopy.topLeft(), QPoint(6, 18));
}

}  // namespace
