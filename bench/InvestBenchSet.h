#pragma once
// The investment benchmarks' data set: 200 brands (a fifth in dollars), two investment accounts,
// and trades stored through TradeWrite (purchases, partial sales, dividends, splits, margin sells
// with buy-backs, moves between the two accounts), and the lists that writing them changes, kept
// beside the tables in a folder that a later run reuses.
#include <QDir>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <random>
#include <vector>

#include "controls/ProgBar.h"
#include "controls/TStringListEs.h"
#include "data/CatalogueCodes.h"
#include "data/LineRecords.h"
#include "store/Data.h"
#include "store/FuncsDate.h"
#include "store/TypeDef.h"

namespace nkbench {

inline TStringListEs* NewList(int pos, int len) {
  auto* l = new TStringListEs;
  l->KeyPos = pos;
  l->KeyLen = len;
  return l;
}

inline void MakeLists(int brands) {
  BaseMTypeKey = QStringLiteral("JP");
  BaseMTypeDecimals = 0;
  MTypeList = NewList(1, 2);
  MTypeList->Add(QStringLiteral("JP\t日本円\t円\t0\tJPY"));
  MTypeList->Add(QStringLiteral("US\t米ドル\t$\t2\tUSD"));
  BrandList = NewList(1, 5);
  for (int i = 1; i <= brands; ++i)
    BrandList->Add(QStringLiteral("1%1\t銘柄%1\t%2\t0\t%3\t1\t0\t0")
                       .arg(i, 4, 10, QChar(u'0'))
                       .arg(1000 + i)
                       .arg(i % 5 == 0 ? "US" : "JP"));
  AccountList = NewList(3, 8);
  CategoryList = NewList(3, 8);
  AccountList->Add(QStringLiteral("-00H900000\tアカウントの残高\t\t0H"));
  AccountList->Add(QStringLiteral("-11H900000\t資産アカウント\t\t1H"));
  AccountList->Add(QStringLiteral("-21A000003\t証券\t\t13\tJP\t2019/01/01\t0"));
  AccountList->Add(QStringLiteral(".31A400003\t預り金\t00000\t14\t\t2019/01/01\t0"));
  AccountList->Add(QStringLiteral("-21A000010\t証券２\t\t13\tJP\t2019/01/01\t0"));
  AccountList->Add(QStringLiteral(".31A400010\t預り金\t00000\t14\t\t2019/01/01\t0"));
  AccountList->Add(QStringLiteral("-12H900000\t負債アカウント\t\t2H"));
  CategoryList->Add(QStringLiteral("-05H900000\tアクチュアルデータ\t\t5H"));
  CategoryList->Add(QStringLiteral("-16H900000\t収　入\t\t6H"));
  for (const char* c : {"6A910000", "6A920000", "6A990000"})
    CategoryList->Add(QStringLiteral(".2%1\t%1\t\t6A").arg(QLatin1String(c)));
  CategoryList->Add(QStringLiteral("-17H900000\t支　出\t\t7H"));
  for (const char* c : {"7A910000", "7A920000", "7A930000", "7A990000"})
    CategoryList->Add(QStringLiteral(".2%1\t%1\t\t7A").arg(QLatin1String(c)));
  CashAccStr = QStringLiteral("1A000003");
}

inline double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The lists that writing trades changes (brand-holding rows join the account list), kept beside
// the tables in a folder that is reused.
inline void KeepLists(const QString& folder, bool save) {
  for (auto [list, name] : {std::pair{AccountList, "AccountList.txt"}, std::pair{CategoryList, "CategoryList.txt"},
                            std::pair{BrandList, "BrandList.txt"}}) {
    QFile f(folder + name);
    if (save) {
      if (f.open(QIODevice::WriteOnly)) f.write(list->Text().toUtf8());
    } else if (f.open(QIODevice::ReadOnly)) {
      list->SetText(QString::fromUtf8(f.readAll()));
    }
  }
}

// Stores the rates, prices and trades of the benchmark into the data set's fresh tables.
inline void WriteTrades(int kBrands, int kTrades) {
  for (auto* t : std::initializer_list<nk::TRecordTableBase*>{
           DataForm->ActualTable, DataForm->BudgetTable, DataForm->NotesTable, DataForm->TradeTable,
           DataForm->MRateTable, DataForm->BRateTable, DataForm->ViewerTable})
    t->CreateTable();
  MRateCacheClear();
  BRateCacheClear();
  DataForm->PutMRate("US", "2019/01/01", 110);
  DataForm->PutMRate("US", "2023/01/01", 140);
  for (int i = 1; i <= kBrands; ++i) {
    const QString brand = QStringLiteral("1%1").arg(i, 4, 10, QChar(u'0'));
    DataForm->PutBRate(brand, "2019/01/01", 1000 + i);
    DataForm->PutBRate(brand, "2024/01/01", 1200 + i);
  }

  // Per brand and account: a purchase first, then a mix; quantities kept positive.
  std::mt19937 rng(11);
  std::vector<double> held(kBrands * 2, 0);
  std::vector<int> shortNo(kBrands, 0);
  std::vector<double> shortOpen(kBrands, 0);
  const TDateTime first = ParseDate("2019/01/02");
  const auto t0 = std::chrono::steady_clock::now();
  for (int n = 1; n <= kTrades; ++n) {
    // Every tenth trade is in the first brand (about 2,000 of 20,000), the trade dialog's case
    // of one position key with many trades; the rest spread over every brand.
    const int b = n % 10 == 0 ? 0 : static_cast<int>(rng() % kBrands);
    const int acc = static_cast<int>(rng() % 2);
    const QString brand = QStringLiteral("1%1").arg(b + 1, 4, 10, QChar(u'0'));
    TTradeData d;
    d.RDate = FormatDateText(first + (n * 2800) / kTrades);
    d.AccNo = acc ? QStringLiteral("1A400010") : QStringLiteral("1A400003");
    d.CatNo = QStringLiteral("00000000");
    d.Brand = brand;
    d.BBRate = 1000 + static_cast<double>(rng() % 500);
    double& h = held[b * 2 + acc];
    const int kind = static_cast<int>(rng() % 20);
    if (h < 100 || kind < 8) {
      d.TRType = ttBuy;
      d.BCount = 100 * (1 + rng() % 5);
      h += d.BCount;
    } else if (kind < 12) {
      d.TRType = ttSell;
      d.BCount = 100;
      h -= 100;
    } else if (kind < 14) {
      d.TRType = ttDiv;
      d.IValue = Currency::FromInt(1000);
      d.BValue = d.IValue;
    } else if (kind == 14) {
      d.TRType = ttSplit;
      d.BCount = h;
      h *= 2;
    } else if (kind < 17 && acc == 0) {
      d.TRType = ttMove;  // into the first account from the second
      d.CatNo = QStringLiteral("1A400010");
      double& other = held[b * 2 + 1];
      if (other < 100) continue;
      d.BCount = 100;
      other -= 100;
      h += 100;
    } else if (shortOpen[b] <= 0) {
      d.TRType = ttCreSell;
      d.AccNo = QStringLiteral("1A400003");
      d.BCount = 300;
      shortOpen[b] = 300;
      shortNo[b] = n;
    } else {
      d.TRType = ttBuyBack;
      d.AccNo = QStringLiteral("1A400003");
      d.BCount = 100;
      d.RActNo = QStringLiteral("%1").arg(shortNo[b], 8, 10, QChar(u'0')) + "0000";
      shortOpen[b] -= 100;
    }
    d.ICost1 = Currency::FromInt(100 + static_cast<int>(rng() % 400));
    bool accChanged = false;
    DataForm->TradeWrite(QStringLiteral("%1").arg(n, 8, 10, QChar(u'0')) + "0000", d, accChanged);
  }
  std::printf("%d trades of %d brands written in %.1f s\n", DataForm->TradeTable->Active() ? -1 : kTrades, kBrands,
              Seconds(std::chrono::steady_clock::now() - t0));
}

// The data set of the investment benchmarks, 200 brands and the trades of the command line's
// first argument (20000), in the folder its third argument names (made when missing) or else in
// Scratch: its lists made, the dates set, the data module made; the tables and lists found in
// the named folder are reused, else the trades are written (and the lists kept beside them when
// the folder is named). UserPath is Scratch's "user/". Returns whether kept tables were reused.
inline bool OpenInvestSet(int argc, char** argv, const QString& scratch) {
  const int brands = 200, trades = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20000;
  const QString kept = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
  const bool reuse = !kept.isEmpty() && QFile::exists(kept + "/Trade.BTF");
  if (!kept.isEmpty()) QDir().mkpath(kept);
  TempDBPath = (kept.isEmpty() ? scratch : kept) + "/";
  UserPath = scratch + "/user/";
  QDir().mkpath(UserPath + "Temp");
  MakeLists(brands);
  SystemStartDate = ParseDate("2019/01/01");
  CurMonthStart = ParseDate("2026/12/01");
  ViewerLimitDate = ParseDate("2030/01/01");
  StartDayOfMonth = 1;
  nk::SetProgBarWindowless(true);

  DataForm = new TDataForm;
  DataForm->SetTableName(TempDBPath);
  if (reuse) {
    KeepLists(TempDBPath, false);
  } else {
    WriteTrades(brands, trades);
    if (!kept.isEmpty()) KeepLists(TempDBPath, true);
  }
  return reuse;
}

}  // namespace nkbench
