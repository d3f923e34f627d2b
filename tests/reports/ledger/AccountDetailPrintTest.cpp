// The account detail report printed and previewed through the print layout: the window runs its
// modal loop on a month of journal lines, the preview is driven by a user's keys and buttons, and
// the printed PDF (no printer installed) is read back with pdfinfo and pdftotext against the
// booked lines.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "Report02Fixture.h"
#include "common/UserInput.h"
#include "controls/CompoEsControls.h"
#include "controls/ProgBar.h"
#include "platform/Fonts.h"
#include "reports/frame/PreviewForm.h"
#include "reports/frame/ReportForm.h"
#include "reports/frame/ReportPrint.h"
#include "reports/ledger/Report02.h"
#include "store/DataLifecycle.h"
#include "store/FuncsScreen.h"
#include "tests/reports/frame/PdfPrinterFixture.h"

namespace nktest::accountdetailprint_test {
namespace {

using nk::repo::PreviewForm;
using nk::repo::TPreviewForm;
using nk::repo::TReport02Form;

// "1,234" for 1234 yen.
QString Yen(int64_t v) {
  QString digits = QString::number(v < 0 ? -v : v);
  // Commas go in from the right, so an insertion never shifts a position still to come: 1234567 is
  // cut at 4 and then at 1, giving 1,234,567. Three digits start at 0 and get none. The sign is
  // dropped above.
  for (qsizetype at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, u',');
  return digits;
}

// Adds a PDF printer to the Report02 fixture and answers the file and print dialogs from members,
// so that a test can print by clicks alone and then read the file back.
class AccountDetailPrintTest : public Report02Test {
 protected:
  void SetUp() override {
    Report02Test::SetUp();
    nk::InstallFontSubstitutions();
    nk::SetProgBarWindowless(true);
    // Has to stand before LoadLayout below, which fits the layout to this printer's paper.
    printer_ = std::make_unique<ScopedPdfPrinter>(600, QMarginsF(4, 4, 4, 4));
    request_.Bounds = {0, 0, 1000, 800};
    // The library's character cell, and the layout fitted to this printer's paper.
    int height = 0;
    GetDigitSize(9, ReportCharWidth, height);
    LoadLayout(true);
    pdf_ = UserPath + QStringLiteral("口座明細.pdf");
    // A PDF left by an earlier test would otherwise be counted as this one's.
    QFile::remove(pdf_);
    nk::LifecycleLinks().FileDialog = [this](const nk::FileDialogRequest&) { return pdf_; };
    // The range is read from from_ and to_ when the dialog is asked for, so a test sets both
    // before it clicks PrintBtn.
    nk::LifecycleLinks().PrintDialog = [this](nk::PrintDialogRequest& r) {
      r.fromPage = from_;
      r.toPage = to_;
      return true;
    };
    nk::repo::RegisterReportPrinting();
  }
  void TearDown() override {
    // The dialog links capture this fixture, so they are reset before it goes away.
    nk::repo::ReportPrint() = nk::repo::ReportPrintCalls();
    nk::ResetLifecycleLinks();
    Report02Test::TearDown();
  }
  // The page is counted within the PDF and not within the report: when only page 2 was printed, it
  // is page 1 here.
  QString PdfText(int page) const {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                          QString::number(page), QStringLiteral("-layout"), pdf_, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForStarted(10000)) << "pdftotext (poppler-utils) is needed";
    p.waitForFinished(30000);
    // The -layout option pads columns with blanks, so ordinary and full-width spaces are both
    // removed. Text looked for in the result must hold no spaces either.
    return QString::fromUtf8(p.readAllStandardOutput()).remove(u' ').remove(u'\u3000');
  }
  int PdfPages() const {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf_});
    EXPECT_TRUE(p.waitForStarted(10000)) << "pdfinfo (poppler-utils) is needed";
    p.waitForFinished(30000);
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
      if (line.startsWith(QStringLiteral("Pages:"))) return line.mid(6).trimmed().toInt();
    // No expected page count is -1, so a PDF that can't be read fails the comparison.
    return -1;
  }
  // Saves a picture only when NK_SCREENSHOT_DIR is set, so an ordinary run writes none.
  static void Grab(QWidget* w, const QString& name) {
    const QString dir = qEnvironmentVariable("NK_SCREENSHOT_DIR");
    if (!dir.isEmpty()) w->grab().save(dir + u'/' + name);
  }

  std::unique_ptr<ScopedPdfPrinter> printer_;
  QString pdf_;
  int from_ = 1, to_ = 1;
};

TEST_F(AccountDetailPrintTest, ThePdfHoldsTheChosenPagesWithTheirAccountsAndAmounts) {
  Make();
  ScopedMessageResponder messages;
  // One page from the middle first, then the whole report, so that both a partial and a full range
  // are printed.
  struct Case {
    int from, to;
  } cases[] = {{2, 2}, {1, 3}};
  for (const Case& c : cases) {
    from_ = c.from;
    to_ = c.to;
    // Removed for each case, so that the page count belongs to this printing.
    QFile::remove(pdf_);
    TReport02Form form(request_, work_);
    int pages = 0;
    // The steps run in this order: the page count is read while the window is up, and CloseBtn
    // comes last so that RunReportForm returns.
    RunOnModal([&] { nk::repo::RunReportForm(form); },
               {[&](QWidget*) { pages = form.PageCount; },
                [&](QWidget*) { UserClick(form.PrinterBtn); },
                [&](QWidget*) { UserClick(form.PrintBtn); },
                [&](QWidget*) { UserClick(form.CloseBtn); }});
    // An ASSERT, because the table of accounts below has three entries and is indexed by page
    // number.
    ASSERT_EQ(pages, 3);  // a page per account
    ASSERT_EQ(PdfPages(), c.to - c.from + 1) << c.from;
    // Page p's account, title and its booked amounts.
    const struct Page {
      QString name, code;
    } accounts[] = {{QStringLiteral("普通預金"), kBank}, {QStringLiteral("現金"), kCash}, {QStringLiteral("カード"), kCard}};
    for (int page = c.from; page <= c.to; ++page) {
      const Page& a = accounts[page - 1];
      // With from at 2, report page 2 is PDF page 1, yet its printed page number must still be 2.
      const QString text = PdfText(page - c.from + 1);
      EXPECT_TRUE(text.contains(QStringLiteral("ページ:%1").arg(page))) << text.toStdString();
      EXPECT_TRUE(text.contains(QStringLiteral("アカウント(口座)の明細報告書"))) << text.toStdString();
      EXPECT_TRUE(text.contains(a.name)) << text.toStdString();
      for (const Booked02& b : booked_) {
        const QString d = QString::fromLatin1(b.date);
        // Dates are written year first with fixed widths, so comparing them as text gives date
        // order. Lines of other months or other accounts are passed over.
        if (d < u"2024/03/01" || d > u"2024/03/31" || a.code != QLatin1String(b.acc)) continue;
        EXPECT_TRUE(text.contains(Yen(b.amount))) << a.name.toStdString() << " " << b.amount;
      }
      // raw counts ten-thousandths, so dividing by 10000 gives whole yen, and Yen drops the sign
      // as the printed column is expected to.
      EXPECT_TRUE(text.contains(Yen(Sum(a.code, "2024/03/01", "2024/03/31", -1).raw / 10000)))
          << a.name.toStdString() << " out total\n" << text.toStdString();
    }
  }
  EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'\n').toStdString();
}

TEST_F(AccountDetailPrintTest, ThePreviewPagesThroughTheAccountsAndGoesBack) {
  Make();
  ScopedMessageResponder messages;
  TReport02Form form(request_, work_);
  QString counter;
  bool previewSeen = false;
  int pageBack = -1;
  // The timer works the preview whenever events are handled, so it doesn't depend on the click on
  // PreviewBtn returning first.
  auto* poll = new QTimer(&form);
  int stage = 0;
  QObject::connect(poll, &QTimer::timeout, [&] {
    // Ticks before the preview is visible return here and use up no stage.
    if (PreviewForm == nullptr || !PreviewForm->isVisible()) return;
    TPreviewForm* p = PreviewForm;
    if (stage == 0) {
      previewSeen = true;
      UserKey(p, Qt::Key_End);
    } else if (stage == 1) {
      // Read one tick after the End key, which gives the preview time to move to its last page.
      counter = p->PagePanel->text();
      Grab(p, QStringLiteral("account_detail_preview.png"));
      UserClick(p->FormBtn);
    }
    ++stage;
  });
  RunOnModal([&] { nk::repo::RunReportForm(form); },
             {[&](QWidget*) { UserClick(form.SpeedButton6); },
              [&](QWidget*) {
                // Started before the click, so that it is already running when the preview
                // appears.
                poll->start(20);
                UserClick(form.PreviewBtn);
              },
              [&](QWidget* w) {
                poll->stop();
                pageBack = form.PageIndex;
                Grab(w, QStringLiteral("account_detail_window.png"));
                UserClick(form.CloseBtn);
              }});
  EXPECT_TRUE(previewSeen);
  EXPECT_EQ(counter, QStringLiteral("ﾍﾟｰｼﾞ: 3 / 3") + QString(20, u' '));
  // PageIndex counts from 0: the window comes back on its second page although the preview had
  // gone to the third.
  EXPECT_EQ(pageBack, 1);
  EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'\n').toStdString();
}

}  // namespace
}  // namespace nktest::accountdetailprint_test
