// The actual-data list report reached from the register's report button, driven by a user's
// mouse and keys while it runs its modal loop: every line the register shows with its number,
// date, category, amounts, balance, memo and check mark; the title row's hover, in-place edit and
// splitters; paging; printing to PDF; screenshots (NK_SCREENSHOT_DIR).
#include <QLabel>

#include "platform/DrawGrid.h"
#include "reports/frame/EditLabelEs.h"
#include "reports/frame/EntryLineTexts.h"
#include "reports/frame/ReportLayout.h"
#include "reports/frame/ReportPanels.h"
#include "reports/views/Report41.h"
#include "tests/reports/views/ListReportFixture.h"

namespace nktest {
namespace {

using namespace nk::repo;

class Report41FormTest : public ListReportTest {
 protected:
  // The register's shown lines: the first row's key of every line but the new one.
  QStringList RegisterKeys() const {
    QStringList keys;
    for (int r = 1; r + 1 < frame_->Grid->RowCount(); r += 2)
      if (!IsZeroText(frame_->Grid->Cells(0, r))) keys << frame_->Grid->Cells(0, r);
    return keys;
  }
  static int EntryOf(const TReport41Form& f, const QString& date, const QString& amountText) {
    for (size_t k = 0; k < f.ValueList.size(); ++k) {
      QString mtype, text;
      GetInOutText(1, f.ActObjRecCode.mid(2, 8), f.ValueList[k], mtype, nullptr, text);
      if (f.ValueList[k].Data.JDate == date && text == amountText) return int(k);
    }
    return -1;
  }
};

TEST_F(Report41FormTest, TheRegistersButtonShowsEveryLineOfTheRegister) {
  StoreMarkedLines();
  Open();
  const QStringList keys = RegisterKeys();
  ASSERT_GE(keys.size(), 8);
  ScopedMessageResponder boxes;
  TReport41Form* form = nullptr;
  const bool ran = RunOnModal([&] { UserClick(frame_->ReportBtn); },
                              {[&](QWidget* w) {
                                 form = dynamic_cast<TReport41Form*>(w);
                                 ASSERT_NE(form, nullptr);
                                 EXPECT_EQ(form->windowTitle(), "アクチュアルデータ　報告書");
                                 EXPECT_EQ(form->TypeLabel->text(), frame_->ActualTypeLabel->text());
                                 EXPECT_EQ(form->ActObjRecCode, ".31A000001");
                                 EXPECT_EQ(form->PageCount, 1);
                                 ASSERT_EQ(int(form->ValueList.size()), keys.size());
                                 EXPECT_EQ(form->DetailGrid->RowCount(), 2 * keys.size());
                                 for (int k = 0; k < keys.size(); ++k) EXPECT_EQ(form->ValueList[k].Key, keys[k]);
                                 // The lines with their check marks and memos.
                                 const int marked = EntryOf(*form, "2024/05/09", "4,321");
                                 ASSERT_GE(marked, 0);
                                 const TListEntry& e = form->ValueList[size_t(marked)];
                                 EXPECT_EQ(ListCheckMark(e), u'3');
                                 EXPECT_EQ(ListMemoText(e), "駅前の八百屋");
                                 EXPECT_EQ(e.Data.Group, "家族");
                                 EXPECT_EQ(ListCategoryText(e), GetActCatText(e.Key, "7A000001", e.Data.ActType, ttNone, "", e.Data.AValue));
                                 EXPECT_FALSE(ListNumberText(e).isEmpty());
                                 Shot(form->ReportPagePanel, "list41_page.png");
                                 Shot(form, "list41_window.png");
                               },
                               [&](QWidget*) { UserClick(form->CloseBtn); }});
  EXPECT_TRUE(ran);
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'|').toStdString();
}

}  // namespace
}  // namespace nktest
