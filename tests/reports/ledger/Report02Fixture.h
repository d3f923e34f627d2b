#pragma once
// A month of journal lines for the account detail report over the report data module's fixture:
// the yen bank account "普通預金" with lines on shared days and a payment to
// the card, the card "カード" (a liability) with its purchases, and the cash account. The data
// step runs as the dispatcher runs it, ReportTable2 stays open on index 1 as around the window,
// and the oracle sums the booked lines independently.
#include <memory>

#include "data/ReportKind.h"
#include "reports/frame/RCommon.h"
#include "reports/frame/RData.h"
#include "reports/frame/ReportLayout.h"
#include "reports/frame/ReportTableMake.h"
#include "reports/frame/ReportTables.h"
#include "reports/frame/TypeDef.h"
#include "reports/ledger/Report02Rows.h"
#include "store/Funcs.h"
#include "tests/reports/frame/RDataFixture.h"

namespace nktest {

struct Booked02 {
  const char* date;
  const char* acc;
  const char* cat;
  int64_t amount;
  const char* memo;
};

inline const QString kBank = QStringLiteral("1A000001");
inline const QString kCash = QStringLiteral("1A000009");
inline const QString kCard = QStringLiteral("2A000007");

// March 2024 (the fixture adds its food line of 2024/03/05, -1200, memo "スーパー", group "家族").
inline const std::vector<Booked02> kMarch = {
    {"2024/02/20", "1A000001", "6A000001", 100000, ""},  // carried into March
    {"2024/03/01", "1A000001", "6A000001", 300000, "三月分給与"},
    {"2024/03/01", "1A000001", "7A000001", -5000, "八百屋"},
    {"2024/03/01", "1A000001", "7A000001", -800, "パン屋"},
    {"2024/03/10", "1A000001", "2A000007", -20000, "カード引落"},  // pays the card
    {"2024/03/12", "2A000007", "7A000001", -7000, "レストラン"},
    {"2024/03/15", "2A000007", "7A000001", -3500, "書店"},
    {"2024/03/20", "1A000009", "7A000001", -980, "コンビニ"},
    {"2024/03/31", "1A000001", "7A000001", -700, "月末"},
    {"2024/04/01", "1A000001", "7A000001", -800, "翌月"},  // outside
};

class Report02Test : public RepoDataTest {
 protected:
  void SetUp() override {
    RepoDataTest::SetUp();
    booked_ = kMarch;
    booked_.push_back({"2024/03/05", "1A000001", "7A000001", -1200, "スーパー"});
    for (const Booked02& b : kMarch) {
      TActData l = Line(QString::fromLatin1(b.date), QString::fromLatin1(b.acc), QString::fromLatin1(b.cat), b.amount);
      l.Notes = QString::fromUtf8(b.memo);
      Store(l);
    }
    BookMore();
    form_->ViewerMake(false);
    module_ = std::make_unique<nk::repo::TDataForm>();
    nk::repo::DataForm = module_.get();
    request_.SetTitle(nk::TitleOf(nk::ReportKind::AccountDetail));
    ReportLayout.RequestTitle = request_.Title;
    request_.Date1 = QStringLiteral("2024/03/01");
    request_.Date2 = QStringLiteral("2024/03/31");
    request_.Order1 = request_.Order2 = request_.Order3 = 0;
    request_.PeriodEndValuation = false;
    request_.GroupList.clear();
    work_.KeyListCopy.clear();
    ReportLayout.LayoutID = QStringLiteral("REPORT02");
    SetLayoutDefaults();
    LoadLayout(true);
  }
  void TearDown() override {
    if (module_ && module_->ReportTable2->Active()) module_->ReportTable2->Close();
    nk::repo::DataForm = nullptr;
    module_.reset();
    RepoDataTest::TearDown();
  }

  // Lines a test adds to the month: stored before the report's data module is made (it stands in
  // for the program's module while it lives).
  virtual void BookMore() {}
  static QString Key(const QString& code, const QString& name) { return code + u'\t' + name + u'\t' + code; }
  // The data step over Keys, ReportTable2 then open on index 1 and indexed.
  void Make(const QStringList& keys = {Key(kBank, "普通預金"), Key(kCash, "現金"), Key(kCard, "カード")}) {
    work_.KeyList = keys;
    ScopedMessageResponder ok;
    ASSERT_TRUE(nk::repo::MakeReportTable(*module_, request_, work_));
    module_->ReportTable2->Open(1);
    index_.Build(*module_->ReportTable2);
  }

  // The oracle: the booked lines of Code over [from, to] (a transfer counts on both sides).
  Currency Sum(const QString& code, const QString& from, const QString& to, int sign = 0) const {
    nk::WideSum s;
    for (const Booked02& b : booked_) {
      const QString d = QString::fromLatin1(b.date);
      if (d < from || d > to) continue;
      Currency v;
      if (code == QLatin1String(b.acc)) v = Currency::FromInt(b.amount);
      else if (code == QLatin1String(b.cat)) v = Currency::FromInt(-b.amount);
      else continue;
      if (sign > 0 && v.raw < 0) continue;
      if (sign < 0 && v.raw > 0) continue;
      s += v;
    }
    return s.Within();
  }
  int LinesOf(const QString& code) const {
    int n = 0;
    for (const Booked02& b : booked_) {
      const QString d = QString::fromLatin1(b.date);
      if (d >= u"2024/03/01" && d <= u"2024/03/31" && (code == QLatin1String(b.acc) || code == QLatin1String(b.cat))) ++n;
    }
    return n;
  }

  std::unique_ptr<nk::repo::TDataForm> module_;
  nk::repo::Report02RowIndex index_;
  std::vector<Booked02> booked_;
};

}  // namespace nktest
