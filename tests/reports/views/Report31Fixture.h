#pragma once
// A budget viewer's report request as the main program writes it: a household's category tree
// with budgets and actual amounts for the fiscal year April 2024 to March 2025, handed over by
// the viewer's own routines (the rows through BudgetViewerReportRows and WriteRepoDataFile,
// [BUDGET] through WriteIniList), and the viewer's settings in the data set's settings file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <array>

#include "reports/frame/ReportCall.h"
#include "common/TestSupport.h"
#include "controls/TStringListEs.h"
#include "data/ReportRequest.h"
#include "platform/Currency.h"
#include "platform/DateTime.h"
#include "platform/Fonts.h"
#include "platform/IniFile.h"
#include "reports/frame/TypeDef.h"
#include "reports/views/Report31Data.h"
#include "store/Common.h"
#include "store/CommonIni.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/TypeDef.h"
#include "viewers/BudView.h"
#include "viewers/ViewerMatrices.h"

namespace nktest {

// Rows of the budget viewer's tree; the rows' positions below.
enum BudRow { rRoot, rIncome, rSalary, rBonus, rExpense, rFood, rEatOut, rGrocery, rHousing, rUtility, rPhone };

inline QStringList BudTreeRows() {
  return {QStringLiteral("-05H900000\t予算データ"),   QStringLiteral("-16H900000\t収入"),
          QStringLiteral(".26A000001\t給与"),         QStringLiteral(".26A000002\t賞与"),
          QStringLiteral("-17H900000\t支出"),         QStringLiteral("-27A000001\t食費"),
          QStringLiteral(".37A000011\t外食"),         QStringLiteral(".37A000012\t食料品"),
          QStringLiteral(".27A000002\t住居費"),       QStringLiteral(".27A000003\t水道光熱費"),
          QStringLiteral(".27A000004\t通信費")};
}

class Report31Test : public ::testing::Test {
 protected:
  nk::repo::ReportCall request_;  // the request the test shapes and hands on
 protected:
  static constexpr int kMonths = 12;

  void SetUp() override {
    nk::InstallFontSubstitutions();
    nk::repo::StartReportLibrary();
    nk::SetUserPaths();
    QDir().mkpath(TempDBPath);
    QDir().mkpath(UserPath + QStringLiteral("Temp"));
    QFile::remove(nk::WorkSettingsFile());
    ASSERT_TRUE(CreateUnicodeFile(nk::WorkSettingsFile()));
    StartMonthOfYear = 4;
    StartDayOfMonth = 1;
    SystemStartDate = nk::EncodeDate(2024, 5, 1);  // April lies before the data start
    BaseMTypeDecimals = 0;
    MinusColor = clRed;
    AccSTypeMode = 0;
    request_.SetTitle(QStringLiteral("予算ビュアー　報告書"));  // as the library sets it for this request
    FontSize = 10;     // the data set's body font and widths, whatever an earlier test left
    FldLength = 10;
    BaseNameSize = 8;
    budList.KeyPos = 3;
    budList.KeyLen = 8;
    budList.Assign(BudTreeRows());
    for (int m = 0; m <= kMonths; ++m) dateL[size_t(m)] = nk::EncodeDate(2024 + (3 + m) / 12, (3 + m) % 12 + 1, 1);
    InitCatViewValues(kMonths + 3, budList.Count());
    InitBudViewValues(kMonths + 2, budList.Count());
  }

  // Budget and actual amount of a row in month m (1 = April); expenses as the viewer keeps them
  // (negative). The totals follow.
  void Put(int row, int m, int64_t budget, int64_t actual) {
    AddBudViewValue(row, m, Currency::FromInt(budget));
    AddCatViewValue(row, m, Currency::FromInt(actual));
    AddBudViewValue(row, kMonths + 1, Currency::FromInt(budget));
    AddCatViewValue(row, kMonths + 1, Currency::FromInt(actual));
  }
  // A year of typical amounts: salary, food, rent and so on; the summary rows hold their sums.
  void FillYear() {
    InitCatViewValues(kMonths + 3, budList.Count());
    InitBudViewValues(kMonths + 2, budList.Count());
    for (int m = 1; m <= kMonths; ++m) {
      const int64_t bonus = (m == 3 || m == 9) ? 450000 : 0;
      Put(rSalary, m, 320000, m <= 8 ? 318500 : 0);
      Put(rBonus, m, bonus, m <= 8 ? bonus * 9 / 10 : 0);
      Put(rEatOut, m, -15000, m <= 8 ? -12000 - m * 1000 : 0);
      Put(rGrocery, m, -45000, m <= 8 ? -43210 : 0);
      Put(rHousing, m, -98000, m <= 8 ? -98000 : 0);
      Put(rUtility, m, 0, m <= 8 ? -21000 : 0);
      Put(rPhone, m, -8000, m <= 8 ? -7800 : 0);
    }
    for (int c = 1; c <= kMonths + 1; ++c) {
      auto sum = [&](std::initializer_list<int> rows, int target) {
        nk::WideSum b, a;
        for (int r : rows) {
          b += GetBudViewValue(r, c);
          a += GetCatViewValue(r, c);
        }
        AddBudViewValue(target, c, b.Within());
        AddCatViewValue(target, c, a.Within());
      };
      sum({rEatOut, rGrocery}, rFood);
      sum({rSalary, rBonus}, rIncome);
      sum({rFood, rHousing, rUtility, rPhone}, rExpense);
    }
  }

  // Writes the request, the rows file and the viewer's settings as the budget viewer does (keys
  // in its order; the data start as AddCommonReportKeys adds it).
  void WriteRequest(int dispUnit = 3, int budActMode = 5, int gridSOpened = 0, int viewLineMode = 2) {
    nk::ReportRequest r;
    r.reportName = QStringLiteral("予算ビュアー　報告書");
    r.keys = {{QStringLiteral("REPORTDATE1"), FormatDateText(dateL[0])},
              {QStringLiteral("REPORTDATE2"), FormatDateText(dateL[kMonths])},
              {QStringLiteral("DispUnit"), QString::number(dispUnit)},
              {QStringLiteral("ColSize"), QString::number(kMonths)},
              {QStringLiteral("ColSizeS"), QStringLiteral("3")},
              {QStringLiteral("SystemStartDate"), FormatDateText(SystemStartDate)},
              {QStringLiteral("OperationMode"), QStringLiteral("0")},
              {QStringLiteral("Bounds"), QStringLiteral("100,80,1200,800")}};
    r.flushLists = false;
    r.addSections = [this](const QString& file) {
      return WriteIniList(file, QStringLiteral("BUDGET"), budList, 0);
    };
    r.rows = nk::BudgetViewerReportRows(budList, dateL, kMonths);
    // As the request call does: the request file, then the caller's sections into it.
    ASSERT_TRUE(nk::WriteReportFile(nk::ReportRequestPath(), r));
    ASSERT_TRUE(r.addSections(nk::ReportRequestPath()));
    ASSERT_TRUE(nk::WriteRepoDataFile(nk::RepoDataPath(), r));
    const QString s = nk::WorkSettingsFile();
    IniWriteInteger(s, QStringLiteral("SYSTEM"), QStringLiteral("BudActMode"), budActMode);
    IniWriteInteger(s, QStringLiteral("SYSTEM"), QStringLiteral("GridSOpened"), gridSOpened);
    IniWriteInteger(s, QStringLiteral("SYSTEM"), QStringLiteral("ViewLineMode"), viewLineMode);
  }

  bool Read(nk::repo::TBudReportData& data, QString& error) {
    return nk::repo::ReadBudReportData(nk::MemIniFile(nk::ReportRequestPath()), nk::WorkSettingsFile(), nk::RepoDataPath(), data, error);
  }

  TStringListEs budList;
  std::array<TDateTime, kMonths + 1> dateL{};
};

}  // namespace nktest
