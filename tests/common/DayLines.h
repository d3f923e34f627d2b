#pragma once
// Lines of another entry written straight into the journal to fill a day: the day's room runs
// out by its count of lines and by the order of its last line, which the tests set apart.
#include <QString>
#include <QStringList>

#include <vector>

#include "data/Journal.h"
#include "platform/Currency.h"
#include "store/Data.h"

namespace nktest {

// Lines at the orders From..To of Date, one each, numbered MainNo + "0001".. (MainNo must be free),
// posting -1 from Acc to Cat; the viewer totals are left as they are.
inline void PlaceDayLines(TDataForm& Data, const QString& Date, int From, int To,
                          const QString& MainNo = QStringLiteral("00000090"),
                          const QString& Acc = QStringLiteral("1A000001"),
                          const QString& Cat = QStringLiteral("7A000001")) {
  TActualTable& a = *Data.ActualTable;
  nk::OpenedTable open(a, 2);
  for (int order = From, sub = 1; order <= To; ++order, ++sub) {
    a.Append();
    a.SetJKey(Date + nk::FormatNumber(order, 4) + MainNo + nk::FormatNumber(sub, 4));
    a.SetJAccNo(Acc);
    a.SetJCatNo(Cat);
    a.SetJActType(QStringLiteral("0000000"));
    a.SetJPayDate(QString());
    a.SetJNotNo(QString());
    a.SetJGrpNo(QString());
    a.SetJAValue(Currency::FromInt(-1));
    a.SetJCValue(Currency());
    a.Post();
  }
}

// Moves line ActNo to Order of its day.
inline void PlaceLineAt(TDataForm& Data, const QString& ActNo, int Order) {
  TActualTable& a = *Data.ActualTable;
  nk::OpenedTable open(a, 2);
  if (!Data.ActualExist(ActNo)) return;
  const QString key = a.JKey();
  a.Edit();
  a.SetJKey(key.left(10) + nk::FormatNumber(Order, 4) + ActNo);
  a.Post();
}

// The numbers of the lines of Date in their order.
inline QStringList DayNumbers(TDataForm& Data, const QString& Date) {
  QStringList numbers;
  TActualTable& a = *Data.ActualTable;
  nk::OpenedTable open(a, 1);
  for (a.Find(Date); !a.Eof() && nk::KeyDate(a.JKey()) == Date; a.Next()) numbers << nk::KeyActNo(a.JKey());
  return numbers;
}

// The orders of the lines of Date in their order, as numbers.
inline std::vector<int> DayOrders(TDataForm& Data, const QString& Date) {
  std::vector<int> orders;
  TActualTable& a = *Data.ActualTable;
  nk::OpenedTable open(a, 1);
  for (a.Find(Date); !a.Eof() && nk::KeyDate(a.JKey()) == Date; a.Next()) orders.push_back(nk::KeyOrder(a.JKey()).toInt());
  return orders;
}

}  // namespace nktest
