// A line of 900,000,000,000,000 yen on the food category, drawn by every ledger report window
// that shows it: the amount shows whole where its column holds it and as the "#" mark where it
// does not, never cut to its last digits; the ordinary amounts beside it stay as they were.
#include <QRegularExpression>

#include "common/DrawnTexts.h"
#include "common/UserInput.h"
#include "platform/DrawGrid.h"
#include "platform/Fonts.h"
#include "reports/ledger/Report02.h"
#include "reports/ledger/Report03.h"
#include "reports/ledger/Report04.h"
#include "reports/ledger/Report05.h"
#include "reports/ledger/Report08.h"
#include "tests/reports/ledger/DetailFixture.h"

using namespace nk::repo;

namespace nktest::drawnamounts_test {
namespace {

class DrawnAmountsTest : public DetailReportTest {
 protected:
  void SetUp() override {
    nk::InstallFontSubstitutions();
    StartReportLibrary();
    DetailReportTest::SetUp();
    nk::repo::DataForm = module_.get();
    WriteFixtureLine("2024/03/20", "7A000001", -900000000000000);
  }
  void TearDown() override {
    nk::repo::DataForm = nullptr;
    DetailReportTest::TearDown();
  }
};

struct DrawnCase {
  const char* report;
  const char* layout;
  bool linesOnly;  // the data step leaves its lines without a table
  std::function<void(const ReportCall&, const ReportWork&)> show;
  const char* ordinary;  // an ordinary amount the same pages show
};

// Every text the detail grid draws on every page of the window.
std::vector<QString> AllPagesTexts(QWidget* w) {
  std::vector<QString> out;
  auto* f = qobject_cast<TReportForm*>(w);
  EXPECT_NE(f, nullptr);
  if (f == nullptr) return out;
  const QString dir = qEnvironmentVariable("NK_SCREENSHOT_DIR");
  for (int page = 0; page < f->PageCount; ++page) {
    for (const DrawnText& t : TextsDrawnBy(f->DetailGrid)) out.push_back(t.text);
    if (!dir.isEmpty())
      f->ReportPagePanel->grab().save(dir + QStringLiteral("/large_%1_%2.png").arg(ReportLayout.LayoutID).arg(page + 1));
    UserKey(w, Qt::Key_PageDown);
  }
  return out;
}

TEST_F(DrawnAmountsTest, AnAmountTooWideShowsTheMarkNeverItsLastDigits) {
  const std::vector<DrawnCase> cases = {
      {"カテゴリー(分類)の明細　報告書", "REPORT04", false, ShowReport04, "12,345"},
      {"カテゴリー(分類)の合計　報告書", "REPORT03", true, ShowReport03, nullptr},
      {"アカウント(口座)の明細　報告書", "REPORT02", false, [](const ReportCall& r, const ReportWork& w) { ShowReport02(r, w); },
       "12,345"},
      {"キャッシュフロー　報告書", "REPORT05", true, ShowReport05, nullptr},
      {"ＡＢＣ分析", "REPORT08", true, ShowReport08, nullptr},
  };
  const QString whole = QStringLiteral("900,000,000,");
  // A figure cut on its left: digit groups that do not start the number.
  const QRegularExpression cut(QStringLiteral("^[-(+]?0[0-9]*(,[0-9]{3})+"));
  for (const DrawnCase& c : cases) {
    SCOPED_TRACE(c.layout);
    const bool accounts = QLatin1String(c.layout) == QLatin1String("REPORT02");
    work_.KeyList = accounts ? QStringList{Key("1A000001", "現金")}
                             : QStringList{Key("6A000001", "基本給"), Key("7A000001", "食費")};
    const QString title = QString::fromUtf8(c.report);
    ASSERT_TRUE(c.linesOnly ? MakeLines(title, c.layout) : Make(title, c.layout));
    std::vector<QString> texts;
    const bool ran = RunOnModal([&] { c.show(request_, work_); },
                                {[&](QWidget* w) {
                                   texts = AllPagesTexts(w);
                                   UserKey(w, Qt::Key_Escape);
                                 }});
    EXPECT_TRUE(ran);
    int shown = 0;
    for (const QString& t : texts) {
      EXPECT_FALSE(cut.match(t).hasMatch()) << "cut figure " << t.toStdString();
      if (t.contains(QStringLiteral("#####")) || t.contains(whole)) ++shown;
    }
    QStringList all;
    for (const QString& t : texts) all << t;
    EXPECT_GE(shown, 1) << "the large amount shows whole or as the mark: " << all.join(u'|').toStdString();
    if (c.ordinary != nullptr)
      EXPECT_NE(std::find(texts.begin(), texts.end(), QString::fromUtf8(c.ordinary)), texts.end()) << c.ordinary;
    if (module_->ReportTable2->Active()) module_->ReportTable2->Close();
  }
}

}  // namespace
}  // namespace nktest::drawnamounts_test
