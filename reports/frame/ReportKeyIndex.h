#pragma once
// Which key lines a journal line can fall on, found without testing every key line.
//
// A key line ("code TAB name TAB members") holds the codes of its member accounts or categories
// in field 3, each eight characters, run together or separated by ";". The index maps every member code to the key
// lines that hold it, so a line is tested only against the keys that hold its account, its
// category or its account's unsettled cash. Keys whose amounts come from other sides of a line
// (the net-asset lines of class "0", the cash-flow codes "9S...") or whose members are no plain
// list of codes are "always" keys: every line is tested against them.
//
// For a well-formed member list (codes of eight ASCII characters) this gives the same keys as
// testing whether a code occurs anywhere in field 3: a code of the list's own kind can only occur
// at a code boundary.
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace nk::repo {

class ReportKeyIndex {
 public:
  explicit ReportKeyIndex(const QStringList& Keys);
  // The keys (indexes into Keys, ascending, each once) a line with these codes may fall on.
  // Out is cleared first.
  void Candidates(const QString& AccNo, const QString& CatNo, std::vector<int>& Out) const;
  // The keys holding Code as a member.
  const std::vector<int>& Holding(const QString& Code) const;
  // Whether Key is tested against every line.
  bool Always(int Key) const { return always_[size_t(Key)]; }

 private:
  QHash<QString, std::vector<int>> holding_;
  std::vector<int> alwaysKeys_;
  std::vector<bool> always_;
  mutable std::vector<unsigned> seen_;  // per key: the stamp of the last query that took it
  mutable unsigned stamp_ = 0;
};

// The member codes of a key line's field 3 as eight-character codes; false when the text is no
// list of plain eight-character codes (run together or separated by ";").
bool SplitMemberCodes(const QString& Members, QStringList& Codes);

}  // namespace nk::repo
