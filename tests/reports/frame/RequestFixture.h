#pragma once
// A data set's work folder and a request as the program writes them, for running the report
// library's request body in-process. A stand-in report window, registered under each window unit,
// records what the library had set up when it was shown.
#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>

#include <functional>

#include "reports/frame/ReportCall.h"
#include "common/TestSupport.h"
#include "data/ReportRequest.h"
#include "platform/IniFile.h"
#include "reports/frame/ReportDispatch.h"
#include "reports/frame/ReportLayout.h"
#include "reports/frame/ReportRequestRead.h"
#include "reports/frame/TypeDef.h"
#include "store/CommonIni.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"

namespace nktest {

// What a stand-in window saw when it was shown.
struct ShownReport {
  QString window;
  QString layoutId;
  QStringList keys;              // the call's key lines the window was handed
  nk::repo::ReportCall request;  // the request the window was handed
};

class ReportRequestTest : public ::testing::Test {
 protected:
  nk::repo::ReportCall request_;  // the request the test shapes and hands on
 protected:
  void SetUp() override {
    nk::repo::StartReportLibrary();
    nk::SetUserPaths();  // the test's per-user folder, whatever an earlier test set
    QDir().mkpath(TempDBPath);
    settings_ = nk::WorkSettingsFile();
    QFile::remove(settings_);
    ASSERT_TRUE(CreateUnicodeFile(settings_));
    QFile::remove(nk::ReportRequestPath());
    ReportCharWidth = 6;  // the widths below are counted in this unit
    nk::repo::ResetReportUnits();
    auto& units = nk::repo::ReportUnits();
    using W = nk::ReportWindow;
    const std::pair<W, const char*> windows[] = {
        {W::Report01, "Report01"}, {W::Report02, "Report02"}, {W::Report03, "Report03"}, {W::Report05, "Report05"},
        {W::Report10, "Report10"}, {W::Report24, "Report24"}, {W::Report30, "Report30"}, {W::Report35, "Report35"},
        {W::Report38, "Report38"}, {W::Report39, "Report39"}};
    for (const auto& [window, unit] : windows) {
      const QString name = QString::fromLatin1(unit);
      units.windows[window].show = [this, name](const nk::repo::ReportCall& request, const nk::repo::ReportWork& work) {
        shown.push_back({name, ReportLayout.LayoutID, work.KeyList, request});
        if (onShow) onShow();
      };
    }
    units.MakeReportTable = [](const nk::repo::ReportCall&, nk::repo::ReportWork&) { return true; };
    units.MakeInvestList = [](const nk::repo::ReportCall&, nk::repo::ReportWork&) { return true; };
    units.ReportTable2 = [this](bool open) { tableOpen = open; };
  }
  void TearDown() override { nk::repo::ResetReportUnits(); }

  void WriteSettings(const QString& key, const QString& value) {
    nk::MemIniFile ini(settings_);
    ini.WriteString(QStringLiteral("SYSTEM"), key, value);
    ASSERT_TRUE(ini.UpdateFile());
  }
  void WriteAccounts(const QStringList& rows) {
    ASSERT_TRUE(WriteIniList(settings_, QStringLiteral("ACCOUNT"), rows, 0));
  }
  // Writes the request through the program's own writer.
  void WriteRequest(const QString& name, const QList<QPair<QString, QString>>& keys,
                    const QList<QStringList>& keyList = {}) {
    nk::ReportRequest request;
    request.reportName = name;
    request.keys = keys;
    request.keyList = keyList;
    ASSERT_TRUE(nk::WriteReportFile(nk::ReportRequestPath(), request));
  }
  // Changes the written request file as a different writer might have written it.
  void EditRequest(const std::function<void(nk::MemIniFile&)>& edit) {
    nk::MemIniFile ini(nk::ReportRequestPath());
    edit(ini);
    ASSERT_TRUE(ini.UpdateFile());
  }
  // The codes of the key lines the last window was handed.
  QStringList KeyCodes() const {
    QStringList codes;
    if (shown.empty()) return codes;
    for (const QString& line : shown.back().keys) codes << GetTabField(line, 1);
    return codes;
  }
  int Run() { return nk::repo::ExecuteReportRequest(0); }

  QString settings_;
  std::vector<ShownReport> shown;
  std::function<void()> onShow;
  bool tableOpen = false;
};

}  // namespace nktest
