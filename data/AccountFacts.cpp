#include "data/AccountFacts.h"

#include <unordered_map>

#include "data/CatalogueAccess.h"

namespace nk {

namespace {

struct Facts {
  QString mtype;      // GetAccMType
  bool cash = false;  // IsCashAcc
};

using FactTable = std::unordered_map<uint64_t, Facts>;

// The open pass's table; null outside a pass.
thread_local FactTable* gFacts = nullptr;

// A code of up to eight characters from U+0001..U+00FF as one number of its own (every account
// and category code is one); false for anything else, which is looked up afresh.
bool Pack(const QString& Code, uint64_t& Packed) {
  if (Code.size() > 8) return false;
  Packed = 0;
  for (qsizetype i = 0; i < Code.size(); ++i) {
    const char16_t c = Code[i].unicode();
    if (c == 0 || c > 0xFF) return false;
    Packed |= uint64_t(c) << (8 * i);
  }
  return true;
}

// The code's facts, worked out when first asked; null outside a pass or for an odd code.
const Facts* FactsOf(const QString& Code) {
  uint64_t packed = 0;
  if (!gFacts || !Pack(Code, packed)) return nullptr;
  const auto [it, fresh] = gFacts->try_emplace(packed);
  if (fresh) it->second = Facts{GetAccMType(Code), IsCashAcc(Code)};
  return &it->second;
}

}  // namespace

AccountFactsPass::AccountFactsPass() {
  if (gFacts) return;
  gFacts = new FactTable;
  owner_ = true;
}

AccountFactsPass::~AccountFactsPass() {
  if (!owner_) return;
  delete gFacts;
  gFacts = nullptr;
}

bool InAccountFactsPass() { return gFacts != nullptr; }

QString PassAccMType(const QString& Code) {
  const Facts* f = FactsOf(Code);
  return f ? f->mtype : GetAccMType(Code);
}

bool PassIsCashAcc(const QString& Code) {
  const Facts* f = FactsOf(Code);
  return f ? f->cash : IsCashAcc(Code);
}

}  // namespace nk
