/*
 * Builds a money viewer on known data for each test and offers helpers to work it. SetUp fills the
 * global lists and settings, writes the actual lines into newly created tables, and only then
 * creates the frame and the callbacks that lead back to it; TearDown takes frame and form apart
 * again. Run performs user input inside an event loop, and GridRowOf turns a code into its present
 * grid row. The frame is shown but not initialised: a test or derived fixture calls FrameInit
 * itself, after any size or graph setting it needs first.
 */
#pragma once
// The money viewer frame on a small household data set (現金, 普通預金, クレジットカード; 給与,
// 食費 ...): the data set in a scratch folder, the frame shown at 1100 x 620 in the month unit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTextStream>
#include "controls/CompoEsCombo.h"
#include <QEventLoop>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "common/DateText.h"
#include "common/TabLists.h"
#include "common/TestSupport.h"
#include "controls/TStringListEs.h"
#include "store/Common.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/TypeDef.h"
#include <map>

#include "viewers/BaseView.h"
#include "viewers/BaseViewCells.h"
#include "viewers/ViewerCalls.h"
#include "viewers/ViewerMatrices.h"
#include "viewers/ViewerPeriods.h"

namespace {

// The key starts at position 3, counted from 1, and is 8 long: in ".21A000001" it is 1A000001, the
// part GridRowOf cuts out with mid(2, 8).
inline void MakeFrameList(TStringListEs*& list, std::initializer_list<const char*> rows) { nktest::MakeTabList(list, 3, 8, rows); }

class BaseViewFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BaseMTypeKey = QStringLiteral("JP");
    BaseMTypeDecimals = 0;
    CashAccStr = QStringLiteral("1A000001");
    // TearDown leaves this list and BrandList in place, so they are created once and refilled by
    // later tests.
    if (!MTypeList) MTypeList = new TStringListEs;
    MTypeList->KeyPos = 1;
    MTypeList->KeyLen = 2;
    MTypeList->Assign(QStringList{QStringLiteral("JP\t円\t￥\t0\tJPY")});
    if (!BrandList) BrandList = new TStringListEs;
    BrandList->Clear();
    MakeFrameList(AccountList, {
        "-00H900000|アカウントの残高||0H",
        "-11H900000|資産アカウント||1H",
        ".21A000001|現金||11|JP|2023/04/01|30000",
        ".21A000002|普通預金||12|JP|2023/04/01|850000",
        "-12H900000|負債アカウント||2H",
        ".22A000007|クレジットカード||21|JP|2023/04/01|0",
        "-14H900000|計算アカウント||4H",
        ".24A100001|純資産||4A|1A000001;1A000002;2A000007",
    });
    // The second character is the depth: folder 7F000001 at 2 holds the two rows at 3, while
    // 7A000003 at 2 stands beside it, so closing the folder takes away two rows.
    MakeFrameList(CategoryList, {
        "-05H900000|アクチュアルデータ||5H",
        "-16H900000|収　入||6H",
        ".26A000001|給与||6A",
        "-17H900000|支　出||7H",
        "-27F000001|生活費||7F",
        ".37A000001|食費||7A",
        ".37A000002|日用品||7A",
        ".27A000003|住居費||7A",
        "-19H900000|計算カテゴリー||9H",
        ".29A600001|収支||9A|6A000001;7F000001;7A000003",
        ".29S600001|収入||9S",
        ".29S600002|振替入||9S",
        ".29S700001|支出||9S",
        ".29S700002|振替出||9S",
        ".1MS911000|振替⇒現金||MS",
        ".1MS912000|振替⇒普通預金||MS",
        ".1MS921000|振替⇒クレジットカード||MS",
    });
    // GridRowOf looks up list rows here by grid row; 64 entries leave room for the 8 account and
    // 17 category rows.
    AccIndexList.assign(64, 0);
    CatIndexList.assign(64, 0);
    AccSectionCount = 3;
    CatSectionCount = 4;
    MRateCache.assign(1, {});
    BRateCache.clear();
    AccGraphList = QStringList{QStringLiteral("現金の推移\t1A000001")};
    MonthOfStartDay = QStringLiteral("Current");
    StartDayOfMonth = 1;
    StartMonthOfYear = 1;
    StartDayOfWeek = 1;
    SystemStartDate = nktest::ParsedDate("2023/04/01");
    CurMonthStart = nktest::ParsedDate("2024/01/01");
    CurYearStart = nktest::ParsedDate("2024/01/01");
    ViewerLimitDate = nktest::ParsedDate("2026/01/01");
    FontSize = 10;
    FldLength = 9;
    BaseNameSize = 8;
    AccSTypeMode = 0;
    TotalMode = 1 | 4 | 8 | 16 | 32;
    DispUnit = 1;
    ViewDate = nktest::ParsedDate("2024/01/10");
    ViewLineMode = 3;
    AccGridHeight = 136;
    MinusColor = clRed;
    CalcGridMetrics();

    TempDBPath = nktest::MakeScratchSubdir("baseview") + "/";
    form = new TDataForm;
    DataForm = form;
    form->SetTableName(TempDBPath);
    for (auto* t : std::initializer_list<nk::TRecordTableBase*>{form->ActualTable, form->TradeTable, form->MRateTable,
                                                                form->BRateTable, form->ViewerTable, form->BudgetTable,
                                                                form->DiaryTable})
      t->CreateTable();
    // The tables must exist before lines are written, and the lines must be in before ViewerMake
    // runs.
    WriteLines();
    form->ViewerMake(false);
    form->DiaryWrite(QStringLiteral("2024/01/08"), QStringLiteral("成人の日の買い物"));

    FrameType = ftViewer;
    ViewType = vtBase;
    frame = new TBaseViewFrame;
    nk::ResetViewerCalls();
    nk::ViewerCalls& calls = nk::ViewerServices();
    // The callbacks read frame when called, so they see graph settings a test changes after SetUp.
    calls.AccGraphMode = [this] { return frame->AccGraphMode; };
    calls.AccGraphIndex = [this] { return frame->AccGraphIndex; };
    calls.AccGraphSize = [this] { return frame->AccGraphSize; };
    calls.SetAccGraphCarryMax = [this](Currency v) { frame->AccGraphCarryMax = v; };
    calls.RefreshActiveViewer = [this] { frame->RefreshAfterFill(); };
    calls.LastDataDate = [] { return nktest::ParsedDate("2024/03/31"); };
    frame->resize(1100, 620);
    frame->show();
  }
  void TearDown() override {
    // The frame goes before the form whose data it shows, and DataForm is cleared before its
    // object is deleted.
    delete frame;
    nk::ResetViewerCalls();
    FrameType = ftNone;
    DataForm = nullptr;
    delete form;
  }

  void WriteLines() {
    TActualTable& a = *form->ActualTable;
    a.Open(2);
    int serial = 0;
    const auto line = [&](const char* date, const char* acc, const char* cat, int64_t value) {
      a.Append();
      // The running serial keeps keys of the same date apart: the first is 2023/11/25, 0000,
      // 00000001, 0000 joined together.
      a.SetJKey(QString::fromLatin1(date) + QStringLiteral("0000") + QStringLiteral("%1").arg(++serial, 8, 10, QLatin1Char('0')) +
                "0000");
      a.SetJAccNo(QString::fromLatin1(acc));
      a.SetJCatNo(QString::fromLatin1(cat));
      a.SetJActType(QStringLiteral("0000000"));
      a.SetJAValue(Currency::FromInt(value));
      a.Post();
    };
    // Each month takes 3,200 + 1,980 = 5,180 from cash, so the opening 30,000 is down to 19,640
    // when January starts.
    for (const char* month : {"2023/11", "2023/12", "2024/01", "2024/02"}) {
      const QByteArray m(month);
      line((m + "/25").constData(), "1A000002", "6A000001", 280000);
      line((m + "/27").constData(), "1A000002", "7A000003", -85000);
      line((m + "/05").constData(), "1A000001", "7A000001", -3200);
      line((m + "/12").constData(), "2A000007", "7A000001", -12800);
      line((m + "/20").constData(), "1A000001", "7A000002", -1980);
    }
    a.Close();
  }

  // Runs the frame's event loop, acting from inside it.
  void Run(const std::function<void()>& act) {
    QEventLoop loop;
    // The zero timer fires only once exec is running; an empty act just lets waiting events
    // through.
    QTimer::singleShot(0, &loop, [&] {
      act();
      loop.quit();
    });
    loop.exec();
  }

  int GridRowOf(const char* code, bool cat) const {
    const TStringListEs* list = cat ? CategoryList : AccountList;
    const std::vector<Integer>& index = cat ? CatIndexList : AccIndexList;
    const TDrawGrid* grid = cat ? frame->CatGrid : frame->AccGrid;
    for (int r = 0; r < grid->RowCount(); ++r)
      if ((*list)[index[std::size_t(r)]].mid(2, 8) == QLatin1String(code)) return r;
    // A row inside a closed folder is not in the grid, so its code gives -1.
    return -1;
  }

  TDataForm* form = nullptr;
  TBaseViewFrame* frame = nullptr;
};

}  // namespace
