/*
 * Builds the realised investment list for a request and boils it down to one summary line per
 * requested key. MakeInvestList fills Work.InvestList first, then InvestKeySummary turns each key
 * line into its group key, finds the group's first line and walks the adjoining lines that share
 * that key. Lines before the period feed the carried-in figures, later ones the counts and the
 * gain. Lines of one group must therefore stand together, in date order.
 */
#include "reports/frame/InvestListStep.h"

#include <cstdlib>

#include "controls/TStringListEs.h"
#include "data/CatalogueCodes.h"
#include "data/RegisterRows.h"
#include "data/ReportKind.h"
#include "data/ReportRequest.h"
#include "invest/DataInvest.h"
#include "platform/CurrencyChecked.h"
#include "platform/WideSum.h"
#include "reports/frame/RData.h"
#include "reports/frame/TypeDef.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/FuncsScreen.h"
#include "store/OutsideAmountText.h"
#include "store/TypeDef.h"

namespace nk::repo {
namespace {

const QString kNoInvestData = QStringLiteral("対象データはありませんでした。");

QString NumberText(long double X) { return nk::QuantityText(static_cast<double>(X)); }
// Index formatted with Width digits, as a "0000" format gives it (-1 as "-0001").
QString IndexText(int Index, int Width) {
  const QString digits = QStringLiteral("%1").arg(std::abs(Index), Width, 10, QChar(u'0'));
  return Index < 0 ? u'-' + digits : digits;
}

}  // namespace

// By brand, a key starting with X whose brand stands at index 12 gives "X0012"; by account, index
// 12 gives "000012". An unloaded list is treated like a code that is not found, index -1.
QString InvestGroupKey(const QString& Line, int Order) {
  const QString key = GetTabField(Line, 1);
  if (Order == 1) {
    const int brand = BrandList != nullptr ? BrandList->IndexOfKey(key.mid(1, 5)) : -1;
    return key.left(1) + IndexText(brand, 4);
  }
  const int account = AccountList != nullptr ? AccountList->IndexOfKey(key) : -1;
  return IndexText(account, 6);
}

int InvestGroupStart(const TStringListEs& List, const QString& GroupKey) { return List.IndexOfKey(GroupKey); }

bool IsInvestSaleCode(const QString& Code) { return nk::invest::IsRealisedType(CodeToTRType(Code)); }

QStringList InvestKeySummary(const TStringListEs& List, const QString& Key, const QString& Name, int Order,
                             const QString& Date1) {
  QString carryCount = QStringLiteral("0"), carryAvg = QStringLiteral("0");
  nk::WideSum carryBook;  // whole: the list writes a book value past what an amount holds with all its digits
  nk::WideSum gain;       // exact over gains and losses, each read whole
  int trades = 0, sales = 0;
  const QString group = InvestGroupKey(Key, Order);
  const int start = InvestGroupStart(List, group);
  // A start of -1 ends the loop before its first pass, so an unknown group yields zeros and
  // MakeInvestList drops it.
  for (int i = start; i >= 0 && i < List.Count() && List.Key(i) == group; ++i) {
    const QString& line = List[i];
    if (line.size() < 2 || line[1] != u'3') continue;
    const QStringList f = line.split(u'\t');
    // The highest field read below is f[27], so a shorter line is skipped.
    if (f.size() < 28) continue;
    // Dates are compared as text, which needs the year first and fixed digits. Each earlier line
    // overwrites the carry, so the last one before Date1 wins; a line dated Date1 itself already
    // counts as a trade of the period.
    if (f[1] < Date1) {
      carryCount = f[7];
      carryBook = nk::OutsideWideText(f[26]);
      carryAvg = f[27];
      continue;
    }
    ++trades;
    if (!IsInvestSaleCode(f[2])) continue;
    ++sales;
    gain += nk::OutsideWideText(f[16]);
  }
  return {Key,
          Name,
          NumberText(ParseFloat(carryCount)),
          nk::WideFigureText(carryBook),
          NumberText(ParseFloat(carryAvg)),
          nk::WideFigureText(gain),
          QString::number(trades),
          QString::number(sales)};
}

bool TDataForm::MakeInvestList(const ReportCall& Request, ReportWork& Work) {
  return nk::repo::MakeInvestList(*this, Request, Work);
}

bool MakeInvestList(TDataForm& Form, const ReportCall& Request, ReportWork& Work) {
  TStringListEs& List = Work.InvestList;
  const int Order1 = Request.Order1;
  const TDateTime investDate = ParseDate(Request.Date2);
  Form.InvestTableMake(investDate, QString(), true);
  List.Clear();
  // Neither by account nor by brand: no list, and the user is told so below.
  if (Order1 == 0 || Order1 == 1)
    Form.Engine->InvestListMake(Order1 == 0 ? ikAccount : ikBrand, imRealDec, investDate, List, false, u'2',
                                Request.Kind == ReportKind::BrandGains);
  // This return leaves KeyList as requested, whereas the one further down leaves it empty.
  if (List.Count() == 0) {
    ShowInfoMessage(kNoInvestData);
    return false;
  }
  QStringList summary;
  summary.reserve(Work.KeyList.size());
  for (const QString& line : Work.KeyList) {
    const QStringList f = InvestKeySummary(List, GetTabField(line, 1), GetTabField(line, 2), Order1, Request.Date1);
    // Nothing carried in and no trade in the period: the group shows nothing.
    if (ParseFloat(f[2]) == 0 && ParseInt(f[6]) == 0) continue;
    summary << JoinStrings(f, QStringLiteral("\t"));
  }
  Work.KeyList = summary;
  if (Work.KeyList.isEmpty()) {
    ShowInfoMessage(kNoInvestData);
    return false;
  }
  return true;
}

}  // namespace nk::repo
