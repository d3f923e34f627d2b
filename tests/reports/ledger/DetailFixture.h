#pragma once
// A data set for the category and loan detail reports: the report fixture's catalogue and trades
// with yen lines on income, expense and calculated categories around March 2024 (two on one
// day, a refund, a negative income), a transfer, a loan written through the program's loan
// schedule with its repayment lines, and the report's data module made on top. The test's own
// list of booked lines is the oracle of every sum.
#include <QMap>

#include <memory>
#include <vector>

#include "controls/FileGrid.h"
#include "data/AccInfo.h"
#include "platform/Cp932.h"
#include "print/ExportWriter.h"
#include "reports/frame/RData.h"
#include "reports/frame/ReportLayout.h"
#include "reports/frame/ReportTableMake.h"
#include "reports/frame/TypeDef.h"
#include "store/Funcs.h"
#include "tests/reports/frame/RDataFixture.h"

namespace nktest {

// One journal line as the test stores it.
struct Booked {
  const char* date;
  const char* acc;
  const char* cat;
  int64_t amount;
  const char* memo = "";
};

// Lines of March 2024 (the fixture adds its own food line of 2024/03/05, -1200 "スーパー").
inline const std::vector<Booked> kBooked = {
    {"2024/02/20", "1A000001", "6A000001", 100000},  // before the period
    {"2024/03/01", "1A000001", "6A000001", 300000, "三月分給与"},
    {"2024/03/10", "1A000001", "7A000001", -12345, "八百屋"},
    {"2024/03/10", "1A000001", "7A000001", -800, "パン屋"},  // same day
    {"2024/03/12", "1A000001", "7A000001", 200, "返品"},     // a refund
    {"2024/03/15", "1A000001", "6A000001", -500, "調整"},    // a negative income
    {"2024/03/31", "1A000001", "7A000001", -700},
    {"2024/04/01", "1A000001", "7A000001", -900},  // after the period
};

class DetailReportTest : public RepoDataTest {
 public:
  // One schedule row of a loan grid.
  struct Payment {
    const char* count;  // "0001" .. or "B000" for a bonus
    const char* date;
    const char* rate;
    const char* principal;
    const char* interest;
  };

 protected:
  void SetUp() override {
    RepoDataTest::SetUp();
    booked_ = kBooked;
    booked_.push_back({"2024/03/05", "1A000001", "7A000001", -1200, "スーパー"});
    for (const Booked& b : kBooked) {
      TActData l = Line(QString::fromLatin1(b.date), QString::fromLatin1(b.acc), QString::fromLatin1(b.cat), b.amount);
      l.Notes = QString::fromUtf8(b.memo);
      Store(l);
    }
    form_->ViewerMake(false);
    module_ = std::make_unique<nk::repo::TDataForm>();
    request_.Date1 = QStringLiteral("2024/03/01");
    request_.Date2 = QStringLiteral("2024/03/31");
    request_.Order1 = request_.Order2 = request_.Order3 = 0;
    request_.PeriodEndValuation = false;
    request_.GroupList.clear();
    work_.KeyListCopy.clear();
    request_.SelectGroup.clear();
  }
  void TearDown() override {
    if (module_ && module_->ReportTable2->Active()) module_->ReportTable2->Close();
    module_.reset();
    RepoDataTest::TearDown();
  }

  // A loan account (added to the catalogue when not there) with its schedule, written through
  // the program's loan store as the loan window does; repayments from Payer, interest on the
  // category "その他" (7A800000).
  void WriteLoan(const QString& code, const QString& name, const QString& mtype, const QString& start,
                 const QString& loanDate, const QString& amount, const QString& loanNo, const QString& payer,
                 const std::vector<Payment>& rows) {
    QString accData = QStringLiteral(".2") + code + u'\t' + name + QStringLiteral("\t\t22\t") + mtype + u'\t' + start +
                      QStringLiteral("\t-") + amount;
    const int at = AccountList->IndexOfKey(code);
    if (at >= 0) accData = AccountList->Strings(at);
    else AccountList->Insert(AccountList->IndexOfKey(QStringLiteral("2A000008")) + 1, accData);
    const QString loanData = loanDate + u'\t' + amount + u'\t' + loanNo + QStringLiteral("\t0\t") + payer + u'\t' + payer +
                             QStringLiteral("\t7A800000");
    ASSERT_TRUE(nk::WriteAccInfo(code, loanData));
    TFileGrid g;
    g.SetColCount(10);
    g.SetRowCount(static_cast<int>(rows.size()) + 2);
    int r = 2;
    for (const Payment& p : rows) {
      const QStringList cells{QString::fromLatin1(p.count), QString::fromLatin1(p.date), QString::fromLatin1(p.rate),
                              QString::fromLatin1(p.principal), QString::fromLatin1(p.interest), QString(), QString(),
                              payer, QStringLiteral(";"), QStringLiteral(";")};
      for (int c = 0; c < cells.size(); ++c) g.SetCells(c, r, cells[c]);
      ++r;
    }
    bool changed = false;
    form_->LoanWrite(&g, accData, loanData, changed);
  }

  // Stores one more yen line of 1A000001 after the set-up, with the viewer table rebuilt, and
  // books it for the oracle. The engine reaches the tables through ::DataForm, which the report
  // module holds while it lives.
  void WriteFixtureLine(const char* date, const char* cat, int64_t amount) {
    ::TDataForm* const report = ::DataForm;
    ::DataForm = form_.get();
    Store(Line(QString::fromLatin1(date), QStringLiteral("1A000001"), QString::fromLatin1(cat), amount));
    form_->ViewerMake(false);
    ::DataForm = report;
    booked_.push_back({date, "1A000001", cat, amount});
  }
  static QString Key(const QString& code, const QString& name, const QString& members = QString()) {
    return code + u'\t' + name + u'\t' + (members.isEmpty() ? code : members);
  }
  // Runs the data step of Report with the layout of LayoutId, and opens ReportTable2 as the
  // dispatcher does around the window.
  bool Make(const QString& report, const QString& layoutId) {
    request_.SetTitle(report);
    ReportLayout.RequestTitle = request_.Title;
    ReportCharWidth = 6;  // the digit of "ＭＳ ゴシック" 9 pt (IPAGothic) at 96 dpi
    ReportLayout.LayoutID = layoutId;
    SetLayoutDefaults();
    LoadLayout(false);
    ScopedMessageResponder ok;
    if (!nk::repo::MakeReportTable(*module_, request_, work_)) return false;
    module_->ReportTable2->Open(1);
    return true;
  }
  // The data step of a report that leaves its lines in work_.KeyList and builds no table (the cash
  // flow).
  bool MakeLines(const QString& report, const QString& layoutId) {
    request_.SetTitle(report);
    ReportLayout.RequestTitle = request_.Title;
    ReportCharWidth = 6;
    ReportLayout.LayoutID = layoutId;
    SetLayoutDefaults();
    LoadLayout(false);
    ScopedMessageResponder ok;
    return nk::repo::MakeReportTable(*module_, request_, work_);
  }
  // The oracle: the booked lines of a category in the period.
  std::vector<Booked> InPeriod(const QString& cat) const {
    std::vector<Booked> out;
    for (const Booked& b : booked_) {
      const QString d = QString::fromLatin1(b.date);
      if (QLatin1String(b.cat) == cat && d >= request_.Date1 && d <= request_.Date2) out.push_back(b);
    }
    return out;
  }
  Currency SumOf(const QString& cat) const {
    nk::WideSum s;
    for (const Booked& b : InPeriod(cat)) s += Currency::FromInt(b.amount);
    return s.Within();
  }
  // Writes the report file of Type through Write and returns its lines (CP932 or UTF-16).
  QStringList FileLines(nk::TReportFileType type, const std::function<bool(const QString&)>& write) {
    nk::ReportFileType = type;
    const QString path = UserPath + QStringLiteral("Temp/Report.TMP");
    EXPECT_TRUE(write(path));
    const QByteArray bytes = ReadAllBytes(path);
    QString text;
    if (bytes.startsWith("\xFF\xFE")) text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    else text = nk::FromAnsi(bytes);
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
  }
  std::vector<Booked> booked_;
  std::unique_ptr<nk::repo::TDataForm> module_;
};

}  // namespace nktest
