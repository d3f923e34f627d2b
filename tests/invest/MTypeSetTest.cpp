// The currency list: new codes, the rules for the base row, storing before a rate command,
// deleted currencies' rates kept until the list is stored, and the redraw on close.
#include <gtest/gtest.h>

#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "controls/EditEs.h"
#include "controls/ShutGrid.h"
#include "controls/TStringListEs.h"
#include "invest/MType.h"
#include "invest/MTypeSet.h"
#include "invest/Rate.h"
#include "platform/Fonts.h"
#include "store/Data.h"
#include "tests/invest/InvestDialogFixture.h"

namespace {

using nktest::Click;
using nktest::WhenShown;

class MTypeSetTest : public nktest::InvestDialogTest {
 protected:
  void SetUp() override {
    InvestDialogTest::SetUp();
    BaseMTypeKey = QStringLiteral("00");
    MTypeList->Assign({"00\t日本円\t円\t0\tJPY", "01\t米ドル\t$\t2\tUSD", "03\tユーロ\t€\t2\tEUR"});
    DataForm->BaseMTypeWrite();
    DataForm->PutMRate("03", "2015/01/01", 160);
    DataForm->PutMRate("01", "2015/01/01", 120);
    nk::InvestServices().RateReshow = [this] { ++reshows; };
  }
  static QStringList Codes() {
    QStringList codes;
    for (const QString& row : MTypeList->Lines()) codes << row.left(2);
    return codes;
  }
  // Clicks the grid's row as the user does.
  static void ClickRow(TMTypeSetForm& f, int row) {
    QWidget* vp = f.ListFrame->Grid->viewport();
    QTest::mouseClick(vp, Qt::LeftButton, {}, f.ListFrame->Grid->CellRect(0, row).ToQRect().center());
  }
  int reshows = 0;
};

TEST(MTypeSetRules, NewCodeIsTheLargestPlusOneAndStopsAt99) {
  const struct {
    QStringList codes;
    const char* next;
  } cases[] = {
      {{"00", "01", "03"}, "04"},
      {{"00"}, "01"},
      {{"JP", "US"}, "01"},   // codes that are not numbers count as 0
      {{"00", "98"}, "99"},
      {{"00", "99"}, ""},     // no room: refused, never "100" or "00"
  };
  for (const auto& c : cases) {
    QStringList lines;
    for (const QString& code : c.codes) lines << nk::MTypeSetLine(code + "\tx\tx\t0\tZZZ");
    EXPECT_EQ(nk::NextMTypeCode(lines), c.next) << c.codes.join(',').toStdString();
  }
}

TEST(MTypeSetRules, TheBaseRowCannotBeDeletedMovedOrGivenRates) {
  BaseMTypeKey = QStringLiteral("00");
  const QStringList lines{nk::MTypeSetLine("00\t円\t円\t0\tJPY"), nk::MTypeSetLine("01\tドル\t$\t2\tUSD"),
                          nk::MTypeSetLine("02\tユーロ\t€\t2\tEUR"), nk::MTypeSetLine("03\tポンド\t£\t2\tGBP")};
  ASSERT_TRUE(lines[0].startsWith(".20"));
  ASSERT_TRUE(lines[1].startsWith(".21"));
  const struct {
    int line;
    bool rep, del, up, down;
  } cases[] = {
      {-1, false, false, false, false},  // no selection
      {0, true, false, false, false},    // the base currency: only its name and symbol change
      {1, true, true, false, true},      // first foreign currency: never above the base
      {2, true, true, true, true},
      {3, true, true, true, false},      // the last one
  };
  for (const auto& c : cases) {
    const nk::MTypeSetEnabling e = nk::MTypeSetEnablingFor(lines, c.line);
    EXPECT_EQ(e.rep, c.rep) << c.line;
    EXPECT_EQ(e.del, c.del) << c.line;
    EXPECT_EQ(e.rates, c.del) << c.line;
    EXPECT_EQ(e.posUp, c.up) << c.line;
    EXPECT_EQ(e.posDown, c.down) << c.line;
  }
}

// Adding after "01" and "03" gives "04"; the rate entry then opened finds it stored already.
TEST_F(MTypeSetTest, RateEntryAfterAnUnsavedAddStoresTheListFirst) {
  nktest::ScopedMessageResponder answers;
  QString header;
  QStringList storedWhenRateOpened;
  QString rateKey;
  WhenShown<TMTypeSetForm>([&](TMTypeSetForm& f) {
    header = f.HeaderPanel->text();
    WhenShown<TMTypeForm>([&](TMTypeForm& m) {
      nktest::TypeText(m.NameEdit, "カナダドル");
      nktest::TypeText(m.SymbolEdit, "C$");
      nktest::TypeText(m.DecimalEdit, "2");
      Click(m.OKBtn);
    });
    Click(f.AddBtn);
    EXPECT_TRUE(f.MTypeModified);
    EXPECT_EQ(f.MTypeList.at(f.SelectedLine()), ".2104\tカナダドル\tC$\t2\t");
    WhenShown<TRateForm>([&](TRateForm& r) {
      storedWhenRateOpened = Codes();
      rateKey = r.S_Key;
      r.reject();
    });
    Click(f.MRateBtn);
    EXPECT_FALSE(f.MTypeModified);
    Click(f.CancelBtn);
  });
  EXPECT_EQ(ExecuteMTypeSet(), 1);
  EXPECT_EQ(storedWhenRateOpened, QStringList({"00", "01", "04", "03"}));
  EXPECT_EQ(rateKey, "04");
  EXPECT_EQ(Codes(), QStringList({"00", "01", "04", "03"}));  // Cancel does not undo what was stored
  EXPECT_EQ(reshows, 1);
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join('|').toStdString();
}

TEST_F(MTypeSetTest, AnAddWhen99IsTakenIsRefused) {
  MTypeList->Add("99\tウォン\t₩\t0\tKRW");
  nktest::ScopedMessageResponder answers;
  bool dialogOpened = false;
  QStringList copy;
  WhenShown<TMTypeSetForm>([&](TMTypeSetForm& f) {
    // Would close a currency dialog the add opened; dies with the list when none opens.
    QTimer::singleShot(50, &f, [&] {
      if (auto* m = nktest::Front<TMTypeForm>()) {
        dialogOpened = true;
        m->reject();
      }
    });
    Click(f.AddBtn);
    copy = f.MTypeList;
    Click(f.OKBtn);
  });
  ExecuteMTypeSet();
  EXPECT_FALSE(dialogOpened);
  EXPECT_EQ(copy.size(), 4);
  EXPECT_EQ(answers.Texts(), QStringList({"通貨コードの空きがないため、これ以上通貨を登録できません。"}));
  EXPECT_EQ(reshows, 0);
}

// A delete then Cancel keeps the currency and its rates; a delete then OK removes both.
TEST_F(MTypeSetTest, DeletedRatesGoOnlyWhenTheListIsStored) {
  for (int button : {mrCancel, mrOk}) {
    nktest::ScopedMessageResponder answers;
    QStringList deleted;
    WhenShown<TMTypeSetForm>([&](TMTypeSetForm& f) {
      ClickRow(f, 3);  // ユーロ
      WhenShown<TMTypeForm>([&](TMTypeForm& m) { Click(m.OKBtn); });
      Click(f.DelBtn);
      deleted = f.DeletedCodes();
      EXPECT_TRUE(DataForm->MRateExist("03"));
      Click(button == mrOk ? f.OKBtn : f.CancelBtn);
    });
    ExecuteMTypeSet();
    EXPECT_EQ(deleted, QStringList({"03"}));
    if (button == mrCancel) {
      EXPECT_EQ(Codes(), QStringList({"00", "01", "03"}));
      EXPECT_TRUE(DataForm->MRateExist("03"));
      EXPECT_EQ(reshows, 0);
    } else {
      EXPECT_EQ(Codes(), QStringList({"00", "01"}));
      EXPECT_FALSE(DataForm->MRateExist("03"));
      EXPECT_TRUE(DataForm->MRateExist("01"));
      EXPECT_EQ(reshows, 1);
    }
  }
}

// A deleted code given out again in the same session starts without the old currency's rates.
TEST_F(MTypeSetTest, ACodeGivenAgainStartsWithoutRates) {
  nktest::ScopedMessageResponder answers;
  QStringList added;
  WhenShown<TMTypeSetForm>([&](TMTypeSetForm& f) {
    ClickRow(f, 3);  // ユーロ, "03", the largest code
    WhenShown<TMTypeForm>([&](TMTypeForm& m) { Click(m.OKBtn); });
    Click(f.DelBtn);
    for (const char* name : {"ポンド", "フラン"}) {
      WhenShown<TMTypeForm>([&, name](TMTypeForm& m) {
        nktest::TypeText(m.NameEdit, QString::fromUtf8(name));
        nktest::TypeText(m.SymbolEdit, "X");
        Click(m.OKBtn);
      });
      Click(f.AddBtn);
      added << nk::MTypeSetCode(f.MTypeList.at(f.SelectedLine()));
    }
    Click(f.OKBtn);
  });
  ExecuteMTypeSet();
  EXPECT_EQ(added, QStringList({"02", "03"}));
  EXPECT_EQ(Codes(), QStringList({"00", "01", "02", "03"}));
  EXPECT_FALSE(DataForm->MRateExist("03"));
  EXPECT_TRUE(DataForm->MRateExist("01"));
}

// A settings file that cannot be written: the message says so, the dialog stays open, the
// program's list and the deleted currency's rates stay as they were.
TEST_F(MTypeSetTest, AFailedWriteKeepsTheDialogOpenAndTheRates) {
  const QString settings = TempDBPath + "Nokaru.BTF";
  ASSERT_TRUE(QFile::remove(settings));
  ASSERT_TRUE(QDir().mkpath(settings));  // a folder in the file's place
  nktest::ScopedMessageResponder answers;
  bool openAfterOk = false;
  WhenShown<TMTypeSetForm>([&](TMTypeSetForm& f) {
    ClickRow(f, 3);
    WhenShown<TMTypeForm>([&](TMTypeForm& m) { Click(m.OKBtn); });
    Click(f.DelBtn);
    Click(f.OKBtn);
    openAfterOk = f.isVisible();
    EXPECT_TRUE(f.MTypeModified);
    Click(f.CancelBtn);
  });
  ExecuteMTypeSet();
  EXPECT_TRUE(openAfterOk);
  ASSERT_EQ(answers.Texts().size(), 1);
  EXPECT_TRUE(answers.Texts().first().startsWith("データの設定ファイルに書き込めませんでした。"));
  EXPECT_EQ(Codes(), QStringList({"00", "01", "03"}));
  EXPECT_TRUE(DataForm->MRateExist("03"));
  EXPECT_EQ(reshows, 0);
  QDir(settings).removeRecursively();
}

// The base row: buttons and pop-up items per row; moving up stops below the base currency.
TEST_F(MTypeSetTest, BaseRowCommandsAndMovesByThePopupMenu) {
  nktest::ScopedMessageResponder answers;
  struct Seen {
    bool del, rate, up, down, rep;
  };
  std::vector<Seen> buttons, menus;
  QStringList afterUp, afterSecondTry;
  WhenShown<TMTypeSetForm>([&](TMTypeSetForm& f) {
    QWidget* vp = f.ListFrame->Grid->viewport();
    const auto popupAt = [&](int row) {
      const QPoint at = f.ListFrame->Grid->CellRect(0, row).ToQRect().center();
      QTest::mousePress(vp, Qt::RightButton, {}, at);
      QTest::mouseRelease(vp, Qt::RightButton, {}, at);
      QContextMenuEvent ev(QContextMenuEvent::Mouse, at, vp->mapToGlobal(at));
      QApplication::sendEvent(vp, &ev);
      menus.push_back({f.DelMenu->isEnabled(), f.MRateMenu->isEnabled(), f.PosUpMenu->isEnabled(),
                       f.PosDownMenu->isEnabled(), f.RepMenu->isEnabled()});
      f.PopupMenu1->hide();
    };
    for (int row : {1, 2, 3}) {
      ClickRow(f, row);
      buttons.push_back({f.DelBtn->isEnabled(), f.MRateBtn->isEnabled(), false, false, f.RepBtn->isEnabled()});
      popupAt(row);
    }
    // ユーロ up twice: the second move would cross the base row and is not offered.
    popupAt(3);
    f.PosUpMenu->trigger();
    afterUp = f.MTypeList;
    popupAt(2);
    if (f.PosUpMenu->isEnabled()) f.PosUpMenu->trigger();
    afterSecondTry = f.MTypeList;
    f.ListFrame->OnPosChange(f.ListFrame, 0, 3);  // a drag of the base row goes nowhere
    EXPECT_EQ(f.MTypeList, afterSecondTry);
    Click(f.OKBtn);
  });
  ExecuteMTypeSet();
  ASSERT_EQ(buttons.size(), 3u);
  ASSERT_EQ(menus.size(), 5u);
  EXPECT_FALSE(buttons[0].del || buttons[0].rate);
  EXPECT_TRUE(buttons[0].rep);
  EXPECT_TRUE(buttons[1].del && buttons[1].rate && buttons[2].del);
  EXPECT_FALSE(menus[0].del || menus[0].rate || menus[0].up || menus[0].down);
  EXPECT_TRUE(menus[0].rep);
  EXPECT_TRUE(menus[1].del && menus[1].down && !menus[1].up);
  EXPECT_TRUE(menus[2].up && !menus[2].down);
  auto codes = [](const QStringList& lines) {
    QStringList c;
    for (const QString& l : lines) c << nk::MTypeSetCode(l);
    return c;
  };
  EXPECT_EQ(codes(afterUp), QStringList({"00", "03", "01"}));
  EXPECT_EQ(codes(afterSecondTry), QStringList({"00", "03", "01"}));
  EXPECT_EQ(Codes(), QStringList({"00", "03", "01"}));
  EXPECT_TRUE(answers.Texts().isEmpty());
}

TEST_F(MTypeSetTest, Screenshot) {
  nk::InstallFontSubstitutions();
  MTypeList->Add("04\t英ポンド\t£\t2\tGBP");
  MTypeList->Add("05\t豪ドル\tA$\t2\tAUD");
  QString path = QDir::temp().filePath("mtypeset.png");
  if (qEnvironmentVariableIsSet("NK_SHOT_DIR")) path = qEnvironmentVariable("NK_SHOT_DIR") + "/mtypeset.png";
  WhenShown<TMTypeSetForm>([&](TMTypeSetForm& f) {
    EXPECT_TRUE(f.grab().save(path));
    Click(f.CancelBtn);
  });
  ExecuteMTypeSet();
}

}  // namespace
