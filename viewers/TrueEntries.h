#pragma once
// The true value of an entry of the viewer table. The file holds one amount per entry, so an
// entry whose sum lies beyond the amount range is stored at the range's end, and stays there
// under later postings until the table is rebuilt. Read through TrueEntries, such an entry is
// summed again from what it stands for (the journal lines and opening balances of its day or
// fiscal month; for a carry, the month entries before it), so that a figure worked from it is
// exact; every other entry is the amount stored.
#include <QHash>
#include <QString>

#include <map>
#include <optional>
#include <utility>

#include "platform/Currency.h"
#include "platform/DateTime.h"
#include "platform/WideSum.h"
#include "viewers/ViewSum.h"

class TDataForm;

namespace nk::viewer {

class TrueEntries {
 public:
  explicit TrueEntries(TDataForm& Form) : form_(Form) {}
  // The entry of Kind ('0' day, '1' fiscal month, 'A' carry into a fiscal month) dated Date
  // (the month's first day for '1' and 'A') for Code, stored as Stored. A carry is summed from
  // the viewer table's month entries: the caller walking the table finds its cursor moved.
  TViewSum Of(char Kind, TDateTime Date, const QString& Code, Currency Stored);

 private:
  // The exact sums per code of the journal lines dated from From to before To, and of the
  // opening balances of the accounts starting then, as the table's entries post them; not
  // known when the journal cannot be read.
  struct Sums {
    QHash<QString, WideSum> byCode;
    bool known = false;
  };
  const Sums& SumsOf(TDateTime From, TDateTime To);
  TViewSum SumOf(TDateTime From, TDateTime To, const QString& Code, Currency Stored);
  TViewSum Carry(TDateTime Month, const QString& Code, Currency Stored);
  // The fiscal month of the journal's first line (0 when it has none); false when the journal
  // cannot be read.
  bool FirstLineMonth(TDateTime& Month);

  std::optional<TDateTime> firstLineMonth_;

  TDataForm& form_;
  std::map<std::pair<TDateTime, TDateTime>, Sums> sums_;  // by (From, To)
};

}  // namespace nk::viewer
