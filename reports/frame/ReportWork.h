#pragma once
// The working lists of one report call: the key lines as the request gives them and as the data
// step then rewrites them, the data step's second key list and the lines of the brand reports.
// PrepareRequest fills KeyList from the request's [KEYLIST]; the data step (MakeReportTable,
// MakeDiaryKeyList, MakeInvestList) rewrites the value; the report window keeps its own copy
// (TReportForm::Work), the file writers read the value they are handed, and the drill-down list
// reads the second key list of the call's value. Nothing of it is global.
#include <QStringList>

#include "controls/TStringListEs.h"

namespace nk::repo {

struct ReportWork {
  // Key lines "code TAB name TAB members" as requested; after the data step the report's lines
  // (a day per line for the diary, a group summary per line for the brand reports).
  QStringList KeyList;
  // The data step's second key list: the account totals' lines with their own-currency copies,
  // the cash flow's key lines as requested.
  QStringList KeyListCopy;
  // Lines of the brand reports (the realised list, key position 3, length 1).
  TStringListEs InvestList = BrandLines();

  static TStringListEs BrandLines() {
    TStringListEs list;
    list.KeyPos = 3;
    list.KeyLen = 1;
    return list;
  }
};

}  // namespace nk::repo
