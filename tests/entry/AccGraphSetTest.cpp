// The balance-trend graphs: the placeholder then the add dialog, an unchanged graph, the mark
// moving on delete, the empty list stored as index -1, the one-mark rule, a title with commas
// through [ACCGRAPH], an index past the list, and the height bar's floor.
#include <QMenu>
#include <QPushButton>
#include <QSlider>

#include "data/MasterListLinks.h"
#include "entry/AccGraph.h"
#include "entry/AccGraphSet.h"
#include "platform/IniFile.h"
#include "store/Common.h"
#include "store/Funcs.h"
#include "tests/common/UserInput.h"
#include "tests/entry/EntryDialogFixture.h"

namespace nktest {
namespace {

// Drives the graph list dialog and the graph edit dialog through real clicks and typing. Each
// dialog test queues its steps with WhenShown before it calls ExecuteAccGraphSet or
// ExecuteAccGraph, since the steps have to run while that call is still open. Results come back
// through the mode and index references and the global AccGraphList, which are checked after the
// call returns. The remaining checks go straight to the [ACCGRAPH] section and the height limits.
class AccGraphTest : public EntryDialogTest {
 protected:
  void SetUp() override {
    EntryDialogTest::SetUp();
    IniWriteString(TempDBPath + "Nokaru.BTF", "ACCGRAPH", "COUNT", "0");
  }
  // Only queues the answer, so it must run before the add dialog opens. The title and codes are
  // captured by value because the steps outlive this call.
  static void AnswerGraph(const QString& title, const QStringList& codes) {
    WhenShown<TAccGraphForm>([title, codes](TAccGraphForm& g) {
      TypeInto(g.NameEdit, title);
      for (const QString& c : codes) ClickBox(g.ListFrame, LineOfCode(g.Rows, c));
      Shot(&g, "accgraph.png");
      Click(g.OkBtn);
    });
  }
};

TEST_F(AccGraphTest, EmptyListOpensTheAddDialogAndTheNewGraphIsShown) {
  bool mode = false;
  int index = -1;
  WhenShown<TAccGraphSetForm>([](TAccGraphSetForm& f) {
    AnswerGraph(QStringLiteral("預金の推移"), {"1A000001", "2A000007"});  // the add dialog opens by itself
    // The 400 ms leave time for the add dialog to be answered and closed before the list is
    // checked.
    QTimer::singleShot(400, &f, [&f] {
      // Rows inside the form start with a key field, here .210001; the AccGraphList line expected
      // after OK has only title and codes.
      EXPECT_EQ(f.List, QStringList{".210001\t預金の推移\t1A000001;2A000007"});
      EXPECT_EQ(f.Marks()[0], 1);
      Shot(&f, "accgraphset.png");
      Click(f.OKBtn);
    });
  });
  EXPECT_EQ(ExecuteAccGraphSet(mode, index), mrOk);
  EXPECT_TRUE(mode);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(AccGraphList, QStringList{"預金の推移\t1A000001;2A000007"});
}

TEST_F(AccGraphTest, UnchangedGraphGivesCancel) {
  bool mode = false;
  QString data = QStringLiteral("預金\t1A000001");
  WhenShown<TAccGraphForm>([](TAccGraphForm& g) { Click(g.OkBtn); });
  EXPECT_EQ(ExecuteAccGraph(emRep, mode, data), mrCancel);
  EXPECT_FALSE(mode);
  ScopedMessageResponder answers;
  WhenShown<TAccGraphForm>([](TAccGraphForm& g) {
    // A full-width and a normal space count as no name. OK is refused and the dialog stays open,
    // so Cancel has to end the call.
    TypeInto(g.NameEdit, QStringLiteral("　 "));
    Click(g.OkBtn);
    Click(g.CancelBtn);
  });
  EXPECT_EQ(ExecuteAccGraph(emRep, mode, data), mrCancel);
  EXPECT_EQ(answers.Texts(), QStringList{"グラフに名前を付けてください。"});
}

TEST_F(AccGraphTest, MarksFollowDeletesAndClicks) {
  AccGraphList = {"A\t1A000001", "B\t1A000002", "C\t2A000007"};
  bool mode = true;
  int index = 2;
  WhenShown<TAccGraphSetForm>([](TAccGraphSetForm& f) {
    // Clicking the marked graph's box leaves it marked; marking another unmarks the first.
    ClickBox(f.ListFrame, 2);
    EXPECT_EQ(f.Marks(), (std::vector<uint8_t>{0, 0, 1}));
    ClickBox(f.ListFrame, 0);
    EXPECT_EQ(f.Marks(), (std::vector<uint8_t>{1, 0, 0}));
    ClickBox(f.ListFrame, 2);
    // Deleting the marked last graph passes the mark to the one above.
    f.SelectRow(3);
    // Deleting shows the graph dialog for confirmation, so its answer is queued before DelBtn is
    // clicked.
    WhenShown<TAccGraphForm>([](TAccGraphForm& g) { Click(g.OkBtn); });
    Click(f.DelBtn);
    EXPECT_EQ(f.Marks(), (std::vector<uint8_t>{0, 1}));
    // SelectRow counts graphs from 1, so row 1 is the first graph in both passes: A goes, then B,
    // and the list is empty.
    for (int i = 0; i < 2; ++i) {
      f.SelectRow(1);
      WhenShown<TAccGraphForm>([](TAccGraphForm& g) { Click(g.OkBtn); });
      Click(f.DelBtn);
    }
    EXPECT_EQ(f.List, QStringList{nk::AccGraphPlaceholderRow()});
    // A right click on the placeholder selects nothing: it is never highlighted.
    f.SelectRow(-1);
    TDrawGrid* g = f.ListFrame->Grid;
    UserClick(g->viewport(), g->CellRect(0, 1).ToQRect().center(), Qt::RightButton);
    EXPECT_EQ(OpenPopup(), f.PopupMenu1);
    EXPECT_EQ(f.SelectedRow(), -1);
    EXPECT_FALSE(f.RepMenu->isEnabled());
    if (QWidget* menu = OpenPopup()) menu->close();
    Click(f.OKBtn);
  });
  EXPECT_EQ(ExecuteAccGraphSet(mode, index), mrOk);
  EXPECT_TRUE(AccGraphList.isEmpty());
  EXPECT_EQ(index, -1);
  EXPECT_FALSE(mode);
}

TEST_F(AccGraphTest, TitlesWithCommasRoundTripAndAnIndexPastTheListReadsNone) {
  // A comma, quotes and outer blanks are what a plain comma-separated or trimmed value would lose.
  AccGraphList = {"現金, 預金 \"合計\"\t1A000001;1A000002", " 空白 \t2A000007", "三\t1A000001"};
  ASSERT_TRUE(form_->BaseAccGraphWrite());
  const QStringList written = AccGraphList;
  // Three graphs allow indexes 0 to 2, so 5 must read as -1, and the stored mode 1 must then read
  // as false.
  IniWriteInteger(TempDBPath + "Nokaru.BTF", "ACCGRAPH", "AccGraphIndex", 5);
  IniWriteInteger(TempDBPath + "Nokaru.BTF", "ACCGRAPH", "AccGraphMode", 1);
  AccGraphList.clear();
  form_->BaseAccGraphRead();
  EXPECT_EQ(AccGraphList, written);
  EXPECT_EQ(nk::CurrentAccGraphSettings().Index, -1);
  EXPECT_FALSE(nk::CurrentAccGraphSettings().Mode);
}

TEST_F(AccGraphTest, HeightNeverBelowForty) {
  EXPECT_EQ(nk::AccGraphHeightMax(12), 40);
  EXPECT_EQ(nk::AccGraphHeightMax(300), 300);
  int viewer = 20;
  nk::EntryServices().AccGraphHeight = [&] { return viewer; };
  // A height of 20 and room for 10 both lie under the floor, so the bar's minimum and maximum meet
  // at 40.
  nk::EntryServices().AccGraphHeightRoom = [] { return 10; };
  nk::EntryServices().SetAccGraphHeight = [&](int h) { viewer = h; };
  AccGraphList = {"A\t1A000001"};
  bool mode = true;
  int index = 0;
  WhenShown<TAccGraphSetForm>([](TAccGraphSetForm& f) {
    EXPECT_EQ(f.AccGraphHeightBar->minimum(), 40);
    EXPECT_EQ(f.AccGraphHeightBar->maximum(), 40);
    Click(f.CancelBtn);
  });
  EXPECT_EQ(ExecuteAccGraphSet(mode, index), mrCancel);
  EXPECT_EQ(viewer, 40) << "kept although cancelled";
  EXPECT_EQ(nk::MemIniFile(TempDBPath + "Nokaru.BTF").ReadInteger("ACCGRAPH", "AccGraphHeight", 0), 40);
}

}  // namespace
}  // namespace nktest
