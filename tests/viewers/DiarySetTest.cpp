// The diary list and search: what is listed, new and refining searches through the search
// dialog, a search that finds nothing, opening a day and its title coming back, and the preview
// pop-up stepping through the rows and a long day's kept on the screen.
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

#include "DiaryFixture.h"
#include "common/DateText.h"
#include "common/Pixels.h"
#include "common/TextFit.h"
#include "common/UserInput.h"
#include "controls/CompoEsPopup.h"
#include "controls/EditEs.h"
#include "controls/ShutGrid.h"
#include "platform/Fonts.h"
#include "store/FuncsDate.h"
#include "viewers/DiaryPreview.h"
#include "viewers/DiarySearch.h"
#include "viewers/DiarySet.h"

namespace {

using nktest::DiaryWindowTest;
using nktest::ParsedDate;

// Runs Fn once the event loop is idle again (a modal window opened by the current step is then
// running).
void Later(std::function<void()> fn) { QTimer::singleShot(0, std::move(fn)); }

template <typename T>
T* Modal() {
  auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
  if (w) {
    w->activateWindow();
    (void)QTest::qWaitForWindowActive(w, nktest::kWindowWaitMs);
  }
  return w;
}

// Runs Fn on the modal window of type T as soon as it runs (tried for about two seconds).
template <typename T>
void WhenModal(std::function<void(T*)> fn, int tries = 400) {
  QTimer::singleShot(5, [fn, tries] {
    if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget())) {
      w->activateWindow();
      (void)QTest::qWaitForWindowActive(w, nktest::kWindowWaitMs);
      fn(w);
    } else if (tries > 0) {
      WhenModal<T>(fn, tries - 1);
    }
  });
}

// Runs Fn on the preview pop-up as soon as one is shown.
void WhenPopup(std::function<void(nk::DiaryPreviewPopup*)> fn, int tries = 400) {
  QTimer::singleShot(5, [fn, tries] {
    auto* popup = qobject_cast<nk::DiaryPreviewPopup*>(QApplication::activePopupWidget());
    if (popup && popup->isVisible()) fn(popup);
    else if (tries > 0) WhenPopup(fn, tries - 1);
  });
}

class DiarySetTest : public nktest::DiaryWindowTest {
 protected:
  void SetUp() override {
    DiaryWindowTest::SetUp();
    SystemStartDate = ParsedDate("2024/01/01");
    form->DiaryWrite("2024/05/01", "買い物に行った\r\n雨");
    form->DiaryWrite("2024/05/05", "\r\nこどもの日\r\n家族で公園へ。買い物も。");
    form->DiaryWrite("2024/06/01", "散歩");
  }
  // Runs the list; Act works on it while its loop runs, then it is closed.
  int RunList(bool search, std::function<void(TDiarySetForm*)> act) {
    WhenModal<TDiarySetForm>([act](TDiarySetForm* list) {
      act(list);
      if (list->isVisible()) QTest::mouseClick(list->CloseBtn, Qt::LeftButton);
    });
    return ExecuteDiarySet(search);
  }
  static QStringList Titles(const TDiarySetForm* list) {
    QStringList out;
    for (const QString& row : list->DiaryList) out << row.section('\t', 1);
    return out;
  }
  static QPoint RowPoint(TDiarySetForm* list, int row) {
    return list->DiaryFrame->Grid->CellRect(0, row).ToQRect().center();
  }
};

TEST_F(DiarySetTest, EmptyDiaryListsThePlaceholder) {
  form->DiaryWrite("2024/05/01", "");
  form->DiaryWrite("2024/05/05", "");
  form->DiaryWrite("2024/06/01", "");
  QStringList rows;
  bool reportEnabled = true;
  RunList(false, [&](TDiarySetForm* list) {
    rows = list->DiaryList;
    reportEnabled = list->ReportBtn->isEnabled();
  });
  EXPECT_EQ(rows, QStringList({nk::DiaryPlaceholderRow()}));
  EXPECT_FALSE(reportEnabled);
}

TEST_F(DiarySetTest, ListsEveryDayAndOpensTheSelectedOne) {
  QStringList titles, titlesAfterSave;
  QString period;
  int selectedRow = -1;
  RunList(false, [&](TDiarySetForm* list) {
    titles = Titles(list);
    period = list->PeriodLabel->text();
    selectedRow = list->DiaryFrame->SelectCell.Row();
    // Enter on the selected (last) row opens its day; saving there renews the row's title.
    QTest::keyClick(list->DiaryFrame->Grid, Qt::Key_Return);
    ASSERT_EQ(TDiaryForm::Windows().size(), 1);
    TDiaryForm* w = TDiaryForm::Windows().first();
    EXPECT_EQ(w->DateEdit->text(), "2024/06/01");
    w->DiaryMemo->setFocus();
    w->DiaryMemo->moveCursor(QTextCursor::Start);
    TypeText(w->DiaryMemo, "朝の");
    QTest::keyClick(w->DiaryMemo, Qt::Key_Escape);
    titlesAfterSave = Titles(list);
  });
  EXPECT_EQ(titles, QStringList({QStringLiteral("2024/05/01(水) : 買い物に行った"), QStringLiteral("2024/05/05(日) : こどもの日"),
                                 QStringLiteral("2024/06/01(土) : 散歩")}));
  EXPECT_TRUE(period.startsWith(QStringLiteral("（2024/01/01 ～ "))) << period.toStdString();
  EXPECT_EQ(selectedRow, 3);
  EXPECT_EQ(titlesAfterSave.value(2), QStringLiteral("2024/06/01(土) : 朝の散歩"));
}

TEST_F(DiarySetTest, SearchAnewThenRefineAndNothingFound) {
  nktest::ScopedMessageResponder answers;
  QStringList afterSearch, afterRefine, afterNothing;
  QString period;
  RunList(false, [&](TDiarySetForm* list) {
    // A new search for "買い物" in May and June.
    Later([&] {
      auto* s = Modal<TDiarySearchForm>();
      ASSERT_NE(s, nullptr);
      EXPECT_TRUE(s->CheckBox1->isEnabled());
      s->DateEdit1->setFocus();
      s->DateEdit1->selectAll();
      QTest::keyClicks(s->DateEdit1, "2024/05/01");
      s->DateEdit2->setFocus();
      s->DateEdit2->selectAll();
      QTest::keyClicks(s->DateEdit2, "2024/06/30");
      s->NotesEdit[0]->setFocus();
      TypeText(s->NotesEdit[0], "　買い物 ");
      QTest::mouseClick(s->SearchBtn, Qt::LeftButton);
    });
    QTest::mouseClick(list->SearchBtn, Qt::LeftButton);
    afterSearch = Titles(list);
    period = list->PeriodLabel->text();
    // Refining the two found days to those from 05/02 on.
    Later([&] {
      auto* s = Modal<TDiarySearchForm>();
      ASSERT_NE(s, nullptr);
      EXPECT_EQ(s->NotesEdit[0]->text(), QStringLiteral("　買い物 "));  // the kept conditions
      s->DateEdit1->setFocus();
      s->DateEdit1->selectAll();
      QTest::keyClicks(s->DateEdit1, "2024/05/02");
      QTest::mouseClick(s->CheckBox1, Qt::LeftButton);
      QTest::mouseClick(s->SearchBtn, Qt::LeftButton);
    });
    QTest::mouseClick(list->SearchBtn, Qt::LeftButton);
    afterRefine = Titles(list);
    // Nothing found: the dialog says so and stays; cancelled, the list stays as it was.
    Later([&] {
      auto* s = Modal<TDiarySearchForm>();
      ASSERT_NE(s, nullptr);
      s->NotesEdit[0]->selectAll();
      QTest::keyClicks(s->NotesEdit[0], "zzz");
      QTest::mouseClick(s->SearchBtn, Qt::LeftButton);
      EXPECT_TRUE(s->isVisible());
      QTest::mouseClick(s->CancelBtn, Qt::LeftButton);
    });
    QTest::mouseClick(list->SearchBtn, Qt::LeftButton);
    afterNothing = Titles(list);
  });
  EXPECT_EQ(afterSearch, QStringList({QStringLiteral("2024/05/01(水) : 買い物に行った"), QStringLiteral("2024/05/05(日) : こどもの日")}));
  EXPECT_EQ(period, QStringLiteral("（2024/05/01 ～ 2024/06/30）"));
  EXPECT_EQ(afterRefine, QStringList({QStringLiteral("2024/05/05(日) : こどもの日")}));
  EXPECT_EQ(afterNothing, afterRefine);
  EXPECT_EQ(answers.Texts(), QStringList({QStringLiteral("該当する日記は存在しませんでした。")}));
}

TEST_F(DiarySetTest, SearchFromTheMenuListsEverythingOrShowsNoListWhenCancelled) {
  Later([&] {
    auto* s = Modal<TDiarySearchForm>();
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->CheckBox1->isEnabled());
    QTest::mouseClick(s->CancelBtn, Qt::LeftButton);
  });
  EXPECT_EQ(ExecuteDiarySet(true), 0);

  form->DiaryWrite("1980/01/01", "first");
  form->DiaryWrite("2100/01/01", "last");
  QStringList titles;
  bool reportEnabled = false;
  Later([&] {
    auto* s = Modal<TDiarySearchForm>();
    ASSERT_NE(s, nullptr);
    s->DateEdit1->clear();
    s->DateEdit2->clear();
    WhenModal<TDiarySetForm>([&](TDiarySetForm* list) {
      titles = Titles(list);
      reportEnabled = list->ReportBtn->isEnabled();
      QTest::mouseClick(list->CloseBtn, Qt::LeftButton);
    });
    QTest::mouseClick(s->SearchBtn, Qt::LeftButton);
  });
  EXPECT_EQ(ExecuteDiarySet(true), 2);
  EXPECT_TRUE(reportEnabled);  // the days found can be printed at once
  ASSERT_EQ(titles.size(), 5);
  EXPECT_TRUE(titles.first().startsWith("1980/01/01"));
  EXPECT_TRUE(titles.last().startsWith("2100/01/01"));
}

// An empty date field leaves its end of the listed period empty.
TEST_F(DiarySetTest, TheListedPeriodLeavesAnEmptyDateEmpty) {
  const struct {
    const char* date1;
    const char* period;
  } cases[] = {{"", "（ ～ ）"}, {"2024/05/01", "（2024/05/01 ～ ）"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date1);
    QString period;
    Later([&] {
      auto* s = Modal<TDiarySearchForm>();
      ASSERT_NE(s, nullptr);
      for (TEditEs* edit : {s->DateEdit1, s->DateEdit2}) {
        edit->setFocus();
        edit->selectAll();
        nktest::UserKey(edit, Qt::Key_Delete);
      }
      s->DateEdit1->setFocus();
      QTest::keyClicks(s->DateEdit1, c.date1);
      WhenModal<TDiarySetForm>([&](TDiarySetForm* list) {
        period = list->PeriodLabel->text();
        list->grab().save(QStringLiteral("/tmp/diary_list_period%1.png").arg(*c.date1 ? 2 : 1));
        QTest::mouseClick(list->CloseBtn, Qt::LeftButton);
      });
      QTest::mouseClick(s->SearchBtn, Qt::LeftButton);
    });
    EXPECT_EQ(ExecuteDiarySet(true), 2);
    EXPECT_EQ(period, QString::fromUtf8(c.period));
  }
}

// The date fields open the calendar from their buttons and a double click only; Down stays in
// the field.
TEST_F(DiarySetTest, SearchDatesOpenTheCalendarFromTheirButtonsOnly) {
  nk::CreateSharedPopups();
  // Whether a calendar stands open a moment after the step; it is closed again by Esc.
  const auto calendarAfter = [](const std::function<void()>& step) {
    auto open = std::make_shared<bool>(false);
    auto looked = std::make_shared<bool>(false);
    QTimer::singleShot(80, [open, looked] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* cal = qobject_cast<nk::PopupForm*>(w); cal != nullptr && cal->isVisible()) {
          *open = true;
          nktest::UserKey(cal, Qt::Key_Escape);
        }
      *looked = true;
    });
    step();
    // Wait for the look itself, not for a time: under load the timer may come late.
    while (!*looked) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return *open;
  };
  bool byDown1 = true, byDown2 = true, byButton = false;
  QStringList rows;
  TDateTime date1 = ParsedDate("2024/05/01"), date2 = ParsedDate("2024/05/31");
  TSearchInfo info;
  WhenModal<TDiarySearchForm>([&](TDiarySearchForm* s) {
    byDown1 = calendarAfter([s] { nktest::UserKey(s->DateEdit1, Qt::Key_Down); });
    byDown2 = calendarAfter([s] { nktest::UserKey(s->DateEdit2, Qt::Key_Down); });
    byButton = calendarAfter([s] { QTest::mouseClick(s->DateBtn1, Qt::LeftButton); });
    QTest::mouseClick(s->CancelBtn, Qt::LeftButton);
  });
  EXPECT_EQ(ExecuteDiarySearch(nullptr, true, rows, date1, date2, info), 2);
  ReleaseDiarySearch();
  EXPECT_FALSE(byDown1);
  EXPECT_FALSE(byDown2);
  EXPECT_TRUE(byButton);
}

// Esc answers as the list's "閉じる" and the search dialog's "キャンセル" do: 2.
TEST_F(DiarySetTest, EscClosesTheListAndTheSearchAsTheirCancelButtons) {
  EXPECT_EQ(RunList(false, [](TDiarySetForm* list) { nktest::UserKey(list->DiaryFrame->Grid, Qt::Key_Escape); }), 2);

  QStringList rows;
  TDateTime date1 = ParsedDate("2024/05/01"), date2 = ParsedDate("2024/05/31");
  TSearchInfo info;
  WhenModal<TDiarySearchForm>([](TDiarySearchForm* s) { nktest::UserKey(s->DateEdit1, Qt::Key_Escape); });
  EXPECT_EQ(ExecuteDiarySearch(nullptr, true, rows, date1, date2, info), 2);
  EXPECT_TRUE(rows.isEmpty());
  EXPECT_EQ(date1, ParsedDate("2024/05/01"));
  ReleaseDiarySearch();
}

TEST_F(DiarySetTest, PreviewStepsThroughTheRows) {
  QStringList shown;
  int selectedAfter = -1;
  RunList(false, [&](TDiarySetForm* list) {
    // Down, then the wheel turned backward, then Up, then any other key ends it.
    const std::vector<std::function<void(QWidget*)>> steps = {
        [](QWidget* p) { QTest::keyClick(p, Qt::Key_Down); },
        [](QWidget* p) {
          QWheelEvent wheel(QPointF(5, 5), p->mapToGlobal(QPointF(5, 5)), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                            Qt::NoScrollPhase, false);
          QApplication::sendEvent(p, &wheel);
        },
        [](QWidget* p) { QTest::keyClick(p, Qt::Key_Up); },
        [](QWidget* p) { QTest::keyClick(p, Qt::Key_A); },
    };
    std::function<void(size_t)> step = [&](size_t i) {
      WhenPopup([&, i](nk::DiaryPreviewPopup* popup) {
        shown << popup->Lines.value(0);
        steps[i](popup);
        if (i + 1 < steps.size()) step(i + 1);
      });
    };
    step(0);
    list->PopupMenu1Popup(RowPoint(list, 1));
    selectedAfter = list->DiaryFrame->SelectCell.Row();
  });
  EXPECT_EQ(shown, QStringList({QStringLiteral("【2024/05/01(水)】"), QStringLiteral("【2024/05/05(日)】"),
                                QStringLiteral("【2024/06/01(土)】"), QStringLiteral("【2024/05/05(日)】")}));
  EXPECT_EQ(selectedAfter, 2);
}

// A sideways turn of the wheel (a tilt wheel, a touchpad's sideways swipe) is no answer: the
// preview of the same day stays open for the next input.
TEST_F(DiarySetTest, ASidewaysWheelLeavesThePreviewOpen) {
  QStringList shown;
  int selectedAfter = -1;
  RunList(false, [&](TDiarySetForm* list) {
    WhenPopup([&](nk::DiaryPreviewPopup* popup) {
      shown << popup->Lines.value(0);
      QWheelEvent wheel(QPointF(5, 5), popup->mapToGlobal(QPointF(5, 5)), {}, QPoint(-120, 0), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(popup, &wheel);
      WhenPopup([&](nk::DiaryPreviewPopup* next) {
        shown << next->Lines.value(0);
        QTest::keyClick(next, Qt::Key_A);
      });
    });
    list->PopupMenu1Popup(RowPoint(list, 1));
    selectedAfter = list->DiaryFrame->SelectCell.Row();
  });
  EXPECT_EQ(shown, QStringList({QStringLiteral("【2024/05/01(水)】"), QStringLiteral("【2024/05/01(水)】")}));
  EXPECT_EQ(selectedAfter, 1);
}

// A right click on a row previews its day and the preview waits for the next input, whichever
// order the system gives the context-menu event: with the press (X11: the release of the same
// click then comes while the preview is open) or after the release (other systems). Enter then
// opens the day.
TEST_F(DiarySetTest, RightClickOnARowPreviewsItAndWaitsForTheNextInput) {
  struct Case {
    const char* name;
    std::function<void(QWidget* viewport, QPoint at)> click;
  };
  const Case cases[] = {
      {"context menu with the press", [](QWidget* vp, QPoint at) { nktest::UserClick(vp, at, Qt::RightButton); }},
      {"context menu after the release",
       [](QWidget* vp, QPoint at) {
         QCursor::setPos(vp->mapToGlobal(at));
         QTest::mousePress(vp, Qt::RightButton, {}, at);
         QTest::mouseRelease(vp, Qt::RightButton, {}, at);
         QContextMenuEvent menu(QContextMenuEvent::Mouse, at, vp->mapToGlobal(at));
         QApplication::sendEvent(vp, &menu);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QStringList lines;
    bool waited = false;
    int diariesMeanwhile = -1;
    RunList(false, [&](TDiarySetForm* list) {
      WhenPopup([&](nk::DiaryPreviewPopup* popup) {
        lines = popup->Lines;
        QTest::qWait(60);  // the rest of the click arrives meanwhile
        waited = popup->isVisible();
        diariesMeanwhile = static_cast<int>(TDiaryForm::Windows().size());
        QTest::keyClick(popup, Qt::Key_Return);
      });
      c.click(list->DiaryFrame->Grid->viewport(), RowPoint(list, 2));
    });
    EXPECT_EQ(lines, QStringList({QStringLiteral("【2024/05/05(日)】"), "", QStringLiteral("こどもの日"),
                                  QStringLiteral("家族で公園へ。買い物も。")}));
    EXPECT_TRUE(waited) << "the preview stays open after the click that opened it";
    EXPECT_EQ(diariesMeanwhile, 0) << "the click's release opened the day";
    ASSERT_EQ(TDiaryForm::Windows().size(), 1);
    EXPECT_EQ(TDiaryForm::Windows().first()->DateEdit->text(), "2024/05/05");
    for (TDiaryForm* w : TDiaryForm::Windows()) delete w;
  }
}

// The list, the preview and the search dialog as drawn: each listed day's row holds text and the
// rows below the last day none; the preview shows its heading, a gap for the blank line and the
// two lines of the day, none cut; the search dialog's texts fit their controls. NK_SCREENSHOT keeps
// the pictures.
TEST_F(DiarySetTest, ListPreviewAndSearchShowTheirTexts) {
  nk::InstallFontSubstitutions();
  const bool keep = qEnvironmentVariableIsSet("NK_SCREENSHOT");
  QImage list, preview;
  std::vector<QRect> rows;
  QRect previewArea;
  RunList(false, [&](TDiarySetForm* f) {
    list = f->grab().toImage();
    QWidget* vp = f->DiaryFrame->Grid->viewport();
    for (int r = 1; r <= 4; ++r) {
      const QPoint at = RowPoint(f, r);
      rows.push_back(QRect(vp->mapTo(f, QPoint(0, at.y() - 4)), QSize(vp->width(), 9)));
    }
    if (keep) list.save(ShotPath("diarylist.png"));
    WhenPopup([&](nk::DiaryPreviewPopup* popup) {
      preview = popup->grab().toImage();
      previewArea = popup->rect().adjusted(2, 2, -3, -3);
      if (keep) preview.save(ShotPath("diarypreview.png"));
      QTest::keyClick(popup, Qt::Key_Escape);
    });
    f->PopupMenu1Popup(RowPoint(f, 2));
  });
  ASSERT_EQ(rows.size(), 4u);
  for (int r = 0; r < 3; ++r) EXPECT_GT(nktest::InkCount(list, rows[r]), 10) << "row " << r + 1;
  EXPECT_LT(nktest::InkCount(list, rows[3]), 5);  // no text: at most a stray pixel of a line

  ASSERT_FALSE(preview.isNull());
  const auto bands = nktest::InkBands(preview, previewArea);
  ASSERT_EQ(bands.size(), 3u);  // heading, then the day's two lines after a blank one
  const int lineStep = bands[2].first - bands[1].first;
  EXPECT_GE(bands[1].first - bands[0].first, 2 * lineStep - 1);
  EXPECT_LT(nktest::InkRight(preview, previewArea), previewArea.right() - 2);

  QStringList faults{QStringLiteral("not shown")};
  WhenModal<TDiarySearchForm>([&](TDiarySearchForm* s) {
    faults = nktest::TextFitFaults(s);
    if (keep) s->grab().save(ShotPath("diarysearch.png"));
    QTest::mouseClick(s->CancelBtn, Qt::LeftButton);
  });
  ExecuteDiarySet(true);
  EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

}  // namespace

namespace {

// A day of more lines than the screen is high, one of them wider than the screen: its preview
// stays inside the work area with its heading on top, its lowest row saying that more follows
// and every row's text ending inside the pop-up.
TEST_F(DiarySetTest, ALongDaysPreviewStaysOnTheScreen) {
  nk::InstallFontSubstitutions();
  QStringList text{QString(3000, u'記')};
  for (int i = 1; i <= 300; ++i) text << QStringLiteral("%1行目 line %1 ﾊﾝｶｸ").arg(i);
  form->DiaryWrite("2024/05/03", text.join(QStringLiteral("\r\n")));
  QRect shown, area;
  QImage picture;
  QStringList lines;
  int row = 0;
  RunList(false, [&](TDiarySetForm* f) {
    WhenPopup([&](nk::DiaryPreviewPopup* popup) {
      row = QFontMetrics(popup->font()).height() + 4;
      shown = popup->geometry();
      area = popup->screen()->availableGeometry();
      picture = popup->grab().toImage();
      lines = popup->Lines;
      if (qEnvironmentVariableIsSet("NK_SCREENSHOT")) picture.save(ShotPath("diarypreview_long.png"));
      QTest::keyClick(popup, Qt::Key_Escape);
    });
    f->PopupMenu1Popup(RowPoint(f, 2));
  });
  ASSERT_EQ(lines.size(), 302);
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("【2024/05/03"))) << lines[0].toStdString();
  EXPECT_TRUE(area.contains(shown)) << "pop-up " << shown.x() << ',' << shown.y() << ' ' << shown.width() << 'x'
                                    << shown.height() << " in " << area.width() << 'x' << area.height();
  const QRect inside = picture.rect().adjusted(2, 2, -3, -3);
  EXPECT_LT(nktest::InkRight(picture, inside), inside.right() - 2) << "a wide line ends inside the pop-up";
  const auto bands = nktest::InkBands(picture, inside);
  ASSERT_GE(bands.size(), 2u);
  EXPECT_GE(bands.back().first, inside.bottom() - row) << "the lowest row shows that more follows";
}

}  // namespace
