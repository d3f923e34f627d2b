// The brand list: check marks as hidden flags, the placeholder of an empty list, deleted brands'
// prices kept until the list is stored, a unit change stored with its rescaled prices, storing
// before a price command, the commands enabled per row and the redraw on close.
#include <gtest/gtest.h>

#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "controls/CompoEsControls.h"
#include "controls/EditEs.h"
#include "controls/EditGrid.h"
#include "controls/FileGrid.h"
#include "controls/ShutGrid.h"
#include "controls/TStringListEs.h"
#include "invest/Brand.h"
#include "invest/BrandSet.h"
#include "invest/Rate.h"
#include "invest/RateUpdate.h"
#include "platform/Fonts.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "tests/common/UserInput.h"
#include "tests/invest/InvestDialogFixture.h"

namespace {

using nktest::Click;
using nktest::WhenShown;

// The catalogue's brands in list order: 10001 トヨタ (held by an account), 20001 ファンド
// (hidden), 30001 債券Ｘ, 40001 金, 20002 日本株ファンド (a fund quoted per 10,000 units).
class BrandSetTest : public nktest::InvestDialogTest {
 protected:
  void SetUp() override {
    InvestDialogTest::SetUp();
    DataForm->BaseBrandWrite();
    DataForm->PutBRate("40001", "2024/01/05", 9000);
    DataForm->PutBRate("20002", "2024/01/05", 12000);
    nk::InvestServices().RateReshow = [this] { ++reshows; };
    nk::InvestServices().AccGridRepaint = [this] { ++repaints; };
  }
  static QStringList Keys() {
    QStringList keys;
    for (const QString& row : BrandList->Lines()) keys << row.left(5);
    return keys;
  }
  static QStringList CopyKeys(const QStringList& lines) {
    QStringList keys;
    for (const QString& line : lines) keys << nk::BrandSetKey(line);
    return keys;
  }
  static QPoint CellCenter(TBrandSetForm& f, int row) {
    return f.ListFrame->Grid->CellRect(0, row).ToQRect().center();
  }
  static void ClickRow(TBrandSetForm& f, int row) {
    QTest::mouseClick(f.ListFrame->Grid->viewport(), Qt::LeftButton, {}, CellCenter(f, row));
  }
  // A click on the row's check box.
  static void ClickMark(TBrandSetForm& f, int row) {
    const QRect cell = f.ListFrame->Grid->CellRect(0, row).ToQRect();
    QTest::mouseClick(f.ListFrame->Grid->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 8, cell.center().y()));
  }
  // Opens the pop-up menu over a row by the right button, as the user does.
  static void PopupAt(TBrandSetForm& f, int row) {
    QWidget* vp = f.ListFrame->Grid->viewport();
    const QPoint at = CellCenter(f, row);
    QTest::mousePress(vp, Qt::RightButton, {}, at);
    QTest::mouseRelease(vp, Qt::RightButton, {}, at);
    QContextMenuEvent ev(QContextMenuEvent::Mouse, at, vp->mapToGlobal(at));
    QApplication::sendEvent(vp, &ev);
  }
  // Confirms the brand dialog the list opens next.
  static void ConfirmBrandDialog() {
    WhenShown<TBrandForm>([](TBrandForm& b) { Click(b.OKBtn); });
  }
  static void AddBrandNamed(TBrandSetForm& f, const QString& name) {
    WhenShown<TBrandForm>([name](TBrandForm& b) {
      nktest::TypeText(b.NameEdit, name);
      Click(b.OKBtn);
    });
    Click(f.AddBtn);
  }
  int reshows = 0;
  int repaints = 0;
};

TEST(BrandSetRules, HasBrandsAndTheCommandsPerLine) {
  const QStringList brands{nk::BrandSetLine("10001\t株式　:　A\t\t()\t-1\tJP\t0\t0"),
                           nk::BrandSetLine("10002\t株式　:　B\t\t()\t-1\tJP\t0\t0"),
                           nk::BrandSetLine("10003\t株式　:　C\t\t()\t-1\tJP\t0\t0")};
  const QStringList placeholder{nk::BrandSetPlaceholder()};
  EXPECT_TRUE(nk::HasBrands(brands));
  EXPECT_FALSE(nk::HasBrands(placeholder));
  EXPECT_TRUE(nk::HasBrands({brands[0]}));
  EXPECT_EQ(nk::BrandSetKey(brands[1]), "10002");
  const struct {
    const QStringList* lines;
    int selected;
    bool rep, up, down, update;
  } cases[] = {
      {&brands, -1, false, false, false, true},    // no selection: only the day's prices
      {&brands, 0, true, false, true, true},       // the first brand
      {&brands, 1, true, true, true, true},
      {&brands, 2, true, true, false, true},       // the last one
      {&placeholder, 0, false, false, false, false},  // the placeholder offers nothing
      {&placeholder, -1, false, false, false, false},
  };
  for (const auto& c : cases) {
    const nk::BrandSetEnabling e = nk::BrandSetEnablingFor(*c.lines, c.selected);
    EXPECT_EQ(e.rep, c.rep) << c.selected;
    EXPECT_EQ(e.posUp, c.up) << c.selected;
    EXPECT_EQ(e.posDown, c.down) << c.selected;
    EXPECT_EQ(e.update, c.update) << c.selected;
  }
}

// Unchecking a brand stores hidden flag "1"; the brand leaves the price pick list and the day's
// price grid. The hidden fund shows unchecked and is stored checked again.
TEST_F(BrandSetTest, CheckMarksAreTheHiddenFlags) {
  nktest::ScopedMessageResponder answers;
  std::vector<uint8_t> marksAtStart;
  WhenShown<TBrandSetForm>([&](TBrandSetForm& f) {
    marksAtStart = f.ListFrame->SelectList;
    ClickMark(f, 4);  // 金 hidden
    ClickMark(f, 2);  // ファンド shown
    EXPECT_TRUE(f.BrandModified);
    Click(f.OKBtn);
  });
  EXPECT_EQ(ExecuteBrandSet(), 1);
  EXPECT_EQ(marksAtStart, (std::vector<uint8_t>{1, 0, 1, 1, 1}));
  EXPECT_EQ(GetTabField(BrandList->DataOfKey("40001"), 8), "1");
  EXPECT_EQ(GetTabField(BrandList->DataOfKey("20001"), 8), "0");
  EXPECT_EQ(GetTabField(BrandList->DataOfKey("30001"), 8), "0");
  EXPECT_EQ(Keys(), QStringList({"10001", "20001", "30001", "40001", "20002"}));
  EXPECT_EQ(repaints, 1);
  EXPECT_EQ(reshows, 1);

  nk::MakeRateKeyPickList(rtBrand);
  EXPECT_FALSE(PopupItems.join('\n').contains("40001"));
  EXPECT_TRUE(PopupItems.join('\n').contains("20001"));
  QStringList dayKeys;
  WhenShown<TRateUpdateForm>([&](TRateUpdateForm& u) {
    TFileGrid* g = u.RateFrame->Grid;
    for (int r = 1; r < g->RowCount(); ++r) dayKeys << g->Cells(3, r);
    u.reject();
  });
  ExecuteRateUpdate("Viewer", rtBrand);
  EXPECT_FALSE(dayKeys.contains("40001"));
  EXPECT_TRUE(dayKeys.contains("20001"));
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join('|').toStdString();
}

// Without brands the list shows the placeholder, offers only the add, and the placeholder takes
// no mark; the first brand replaces it, deleting the last brings it back, selected.
TEST_F(BrandSetTest, ThePlaceholderOfAnEmptyList) {
  BrandList->Clear();
  DataForm->BaseBrandWrite();
  nktest::ScopedMessageResponder answers;
  QStringList atStart, afterAdd, afterDelete;
  std::vector<uint8_t> placeholderMark;
  bool repAtStart = true, updateAtStart = true, addAtStart = false, menuRepAtStart = true;
  int selectedByPopup = 0;  // the placeholder is never highlighted
  WhenShown<TBrandSetForm>([&](TBrandSetForm& f) {
    atStart = f.BrandList;
    repAtStart = f.RepBtn->isEnabled() || f.DelBtn->isEnabled() || f.BRateBtn->isEnabled();
    updateAtStart = f.BRateUpdateBtn->isEnabled();
    addAtStart = f.AddBtn->isEnabled();
    PopupAt(f, 1);
    selectedByPopup = f.SelectedRow();
    menuRepAtStart = f.RepMenu->isEnabled() || f.BRateUpdateMenu->isEnabled() || f.PosMenu->isEnabled();
    f.PopupMenu1->hide();
    ClickMark(f, 1);
    placeholderMark = f.ListFrame->SelectList;
    PopupAt(f, 1);
    EXPECT_TRUE(f.AddMenu->isEnabled());
    f.PopupMenu1->hide();
    WhenShown<TBrandForm>([](TBrandForm& b) {
      Click(b.KindGroup->Buttons(3));
      nktest::TypeText(b.NameEdit, QStringLiteral("金貨"));
      Click(b.OKBtn);
    });
    Click(f.AddBtn);
    afterAdd = f.BrandList;
    EXPECT_EQ(f.ListFrame->SelectList, std::vector<uint8_t>{1});
    EXPECT_TRUE(f.RepBtn->isEnabled());
    ConfirmBrandDialog();
    Click(f.DelBtn);
    afterDelete = f.BrandList;
    EXPECT_EQ(f.SelectedRow(), 1) << "the same row number: the placeholder that came back";
    EXPECT_FALSE(f.RepBtn->isEnabled());
    EXPECT_FALSE(f.DelBtn->isEnabled());
    Click(f.OKBtn);
  });
  ExecuteBrandSet();
  EXPECT_EQ(atStart, QStringList{nk::BrandSetPlaceholder()});
  EXPECT_FALSE(repAtStart);
  EXPECT_FALSE(updateAtStart);
  EXPECT_TRUE(addAtStart);
  EXPECT_FALSE(menuRepAtStart);
  EXPECT_EQ(selectedByPopup, -1);
  EXPECT_EQ(placeholderMark, std::vector<uint8_t>{0});
  EXPECT_EQ(afterAdd, QStringList{".2140001\tその他 : 金貨\t\t日本円(円)\t-1\tJP\t0\t0"});
  EXPECT_EQ(afterDelete, QStringList{nk::BrandSetPlaceholder()});
  EXPECT_TRUE(BrandList->Lines().isEmpty());
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join('|').toStdString();
}

// Two brands of a kind added in one session get consecutive keys; the price entry opened after
// the unsaved adds finds them stored already.
TEST_F(BrandSetTest, PriceEntryAfterUnsavedAddsStoresTheListFirst) {
  nktest::ScopedMessageResponder answers;
  QStringList added, storedWhenRateOpened;
  QString rateKey;
  WhenShown<TBrandSetForm>([&](TBrandSetForm& f) {
    EXPECT_EQ(f.SelectedLine(), 0);  // the first brand is selected at start
    AddBrandNamed(f, QStringLiteral("ソニー"));
    added << nk::BrandSetKey(f.BrandList.at(f.SelectedLine()));
    AddBrandNamed(f, QStringLiteral("任天堂"));
    added << nk::BrandSetKey(f.BrandList.at(f.SelectedLine()));
    WhenShown<TRateForm>([&](TRateForm& r) {
      storedWhenRateOpened = Keys();
      rateKey = r.S_Key;
      r.reject();
    });
    Click(f.BRateBtn);
    EXPECT_FALSE(f.BrandModified);
    Click(f.CancelBtn);
  });
  ExecuteBrandSet();
  EXPECT_EQ(added, QStringList({"10002", "10003"}));
  EXPECT_EQ(storedWhenRateOpened, QStringList({"10001", "10002", "10003", "20001", "30001", "40001", "20002"}));
  EXPECT_EQ(rateKey, "10003");
  EXPECT_EQ(Keys(), storedWhenRateOpened);  // Cancel does not undo what was stored
  EXPECT_EQ(GetTabField(BrandList->DataOfKey("10003"), 8), "0");
  EXPECT_EQ(reshows, 1);
}

// A delete then Cancel keeps the brand and its prices; a delete then OK removes both. A held
// brand is refused by the brand dialog and stays.
TEST_F(BrandSetTest, DeletedPricesGoOnlyWhenTheListIsStored) {
  for (int button : {mrCancel, mrOk}) {
    nktest::ScopedMessageResponder answers;
    QStringList deleted, afterHeld;
    WhenShown<TBrandSetForm>([&](TBrandSetForm& f) {
      // トヨタ, held, is selected at start.
      ConfirmBrandDialog();
      Click(f.DelBtn);
      afterHeld = CopyKeys(f.BrandList);
      ClickRow(f, 4);  // 金
      ConfirmBrandDialog();
      Click(f.DelBtn);
      deleted = f.DeletedKeys();
      EXPECT_TRUE(DataForm->BRateExist("40001"));
      EXPECT_EQ(f.SelectedLine(), 3);  // the same row number
      Click(button == mrOk ? f.OKBtn : f.CancelBtn);
    });
    ExecuteBrandSet();
    EXPECT_EQ(afterHeld.size(), 5);
    ASSERT_EQ(answers.Texts().size(), 1);
    EXPECT_TRUE(answers.Texts()[0].startsWith("指定の銘柄は "));
    EXPECT_EQ(deleted, QStringList({"40001"}));
    if (button == mrCancel) {
      EXPECT_TRUE(Keys().contains("40001"));
      EXPECT_TRUE(DataForm->BRateExist("40001"));
      EXPECT_EQ(reshows, 0);
    } else {
      EXPECT_EQ(Keys(), QStringList({"10001", "20001", "30001", "20002"}));
      EXPECT_FALSE(DataForm->BRateExist("40001"));
      EXPECT_TRUE(DataForm->BRateExist("20002"));
      EXPECT_EQ(reshows, 1);
    }
  }
}

// A fund's unit changed from 10,000 to 1 inside the list, then the list cancelled: the stored
// unit and the stored prices agree (both changed), and the views are redrawn.
TEST_F(BrandSetTest, AUnitChangeIsStoredWithItsPrices) {
  nktest::ScopedMessageResponder answers(mrOk);
  bool modifiedAfter = true;
  WhenShown<TBrandSetForm>([&](TBrandSetForm& f) {
    ClickMark(f, 3);  // an unsaved change travels with the unit
    ClickRow(f, 5);
    WhenShown<TBrandForm>([](TBrandForm& b) {
      b.BUnitEdit->setFocus();
      QTest::keyClick(b.BUnitEdit, Qt::Key_Down);
      nktest::PickLine(3);
      Click(b.OKBtn);
    });
    Click(f.RepBtn);
    modifiedAfter = f.BrandModified;
    Click(f.CancelBtn);
  });
  ExecuteBrandSet();
  EXPECT_FALSE(modifiedAfter);
  EXPECT_EQ(GetTabField(BrandList->DataOfKey("20002"), 7), "0");
  EXPECT_DOUBLE_EQ(DataForm->GetBRate("20002", "2024/01/05"), 1.2);
  EXPECT_EQ(GetTabField(BrandList->DataOfKey("30001"), 8), "1");
  EXPECT_EQ(reshows, 1);
}

// Closing without a change redraws nothing; a change and Cancel redraws nothing and stores
// nothing.
TEST_F(BrandSetTest, ViewsAreRedrawnOnlyWhenSomethingWasStored) {
  nktest::ScopedMessageResponder answers;
  const QStringList before = BrandList->Lines();
  for (bool change : {false, true}) {
    WhenShown<TBrandSetForm>([&](TBrandSetForm& f) {
      if (change) ClickMark(f, 1);
      Click(f.CancelBtn);
    });
    ExecuteBrandSet();
  }
  WhenShown<TBrandSetForm>([&](TBrandSetForm& f) { Click(f.OKBtn); });
  ExecuteBrandSet();
  EXPECT_EQ(BrandList->Lines(), before);
  EXPECT_EQ(reshows, 0);
  EXPECT_EQ(repaints, 0);
}

// The pop-up menu per row, and the moves it offers carrying the marks along.
TEST_F(BrandSetTest, PopupMenuPerRowAndMoves) {
  nktest::ScopedMessageResponder answers;
  struct Seen {
    bool rep, up, down, pos, update;
  };
  std::vector<Seen> menus;
  QStringList afterMoves;
  std::vector<uint8_t> marksAfterMoves;
  WhenShown<TBrandSetForm>([&](TBrandSetForm& f) {
    for (int row : {1, 3, 5}) {
      PopupAt(f, row);
      menus.push_back({f.RepMenu->isEnabled() && f.DelMenu->isEnabled() && f.BRateMenu->isEnabled() &&
                           f.BRateImportMenu->isEnabled() && f.BRateExportMenu->isEnabled(),
                       f.PosUpMenu->isEnabled(), f.PosDownMenu->isEnabled(), f.PosMenu->isEnabled(),
                       f.BRateUpdateMenu->isEnabled()});
      f.PopupMenu1->hide();
    }
    PopupAt(f, 2);  // the hidden fund down one
    f.PosDownMenu->trigger();
    PopupAt(f, 5);  // the last brand up one
    f.PosUpMenu->trigger();
    afterMoves = CopyKeys(f.BrandList);
    marksAfterMoves = f.ListFrame->SelectList;
    Click(f.OKBtn);
  });
  ExecuteBrandSet();
  ASSERT_EQ(menus.size(), 3u);
  EXPECT_TRUE(menus[0].rep && !menus[0].up && menus[0].down && menus[0].pos && menus[0].update);
  EXPECT_TRUE(menus[1].rep && menus[1].up && menus[1].down);
  EXPECT_TRUE(menus[2].rep && menus[2].up && !menus[2].down);
  EXPECT_EQ(afterMoves, QStringList({"10001", "30001", "20001", "20002", "40001"}));
  EXPECT_EQ(marksAfterMoves, (std::vector<uint8_t>{1, 1, 0, 1, 1}));
  EXPECT_EQ(Keys(), afterMoves);
  EXPECT_EQ(GetTabField(BrandList->DataOfKey("20001"), 8), "1");
}

// A right click below the last line leaves the selected brand selected, and the menu offers the
// commands for it.
TEST_F(BrandSetTest, RightClickBesideTheLinesServesTheSelectedBrand) {
  nktest::ScopedMessageResponder answers;
  bool rep = false, up = false, down = false, pos = false;
  int selected = -1;
  const bool ran = nktest::RunOnModal([] { ExecuteBrandSet(); },
                                      {[](QWidget* w) {
                                         auto& f = static_cast<TBrandSetForm&>(*w);
                                         nktest::UserClick(f.ListFrame->Grid->viewport(), CellCenter(f, 3));
                                       },
                                       [](QWidget* w) {
                                         auto& f = static_cast<TBrandSetForm&>(*w);
                                         QWidget* vp = f.ListFrame->Grid->viewport();
                                         nktest::UserClick(vp, QPoint(CellCenter(f, 3).x(), vp->height() - 4),
                                                           Qt::RightButton);
                                       },
                                       [&](QWidget* w) {
                                         auto& f = static_cast<TBrandSetForm&>(*w);
                                         ASSERT_TRUE(f.PopupMenu1->isVisible());
                                         selected = f.SelectedLine();
                                         rep = f.RepMenu->isEnabled() && f.DelMenu->isEnabled() &&
                                               f.BRateMenu->isEnabled() && f.BRateImportMenu->isEnabled() &&
                                               f.BRateExportMenu->isEnabled();
                                         up = f.PosUpMenu->isEnabled();
                                         down = f.PosDownMenu->isEnabled();
                                         pos = f.PosMenu->isEnabled();
                                         nktest::UserKey(f.PopupMenu1, Qt::Key_Escape);
                                       }});
  ASSERT_TRUE(ran);
  EXPECT_EQ(selected, 2);
  EXPECT_TRUE(rep);
  EXPECT_TRUE(up && down && pos);
}

// A settings file that cannot be written: the dialog stays open, the program's list and the
// deleted brand's prices stay as they were.
TEST_F(BrandSetTest, AFailedWriteKeepsTheDialogOpenAndThePrices) {
  const QString settings = TempDBPath + "Nokaru.BTF";
  ASSERT_TRUE(QFile::remove(settings));
  ASSERT_TRUE(QDir().mkpath(settings));  // a folder in the file's place
  const QStringList before = BrandList->Lines();
  nktest::ScopedMessageResponder answers;
  bool openAfterOk = false;
  WhenShown<TBrandSetForm>([&](TBrandSetForm& f) {
    ClickRow(f, 4);
    ConfirmBrandDialog();
    Click(f.DelBtn);
    Click(f.OKBtn);
    openAfterOk = f.isVisible();
    EXPECT_TRUE(f.BrandModified);
    Click(f.CancelBtn);
  });
  ExecuteBrandSet();
  EXPECT_TRUE(openAfterOk);
  ASSERT_EQ(answers.Texts().size(), 1);
  EXPECT_TRUE(answers.Texts().first().startsWith("データの設定ファイルに書き込めませんでした。"));
  EXPECT_EQ(BrandList->Lines(), before);
  EXPECT_TRUE(DataForm->BRateExist("40001"));
  EXPECT_EQ(reshows, 0);
  QDir(settings).removeRecursively();
}

TEST_F(BrandSetTest, Screenshot) {
  nk::InstallFontSubstitutions();
  BrandList->Add("10002\tソニーグループ\t6758\t0\tJP\t0\t0\t0");
  BrandList->Add("20003\tグローバル債券ファンド（毎月分配型）\t\t-1\tUS\t2\t3\t1");
  QString path = QDir::temp().filePath("brandset.png");
  if (qEnvironmentVariableIsSet("NK_SHOT_DIR")) path = qEnvironmentVariable("NK_SHOT_DIR") + "/brandset.png";
  WhenShown<TBrandSetForm>([&](TBrandSetForm& f) {
    ClickRow(f, 3);
    EXPECT_TRUE(f.grab().save(path));
    Click(f.CancelBtn);
  });
  ExecuteBrandSet();
}

}  // namespace
