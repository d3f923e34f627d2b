#pragma once
// The register over a fixture account (tests/entry/ActualFixture.h) with the report library
// in-process behind its report button: a click on the button writes the request and the rows
// file through the program's own routines, the library reads them and opens the list report.
// A PDF printer stands in for the library's printer; file and print dialogs are answered.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include <memory>

#include "reports/frame/ReportCall.h"
#include "common/TestSupport.h"
#include "common/UserInput.h"
#include "controls/CompoEsControls.h"
#include "controls/ProgBar.h"
#include "data/ReportRequest.h"
#include "platform/Fonts.h"
#include "platform/IniFile.h"
#include "print/ExportWriter.h"
#include "reports/frame/ReportDispatch.h"
#include "reports/frame/ReportPrint.h"
#include "reports/frame/ReportRequestRead.h"
#include "reports/frame/TypeDef.h"
#include "reports/views/ViewReports.h"
#include "store/DataLifecycle.h"
#include "store/FuncsDate.h"
#include "tests/entry/ActualFixture.h"
#include "tests/reports/frame/PdfPrinterFixture.h"

namespace nktest {

class ListReportTest : public ActualFrameTest {
 protected:
  nk::repo::ReportCall request_;  // the request the test shapes and hands on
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
  // One more food line of the account.
 public:
  void StoreLine(const QString& date, int64_t amount) { Store(Line(date, u"1A000001"_qs, u"7A000001"_qs, amount)); }
 protected:
  // The [Section] value as stored in the data set's settings file, or "(none)".
  QString Stored(const QString& key, const QString& section = QStringLiteral("REPORT41")) const {
    return nk::MemIniFile(nk::WorkSettingsFile()).ReadString(section, key, QStringLiteral("(none)"));
  }
  // The file at Path against the golden file Name of tests/fixtures/reports/lists/, today's date
  // masked (NK_WRITE_GOLDEN writes the golden file instead).
  static void ExpectGolden(const QString& path, const QString& name) {
    QByteArray bytes = ReadAllBytes(path);
    bytes.replace(FormatDateText(nk::Today()).toLatin1(), QByteArrayLiteral("YYYY/MM/DD"));
    const QString golden = FixturePath(QStringLiteral("reports/lists/") + name);
    if (qEnvironmentVariableIsSet("NK_WRITE_GOLDEN")) {
      QDir().mkpath(QFileInfo(golden).path());
      QFile f(golden);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(bytes);
    }
    EXPECT_EQ(bytes, ReadAllBytes(golden)) << name.toStdString();
  }
  // The rows of a CP932 CSV file as Python's csv module reads them.
  static QList<QStringList> ReadCsv(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import csv, json, sys\n"
                            "with open(sys.argv[1], encoding='cp932', newline='') as f:\n"
                            "    print(json.dumps(list(csv.reader(f))))"),
             path});
    EXPECT_TRUE(p.waitForStarted(10000)) << "python3 is needed";
    p.waitForFinished(30000);
    QList<QStringList> rows;
    for (const QJsonValue& row : QJsonDocument::fromJson(p.readAllStandardOutput()).array()) {
      QStringList cells;
      for (const QJsonValue& c : row.toArray()) cells << c.toString();
      rows << cells;
    }
    return rows;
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
  int filter_ = nk::rfCsv;
};

}  // namespace nktest
