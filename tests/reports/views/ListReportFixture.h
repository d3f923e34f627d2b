#pragma once
// The register over a fixture account (tests/entry/ActualFixture.h) with the report library
// in-process behind its report button: a click on the button writes the request and the rows
// file through the program's own routines, the library reads them and opens the list report.
// A PDF printer stands in for the library's printer; file and print dialogs are answered.
#include <QDir>
#include <QFile>
#include <QProcess>

#include <memory>

#include "common/TestSupport.h"
#include "common/UserInput.h"
#include "controls/ProgBar.h"
#include "data/ReportRequest.h"
#include "platform/Fonts.h"
#include "reports/frame/FileDef.h"
#include "reports/frame/ReportDispatch.h"
#include "reports/frame/ReportPrint.h"
#include "reports/frame/ReportRequestRead.h"
#include "reports/frame/TypeDef.h"
#include "reports/views/ViewReports.h"
#include "store/DataLifecycle.h"
#include "tests/entry/ActualFixture.h"
#include "tests/reports/frame/PdfPrinterFixture.h"

namespace nktest {

class ListReportTest : public ActualFrameTest {
 protected:
  void SetUp() override {
    nk::InstallFontSubstitutions();
    nk::repo::StartReportLibrary();
    ActualFrameTest::SetUp();
    nk::SetProgBarWindowless(true);
    printer_ = std::make_unique<ScopedPdfPrinter>(600, QMarginsF(4, 4, 4, 4));
    nk::repo::ResetReportUnits();
    nk::repo::RegisterViewReports();
    nk::repo::RegisterReportPrinting();
    nk::ReportLibraryServices().Call = [](nk::ReportLibrary, intptr_t window, QString&) {
      return nk::repo::ExecuteReportRequest(window);
    };
    out_ = UserPath + QStringLiteral("list.pdf");
    nk::LifecycleLinks().FileDialog = [this](const nk::FileDialogRequest& r) {
      if (r.chosenFilter != nullptr) *r.chosenFilter = filter_;
      return out_;
    };
    nk::LifecycleLinks().PrintDialog = [](nk::PrintDialogRequest&) { return true; };
  }
  void TearDown() override {
    nk::repo::ReportPrint() = nk::repo::ReportPrintCalls();
    nk::ResetLifecycleLinks();
    nk::ResetReportLibraryCalls();
    nk::repo::ResetReportUnits();
    printer_.reset();
    ActualFrameTest::TearDown();
  }
  // Lines beyond the fixture's month: memos, a group, check marks.
  void StoreMarkedLines() {
    TActData a = Line(u"2024/05/09"_qs, u"1A000001"_qs, u"7A000001"_qs, -4321, u"0300000"_qs);
    a.Notes = u"駅前の八百屋"_qs;
    a.Group = u"家族"_qs;
    Store(a);
    TActData b = Line(u"2024/05/20"_qs, u"1A000001"_qs, u"7A000001"_qs, -777, u"0500000"_qs);
    b.Notes = u"文具"_qs;
    Store(b);
  }
  static void Shot(QWidget* w, const QString& name) {
    const QString dir = qEnvironmentVariable("NK_SCREENSHOT_DIR");
    if (!dir.isEmpty()) w->grab().save(dir + u'/' + name);
  }
  QString PdfText() const {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), out_, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForStarted(10000)) << "pdftotext (poppler-utils) is needed";
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
  }

  std::unique_ptr<ScopedPdfPrinter> printer_;
  QString out_;
  int filter_ = nk::repo::rfCsv;
};

}  // namespace nktest
