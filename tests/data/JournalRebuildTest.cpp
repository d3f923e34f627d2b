// Renumbering the orders of the journal's dates.
#include <gtest/gtest.h>

#include "tests/data/JournalFixture.h"

namespace nktest {
namespace {

const QString kBank = QStringLiteral("1A000001");
const QString kFood = QStringLiteral("7A000001");

class JournalRebuildTest : public JournalTest {
 protected:
  // Rewrites the order of one stored line, leaving a gap or a jump.
  void SetOrder(const QString& actNo, const QString& order) {
    nk::OpenedTable open(*form_->ActualTable, 2);
    ASSERT_TRUE(form_->ActualExist(actNo));
    const QString key = form_->ActualTable->JKey();
    form_->ActualTable->Edit();
    form_->ActualTable->SetJKey(nk::KeyDate(key) + order + actNo);
    form_->ActualTable->Post();
  }
};

TEST_F(JournalRebuildTest, OrdersOfEachDateBecomeGaplessInTheirFormerOrder) {
  const QString a = Store(Line("2024/04/01", kBank, kFood, -1));
  const QString b = Store(Line("2024/04/01", kBank, kFood, -2));
  const QString c = Store(Line("2024/04/01", kBank, kFood, -3));
  const QString d = Store(Line("2024/04/02", kBank, kFood, -4));
  const QString e = Store(Line("2024/04/02", kBank, kFood, -5));
  SetOrder(a, "0003");
  SetOrder(b, "0007");
  SetOrder(c, "0009");
  SetOrder(d, "0002");  // 2024/04/02: e "0001", d "0002"
  ScopedMessageResponder r;
  form_->ActualReorder();
  EXPECT_EQ(Keys(), (QStringList{"2024/04/010000" + a, "2024/04/010001" + b, "2024/04/010002" + c,
                                 "2024/04/020000" + e, "2024/04/020001" + d}));
  EXPECT_TRUE(r.Texts().isEmpty());
  EXPECT_FALSE(WorkList.isEmpty());

  form_->ActualReorder();  // already gapless: nothing to rewrite
  EXPECT_TRUE(WorkList.isEmpty());
}

}  // namespace
}  // namespace nktest
