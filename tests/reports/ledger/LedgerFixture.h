#pragma once
// The report library's data module over the trade fixture's data set (tests/reports/frame/
// RDataFixture.h) with a report period of March 2024, for the ledger reports and their
// drill-down list. Journal lines stored by a test go into `booked`, the oracle its sums come from.
#include <QGuiApplication>
#include <QScreen>

#include <memory>
#include <vector>

#include "platform/Fonts.h"
#include "reports/frame/RData.h"
#include "reports/frame/TypeDef.h"
#include "store/Common.h"
#include "store/CommonIni.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "tests/reports/frame/RDataFixture.h"

namespace nktest {

class LedgerReportTest : public RepoDataTest {
 protected:
  void SetUp() override {
    RepoDataTest::SetUp();
    nk::InstallFontSubstitutions();  // as the program does at its start
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1920, 1080));
    module_ = std::make_unique<nk::repo::TDataForm>();
    nk::repo::DataForm = module_.get();
    request_.Date1 = QStringLiteral("2024/03/01");
    request_.Date2 = QStringLiteral("2024/03/31");
    request_.Order1 = request_.Order2 = request_.Order3 = 0;
    request_.PeriodEndValuation = false;
    request_.GroupList.clear();
    work_.KeyListCopy.clear();
    DrillColumnKind = 3;
    DrillIsMLine = false;
    SettingsChanged = false;
    FldLength = 12;
    booked = {{QStringLiteral("2024/03/05"), QStringLiteral("1A000001"), QStringLiteral("7A000001"), -1200}};
    ASSERT_TRUE(CreateUnicodeFile(SettingsPath()));
  }
  void TearDown() override {
    nk::repo::DataForm = nullptr;
    module_.reset();
    RepoDataTest::TearDown();
  }
  static QString SettingsPath() { return TempDBPath + QStringLiteral("Nokaru.BTF"); }

  struct Booked {
    QString date, acc, cat;
    int64_t amount;
    QString memo;
  };
  // Stores a yen line (and books it for the oracle); the viewer table is rebuilt by Rebuild().
  void Book(const QString& date, const QString& acc, const QString& cat, int64_t amount, const QString& memo = {}) {
    TActData l = Line(date, acc, cat, amount);
    l.Notes = memo;
    // The engine's routines reach the tables through ::DataForm, which the report module holds
    // (read-only) while it lives: the line is written through the test's own module.
    ::TDataForm* const report = ::DataForm;
    ::DataForm = form_.get();
    Store(l);
    ::DataForm = report;
    booked.push_back({date, acc, cat, amount, memo});
  }
  void Rebuild() {
    ::TDataForm* const report = ::DataForm;
    ::DataForm = form_.get();
    form_->ViewerMake(false);
    ::DataForm = report;
  }
  // The oracle: the sum of the booked lines of the period on any of Codes (account or category).
  Currency Sum(const QStringList& Codes) const {
    nk::WideSum s;
    for (const Booked& b : booked)
      if (b.date >= request_.Date1 && b.date <= request_.Date2 && (Codes.contains(b.acc) || Codes.contains(b.cat)))
        s += Currency::FromInt(b.amount);
    return s.Within();
  }

  std::unique_ptr<nk::repo::TDataForm> module_;
  std::vector<Booked> booked;
};

}  // namespace nktest
