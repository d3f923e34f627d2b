#include "reports/frame/ReportKeyIndex.h"

#include <algorithm>

#include "store/Funcs.h"

namespace nk::repo {

namespace {
constexpr int kCodeLength = 8;

// Keys whose amounts a line gives through its account, category or unsettled cash.
bool MemberKeyed(const QString& Code) {
  if (Code.size() < 2) return false;
  const QChar cls = Code.at(0);
  if (cls == u'1' || cls == u'2' || cls == u'4' || cls == u'6' || cls == u'7') return true;
  return cls == u'9' && Code.at(1) != u'S';
}
}  // namespace

bool SplitMemberCodes(const QString& Members, QStringList& Codes) {
  Codes.clear();
  // The callers join member codes with ";" (the menu's lists) or run them together; a ";" is
  // never part of a code, so a list is cut at them first (cut into eight-character pieces
  // whatever its separators, a list of nine codes read as garbage codes and found no lines).
  for (QStringView part : QStringView(Members).split(u';', Qt::SkipEmptyParts)) {
    if (part.size() % kCodeLength != 0) {
      Codes.clear();
      return false;
    }
    for (QChar c : part)
      if (c.unicode() < 0x21 || c.unicode() >= 0x80) {
        Codes.clear();
        return false;
      }
    for (qsizetype i = 0; i < part.size(); i += kCodeLength) Codes << part.mid(i, kCodeLength).toString();
  }
  return true;
}

ReportKeyIndex::ReportKeyIndex(const QStringList& Keys) {
  always_.assign(size_t(Keys.size()), false);
  seen_.assign(size_t(Keys.size()), 0);
  QStringList codes;
  for (int k = 0; k < Keys.size(); ++k) {
    const QString& line = Keys.at(k);
    if (!MemberKeyed(GetTabField(line, 1)) || !SplitMemberCodes(GetTabField(line, 3), codes)) {
      always_[size_t(k)] = true;
      alwaysKeys_.push_back(k);
      continue;
    }
    for (const QString& c : codes) {
      std::vector<int>& keys = holding_[c];
      if (keys.empty() || keys.back() != k) keys.push_back(k);
    }
  }
}

const std::vector<int>& ReportKeyIndex::Holding(const QString& Code) const {
  static const std::vector<int> kNone;
  const auto it = holding_.constFind(Code);
  return it == holding_.cend() ? kNone : *it;
}

void ReportKeyIndex::Candidates(const QString& AccNo, const QString& CatNo, std::vector<int>& Out) const {
  Out.clear();
  if (++stamp_ == 0) {
    std::fill(seen_.begin(), seen_.end(), 0u);
    stamp_ = 1;
  }
  const auto take = [&](const std::vector<int>& keys) {
    for (int k : keys)
      if (seen_[size_t(k)] != stamp_) {
        seen_[size_t(k)] = stamp_;
        Out.push_back(k);
      }
  };
  take(alwaysKeys_);
  take(Holding(AccNo));
  take(Holding(CatNo));
  if (AccNo.size() > 1) {
    QString cash = AccNo;
    cash[1] = u'S';
    take(Holding(cash));
  }
  std::sort(Out.begin(), Out.end());
}

}  // namespace nk::repo
