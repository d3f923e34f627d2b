#pragma once
// The investment analysis' graph reports run in-process as the program runs them: a work copy
// with a yen stock's prices and the dollar's rates, the lists in its settings file, and the
// request written and sent by the program's own request routine (nk::ExecuteReportRequest), whose
// library call runs the report library's request body here instead of loading the module.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QWidget>

#include <map>
#include <memory>

#include "reports/frame/ReportCall.h"
#include "common/TestSupport.h"
#include "common/UserInput.h"
#include "controls/ProgBar.h"
#include "data/ReportRequest.h"
#include "platform/Fonts.h"
#include "platform/IniFile.h"
#include "reports/frame/ReportDispatch.h"
#include "reports/frame/ReportFileDialogs.h"
#include "reports/frame/ReportPrint.h"
#include "reports/frame/ReportRequestRead.h"
#include "reports/frame/TypeDef.h"
#include "reports/views/ViewReports.h"
#include "store/CommonIni.h"
#include "store/Data.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "tests/data/CatalogueFixture.h"
#include "tests/reports/frame/PdfPrinterFixture.h"

namespace nktest {

class InvestGraphTest : public ::testing::Test {
 protected:
  nk::repo::ReportCall request_;  // the request the test shapes and hands on
 protected:
  void SetUp() override {
    nk::InstallFontSubstitutions();
    nk::SetProgBarWindowless(true);
    nk::repo::StartReportLibrary();
    const QString user = MakeScratchSubdir(QStringLiteral("investgraph"));
    qputenv("NK_USER_PATH", user.toLocal8Bit());
    nk::SetUserPaths();
    QDir().mkpath(TempDBPath);
    FillCatalogue();
    const QString settings = nk::WorkSettingsFile();
    QFile::remove(settings);
    ASSERT_TRUE(CreateUnicodeFile(settings));
    {
      nk::MemIniFile ini(settings);
      ini.WriteString(QStringLiteral("SYSTEM"), QStringLiteral("BaseMTypeKey"), QStringLiteral("JP"));
      ini.WriteString(QStringLiteral("SYSTEM"), QStringLiteral("PrinterType"), QString::number(printerType_));
      ASSERT_TRUE(ini.UpdateFile());
    }
    ASSERT_TRUE(WriteIniList(settings, QStringLiteral("ACCOUNT"), *AccountList, 0));
    ASSERT_TRUE(WriteIniList(settings, QStringLiteral("CATEGORY"), *CategoryList, 0));
    ASSERT_TRUE(WriteIniList(settings, QStringLiteral("MTYPE"), *MTypeList, 0));
    ASSERT_TRUE(WriteIniList(settings, QStringLiteral("BRAND"), *BrandList, 0));
    engine_ = std::make_unique<TDataForm>();
    DataForm = engine_.get();
    engine_->MRateTable->CreateTable();
    engine_->BRateTable->CreateTable();
    for (nk::TRecordTableBase* t : std::initializer_list<nk::TRecordTableBase*>{
             engine_->ActualTable, engine_->BudgetTable, engine_->NotesTable, engine_->TradeTable, engine_->ViewerTable,
             engine_->LoanTable, engine_->DiaryTable})
      t->CreateTable();

    printer_ = std::make_unique<ScopedPdfPrinter>(600);
    pdf_ = UserPath + QStringLiteral("グラフ.pdf");
    QFile::remove(pdf_);
    nk::LifecycleLinks().FileDialog = [this](const nk::FileDialogRequest&) { return pdf_; };
    nk::repo::ResetReportUnits();
    nk::repo::RegisterViewReports();
    nk::repo::RegisterReportPrinting();
    nk::ResetReportLibraryCalls();
    // The program's library call, answered by the library's request body in this process.
    nk::ReportLibraryServices().Call = [](nk::ReportLibrary, intptr_t window, QString&) {
      return nk::repo::ExecuteReportRequest(window);
    };
  }
  void TearDown() override {
    nk::ResetReportLibraryCalls();
    nk::repo::ReportPrint() = nk::repo::ReportPrintCalls();
    nk::repo::ResetReportUnits();
    nk::ResetLifecycleLinks();
    printer_.reset();
    request_.SetTitle(QString());
    DataForm = nullptr;
    engine_.reset();
  }

  // Stores a brand's price (a currency's rate) and keeps it for the test's own look-up.
  void PutBRate(const QString& brand, TDateTime day, double price) {
    engine_->PutBRate(brand, FormatDateText(day), price);
    prices_[brand][day] = price;
  }
  void PutMRate(const QString& mtype, TDateTime day, double rate) {
    engine_->PutMRate(mtype, FormatDateText(day), rate);
    prices_[mtype][day] = rate;
  }
  // The stored value in force on a day: the last stored on or before it; before the first the
  // earliest (the data set's rule for prices and rates).
  double InForce(const QString& key, TDateTime day) const {
    const auto& series = prices_.at(key);
    auto it = series.upper_bound(day);
    return it == series.begin() ? series.begin()->second : std::prev(it)->second;
  }

  // Sends the investment analysis' request as the program does and runs steps on the window.
  bool Open(int invType, const QList<QPair<QString, QString>>& keys, const QString& section, const QStringList& rows,
            const std::vector<std::function<void(QWidget*)>>& steps) {
    nk::ReportRequest r;
    r.reportName = QStringLiteral("投資の分析　報告書");
    r.keys = {{QStringLiteral("SystemStartDate"), QStringLiteral("2015/01/01")},
              {QStringLiteral("OperationMode"), QStringLiteral("0")},
              {QStringLiteral("InvestDate"), investDate_},
              {QStringLiteral("InvType"), QString::number(invType)}};
    r.keys += keys;
    r.keys.append({QStringLiteral("Bounds"), QStringLiteral("0,0,1200,800")});
    r.addSections = [section, rows](const QString& file) { return WriteIniList(file, section, rows, 0); };
    return RunOnModal([r] { nk::ExecuteReportRequest(r); }, steps);
  }

  // The printed page's text; the page itself is kept beside the screenshots as Name.
  QString PdfText(const QString& name = QString()) const {
    const QString dir = qEnvironmentVariable("NK_SCREENSHOT_DIR");
    if (!dir.isEmpty() && !name.isEmpty()) {
      QFile::remove(dir + u'/' + name);
      QFile::copy(pdf_, dir + u'/' + name);
    }
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf_, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForStarted(10000)) << "pdftotext (poppler-utils) is needed";
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
  }
  static void Screenshot(QWidget* w, const QString& name) {
    const QString dir = qEnvironmentVariable("NK_SCREENSHOT_DIR");
    if (!dir.isEmpty()) w->grab().save(dir + u'/' + name);
  }

  int printerType_ = 1;
  QString investDate_ = QStringLiteral("2024/03/31");
  std::unique_ptr<TDataForm> engine_;
  std::unique_ptr<ScopedPdfPrinter> printer_;
  QString pdf_;
  std::map<QString, std::map<TDateTime, double>> prices_;
};

}  // namespace nktest
