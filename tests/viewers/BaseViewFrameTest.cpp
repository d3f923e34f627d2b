// The money viewer frame on a small household data set (現金, 普通預金, クレジットカード; 給与,
// 食費 ...): its figures in every display unit, the unit combo driven by keys, the scroll bar
// and a tree toggle, and screenshots of the day, month and year units with the balance graph.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTextStream>
#include <QComboBox>
#include <QEventLoop>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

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

TDateTime D(const char* text) { return ParseDate(QString::fromLatin1(text)); }

void MakeList(TStringListEs*& list, std::initializer_list<const char*> rows) {
  if (!list) list = new TStringListEs;
  list->Clear();
  list->KeyPos = 3;
  list->KeyLen = 8;
  QStringList out;
  for (const char* r : rows) out << QString::fromUtf8(r).replace(u'|', u'\t');
  list->Assign(out);
}

class BaseViewFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BaseMTypeKey = QStringLiteral("JP");
    BaseMTypeDecimals = 0;
    CashAccStr = QStringLiteral("1A000001");
    if (!MTypeList) MTypeList = new TStringListEs;
    MTypeList->KeyPos = 1;
    MTypeList->KeyLen = 2;
    MTypeList->Assign(QStringList{QStringLiteral("JP\t円\t￥\t0\tJPY")});
    if (!BrandList) BrandList = new TStringListEs;
    BrandList->Clear();
    MakeList(AccountList, {
        "-00H900000|アカウントの残高||0H",
        "-11H900000|資産アカウント||1H",
        ".21A000001|現金||11|JP|2023/04/01|30000",
        ".21A000002|普通預金||12|JP|2023/04/01|850000",
        "-12H900000|負債アカウント||2H",
        ".22A000007|クレジットカード||21|JP|2023/04/01|0",
        "-14H900000|計算アカウント||4H",
        ".24A100001|純資産||4A|1A000001;1A000002;2A000007",
    });
    MakeList(CategoryList, {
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
    SystemStartDate = D("2023/04/01");
    CurMonthStart = D("2024/01/01");
    CurYearStart = D("2024/01/01");
    ViewerLimitDate = D("2026/01/01");
    FontSize = 10;
    FldLength = 9;
    BaseNameSize = 8;
    AccSTypeMode = 0;
    TotalMode = 1 | 4 | 8 | 16 | 32;
    DispUnit = 1;
    ViewDate = D("2024/01/10");
    ViewLineMode = 3;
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
    WriteLines();
    form->ViewerMake(false);
    form->DiaryWrite(QStringLiteral("2024/01/08"), QStringLiteral("成人の日の買い物"));

    FrameType = ftViewer;
    ViewType = vtBase;
    frame = new TBaseViewFrame;
    nk::ResetViewerCalls();
    nk::ViewerCalls& calls = nk::ViewerServices();
    calls.AccGraphMode = [this] { return frame->AccGraphMode; };
    calls.AccGraphIndex = [this] { return frame->AccGraphIndex; };
    calls.AccGraphSize = [this] { return frame->AccGraphSize; };
    calls.SetAccGraphCarryMax = [this](Currency v) { frame->AccGraphCarryMax = v; };
    calls.RefreshActiveViewer = [this] { frame->RefreshAfterFill(); };
    calls.LastDataDate = [] { return D("2024/03/31"); };
    frame->resize(1100, 620);
    frame->show();
  }
  void TearDown() override {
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
      a.SetJKey(QString::fromLatin1(date) + QStringLiteral("0000") + QStringLiteral("%1").arg(++serial, 8, 10, QLatin1Char('0')) +
                "0000");
      a.SetJAccNo(QString::fromLatin1(acc));
      a.SetJCatNo(QString::fromLatin1(cat));
      a.SetJActType(QStringLiteral("0000000"));
      a.SetJAValue(Currency::FromInt(value));
      a.Post();
    };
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
    return -1;
  }

  TDataForm* form = nullptr;
  TBaseViewFrame* frame = nullptr;
};

TEST_F(BaseViewFrameTest, ComboKeysDriveTheSixUnitsWithTheirFigures) {
  frame->FrameInit();
  struct Step {
    int unit, colSize;
    const char* first;
  };
  // 2023 to one year past 2024: three fiscal years.
  const Step steps[] = {{1, 31, "2024/01/01"}, {2, 7, "2024/01/07"}, {3, 12, "2024/01/01"},
                        {4, 12, "2023/01/01"}, {5, 6, "2023/01/01"}, {6, 3, "2023/01/01"}};
  std::vector<std::pair<int, TDateTime>> seen;
  std::vector<Currency> salary;
  Run([&] {
    for (int i = 0; i < 6; ++i) {
      if (i > 0) QTest::keyClick(frame->DispUnitCombo, Qt::Key_Down);
      seen.push_back({ColSize, ColDates[0]});
      const int row = CategoryList->IndexOfKey(QStringLiteral("6A000001"));
      salary.push_back(GetCatViewValue(row, ColSize + 1));
    }
  });
  ASSERT_EQ(seen.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(seen[std::size_t(i)].first, steps[i].colSize) << "unit " << steps[i].unit;
    EXPECT_EQ(seen[std::size_t(i)].second, D(steps[i].first)) << "unit " << steps[i].unit;
  }
  // The salary of the shown periods: one month, none in the week, 2 months of 2024, all four.
  EXPECT_EQ(salary[0], Currency::FromInt(280000));
  EXPECT_EQ(salary[1], Currency());
  EXPECT_EQ(salary[2], Currency::FromInt(560000));
  EXPECT_EQ(salary[5], Currency::FromInt(4 * 280000));
  EXPECT_EQ(DispUnit, 6);
}

TEST_F(BaseViewFrameTest, MonthViewShowsBalancesAndTheScrollBarMovesTheCategoryRows) {
  frame->resize(1100, 360);
  frame->FrameInit();
  const int cash = AccountList->IndexOfKey(QStringLiteral("1A000001"));
  // Opening 30,000, three months of 3,200 and 1,980 before January: 14,460; January 10 has
  // seen the 5th only.
  EXPECT_EQ(GetAccViewValue(cash, 0), Currency::FromInt(30000 - 2 * (3200 + 1980)));
  EXPECT_EQ(GetAccViewValue(cash, 10), Currency::FromInt(30000 - 2 * (3200 + 1980) - 3200));
  const int before = frame->CatGrid->TopRow();
  Run([&] {
    for (int i = 0; i < 3; ++i) QTest::keyClick(frame->CatBar, Qt::Key_PageDown);
  });
  EXPECT_GT(frame->CatBar->value(), 1);
  EXPECT_GT(frame->CatGrid->TopRow(), before);
  EXPECT_EQ(frame->CatGridS->TopRow(), frame->CatGrid->TopRow());
  // Back to the top: the hidden rows come back.
  Run([&] { QTest::keyClick(frame->CatBar, Qt::Key_Home); });
  EXPECT_EQ(frame->CatBar->value(), frame->CatBar->minimum());
  for (int r = 1; r < frame->CatGrid->RowCount(); ++r) EXPECT_GT(frame->CatGrid->RowHeights(r), 0) << r;
}

TEST_F(BaseViewFrameTest, ClosingAFolderHidesItsRowsAndKeepsTheSelectionOnTheFolder) {
  frame->FrameInit();
  const int food = GridRowOf("7A000001", true);
  const int folder = GridRowOf("7F000001", true);
  ASSERT_GT(food, folder);
  frame->SelectCell = {frame->CatGrid, 3, food};
  const int rows = frame->CatGrid->RowCount();
  frame->SBtnChange(true, folder, CategoryList->IndexOfKey(QStringLiteral("7F000001")));
  EXPECT_EQ(frame->CatGrid->RowCount(), rows - 2);
  EXPECT_EQ(GridRowOf("7A000001", true), -1);
  EXPECT_EQ(frame->SelectCell.Row, folder);
  frame->SBtnChange(true, folder, CategoryList->IndexOfKey(QStringLiteral("7F000001")));
  EXPECT_EQ(frame->CatGrid->RowCount(), rows);
}

TEST_F(BaseViewFrameTest, NextButtonStepsThePeriodOnceTheColumnsEnd) {
  frame->resize(1600, 500);
  frame->FrameInit();
  DispUnit = 2;
  frame->DispUnitChange();
  const TDateTime first = ColDates[0];
  Run([&] { QTest::mouseClick(frame->NextDateBtn, Qt::LeftButton); });
  EXPECT_EQ(ColDates[0], first + 7);
  Run([&] { QTest::mouseClick(frame->PrevDateBtn, Qt::LeftButton); });
  EXPECT_EQ(ColDates[0], first);
}

// Month starts of the periods fixture (a model written apart from the program) by start day.
std::map<int, std::vector<TDateTime>> FixtureMonthStarts() {
  std::map<int, std::vector<TDateTime>> s;
  QFile f(nktest::FixturePath(QStringLiteral("periods/month_starts.txt")));
  if (!f.open(QIODevice::ReadOnly)) return s;
  QTextStream in(&f);
  while (!in.atEnd()) {
    const QStringList l = in.readLine().trimmed().split(u' ');
    if (l.size() == 2) s[l[0].toInt()].push_back(ParseDate(l[1]));
  }
  return s;
}

TEST_F(BaseViewFrameTest, ColumnDatesAreConsecutiveFiscalMonthsForEveryStartDay) {
  const auto starts = FixtureMonthStarts();
  ASSERT_EQ(starts.size(), 31u);
  const auto next = [](const std::vector<TDateTime>& s, TDateTime d, int months) {
    const auto it = std::find(s.begin(), s.end(), d);
    if (it == s.end() || it + months >= s.end()) return TDateTime(-1);
    return *(it + months);
  };
  for (int day = 1; day <= 31; ++day)
    for (int firstMonth : {1, 2, 4}) {
      StartDayOfMonth = day;
      StartMonthOfYear = firstMonth;
      const std::vector<TDateTime>& s = starts.at(day);
      for (int unit = 1; unit <= 6; ++unit) {
        DispUnit = unit;
        ViewDate = D("2024/02/15");
        frame->DateChange();
        const std::string where = "day " + std::to_string(day) + " from month " + std::to_string(firstMonth) +
                                  " unit " + std::to_string(unit);
        if (unit == duWeekly) {
          EXPECT_EQ(ColDates[7] - ColDates[0], 7) << where;
          continue;
        }
        if (unit == duMonthly) {
          EXPECT_EQ(next(s, ColDates[0], 1), ColDates[std::size_t(ColSize)]) << where;
          EXPECT_LE(ColDates[0], ViewDate) << where;
          EXPECT_GT(ColDates[std::size_t(ColSize)], ViewDate) << where;
          continue;
        }
        const int step = unit == duYearly ? 1 : unit == duQuarter ? 3 : unit == duHalfYear ? 6 : 12;
        for (int k = 0; k < std::min(ColSize, 12); ++k)
          EXPECT_EQ(next(s, ColDates[std::size_t(k)], step), ColDates[std::size_t(k) + 1]) << where << " column " << k;
        if (unit == duYearly) {
          EXPECT_LE(ColDates[0], ViewDate) << where;
          EXPECT_GT(ColDates[12], ViewDate) << where;
        }
      }
    }
}

TEST_F(BaseViewFrameTest, GraphPositionsAndTipsUseTheColumnMonths) {
  StartDayOfMonth = 31;
  StartMonthOfYear = 1;
  frame->AccGraphMode = true;
  frame->AccGraphIndex = 0;
  frame->FrameInit();
  DispUnit = 4;
  frame->DispUnitChange();
  frame->AccGrid->SetLeftCol(2);
  const int w = ValueColWidth;
  // Quarter columns: the first column's months at its left, second and third thirds.
  EXPECT_EQ(frame->GraphPosToDate(0), ColDates[0]);
  EXPECT_EQ(frame->GraphPosToDate(w / 3 + 1), FiscalMonthAfter(ColDates[0], 1));
  EXPECT_EQ(frame->GraphPosToDate(w + 1), ColDates[1]);
  // The tip of a day in a month that starts on the 30th counts that month, not the one before.
  const TDateTime april30 = FiscalMonthAfter(ColDates[0], 4);
  EXPECT_TRUE(frame->GraphTipText(april30).startsWith(QStringLiteral("%1月").arg(QString::fromLatin1(
      nk::FormatDateTime(u"m", april30).toLatin1()))));
  EXPECT_EQ(FiscalMonthsBetween(ColDates[0], april30) + 1, 5);
}

TEST_F(BaseViewFrameTest, Screenshots) {
  frame->AccGraphMode = true;
  frame->AccGraphIndex = 0;
  frame->FrameInit();
  Run([] {});
  frame->grab().save(QStringLiteral("/tmp/i36/moneyview-day.png"));
  Run([&] {
    QTest::keyClick(frame->DispUnitCombo, Qt::Key_Down);
    QTest::keyClick(frame->DispUnitCombo, Qt::Key_Down);
  });
  frame->grab().save(QStringLiteral("/tmp/i36/moneyview-month.png"));
  Run([&] {
    for (int i = 0; i < 3; ++i) QTest::keyClick(frame->DispUnitCombo, Qt::Key_Down);
  });
  frame->grab().save(QStringLiteral("/tmp/i36/moneyview-year.png"));
  EXPECT_GT(AccGraphCarryMax(Currency::FromInt(1)), Currency());
}

}  // namespace
