// The register's pickers with real keys in the register's loop: a line entered through the
// calendar, the category and account lists, the calculator and the memo and group lists, then
// stored; the new-category and new-account rows; Page Up and Down; the rate notice on closing;
// and the sign rules of a category change as a table.
#include <QPainter>

#include "controls/CompoEsCal.h"
#include "controls/CompoEsCalc.h"
#include "controls/CompoEsPopup.h"
#include "controls/LPopList.h"
#include "controls/PopList.h"
#include "controls/TStringListEs.h"
#include "data/CatalogueNames.h"
#include "entry/ActualLineRules.h"
#include "store/Common.h"
#include "store/DataLifecycle.h"
#include "tests/entry/ActualFixture.h"

namespace nktest {
namespace {

TEST(CategoryChangeTest, SignsAndTransferFlag) {
  struct Case {
    const char* oldCat;
    const char* newCat;
    const char* actType;
    int64_t aValue;
    int64_t wantA;
    const char* wantType;
  } cases[] = {
      {"7A000001", "6A000001", "0000000", -1500, 1500, "0000000"},   // expense to income flips
      {"6A000001", "7A000001", "0000000", 2000, -2000, "0000000"},   // income to expense flips
      {"7A000001", "7A800000", "0000000", -1500, -1500, "0000000"},  // same class keeps the sign
      {"00000000", "7A000001", "0000000", 0, 0, "0000000"},          // a new line
      {"1A000002", "6A000001", "0000100", -5000, 5000, "0000000"},   // a transfer becomes income
      {"1A000002", "7A000001", "0000200", 5000, -5000, "0000000"},   // ... or an expense
      {"1A000002", "7A000001", "0300100", 300, -300, "0300000"},     // its check mark stays
  };
  for (const Case& c : cases) {
    const nk::CategoryChange r = nk::ApplyCategoryChange(QString::fromLatin1(c.oldCat), QString::fromLatin1(c.newCat),
                                                         QString::fromLatin1(c.actType), Currency::FromInt(c.aValue));
    EXPECT_EQ(r.aValue.raw, Currency::FromInt(c.wantA).raw) << c.oldCat << " -> " << c.newCat;
    EXPECT_EQ(r.actType, QString::fromLatin1(c.wantType)) << c.oldCat << " -> " << c.newCat;
  }
}

class ActualPicksTest : public ActualFrameTest {
 protected:
  void SetUp() override {
    ActualFrameTest::SetUp();
    nk::CreateSharedPopups();
    // A memo of the category "その他" and a group, as earlier lines left them.
    TActData l = Line(u"2024/04/25"_qs, u"1A000001"_qs, u"7A800000"_qs, -2400);
    l.Notes = u"町内会費"_qs;
    l.Group = u"家計"_qs;
    Store(l);
  }
  void TearDown() override {
    BudgetMode = amActual;
    ActualFrameTest::TearDown();
  }
  // Steps a few milliseconds apart on the host window: a step that opens a pop-up with a loop of
  // its own (calendar, calculator) is followed inside that loop, and the next step waits until
  // that loop has returned and the choice has been applied.
  void Steps(const std::vector<std::function<void()>>& steps) { RunSteps(host_.get(), steps); }
  // The editor stands open with the focus: after a choice it moves on to the next cell once the
  // grid has painted that cell, a turn of the loop later.
  // The offscreen platform activates every window it shows, pop-ups too, and does so late on a
  // loaded machine: a pop-up already closed may take the activation and leave no window active,
  // where X11 never activates a pop-up; the host window is active again then.
  void AwaitEditor() {
    EXPECT_TRUE(QTest::qWaitFor(
        [this] {
          if (QApplication::activeWindow() == nullptr) host_->activateWindow();
          return frame_->Panel->isVisible() && frame_->Edit->hasFocus();
        },
        kWindowWaitMs))
        << "the editor opened";
  }
  static TPopListForm* OpenPlainList() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<TPopListForm*>(w); f && f->isVisible()) return f;
    return nullptr;
  }
  // A click on a cell of the grid, as the user makes it.
  void ClickCell(int col, int row) {
    const TRect r = frame_->Grid->CellRect(col, row);
    UserClick(frame_->Grid->viewport(), QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
  }
  static int RowOfCode(const QStringList& rows, const QString& code) {
    for (int i = 0; i < rows.size(); ++i)
      if (rows[i].mid(2, 8) == code) return i;
    return -1;
  }
  // The host window with the open pop-up painted where it stands on the screen.
  QPixmap ShotWithPopup() {
    QPixmap shot(host_->width() + 260, host_->height() + 260);
    shot.fill(Qt::darkGray);
    QPainter p(&shot);
    p.drawPixmap(0, 0, host_->grab());
    if (QWidget* popup = OpenPopup())
      p.drawPixmap(popup->mapToGlobal(QPoint(0, 0)) - host_->mapToGlobal(QPoint(0, 0)), popup->grab());
    return shot;
  }
  // Stored lines of the fixture account as "date amount memo group".
  QStringList StoredLines() {
    QStringList out;
    nk::OpenedTable open(*form_->ActualTable, 1);
    nk::OpenedTable notes(*form_->NotesTable, 2);
    for (form_->ActualTable->First(); !form_->ActualTable->Eof(); form_->ActualTable->Next()) {
      TActData l;
      form_->ActualDataGet(l, false, true);
      out << l.JDate + u' ' + nk::CurrencyText(l.AValue) + u' ' + l.Notes + u' ' + l.Group;
    }
    return out;
  }
};

TEST_F(ActualPicksTest, LineEnteredThroughEveryPickerIsStored) {
  ScopedMessageResponder boxes;
  Open();
  const int top = frame_->Grid->RowCount() - 2;
  Steps({
      [&] {
        AwaitEditor();  // the register opens its editor once the grid has painted
        ASSERT_EQ(frame_->EditCol, 1);
        Type(u"2024/05/29"_qs);
        Press(Qt::Key_Down);  // the calendar opens on the typed date
      },
      [&] {
        ASSERT_NE(qobject_cast<nk::DayCalForm*>(OpenPopup()), nullptr);
        UserKey(OpenPopup(), Qt::Key_Return);
      },
      [&] {
        AwaitEditor();
        EXPECT_EQ(frame_->Grid->Cells(1, top), u"2024/05/29");
        EXPECT_EQ(frame_->EditCol, 2);
        UserClick(frame_->Btn);  // the category list through the editor's button
      },
      [&] {
        if (qEnvironmentVariableIsSet("NK_SCREENSHOT"))
          ShotWithPopup().save(qEnvironmentVariable("NK_SCREENSHOT") + QStringLiteral("-category.png"));
      },
      [&] { ChooseCode(u"7A800000"_qs); },
      [&] {
        AwaitEditor();
        EXPECT_EQ(frame_->Grid->Cells(2, top), u"7A800000");
        EXPECT_EQ(frame_->EditCol, 3);
        Press(Qt::Key_Down);
      },
      [&] { ChooseCode(u"1A000001"_qs); },
      [&] {
        AwaitEditor();
        EXPECT_EQ(frame_->Grid->Cells(3, top), u"1A000001");
        EXPECT_EQ(frame_->EditCol, 5);  // an expense: the out column
        Press(Qt::Key_Down);
      },
      [&] {
        ASSERT_NE(qobject_cast<nk::CalcForm*>(OpenPopup()), nullptr);
        QTest::keyClicks(OpenPopup(), u"1200+300"_qs);
      },
      [&] {
        if (qEnvironmentVariableIsSet("NK_SCREENSHOT"))
          ShotWithPopup().save(qEnvironmentVariable("NK_SCREENSHOT") + QStringLiteral("-calc.png"));
      },
      [&] { UserKey(OpenPopup(), Qt::Key_Return); },
      [&] {
        AwaitEditor();
        EXPECT_EQ(frame_->Grid->Cells(4, top), u"-1500;0");
        EXPECT_EQ(frame_->Grid->Cells(5, top + 1), u"7");
        EXPECT_EQ(frame_->EditRow, top + 1);
        EXPECT_EQ(frame_->EditCol, 2);  // the memo
        Press(Qt::Key_Down);
      },
      [&] {
        ASSERT_NE(OpenPlainList(), nullptr);
        if (qEnvironmentVariableIsSet("NK_SCREENSHOT"))
          ShotWithPopup().save(qEnvironmentVariable("NK_SCREENSHOT") + QStringLiteral("-memo.png"));
      },
      [&] { UserKey(OpenPlainList(), Qt::Key_Return); },
      [&] {
        AwaitEditor();
        EXPECT_EQ(frame_->EditCol, 3);  // the group
        Press(Qt::Key_Down);
      },
      [&] {
        ASSERT_NE(OpenPlainList(), nullptr);
        UserKey(OpenPlainList(), Qt::Key_Return);
      },
      [&] {
        AwaitEditor();
        Press(Qt::Key_Return);  // past the line: stored
      },
      [&] { UserClick(frame_->CloseBtn); },
  });
  EXPECT_EQ(FrameType, ftViewer);
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'\n').toStdString();
  EXPECT_TRUE(StoredLines().contains(u"2024/05/29 -1500 町内会費 家計"_qs)) << StoredLines().join(u',').toStdString();
}

// A fast typist chooses with Enter and types on at once: the keys that come in the same batch as
// the choice, before the editor of the next cell stands (the pick list hands the keys to the grid
// as it closes; the calendar and the calculator are still open until their loop returns), reach
// the next cells as if the user had waited, in both registers. Each case chooses, then types
// Enter past the cells it names and the figures; the figures land whole in the cell they reach.
TEST_F(ActualPicksTest, KeysTypedRightAfterAChoiceReachTheNextCell) {
  enum class Picker { AccountList, CategoryList, Calendar, Calculator };
  struct Case {
    const char* name;
    bool budget;
    Picker picker;
    const char* typed;  // right after the choice's Enter, in the same batch
    int wantCol;        // the editor's cell afterwards: column, and the line's second row
    bool wantRow2;
    const char* want;   // the figures the cell holds once Enter leaves it
  } cases[] = {
      {"journal, account list", false, Picker::AccountList, "4321", 5, false, "-4321"},
      {"journal, category list", false, Picker::CategoryList, "\r4321", 5, false, "-4321"},
      {"journal, calendar", false, Picker::Calendar, "\r\r4321", 5, false, "-4321"},
      {"journal, calculator", false, Picker::Calculator, "4321", 2, true, "4321"},
      {"budget, category list", true, Picker::CategoryList, "4321", 5, false, "-4321"},
      {"budget, calendar", true, Picker::Calendar, "\r4321", 5, false, "-4321"},
      {"budget, calculator", true, Picker::Calculator, "4321", 2, true, "4321"},
  };
  // Enter, then the keys `typed`, in one batch: read at once, before the program turns its loop.
  const auto enterAndType = [this](const char* typed) {
    std::vector<int> keys{Qt::Key_Return};
    for (const char* k = typed; *k != 0; ++k) keys.push_back(*k == '\r' ? static_cast<int>(Qt::Key_Return) : QChar(*k).toUpper().unicode());
    UserKeysInOneBatch(host_.get(), keys);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedMessageResponder boxes;
    OpenRegister(c.budget);
    ASSERT_EQ(FrameType, ftActual);
    const int top = frame_->Grid->RowCount() - 2;
    const int pickCol = c.picker == Picker::Calendar       ? 1
                        : c.picker == Picker::CategoryList ? 2
                        : c.picker == Picker::AccountList  ? 3
                                                           : 5;
    int editCol = -1, editRow = -1;
    QString editText;
    Steps({
        [&] {
          AwaitEditor();
          if (frame_->EditCol != pickCol) ClickCell(pickCol, top);
        },
        [&] {
          AwaitEditor();
          ASSERT_EQ(frame_->EditCol, pickCol);
          Press(Qt::Key_Down);  // the cell's picker
        },
        [&] {
          ASSERT_NE(OpenPopup(), nullptr) << "the picker opened";
          if (c.picker == Picker::Calculator) QTest::keyClicks(OpenPopup(), u"1200+300"_qs);
          if (c.picker == Picker::AccountList) HighlightCode(u"1A000001"_qs);
          if (c.picker == Picker::CategoryList) HighlightCode(u"7A000001"_qs);
        },
        [&] { enterAndType(c.typed); },
        [&] {
          AwaitEditor();
          editCol = frame_->EditCol;
          editRow = frame_->EditRow;
          editText = frame_->Edit->text().remove(u',');
          Press(Qt::Key_Return);
        },
        [&] {},
    });
    EXPECT_EQ(editCol, c.wantCol);
    EXPECT_EQ(editRow, c.wantRow2 ? top + 1 : top);
    EXPECT_EQ(editText, QString::fromLatin1(c.want).remove(u'-'));
    if (c.wantRow2) {
      EXPECT_EQ(nk::TextAfterNumber(frame_->Grid->Cells(2, top + 1)), QString::fromLatin1(c.want));
      EXPECT_EQ(frame_->Grid->Cells(4, top).section(u';', 0, 0), u"-1500") << "the calculator's result, not the keys after it";
    } else {
      EXPECT_EQ(frame_->Grid->Cells(4, top).section(u';', 0, 0), QString::fromLatin1(c.want));
    }
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'\n').toStdString();
    if (FrameType == ftActual) frame_->Closed();
  }
}

TEST_F(ActualPicksTest, NewCategoryAndNewAccountRows) {
  struct Case {
    int column;
    int answer;  // the dialog's modal result
    const char* want;  // the line's code afterwards
  } cases[] = {
      {2, mrOk, "7A000002"},
      {2, mrCancel, "7A000001"},  // the new line took the category of the line above
      {3, mrOk, "1A000010"},
      {3, mrCancel, "1A000001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "column " << c.column << " answer " << c.answer);
    FillCatalogue();
    // The expense section's new-category row, as a data set's list holds it.
    CategoryList->Insert(CategoryList->IndexOfKey(u"9H900000"_qs), u".27N900000\t新しい支出カテゴリーを作る．．．\t\t7N"_qs);
    QString calledWith;
    nk::ActualServices().ExecuteCategoryAdd = [&](const QString& tag, int index, QString& row) {
      calledWith = tag + u' ' + QString::number(index) + u' ' + row;
      if (c.answer != mrOk) return c.answer;
      row = u".37A000002\t日用品"_qs;
      CategoryList->Insert(index, row);
      return static_cast<int>(mrOk);
    };
    nk::ActualServices().ExecuteAccountAdd = [&](const QString& tag, QString& row) {
      calledWith = tag;
      if (c.answer != mrOk) return c.answer;
      row = u".31A000010\t財布\t\t11"_qs;
      AccountList->Insert(AccountList->IndexOfKey(u"1A000002"_qs), row);
      return static_cast<int>(mrOk);
    };
    ScopedMessageResponder boxes;
    Open();
    const int top = frame_->Grid->RowCount() - 2;
    ViewReshowNeeded = false;
    Steps({
        [&] { ClickCell(c.column, top); },
        [&] { Press(Qt::Key_Down); },
        [&] { ChooseCode(c.column == 2 ? u"7N900000"_qs : u"0N900000"_qs); },
        [&] {},
    });
    EXPECT_EQ(frame_->Grid->Cells(c.column, top), QString::fromLatin1(c.want));
    EXPECT_EQ(ViewReshowNeeded, c.answer == mrOk);
    EXPECT_EQ(frame_->ActLineModified, c.answer == mrOk);
    if (c.column == 2) {
      const int index = CategoryList->IndexOfKey(u"7N900000"_qs);
      EXPECT_EQ(calledWith, u"Actual "_qs + QString::number(c.answer == mrOk ? index - 1 : index) + u" .27A000000"_qs);
    } else {
      EXPECT_EQ(calledWith, u"Actual"_qs);
    }
    if (c.answer == mrOk) {
      // The pick list is built again before its next use and offers the new row.
      Steps({[&] { ClickCell(c.column, top); }, [&] { Press(Qt::Key_Down); }, [&] {
               TLPopListForm* list = OpenLevelList();
               ASSERT_NE(list, nullptr);
               EXPECT_GE(RowOfCode(*list->BaseList, QString::fromLatin1(c.want)), 0);
               UserKey(list, Qt::Key_Escape);
             }});
    }
    frame_->Grid->SetCells(0, top, u"000000000000"_qs);
    frame_->Grid->SetCells(4, top, u"0;0"_qs);
    frame_->ActLineModified = false;
  }
}

TEST_F(ActualPicksTest, PageKeysMoveTheEditorByAPage) {
  for (int d = 1; d <= 28; ++d)
    Store(Line(QStringLiteral("2024/05/%1").arg(d, 2, 10, QLatin1Char('0')), u"1A000001"_qs, u"7A000001"_qs, -100 * d));
  ScopedMessageResponder boxes;
  Open();
  const int page = frame_->BarPageSize - 1;
  ASSERT_GT(page, 1);
  const int last = frame_->Grid->RowCount() - 2;
  int barBefore = 0;
  Steps({
      [&] {
        barBefore = frame_->Bar->value();
        EXPECT_EQ(frame_->EditRow, last);
        Press(Qt::Key_PageUp);
      },
      [&] {
        EXPECT_EQ(frame_->EditRow, last - 2 * page);
        EXPECT_EQ(frame_->EditCol, 1);
        EXPECT_EQ(frame_->CurrentRow, last - 2 * page);
        EXPECT_EQ(frame_->Bar->value(), barBefore - page);
        EXPECT_EQ(QApplication::focusWidget(), frame_->Edit);
        Press(Qt::Key_PageDown);
      },
      [&] {
        EXPECT_EQ(frame_->EditRow, last);
        EXPECT_EQ(frame_->Bar->value(), barBefore);
        for (int i = 0; i < 10; ++i) Press(Qt::Key_PageUp);
      },
      [&] {
        EXPECT_EQ(frame_->Grid->Row(), 1);  // not above the first line
        EXPECT_EQ(frame_->CurrentRow, 1);
        EXPECT_EQ(frame_->Bar->value(), frame_->Bar->minimum());
        // A click in the bar below its thumb pages as the keys do, one line of the page kept.
        QScrollBar* bar = frame_->Bar;
        UserClick(bar, QPoint(bar->width() / 2, bar->height() - bar->width() - 3));
      },
      [&] { EXPECT_EQ(frame_->Bar->value(), frame_->Bar->minimum() + page); },
  });
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'\n').toStdString();
}

TEST_F(ActualPicksTest, RateNoticeOnClosing) {
  for (const bool tick : {false, true}) {
    SCOPED_TRACE(tick);
    RateMsg = true;
    DataChanged = false;
    IniWriteString(nk::WorkSettingsFile(), u"SYSTEM"_qs, u"RateMsg"_qs, u"1"_qs);
    int shown = 0;
    nk::ActualServices().ExecuteRateMsg = [&] {
      ++shown;
      return tick;
    };
    Open();
    RateMsgPending = true;
    EXPECT_TRUE(frame_->Closed());
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(RateMsg, !tick);
    EXPECT_EQ(IniReadString(nk::WorkSettingsFile(), u"SYSTEM"_qs, u"RateMsg"_qs, QString()), tick ? u"0" : u"1");
    Open();  // no foreign line stored this time: no notice
    EXPECT_TRUE(frame_->Closed());
    EXPECT_EQ(shown, 1);
  }
}

}  // namespace
}  // namespace nktest
