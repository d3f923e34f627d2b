// The report window driven by a user's keys, wheel and mouse while it runs its modal loop: the
// page buttons and keys, the wheel, the in-place editor, the column splitters and margins, the
// file output's failure path, and its look with a month of Japanese entries.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include "ReportFormFixture.h"
#include "common/TestSupport.h"
#include "common/TextFit.h"
#include "common/UserInput.h"
#include "controls/CompoEsControls.h"
#include "controls/EditEs.h"
#include "controls/ProgBar.h"
#include "data/ExportWriters.h"
#include "platform/Cp932.h"
#include "platform/Exception.h"
#include "platform/MessageDlg.h"
#include "print/EditLabel.h"
#include "print/ExportWriter.h"
#include "print/PagePanels.h"
#include "reports/frame/LayoutForm.h"
#include "store/DataLifecycle.h"

using namespace nk;
using namespace nk::repo;

namespace {

using nktest::ReportFormTest;
using nktest::RunOnModal;
using nktest::SampleAccount;
using nktest::SampleEntries;
using nktest::TSampleReportForm;
using nktest::UserClick;
using nktest::UserKey;
using nktest::UserMove;
using nktest::UserPress;
using nktest::UserRelease;
using nktest::UserWheel;

using Step = std::function<void(QWidget*)>;

TSampleReportForm* Form(QWidget* w) {
  auto* f = dynamic_cast<TSampleReportForm*>(w);
  EXPECT_NE(f, nullptr);
  return f;
}

// Opens the sample window of request and its key lines work as the library does and runs the
// steps in its modal loop.
bool RunSample(const nk::repo::ReportCall& request, const nk::repo::ReportWork& work, const std::vector<Step>& steps) {
  return RunOnModal([&request, &work] { ShowReport<TSampleReportForm>(request, work, nullptr); }, steps);
}

// Six accounts of 30 entries: one page each with a page per account.
std::vector<SampleAccount> SixAccounts() {
  std::vector<SampleAccount> a;
  const char* const names[] = {"現金（財布）", "普通預金　みずほ", "定期預金", "ゆうちょ", "カード　ＶＩＳＡ", "住宅ローン"};
  for (int i = 0; i < 6; ++i) a.push_back({i < 4 ? u'1' : u'2', QString::fromUtf8(names[i]), SampleEntries(30, i)});
  return a;
}

std::vector<bool> NavEnabled(TSampleReportForm* f) {
  return {f->SpeedButton4->isEnabled(), f->SpeedButton5->isEnabled(), f->SpeedButton6->isEnabled(),
          f->SpeedButton7->isEnabled()};
}

TEST_F(ReportFormTest, FewPagesLeaveThePageButtonsOffAndThePageShown) {
  struct Case {
    const char* what;
    std::vector<SampleAccount> accounts;
    int pages;
  };
  const Case cases[] = {
      {"one page", {{u'1', QStringLiteral("現金（財布）"), SampleEntries(3, 0)}}, 1},
      {"no pages", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseAccounts(c.accounts);
    const bool ran = RunSample(request_, work_, {
        [&](QWidget* w) {
          TSampleReportForm* f = Form(w);
          EXPECT_EQ(f->PageCount, c.pages);
          EXPECT_EQ(NavEnabled(f), std::vector<bool>(4, false));
          for (QWidget* b : {static_cast<QWidget*>(f->PreviewBtn), static_cast<QWidget*>(f->PrintBtn),
                             static_cast<QWidget*>(f->LayoutBtn), static_cast<QWidget*>(f->PrinterBtn),
                             static_cast<QWidget*>(f->FileOutBtn)})
            EXPECT_EQ(b->isEnabled(), c.pages > 0);
          EXPECT_TRUE(f->CloseBtn->isEnabled());
        },
        [](QWidget* w) {
          for (int key : {Qt::Key_End, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_PageUp}) UserKey(w, key);
          UserKey(w, Qt::Key_PageDown, Qt::ControlModifier);
          UserClick(Form(w)->SpeedButton7);
        },
        [&](QWidget* w) {
          TSampleReportForm* f = Form(w);
          EXPECT_EQ(f->PageIndex, 0);
          EXPECT_EQ(f->SysPageLabel->text(), QStringLiteral("ページ: 1"));
          EXPECT_EQ(f->PagePanel->text(), QStringLiteral("ﾍﾟｰｼﾞ: 1 / %1").arg(c.pages));
        },
    });
    EXPECT_TRUE(ran);
  }
}

TEST_F(ReportFormTest, PageKeysAndButtonsPageAndStopAtTheEnds) {
  TSampleReportForm::PageByAccount = true;
  UseAccounts(SixAccounts());
  struct Press {
    int key;
    Qt::KeyboardModifiers mods;
    int page;
    const char* caption;
  };
  const Press presses[] = {
      {Qt::Key_PageUp, Qt::NoModifier, 0, "資　産"},   {Qt::Key_Home, Qt::NoModifier, 0, "資　産"},
      {Qt::Key_PageDown, Qt::NoModifier, 1, "資　産"}, {Qt::Key_Down, Qt::ControlModifier, 2, "資　産"},
      {Qt::Key_End, Qt::NoModifier, 5, "負　債"},      {Qt::Key_PageDown, Qt::NoModifier, 5, "負　債"},
      {Qt::Key_PageDown, Qt::ControlModifier, 5, "負　債"}, {Qt::Key_PageUp, Qt::NoModifier, 4, "負　債"},
      {Qt::Key_Up, Qt::ControlModifier, 3, "資　産"},   {Qt::Key_PageUp, Qt::ControlModifier, 0, "資　産"},
  };
  std::vector<Step> steps{[](QWidget* w) { EXPECT_EQ(Form(w)->PageCount, 6); }};
  for (const Press& p : presses)
    steps.push_back([p](QWidget* w) {
      TSampleReportForm* f = Form(w);
      UserKey(w, p.key, p.mods);
      EXPECT_EQ(f->PageIndex, p.page) << "key " << p.key;
      EXPECT_EQ(f->SysPageLabel->text(), QStringLiteral("ページ: %1").arg(p.page + 1));
      EXPECT_EQ(f->TypeLabel->text(), QString::fromUtf8(p.caption));
      const bool first = p.page == 0, last = p.page == 5;
      EXPECT_EQ(NavEnabled(f), (std::vector<bool>{!first, !first, !last, !last}));
    });
  steps.push_back([](QWidget* w) {
    TSampleReportForm* f = Form(w);
    UserClick(f->SpeedButton6);
    UserClick(f->SpeedButton6);
    EXPECT_EQ(f->PageIndex, 2);
    UserClick(f->SpeedButton5);
    EXPECT_EQ(f->PageIndex, 1);
    UserClick(f->SpeedButton7);
    EXPECT_EQ(f->PageIndex, 5);
    UserClick(f->SpeedButton4);
    EXPECT_EQ(f->PageIndex, 0);
    // The page list rebuilt shorter than the page shown: its last page shows.
    f->PageIndex = 5;
    f->PageList = f->PageList.mid(0, 2);
    f->PageCount = 2;
    f->ReportDisp();
    EXPECT_EQ(f->PageIndex, 1);
    EXPECT_EQ(f->SysPageLabel->text(), QStringLiteral("ページ: 2"));
  });
  steps.push_back([](QWidget* w) {
    UserKey(w, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
  });
  EXPECT_TRUE(RunSample(request_, work_, steps));
}

// The close button's access key works as its caption shows, like Escape; the caption keeps its
// "&" as the access-key mark instead of drawing it.
TEST_F(ReportFormTest, EscapeAndTheCloseButtonsAccessKeyCloseTheWindow) {
  struct Case {
    const char* what;
    int key;
    Qt::KeyboardModifiers mods;
  };
  const Case cases[] = {
      {"Escape", Qt::Key_Escape, Qt::NoModifier},
      {"Alt+C", Qt::Key_C, Qt::AltModifier},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseAccounts({{u'1', QStringLiteral("現金（財布）"), SampleEntries(3, 0)}});
    const bool ran = RunSample(request_, work_, {
        [&](QWidget* w) {
          EXPECT_EQ(Form(w)->CloseBtn->text(), QStringLiteral("閉じる(&C)"));
          UserKey(w, c.key, c.mods);
          EXPECT_TRUE(QTest::qWaitFor([w] { return !w->isVisible(); }, 5000));
        },
    });
    EXPECT_TRUE(ran);
  }
}

TEST_F(ReportFormTest, WheelAndArrowsScrollThePageAndStopAtTheEnds) {
  UseAccounts(SixAccounts());
  const bool ran = RunSample(request_, work_, {
      [](QWidget* w) {
        w->resize(900, 600);
      },
      [](QWidget* w) {
        TSampleReportForm* f = Form(w);
        ASSERT_FALSE(f->VReportBar->isHidden());  // an A4 page is taller than the window
        const int top = f->ReportPagePanel->y();
        EXPECT_EQ(top, 4);
        // The pointer stays over the middle of the visible page, which shows the grid.
        QWidget* grid = f;
        const QPoint inGrid = f->ReportPanel->geometry().center();
        ASSERT_EQ(f->childAt(inGrid), f->DetailGrid->viewport());
        UserWheel(grid, -1, inGrid);
        EXPECT_EQ(f->VReportBar->value(), 24);
        EXPECT_EQ(f->ReportPagePanel->y(), 4 - 24);
        UserWheel(f->HeaderPanel, -1, QPoint(5, 5));
        EXPECT_EQ(f->VReportBar->value(), 48);
        for (int i = 0; i < 3; ++i) UserWheel(grid, 1, inGrid);
        EXPECT_EQ(f->VReportBar->value(), 0);
        EXPECT_EQ(f->ReportPagePanel->y(), 4);
        for (int i = 0; i < 200; ++i) UserWheel(grid, -1, inGrid);
        EXPECT_EQ(f->VReportBar->value(), f->VReportBar->maximum());
        EXPECT_EQ(f->ReportPagePanel->y() + f->ReportPagePanel->height() + 4, f->ReportPanel->height());
        EXPECT_EQ(f->DetailGrid->TopRow(), 0);  // the grid itself never scrolls
        EXPECT_EQ(f->PageIndex, 0);             // nor does the wheel page
        UserKey(w, Qt::Key_Up);
        EXPECT_EQ(f->VReportBar->value(), f->VReportBar->maximum() - 24);
        // With Shift a screenful, not below 0.
        const int screen = f->ReportPanel->contentsRect().height();
        const int before = f->VReportBar->value();
        UserKey(w, Qt::Key_Up, Qt::ShiftModifier);
        EXPECT_EQ(f->VReportBar->value(), std::max(0, before - screen));
        UserKey(w, Qt::Key_Up, Qt::ShiftModifier);
        EXPECT_EQ(f->VReportBar->value(), 0);
        UserKey(w, Qt::Key_Down);
        EXPECT_EQ(f->VReportBar->value(), 24);
        UserKey(w, Qt::Key_Up);
        UserKey(w, Qt::Key_Up);
        EXPECT_EQ(f->VReportBar->value(), 0);
      },
  });
  EXPECT_TRUE(ran);
}

// The wheel acts as the Down and Up keys, wherever over the window it turns, and like them does
// nothing while the in-place editor has the focus: the page and the open editor stay put.
TEST_F(ReportFormTest, TheWheelStepsAsTheArrowKeysAndRestsWhileTheEditorIsOpen) {
  UseAccounts(SixAccounts());
  const bool ran = RunSample(request_, work_, {
      [](QWidget* w) { w->resize(900, 600); },
      [](QWidget* w) {
        TSampleReportForm* f = Form(w);
        ASSERT_FALSE(f->VReportBar->isHidden());
        UserWheel(f->StatusPanel, -1, QPoint(5, 5));
        EXPECT_EQ(f->VReportBar->value(), 24) << "over the status bar";
        UserWheel(f->BtnPanel, -1, QPoint(f->BtnPanel->width() / 2, 5));
        EXPECT_EQ(f->VReportBar->value(), 48) << "over the button bar";
        UserClick(f->ReportTitleLabel);
        ASSERT_TRUE(f->LabelEdit->isVisible());
        ASSERT_EQ(QApplication::focusWidget(), f->LabelEdit);
        const QPoint editorAt = f->LabelEdit->mapTo(f, QPoint(0, 0));
        const struct {
          const char* where;
          QWidget* widget;
          QPoint at;
        } places[] = {
            {"the editor", f->LabelEdit, QPoint(5, 5)},
            {"the grid", f, f->ReportPanel->geometry().center()},
            {"the header", f->HeaderPanel, QPoint(5, 5)},
            {"the status bar", f->StatusPanel, QPoint(5, 5)},
        };
        for (const auto& p : places) {
          for (const int notches : {-1, 1}) UserWheel(p.widget, notches, p.at);
          UserWheel(p.widget, -1, p.at);
          EXPECT_EQ(f->VReportBar->value(), 48) << p.where;
          EXPECT_EQ(f->LabelEdit->mapTo(f, QPoint(0, 0)), editorAt) << p.where;
          EXPECT_TRUE(f->LabelEdit->isVisible()) << p.where;
        }
        UserKey(f->LabelEdit, Qt::Key_Return);
        ASSERT_FALSE(f->LabelEdit->isVisible());
        UserWheel(f, -1, f->ReportPanel->geometry().center());
        EXPECT_EQ(f->VReportBar->value(), 72) << "after the edit";
        UserWheel(f, 1, f->ReportPanel->geometry().center());
        EXPECT_EQ(f->VReportBar->value(), 48);
      },
  });
  EXPECT_TRUE(ran);
}

// A notch sent in parts (a touchpad, a fine wheel) is one step once whole, and a fast turn of
// several notches in one event is as many steps, wherever over the window the wheel turns.
TEST_F(ReportFormTest, TheWheelStepsOncePerWholeNotch) {
  UseAccounts(SixAccounts());
  const bool ran = RunSample(request_, work_, {
      [](QWidget* w) { w->resize(900, 600); },
      [](QWidget* w) {
        TSampleReportForm* f = Form(w);
        ASSERT_FALSE(f->VReportBar->isHidden());
        const struct {
          const char* what;
          std::vector<int> deltas;
          int scrolled;
        } cases[] = {
            {"a notch in thirds", {-40, -40, -40}, 24},
            {"two thirds only", {-40, -40}, 0},
            {"two notches at once", {-240}, 48},
            {"a notch and a half, then its other half", {-180, -60}, 48},
            {"back up in quarters", {-120, 30, 30, 30, 30}, 0},
        };
        const struct {
          const char* where;
          QWidget* widget;
          QPoint at;
        } places[] = {
            {"the grid", f, f->ReportPanel->geometry().center()},
            {"the status bar", f->StatusPanel, QPoint(5, 5)},
        };
        for (const auto& p : places) {
          for (const auto& c : cases) {
            SCOPED_TRACE(std::string(p.where) + ": " + c.what);
            for (const int d : c.deltas) nktest::UserWheelAngle(p.widget, d, p.at);
            EXPECT_EQ(f->VReportBar->value(), c.scrolled);
            // What is left of a part turn is undone before the next case.
            int left = 0;
            for (const int d : c.deltas) left += d;
            left %= QWheelEvent::DefaultDeltasPerStep;
            if (left != 0) nktest::UserWheelAngle(p.widget, -left, p.at);
            f->VReportBar->setValue(0);
          }
        }
      },
  });
  EXPECT_TRUE(ran);
}

// Replaces the in-place editor's text as a user does: everything selected, then typed (digits,
// small letters, blanks and hyphens).
void TypeInto(QWidget* edit, const QString& text) {
  UserKey(edit, Qt::Key_Home);
  UserKey(edit, Qt::Key_End, Qt::ShiftModifier);
  for (QChar ch : text) {
    const int key = ch.isDigit() ? Qt::Key_0 + (ch.unicode() - u'0')
                    : ch == u'-' ? Qt::Key_Minus
                    : ch == u' ' ? Qt::Key_Space
                                 : Qt::Key_A + (ch.unicode() - u'a');
    UserKey(edit, key);
  }
}

TEST_F(ReportFormTest, KeysInTheEditorEditAndNeitherPageNorClose) {
  TSampleReportForm::PageByAccount = true;
  UseAccounts(SixAccounts());
  const bool ran = RunSample(request_, work_, {
      [](QWidget* w) {
        TSampleReportForm* f = Form(w);
        UserKey(w, Qt::Key_PageDown);
        ASSERT_EQ(f->PageIndex, 1);
        UserClick(f->ReportTitleLabel);
        ASSERT_TRUE(f->LabelEdit->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), f->LabelEdit);
        EXPECT_EQ(f->LabelEdit->text(), f->ReportTitleLabel->Caption());
        for (int key : {Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_Home, Qt::Key_End, Qt::Key_Up, Qt::Key_Down,
                        Qt::Key_Escape})
          UserKey(f->LabelEdit, key);
        UserKey(f->LabelEdit, Qt::Key_PageDown, Qt::ControlModifier);
      },
      [](QWidget* w) {
        TSampleReportForm* f = Form(w);
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(f->LabelEdit->isVisible());
        EXPECT_EQ(f->PageIndex, 1);
        EXPECT_EQ(f->VReportBar->value(), 0);
        // Left as it was: nothing is stored.
        UserKey(f->LabelEdit, Qt::Key_Return);
        EXPECT_FALSE(f->LabelEdit->isVisible());
      },
      [this](QWidget* w) {
        TSampleReportForm* f = Form(w);
        EXPECT_EQ(Stored(QStringLiteral("ReportTitle")), QStringLiteral("(none)"));
        UserClick(f->ReportTitleLabel);
        TypeInto(f->LabelEdit, QStringLiteral("kakei 2024"));
        UserKey(f->LabelEdit, Qt::Key_Return);
        EXPECT_EQ(f->ReportTitleLabel->Caption(), QStringLiteral("kakei 2024"));
        EXPECT_EQ(Stored(QStringLiteral("ReportTitle")), QStringLiteral("kakei 2024"));
        // Centred again in the header band.
        const int centre = f->ReportTitleLabel->x() + f->ReportTitleLabel->width() / 2;
        EXPECT_NEAR(centre, f->HeaderPanel->width() / 2, 1);
      },
  });
  EXPECT_TRUE(ran);
}

TEST_F(ReportFormTest, AnEditedPeriodHoldsWhileOpenAndIsNeverStored) {
  UseAccounts(SixAccounts());
  const QString plain = QStringLiteral("2024/12/01 ～ 2024/12/31");
  const QString before = QFile::exists(settings_) ? QString::fromLatin1(nktest::ReadAllBytes(settings_).toHex()) : QString();
  bool ran = RunSample(request_, work_, {
      [&](QWidget* w) {
        TSampleReportForm* f = Form(w);
        EXPECT_EQ(f->PeriodLabel->Caption(), plain);
        UserClick(f->PeriodLabel);
        ASSERT_TRUE(f->LabelEdit->isVisible());
        TypeInto(f->LabelEdit, QStringLiteral("2024-12"));
        UserClick(f->DetailGrid);  // a click on the page ends the edit
      },
      [&](QWidget* w) {
        TSampleReportForm* f = Form(w);
        EXPECT_FALSE(f->LabelEdit->isVisible());
        EXPECT_EQ(f->PeriodLabel->Caption(), QStringLiteral("2024-12"));
        f->ApplyLayout();  // a layout change re-applies the labels
        EXPECT_EQ(f->PeriodLabel->Caption(), QStringLiteral("2024-12"));
      },
  });
  EXPECT_TRUE(ran);
  EXPECT_EQ(QFile::exists(settings_) ? QString::fromLatin1(nktest::ReadAllBytes(settings_).toHex()) : QString(), before);
  ran = RunSample(request_, work_, {[&](QWidget* w) { EXPECT_EQ(Form(w)->PeriodLabel->Caption(), plain); }});
  EXPECT_TRUE(ran);
}

// A point of the button bar where no control stands (between the page buttons and the
// right-hand buttons).
QPoint EmptyBarPoint(QWidget* bar) {
  for (int x = bar->width() / 2; x < bar->width(); ++x)
    if (bar->childAt(x, bar->height() / 2) == nullptr) return QPoint(x, bar->height() / 2);
  ADD_FAILURE() << "the button bar has no empty part";
  return QPoint();
}

TEST_F(ReportFormTest, AClickOnThePageOrBesideTheButtonsEndsTheEdit) {
  UseAccounts(SixAccounts());
  struct Case {
    const char* what;
    std::function<void(TSampleReportForm*)> click;
    QString typed;
  };
  const Case cases[] = {
      {"the rows", [](TSampleReportForm* f) { UserClick(f->DetailGrid); }, QStringLiteral("kakei a")},
      {"the header band", [](TSampleReportForm* f) { UserClick(f->HeaderPanel, QPoint(3, 30)); },
       QStringLiteral("kakei b")},
      {"the button bar", [](TSampleReportForm* f) { UserClick(f->BtnPanel, EmptyBarPoint(f->BtnPanel)); },
       QStringLiteral("kakei c")},
  };
  std::vector<Step> steps;
  for (const Case& c : cases) {
    steps.push_back([&c](QWidget* w) {
      SCOPED_TRACE(c.what);
      TSampleReportForm* f = Form(w);
      UserClick(f->ReportTitleLabel);
      ASSERT_TRUE(f->LabelEdit->isVisible());
      TypeInto(f->LabelEdit, c.typed);
      c.click(f);
    });
    steps.push_back([&c](QWidget* w) {
      SCOPED_TRACE(c.what);
      TSampleReportForm* f = Form(w);
      EXPECT_FALSE(f->LabelEdit->isVisible());
      EXPECT_EQ(f->ReportTitleLabel->Caption(), c.typed);
    });
  }
  EXPECT_TRUE(RunSample(request_, work_, steps));
}

TEST_F(ReportFormTest, AColumnTitleIsEditedInPlaceAndStored) {
  UseAccounts(SixAccounts());
  const bool ran = RunSample(request_, work_, {
      [](QWidget* w) {
        TSampleReportForm* f = Form(w);
        const TRect r = f->GetTitleRect(f->TitlePaintBox, 3, false, f->GetTitleText(3));
        const QPoint p((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        UserMove(f->TitlePaintBox, p);
        EXPECT_EQ(f->TitleIndex, 3);
        EXPECT_TRUE(f->Splitter[0]->isVisible());  // the adjustment mode
        UserClick(f->TitlePaintBox, p);
        ASSERT_TRUE(f->LabelEdit->isVisible());
        EXPECT_EQ(f->LabelEdit->text(), QStringLiteral("メ　モ"));
        TypeInto(f->LabelEdit, QStringLiteral("tekiyou"));
        UserKey(f->LabelEdit, Qt::Key_Return);
        EXPECT_EQ(f->GetTitleText(3), QStringLiteral("tekiyou"));
        // A fixed column's title is not editable.
        const TRect d = f->GetTitleRect(f->TitlePaintBox, 1, false, QString());
        UserMove(f->TitlePaintBox, QPoint((d.Left + d.Right) / 2, 10));
        EXPECT_EQ(f->TitleIndex, -1);
        UserMove(f->DetailGrid);
        EXPECT_FALSE(f->Splitter[0]->isVisible());
      },
  });
  EXPECT_TRUE(ran);
  EXPECT_TRUE(Stored(QStringLiteral("FieldName")).contains(QStringLiteral("tekiyou")));
}

// The editor opened on a column title leaves the title row in its adjustment mode (splitters and
// the fixed columns' names shown) while the mouse stays on the row; leaving the row ends it.
TEST_F(ReportFormTest, EditingAColumnTitleKeepsTheSplittersUntilTheMouseLeavesTheRow) {
  UseAccounts(SixAccounts());
  const bool ran = RunSample(request_, work_, {
      [](QWidget* w) {
        TSampleReportForm* f = Form(w);
        const TRect r = f->GetTitleRect(f->TitlePaintBox, 3, false, f->GetTitleText(3));
        const QPoint p((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        UserMove(f->TitlePaintBox, p);
        ASSERT_TRUE(f->Splitter[0]->isVisible());
        UserClick(f->TitlePaintBox, p);
        ASSERT_TRUE(f->LabelEdit->isVisible());
        EXPECT_TRUE(f->Splitter[0]->isVisible());
        EXPECT_TRUE(f->Splitter[f->SplitCount - 1]->isVisible());
        // Over the editor, still on the row.
        UserMove(f->LabelEdit, QPoint(4, f->LabelEdit->height() / 2));
        EXPECT_TRUE(f->Splitter[0]->isVisible());
        // Off the row: the mode ends, the editor stays open.
        UserMove(f->HeaderPanel, QPoint(f->HeaderPanel->width() / 2, 5));
        EXPECT_FALSE(f->Splitter[0]->isVisible());
        EXPECT_TRUE(f->LabelEdit->isVisible());
      },
  });
  EXPECT_TRUE(ran);
}

// Drags splitter I to x (title-row coordinates) and releases it there.
void Drag(TSampleReportForm* f, int i, int x) {
  UserMove(f->TitlePaintBox, QPoint(5, 5));  // the adjustment mode
  UserPress(f->Splitter[i], QPoint(3, 5));
  UserMove(f->TitlePanel, QPoint(x, 5));
}

TEST_F(ReportFormTest, SplittersPushTheirNeighboursAndSaveOnlyAChange) {
  UseAccounts(SixAccounts());
  // The blank after the last column is what the page leaves over, not this stored width.
  ReportLayout.FieldLength[ReportLayout.FieldCount + 1] = 7;
  const bool ran = RunSample(request_, work_, {
      [this](QWidget* w) {
        TSampleReportForm* f = Form(w);
        const std::vector<int> start = f->SplitPosition;
        // Released where it was pressed: nothing changes, nothing is saved.
        Drag(f, 3, start[3]);
        UserRelease(f->TitlePanel, QPoint(start[3], 5));
        EXPECT_EQ(f->SplitPosition, start);
        EXPECT_EQ(Stored(QStringLiteral("FieldLength")), QStringLiteral("(none)"));
        EXPECT_FALSE(f->Splitter[3]->isVisible());

        // Over its right neighbours: they are pushed along, the next one stays.
        const int target = start[6] + 4;
        ASSERT_LT(target, start[7]);
        Drag(f, 3, target);
        for (int j = 3; j <= 6; ++j) EXPECT_EQ(f->Splitter[j]->x(), target - 3) << j;
        EXPECT_EQ(f->Splitter[7]->x(), start[7] - 3);
        EXPECT_EQ(f->Splitter[2]->x(), start[2] - 3);
        UserRelease(f->TitlePanel, QPoint(target, 5));
        EXPECT_EQ(ReportLayout.FieldLength[3], 0);
        EXPECT_EQ(ReportLayout.FieldLength[4], 0);
        EXPECT_EQ(ReportLayout.FieldLength[5], 0);
        EXPECT_EQ(ReportLayout.FieldLength[2], SplitterColumnWidth(target - 3, start[2] - 3, ReportCharWidth));
        EXPECT_NE(Stored(QStringLiteral("FieldLength")), QStringLiteral("(none)"));
        EXPECT_EQ(f->SplitPosition[4], f->SplitPosition[3] + 0);  // the vanished columns
        EXPECT_EQ(f->DetailGrid->ColWidths(3), 0);
      },
  });
  EXPECT_TRUE(ran);
}

TEST_F(ReportFormTest, AColumnUnderHalfACharacterVanishes) {
  UseAccounts(SixAccounts());
  const bool ran = RunSample(request_, work_, {
      [](QWidget* w) {
        TSampleReportForm* f = Form(w);
        const int cw = ReportCharWidth;
        ASSERT_GT(cw, 2);
        const std::vector<int> start = f->SplitPosition;
        // Column 1 (the date, between splitters 1 and 2) narrowed to less than half a character.
        const int x = start[1] + 2 + (cw - 1) / 2;
        Drag(f, 2, x);
        UserRelease(f->TitlePanel, QPoint(x, 5));
        EXPECT_EQ(ReportLayout.FieldLength[1], 0);
        EXPECT_EQ(f->DetailGrid->ColWidths(0), 0);
      },
  });
  EXPECT_TRUE(ran);
}

TEST(ReportFormWidths, SplitterWidthsRoundHalfToEven) {
  struct Case {
    int left, prior, cw, width;
  };
  const Case cases[] = {
      {102, 100, 6, 0},   // nothing between them but the boundary
      {104, 100, 6, 0},   // 2 pixels: a third of a character
      {105, 100, 6, 0},   // 3 pixels: half a character, to even
      {106, 100, 6, 1},   // 4 pixels
      {111, 100, 6, 2},   // 9 pixels: one and a half, to even
      {117, 100, 6, 2},   // 15 pixels: two and a half, to even
      {100, 103, 6, 0},   // crossed: never negative
      {142, 100, 7, 6},
      {110, 100, 0, 0},   // no character width
  };
  for (const Case& c : cases)
    EXPECT_EQ(SplitterColumnWidth(c.left, c.prior, c.cw), c.width) << c.left << " " << c.prior << " " << c.cw;
}

TEST_F(ReportFormTest, MarginsStopAtThePrintersEdges) {
  UseAccounts(SixAccounts());
  const bool ran = RunSample(request_, work_, {
      [](QWidget* w) {
        TSampleReportForm* f = Form(w);
        const int lo = PrinterToScreenX(PrinterEx->LeftMargin());
        const int hi = f->TitlePanel->width() - PrinterToScreenX(PrinterEx->RightMargin());
        ASSERT_GT(lo, 0);
        Drag(f, 0, 0);
        EXPECT_EQ(f->Splitter[0]->x(), lo - 3);
        UserRelease(f->TitlePanel, QPoint(0, 5));
        EXPECT_FLOAT_EQ(ReportLayout.LeftMargin, ScreenToMillimeters(lo));
        EXPECT_EQ(f->SplitPosition[0], lo);
        const int last = f->SplitCount - 1;
        Drag(f, last, hi + 6);  // past the edge, still inside the window
        EXPECT_EQ(f->Splitter[last]->x(), hi - 3);
        UserRelease(f->TitlePanel, QPoint(hi + 6, 5));
        EXPECT_FLOAT_EQ(ReportLayout.RightMargin, ScreenToMillimeters(f->ReportPagePanel->width() - hi));
      },
  });
  EXPECT_TRUE(ran);
}

TEST_F(ReportFormTest, AFailedFileIsClosedReportedAndNotCopied) {
  UseAccounts(SixAccounts());
  const QString target = UserPath + QStringLiteral("Output/明細.txt");
  QDir().mkpath(UserPath + QStringLiteral("Output"));
  struct Case {
    const char* what;
    int failAt;  // key whose rows fail to be written; -1 none
  };
  const Case cases[] = {{"write error", 2}, {"written", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(target);
    nk::LifecycleLinks().FileDialog = [&](const nk::FileDialogRequest& r) {
      if (r.chosenFilter) *r.chosenFilter = 2;
      return target;
    };
    TSampleReportForm::KeyWriter = [&](int k) {
      if (k == c.failAt) throw EInOutError(QStringLiteral("ディスクがいっぱいです"), 112);
      WriteFieldsLine({work_.KeyList[k].section(u'\t', 1, 1)});
    };
    nktest::ScopedMessageResponder answers(mrOk);
    const bool ran = RunSample(request_, work_, {
        [](QWidget* w) { UserClick(Form(w)->FileOutBtn); },
        [&](QWidget*) {
          EXPECT_FALSE(ReportFileOpen());
          EXPECT_EQ(nk::ProgBarWindow(), nullptr);
          const QStringList texts = answers.Texts();
          ASSERT_FALSE(texts.isEmpty());
          if (c.failAt >= 0) {
            EXPECT_TRUE(texts.last().contains(QStringLiteral("ディスクがいっぱいです"))) << texts.last().toStdString();
            EXPECT_FALSE(QFile::exists(target));
          } else {
            EXPECT_TRUE(QFile::exists(target));
          }
        },
    });
    EXPECT_TRUE(ran);
    TSampleReportForm::KeyWriter = nullptr;
    nk::ResetLifecycleLinks();
  }
}

// A report written as CSV through the window's file button: a text a spreadsheet would run is
// marked as text, amounts stay numbers, a TAB stays inside its cell; characters the code page
// cannot hold are told of before the file is announced as written.
TEST_F(ReportFormTest, ACsvFileMarksFormulasAndTellsOfReplacedCharactersFirst) {
  UseAccounts(SixAccounts());
  const QString target = UserPath + QStringLiteral("Output/明細.csv");
  QDir().mkpath(UserPath + QStringLiteral("Output"));
  nk::LifecycleLinks().FileDialog = [&](const nk::FileDialogRequest& r) {
    if (r.chosenFilter) *r.chosenFilter = rfCsv;
    return target;
  };
  TSampleReportForm::KeyWriter = [](int k) {
    if (k == 0) WriteFieldsLine({"𠮷野家", "=1+2", "-1,234", "12.5%", "@x", "a\tb", "", "[NULL]", "z"});
  };
  nktest::ScopedMessageResponder answers(mrOk);
  std::vector<nk::MessageRecord> shown;
  const bool ran = RunSample(request_, work_, {
      [](QWidget* w) { UserClick(Form(w)->FileOutBtn); },
      [&](QWidget*) { shown = answers.Shown(); },
  });
  EXPECT_TRUE(ran);
  TSampleReportForm::KeyWriter = nullptr;
  nk::ResetLifecycleLinks();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, nk::ReplacedCharactersNotice(1));
  EXPECT_EQ(shown[0].type, mtWarning);
  EXPECT_EQ(shown[1].text, target + QStringLiteral("\r\r  ファイルの書き出しが終了しました。           "));
  EXPECT_EQ(shown[1].type, mtInformation);
  const QStringList lines = nk::FromAnsi(nktest::ReadAllBytes(target)).split(QStringLiteral("\r\n"));
  EXPECT_TRUE(lines.contains(QStringLiteral("?野家,'=1+2,\"-1,234\",12.5%,'@x,\"a\tb\"")))
      << lines.join(u'|').toStdString();
}

QString ShotPath(const QString& name) {
  const QString dir = qEnvironmentVariable("NK_SCREENSHOT");
  QDir().mkpath(dir);
  return dir + u'/' + name;
}

TEST_F(ReportFormTest, LooksLikeAPrintedPageWithJapaneseRows) {
  std::vector<SampleAccount> a = SixAccounts();
  a[0].entries = SampleEntries(22, 0);
  UseAccounts(a);
  const bool ran = RunSample(request_, work_, {
      [](QWidget* w) { w->resize(1024, 900); },
      [](QWidget* w) {
        TSampleReportForm* f = Form(w);
        const TRect r = f->GetTitleRect(f->TitlePaintBox, 5, false, f->GetTitleText(5));
        UserMove(f->TitlePaintBox, QPoint((r.Left + r.Right) / 2, 10));  // the hot title
        EXPECT_EQ(f->TitleIndex, 5);
      },
      [](QWidget* w) {
        TSampleReportForm* f = Form(w);
        EXPECT_EQ(f->HeaderPanel->height(), 99);
        EXPECT_EQ(f->TitlePanel->height(), 20);
        EXPECT_EQ(f->TitlePanel->y() - f->HeaderPanel->y(), 76);
        EXPECT_EQ(f->BtnPanel->height(), 33);
        EXPECT_EQ(f->StatusPanel->height(), 21);
        EXPECT_EQ(f->PagePanel->width(), 126);
        EXPECT_EQ(f->LinePerPage, f->DetailPanel->height() / 20);
        EXPECT_EQ(nktest::TextFitFaults(w).join(u'\n').toStdString(), "");
        const QImage shot = w->grab().toImage();
        // The title under the mouse on its light green ground.
        const TRect r = f->GetTitleRect(f->TitlePaintBox, f->TitleIndex, false, f->GetTitleText(f->TitleIndex));
        const QPoint inHot = f->TitlePaintBox->mapTo(w, QPoint(r.Left + 2, r.Top + 2));
        EXPECT_EQ(shot.pixelColor(inHot), QColor(240, 255, 240));
        if (qEnvironmentVariableIsSet("NK_SCREENSHOT")) shot.save(ShotPath(QStringLiteral("report_window.png")));
        UserKey(w, Qt::Key_PageDown);
      },
      [](QWidget* w) {
        if (qEnvironmentVariableIsSet("NK_SCREENSHOT"))
          w->grab().toImage().save(ShotPath(QStringLiteral("report_window_page2.png")));
        UserMove(Form(w)->DetailGrid);  // out of the title row: the page as it prints
      },
      [](QWidget* w) {
        TSampleReportForm* f = Form(w);
        EXPECT_FALSE(f->Splitter[0]->isVisible());
        const QImage shot = w->grab().toImage();
        // The fixed columns (date, category) carry no title outside the adjustment mode.
        const QRect fixedTitles(f->TitlePaintBox->mapTo(w, QPoint(f->SplitPosition[1], 3)),
                                f->TitlePaintBox->mapTo(w, QPoint(f->SplitPosition[3] - 1, 18)));
        for (int y = fixedTitles.top(); y <= fixedTitles.bottom(); ++y)
          for (int x = fixedTitles.left(); x <= fixedTitles.right(); ++x)
            ASSERT_EQ(shot.pixelColor(x, y), QColor(Qt::white)) << x << "," << y;
        if (qEnvironmentVariableIsSet("NK_SCREENSHOT")) shot.save(ShotPath(QStringLiteral("report_window_plain.png")));
      },
  });
  EXPECT_TRUE(ran);
}

}  // namespace

namespace {

// Runs Act on the modal window that opens over Owner (a dialog the owner's step opened), from a
// polling timer inside that window's own loop.
void WhenModalOpens(QWidget* Owner, std::function<void(QWidget*)> Act) {
  auto* timer = new QTimer(Owner);
  timer->setInterval(20);
  QObject::connect(timer, &QTimer::timeout, Owner, [timer, Owner, Act] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || modal == Owner || !modal->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    Act(modal);
  });
  timer->start();
}

void Retype(QWidget* edit, const QString& digits) {
  UserClick(edit);
  TypeInto(edit, digits);
}

TEST_F(ReportFormTest, TheLayoutDialogRebuildsPagesOnlyForANewTopOrBottomMargin) {
  UseAccounts(SixAccounts());
  struct Case {
    const char* what;
    const char* top;  // typed into the top margin; empty: only the title changes
    bool rebuilt;
  };
  const Case cases[] = {{"title only", "", false}, {"top margin", "30", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int linesBefore = 0;
    const bool ran = RunSample(request_, work_, {
        [&](QWidget* w) {
          TSampleReportForm* f = Form(w);
          UserKey(w, Qt::Key_End);
          linesBefore = f->LinePerPage;
          WhenModalOpens(w, [&](QWidget* d) {
            auto* form = dynamic_cast<TLayoutForm*>(d);
            ASSERT_NE(form, nullptr);
            if (*c.top != 0) Retype(form->TopMarginEdit, QString::fromLatin1(c.top));
            UserClick(form->ReportTitleEdit);
            TypeInto(form->ReportTitleEdit, QStringLiteral("kakeibo"));
            UserClick(form->OKBtn);
          });
          UserClick(f->LayoutBtn);  // returns when the dialog has closed
        },
        [&](QWidget* w) {
          TSampleReportForm* f = Form(w);
          EXPECT_EQ(f->ReportTitleLabel->Caption(), QStringLiteral("kakeibo"));
          EXPECT_EQ(f->TitlePanel->y() - f->HeaderPanel->y(), 76);
          if (c.rebuilt) {
            EXPECT_EQ(f->HeaderPanel->y(), MillimetersToScreen(30));
            EXPECT_LT(f->LinePerPage, linesBefore);
            EXPECT_EQ(f->PageIndex, 0);
          } else {
            EXPECT_EQ(f->LinePerPage, linesBefore);
            EXPECT_EQ(f->PageIndex, f->PageCount - 1);
          }
        },
    });
    EXPECT_TRUE(ran);
  }
}

TEST_F(ReportFormTest, PrintAndPreviewGoThroughTheCallTable) {
  UseAccounts(SixAccounts());
  std::vector<std::pair<QString, int>> calls;
  const bool ran = RunSample(request_, work_, {
      [&](QWidget* w) {
        TSampleReportForm* f = Form(w);
        UserClick(f->PrintBtn);  // nothing registered: nothing happens
        UserClick(f->PreviewBtn);
        EXPECT_TRUE(w->isVisible());
        ReportPrint().Print = [&](TReportForm& r) { calls.push_back({QStringLiteral("print"), r.PageIndex}); };
        ReportPrint().Preview = [&](TReportForm& r) {
          // No hint is left to show over the preview.
          EXPECT_TRUE(f->PreviewBtn->toolTip().isEmpty());
          calls.push_back({QStringLiteral("preview"), r.PageIndex});
        };
        UserKey(w, Qt::Key_PageDown);
        UserClick(f->PrintBtn);
        UserClick(f->PreviewBtn);
      },
  });
  EXPECT_TRUE(ran);
  EXPECT_EQ(calls, (std::vector<std::pair<QString, int>>{{QStringLiteral("print"), 1}, {QStringLiteral("preview"), 1}}));
}

// The title row drawn on a printed page: the window's DrawHeader with the controls of a layout
// whose page lies at its origin, onto a strip of the page in printer pixels.
TEST_F(ReportFormTest, TheTitleRowPrintsOnlyTheEditableTitles) {
  UseAccounts(SixAccounts());
  const bool ran = RunSample(request_, work_, {
      [](QWidget* w) {
        TSampleReportForm* f = Form(w);
        UserMove(f->TitlePaintBox, QPoint(5, 5));  // adjustment mode and a hot title on the screen
        f->TitleIndex = 5;
        QWidget layout;
        layout.resize(f->ReportPagePanel->size());
        QWidget band(&layout);
        band.setGeometry(f->HeaderPanel->geometry());
        TPaintBox title(&band);
        title.setGeometry(0, f->TitlePanel->y() - f->HeaderPanel->y(), f->HeaderPanel->width(), f->TitlePanel->height());
        title.setFont(f->TitlePaintBox->font());
        const TRect strip = PageRect(TRect{0, 0, title.width(), title.height()}, &title);
        QImage image(strip.Right + 8, strip.Height(), QImage::Format_RGB32);
        image.fill(Qt::gray);
        {
          QPainter painter(&image);
          painter.translate(0, -strip.Top);
          TCanvas canvas(&painter);
          canvas.PixelsPerInch = PrinterEx->DPIX();
          f->DrawHeader(&title, canvas, &title);
        }
        const auto inked = [&](int col) {
          const TRect r = PageRect(f->GetTitleRect(&title, col, true, f->GetTitleText(col)), &title);
          int dark = 0, hotGround = 0;
          for (int y = 0; y < image.height(); ++y)
            for (int x = std::max(0, r.Left); x < std::min(image.width(), r.Right); ++x) {
              const QColor p = image.pixelColor(x, y);
              if (p.lightness() < 100) ++dark;
              if (p == QColor(240, 255, 240)) ++hotGround;
              if (p != QColor(Qt::white) && p.lightness() < 220 && col <= 2) ++dark;
            }
          return std::pair{dark, hotGround};
        };
        for (int col = 1; col <= 2; ++col) EXPECT_EQ(inked(col), std::pair(0, 0)) << "fixed column " << col;
        for (int col = 3; col <= 7; ++col) {
          EXPECT_GT(inked(col).first, 0) << "column " << col;
          EXPECT_EQ(inked(col).second, 0) << "column " << col;
        }
      },
  });
  EXPECT_TRUE(ran);
}

// The sample window with the routines a report window calls from its grid's mouse events and
// builds its button bar's options with.
class TRoutineProbe : public TSampleReportForm {
 public:
  using TSampleReportForm::TSampleReportForm;
  using TReportForm::AddOptionCheckBox;
  using TReportForm::DrawHotFrame;
  using TReportForm::PressedMark;
  using TReportForm::ShowBevel2After;
  using TReportForm::SwapTreeMark;
};

// A click on a tree mark opens or closes the branch; a line that is no branch stays as it is.
TEST_F(ReportFormTest, ATreeMarkSwapsOnlyOnABranch) {
  TRoutineProbe form(request_, work_);
  const struct {
    QString line;
    bool swapped;
    QString after;
  } cases[] = {
      {QStringLiteral("+19S600000"), true, QStringLiteral("-19S600000")},
      {QStringLiteral("-19S700000"), true, QStringLiteral("+19S700000")},
      {QStringLiteral(".29S600001"), false, QStringLiteral(".29S600001")},
      {QStringLiteral("T19S600000"), false, QStringLiteral("T19S600000")},
      {QString(), false, QString()},
  };
  form.Work.KeyList.clear();
  for (const auto& c : cases) form.Work.KeyList.append(c.line);
  for (int i = 0; i < int(std::size(cases)); ++i) {
    EXPECT_EQ(form.SwapTreeMark(i), cases[i].swapped) << cases[i].line.toStdString();
    EXPECT_EQ(form.Work.KeyList[i], cases[i].after) << cases[i].line.toStdString();
  }
}

// A tree mark shows pressed only while the left press is on its box, 18 to 3 pixels left of
// where the box is drawn, in its own row.
TEST_F(ReportFormTest, ATreeMarkShowsPressedOnlyUnderThePress) {
  TRoutineProbe form(request_, work_);
  constexpr int kMarkX = 110;
  struct Case {
    const char* what;
    int downRow, downX, row;
    QChar mark, shown;
  };
  const Case cases[] = {
      {"no press", -1, -1, 2, u'+', u'+'},
      {"closed mark pressed", 2, 100, 2, u'+', u'*'},
      {"open mark pressed", 2, 100, 2, u'-', u'/'},
      {"a row without a mark", 2, 100, 2, u'.', u'.'},
      {"another row", 3, 100, 2, u'+', u'+'},
      {"left edge of the box", 2, kMarkX - 18, 2, u'+', u'*'},
      {"right edge of the box", 2, kMarkX - 3, 2, u'-', u'/'},
      {"just left of the box", 2, kMarkX - 19, 2, u'+', u'+'},
      {"just right of the box", 2, kMarkX - 2, 2, u'+', u'+'},
  };
  for (const Case& c : cases) {
    form.BtnDownRow = c.downRow;
    form.BtnDownX = c.downX;
    EXPECT_EQ(form.PressedMark(c.mark, c.row, kMarkX), c.shown) << c.what;
  }
}

// The hot cell's frame: light top and left edges, dark bottom and right ones; the other way
// round while a button is down. The corners belong to the bottom and right edges.
TEST_F(ReportFormTest, TheHotCellFrameSinksWhileAButtonIsDown) {
  TRoutineProbe form(request_, work_);
  const QColor light(255, 255, 255), dark(128, 128, 128), ground(192, 192, 192);
  for (const bool down : {false, true}) {
    QImage image(20, 12, QImage::Format_RGB32);
    image.fill(ground);
    {
      TCanvas canvas(&image);
      form.GridBtnOn = down;
      form.DrawHotFrame(canvas, TRect(2, 2, 12, 9));
    }
    const QColor topLeft = down ? dark : light, bottomRight = down ? light : dark;
    const struct {
      const char* where;
      int x, y;
      QColor colour;
    } pixels[] = {{"top-left corner", 2, 2, topLeft},      {"top edge", 6, 2, topLeft},
                  {"left edge", 2, 5, topLeft},            {"bottom-left corner", 2, 8, bottomRight},
                  {"bottom edge", 6, 8, bottomRight},      {"top-right corner", 11, 2, bottomRight},
                  {"right edge", 11, 5, bottomRight},      {"inside", 6, 5, ground},
                  {"outside to the right", 12, 5, ground}, {"outside below", 6, 9, ground}};
    for (const auto& p : pixels)
      EXPECT_EQ(image.pixelColor(p.x, p.y), p.colour) << (down ? "down, " : "up, ") << p.where;
  }
}

// An option check box stands on the options' line in its font at 13 pixels, keeps its design
// width where the caption fits and grows where the installed font needs more; Bevel2 then closes
// the options the gap right of it.
TEST_F(ReportFormTest, AnOptionCheckBoxShowsItsWholeCaptionAndBevel2FollowsIt) {
  TRoutineProbe form(request_, work_);
  const struct {
    const char* what;
    QString caption;
    int designWidth, left, gap;
    QString font;
    bool keepsDesignWidth;
  } cases[] = {
      {"a short caption", QStringLiteral("表題のみ"), 140, kOptionLeft + 4, 4, QStringLiteral("MS UI Gothic"), true},
      {"as wide as its caption", QStringLiteral("カテゴリー別に改ページ"), 0, kOptionLeft + 4, 4,
       QStringLiteral("MS UI Gothic"), false},
      {"another font further right", QStringLiteral("銘柄別に改ページ"), 0, 300, 7, QStringLiteral("ＭＳ ゴシック"), false},
  };
  for (const auto& c : cases) {
    TCheckBoxEs* box = form.AddOptionCheckBox(c.caption, c.designWidth, c.left, c.font);
    EXPECT_EQ(box->parentWidget(), form.BtnPanel) << c.what;
    EXPECT_EQ(box->text(), c.caption) << c.what;
    EXPECT_EQ(box->font().family(), c.font) << c.what;
    EXPECT_EQ(box->font().pixelSize(), 13) << c.what;
    EXPECT_EQ(box->geometry(), QRect(c.left, 8, box->width(), 17)) << c.what;
    EXPECT_GE(box->width(), box->sizeHint().width()) << c.what << ": the caption is cut";
    if (c.keepsDesignWidth) EXPECT_EQ(box->width(), c.designWidth) << c.what;
    form.ShowBevel2After(box, c.gap);
    EXPECT_EQ(form.Bevel2->x(), c.left + box->width() + c.gap) << c.what;
    EXPECT_FALSE(form.Bevel2->isHidden()) << c.what;
    delete box;
  }
}

}  // namespace
