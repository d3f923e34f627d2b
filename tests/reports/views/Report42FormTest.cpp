// The budget-data list report reached from the budget register's report button: each budget
// line with its number, month, category, expense amount and the register's running total (shown
// negated for an expense category), its memo; every title editable; printing; its file in four
// formats against golden files, the CSV read back by Python's csv module.
#include <QLabel>

#include "controls/CompoEsControls.h"
#include "platform/DrawGrid.h"
#include "print/PagePanels.h"
#include "reports/frame/ReportLayout.h"
#include "reports/views/Report42.h"
#include "tests/reports/views/ListReportFixture.h"

using namespace nk;
using namespace nk::repo;

namespace nktest {
namespace {

// Each test starts from three budget lines in one expense category and opens the report through
// the register's own button, so what the report shows can be held against what the register's grid
// shows.
class Report42FormTest : public ListReportTest {
 protected:
  void SetUp() override {
    ListReportTest::SetUp();
    // Expenses are stored as negative amounts. The middle line has an empty memo, so a budget line
    // without a memo also passes through the report and its files.
    const struct {
      const char* month;
      int64_t value;
      const char* memo;
    } budget[] = {{"2024/05", -30000, "食費の予算"}, {"2024/06", -32000, ""}, {"2024/07", -28000, "夏休み"}};
    for (const auto& b : budget) {
      TBudData d;
      d.BDate = QString::fromLatin1(b.month);
      d.CatNo = QStringLiteral("7A000001");
      d.Value = Currency::FromInt(b.value);
      d.Notes = QString::fromUtf8(b.memo);
      // The key and both flags are declared inside the loop, so nothing a write leaves in them can
      // carry over to the next budget line.
      QString key = QStringLiteral("00000000");
      bool orderChanged = false, changed = false;
      form_->BudDataWrite(key, d, orderChanged, changed);
    }
  }
  void TearDown() override {
    // The mode is a global that outlives the test; left at amBudget, it would reach whatever test
    // runs next in the process.
    BudgetMode = amActual;
    ListReportTest::TearDown();
  }
  void OpenBudget() {
    // The mode is switched before the frame is shown, so the register comes up on budget data;
    // TearDown switches it back.
    BudgetMode = amBudget;
    frame_->FrameShow(TObjRec{u".37A000001"_qs, nk::EncodeDate(2024, 1, 1), nk::EncodeDate(2025, 1, 1), u"7A000001"_qs},
                      QString(), QString());
  }
  // Gives the register's keys in grid order. Row 0 holds the titles and each record takes two
  // rows, the key in the upper one, so with 7 rows the loop reads rows 1, 3 and 5. The bound
  // leaves out a last row without its partner, and rows with a zero key are skipped.
  QStringList RegisterKeys() const {
    QStringList keys;
    for (int r = 1; r + 1 < frame_->Grid->RowCount(); r += 2)
      if (!IsZeroText(frame_->Grid->Cells(0, r))) keys << frame_->Grid->Cells(0, r);
    return keys;
  }
};

TEST_F(Report42FormTest, TheBudgetRegistersButtonShowsItsLines) {
  OpenBudget();
  const QStringList keys = RegisterKeys();
  ASSERT_GE(keys.size(), 3);
  ScopedMessageResponder boxes;
  // Set by the first step and captured by reference, so the later steps reach the same dialog.
  TReport42Form* form = nullptr;
  const bool ran = RunOnModal(
      [&] { UserClick(frame_->ReportBtn); },
      {[&](QWidget* w) {
         form = dynamic_cast<TReport42Form*>(w);
         ASSERT_NE(form, nullptr);
         EXPECT_EQ(form->windowTitle(), "予算データ　報告書");
         EXPECT_EQ(form->SplitCount, 9);
         // The default layout: date 10 characters, category 54.
         EXPECT_EQ(std::vector<int>(ReportLayout.FieldLength.begin(), ReportLayout.FieldLength.begin() + 8),
                   (std::vector<int>{1, 5, 10, 54, 15, 15, 15, 1}));
         EXPECT_EQ(form->DetailGrid->ColCount(), 6);
         ASSERT_EQ(int(form->ValueList.size()), keys.size());
         // The May line is searched for by its month, so the test doesn't depend on the report's
         // sort order; -1 means not found.
         int may = -1;
         for (size_t k = 0; k < form->ValueList.size(); ++k)
           if (form->ValueList[k].Data.JDate.startsWith(QLatin1String("2024/05"))) may = int(k);
         ASSERT_GE(may, 0);
         const TListEntry& e = form->ValueList[size_t(may)];
         // An expense: nothing under income, the amount under expense; the total negated.
         EXPECT_EQ(BudgetValueText(0, e), "");
         // The stored -30000 is expected without its sign and with a thousands separator.
         EXPECT_EQ(BudgetValueText(1, e), "30,000");
         EXPECT_EQ(e.Data.Notes, "食費の予算");
         EXPECT_FALSE(BudgetTotalText(form->ActObjRecCode, e).startsWith(u'-'));
         // Every title is editable: the number's title is hot under the mouse.
         const TRect r = form->GetTitleRect(form->TitlePaintBox, 1, false, form->GetTitleText(1));
         UserMove(form->TitlePaintBox, QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
         EXPECT_EQ(form->TitleIndex, 1);
         const TRect total = form->GetTitleRect(form->TitlePaintBox, 6, false, form->GetTitleText(6));
         // The total's title must end one pixel left of the splitter's x: with the splitter at
         // 500, at 499.
         EXPECT_EQ(total.Right, form->Splitter[7]->x() + 3 - 4);
         Shot(form->ReportPagePanel, "list42_page.png");
         // Moving onto the grid takes the mouse off the titles; the next step then expects the
         // first splitter to be hidden.
         UserMove(form->DetailGrid);
       },
       [&](QWidget*) {
         EXPECT_FALSE(form->Splitter[0]->isVisible());
         UserClick(form->PrintBtn);
       },
       [&](QWidget*) { UserClick(form->CloseBtn); }});
  EXPECT_TRUE(ran);
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'|').toStdString();
  // Text extraction can put spaces between characters, so all are removed before the search; the
  // expected strings must therefore contain none.
  const QString text = PdfText().remove(u' ');
  for (const char* shown : {"予算データ", "食費の予算", "夏休み", "30,000", "32,000", "2024/07"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown << "\n" << text.toStdString();
}

TEST_F(Report42FormTest, TheFileInEveryFormatMatchesItsGoldenFileAndCsvReadsBack) {
  OpenBudget();
  ScopedMessageResponder boxes;
  struct Golden {
    int type;
    const char* name;
  };
  const Golden formats[] = {{rfSylk, "list42.slk"}, {rfText, "list42.txt"}, {rfCsv, "list42.csv"}, {rfHtml, "list42.htm"}};
  const bool ran = RunOnModal([&] { UserClick(frame_->ReportBtn); },
                              {[&](QWidget* w) {
                                 auto* form = dynamic_cast<TReport42Form*>(w);
                                 ASSERT_NE(form, nullptr);
                                 for (const Golden& g : formats) {
                                   // Type and path are set before the click, so that each pass of
                                   // the one open dialog writes its own file.
                                   filter_ = g.type;
                                   out_ = UserPath + QString::fromLatin1(g.name);
                                   UserClick(form->FileOutBtn);
                                 }
                                 UserClick(form->CloseBtn);
                               }});
  EXPECT_TRUE(ran);
  for (const Golden& g : formats) ExpectGolden(UserPath + QString::fromLatin1(g.name), QString::fromLatin1(g.name));
  const QList<QStringList> rows = ReadCsv(UserPath + QStringLiteral("list42.csv"));
  // Rows 0 to 4 come before the records, row 4 being the column titles; this guards the fixed
  // indexes below.
  ASSERT_GE(rows.size(), 5);
  EXPECT_EQ(rows[0], QStringList{"予算データ　報告書"});
  EXPECT_EQ(rows[4].value(3), frame_->Grid->Cells(4, 0));
  int may = -1;
  for (int r = 5; r < rows.size(); ++r)
    if (rows[r].value(1).startsWith(QLatin1String("2024/05"))) may = r;
  ASSERT_GT(may, 0);
  EXPECT_EQ(rows[may].value(3), "");
  EXPECT_EQ(rows[may].value(4), "30,000");
  // A record fills two CSV rows: its values, then its memo in the third field.
  EXPECT_EQ(rows[may + 1], (QStringList{"", "", "食費の予算"}));
  // The exact count rules out missing and surplus rows: three records give 5 + 2 * 3 = 11.
  EXPECT_EQ(rows.size(), 5 + 2 * RegisterKeys().size());
}

}  // namespace
}  // namespace nktest
