#pragma once
// The report library set up for the today's-status report: its layout, a PDF printer, the print
// routines, and the rows file as the main program writes it (UTF-16 LE with its mark, one value
// a line).
#include <QDir>
#include <QFile>
#include <QMarginsF>
#include <QProcess>

#include <memory>

#include "common/TestSupport.h"
#include "controls/ProgBar.h"
#include "platform/Fonts.h"
#include "print/Printer.h"
#include "reports/frame/ReportLayout.h"
#include "reports/frame/ReportPrint.h"
#include "store/DataLifecycle.h"
#include "tests/reports/frame/PdfPrinterFixture.h"
#include "tests/reports/frame/RequestFixture.h"

namespace nktest {

class StatusLibraryTest : public ReportRequestTest {
 protected:
  void SetUp() override {
    ReportRequestTest::SetUp();
    nk::InstallFontSubstitutions();
    nk::SetProgBarWindowless(true);
    QDir().mkpath(UserPath + QStringLiteral("Temp"));
    printer_ = std::make_unique<ScopedPdfPrinter>(600, QMarginsF(5, 5, 5, 5));
    request_.Bounds = {10, 10, 1280, 900};
    pdf_ = UserPath + QStringLiteral("status.pdf");
    QFile::remove(pdf_);
    nk::LifecycleLinks().FileDialog = [this](const nk::FileDialogRequest&) { return pdf_; };
    nk::repo::RegisterReportPrinting();
  }
  void TearDown() override {
    nk::repo::ReportPrint() = nk::repo::ReportPrintCalls();
    nk::ResetLifecycleLinks();
    ReportRequestTest::TearDown();
  }
  // The layout of a report, at its defaults.
  void UseLayout(const QString& name, const char* layoutId) {
    request_.SetTitle(name);
    ReportLayout = TReportLayout();
    ReportLayout.RequestTitle = request_.Title;
    ReportLayout.LayoutID = QString::fromLatin1(layoutId);
    SetLayoutDefaults();
    // The paper as the library's entry sets it for the layout, before the widths are fitted.
    PrinterEx->SetPaperSize(ReportLayout.PaperSize, OrientationCode(ReportLayout.Orientation));
    LoadLayout(true);
  }
  // The rows file as the main program writes it.
  static void WriteRows(const QStringList& lines) {
    QString text;
    for (const QString& l : lines) text += l + QStringLiteral("\r\n");
    QByteArray bytes("\xFF\xFE", 2);
    bytes += QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    ASSERT_TRUE(WriteAllBytes(nk::RepoDataPath(), bytes));
  }
  QString PdfText() const {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf_, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForStarted(10000)) << "pdftotext (poppler-utils) is needed";
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
  }
  static void Grab(QWidget* w, const QString& name) {
    const QString dir = qEnvironmentVariable("NK_SCREENSHOT_DIR");
    if (!dir.isEmpty()) w->grab().save(dir + u'/' + name);
  }

  std::unique_ptr<ScopedPdfPrinter> printer_;
  QString pdf_;
};

}  // namespace nktest
