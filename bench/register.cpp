// Register: opening one account's register of 20,000 lines over ten years, storing an edited
// amount with its running-total update, and one page of scrolling with its repaint. The progress
// window is windowless, so the read's own work is measured.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QScrollBar>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

#include "controls/FileGrid.h"
#include "controls/ProgBar.h"
#include "controls/TStringListEs.h"
#include "data/Journal.h"
#include "data/LineRecords.h"
#include "data/RegisterRows.h"
#include "entry/Actual.h"
#include "entry/ActualCalls.h"
#include "platform/DateTime.h"
#include "store/Data.h"
#include "store/TypeDef.h"

namespace {

QString gFolder;

void MakeCatalogue() {
  for (auto [list, pos, len] : {std::tuple{&AccountList, 3, 8}, std::tuple{&CategoryList, 3, 8},
                                std::tuple{&MTypeList, 1, 2}, std::tuple{&BrandList, 1, 5}}) {
    if (!*list) *list = new TStringListEs;
    (*list)->Clear();
    (*list)->KeyPos = pos;
    (*list)->KeyLen = len;
  }
  BaseMTypeKey = "JP";
  AccountList->Assign({"-00H900000\t口座\t\t0H", "-11H900000\t資産\t\t1H",
                       ".21A000001\t普通預金\t\t12\tJP\t2014/01/01\t100000",
                       ".21A000002\t財布\t\t11\tJP\t2014/01/01\t0"});
  CategoryList->Assign({"-16H900000\t収入\t\t6H", ".26A000001\t給与\t\t6A", "-17H900000\t支出\t\t7H",
                        ".27A000001\t食費\t\t7A", "+19H900000\t計算カテゴリー\t\t9H",
                        "+29S600000\tキャッシュフロー:入金\t\t9S", ".39S600001\t収入による入金\t\t9S",
                        ".39S600002\t資金移動による入金\t\t9S", "+29S700000\tキャッシュフロー:出金\t\t9S",
                        ".39S700001\t支出による出金\t\t9S", ".39S700002\t資金移動による出金\t\t9S"});
  MTypeList->Assign({"JP\t日本円\t円\t0\tJPY"});
  SystemStartDate = nk::EncodeDate(2014, 1, 1);
  CurMonthStart = nk::EncodeDate(2024, 12, 1);
  ViewerLimitDate = nk::EncodeDate(2026, 1, 1);
  StartDayOfMonth = 1;
}

// A fresh data set whose journal holds Lines lines, spread evenly over 2015-2024; every fifth
// line belongs to the wallet, the others to the bank account.
std::unique_ptr<TDataForm> MakeJournal(int Lines, int AccountEvery) {
  static int n = 0;
  TempDBPath = gFolder + QString("/set%1/").arg(++n);
  QDir().mkpath(TempDBPath);
  auto form = std::make_unique<TDataForm>();
  DataForm = form.get();
  for (nk::TRecordTableBase* t : std::initializer_list<nk::TRecordTableBase*>{
           form->ActualTable, form->BudgetTable, form->NotesTable, form->TradeTable, form->ViewerTable,
           form->MRateTable, form->BRateTable})
    t->CreateTable();
  const TDateTime start = nk::EncodeDate(2015, 1, 1);
  const double days = nk::EncodeDate(2025, 1, 1) - start;
  TActualTable& a = *form->ActualTable;
  a.Open(1);
  QString lastDate;
  int order = 0;
  for (int i = 0; i < Lines; ++i) {
    const QString date = nk::DateToText(start + std::floor(days * i / Lines));
    order = date == lastDate ? order + 1 : 0;
    lastDate = date;
    a.Append();
    a.SetJKey(date + nk::FormatNumber(order, 4) + nk::FormatNumber(i + 1, 8) + "0000");
    a.SetJAccNo(i % AccountEvery == 0 ? "1A000002" : "1A000001");
    a.SetJCatNo(i % 7 == 0 ? "6A000001" : "7A000001");
    a.SetJActType("0000000");
    a.SetJAValue(Currency::FromInt(i % 7 == 0 ? 2000 : -(i % 900) - 1));
    a.Post();
  }
  a.Close();
  form->ViewerMake(false);
  return form;
}

struct OpenRegister {
  std::unique_ptr<TDataForm> form;
  std::unique_ptr<TActualFrame> frame;
};

OpenRegister Open() {
  MakeCatalogue();
  CharWidth = 7;
  CharHeight = 13;
  RowHeight = 18;
  RegisterRowHeight = 18;
  FontSize = 9;
  FldLength = 10;
  nk::ActualServices().FrameTypeChange = [](TFrameType ft, TViewType) { FrameType = ft; };
  OpenRegister r;
  r.form = MakeJournal(25000, 5);  // 20,000 lines of the bank account
  r.frame = std::make_unique<TActualFrame>();
  r.frame->resize(900, 700);
  r.frame->show();
  return r;
}

const TObjRec kBank{".21A000001", nk::EncodeDate(2015, 1, 1), nk::EncodeDate(2025, 1, 1), "1A000001"};

void BM_FrameShow20000(benchmark::State& state) {
  OpenRegister r = Open();
  for (auto _ : state) r.frame->FrameShow(kBank, QString(), QString());
  state.counters["rows"] = r.frame->Grid->RowCount();
  r.frame.reset();
  DataForm = nullptr;
}
BENCHMARK(BM_FrameShow20000)->Unit(benchmark::kMillisecond)->Iterations(5);

// A middle line's amount changed, its total updated, and the line stored by moving to the next.
void BM_StoreEditedAmount(benchmark::State& state) {
  OpenRegister r = Open();
  TActualFrame& f = *r.frame;
  f.FrameShow(kBank, QString(), QString());
  int i = 0;
  for (auto _ : state) {
    const int row = 2 * (10000 + (i % 50)) + 1;
    f.SelectLine(row, false);
    f.Grid->SetCells(4, row, nk::CurrencyPairText(Currency::FromInt(-100 - (i++ % 97)), Currency()));
    f.ActLineModified = true;
    f.GridCarryCalc(row);
    f.SelectLine(row + 2, false);
  }
  r.frame.reset();
  DataForm = nullptr;
}
BENCHMARK(BM_StoreEditedAmount)->Unit(benchmark::kMillisecond)->Iterations(100);

// One page down (or back up) through the scroll bar, painted at once.
void BM_PageScrollRepaint(benchmark::State& state) {
  OpenRegister r = Open();
  TActualFrame& f = *r.frame;
  f.FrameShow(kBank, QString(), QString());
  f.Bar->setValue(5000);
  bool down = true;
  for (auto _ : state) {
    f.Bar->setValue(f.Bar->value() + (down ? 1 : -1) * f.Bar->pageStep());
    down = !down;
    f.Grid->viewport()->repaint();
  }
  r.frame.reset();
  DataForm = nullptr;
}
BENCHMARK(BM_PageScrollRepaint)->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir scratch;
  gFolder = scratch.path();
  setenv("NK_USER_PATH", scratch.path().toLocal8Bit().constData(), 1);
  if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("NK_NO_MODAL", "1", 1);  // a message box must never stop a measurement
  QApplication app(argc, argv);
  UserPath = gFolder + "/";
  nk::SetProgBarWindowless(true);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
