/*
 * Puts the program's global settings, its catalogue lists and a scratch database into one known
 * state, so that tests can count on fixed figures. The constructor works in order: globals and
 * lists, caches sized from the lists, empty tables, one rate each for the dollar and the brand,
 * then lines and budgets, and last the viewer table made from them. Line and Budget append to
 * tables that their caller has already opened, and share one serial for their keys. The destructor
 * resets just DataForm; the other globals keep their values, and two data sets must not live at
 * the same time.
 */
#pragma once
// A small household data set for today's status: a wallet (the cash-flow account), a bank
// account, a dollar account, an investment account with a brand holding, a card and a loan;
// salary, seven expense categories (two levels under 食費) with budgets; lines in April and May
// 2024 and a status date of 2024/05/20. The viewer table is rebuilt from the lines.
#include <QString>
#include <QStringList>

#include "common/TabLists.h"
#include "common/TestSupport.h"
#include "controls/TStringListEs.h"
#include "data/CatalogueAccess.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/TypeDef.h"
#include "viewers/ViewerCalls.h"

namespace infotest {

inline TDateTime D(const char* text) { return ParseDate(QString::fromLatin1(text)); }

// pos and len say where a row's code stands, counted from 1: with 3 and 8, ".21A000001" has the
// code "1A000001".
inline void MakeList(TStringListEs*& list, int pos, int len, std::initializer_list<const char*> rows) {
  nktest::MakeTabList(list, pos, len, rows);
}

struct InfoDataSet {
  // Owned here and deleted by the destructor; the global DataForm points to the same object
  // meanwhile.
  TDataForm* form = nullptr;
  int serial = 0;

  InfoDataSet() {
    BaseMTypeKey = QStringLiteral("JP");
    BaseMTypeDecimals = 0;
    CashAccStr = QStringLiteral("1A000001");
    MinusColor = clRed;
    // Starting on day 1 in month 1 makes fiscal months and years equal calendar ones, so the month
    // of 2024/05/20 runs from 05/01 to 05/31, in step with CurMonthStart and CurYearStart below.
    StartDayOfMonth = 1;
    StartMonthOfYear = 1;
    StartDayOfWeek = 1;
    MonthOfStartDay = QStringLiteral("Current");
    SystemStartDate = D("2024/01/01");
    CurMonthStart = D("2024/05/01");
    CurYearStart = D("2024/01/01");
    ViewerLimitDate = D("2025/01/01");
    MakeList(MTypeList, 1, 2, {"JP|円|￥|0|JPY", "US|ドル|$|2|USD"});
    MakeList(BrandList, 1, 5, {"10001|トヨタ|7203|0|JP|1|0|0"});
    // The second character is the level, and a row belongs to the nearest row above it with a
    // lower level. So 1A400004 and 1A500004, both at level 3, lie under the investment account
    // 1A000004 at level 2. The holding names its brand by the code 10001 from BrandList.
    MakeList(AccountList, 3, 8, {
        "-00H900000|アカウントの残高||0H",
        "-11H900000|資産アカウント||1H",
        ".21A000001|お財布||11|JP|2024/01/01|80000",
        ".21A000002|みずほ普通||12|JP|2024/01/01|800000",
        ".21A000003|ドル預金||12|US|2024/01/01|1000",
        "-21A000004|証券||13|JP|2024/01/01|0",
        ".31A400004|預り金|00000|14||2024/01/01|0",
        ".31A500004|トヨタ|10001|15||2024/01/01|100",
        "-12H900000|負債アカウント||2H",
        ".22A000007|カード||21|JP|2024/01/01|-20000",
        ".22A000008|住宅ローン||22|JP|2024/01/01|-15000000",
    });
    MakeList(CategoryList, 3, 8, {
        "-05H900000|アクチュアルデータ||5H",
        "-16H900000|収　入||6H",
        ".26A000001|給与||6A",
        "-17H900000|支　出||7H",
        "-27F000001|食費||7F",
        ".37A000001|外食||7A",
        ".37A000002|食材||7A",
        ".27A000003|住居||7A",
        ".27A000004|水道光熱費||7A",
        ".27A000005|通信費||7A",
        ".27A000006|交際費||7A",
        ".27A000007|日用品||7A",
        "-19H900000|計算カテゴリー||9H",
        ".29S600001|収入||9S",
        ".29S600002|振替入||9S",
        ".29S700001|支出||9S",
        ".29S700002|振替出||9S",
        ".1MS911000|振替||MS",
        ".1MS912000|振替||MS",
        ".1MS921000|振替||MS",
    });
    GraphColors = {RGBColor(227, 120, 120), RGBColor(130, 172, 130), RGBColor(232, 232, 147),
                   RGBColor(138, 138, 192), RGBColor(220, 219, 219), RGBColor(170, 170, 170),
                   RGBColor(228, 182, 182), RGBColor(255, 192, 192)};
    // The caches hold one entry per catalogue row, so they are sized after the lists are filled.
    // Assigning empty entries also drops rates left by an earlier data set.
    MRateCache.assign(std::size_t(MTypeList->Count()), {});
    BRateCache.assign(std::size_t(BrandList->Count()), {});
    // The closing slash is needed because file names are appended directly to this path.
    TempDBPath = nktest::MakeScratchSubdir("work") + "/";
    form = new TDataForm;
    DataForm = form;
    form->SetTableName(TempDBPath);
    // The element type is spelled out because the tables are of different classes, and a plain
    // braced list could not deduce a common pointer type.
    for (auto* t : std::initializer_list<nk::TRecordTableBase*>{form->ActualTable, form->TradeTable, form->MRateTable,
                                                                form->BRateTable, form->ViewerTable, form->BudgetTable})
      t->CreateTable();
    form->MRateTable->Open(1);
    form->MRateTable->Append();
    // A rate key is the code followed directly by the date; for the brand below, "10001" and
    // "2024/01/01" give "100012024/01/01". Both rates date from SystemStartDate, so later days
    // have a rate to fall back on.
    form->MRateTable->SetMKey(QStringLiteral("US2024/01/01"));
    form->MRateTable->SetMRate(150.0);
    form->MRateTable->Post();
    form->MRateTable->Close();
    form->BRateTable->Open(1);
    form->BRateTable->Append();
    form->BRateTable->SetBKey(QStringLiteral("100012024/01/01"));
    form->BRateTable->SetBRate(3000.0);
    form->BRateTable->Post();
    form->BRateTable->Close();
    nk::ResetViewerCalls();
    WriteLines();
    // Must come after the lines are written and their tables closed. A test that adds lines later
    // has to make the viewer table again to see them there.
    form->ViewerMake(false);
  }
  ~InfoDataSet() {
    // Cleared before the delete so that the global never points to a freed form.
    DataForm = nullptr;
    delete form;
  }

  // Needs ActualTable open. The key is date, "0000", the serial in eight digits and "0000", so two
  // lines of the same day still get different keys: the first is "2024/04/25000000000010000".
  void Line(const char* date, const char* acc, const char* cat, long long amount, const char* type = "0000000") {
    TActualTable& a = *form->ActualTable;
    a.Append();
    a.SetJKey(QString::fromLatin1(date) + QStringLiteral("0000") + QStringLiteral("%1").arg(++serial, 8, 10, QLatin1Char('0')) +
              "0000");
    a.SetJAccNo(QString::fromLatin1(acc));
    a.SetJCatNo(QString::fromLatin1(cat));
    a.SetJActType(QString::fromLatin1(type));
    a.SetJAValue(Currency::FromInt(amount));
    a.Post();
  }

  void Budget(const char* month, const char* cat, int amount) {
    TBudgetTable& b = *form->BudgetTable;
    b.Append();
    // The serial goes on from the lines: after 15 of them the first budget gets 16 and the key
    // "2024/05000100000016".
    b.SetBKey(QString::fromLatin1(month) + QStringLiteral("0001") + QStringLiteral("%1").arg(++serial, 8, 10, QLatin1Char('0')));
    b.SetBCatNo(QString::fromLatin1(cat));
    b.SetBValue(Currency::FromInt(amount));
    b.Post();
  }

  void WriteLines() {
    form->ActualTable->Open(2);
    // April.
    Line("2024/04/25", "1A000002", "6A000001", 300000);
    Line("2024/04/10", "1A000001", "7A000002", -25000);
    Line("2024/04/27", "1A000002", "7A000003", -90000);
    // May.
    Line("2024/05/02", "1A000001", "7A000001", -12000);
    Line("2024/05/03", "1A000001", "7A000002", -38000);
    Line("2024/05/05", "1A000002", "7A000004", -14500);
    Line("2024/05/07", "2A000007", "7A000005", -8800);
    Line("2024/05/08", "2A000007", "7A000006", -15000);
    Line("2024/05/10", "1A000001", "7A000007", -3200);
    // A transfer is one line with type "0000100" and an account code in place of the category; the
    // negative amount leaves the first account for the second.
    Line("2024/05/12", "1A000002", "1A000001", -50000, "0000100");  // cash from the bank
    Line("2024/05/15", "1A000002", "7A000003", -90000);
    Line("2024/05/18", "1A000002", "2A000007", -20000, "0000100");  // card repayment
    Line("2024/05/19", "1A000001", "1A400004", -10000, "0000100");  // wallet to the deposit
    // Falls on the status date itself, the edge between what counts and what does not.
    Line("2024/05/20", "1A000002", "6A000001", 300000);
    // Up to 05/20 eating out comes to 12000, over the whole of May to 17000, so a test can tell
    // which end date was used.
    Line("2024/05/25", "1A000001", "7A000001", -5000);  // after the status date
    form->ActualTable->Close();
    form->BudgetTable->Open(1);
    // Budgets are negative like the expenses. By 05/20 three are exceeded: 7A000006 at 300%,
    // 7A000004 at about 120.8% and 7A000001 at 120%. 7A000002 stays below, 7A000005 meets its
    // budget exactly, and 7A000003 and 7A000007 have none.
    Budget("2024/05", "7A000001", -10000);
    Budget("2024/05", "7A000002", -40000);
    Budget("2024/05", "7A000004", -12000);
    Budget("2024/05", "7A000005", -8800);
    Budget("2024/05", "7A000006", -5000);
    form->BudgetTable->Close();
  }
};

}  // namespace infotest
