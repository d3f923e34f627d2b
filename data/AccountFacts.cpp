#include "data/AccountFacts.h"

#include "data/CatalogueAccess.h"
#include "store/PackedCode.h"

namespace nk {

namespace {

struct FactsAccountFacts {
  QString mtype;      // GetAccMType
  bool cash = false;  // IsCashAcc
};

using FactTable = PackedCodeTable<FactsAccountFacts>;

// The open pass's table; null outside a pass.
thread_local FactTable* gFacts = nullptr;

// The code's facts, worked out when first asked; null outside a pass or for an odd code.
const FactsAccountFacts* FactsOf(const QString& Code) {
  uint64_t packed = 0;
  if (!gFacts || !PackCode(Code, packed)) return nullptr;
  return &gFacts->Find(packed, [&] { return FactsAccountFacts{GetAccMType(Code), IsCashAcc(Code)}; });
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
  const FactsAccountFacts* f = FactsOf(Code);
  return f ? f->mtype : GetAccMType(Code);
}

bool PassIsCashAcc(const QString& Code) {
  const FactsAccountFacts* f = FactsOf(Code);
  return f ? f->cash : IsCashAcc(Code);
}

}  // namespace nk
