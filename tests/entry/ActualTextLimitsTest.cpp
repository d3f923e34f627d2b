// The register's texts and lines at their limits, with real keys and clicks in the register's
// loop: a stored group longer than the line's group field chosen from the list keeps its group; a
// memo or group pasted past its length is cut on a whole character; a line moved to a day that
// holds the most lines a day takes is refused in the program's words and stays in the register.
#include <QClipboard>

#include "controls/CompoEsPopup.h"
#include "controls/PopList.h"
#include "data/CatalogueCodes.h"
#include "data/LineOrders.h"
#include "data/Notes.h"
#include "store/DataLifecycle.h"
#include "tests/common/DayLines.h"
#include "tests/entry/ActualFixture.h"

namespace nktest {
namespace {

class ActualTextLimitsTest : public ActualFrameTest {
 protected:
  void SetUp() override {
    ActualFrameTest::SetUp();
    nk::CreateSharedPopups();
  }
  void Steps(const std::vector<std::function<void()>>& steps) { RunSteps(host_.get(), steps); }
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
  void ClickCell(int col, int row) {
    const TRect r = frame_->Grid->CellRect(col, row);
    UserClick(frame_->Grid->viewport(), QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
  }
  // The first row of the register line dated `date`.
  int RowOf(const QString& date) const {
    for (int r = 1; r + 1 < frame_->Grid->RowCount(); r += 2)
      if (frame_->Grid->Cells(1, r) == date) return r;
    return -1;
  }
  // The stored line dated `date`, read with its memo and group texts.
  TActData StoredOn(const QString& date) {
    nk::OpenedTable open(*form_->ActualTable, 1);
    nk::OpenedTable notes(*form_->NotesTable, 2);
    TActData l;
    ActDataClear(l);
    for (form_->ActualTable->First(); !form_->ActualTable->Eof(); form_->ActualTable->Next())
      if (form_->ActualTable->JKey().left(10) == date) {
        form_->ActualDataGet(l, false, true);
        break;
      }
    return l;
  }
  QStringList Groups() {
    QStringList list;
    form_->NotesRead(list, nk::kGroupCode);
    return list;
  }
};

// A group's name may be longer than the line's group field: chosen from the list, the line is
// filed under that group, and no group of the name cut short appears.
TEST_F(ActualTextLimitsTest, ALongGroupChosenFromTheListKeepsItsGroup) {
  ScopedMessageResponder boxes;
  const QString head = QString::fromUtf16(u"二〇二四年度　町内会　夏祭り実行委員会　会計係");
  const QString longName = head + QString(48 - head.size(), u'会');
  TActData grouped = Line(u"2024/04/20"_qs, u"1A000001"_qs, u"7A000001"_qs, -500);
  grouped.Group = longName;
  Store(grouped);
  const QString number = StoredOn(u"2024/04/20"_qs).GrpNo;
  ASSERT_EQ(Groups(), QStringList{longName});
  Open();
  const int row = RowOf(u"2024/05/07"_qs);
  ASSERT_GT(row, 0);
  Steps({
      [&] { ClickCell(3, row + 1); },
      [&] {
        AwaitEditor();
        ASSERT_EQ(frame_->EditCol, 3);
        Press(Qt::Key_Down);
      },
      [&] {
        ASSERT_NE(OpenPlainList(), nullptr);
        UserKey(OpenPlainList(), Qt::Key_Return);
      },
      [&] {
        AwaitEditor();
        if (qEnvironmentVariableIsSet("NK_SCREENSHOT"))
          host_->grab().save(qEnvironmentVariable("NK_SCREENSHOT") + QStringLiteral("-longgroup.png"));
        ClickCell(1, RowOf(u"2024/05/11"_qs));  // another line: the changed one is stored
      },
      [&] { UserClick(frame_->CloseBtn); },
  });
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'\n').toStdString();
  const TActData stored = StoredOn(u"2024/05/07"_qs);
  EXPECT_EQ(stored.GrpNo, number);
  EXPECT_EQ(stored.Group, longName);
  EXPECT_EQ(Groups(), QStringList{longName}) << "no group of the name cut short";
}

// A memo or group pasted longer than its cell takes is cut where a whole character ends: the
// character that would be parted goes whole.
TEST_F(ActualTextLimitsTest, APastedMemoOrGroupIsCutOnAWholeCharacter) {
  ScopedMessageResponder boxes;
  const struct Case {
    int col;
    QString pasted, kept;
  } cases[] = {
      {2, QString(119, u'あ') + QString::fromUtf16(u"😀"), QString(119, u'あ')},
      {3, QString(39, u'グ') + QString::fromUtf16(u"𠮷"), QString(39, u'グ')},
  };
  Open();
  const int row = RowOf(u"2024/05/07"_qs);
  ASSERT_GT(row, 0);
  for (const Case& c : cases) {
    Steps({
        [&] { ClickCell(c.col, row + 1); },
        [&] {
          AwaitEditor();
          ASSERT_EQ(frame_->EditCol, c.col);
          QApplication::clipboard()->setText(c.pasted);
          UserKey(frame_->Edit, Qt::Key_V, Qt::ControlModifier);
          Press(Qt::Key_Return);
        },
        [&] { ClickCell(1, RowOf(u"2024/05/11"_qs)); },
    });
    const TActData stored = StoredOn(u"2024/05/07"_qs);
    EXPECT_EQ(c.col == 2 ? stored.Notes : stored.Group, c.kept) << c.col;
  }
  Steps({[&] { UserClick(frame_->CloseBtn); }});
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'\n').toStdString();
}

// A category whose memo numbers are used up to 999999 takes no new memo: a line given one is
// stored without a memo and the user is told so once the line is stored; a memo of the category
// already stored is still taken.
TEST_F(ActualTextLimitsTest, ANewMemoForACategoryWhoseNumbersAreUsedUpIsToldAndLeftOut) {
  ScopedMessageResponder boxes;
  TActData before = StoredOn(u"2024/05/07"_qs);
  QString code;
  GetActCatNo(before, code);
  {
    TNotesTable& t = *form_->NotesTable;
    nk::OpenedTable open(t, 2);
    t.Append();
    t.SetNKey(nk::NotesKey(code, u"000001"_qs, u"999999"_qs));
    t.SetNNotes(u"昼食"_qs);
    t.Post();
  }
  nk::NotesIndexReset();
  const QString typed = QString::fromUtf16(u"町内会の会費");
  Open();
  const int row = RowOf(u"2024/05/07"_qs);
  ASSERT_GT(row, 0);
  for (const QString& text : {typed, QString::fromUtf16(u"昼食")}) {
    Steps({
        [&] { ClickCell(2, row + 1); },
        [&] {
          AwaitEditor();
          ASSERT_EQ(frame_->EditCol, 2);
          frame_->Edit->selectAll();
          QApplication::clipboard()->setText(text);
          UserKey(frame_->Edit, Qt::Key_V, Qt::ControlModifier);
          Press(Qt::Key_Return);
        },
        [&] { ClickCell(1, RowOf(u"2024/05/11"_qs)); },
        [&] {
          AwaitEditor();
          // The refused text stays in its cell, where the user sees it with the box and can
          // choose a stored memo instead.
          EXPECT_EQ(frame_->Grid->Cells(2, row + 1), (text == typed ? QString() : u"999999"_qs) + u';' + text);
          if (qEnvironmentVariableIsSet("NK_SCREENSHOT"))
            host_->grab().save(qEnvironmentVariable("NK_SCREENSHOT") +
                               (text == typed ? QStringLiteral("-memofull.png") : QStringLiteral("-memofull-chosen.png")));
        },
    });
    if (text == typed) {
      EXPECT_EQ(boxes.Texts(), QStringList{nk::NotesFullMessage(code, typed, true)});
      const TActData stored = StoredOn(u"2024/05/07"_qs);
      EXPECT_TRUE(stored.Notes.isEmpty()) << stored.Notes.toStdString();
      EXPECT_EQ(stored.AValue, before.AValue) << "the rest of the line is stored";
    }
  }
  Steps({[&] { UserClick(frame_->CloseBtn); }});
  EXPECT_EQ(boxes.Texts().size(), 1);
  EXPECT_EQ(StoredOn(u"2024/05/07"_qs).Notes, u"昼食"_qs);
  EXPECT_EQ(StoredOn(u"2024/05/07"_qs).NotNo, u"999999"_qs);
}

// A day takes 9,999 lines: a line moved to a full day is refused in the program's words, stays in
// the register on its date cell for the user to give another date, and is stored once given one.
TEST_F(ActualTextLimitsTest, ALineMovedToAFullDayIsRefusedAndKept) {
  ScopedMessageResponder boxes;
  {
    // The day's last line stands at the last order a day has.
    TActualTable& a = *form_->ActualTable;
    nk::OpenedTable open(a, 1);
    for (a.First(); !a.Eof() && a.JKey().left(10) != u"2024/05/02"_qs;) a.Next();
    ASSERT_FALSE(a.Eof());
    const QString key = a.JKey();
    a.Edit();
    a.SetJKey(key.left(10) + u"9999"_qs + key.mid(14));
    a.Post();
  }
  // The day holds 9,999 lines: lines of another account fill the orders before.
  PlaceDayLines(*form_, u"2024/05/02"_qs, 1, 9998, u"00000090"_qs, u"1A000009"_qs);
  Open();
  const int row = RowOf(u"2024/05/07"_qs);
  ASSERT_GT(row, 0);
  Steps({
      [&] { ClickCell(1, row); },
      [&] {
        AwaitEditor();
        frame_->Edit->selectAll();
        Type(u"2024/05/02"_qs);
        Press(Qt::Key_Return);
      },
      [&] { ClickCell(1, RowOf(u"2024/05/11"_qs)); },
      [&] {
        AwaitEditor();
        EXPECT_EQ(frame_->CurrentRow, row) << "the refused line stays current";
        EXPECT_EQ(frame_->EditCol, 1);
        EXPECT_EQ(frame_->Grid->Cells(1, row), u"2024/05/02");
        if (qEnvironmentVariableIsSet("NK_SCREENSHOT"))
          host_->grab().save(qEnvironmentVariable("NK_SCREENSHOT") + QStringLiteral("-fullday.png"));
      },
  });
  EXPECT_EQ(boxes.Texts(), QStringList{nk::DayFullMessage(u"2024/05/02"_qs)});
  EXPECT_EQ(StoredOn(u"2024/05/07"_qs).AValue, Currency::FromInt(-1280)) << "the stored line is untouched";
  Steps({
      [&] {
        frame_->Edit->selectAll();
        Type(u"2024/05/03"_qs);
        Press(Qt::Key_Return);
      },
      [&] { ClickCell(1, RowOf(u"2024/05/11"_qs)); },
      [&] { UserClick(frame_->CloseBtn); },
  });
  EXPECT_EQ(boxes.Texts().size(), 1);
  EXPECT_EQ(StoredOn(u"2024/05/03"_qs).AValue, Currency::FromInt(-1280));
  EXPECT_EQ(StoredOn(u"2024/05/07"_qs).JDate, QString()) << "moved";
}

// A day whose last order is taken but which holds fewer lines takes a line moved to it in the
// register: no message, the day numbered again in its order, the moved line after its lines, and
// the register still finds every line by its number.
TEST_F(ActualTextLimitsTest, ALineMovedToADayWhoseLastOrderIsTakenFollowsItsLines) {
  ScopedMessageResponder boxes;
  const QString day = u"2024/05/02"_qs;
  const QStringList before = DayNumbers(*form_, day);
  ASSERT_EQ(before.size(), 1);
  PlaceLineAt(*form_, before[0], 9999);
  Open();
  const int row = RowOf(u"2024/05/07"_qs);
  ASSERT_GT(row, 0);
  const QString moved = frame_->Grid->Cells(0, row);
  Steps({
      [&] { ClickCell(1, row); },
      [&] {
        AwaitEditor();
        frame_->Edit->selectAll();
        Type(day);
        Press(Qt::Key_Return);
      },
      [&] { ClickCell(1, RowOf(u"2024/05/11"_qs)); },
      [&] { AwaitEditor(); },
  });
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'\n').toStdString();
  EXPECT_EQ(DayNumbers(*form_, day), (QStringList{before[0], moved}));
  EXPECT_EQ(DayOrders(*form_, day), (std::vector<int>{1, 2}));
  EXPECT_EQ(StoredOn(u"2024/05/07"_qs).JDate, QString()) << "moved";
  Steps({[&] { UserClick(frame_->CloseBtn); }});
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'\n').toStdString();
}

}  // namespace
}  // namespace nktest
