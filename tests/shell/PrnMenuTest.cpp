// The report and graph menu driven by a user: list, Next, option page, Next; the request that
// reaches the stand-in library; refusals; the view entry; the report button's wiring.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <climits>

#include "common/TestSupport.h"
#include "common/UserInput.h"
#include "controls/CompoEsControls.h"
#include "controls/EditEs.h"
#include "controls/ShutGrid.h"
#include "data/CatalogueFixture.h"
#include "data/Periods.h"
#include "data/ReportRequest.h"
#include "platform/IniFile.h"
#include "shell/MainFormCalls.h"
#include "shell/PrnMenu.h"
#include "store/CommonIni.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"

namespace {

class PrnMenuTest : public ::testing::Test {
 protected:
  // The order matters: UserPath has to be set before TempDBPath is built from it, and the library
  // files have to lie in ProgramPath before a test makes its first request.
  void SetUp() override {
    nktest::FillCatalogue();
    ProgramTitle = QStringLiteral("ノカル６");
    UserPath = nktest::MakeScratchSubdir("prnuser") + "/";
    QDir().mkpath(UserPath + "Temp/TempDB");
    TempDBPath = UserPath + "Temp/TempDB/";
    ASSERT_TRUE(CreateUnicodeFile(TempDBPath + "Nokaru.BTF"));
    ProgramPath = nktest::MakeScratchSubdir("prnprogram") + "/";
    for (const char* name : {nk::kReportLibraryFile, nk::kGraphLibraryFile})
      ASSERT_TRUE(QFile::copy(NK_REPORT_STANDIN, ProgramPath + name));
    logDir = nktest::MakeScratchSubdir("prnstandin");
    qputenv("NK_STANDIN_DIR", logDir.toLocal8Bit());
    qputenv("NK_STANDIN_TEMP", (UserPath + "Temp").toLocal8Bit());
    qputenv("NK_STANDIN_RESULT", "0");
    nk::ResetReportLibraryCalls();
    nk::ResetMainFormCalls();
    nk::MainFormServices().ViewerPeriodState = nullptr;
    // With no frame shown the dialog takes its dates from the fiscal year that holds today, which
    // is what the date expectations below count on. A test that needs a view sets FrameType
    // itself.
    FrameType = ftNone;
    ViewType = vtBase;
    // The fiscal year starts on 1 April. For a today of 2024/05/10 the expected period is
    // therefore 2024/04/01 to 2025/03/31.
    StartMonthOfYear = 4;
    StartDayOfMonth = 1;
    MonthOfStartDay = QStringLiteral("Current");
    SystemStartDate = nk::EncodeDate(2015, 4, 1);
    // A name left here makes the dialog open on that entry's option page instead of on the list,
    // and a successful request leaves one behind. It is therefore cleared before and after each
    // test.
    ReportName.clear();
    DataChanged = false;
  }
  void TearDown() override {
    ReportName.clear();
    nk::ResetMainFormCalls();
  }

  QString Log() const {
    QFile f(logDir + "/StandIn.log");
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }

  // Clicks the list entry of that name.
  static void ClickEntry(TPrnMenuForm& form, const QString& name) {
    // The match is exact and must be unique. A failing assertion returns from this helper only, so
    // the remaining steps of the dialog still run and can close it.
    const QList<QListWidgetItem*> items = form.MenuListBox->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << name.toStdString();
    // visualItemRect counts in viewport coordinates, which is why the click goes to the viewport
    // and not to the list box itself.
    const QRect r = form.MenuListBox->visualItemRect(items[0]);
    nktest::UserClick(form.MenuListBox->viewport(), r.center());
  }

  // Chooses the reports tab (index 0) or the graphs tab (index 1), then runs the dialog modally
  // through the steps and returns its modal result.
  static int Open(TPrnMenuForm& form, bool graphs, const std::vector<std::function<void()>>& steps) {
    {
      // setCurrentIndex emits nothing when the index is already current, as 0 is on a fresh tab
      // bar. Blocking the signal and calling ReportTypeTabChange by hand runs the handler exactly
      // once in both cases.
      const QSignalBlocker block(form.ReportTypeTab);
      form.ReportTypeTab->setCurrentIndex(graphs ? 1 : 0);
    }
    form.ReportTypeTabChange();
    return nktest::RunModal(&form, steps);
  }

  // The left edge of the column beside the check lists: of the option titles and the note, or
  // of the level choice standing there.
  static int RightColumnLeft(const TPrnMenuForm& form) {
    // Widgets at or left of CatFrame's x are skipped, because the level choice can also stand in
    // the lists' column. If nothing qualifies the result stays INT_MAX, and a label then counts as
    // clear of the column whatever its width.
    int left = INT_MAX;
    for (QWidget* w : {static_cast<QWidget*>(form.Order1TitleLabel), static_cast<QWidget*>(form.Order2TitleLabel),
                       static_cast<QWidget*>(form.Order3TitleLabel), static_cast<QWidget*>(form.MsgLabel),
                       static_cast<QWidget*>(form.CatLevelGroup)})
      if (!w->isHidden() && w->x() > form.CatFrame->x()) left = std::min(left, w->x());
    return left;
  }

  QString logDir;
};

// Walks the whole normal path. The request does not close the dialog, so a last step clicks Cancel
// and the result is mrCancel even though the report was made. Values are copied out on the option
// page and compared after the dialog has ended.
TEST_F(PrnMenuTest, ListNextOptionsNextMakesTheRequest) {
  nktest::ScopedMessageResponder answer;
  TPrnMenuForm form(nullptr);
  bool optionPage = false;
  QString header, next, date1, date2;
  int catRows = 0;
  bool groupsShown = false;
  const int result = Open(form, false,
                          {[&] { ClickEntry(form, "ＡＢＣ分析"); },
                           [&] { form.grab().save("/tmp/prnmenu_list.png"); },
                           [&] { nktest::UserClick(form.NextBtn); },
                           [&] {
                             optionPage = form.OptionPageShown();
                             header = form.HeaderLabel->text();
                             next = form.NextBtn->text();
                             date1 = form.DateEdit1->text();
                             date2 = form.DateEdit2->text();
                             catRows = static_cast<int>(form.CatRows.size());
                             groupsShown = !form.GroupFrame->isHidden();
                             // The pictures are for looking at by eye; no expectation reads them
                             // and a failed save is ignored.
                             form.grab().save("/tmp/prnmenu_options.png");
                           },
                           [&] { nktest::UserClick(form.NextBtn); },
                           [&] { nktest::UserClick(form.CancelBtn); }});
  EXPECT_EQ(result, mrCancel);
  EXPECT_TRUE(optionPage);
  EXPECT_EQ(header, "ＡＢＣ分析");
  EXPECT_EQ(next, "レポート");
  // No view is shown: the fiscal year that holds today.
  EXPECT_EQ(date1, FormatDateText(GetPeriodDate(duYearly, 0, nk::Today())));
  // Offset 1 gives the first day of the following year, and one day less is the last day of this
  // one: 2025/04/01 - 1 = 2025/03/31.
  EXPECT_EQ(date2, FormatDateText(GetPeriodDate(duYearly, 1, nk::Today()) - 1));
  EXPECT_GT(catRows, 0);
  EXPECT_TRUE(groupsShown);
  EXPECT_TRUE(answer.Texts().isEmpty()) << answer.Texts().join("/").toStdString();

  // The whole log is compared, so a second request or a call to the graph library would fail here
  // too.
  EXPECT_EQ(Log(), "ReportExec parent=1 repodata=0\n");
  const nk::MemIniFile got(logDir + "/StandIn.ReportExec.BTF");
  // QStringList equality is ordered: the keys must come in this sequence, with none missing and
  // none added.
  EXPECT_EQ(got.ReadSection("REPORT"),
            QStringList({"REPORTNAME", "REPORTDATE1", "REPORTDATE2", "REPORTSDATE1", "REPORTSDATE2", "CATLEVEL", "ORDER1",
                         "ORDER2", "ORDER3", "SystemStartDate", "OperationMode", "Bounds", "GROUPLIST", "SELECTGROUP"}));
  EXPECT_EQ(got.ReadString("REPORT", "REPORTNAME", ""), "ＡＢＣ分析");
  EXPECT_EQ(got.ReadString("REPORT", "CATLEVEL", ""), "3");
  EXPECT_EQ(got.ReadString("REPORT", "ORDER3", ""), "1");
  // The default "x" tells a missing key from one that is present but empty.
  EXPECT_EQ(got.ReadString("REPORT", "GROUPLIST", "x"), "");  // every group chosen
  // Income and expense were pre-checked: their leaves are the keys.
  const int count = got.ReadInteger("KEYLIST", "COUNT", 0);
  EXPECT_GT(count, 0);
  // value(0) gives an empty string for an empty list, so a missing KEY1 fails the comparison
  // instead of stopping the program.
  EXPECT_EQ(nk::SplitCommaText(got.ReadString("KEYLIST", "KEY1", "")).value(0), "6A000001");
  EXPECT_EQ(ReportName, "ＡＢＣ分析");  // kept for the next opening
}

// The account share graph shows one evaluation date; the end field, hidden, still holds the
// period's end, and the request writes both dates as they stand.
TEST_F(PrnMenuTest, ShareGraphRequestCarriesTheHiddenPeriodEnd) {
  nktest::ScopedMessageResponder answer;
  // The evaluation date comes from ViewDate, while the hidden end date comes from today's fiscal
  // year. The two are independent, so the end may lie years after 2024/05/10.
  ViewDate = nk::EncodeDate(2024, 5, 10);
  TPrnMenuForm form(nullptr);
  bool endHidden = false;
  const int result = Open(form, true,
                          {[&] { ClickEntry(form, "アカウント(口座)構成比グラフ"); },
                           [&] { nktest::UserClick(form.NextBtn); },
                           [&] {
                             endHidden = form.DateEdit2->isHidden();
                             nktest::UserClick(form.NextBtn);
                           },
                           [&] { nktest::UserClick(form.CancelBtn); }});
  EXPECT_EQ(result, mrCancel);
  EXPECT_TRUE(endHidden);
  EXPECT_TRUE(answer.Texts().isEmpty()) << answer.Texts().join("/").toStdString();
  // An assertion rather than an expectation, since the reads below make sense only if the graph
  // library was called.
  ASSERT_EQ(Log(), "GraphExec parent=1 repodata=0\n");
  const nk::MemIniFile got(logDir + "/StandIn.GraphExec.BTF");
  EXPECT_EQ(got.ReadString("REPORT", "REPORTNAME", ""), "アカウント(口座)構成比グラフ");
  EXPECT_EQ(got.ReadString("REPORT", "REPORTDATE1", ""), "2024/05/10");
  // No view is shown: the period is the fiscal year that holds today.
  EXPECT_EQ(got.ReadString("REPORT", "REPORTDATE2", ""), FormatDateText(GetPeriodDate(duYearly, 1, nk::Today()) - 1));
}

// The titles over the check lists: a title too long for one line breaks after its "を", every
// line within the label, and the label ends clear of the right column's headings.
TEST_F(PrnMenuTest, ListTitlesBreakBetweenPhrasesAndKeepClearOfTheRightColumn) {
  const struct {
    const char* entry;
    bool graphs;
  } cases[] = {{"ＡＢＣ分析", false}, {"カテゴリー(分類)構成比推移グラフ", true}, {"アカウント(口座)構成比推移グラフ", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    TPrnMenuForm form(nullptr);
    int titles = 0;
    Open(form, c.graphs,
         {[&] { ClickEntry(form, c.entry); },
          [&] { nktest::UserClick(form.NextBtn); },
          [&] {
            // Leaves only this step when it fails. The Cancel step still follows, and titles stays
            // 0, so the check after the dialog fails as well.
            ASSERT_TRUE(form.OptionPageShown());
            // The pointer difference is the index of the case, 0 to 2, and gives each picture its
            // own name.
            form.grab().save(QStringLiteral("/tmp/prnmenu_titles_%1.png").arg(&c - cases));
            for (QLabel* title : {form.AccTitleLabel, form.CatTitleLabel, form.GroupTitleLabel}) {
              if (title->isHidden() || title->text().isEmpty()) continue;
              ++titles;
              const QStringList lines = title->text().split(u'\n');
              EXPECT_LE(lines.size(), 2) << title->text().toStdString();
              for (const QString& line : lines) {
                // A line may end only where a phrase or the title ends, so a break in the middle
                // of a word shows up here.
                EXPECT_TRUE(line.endsWith(u'を') || line.endsWith(u'。') || line.endsWith(u'）')) << line.toStdString();
                EXPECT_LE(QFontMetrics(title->font()).horizontalAdvance(line), title->width()) << line.toStdString();
              }
              // right() is the last pixel column, x + width - 1. A label at x 10 with width 200
              // ends at 209, so the right column may begin at 217 but not at 216.
              EXPECT_LE(title->geometry().right() + 8, RightColumnLeft(form));
            }
          },
          [&] { nktest::UserClick(form.CancelBtn); }});
    // Guards against an empty pass: if each title were hidden or blank, the loop above would have
    // checked nothing.
    EXPECT_GT(titles, 0);
  }
}

// The level choice is its four choices alone, without a caption; the category composition-trend
// graph has it above the list's title, in the lists' column, the other entries beside the lists.
TEST_F(PrnMenuTest, LevelChoiceHasNoCaptionAndStandsAboveTheListWhereTheGraphWantsIt) {
  const struct {
    const char* entry;
    bool graphs;
    bool aboveTitle;
  } cases[] = {{"カテゴリー(分類)構成比推移グラフ", true, true}, {"カテゴリー(分類)の合計　報告書", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    TPrnMenuForm form(nullptr);
    bool shown = false;
    QString caption;
    QRect level, title, list;
    Open(form, c.graphs,
         {[&] { ClickEntry(form, c.entry); },
          [&] { nktest::UserClick(form.NextBtn); },
          [&] {
            shown = form.OptionPageShown() && !form.CatLevelGroup->isHidden();
            caption = form.CatLevelGroup->title();
            level = form.CatLevelGroup->geometry();
            title = form.CatTitleLabel->geometry();
            list = form.CatFrame->geometry();
          },
          [&] { nktest::UserClick(form.CancelBtn); }});
    // Stops the test here when the group was not shown, because the positions compared below would
    // then say nothing about the layout.
    ASSERT_TRUE(shown);
    EXPECT_TRUE(caption.trimmed().isEmpty()) << caption.toStdString();
    if (c.aboveTitle) {
      EXPECT_LE(level.bottom(), title.top());
      EXPECT_EQ(level.left(), list.left());
      EXPECT_LE(level.right(), list.right());
    } else {
      EXPECT_GT(level.left(), list.right());
    }
  }
}

// Return in the list does the work of Next. Clearing the first date makes the following Next fail
// its check, and the dialog must then stay usable: back to the list with PrevBtn, out with
// CancelBtn.
TEST_F(PrnMenuTest, GraphTabAndFailedCheck) {
  nktest::ScopedMessageResponder answer;
  TPrnMenuForm form(nullptr);
  QString next, firstMessage;
  bool stillOnOptions = false;
  const int result = Open(form, true,
                          {[&] { ClickEntry(form, "月別前年比グラフ"); },
                           [&] { form.grab().save("/tmp/prnmenu_graphs.png"); },
                           [&] { nktest::UserKey(form.MenuListBox, Qt::Key_Return); },
                           [&] {
                             next = form.NextBtn->text();
                             form.grab().save("/tmp/prnmenu_year.png");
                             form.DateEdit1->clear();
                           },
                           [&] { nktest::UserClick(form.NextBtn); },
                           [&] {
                             firstMessage = answer.Texts().value(0);
                             // A form left disabled after the message would ignore the clicks that
                             // follow, so its enabled state is checked together with the page.
                             stillOnOptions = form.OptionPageShown() && form.isEnabled();
                           },
                           [&] { nktest::UserClick(form.PrevBtn); },
                           [&] { nktest::UserClick(form.CancelBtn); }});
  EXPECT_EQ(result, mrCancel);
  EXPECT_EQ(next, "グラフ");
  EXPECT_EQ(firstMessage, "比較年度を指定してください。");
  EXPECT_TRUE(stillOnOptions);
  EXPECT_TRUE(Log().isEmpty());  // nothing was requested
}

// The period's calendar buttons are speed buttons: Tab goes from one date to the next, never
// onto a button that shows no focus (Down in a date opens its calendar).
TEST_F(PrnMenuTest, TabGoesFromDateToDatePastTheCalendarButtons) {
  TPrnMenuForm form(nullptr);
  std::vector<QWidget*> focused;
  // Sends Tab to whatever has the focus and records where the focus lands. It is passed to Open as
  // a step of its own.
  const auto tab = [&] {
    nktest::UserKey(QApplication::focusWidget(), Qt::Key_Tab);
    focused.push_back(QApplication::focusWidget());
  };
  Open(form, true,
       {[&] { ClickEntry(form, "アカウント(口座)構成比推移グラフ"); },
        [&] { nktest::UserKey(form.MenuListBox, Qt::Key_Return); },
        [&] { nktest::UserClick(form.DateEdit1); }, tab,
        [&] { nktest::UserClick(form.CancelBtn); }});
  ASSERT_EQ(focused.size(), 1u);
  EXPECT_EQ(focused[0], form.DateEdit2);
  // NoFocus keeps a button out of the tab order and also stops a click on it from taking the focus
  // away from the date.
  for (QToolButton* b : {form.DateBtn1, form.DateBtn2, form.SDateBtn1, form.SDateBtn2})
    EXPECT_EQ(b->focusPolicy(), Qt::NoFocus);
}

// The description stands in the middle of its panel on both tabs; a graph's samples stand 8
// pixels below it, at the panel's right.
TEST_F(PrnMenuTest, DescriptionCentredSamplesBelow) {
  struct Case {
    const char* entry;
    bool graph;
    int images;
  };
  const Case cases[] = {{"ＡＢＣ分析", false, 0}, {"期間比較グラフ", true, 1}, {"アカウント(口座)推移グラフ", true, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    ReportName.clear();  // the dialog opens on its list
    TPrnMenuForm form(nullptr);
    int labelMiddle = 0, panelMiddle = 0, imageTop = -1, labelBottom = 0, shown = 0, imageBottom = 0;
    Open(form, false,
         {[&] {
            // The graphs tab is reached by a real click here, so the tab bar's own signal has to
            // refill the list, unlike in Open, where the handler is called directly.
            if (c.graph) nktest::UserClick(form.ReportTypeTab, form.ReportTypeTab->tabRect(1).center());
          },
          [&] { ClickEntry(form, c.entry); },
          [&] {
            labelMiddle = form.MenuLabel->y() + form.MenuLabel->height() / 2;
            // The label's y counts from its parent, so the panel's middle is half its height
            // without the panel's own position.
            panelMiddle = form.MenuPanel->height() / 2;
            labelBottom = form.MenuLabel->y() + form.MenuLabel->height();
            for (QLabel* image : {form.MenuImage1, form.MenuImage2}) {
              if (image->isHidden()) continue;
              ++shown;
              // -1 marks that no sample has been seen yet; afterwards the smallest top is kept, so
              // with two samples the upper one is measured against the label.
              imageTop = imageTop < 0 ? image->y() : std::min(imageTop, image->y());
              imageBottom = std::max(imageBottom, image->y() + image->height());
            }
            if (c.images > 0) form.grab().save(QString("/tmp/prnmenu_samples%1.png").arg(c.images));
          },
          [&] { nktest::UserClick(form.CancelBtn); }});
    // Halving whole numbers can lose a pixel. In a panel of height 100 a label of height 41 goes
    // to y 29, which puts its middle at 29 + 20 = 49 against 50.
    EXPECT_LE(std::abs(labelMiddle - panelMiddle), 1);
    EXPECT_EQ(shown, c.images);
    if (c.images > 0) {
      EXPECT_EQ(imageTop, labelBottom + 8);
      EXPECT_LE(imageBottom, form.MenuPanel->height());
    }
  }
}

TEST_F(PrnMenuTest, LoanEntriesRefuseWithoutLoans) {
  // Replaces the accounts with a heading and one ordinary deposit, so there is no loan for the
  // loan entries to report on.
  AccountList->Assign(nktest::Rows({u"-11H900000|資産アカウント||1H", u".21A000001|普通預金||12|JP|2020/01/01|0"}));
  nktest::ScopedMessageResponder answer;
  // From a menu command: the message and no dialog.
  ReportName = "ローン明細　報告書";
  EXPECT_EQ(ExecutePrnMenu(), 0);
  EXPECT_EQ(answer.Texts(), QStringList({"ローンアカウントは作成されていません。"}));
  // From the list: the same message, and the list stays.
  ReportName.clear();
  TPrnMenuForm form(nullptr);
  bool onList = false;
  Open(form, false,
       {[&] { ClickEntry(form, "ローン明細　報告書"); }, [&] { nktest::UserClick(form.NextBtn); },
        [&] { onList = !form.OptionPageShown(); }, [&] { nktest::UserClick(form.CancelBtn); }});
  EXPECT_TRUE(onList);
  // The responder collects over both halves of the test: one message from the command and one from
  // Next.
  EXPECT_EQ(answer.Texts().size(), 2);
}

// There is no Cancel step, because Next on this entry closes the dialog itself. The result 4 and
// the name left in ReportName are what the caller gets to act on.
TEST_F(PrnMenuTest, ViewEntryEndsWithFour) {
  FrameType = ftViewer;
  ViewType = vtBase;
  TPrnMenuForm form(nullptr);
  const int result = Open(form, false,
                          {[&] { ClickEntry(form, "マネービュアー　報告書"); }, [&] { nktest::UserClick(form.NextBtn); }});
  EXPECT_EQ(result, 4);
  EXPECT_EQ(ReportName, "マネービュアー　報告書");
}

TEST_F(PrnMenuTest, MenuCommandOpensOnItsPage) {
  nktest::ScopedMessageResponder answer;
  ReportName = "期間比較表";
  QString second;
  bool optionPage = false;
  // ExecutePrnMenu makes its own form and blocks until it closes, so the check has to be queued
  // beforehand and finds the form as the active modal window.
  QTimer::singleShot(200, [&] {
    auto* form = qobject_cast<TPrnMenuForm*>(QApplication::activeModalWidget());
    if (form == nullptr) return;
    optionPage = form->OptionPageShown();
    // A hidden field is recorded as an empty string, which cannot equal the expected date, so the
    // test also proves that the second period is on show.
    second = form->SDateEdit1->isHidden() ? QString() : form->SDateEdit1->text();
    form->grab().save("/tmp/prnmenu_compare.png");
    nktest::UserClick(form->CancelBtn);
  });
  EXPECT_EQ(ExecutePrnMenu(), mrCancel);
  EXPECT_TRUE(optionPage);
  EXPECT_EQ(second, FormatDateText(GetPeriodDate(duYearly, 0, nk::Today())));
}

// Both calls must be set straight after a reset. bool() only asks whether a function is there and
// does not run it, so no dialog opens.
TEST_F(PrnMenuTest, MainWindowCallsAreWired) {
  nk::ResetMainFormCalls();
  EXPECT_TRUE(bool(nk::MainFormServices().ExecutePrnMenu));
  EXPECT_TRUE(bool(nk::MainFormServices().ReportBtnClick));
}

}  // namespace
