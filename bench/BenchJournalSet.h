#pragma once
// The small data set the journal and register benchmarks share: a bank account and a wallet,
// salary and food, and a journal of a given number of lines over ten years.
#include <QDir>
#include <QString>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <tuple>

#include "controls/TStringListEs.h"
#include "data/Journal.h"
#include "platform/DateTime.h"
#include "store/Data.h"
#include "store/TypeDef.h"

namespace nkbench {

inline void MakeCatalogue() {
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

// Appends Lines journal lines spread evenly over 2015-2024, in key order (date, order within
// the day, line number); Fill(i, table) sets line i's fields other than the key.
template <typename FillLine>
inline void AppendSpreadLines(TActualTable& a, int Lines, FillLine Fill) {
  const TDateTime start = nk::EncodeDate(2015, 1, 1);
  const double days = nk::EncodeDate(2025, 1, 1) - start;
  QString lastDate;
  int order = 0;
  for (int i = 0; i < Lines; ++i) {
    const QString date = nk::DateToText(start + std::floor(days * i / Lines));
    order = date == lastDate ? order + 1 : 0;
    lastDate = date;
    a.Append();
    a.SetJKey(date + nk::FormatNumber(order, 4) + nk::FormatNumber(i + 1, 8) + "0000");
    Fill(i, a);
    a.Post();
  }
}

// A fresh data set whose journal holds Lines lines, spread evenly over 2015-2024; every
// AccountEvery-th line belongs to the wallet, the others to the bank account; every
// IncomeEvery-th line is salary, the others food. With TradeEvery above 0 every TradeEvery-th
// line is the line of a trade (its own number + "0000", with a record in the trade table).
inline std::unique_ptr<TDataForm> MakeJournal(const QString& Folder, int Lines, int AccountEvery, int TradeEvery = 0,
                                              int IncomeEvery = 7) {
  static int n = 0;
  TempDBPath = Folder + QString("/set%1/").arg(++n);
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
  AppendSpreadLines(a, Lines, [&](int i, TActualTable& t) {
    t.SetJAccNo(i % AccountEvery == 0 ? "1A000002" : "1A000001");
    const bool income = i % IncomeEvery == 0;
    t.SetJCatNo(income ? "6A000001" : "7A000001");
    const bool trade = TradeEvery > 0 && i % TradeEvery == 1;
    t.SetJActType(trade ? "0001000" : "0000000");
    t.SetJAValue(Currency::FromInt(income ? 2000 : -(i % 900) - 1));
  });
  a.Close();
  if (TradeEvery > 0) {
    TTradeTable& t = *form->TradeTable;
    t.Open(1);
    for (int i = 1; i < Lines; i += TradeEvery) {
      const QString date = nk::DateToText(start + std::floor(days * i / Lines));
      const QString number = nk::FormatNumber(i + 1, 8) + "0000";
      t.Append();
      t.SetRKey("110001" + date + number);
      t.SetRAccNo("1A000001");
      t.SetRActNo(number);
      t.SetRTrade(TRTypeToCode(ttBuy));
      t.SetRBCount(100);
      t.Post();
    }
    t.Close();
  }
  form->ViewerMake(false);
  return form;
}

}  // namespace nkbench
