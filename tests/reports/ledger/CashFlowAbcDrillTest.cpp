// The cash-flow and ABC analysis windows' amount cells opened by a real click while the windows
// run their modal loop: the drill-down list adds up to the clicked cell, a blank cash-flow line
// opens nothing; and their SYLK files as LibreOffice opens them hold the amounts the windows show.
#include <QDialog>
#include <QTemporaryDir>

#include "common/UserInput.h"
#include "controls/CompoEsControls.h"
#include "controls/FileGrid.h"
#include "platform/DrawGrid.h"
#include "platform/Fonts.h"
#include "print/ExportWriter.h"
#include "print/PagePanels.h"
#include "reports/frame/DrillDownList.h"
#include "reports/ledger/Report05.h"
#include "reports/ledger/Report05File.h"
#include "reports/ledger/Report08.h"
#include "reports/ledger/Report08File.h"
#include "store/Funcs.h"
#include "tests/reports/ledger/DetailFixture.h"
#include "tests/reports/ledger/OfficeCsv.h"

using namespace nk;
using namespace nk::repo;

namespace nktest {
namespace {

class CashFlowAbcDrillTest : public DetailReportTest {
 protected:
  void SetUp() override {
    nk::InstallFontSubstitutions();
    StartReportLibrary();
    DetailReportTest::SetUp();
    nk::repo::DataForm = module_.get();
    BaseMTypeDecimals = 0;
    WriteFixtureLine("2024/03/18", "7A800000", -5000);
    work_.KeyList = QStringList{Key("6A000001", "基本給"), Key("7A000001", "食費"), Key("7A800000", "その他")};
    host = new QDialog;
    host->setGeometry(0, 0, 1920, 1080);
    scope = std::make_unique<ViewPopScope>(host, request_, work_);
  }
  void TearDown() override {
    scope.reset();
    delete host;
    nk::repo::DataForm = nullptr;
    DetailReportTest::TearDown();
  }
  // Moves onto cell (col, row) of Grid and clicks it; true when the list opened, with its sum.
  static bool ClickOpens(TDrawGrid* grid, int col, int row, Currency& listed) {
    const TRect r = grid->CellRect(col, row);
    const QPoint at((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    // From the row's first cell to the amount, as a hand moves.
    const TRect first = grid->CellRect(0, row);
    UserMove(grid->viewport(), QPoint(first.Left + 5, (first.Top + first.Bottom) / 2));
    UserMove(grid->viewport(), at);
    UserClick(grid->viewport(), at);
    if (!nk::repo::ViewPopForm->isVisible()) return false;
    nk::WideSum sum;
    TFileGrid* g = nk::repo::ViewPopForm->Grid;
    for (int i = 1; i < g->RowCount(); ++i)
      if (!g->Cells(0, i).startsWith(u"TOTLINE"))
        sum += Currency::FromDouble(double(ParseFloat(GetSemicolonField(g->Cells(5, i), 1))));
    listed = sum.Within();
    UserKey(nk::repo::ViewPopForm->Grid, Qt::Key_Escape);
    return true;
  }
  // Whether LibreOffice's reading of the work file holds Amount (as a number) in some cell.
  static bool OfficeHolds(const QList<QStringList>& rows, Currency Amount) {
    const QString want = ComparableCell(QString::number(double(Amount.raw) / 10000.0, 'f', 2));
    for (const QStringList& row : rows)
      for (const QString& cell : row)
        if (ComparableCell(cell) == want) return true;
    return false;
  }
  QDialog* host = nullptr;
  std::unique_ptr<ViewPopScope> scope;
};

TEST_F(CashFlowAbcDrillTest, CashFlowClicksListTheirEntriesAndItsFileShowsItsAmounts) {
  ASSERT_TRUE(MakeLines(QStringLiteral("キャッシュフロー　報告書"), "REPORT05"));
  int opened = 0;
  const bool ran = RunOnModal(
      [this] { ShowReport05(request_, work_); }, {[&](QWidget* w) {
        auto* f = qobject_cast<TReport05Form*>(w);
        ASSERT_NE(f, nullptr);
        for (int r = 0; r < int(f->ValueList.size()); ++r) {
          const TReport05Row row = f->ValueList[std::size_t(r)];
          Currency listed;
          const bool open = ClickOpens(f->DetailGrid, 1, r, listed);
          if (row.Code.startsWith(u'N') || row.Code == u"T09H700000") {
            EXPECT_FALSE(open) << row.Code.toStdString() << ": a blank line and the net open nothing";
            continue;
          }
          if (!open) continue;  // a side's heading
          // An outflow shows as a positive amount of entries that take money out.
          EXPECT_EQ(listed, row.Code.mid(2, 3) == u"9S7" ? -row.Value : row.Value) << row.Code.toStdString();
          ++opened;
        }
        // The inflow of income and the outflow of expense are opened at least.
        EXPECT_GE(opened, 2);
        QTemporaryDir dir;
        ReportFileType = rfSylk;
        QString error;
        ASSERT_TRUE(WriteReport05File(request_, work_, dir.path() + QStringLiteral("/cash.slk"), error))
            << error.toStdString();
        const QList<QStringList> office = OfficeCsvRows(dir.path() + QStringLiteral("/cash.slk"), dir.path());
        for (const TReport05Row& row : f->ValueList)
          if (!row.Code.startsWith(u'N'))
            EXPECT_TRUE(OfficeHolds(office, row.Value.raw < 0 ? -row.Value : row.Value)) << row.Code.toStdString();
        UserKey(w, Qt::Key_Escape);
      }});
  EXPECT_TRUE(ran);
}

TEST_F(CashFlowAbcDrillTest, AbcClicksListTheirEntriesAndItsFileShowsItsAmounts) {
  ASSERT_TRUE(MakeLines(QStringLiteral("ＡＢＣ分析"), "REPORT08"));
  int opened = 0;
  const bool ran =
      RunOnModal([this] { ShowReport08(request_, work_); }, {[&](QWidget* w) {
                   auto* f = qobject_cast<TReport08Form*>(w);
                   ASSERT_NE(f, nullptr);
                   QList<Currency> shown;
                   for (int p = 0; p < f->PageCount; ++p) {
                     f->PageIndex = p;
                     f->ReportDisp();
                     for (int r = 0; r < int(f->ValueList.size()); ++r) {
                       const TReport08Row row = f->ValueList[std::size_t(r)];
                       // An expense ranks by what was spent: its entries' sum turned positive.
                       const Currency spent = row.KeyNo.startsWith(u'7') ? -SumOf(row.KeyNo) : SumOf(row.KeyNo);
                       EXPECT_EQ(row.Value, spent) << row.KeyNo.toStdString();
                       Currency listed;
                       ASSERT_TRUE(ClickOpens(f->DetailGrid, 2, r, listed)) << row.KeyNo.toStdString();
                       EXPECT_EQ(listed, SumOf(row.KeyNo)) << row.KeyNo.toStdString();
                       shown << (row.Value.raw < 0 ? -row.Value : row.Value).Within();
                       ++opened;
                     }
                   }
                   EXPECT_EQ(opened, 3);
                   QTemporaryDir dir;
                   QString error;
                   ASSERT_TRUE(WriteReport08File(request_, work_, dir.path() + QStringLiteral("/abc.slk"), error))
                       << error.toStdString();
                   const QList<QStringList> office = OfficeCsvRows(dir.path() + QStringLiteral("/abc.slk"), dir.path());
                   for (const Currency& v : shown) EXPECT_TRUE(OfficeHolds(office, v)) << v.raw;
                   UserKey(w, Qt::Key_Escape);
                 }});
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace nktest
