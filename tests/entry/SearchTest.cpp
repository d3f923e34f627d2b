// The search of journal lines: the criteria it builds from the seven boxes, its complaints about
// the ranges, and the kept dialog driven as a user does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "controls/CompoEsControls.h"
#include "controls/EditEs.h"
#include "controls/ShutGrid.h"
#include "data/CatalogueTrees.h"
#include "entry/BulkCalls.h"
#include "entry/EntryDialog.h"
#include "data/CataloguePickLists.h"
#include "entry/Search.h"
#include "tests/common/TestSupport.h"
#include "tests/data/CatalogueFixture.h"
#include "tests/entry/ActualFixture.h"

namespace {

// A check box or radio button takes clicks on its mark and caption only.
void ClickSearchMark(QAbstractButton* button) { nktest::UserClick(button, QPoint(8, button->height() / 2)); }

// The rows the search dialogs list: accounts, the categories of the journal search, those of the
// budget search.
TStringListEs AccountPickRows() {
  // UserMarks compares list.Key(i) with whole codes, so the key length has to be the eight
  // characters of a code such as 1A000001. With another length no row would match and each case
  // would come out as if nothing had been checked.
  TStringListEs list;
  list.KeyPos = 3;
  list.KeyLen = 8;
  MakeAccPickList(list, 4, QString());
  return list;
}
// The callers below pass 4 and 5 as kind, for the two searches that list categories. Key position
// and length are the same as for the accounts, so UserMarks works on either list.
TStringListEs CategoryPickRows(int kind) {
  TStringListEs list;
  list.KeyPos = 3;
  list.KeyLen = 8;
  MakeCatPickList(list, kind, u'9');
  return list;
}

// Marks as the check-list frame leaves them after the user clicked the rows of `codes`.
std::vector<uint8_t> UserMarks(const TStringListEs& list, const QStringList& codes) {
  // One byte per row of the list, in the same order, with 0 for an unchecked row. An empty `codes`
  // therefore returns all zeros, which is the NODATA case below.
  std::vector<uint8_t> marks(static_cast<size_t>(list.Count()), 0);
  for (int i = 0; i < list.Count(); ++i) {
    // A row that an earlier click has already marked through its folder is left alone. Setting it
    // to 1 would make it a row checked in its own right, and its code would then be added a second
    // time.
    if (!codes.contains(list.Key(i)) || marks[static_cast<size_t>(i)] != 0) continue;
    marks[static_cast<size_t>(i)] = 1;
    // The click itself sets 1 on its own row; the rows that depend on it are updated here, with
    // the marks of the earlier clicks already in place, as happens in the dialog.
    nk::PropagateCheck(list.Lines(), marks, i);
  }
  return marks;
}

// The code string is built in list order from the rows with a check of their own, each expanded to
// its members and joined with semicolons. No check at all gives the word NODATA rather than an
// empty string, because an empty string stands for a criterion that is switched off.
TEST(SearchInfoTest, AccountCodesComeFromTheRowsTheUserChecked) {
  // The pick lists take no catalogue as argument, they are made from the global one, so it has to
  // be filled before AccountPickRows runs.
  nktest::FillCatalogue();
  const TStringListEs list = AccountPickRows();
  struct Case {
    QStringList checked;
    QString expected;
  };
  // The last case shows that repeats are kept: 2A000007 is checked itself and is also a member of
  // 4A200003, so it appears twice, as 2A000007;4A200003;2A000007. Code that reads the string must
  // cope with a code listed more than once.
  const Case cases[] = {
      {{}, QStringLiteral("NODATA")},
      {{QStringLiteral("1A000001")}, QStringLiteral("1A000001")},
      // A folder brings every code below it once: the rows marked through it add nothing.
      {{QStringLiteral("1F000001")}, GetCalcMembers(list, QStringLiteral("1F000001"))},
      // A calculation account brings its members.
      {{QStringLiteral("4A100001")}, QStringLiteral("4A100001;1A000001;2A000007")},
      {{QStringLiteral("2A000007"), QStringLiteral("4A200003")}, QStringLiteral("2A000007;4A200003;2A000007")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.checked.join(u',').toStdString());
    EXPECT_EQ(nk::SearchCodesOf(list, UserMarks(list, c.checked), *AccountList), c.expected);
  }
  // A calculation category brings its members in both the journal and the budget search.
  for (int kind : {4, 5}) {
    const TStringListEs cats = CategoryPickRows(kind);
    SCOPED_TRACE(kind);
    EXPECT_EQ(nk::SearchCodesOf(cats, UserMarks(cats, {QStringLiteral("9A600001")}), *CategoryList),
              QStringLiteral("9A600001;6A000001;7A000001"));
    // The expansion puts the calculation category first and its members after it, so 9A700003 with
    // its one member gives two codes.
    EXPECT_EQ(nk::SearchCodesOf(cats, UserMarks(cats, {QStringLiteral("9A700003")}), *CategoryList),
              QStringLiteral("9A700003;7A000001"));
  }
  // The folder's own expansion holds the accounts below it, and only they follow the check.
  const QString folder = GetCalcMembers(list, QStringLiteral("1F000001"));
  // This guards the folder case above, whose expected value comes from GetCalcMembers itself: were
  // that expansion empty or too wide, both sides could still agree.
  EXPECT_TRUE(folder.startsWith(QStringLiteral("1F000001;")));
  EXPECT_TRUE(folder.contains(QStringLiteral("1A000002")));
  EXPECT_FALSE(folder.contains(QStringLiteral("2A000007")));
}

TEST(SearchInfoTest, GroupsAreTabFramedAndTheNoGroupRowIsEmpty) {
  // Two groups give four rows: a heading, the groups and the row for lines without a group. With
  // no groups the heading is dropped too and one row remains. The blank after the second name is
  // deliberate input, as the expected strings below hold the name without it.
  const QStringList rows = nk::GroupChoiceRows({QStringLiteral(".2000001\t旅行"), QStringLiteral(".2000002\t車 ")});
  ASSERT_EQ(rows.size(), 4);
  EXPECT_EQ(rows.first(), QStringLiteral("-1000000\tグループ"));
  EXPECT_EQ(rows.last(), QStringLiteral(".1000000\t-グループなし-"));
  EXPECT_EQ(nk::GroupChoiceRows({}), QStringList{QStringLiteral(".1000000\t-グループなし-")});
  struct Case {
    std::vector<uint8_t> marks;
    QString expected;
  };
  // The result starts with one tab, and each chosen row adds its name and another tab. The row
  // without a group adds an empty name, so {0, 0, 0, 1} gives two tabs and nothing chosen gives
  // one. A heading marked 3 adds nothing itself: {3, 0, 1, 0} yields just the second group.
  const Case cases[] = {
      {{1, 2, 2, 1}, QStringLiteral("\t旅行\t車\t\t")},  // the heading checks both groups
      {{0, 0, 0, 1}, QStringLiteral("\t\t")},             // only lines without a group
      {{3, 0, 1, 0}, QStringLiteral("\t車\t")},
      {{0, 0, 0, 0}, QStringLiteral("\t")},
  };
  for (const Case& c : cases) EXPECT_EQ(nk::SearchGroupsOf(rows, c.marks), c.expected);
}

TEST(SearchInfoTest, CheckMarkCriterion) {
  // With false the result is 0 whatever the index, so a mark left selected in the combo has no
  // effect. With true, index 0 becomes 99, since 0 is already taken, and 1 to 5 pass unchanged.
  // The default of -1 lies outside all of these and means the criterion is off.
  EXPECT_EQ(nk::SearchActCheck(false, 0), 0);
  EXPECT_EQ(nk::SearchActCheck(false, 3), 0);
  EXPECT_EQ(nk::SearchActCheck(true, 0), 99);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(nk::SearchActCheck(true, i), i);
  EXPECT_EQ(nk::DefaultSearchInfo().ActCheck, -1);
}

TEST(SearchInfoTest, DefaultsAndMemoWords) {
  const TSearchInfo info = nk::DefaultSearchInfo();
  // The defaults are ranges wide enough to let ordinary lines through, so a search by category
  // alone needs no dates or amounts from the user.
  EXPECT_EQ(nk::DateToText(info.Date1), QStringLiteral("1980/01/01"));
  EXPECT_EQ(nk::DateToText(info.Date2), QStringLiteral("2100/01/01"));
  EXPECT_EQ(info.Value1, Currency::FromInt(-99999999999999));
  EXPECT_EQ(info.Value2, Currency::FromInt(99999999999999));
  EXPECT_TRUE(info.AccStr.isEmpty() && info.CatStr.isEmpty() && info.GroupStr.isEmpty());
  // Ordinary and full-width (U+3000) spaces are both stripped at the ends, also when mixed, while
  // a full-width space inside the word stays. A word of nothing but such spaces becomes empty.
  EXPECT_EQ(nk::TrimSearchWord(QStringLiteral("\u3000 食費 \u3000")), QStringLiteral("食費"));
  EXPECT_EQ(nk::TrimSearchWord(QStringLiteral("外\u3000食")), QStringLiteral("外\u3000食"));
  EXPECT_EQ(nk::TrimSearchWord(QStringLiteral("\u3000")), QString());
}

TEST(SearchInfoTest, RangeMessagesInTheirOrder) {
  const TSearchInfo ok = nk::DefaultSearchInfo();
  TSearchInfo datesSwapped = ok;
  datesSwapped.Date1 = nk::EncodeDate(2024, 6, 1);
  datesSwapped.Date2 = nk::EncodeDate(2024, 5, 1);
  TSearchInfo valuesSwapped = ok;
  valuesSwapped.Value1 = Currency::FromInt(500);
  valuesSwapped.Value2 = Currency::FromInt(100);
  // Both ranges are wrong here, so the message returned shows which check comes first.
  TSearchInfo bothSwapped = datesSwapped;
  bothSwapped.Value1 = valuesSwapped.Value1;
  bothSwapped.Value2 = valuesSwapped.Value2;
  const QString noDates = QStringLiteral("日付の範囲を指定してください。");
  const QString dates = QStringLiteral("日付の範囲指定で、検索終了日が検索開始日より前になっています。");
  const QString noValues = QStringLiteral("金額の範囲を指定してください。");
  const QString values = QStringLiteral("金額の範囲指定で、金額が大小が逆になっています。");
  struct Case {
    bool dateOn, datesEmpty, valueOn, valuesEmpty;
    const TSearchInfo* info;
    QString expected;
  };
  // The dates are judged completely before the amounts: with bothSwapped the date message wins
  // even when the amount boxes are empty. A range whose box is unchecked is skipped, so the empty
  // dates in the seventh case do not hide the complaint about the amounts.
  const Case cases[] = {
      {false, true, false, true, &ok, QString()},
      {true, true, true, true, &ok, noDates},
      {true, false, true, true, &bothSwapped, dates},
      {true, false, true, true, &ok, noValues},
      {true, false, true, false, &bothSwapped, dates},
      {true, false, true, false, &valuesSwapped, values},
      {false, true, true, false, &valuesSwapped, values},
      {true, false, true, false, &ok, QString()},
  };
  for (const Case& c : cases)
    EXPECT_EQ(nk::SearchRangeMessage(c.dateOn, c.datesEmpty, c.valueOn, c.valuesEmpty, *c.info), c.expected);
}

TEST(SearchInfoTest, MarkComboItemsShowTheirMarkBeforeTheText) {
  const auto paint = [](int index, bool selected) {
    QImage image(200, 20, QImage::Format_RGB32);
    // Black is a start colour that the item should cover: the later checks for the base and
    // highlight colours then prove that the item paints its own background.
    image.fill(Qt::black);
    QPainter p(&image);
    CheckMarkComboBoxDrawItem(p, image.rect(), index, QStringLiteral("チェックマーク３"), selected, true);
    return image;
  };
  // Looks for a pixel that differs from the background in columns 4 to right - 1 and rows 2 to 17,
  // the area at the left where the mark is drawn.
  const auto marked = [](const QImage& image, QColor back, int right = 20) {
    for (int x = 4; x < right; ++x)
      for (int y = 2; y < 18; ++y)
        if (image.pixelColor(x, y) != back) return true;
    return false;
  };
  const QColor base = QApplication::palette().color(QPalette::Base);
  const QColor highlight = QApplication::palette().color(QPalette::Highlight);
  EXPECT_TRUE(marked(paint(3, false), base));
  // The pixel at (190, 1) is near the top right corner of the 200 by 20 image, away from mark and
  // text, so it shows the plain background.
  EXPECT_EQ(paint(3, true).pixelColor(190, 1), highlight);
  EXPECT_EQ(paint(0, false).pixelColor(190, 1), base);
  EXPECT_FALSE(marked(paint(0, false), base, 10));  // item 0 has no mark; its text starts at 10
}

// --- The dialog --------------------------------------------------------------------------------

class SearchDialogTest : public nktest::ActualFrameTest {
 protected:
  void SetUp() override {
    ActualFrameTest::SetUp();
    // The search reaches the journal frame through this service. The lambda reads frame_ when it
    // is called, not when it is installed.
    nk::BulkEntryServices().ActualFrame = [this] { return frame_; };
  }
  void TearDown() override {
    // The kept dialog is released while the frame still exists, and so that the next test starts
    // with fresh criteria. The services are then reset because the lambda holds this fixture,
    // which is about to be destroyed.
    ReleaseSearch();
    nk::BulkEntryServices() = nk::BulkEntryCalls();
    ActualFrameTest::TearDown();
  }
  // Runs ExecuteSearch while the steps act on its form, a few milliseconds apart; a form still
  // shown after the last step is cancelled.
  int Search(std::vector<std::function<void(TSearchForm*)>> steps) {
    // The function has to call itself from later timer events, so it lives in a shared pointer
    // that each queued timer copies.
    auto next = std::make_shared<std::function<void(size_t)>>();
    auto running = std::make_shared<bool>(true);  // the steps end with this search
    *next = [steps, next, running](size_t i) {
      // The form is looked up anew at each step, since the step before may have closed it. In that
      // case the chain ends here and the remaining steps do not run.
      TSearchForm* f = SearchFormInstance();
      if (!*running || f == nullptr || !f->isVisible()) return;
      if (i >= steps.size()) {
        nktest::UserClick(f->CancelBtn);
        return;
      }
      steps[i](f);
      // The next step is queued after this one has returned, which gives the dialog's event loop
      // time to handle what the step caused.
      QTimer::singleShot(30, [next, i] { (*next)(i + 1); });
    };
    // The first step must be queued before ExecuteSearch, which does not return until the dialog
    // is closed; the timers fire inside its event loop.
    QTimer::singleShot(60, [next] { (*next)(0); });
    const int result = ExecuteSearch();
    *running = false;
    return result;
  }
  static void TypeInto(TEditEs* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    // Typing an empty text would send no keys and leave the selected old text in place, so it is
    // deleted instead.
    if (text.isEmpty())
      nktest::UserKey(edit, Qt::Key_Delete);
    else
      QTest::keyClicks(edit, text);
  }
  int FoundLines() const {
    int n = 0;
    // A journal line takes two grid rows and its date stands in the first of them, hence the start
    // at row 1 and the step of 2. Lines outside May 2024 are not counted.
    for (int r = 1; r < frame_->Grid->RowCount(); r += 2)
      if (frame_->Grid->Cells(1, r).startsWith(QStringLiteral("2024/05/"))) ++n;
    return n;
  }
};

TEST_F(SearchDialogTest, DatesFindTheLinesAndTheCriteriaStayUntilReleased) {
  nktest::ScopedMessageResponder boxes;
  bool freshShown = false;
  const int first = Search({
      [&](TSearchForm* f) {
        // On a fresh dialog the search button and the date boxes stay disabled until a criterion
        // is checked, so the next step would have nothing to press without this click.
        freshShown = !f->CheckBox1->isChecked() && !f->SearchBtn->isEnabled() && !f->DateEdit1->isEnabled();
        ClickSearchMark(f->CheckBox1);
      },
      // The current month has no lines: the dialog says so and stays.
      [&](TSearchForm* f) { nktest::UserClick(f->SearchBtn); },
      [&](TSearchForm* f) {
        EXPECT_TRUE(f->isVisible());
        TypeInto(f->DateEdit1, QStringLiteral("2024/05/01"));
        TypeInto(f->DateEdit2, QStringLiteral("2024/05/31"));
      },
      [&](TSearchForm* f) {
        if (qEnvironmentVariableIsSet("NK_SEARCH_SHOT")) f->grab().save(QStringLiteral("/tmp/search_dates.png"));
        nktest::UserClick(f->SearchBtn);
      },
  });
  EXPECT_TRUE(freshShown);
  EXPECT_EQ(first, mrOk);
  // One message for two searches: the first click found nothing, the second found the May lines
  // and closed the dialog with mrOk.
  EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("該当するデータは存在しませんでした。")});
  ASSERT_NE(SearchFormInstance(), nullptr);
  const TSearchInfo& info = SearchFormInstance()->SearchInfo;
  EXPECT_EQ(info.Date1, nk::EncodeDate(2024, 5, 1));
  EXPECT_EQ(info.Date2, nk::EncodeDate(2024, 5, 31));
  EXPECT_EQ(info.ActCheck, -1);
  EXPECT_TRUE(info.AccStr.isEmpty());
  EXPECT_EQ(FoundLines(), 6);

  // The next search opens on the criteria as they were left.
  QString kept;
  bool checked = false;
  // The single step just reads the boxes; the helper then presses Cancel, hence mrCancel. The
  // values are copied out because the checks come after the dialog has closed.
  EXPECT_EQ(Search({[&](TSearchForm* f) {
              checked = f->CheckBox1->isChecked() && f->DateEdit1->isEnabled();
              kept = f->DateEdit1->text();
            }}),
            mrCancel);
  EXPECT_TRUE(checked);
  EXPECT_EQ(kept, QStringLiteral("2024/05/01"));

  // After a release the dialog starts fresh.
  ReleaseSearch();
  EXPECT_EQ(SearchFormInstance(), nullptr);
  Search({[&](TSearchForm* f) {
    checked = f->CheckBox1->isChecked();
    kept = f->DateEdit1->text();
  }});
  EXPECT_FALSE(checked);
  EXPECT_NE(kept, QStringLiteral("2024/05/01"));
}

// A search-result list searched again from its own button totals the lines it now holds: a line
// changed afterwards sums on from the new lines, not from the values and totals of the result
// before (which a result of as many lines once carried into "合 計").
TEST_F(SearchDialogTest, ASecondSearchTotalsItsOwnLines) {
  nktest::ScopedMessageResponder boxes;
  OpenSearchList(false);
  ASSERT_TRUE(frame_->SearchBtn->isVisible());
  // The click on the list's own button blocks until the search dialog closes, so RunOnModal
  // performs it and runs the steps on the open dialog.
  const auto search = [&](const QString& from, const QString& to) {
    return nktest::RunOnModal([&] { nktest::UserClick(frame_->SearchBtn); },
                              {
                                  [&](QWidget*) {
                                    TSearchForm* f = SearchFormInstance();
                                    // The second search opens with the box still checked from the
                                    // first, and another click would switch the dates off.
                                    if (!f->CheckBox1->isChecked()) ClickSearchMark(f->CheckBox1);
                                  },
                                  [&](QWidget*) {
                                    TypeInto(SearchFormInstance()->DateEdit1, from);
                                    TypeInto(SearchFormInstance()->DateEdit2, to);
                                  },
                                  [&](QWidget*) { nktest::UserClick(SearchFormInstance()->SearchBtn); },
                              });
  };
  ASSERT_TRUE(search(u"2024/05/01"_qs, u"2024/05/15"_qs));
  ASSERT_EQ(FoundLines(), 3);
  RetypeAmount(5, 1, u"900"_qs);  // a change sums the first result
  EXPECT_TRUE(WrongTotals().isEmpty()) << WrongTotals().join(u", ").toStdString();
  ASSERT_TRUE(search(u"2024/05/16"_qs, u"2024/05/31"_qs));
  // Both halves of May hold three lines, so the second result has exactly as many lines as the
  // first. Equal counts are what makes values carried over from the old result possible.
  ASSERT_EQ(FoundLines(), 3);
  // Confirms that row 1 now holds a line of the second result before it is changed. The cell keeps
  // the amount before the first semicolon, negative for this line, although the figure is typed
  // without a sign.
  ASSERT_EQ(frame_->Grid->Cells(4, 1).section(u';', 0, 0), u"-960");
  RetypeAmount(5, 1, u"1000"_qs);
  EXPECT_EQ(frame_->Grid->Cells(4, 1).section(u';', 0, 0), u"-1000");
  EXPECT_TRUE(WrongTotals().isEmpty()) << WrongTotals().join(u", ").toStdString();
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'\n').toStdString();
}

TEST_F(SearchDialogTest, RangeComplaintsAndClearedAccountsKeepTheDialogOpen) {
  nktest::ScopedMessageResponder boxes;
  bool comboFollows = false;
  const int result = Search({
      [&](TSearchForm* f) { ClickSearchMark(f->CheckBox1); },
      [&](TSearchForm* f) {
        TypeInto(f->DateEdit1, QString());
        TypeInto(f->DateEdit2, QString());
      },
      [&](TSearchForm* f) { nktest::UserClick(f->SearchBtn); },
      [&](TSearchForm* f) {
        TypeInto(f->DateEdit1, QStringLiteral("2024/05/31"));
        TypeInto(f->DateEdit2, QStringLiteral("2024/05/01"));
      },
      [&](TSearchForm* f) { nktest::UserClick(f->SearchBtn); },
      [&](TSearchForm* f) {
        TypeInto(f->DateEdit1, QStringLiteral("2024/05/01"));
        TypeInto(f->DateEdit2, QStringLiteral("2024/05/31"));
        ClickSearchMark(f->CheckBox4);
      },
      [&](TSearchForm* f) { nktest::UserClick(f->SearchBtn); },
      [&](TSearchForm* f) {
        TypeInto(f->ValueEdit1, QStringLiteral("5000"));
        TypeInto(f->ValueEdit2, QStringLiteral("100"));
      },
      [&](TSearchForm* f) { nktest::UserClick(f->SearchBtn); },
      // Every account cleared: nothing can match.
      [&](TSearchForm* f) {
        // The second click on this box switches the amounts off again. Their range is still 5000
        // to 100, and its complaint would otherwise come before the account criterion is tried.
        ClickSearchMark(f->CheckBox4);
        ClickSearchMark(f->CheckBox2);
        ClickSearchMark(f->AccCheckGroup->Buttons(1));
      },
      [&](TSearchForm* f) {
        EXPECT_EQ(nk::DirectlyCheckedCodes(f->AccList.Lines(), f->AccFrame->SelectList), QStringList());
        nktest::UserClick(f->SearchBtn);
      },
      // The mark combo follows "チェック有り" only while "チェック" is checked.
      [&](TSearchForm* f) {
        ClickSearchMark(f->CheckBox7);
        // The state is read between the two clicks: enabled once the box is checked, disabled
        // after the second radio button. Both must hold for comboFollows.
        const bool on = f->CheckMarkComboBox->isEnabled();
        ClickSearchMark(f->ActCheckGroup->Buttons(1));
        comboFollows = on && !f->CheckMarkComboBox->isEnabled();
        if (qEnvironmentVariableIsSet("NK_SEARCH_SHOT")) f->grab().save(QStringLiteral("/tmp/search_lists.png"));
      },
  });
  EXPECT_EQ(result, mrCancel);
  EXPECT_EQ(boxes.Texts(), (QStringList{QStringLiteral("日付の範囲を指定してください。"),
                                        QStringLiteral("日付の範囲指定で、検索終了日が検索開始日より前になっています。"),
                                        QStringLiteral("金額の範囲を指定してください。"),
                                        QStringLiteral("金額の範囲指定で、金額が大小が逆になっています。"),
                                        QStringLiteral("該当するデータは存在しませんでした。")}));
  ASSERT_NE(SearchFormInstance(), nullptr);
  // The last steps change the boxes without searching, so SearchInfo still holds the criteria of
  // the fifth click.
  EXPECT_EQ(SearchFormInstance()->SearchInfo.AccStr, QStringLiteral("NODATA"));
  EXPECT_TRUE(comboFollows);
}

// The lists' 全てクリア and 全てチェック leave the keys with the radio button clicked.
TEST_F(SearchDialogTest, TheListGroupsKeepTheKeysAfterTheirWork) {
  nktest::ScopedMessageResponder boxes;
  QWidget *afterClear = nullptr, *afterCheck = nullptr, *clear = nullptr, *check = nullptr;
  Search({
      [&](TSearchForm* f) { ClickSearchMark(f->CheckBox2); },
      [&](TSearchForm* f) {
        clear = f->AccCheckGroup->Buttons(1);
        ClickSearchMark(f->AccCheckGroup->Buttons(1));
        // The focus is noted straight after the click, as later steps and the closing of the
        // dialog move it.
        afterClear = QApplication::focusWidget();
      },
      [&](TSearchForm* f) {
        check = f->AccCheckGroup->Buttons(0);
        ClickSearchMark(f->AccCheckGroup->Buttons(0));
        afterCheck = QApplication::focusWidget();
      },
  });
  EXPECT_EQ(afterClear, clear);
  EXPECT_EQ(afterCheck, check);
}

TEST_F(SearchDialogTest, CategoryAndMarkCriteriaReachTheSearch) {
  nktest::ScopedMessageResponder boxes;
  const int result = Search({
      [&](TSearchForm* f) { ClickSearchMark(f->CheckBox3); },
      [&](TSearchForm* f) { nktest::UserClick(f->SearchBtn); },
  });
  EXPECT_EQ(result, mrOk);
  ASSERT_NE(SearchFormInstance(), nullptr);
  // The two headings checked at the start stand for every category.
  const QString cats = SearchFormInstance()->SearchInfo.CatStr;
  // Expanding a checked heading puts its own code first, so the string begins with 6H900000 and
  // the members follow.
  EXPECT_TRUE(cats.startsWith(QStringLiteral("6H900000;")));
  EXPECT_TRUE(cats.contains(QStringLiteral("7A000001")));
  EXPECT_EQ(FoundLines(), 6);
  // Lines without a check mark only: every fixture line.
  Search({
      [&](TSearchForm* f) {
        // The dialog kept its criteria from the first search, so this click unchecks the
        // categories. That is why CatStr is empty below and the check mark is the one criterion
        // left.
        ClickSearchMark(f->CheckBox3);
        ClickSearchMark(f->CheckBox7);
        ClickSearchMark(f->ActCheckGroup->Buttons(1));
      },
      [&](TSearchForm* f) { nktest::UserClick(f->SearchBtn); },
  });
  // The second radio button asks for lines without a mark, which gives 0 and not the -1 of an
  // unused criterion.
  EXPECT_EQ(SearchFormInstance()->SearchInfo.ActCheck, 0);
  EXPECT_TRUE(SearchFormInstance()->SearchInfo.CatStr.isEmpty());
}

}  // namespace
