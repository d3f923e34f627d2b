#pragma once
// The budget viewer frame over a small category tree (収入: 給与, 賞与; 支出: 食費 with 食材 and
// 外食, 住居費 ...; 計算カテゴリー: 収支) with monthly budgets and actual amounts, shown at
// 1100 x 520 with the tests' stand-ins for the register, the pop-up list and the matrix fill.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include "common/TestSupport.h"
#include "common/UserInput.h"
#include "controls/CompoEsControls.h"
#include "controls/TStringListEs.h"
#include "platform/Fonts.h"
#include "store/Common.h"
#include "store/FuncsDate.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"
#include "viewers/BudView.h"
#include "viewers/GridSlide.h"
#include "viewers/ViewerCalls.h"
#include "viewers/ViewerMatrices.h"

namespace {

TDateTime D(const char* text) { return ParseDate(QString::fromLatin1(text)); }

// Monthly budget and actual amount of a category (expenses stored negative).
struct Plan {
  const char* code;
  long long budget;
  long long actual;
};
constexpr Plan kPlans[] = {
    {"6A000001", 320000, 318500}, {"6A000002", 40000, 52000},  {"7A000001", -45000, -51230},
    {"7A000002", -18000, -12400}, {"7A000003", -85000, -85000}, {"7A000004", -12000, -15800},
    {"7A000005", -9000, -6120},   {"7A000006", -30000, -41000},
};

class BudViewFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    nk::InstallFontSubstitutions();
    TempDBPath = nktest::MakeScratchSubdir(QStringLiteral("work")) + u'/';
    StartMonthOfYear = 4;
    StartDayOfMonth = 1;
    MonthOfStartDay = QStringLiteral("Current");
    SystemStartDate = D("2023/04/01");
    ViewDate = D("2024/08/15");
    FontSize = 10;
    FldLength = 10;
    BaseNameSize = 12;
    BaseMTypeDecimals = 0;
    MinusColor = clRed;
    ViewLineMode = 3;
    BudActMode = 5;
    // The grid metrics of these settings, as the program sets them when it starts: not those
    // another test left behind.
    AccSTypeMode = 1;
    CalcGridMetrics();
    FrameType = ftViewer;
    ViewType = vtBud;
    SchemeColors.SchemeColor1 = 0xE0ECF0;
    SchemeColors.SchemeColor2 = 0xD8E4E8;
    SchemeColors.CheckButtonColor = 0xC08040;
    if (CategoryList == nullptr) CategoryList = new TStringListEs;
    CategoryList->KeyPos = 3;
    CategoryList->KeyLen = 8;
    QStringList rows;
    for (const char* r : {"-05H900000|アクチュアルデータ||5H", "-16H900000|収　入||6H", ".26A000001|給与||6A",
                          ".26A000002|賞与・副収入||6A", ".26N900000|新しいカテゴリー...||6N", "-17H900000|支　出||7H",
                          "-27F000001|食費||7F", ".37A000001|食材||7A", ".37A000002|外食||7A", ".27A000003|住居費||7A",
                          ".27A000004|水道光熱費||7A", ".27A000005|通信費||7A", ".27A000006|娯楽費||7A",
                          "-19H900000|計算カテゴリー||9H", ".29A600001|収支||9A|6H900000;7H900000",
                          ".29S600001|収入||9S", ".1MS911000|振替||MS"})
      rows << QString::fromUtf8(r).replace(u'|', u'\t');
    CategoryList->Assign(rows);
    nk::ResetViewerCalls();
    nk::ViewerServices().LastDataDate = [] { return D("2024/12/31"); };
    nk::ResetBudViewCalls();
    nk::BudViewServices().BaseViewDisp = [this](const TStringListEs& list, TDispUnit unit, int colSize,
                                                std::span<const TDateTime> dates) { Fill(list, unit, colSize, dates); };
    nk::BudViewServices().ReturnToViewer = [this] { log << QStringLiteral("return"); };
    nk::BudViewServices().OpenRegister = [this](const TObjRec& rec, bool budget) {
      registerUnit = rec.DispUnit;
      log << QStringLiteral("register %1 %2 %3 %4")
                 .arg(rec.Code.mid(2), budget ? QStringLiteral("budget") : QStringLiteral("actual"),
                      nk::DateToText(rec.Date1), nk::DateToText(rec.Date2));
    };
    nk::BudViewServices().ViewPopShow = [this](const TObjRec& rec, bool budget, const QRect& rect, int fontSize) {
      log << QStringLiteral("popup %1 %2").arg(rec.Code.mid(2), budget ? QStringLiteral("budget") : QStringLiteral("actual"));
      popRect = rect;
      popFontSize = fontSize;
    };
    frame = new TBudViewFrame;
    frame->resize(1100, 520);
    frame->show();
    // The program in front, as when the user works it (the hover follows the pointer only then).
    (void)QTest::qWaitForWindowActive(frame, nktest::kWindowWaitMs);
  }
  void TearDown() override {
    delete frame;
    nk::GridSlides() = {};
    nk::ResetBudViewCalls();
    nk::ViewerServices().LastDataDate = nullptr;
    nk::ResetViewerCalls();
  }

  // The matrices as BaseViewDisp would leave them: each category's monthly plan per fiscal month
  // of a column, sums on the heads, the whole range in column ColSize + 1.
  void Fill(const TStringListEs& list, TDispUnit unit, int colSize, std::span<const TDateTime> dates) {
    ++fills;
    const int months = unit == duYearly ? 1 : unit == duQuarter ? 3 : unit == duHalfYear ? 6 : 12;
    InitBudViewValues(colSize + 3, list.Count());
    InitCatViewValues(colSize + 3, list.Count());
    for (int r = 0; r < list.Count(); ++r) {
      const QString code = list[r].mid(2, 8);
      for (const Plan& p : kPlans) {
        const bool member = code == QLatin1String(p.code) || (code.mid(1) == QLatin1String("F000001") && QByteArray(p.code).startsWith("7A00000") && p.code[7] <= '2') ||
                            (code == QLatin1String("6H900000") && p.code[0] == '6') || (code == QLatin1String("7H900000") && p.code[0] == '7');
        if (!member) continue;
        for (int k = 1; k <= colSize; ++k) {
          if (dates[std::size_t(k)] <= SystemStartDate) continue;
          AddBudViewValue(r, k, Currency::FromInt(p.budget * months));
          AddBudViewValue(r, colSize + 1, Currency::FromInt(p.budget * months));
          if (dates[std::size_t(k - 1)] > D("2024/11/30")) continue;
          AddCatViewValue(r, k, Currency::FromInt(p.actual * months));
          AddCatViewValue(r, colSize + 1, Currency::FromInt(p.actual * months));
        }
      }
    }
  }

  // Runs Act inside the running event loop.
  void Run(const std::function<void()>& act) {
    QEventLoop loop;
    QTimer::singleShot(0, [&] {
      act();
      loop.quit();
    });
    loop.exec();
  }

  int RowOf(const char* code) const {
    for (int r = 1; r < frame->BudGrid->RowCount(); ++r)
      if (frame->GetRowData(r).mid(2, 8) == QLatin1String(code)) return r;
    return -1;
  }
  QPoint Cell(TGridEs* g, int col, int row) const { return g->CellRect(col, row).ToQRect().center(); }
  void Open(int unit) {
    frame->SetDispUnit(unit);
    frame->FrameInit();
    // The offscreen platform hands the activation to the wait box and does not give it back.
    QApplication::setActiveWindow(frame);
  }
  void Shot(const char* name) { frame->grab().save(QStringLiteral("/tmp/budview_%1.png").arg(QLatin1String(name))); }

  TBudViewFrame* frame = nullptr;
  QStringList log;
  QRect popRect;
  int popFontSize = 0;
  int registerUnit = -1;  // the unit of the last register opened
  int fills = 0;
};

}  // namespace
