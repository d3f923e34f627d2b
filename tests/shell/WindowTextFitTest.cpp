// Every dialog and frame of the program, shown over a data set with Japanese names, at the grid
// font size a new data set starts with and at the largest the font-size box offers: no label,
// radio button or check box text is wider or taller than its control, cut by its parent or drawn
// over another text or an input control. Windows with pages are looked at page by page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>

#include <functional>
#include <memory>
#include <vector>

#include "common/TextFit.h"
#include "entry/AccCalc.h"
#include "entry/AccGraph.h"
#include "entry/AccGraphSet.h"
#include "entry/Account.h"
#include "entry/Actual.h"
#include "entry/BudCopy.h"
#include "entry/CatCalc.h"
#include "entry/BudFixa.h"
#include "entry/BudMake.h"
#include "entry/BudSearch.h"
#include "entry/CashSet.h"
#include "entry/Category.h"
#include "entry/Fixation.h"
#include "entry/GroupSet.h"
#include "entry/Moving.h"
#include "entry/NameSet.h"
#include "entry/NotesSet.h"
#include "entry/Schedule.h"
#include "entry/Search.h"
#include "exchange/ActExport.h"
#include "exchange/ActImport.h"
#include "exchange/DownLoad.h"
#include "exchange/EdyLoad.h"
#include "invest/Brand.h"
#include "invest/InvView.h"
#include "invest/BrandSet.h"
#include "invest/Loan.h"
#include "invest/MType.h"
#include "invest/MTypeSet.h"
#include "invest/Rate.h"
#include "invest/RateExport.h"
#include "invest/RateImport.h"
#include "invest/RateUpdate.h"
#include "invest/Trading.h"
#include "platform/Fonts.h"
#include "shell/About.h"
#include "shell/Calc.h"
#include "shell/IconSet.h"
#include "shell/Init.h"
#include "shell/MainForm.h"
#include "shell/Mente.h"
#include "shell/PrnMenu.h"
#include "shell/RootSet.h"
#include "shell/Skeleton.h"
#include "shell/StartForm.h"
#include "shell/VerUpdate.h"
#include "store/FuncsScreen.h"
#include "store/BackupForm.h"
#include "store/PassWordForm.h"
#include "tests/common/TestSupport.h"
#include "tests/data/JournalFixture.h"
#include "viewers/BaseView.h"
#include "viewers/BudView.h"
#include "viewers/Calendar.h"
#include "viewers/DiarySearch.h"
#include "viewers/DiarySet.h"
#include "viewers/InfoSet.h"
#include "viewers/InfoView.h"

namespace {

// A window of the program: how it is made, and how its pages are walked (each step shows one).
struct Window {
  const char* name;
  std::function<QWidget*()> make;
  std::function<void(QWidget*, const std::function<void(const QString&)>& check)> pages;
};

template <typename T>
std::function<QWidget*()> Make() {
  return [] { return new T(nullptr); };
}

// Every page of every tab control and stacked page set of the window.
void WalkTabsAndStacks(QWidget* w, const std::function<void(const QString&)>& check) {
  for (QTabWidget* tabs : w->findChildren<QTabWidget*>())
    for (int i = 0; i < tabs->count(); ++i) {
      tabs->setCurrentIndex(i);
      check(tabs->tabText(i).trimmed());
    }
  for (QStackedWidget* stack : w->findChildren<QStackedWidget*>())
    for (int i = 0; i < stack->count(); ++i) {
      stack->setCurrentIndex(i);
      check(QStringLiteral("page %1").arg(i));
    }
}

// The report dialog: the option page of every report and graph.
void WalkReports(QWidget* w, const std::function<void(const QString&)>& check) {
  auto* f = static_cast<TPrnMenuForm*>(w);
  for (int tab = 0; tab < f->ReportTypeTab->count(); ++tab) {
    f->ReportTypeTab->setCurrentIndex(tab);
    f->ReportTypeTabChange();
    for (int row = 0; row < f->MenuListBox->count(); ++row) {
      f->MenuListBox->setCurrentRow(row);
      f->MenuListBoxClick();
      check(QStringLiteral("list: ") + f->MenuListBox->item(row)->text());
      f->NextBtnClick();
      if (!f->isVisible()) {  // a view's report: the dialog hands it back to the view
        f->show();
        continue;
      }
      if (f->OptionPageShown()) {
        check(f->HeaderLabel->text());
        f->PrevBtnClick();
      }
    }
  }
}

// The account wizard: every page of every kind.
void WalkAccountPages(QWidget* w, const std::function<void(const QString&)>& check) {
  auto* f = static_cast<TAccountForm*>(w);
  using nk::AccPage;
  for (AccPage p : {AccPage::Menu, AccPage::Base1, AccPage::Base2, AccPage::Bank, AccPage::Inve, AccPage::Card,
                    AccPage::Loan1, AccPage::Loan2, AccPage::Loan3, AccPage::Loan4, AccPage::Disp, AccPage::DispBank,
                    AccPage::DispInve, AccPage::DispCard, AccPage::DispLoan}) {
    f->ShowPage(p);
    check(QStringLiteral("page %1").arg(static_cast<int>(p)));
  }
}

std::vector<Window> Windows() {
  return {
      {"main window", [] { return new TMainForm; }, {}},
      {"start panel", Make<TStartForm>(), WalkTabsAndStacks},
      {"speed bar icons", Make<TIconSetForm>(), {}},
      {"system folder", Make<TRootSetForm>(), {}},
      {"new data set", Make<TSkeletonForm>(), {}},
      {"about", Make<TAboutForm>(), {}},
      {"calculator", [] { return new TCalcForm(5, 0, nullptr); }, {}},
      {"update", [] { return new TVerUpdateForm(nullptr, 1); }, {}},
      {"reports", Make<TPrnMenuForm>(), WalkReports},
      {"settings", Make<TInitForm>(), WalkTabsAndStacks},
      {"rebuild", Make<TMenteForm>(), {}},
      {"cash", Make<TCashSetForm>(), {}},
      {"category", Make<TCategoryForm>(), {}},
      {"account graph", Make<TAccGraphForm>(), {}},
      {"account graph list", Make<TAccGraphSetForm>(), {}},
      {"search", Make<TSearchForm>(), {}},
      {"budget search", Make<TBudSearchForm>(), {}},
      {"names", Make<TNameSetForm>(), {}},
      {"account", Make<TAccountForm>(), WalkAccountPages},
      {"account sums", Make<TAccCalcForm>(), {}},
      {"category sums", Make<TCatCalcForm>(), {}},
      {"transfer", Make<TMovingForm>(), {}},
      {"schedule", Make<TScheduleForm>(), {}},
      {"groups", Make<TGroupSetForm>(), {}},
      {"notes", Make<TNotesSetForm>(), {}},
      {"periodic entries", Make<TFixationForm>(), {}},
      {"budget making", Make<TBudMakeForm>(), {}},
      {"budget periodic", Make<TBudFixaForm>(), {}},
      {"budget copy", Make<TBudCopyForm>(), {}},
      {"status settings", Make<TInfoSetForm>(), {}},
      {"calendar", Make<TCalendarForm>(), {}},
      {"diary search", Make<TDiarySearchForm>(), {}},
      {"diary list", Make<TDiarySetForm>(), {}},
      {"loan", Make<TLoanForm>(), WalkTabsAndStacks},
      {"rate update", Make<TRateUpdateForm>(), {}},
      {"trade", Make<TTradingForm>(), {}},
      {"trade of a brand with a long name",
       [] {
         BrandList->Add(QStringLiteral("20009\tグローバル・ハイテク株式ファンド（為替ヘッジなし）\tF09\t0\tJP\t0\t0\t0"));
         auto* f = new TTradingForm(nullptr);
         TTradeData trade;
         trade.RDate = QStringLiteral("2024/03/01");
         trade.Brand = QStringLiteral("20009");
         trade.TRType = ttBuy;
         f->LoadTrade(trade);
         return f;
       },
       {}},
      {"currency", Make<TMTypeForm>(), {}},
      {"currency list", Make<TMTypeSetForm>(), {}},
      {"brand", Make<TBrandForm>(), {}},
      {"brand list", Make<TBrandSetForm>(), {}},
      {"rates", Make<TRateForm>(), {}},
      {"rate note", Make<TRateMsgForm>(), {}},
      {"rate import", Make<TRateImportForm>(), {}},
      {"rate export", Make<TRateExportForm>(), {}},
      {"export", [] { return new TActExportForm(nullptr, amActual); }, {}},
      {"import", [] { return new TActImportForm(nullptr, amActual); }, {}},
      {"Edy import", [] { return new TEdyLoadForm(nullptr); }, {}},
      {"statement import", [] { return new TDownLoadForm(nullptr); }, {}},
      {"password", Make<TPassWordForm>(), {}},
      {"backup", [] { return new TBackupForm(nullptr, QStringLiteral("バックアップ中..."), QString()); }, {}},
      {"money viewer", Make<TBaseViewFrame>(), {}},
      {"budget viewer", Make<TBudViewFrame>(), {}},
      {"status", Make<TInfoViewFrame>(), {}},
      {"register", Make<TActualFrame>(), {}},
      {"investment analysis", [] { auto* f = new TInvViewFrame(nullptr); f->FrameInit(); return f; }, {}},
  };
}

class WindowTextFit : public nktest::JournalTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    JournalTest::SetUp();
    nk::InstallFontSubstitutions();
    ResourcePath = QStringLiteral(NK_PROGRAM_DIR "/Resource/");
    ProgramPath = QStringLiteral(NK_PROGRAM_DIR "/");
    if (ProgramTitle.isEmpty()) ProgramTitle = QStringLiteral("ノカル６");
    // No data set open, as at start-up: the main window shown here reads none.
    DataFileName.clear();
    FrameType = ftNone;
    savedFontSize_ = FontSize;
    FontSize = GetParam();
    // The digit size the start-up measures once; the investment analysis sizes its columns by it.
    savedDigit_ = {CharWidth10, CharHeight10};
    GetDigitSize(10, CharWidth10, CharHeight10);
  }
  void TearDown() override {
    FontSize = savedFontSize_;
    CharWidth10 = savedDigit_.first;
    CharHeight10 = savedDigit_.second;
    JournalTest::TearDown();
  }
  int savedFontSize_ = 10;
  std::pair<int, int> savedDigit_;
};

TEST_P(WindowTextFit, EveryWindowsTextsFit) {
  nktest::ScopedMessageResponder answers;
  QStringList faults;
  for (const Window& window : Windows()) {
    SCOPED_TRACE(window.name);
    std::unique_ptr<QWidget> w(window.make());
    w->show();
    // A frame gets the size of the main window's frame panel on a common screen; a dialog keeps
    // its own.
    if (w->size().isEmpty() || qobject_cast<QDialog*>(w.get()) == nullptr)
      w->resize(std::max(w->width(), 1180), std::max(w->height(), 560));
    QApplication::processEvents();
    int shot = 0;
    const auto check = [&](const QString& page) {
      QApplication::processEvents();
      // NK_SCREENSHOT names a folder that keeps a picture of every window and page looked at.
      if (const QString folder = qEnvironmentVariable("NK_SCREENSHOT"); !folder.isEmpty())
        w->grab().save(QStringLiteral("%1/%2-%3-%4.png").arg(folder, QString::fromLatin1(window.name)).arg(GetParam()).arg(++shot));
      for (const QString& f : nktest::TextFitFaults(w.get()))
        faults << QStringLiteral("%1 [%2]: %3").arg(QLatin1String(window.name), page, f);
    };
    check(QStringLiteral("shown"));
    if (window.pages) window.pages(w.get(), check);
    w->hide();
  }
  faults.removeDuplicates();
  EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join(QLatin1Char('\n')).toStdString();
}

// The grid font a new data set starts with, and the largest the speed bar's font-size box offers.
INSTANTIATE_TEST_SUITE_P(FontSizes, WindowTextFit, ::testing::Values(10, 18));

}  // namespace
