// Rate and price entry: the offered date, typing values through the grid's editor, switching the
// key with unsaved edits, two rows of one date, the close rules by caller and the redraws; and
// the foreign-currency notice.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCloseEvent>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QWindow>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "controls/CompoEsCal.h"
#include "controls/CompoEsCalc.h"
#include "controls/EditEs.h"
#include "controls/EditGrid.h"
#include "controls/FileGrid.h"
#include "data/AmountRange.h"
#include "invest/Rate.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "tests/invest/InvestDialogFixture.h"
#include "common/UserInput.h"
#include "common/XServer.h"
#include "common/FieldPopupsOnX.h"

namespace {

using nktest::Click;
using nktest::InvestDialogTest;
using nktest::WhenShown;

TDateTime D(int y, int m, int d) { return nk::EncodeDate(y, m, d); }

TEST(RateDates, OfferedDateOfTheEmptyRow) {
  const TDateTime may10 = D(2024, 5, 10);
  EXPECT_EQ(nk::OfferedRateDate("", may10), "2024/05/10");
  EXPECT_EQ(nk::OfferedRateDate("2024/05/09", may10), "2024/05/10");
  EXPECT_EQ(nk::OfferedRateDate("2024/05/10", may10), "");
  EXPECT_EQ(nk::OfferedRateDate("2025/01/01", may10), "");
}

class RateDialogTest : public InvestDialogTest {
 protected:
  void SetUp() override {
    InvestDialogTest::SetUp();
    nk::InvestServices().RateReshow = [this] { ++reshows; };
  }
  // Lets the grid place its editor on the current cell.
  static TEditEs* Editor(TRateForm& f) {
    QCoreApplication::processEvents();
    f.RateFrame->PlaceEditor();
    return f.RateFrame->Edit;
  }
  static QString LastDate(TRateForm& f) { return f.RateFrame->Grid->Cells(0, f.RateFrame->Grid->RowCount() - 1); }
  int reshows = 0;
};

TEST_F(RateDialogTest, ANewKeyOffersTheCallersDateAndStoresTheTypedRate) {
  nktest::ScopedMessageResponder answers;
  QString offered, title, header;
  int col = -1;
  WhenShown<TRateForm>([&](TRateForm& f) {
    header = f.HeaderPanel->text();
    title = f.RateFrame->Grid->Cells(1, 0);
    offered = LastDate(f);
    col = f.RateFrame->Grid->Col();
    nktest::TypeText(Editor(f), "160.5");
    Click(f.OKBtn);
  });
  EXPECT_EQ(ExecuteRate("Viewer", rtMType, "EU", D(2024, 5, 10)), mrOk);
  EXPECT_EQ(header, "通貨レートの入力");
  EXPECT_EQ(title, "通貨レート(" + BaseMTypeSymbol + "/€)");
  EXPECT_EQ(offered, "2024/05/10");
  EXPECT_EQ(col, 1);
  EXPECT_DOUBLE_EQ(form_->GetMRate("EU", "2024/05/10"), 160.5);
  EXPECT_EQ(reshows, 1);
  EXPECT_TRUE(answers.Texts().isEmpty());
}

// The value column's title names the key's currency; the base currency, opened with no row
// chosen, has no name and no symbol.
TEST_F(RateDialogTest, TheValueTitleNamesTheKeysCurrency) {
  struct Case {
    QString key, name, title;
  };
  const Case cases[] = {
      {"EU", "ユーロ", "通貨レート(" + BaseMTypeSymbol + "/€)"},
      {BaseMTypeKey, "", "通貨レート(" + BaseMTypeSymbol + "/)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key.toStdString());
    nktest::ScopedMessageResponder answers;
    QString title, name;
    WhenShown<TRateForm>([&](TRateForm& f) {
      QCoreApplication::processEvents();
      title = f.RateFrame->Grid->Cells(1, 0);
      name = f.KeyEdit->text();
      Click(f.CancelBtn);
    });
    ExecuteRate("Viewer", rtMType, c.key, D(2024, 5, 10));
    EXPECT_EQ(title, c.title);
    EXPECT_EQ(name.isEmpty(), c.name.isEmpty()) << name.toStdString();
  }
}

TEST_F(RateDialogTest, AStoredDateOnOrAfterTheOfferedOneLeavesTheRowBlank) {
  nktest::ScopedMessageResponder answers;
  QString offered;
  int col = -1;
  WhenShown<TRateForm>([&](TRateForm& f) {
    offered = LastDate(f);
    col = f.RateFrame->Grid->Col();
    Click(f.OKBtn);
  });
  EXPECT_EQ(ExecuteRate("Viewer", rtMType, "US", D(2015, 1, 1)), mrCancel);  // nothing edited
  EXPECT_EQ(offered, "");
  EXPECT_EQ(col, 0);
  EXPECT_EQ(reshows, 0);
}

// A long history opens on its last rows: the grid's rows reach down to its edge, with no strip
// of empty grid below them (the rows the frame is sized for fit inside the grid's edge).
TEST_F(RateDialogTest, ALongHistoryFillsTheGridDownToItsEdge) {
  nktest::ScopedMessageResponder answers;
  for (int day = 1; day <= 20; ++day)
    form_->PutBRate("10001", FormatDateText(QStringLiteral("yyyy/mm/dd"), D(2024, 4, day)), 1000 + day);
  QColor nearBottom;
  WhenShown<TRateForm>([&](TRateForm& f) {
    QCoreApplication::processEvents();
    const QImage image = f.RateFrame->Grid->viewport()->grab().toImage();
    nearBottom = image.pixelColor(3, image.height() - 5);  // left in a date cell, clear of its text
    Click(f.CancelBtn);
  });
  ExecuteRate("Viewer", rtBrand, "10001", D(2024, 5, 10));
  EXPECT_EQ(nearBottom, QColor(Qt::white)) << "a date cell, not the empty grid";
}

TEST_F(RateDialogTest, TwoRowsOfOneDateStoreTheLowerOne) {
  nktest::ScopedMessageResponder answers;
  WhenShown<TRateForm>([&](TRateForm& f) {
    TEditEs* e = Editor(f);
    nktest::TypeText(e, "100");
    QTest::keyClick(e, Qt::Key_Return);  // to the date of a new row
    e = Editor(f);
    nktest::TypeText(e, "2024/05/10");
    QTest::keyClick(e, Qt::Key_Return);
    nktest::TypeText(Editor(f), "200");
    Click(f.OKBtn);
  });
  EXPECT_EQ(ExecuteRate("Viewer", rtBrand, "10001", D(2024, 5, 10)), mrOk);
  EXPECT_DOUBLE_EQ(form_->GetBRate("10001", "2024/05/10"), 200);
  EXPECT_EQ(reshows, 1);
}

TEST_F(RateDialogTest, SwitchingTheKeyStoresTheFirstKeysEditsAndOkStillReportsThem) {
  nktest::ScopedMessageResponder answers;
  form_->PutBRate("40001", "2024/01/05", 9000);
  double storedBeforeOk = 0;
  QString titleAfter;
  WhenShown<TRateForm>([&](TRateForm& f) {
    nktest::TypeText(Editor(f), "3500");
    f.KeyEdit->setFocus();
    QTest::keyClick(f.KeyEdit, Qt::Key_Down);
    int gold = -1;
    for (int i = 0; i < PopupItems.size(); ++i)
      if (GetTabField(PopupItems[i], 2) == "40001") gold = i;
    ASSERT_GE(gold, 0);
    nktest::PickLine(gold);
    storedBeforeOk = form_->GetBRate("10001", "2024/05/10");
    titleAfter = f.RateFrame->Grid->Cells(1, 0);
    EXPECT_EQ(f.KeyEdit->text(), "金");
    EXPECT_EQ(f.RateFrame->Grid->Cells(0, 1), "2024/01/05");
    Click(f.OKBtn);
  });
  EXPECT_EQ(ExecuteRate("Viewer", rtBrand, "10001", D(2024, 5, 10)), mrOk);
  EXPECT_DOUBLE_EQ(storedBeforeOk, 3500);
  EXPECT_EQ(titleAfter, "相場価格(€)");
  EXPECT_DOUBLE_EQ(form_->GetBRate("40001", "2024/01/05"), 9000);
}

TEST_F(RateDialogTest, ImportCallersRedrawEvenWithoutEdits) {
  nktest::ScopedMessageResponder answers;
  for (const char* caller : {"MRateImport", "Viewer", "Trading"}) {
    reshows = 0;
    WhenShown<TRateForm>([&](TRateForm& f) { Click(f.OKBtn); });
    EXPECT_EQ(ExecuteRate(caller, rtMType, "US", D(2024, 5, 10)), mrCancel) << caller;
    EXPECT_EQ(reshows, QString(caller) == "MRateImport" ? 1 : 0) << caller;
  }
}

TEST_F(RateDialogTest, CloseBoxAsksExceptForTheAccountWizard) {
  struct Case {
    const char* caller;
    int answer;        // to "更新しますか？"
    int result;        // of ExecuteRate
    bool asked;
    double stored;     // rate of 2024/05/10 afterwards
  };
  const Case cases[] = {
      {"Account", mrYes, mrCancel, false, 150},  // edits dropped silently
      {"Viewer", mrNo, mrCancel, true, 150},
      {"Viewer", mrYes, mrOk, true, 170},
  };
  for (const Case& c : cases) {
    nktest::ScopedMessageResponder answers(c.answer);
    WhenShown<TRateForm>([&](TRateForm& f) {
      nktest::TypeText(Editor(f), "170");
      f.close();
    });
    EXPECT_EQ(ExecuteRate(c.caller, rtMType, "US", D(2024, 5, 10)), c.result) << c.caller;
    EXPECT_EQ(!answers.Texts().isEmpty(), c.asked) << c.caller;
    if (c.asked) {
      EXPECT_EQ(answers.Texts()[0], "レートが変更されています。\r\r更新しますか？");
    }
    EXPECT_DOUBLE_EQ(form_->GetMRate("US", "2024/05/10"), c.stored) << c.caller;
  }
}

TEST_F(RateDialogTest, CancelInTheQuestionKeepsTheDialogOpenAndTheAccountOkStoresSilently) {
  {
    nktest::ScopedMessageResponder answers(mrCancel);
    bool stayed = false;
    WhenShown<TRateForm>([&](TRateForm& f) {
      nktest::TypeText(Editor(f), "180");
      f.close();
      stayed = f.isVisible();
      Click(f.CancelBtn);  // the Cancel button discards without asking
    });
    EXPECT_EQ(ExecuteRate("Viewer", rtMType, "US", D(2024, 5, 10)), mrCancel);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(answers.Texts().size(), 1);
  }
  nktest::ScopedMessageResponder answers;
  WhenShown<TRateForm>([&](TRateForm& f) {
    nktest::TypeText(Editor(f), "180");
    Click(f.OKBtn);
  });
  EXPECT_EQ(ExecuteRate("Account", rtMType, "US", D(2024, 5, 10)), mrOk);
  EXPECT_DOUBLE_EQ(form_->GetMRate("US", "2024/05/10"), 180);
  EXPECT_EQ(reshows, 0) << "the wizard redraws itself";
  EXPECT_TRUE(answers.Texts().isEmpty());
}

// A price past the amount range with a history long enough to scroll: the wheel keeps the editor
// on its cell with one message, the grid where it was, and OK stores nothing.
TEST_F(RateDialogTest, APricePastTheRangeIsNeitherScrolledAwayNorTakenByOk) {
  nktest::ScopedMessageResponder answers(mrNo);
  for (int day = 1; day <= 20; ++day)
    form_->PutBRate("10001", FormatDateText(QStringLiteral("yyyy/mm/dd"), D(2024, 4, day)), 1000 + day);
  int topBefore = -1, topAfter = -2;
  bool open = false, shown = false;
  QStringList texts;
  WhenShown<TRateForm>([&](TRateForm& f) {
    TEditEs* e = Editor(f);
    ASSERT_TRUE(f.RateFrame->EditorShown());
    topBefore = f.RateFrame->Grid->TopRow();
    ASSERT_GT(topBefore, 1);
    QGuiApplication::clipboard()->setText("1e20");
    e->selectAll();
    nktest::UserKey(e, Qt::Key_V, Qt::ControlModifier);
    nktest::UserWheel(f.RateFrame->Grid->viewport(), 1);
    QCoreApplication::processEvents();
    topAfter = f.RateFrame->Grid->TopRow();
    nktest::UserClick(f.OKBtn);
    open = f.isVisible();
    shown = f.RateFrame->EditorShown();
    texts = answers.Texts();
    f.RateFrame->DiscardEditor();
    Click(f.CancelBtn);
  });
  ExecuteRate("Viewer", rtBrand, "10001", D(2024, 5, 10));
  EXPECT_EQ(topAfter, topBefore);
  EXPECT_TRUE(open);
  EXPECT_TRUE(shown);
  EXPECT_EQ(texts, QStringList({nk::AmountBeyondRangeMessage(), nk::AmountBeyondRangeMessage()}));
  EXPECT_DOUBLE_EQ(form_->GetBRate("10001", "2024/05/10"), 1020) << "the last stored price";
}

// The close box on a price the grid refused: the window stays on the cell, and says why again
// (it does not just stay as it is, as if the close box were dead).
TEST_F(RateDialogTest, TheCloseBoxOnARefusedPriceSaysWhyTheWindowStays) {
  nktest::ScopedMessageResponder answers(mrNo);
  bool open = false, shown = false;
  QStringList texts;
  WhenShown<TRateForm>([&](TRateForm& f) {
    TEditEs* e = Editor(f);
    QGuiApplication::clipboard()->setText("1e20");
    e->selectAll();
    nktest::UserKey(e, Qt::Key_V, Qt::ControlModifier);
    nktest::UserKey(e, Qt::Key_Return);
    QCloseEvent close;  // as the window system delivers the close box
    QCoreApplication::sendEvent(f.windowHandle(), &close);
    QCoreApplication::processEvents();
    open = f.isVisible();
    shown = f.RateFrame->EditorShown();
    texts = answers.Texts();
    f.RateFrame->DiscardEditor();
    Click(f.CancelBtn);
  });
  ExecuteRate("Viewer", rtBrand, "10001", D(2024, 5, 10));
  EXPECT_TRUE(open);
  EXPECT_TRUE(shown);
  EXPECT_EQ(texts, QStringList({nk::AmountBeyondRangeMessage(), nk::AmountBeyondRangeMessage()}));
}

// On a real window system: each click on OK, the close box on the title bar and the window
// manager's key for it (Alt+F4), on a price the grid refused, shows one box, and the window stays
// on the cell.
TEST_F(RateDialogTest, EachClickAndTheCloseOnARefusedPriceShowOneBoxOnAWindowSystem) {
  if (!nktest::OnXServer()) {
    nktest::ExpectPassesOnXServer(QStringLiteral("RateDialogTest.EachClickAndTheCloseOnARefusedPriceShowOneBoxOnAWindowSystem"));
    return;
  }
  const QByteArray modal = qgetenv("NK_NO_MODAL");
  qputenv("NK_NO_MODAL", "0");  // the real boxes, as the user gets them
  QStringList texts;
  bool open = false, shown = false;
  WhenShown<TRateForm>([&](TRateForm& f) {
    f.activateWindow();
    // Active as the server has it: the window manager's focus, coming later, would land amid the input.
    ASSERT_TRUE(nktest::WaitForActiveOnServer(&f)) << "the window did not become active on the X server";
    TEditEs* e = Editor(f);
    ASSERT_TRUE(f.RateFrame->EditorShown());
    QGuiApplication::clipboard()->setText("1e20");
    e->selectAll();
    nktest::XDoTool({"key", "ctrl+v"});
    const QPoint ok = f.OKBtn->mapToGlobal(f.OKBtn->rect().center());
    for (int click = 0; click < 2; ++click)
      nktest::XDoToolAnsweringBoxes({"mousemove", "--sync", QString::number(ok.x()), QString::number(ok.y()), "click", "1"},
                                    texts);
    // The close box on the window manager's title bar, the last button at its right end.
    const QRect frame = f.windowHandle()->frameGeometry();
    const QPoint close(frame.right() - 10, frame.top() + f.windowHandle()->frameMargins().top() / 2);
    nktest::XDoToolAnsweringBoxes({"mousemove", "--sync", QString::number(close.x()), QString::number(close.y()), "click", "1"},
                                  texts);
    nktest::XDoToolAnsweringBoxes({"key", "alt+F4"}, texts);
    open = f.isVisible();
    shown = f.RateFrame->EditorShown() && f.RateFrame->Edit->text().contains(u"e20");
    f.RateFrame->DiscardEditor();
    Click(f.CancelBtn);
  });
  ExecuteRate("Viewer", rtBrand, "10001", D(2024, 5, 10));
  qputenv("NK_NO_MODAL", modal);
  EXPECT_EQ(texts, QStringList(4, nk::AmountBeyondRangeMessage()));
  EXPECT_TRUE(open);
  EXPECT_TRUE(shown);
}

TEST_F(RateDialogTest, EscWhileTypingAValueDiscardsItWithoutAsking) {
  nktest::ScopedMessageResponder answers(mrYes);
  WhenShown<TRateForm>([&](TRateForm& f) {
    TEditEs* e = Editor(f);
    e->setFocus();
    for (int key : {Qt::Key_1, Qt::Key_7, Qt::Key_0}) nktest::UserKey(e, key);
    nktest::UserKey(e, Qt::Key_Escape);
  });
  EXPECT_EQ(ExecuteRate("Viewer", rtMType, "US", D(2024, 5, 10)), mrCancel);
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'|').toStdString();
  EXPECT_DOUBLE_EQ(form_->GetMRate("US", "2024/05/10"), 150);
  EXPECT_EQ(reshows, 0);
}

TEST_F(RateDialogTest, PricesWithoutAnyShownBrandOpenNoDialog) {
  nktest::ScopedMessageResponder answers;
  BrandList->Clear();
  BrandList->Add("10001\tトヨタ\t7203\t0\tJP\t1\t0\t1");
  EXPECT_EQ(ExecuteRate("Viewer", rtBrand, "", 0), mrCancel);
  EXPECT_EQ(answers.Texts(), QStringList{"登録されている銘柄はありません。"});
}

TEST_F(RateDialogTest, NoticeReportsTheTickedBox) {
  for (bool tick : {false, true}) {
    WhenShown<TRateMsgForm>([&](TRateMsgForm& f) {
      if (tick) Click(f.CheckBox1);
      Click(f.OkBtn);
    });
    EXPECT_EQ(ExecuteRateMsg(), tick);
  }
}

}  // namespace

namespace {

// The date cell takes held days only: a day before 1980 (which would be the rate of every day
// from 1980 on), one from 2100 on (2100/01/01 among them, once dropped without a word, and the
// calendar's last day), typed or pasted, or a day no calendar has, is refused with the date
// message and the editor stays on it; nothing of it is stored.
TEST_F(RateDialogTest, TheDateCellRefusesADayOutsideTheDaysHeld) {
  struct Case {
    const char* name;
    const char* date;
    bool pasted;
    const char* refusal;
  };
  const Case cases[] = {
      {"the day before 1980", "1979/12/31", false, "1980年より前の日付は登録できません。"},
      {"the first day of 2100", "2100/01/01", false, "2100年以降の日付は登録できません。"},
      {"a day in 2100", "2100/05/05", false, "2100年以降の日付は登録できません。"},
      {"a day in 2100, pasted", "2100/05/05", true, "2100年以降の日付は登録できません。"},
      {"the last day of the calendar", "9999/12/31", false, "2100年以降の日付は登録できません。"},
      {"a day no calendar has", "2026/02/30", false, "「2026/02/30」は正しい日付ではありません。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nktest::ScopedMessageResponder answers;
    int refusedCol = -1;
    WhenShown<TRateForm>([&](TRateForm& f) {
      TFileGrid* g = f.RateFrame->Grid;
      // Enter stores the cell, and a second one moves on when the first only stored it.
      const auto enter = [&](TEditEs* e) {
        const int col = g->Col(), row = g->Row();
        const auto told = answers.Texts().size();
        QTest::keyClick(e, Qt::Key_Return);
        if (g->Col() == col && g->Row() == row && answers.Texts().size() == told) QTest::keyClick(Editor(f), Qt::Key_Return);
        return Editor(f);
      };
      TEditEs* e = Editor(f);
      nktest::TypeText(e, "100");  // the rate of the offered day, 2099/12/31
      e = enter(e);
      if (c.pasted) {
        QGuiApplication::clipboard()->setText(QString::fromLatin1(c.date));
        nktest::UserKey(e, Qt::Key_V, Qt::ControlModifier);
      } else {
        nktest::TypeText(e, QString::fromLatin1(c.date));
      }
      e = enter(e);
      refusedCol = g->Col();
      e->selectAll();
      nktest::TypeText(e, "1980/01/01");
      e = enter(e);
      nktest::TypeText(e, "200");
      Click(f.OKBtn);
    });
    EXPECT_EQ(ExecuteRate("Viewer", rtMType, "EU", D(2099, 12, 31)), mrOk);
    EXPECT_EQ(answers.Texts(), QStringList{QString::fromUtf8(c.refusal)});
    EXPECT_EQ(refusedCol, 0);
    TFileGrid grid;
    form_->MRateGridRead("EU", &grid, nullptr);
    QStringList stored;
    for (int r = grid.FixedRows(); r < grid.RowCount(); ++r)
      if (!grid.Cells(0, r).isEmpty()) stored << grid.Cells(0, r) + u' ' + grid.Cells(1, r);
    EXPECT_EQ(stored, QStringList({"1980/01/01 200.00", "2099/12/31 100.00"}));
    form_->MRateDelete("EU", nullptr);
  }
}

}  // namespace

namespace {

// The calculator and calendar beside the grid's cells, opened by the cell's button or by Down:
// the editor stays on its cell while the pop-up is open, the chosen value goes into the cell and
// OK stores it; after Esc the keys typed next go into the cell.
class RatePopupTest : public RateDialogTest {
 protected:
  void SetUp() override {
    RateDialogTest::SetUp();
    savedCalc_ = CalcPopup;
    savedCal_ = CalendarPopup;
    CalcPopup = &calc_;
    CalendarPopup = &cal_;
  }
  void TearDown() override {
    CalcPopup = savedCalc_;
    CalendarPopup = savedCal_;
    RateDialogTest::TearDown();
  }
  // Opens the pop-up of the editor's cell by its button or by Down, answers it with `keys` from
  // inside its loop, and tells whether the editor stood on its cell meanwhile.
  static bool OpenAndAnswer(TRateForm& f, bool byDown, const std::function<QWidget*()>& popup, const std::vector<int>& keys) {
    TEditGridFrame* frame = f.RateFrame;
    const int col = frame->EditCol(), row = frame->EditRow();
    bool stood = false;
    nktest::AnswerPopup(
        popup,
        [&](QWidget* form) {
          stood = frame->EditorShown() && frame->EditCol() == col && frame->EditRow() == row;
          for (int key : keys) nktest::UserKey(form, key);
        },
        [&] {
          if (byDown) nktest::UserKey(frame->Edit, Qt::Key_Down);
          else nktest::UserClick(frame->Btn);
        });
    return stood;
  }
  TCalcEs calc_;
  TCalEs cal_;

 private:
  TCalcEs* savedCalc_ = nullptr;
  TCalEs* savedCal_ = nullptr;
};

TEST_F(RatePopupTest, TheCalculatorsResultGoesIntoTheRateCellAndOkStoresIt) {
  for (bool byDown : {false, true}) {
    SCOPED_TRACE(byDown ? "opened by Down" : "opened by the button");
    nktest::ScopedMessageResponder answers;
    bool stood = false, stoodAfterEsc = false;
    QString chosen, beforeEsc, typedAfterEsc;
    WhenShown<TRateForm>([&](TRateForm& f) {
      Editor(f);
      const auto form = [this] { return static_cast<QWidget*>(calc_.Form()); };
      stood = OpenAndAnswer(f, byDown, form, {Qt::Key_1, Qt::Key_6, Qt::Key_5, Qt::Key_Return});
      QCoreApplication::processEvents();
      chosen = f.RateFrame->Grid->Cells(1, f.RateFrame->Grid->Row());
      // Esc: nothing chosen, and the next keys go into the cell.
      beforeEsc = f.RateFrame->Edit->text();
      stoodAfterEsc = OpenAndAnswer(f, byDown, form, {Qt::Key_Escape});
      nktest::UserKey(f.RateFrame->Edit, Qt::Key_End);
      nktest::UserKey(f.RateFrame->Edit, Qt::Key_8);
      QCoreApplication::processEvents();
      typedAfterEsc = f.RateFrame->EditorShown() ? f.RateFrame->Edit->text() : QString();
      Click(f.OKBtn);
    });
    EXPECT_EQ(ExecuteRate("Viewer", rtMType, "EU", D(2024, 5, 10)), mrOk);
    EXPECT_TRUE(stood);
    EXPECT_TRUE(stoodAfterEsc);
    EXPECT_DOUBLE_EQ(ParseFloat(chosen), 165);
    EXPECT_EQ(typedAfterEsc, beforeEsc + "8");
    EXPECT_DOUBLE_EQ(form_->GetMRate("EU", "2024/05/10"), ParseFloat(beforeEsc + "8"));
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'|').toStdString();
    form_->MRateDelete("EU", nullptr);
  }
}

TEST_F(RatePopupTest, TheCalendarsDayGoesIntoTheDateCellAndOkStoresTheRow) {
  const QString today = FormatDateText(QStringLiteral("yyyy/mm/dd"), nk::Today());
  for (bool byDown : {false, true}) {
    SCOPED_TRACE(byDown ? "opened by Down" : "opened by the button");
    nktest::ScopedMessageResponder answers;
    bool stood = false;
    QString dateCell;
    WhenShown<TRateForm>([&](TRateForm& f) {
      TEditEs* e = Editor(f);  // the blank last row's date
      stood = OpenAndAnswer(f, byDown, [this] { return static_cast<QWidget*>(cal_.Form()); }, {Qt::Key_Return});
      QCoreApplication::processEvents();
      dateCell = f.RateFrame->Grid->Cells(0, f.RateFrame->Grid->Row());
      nktest::UserKey(e, Qt::Key_Return);  // on to the rate
      QCoreApplication::processEvents();
      for (int key : {Qt::Key_1, Qt::Key_4, Qt::Key_2}) nktest::UserKey(Editor(f), key);
      Click(f.OKBtn);
    });
    EXPECT_EQ(ExecuteRate("Viewer", rtMType, "US", D(2015, 1, 1)), mrOk);
    EXPECT_TRUE(stood);
    EXPECT_EQ(dateCell, today);
    EXPECT_DOUBLE_EQ(form_->GetMRate("US", today), 142);
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'|').toStdString();
  }
}

// A date typed and Enter, then the rate typed at once: Enter stored the date and left the cursor
// on it, so the figures go into the date's editor and OK refuses them as a date with a word,
// instead of dropping them under a grid that takes no characters.
TEST_F(RateDialogTest, KeysTypedAfterAStoringEnterAreNeverDropped) {
  nktest::ScopedMessageResponder answers;
  QString editorText;
  int editorCol = -1;
  bool stillOpen = false;
  WhenShown<TRateForm>([&](TRateForm& f) {
    TEditEs* e = Editor(f);  // the blank last row's date
    nktest::RunSteps(&f, {
                             [&] {
                               for (int key : {Qt::Key_2, Qt::Key_0, Qt::Key_2, Qt::Key_4, Qt::Key_Slash, Qt::Key_0, Qt::Key_6,
                                               Qt::Key_Slash, Qt::Key_0, Qt::Key_1, Qt::Key_Return})
                                 nktest::UserKey(e, key);
                             },
                             [&] {
                               for (int key : {Qt::Key_1, Qt::Key_4, Qt::Key_2}) nktest::UserKey(&f, key);
                             },
                             [&] {
                               editorCol = f.RateFrame->EditorShown() ? f.RateFrame->EditCol() : -1;
                               editorText = f.RateFrame->Edit->text();
                               Click(f.OKBtn);
                             },
                             [&] { stillOpen = f.isVisible(); },
                         });
    Click(f.CancelBtn);
  });
  ExecuteRate("Viewer", rtMType, "US", D(2015, 1, 1));
  EXPECT_EQ(editorCol, 0);
  EXPECT_EQ(editorText, "142");
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(answers.Texts(), QStringList{"「142」は正しい日付ではありません。"});
}

}  // namespace

namespace {

// On a real window system, the calendar of a new row's date and the calculator of its rate, each
// opened by the cell's button or by Down, also while the key's pick list is open, and answered by
// a choice, Esc or a click outside: the editor stays on its cell, a choice goes into the cell and
// is stored by OK, and the key typed next goes into the cell.
TEST_F(RateDialogTest, TheCellsCalendarAndCalculatorOnAWindowSystem) {
  if (!nktest::OnXServer()) {
    nktest::ExpectPassesOnXServer(QStringLiteral("RateDialogTest.TheCellsCalendarAndCalculatorOnAWindowSystem"));
    return;
  }
  nk::CreateSharedPopups();
  const std::pair<const char*, nktest::PopupAnswer> answers[] = {{"a choice", nktest::PopupAnswer::Choose},
                                                                 {"Esc", nktest::PopupAnswer::Esc},
                                                                 {"a click outside", nktest::PopupAnswer::ClickOutside}};
  int caseNo = 0;
  for (const bool calendar : {false, true}) {
    for (const nktest::FieldPopupCase& o : nktest::kFieldPopupOpenings) {
      for (const auto& [answerName, answer] : answers) {
        // A day of its own for each case, after every rate stored by the cases before.
        const TDateTime day = D(2024, 6, 1) + caseNo++;
        const QString dayText = FormatDateText(QStringLiteral("yyyy/mm/dd"), day);
        const QString nextDayText = FormatDateText(QStringLiteral("yyyy/mm/dd"), day + 1);
        SCOPED_TRACE(std::string(calendar ? "the date's calendar, " : "the rate's calculator, ") + o.name + ", " + answerName);
        const int col = calendar ? 0 : 1;
        const bool chosen = answer == nktest::PopupAnswer::Choose;
        QString cell, typed;
        bool stood = true, onCell = false, buttonUp = false;
        const std::function<void(TRateForm&)> Drive = [&](TRateForm& f) {
          ASSERT_TRUE(nktest::ActivateOnServer(&f)) << "the window did not become active on the X server";
          TFileGrid* g = f.RateFrame->Grid;
          const int row = g->RowCount() - 1;
          if (!calendar) g->SetCells(1, row, "100");
          // The cell clicked into, as the user does.
          const TRect r = g->CellRect(col, row);
          const QPoint cellAt = g->viewport()->mapToGlobal(QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
          nktest::XDoTool({"mousemove", "--sync", QString::number(cellAt.x()), QString::number(cellAt.y()), "click", "1"});
          TEditEs* e = f.RateFrame->Edit;
          ASSERT_TRUE(QTest::qWaitFor([&] { return f.RateFrame->EditorShown() && e->hasFocus(); }, nktest::kWindowWaitMs));
          nktest::FieldPopupPlace place;
          place.button = f.RateFrame->Btn;
          place.outside = f.mapToGlobal(QPoint(f.width() - 20, f.height() / 2));
          place.rest = f.mapToGlobal(QPoint(f.width() - 20, 40));
          place.openList = [&] {
            const QPoint at = f.KeyBtn->mapToGlobal(f.KeyBtn->rect().center());
            nktest::XDoTool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y()), "click", "1"});
          };
          place.popup = [&]() -> QWidget* {
            QWidget* form = calendar ? static_cast<QWidget*>(CalendarPopup->Form()) : static_cast<QWidget*>(CalcPopup->Form());
            return form && form->isVisible() ? form : nullptr;
          };
          place.whileOpen = [&] {
            stood = f.RateFrame->EditorShown() && f.RateFrame->EditCol() == col && f.RateFrame->EditRow() == row;
          };
          nktest::DriveFieldPopup(place, o, answer, calendar ? QStringList{"Right", "Return"} : QStringList{"5", "equal", "Return"});
          cell = g->Cells(col, row);
          buttonUp = !f.RateFrame->Btn->isDown() && QGuiApplication::mouseButtons() == Qt::NoButton;
          nktest::XDoTool({"key", "7"});
          QTest::qWaitFor([&] { return e->isVisible() && e->hasFocus() && e->text().contains(u'7'); }, nktest::kWindowWaitMs);
          typed = e->isVisible() && e->hasFocus() ? e->text() : QString();
          onCell = f.RateFrame->EditCol() == col && f.RateFrame->EditRow() == row;
        };
        WhenShown<TRateForm>([&](TRateForm& f) {
          [&] { Drive(f); }();
          // Closed whatever happened above, so that a failure ends the case.
          f.RateFrame->DiscardEditor();
          if (!calendar && chosen) Click(f.OKBtn);
          if (f.isVisible()) Click(f.CancelBtn);
        });
        EXPECT_EQ(ExecuteRate("Viewer", rtMType, "EU", day), !calendar && chosen ? mrOk : mrCancel);
        EXPECT_TRUE(stood) << "the editor left its cell while the pop-up was open";
        if (calendar) EXPECT_EQ(cell, chosen ? nextDayText : dayText);
        else EXPECT_EQ(ParseFloat(cell), chosen ? 5 : 100) << cell.toStdString();
        EXPECT_TRUE(typed.contains(u'7')) << "the key after the pop-up went elsewhere: " << typed.toStdString();
        EXPECT_TRUE(onCell);
        EXPECT_TRUE(buttonUp) << "a button is left held";
        if (!calendar && chosen) EXPECT_DOUBLE_EQ(form_->GetMRate("EU", dayText), 5) << "stored by OK";
      }
    }
  }
}

}  // namespace
