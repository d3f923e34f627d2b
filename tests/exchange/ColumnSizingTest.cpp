// Column sizing in the import windows, driven by the mouse on each grid's title row once the
// window holds its rows: the statement import, the Edy window's account grid (whose widths the Edy
// grid below it takes on the release) and the text import's review grid size their columns; the
// text import's mapping grid keeps its widths.
#include <gtest/gtest.h>

#include <QPushButton>

#include <functional>
#include <memory>

#include "controls/EditGrid.h"
#include "controls/FileGrid.h"
#include "exchange/ActImport.h"
#include "exchange/DownLoad.h"
#include "exchange/EdyLoad.h"
#include "platform/Cp932.h"
#include "store/Common.h"
#include "store/CommonIni.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "tests/common/ColumnDrag.h"
#include "tests/common/UserInput.h"
#include "tests/exchange/EdyFixture.h"
#include "tests/exchange/WindowGrab.h"

namespace {

using nktest::ColumnDrag;
using nktest::RunModal;
using nktest::UserClick;

constexpr int kDrag = 40;

class ImportColumnSizingTest : public nktest::ChosenFileTest {
 protected:
  QString WriteFile(const QString& name, const QByteArray& bytes) {
    const QString path = nktest::MakeScratchSubdir(QStringLiteral("sizing_") + name) + "/" + name;
    EXPECT_TRUE(nktest::WriteAllBytes(path, bytes));
    return path;
  }
};

const char* const kStatement =
    "OFXHEADER:100\r\nDATA:OFXSGML\r\nENCODING:UTF-8\r\n\r\n<OFX>\r\n<BANKACCTFROM>\r\n<BANKID>0001\r\n<ACCTID>555\r\n"
    "</BANKACCTFROM>\r\n"
    "<STMTTRN>\r\n<DTPOSTED>20240402\r\n<TRNAMT>-1000\r\n<NAME>東京電力　電気料金\r\n</STMTTRN>\r\n"
    "<STMTTRN>\r\n<DTPOSTED>20240410\r\n<TRNAMT>250000\r\n<NAME>給与振込　株式会社ノカル商事\r\n</STMTTRN>\r\n"
    "</OFX>\r\n";

TEST_F(ImportColumnSizingTest, TheImportGridsSizeTheirColumnsAndTheMappingGridDoesNot) {
  ActualListType = 4;
  WriteIniList(nk::WorkSettingsFile(), kConvertAccSection,
               QStringList{"みずほ銀行(555)\t1A000001", QString::fromLatin1(kCard) + "\t" + kEdyAcc}, 0);
  Script({"5 2000 7 " + History("sizing", {"2024/05/02\tｺﾝﾋﾞﾆ(ABC)\t0\t500", "2024/05/04\tEdyﾁｬｰｼﾞ(XYZ)\t3000\t0"})});
  const QString statement = WriteFile("april.OFX", kStatement);
  QByteArray longStatement(kStatement);
  longStatement.replace("<NAME>東京電力　電気料金", "<NAME>" + QByteArray(1200, 'A'));
  const QString longer = WriteFile("may.OFX", longStatement);
  const QString text = WriteFile("data.txt", nk::ToAnsi(QStringLiteral("2024/05/01\t食費\t普通預金\t\t1,200\t昼食\t家族\r\n"
                                                                       "2024/05/25\t給料\t普通預金\t250000\t\t手当\t\r\n")));
  nktest::ScopedMessageResponder answers;

  struct Case {
    const char* window;
    std::function<std::unique_ptr<QDialog>()> make;
    // The user's clicks up to the grid with its rows.
    std::function<std::vector<std::function<void()>>(QDialog*)> load;
    std::function<TDrawGrid*(QDialog*)> grid;
    int col;
    bool sizes;
    std::function<TDrawGrid*(QDialog*)> follower;  // takes the sized width on the release
    // The user's next step in the window, and the column's width after it (-1: none).
    std::function<void(QDialog*)> next;
    int widthNext;
  };
  const int digit = CharWidth10 > 0 ? CharWidth10 : 7;  // the windows' digit width
  const auto open = [](QDialog* d, const char* button) { UserClick(d->findChild<QPushButton*>(button)); };
  const Case cases[] = {
      {"statement import", [] { return std::make_unique<TDownLoadForm>(nullptr); },
       [&](QDialog* d) -> std::vector<std::function<void()>> {
         chosen_ = statement;
         return {[=] { open(d, "OpenBtn"); }};
       },
       [](QDialog* d) -> TDrawGrid* { return static_cast<TDownLoadForm*>(d)->Grid(); }, 1, true, nullptr,
       // Another file, whose long lines make the grid's records larger, keeps the user's widths.
       [&](QDialog* d) {
         chosen_ = longer;
         open(d, "OpenBtn");
       },
       8},
      {"Edy account grid", [] { return std::make_unique<TEdyLoadForm>(nullptr); },
       [&](QDialog* d) -> std::vector<std::function<void()>> { return {[=] { open(d, "OpenBtn"); }}; },
       [](QDialog* d) -> TDrawGrid* { return static_cast<TEdyLoadForm*>(d)->ActGrid(); }, 2, true,
       [](QDialog* d) -> TDrawGrid* { return static_cast<TEdyLoadForm*>(d)->EdyGrid(); }, nullptr, -1},
      {"text import review grid", [] { return std::make_unique<TActImportForm>(nullptr, amActual); },
       [&](QDialog* d) -> std::vector<std::function<void()>> {
         chosen_ = text;
         return {[=] { open(d, "OpenBtn"); }, [=] { UserClick(static_cast<TActImportForm*>(d)->NextBtn); }};
       },
       [](QDialog* d) -> TDrawGrid* { return static_cast<TActImportForm*>(d)->ImportGrid(); }, 1, true, nullptr,
       // Back to the file page and on again: the conversion lays the columns out anew (14 digits).
       [](QDialog* d) {
         UserClick(static_cast<TActImportForm*>(d)->PrevBtn);
         UserClick(static_cast<TActImportForm*>(d)->NextBtn);
       },
       14 * digit + 6},
      {"text import mapping grid", [] { return std::make_unique<TActImportForm>(nullptr, amActual); },
       [&](QDialog* d) -> std::vector<std::function<void()>> {
         chosen_ = text;
         return {[=] { open(d, "OpenBtn"); }};
       },
       [](QDialog* d) -> TDrawGrid* { return static_cast<TActImportForm*>(d)->ParmFrame->Grid; }, 1, false, nullptr,
       nullptr, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    const std::unique_ptr<QDialog> window = c.make();
    ColumnDrag drag;
    int followed = -1;
    int next = -1;
    bool enabled = false;
    std::vector<std::function<void()>> steps = c.load(window.get());
    steps.push_back([&] {
      TDrawGrid* grid = c.grid(window.get());
      enabled = grid->isEnabled() && grid->isVisible();
      drag = nktest::DragColumnEdge(grid, c.col, kDrag);
      if (c.follower) followed = c.follower(window.get())->ColWidths(c.col);
      nktest::GrabWindow(window.get(), QStringLiteral("column_sizing_%1").arg(c.col));
    });
    if (c.next) {
      steps.push_back([&] { c.next(window.get()); });
      steps.push_back([&] { next = c.grid(window.get())->ColWidths(c.col); });
    }
    RunModal(window.get(), steps);
    ASSERT_TRUE(enabled) << "the grid holds its rows";
    EXPECT_GT(drag.before, 0);
    if (c.sizes) {
      EXPECT_EQ(drag.after, drag.before + kDrag);
      EXPECT_EQ(drag.squeezed, 8) << "the minimum width";
      EXPECT_EQ(drag.overEdge, Qt::SplitHCursor);
      EXPECT_EQ(drag.duringDrag, Qt::SplitHCursor);
    } else {
      EXPECT_EQ(drag.after, drag.before);
      EXPECT_EQ(drag.squeezed, drag.before);
      EXPECT_EQ(drag.overEdge, Qt::ArrowCursor);
      EXPECT_EQ(drag.duringDrag, Qt::ArrowCursor);
    }
    EXPECT_EQ(drag.overCell, Qt::ArrowCursor);
    if (c.follower) {
      EXPECT_EQ(followed, drag.squeezed) << "the Edy grid takes the account grid's width";
    }
    EXPECT_EQ(next, c.widthNext);
  }
}

}  // namespace
