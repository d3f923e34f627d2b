// A pass over the journal answers every account question from its table exactly as the
// catalogue does, for every code of the lists and for codes no list holds; outside a pass and
// after it the catalogue is asked again (a list changed between passes is seen).
#include <gtest/gtest.h>

#include "controls/TStringListEs.h"
#include "data/AccountFacts.h"
#include "data/Catalogue.h"
#include "data/CatalogueAccess.h"
#include "tests/data/CatalogueFixture.h"

namespace nktest {
namespace {

TEST(AccountFacts, PassAnswersAsTheCatalogueForEveryCode) {
  FillCatalogue();
  QStringList codes = {"", "00000000", "1A400003", "1S400003", "9X999999", "1A000001x", "ＡＢ"};
  for (TStringListEs* list : {AccountList, CategoryList})
    for (int i = 0; i < list->Count(); ++i) codes << nk::RowCode(list->Strings(i));
  {
    nk::AccountFactsPass pass;
    nk::AccountFactsPass inner;  // nested passes share the outer one's table
    for (int round = 0; round < 2; ++round)
      for (const QString& code : codes) {
        EXPECT_EQ(nk::PassAccMType(code), GetAccMType(code)) << code.toStdString();
        EXPECT_EQ(nk::PassIsCashAcc(code), IsCashAcc(code)) << code.toStdString();
      }
    EXPECT_TRUE(nk::InAccountFactsPass());
  }
  EXPECT_FALSE(nk::InAccountFactsPass());
  // After the pass a changed list is seen at once.
  const QString before = nk::PassAccMType("1A000001");
  CashAccStr = QStringLiteral("1A000002");
  EXPECT_FALSE(nk::PassIsCashAcc("1A000001"));
  EXPECT_TRUE(nk::PassIsCashAcc("1A000002"));
  EXPECT_EQ(before, GetAccMType("1A000001"));
}

}  // namespace
}  // namespace nktest
