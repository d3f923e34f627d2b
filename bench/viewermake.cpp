// Rebuild of the viewer table over 100,000 journal lines and 300 accounts and categories (a
// third of the accounts in dollars, a fifth of the lines transfers), and incremental posting of
// one line. A small timed program: prints the best of a few runs.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <random>

#include "controls/TStringListEs.h"
#include "data/Periods.h"
#include "store/Data.h"
#include "store/FuncsDate.h"
#include "store/TypeDef.h"

namespace {

TStringListEs* NewList(int pos, int len) {
  auto* l = new TStringListEs;
  l->KeyPos = pos;
  l->KeyLen = len;
  return l;
}

void MakeLists(QStringList& accounts, QStringList& categories) {
  BaseMTypeKey = QStringLiteral("JP");
  MTypeList = NewList(1, 2);
  MTypeList->Add(QStringLiteral("JP\t円\t￥\t0\tJPY"));
  MTypeList->Add(QStringLiteral("US\tドル\t$\t2\tUSD"));
  BrandList = NewList(1, 5);
  AccountList = NewList(3, 8);
  CategoryList = NewList(3, 8);
  AccountList->Add(QStringLiteral("-00H900000\troot\t\t0H"));
  for (int i = 1; i <= 150; ++i) {
    const QString code = QStringLiteral("1A0%1").arg(i, 5, 10, QChar(u'0'));
    AccountList->Add(QStringLiteral(".2%1\tacc\t\t12\t%2\t2019/01/01\t1000").arg(code, i % 3 == 0 ? "US" : "JP"));
    accounts << code;
  }
  CashAccStr = accounts.mid(0, 10).join(u';');
  CategoryList->Add(QStringLiteral("-05H900000\troot\t\t5H"));
  for (int i = 1; i <= 138; ++i) {
    const QString code = QStringLiteral("%1A0%2").arg(i % 2 ? '6' : '7').arg(i, 5, 10, QChar(u'0'));
    CategoryList->Add(QStringLiteral(".1%1\tcat\t\t%2A").arg(code, code.left(1)));
    categories << code;
  }
  for (const char* c : {"9S600001", "9S600002", "9S600003", "9S700001", "9S700002", "9S700003", "MS911000",
                        "MS912000", "MS921000", "MS922000", "MS911000", "MS922000"})
    CategoryList->Add(QStringLiteral(".1%1\tsys\t\t9S").arg(QLatin1String(c)));
  MRateCache.assign(2, {});
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  TempDBPath = dir.path() + "/";
  UserPath = dir.path() + "/user/";
  QDir().mkpath(UserPath + "Output");
  QStringList accounts, categories;
  MakeLists(accounts, categories);
  StartDayOfMonth = 25;
  StartMonthOfYear = 4;
  CurMonthStart = GetPeriodDate(duMonthly, 0, ParseDate("2026/12/10"));
  ViewerLimitDate = GetPeriodDate(duYearly, 3, CurMonthStart);

  DataForm = new TDataForm;
  DataForm->SetTableName(TempDBPath);
  for (auto* t : std::initializer_list<nk::TRecordTableBase*>{DataForm->ActualTable, DataForm->TradeTable,
                                                              DataForm->MRateTable, DataForm->BRateTable,
                                                              DataForm->ViewerTable})
    t->CreateTable();
  TMRateTable& m = *DataForm->MRateTable;
  m.Open(1);
  for (int y = 2019; y <= 2026; ++y) {
    m.Append();
    m.SetMKey(QStringLiteral("US%1/01/01").arg(y));
    m.SetMRate(100 + y - 2019);
    m.Post();
  }
  m.Close();

  const int kLines = 100000;
  std::mt19937 rng(7);
  TActualTable& a = *DataForm->ActualTable;
  a.Open(1);
  const TDateTime first = ParseDate("2019/01/01");
  for (int i = 0; i < kLines; ++i) {
    const QString date = FormatDateText(first + static_cast<int>(rng() % 2900));
    const QString acc = accounts[rng() % accounts.size()];
    const bool transfer = rng() % 5 == 0;
    QString cat = transfer ? accounts[rng() % accounts.size()] : categories[rng() % categories.size()];
    if (cat == acc) cat = categories[0];
    a.Append();
    a.SetJKey(date + QStringLiteral("%1%2").arg(i % 10000, 4, 10, QChar(u'0')).arg(i + 1, 8, 10, QChar(u'0')) + "0000");
    a.SetJAccNo(acc);
    a.SetJCatNo(cat);
    a.SetJActType(transfer && cat.startsWith(u'1') ? "0000200" : "0000000");
    a.SetJAValue(Currency::FromInt(static_cast<int64_t>(rng() % 100000) - 50000));
    a.Post();
  }
  a.Close();

  double best = 1e9;
  for (int run = 0; run < 3; ++run) {
    const auto t0 = std::chrono::steady_clock::now();
    DataForm->ViewerMake(false);
    best = std::min(best, Seconds(std::chrono::steady_clock::now() - t0));
  }
  DataForm->ViewerTable->Open(1);
  const int entries = DataForm->ViewerTable->RecordCount();
  TActData line;
  line.JDate = QStringLiteral("2020/05/10");
  line.AccNo = accounts[1];
  line.CatNo = categories[1];
  line.ActType = QStringLiteral("0000000");
  line.AValue = Currency::FromInt(-1234);
  const int kPosts = 1000;
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < kPosts; ++i) DataForm->ActualViewerUpdate(i % 2 ? emDel : emAdd, line);
  const double post = Seconds(std::chrono::steady_clock::now() - t0) / kPosts;
  DataForm->ViewerTable->Close();
  std::printf("ViewerMake: %d journal lines, %d accounts and categories, %d entries: best of 3 %.3f s\n", kLines,
              AccountList->Count() + CategoryList->Count(), entries, best);
  std::printf("ActualViewerUpdate of a line 6 years before today's month: %.1f us\n", post * 1e6);
  return 0;
}
