#pragma once
// The register over a fixture account with a month of lines, in a window of its own, with
// helpers that run steps inside the event loop and type as the keyboard does.
#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <random>

#include "controls/LPopList.h"
#include "data/AmountText.h"
#include "entry/Actual.h"
#include "data/CatalogueCodes.h"
#include "entry/ActualCalls.h"
#include "platform/MessageDlg.h"
#include "store/Funcs.h"
#include "tests/common/UserInput.h"
#include "tests/data/JournalFixture.h"


namespace nktest {

class ActualFrameTest : public JournalTest {
 protected:
  // The open levelled pick list (the category and account lists), or null.
  static TLPopListForm* OpenLevelList() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<TLPopListForm*>(w); f && f->isVisible()) return f;
    return nullptr;
  }
  // Moves the highlight of the open levelled list to the row of code with the arrow keys.
  static void HighlightCode(const QString& code) {
    TLPopListForm* list = OpenLevelList();
    ASSERT_NE(list, nullptr) << "the pick list opened";
    int row = -1;
    for (int r = 0; r < list->RowCount(); ++r)
      if (list->BaseList->at(list->IndexList[static_cast<size_t>(r)]).mid(2, 8) == code) row = r;
    ASSERT_GE(row, 0) << code.toStdString();
    for (int guard = 0; list->CurrentRow < row && guard < 200; ++guard) UserKey(list, Qt::Key_Down);
    for (int guard = 0; list->CurrentRow > row && guard < 200; ++guard) UserKey(list, Qt::Key_Up);
  }
  // Chooses the row of code in the open levelled list with the arrow keys and Enter.
  static void ChooseCode(const QString& code) {
    HighlightCode(code);
    if (TLPopListForm* list = OpenLevelList()) UserKey(list, Qt::Key_Return);
  }
  void SetUp() override {
    JournalTest::SetUp();
    CharWidth = 7;
    CharHeight = 13;
    RowHeight = 18;
    RegisterRowHeight = 18;
    FontSize = 9;
    FldLength = 10;
    GridFontName = QStringLiteral("ＭＳ ゴシック");
    FrameType = ftViewer;
    ViewType = vtBase;
    nk::ActualServices().FrameTypeChange = [](TFrameType ft, TViewType vt) {
      FrameType = ft;
      if (ft == ftViewer) ViewType = vt;
    };
    const char* food[][2] = {{"2024/05/02", "-820"}, {"2024/05/07", "-1280"}, {"2024/05/11", "-3450"},
                             {"2024/05/18", "-960"}, {"2024/05/25", "-2100"}};
    for (auto& f : food) Store(Line(QString::fromLatin1(f[0]), u"1A000001"_qs, u"7A000001"_qs, QString(f[1]).toLongLong()));
    Store(Line(u"2024/05/24"_qs, u"1A000001"_qs, u"6A000001"_qs, 250000));
    host_ = std::make_unique<QWidget>();
    auto* lay = new QVBoxLayout(host_.get());
    other_ = new QLineEdit(host_.get());
    frame_ = new TActualFrame(host_.get());
    lay->addWidget(other_);
    lay->addWidget(frame_, 1);
    host_->resize(900, 520);
    host_->show();
    host_->activateWindow();
    (void)QTest::qWaitForWindowActive(host_.get(), nktest::kWindowWaitMs);
  }
  void TearDown() override {
    host_.reset();
    nk::ActualServices() = nk::ActualCalls();
    JournalTest::TearDown();
  }
  void Open() {
    frame_->FrameShow(TObjRec{u".31A000001"_qs, nk::EncodeDate(2024, 5, 1), nk::EncodeDate(2024, 6, 1), u"1A000001"_qs},
                      QString(), QString());
  }
  // The journal register as Open, or the budget register of 食費 in May 2024, opened from the viewer.
  void OpenRegister(bool Budget) {
    BudgetMode = Budget ? amBudget : amActual;
    FrameType = ftViewer;
    if (Budget)
      frame_->FrameShow(TObjRec{u".27A000001"_qs, nk::EncodeDate(2024, 5, 1), nk::EncodeDate(2024, 6, 1), u"7A000001"_qs},
                        QString(), QString());
    else
      Open();
  }
  // Runs the steps one after another inside a running event loop.
  void Run(std::vector<std::function<void()>> steps) {
    QEventLoop loop;
    auto next = std::make_shared<std::function<void(size_t)>>();
    *next = [&, next](size_t i) {
      if (i >= steps.size()) {
        loop.quit();
        return;
      }
      steps[i]();
      QTimer::singleShot(20, [next, i] { (*next)(i + 1); });
    };
    QTimer::singleShot(20, [next] { (*next)(0); });
    loop.exec();
  }
  static void Type(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }
  // Japanese text arrives as the input method's commit.
  static void Compose(const QString& text) {
    QInputMethodEvent ev;
    ev.setCommitString(text);
    QApplication::sendEvent(QApplication::focusWidget(), &ev);
  }
  // A key as the keyboard sends it (Enter carries its "\r" text).
  static void Press(int key) {
    if (key == Qt::Key_Return)
      QTest::keyClick(QApplication::focusWidget(), '\r');
    else
      QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key));
  }
  // Amounts (column 4) of every stored line of the account, in date order.
  QStringList StoredAmounts() {
    TFileGrid grid;
    grid.SetFixedRows(0);
    grid.SetRowCount(1);
    const int n = form_->ActualRead(nullptr, rtAct, &grid,
                                    TObjRec{u".31A000001"_qs, nk::EncodeDate(2024, 5, 1), nk::EncodeDate(2024, 6, 1), u"1A000001"_qs}, 0);
    QStringList out;
    for (int i = 0; i < n; ++i)
      if (!grid.Cells(1, 2 * i + 1).isEmpty() && !IsSysLine(grid.Cells(0, 2 * i + 1), 0)) out << grid.Cells(1, 2 * i + 1) + u' ' + grid.Cells(4, 2 * i + 1).section(u';', 0, 0);
    return out;
  }
  // The register as a search-result list over the whole data set (journal or budget lines),
  // empty until its search fills it, as the main window opens it.
  void OpenSearchList(bool Budget) {
    BudgetMode = Budget ? amBudget : amActual;
    ActualListType = 1;
    frame_->FrameShow(TObjRec{u".000000000"_qs, nk::EncodeDate(1980, 1, 1), nk::EncodeDate(2100, 1, 1), u"00000000"_qs},
                      Budget ? u"予算検索"_qs : u"検索・書き出し"_qs, QString());
  }
  // The amount of the line at row Top typed anew in the cell of column Col, and the line left
  // for the first line (stored there).
  void RetypeAmount(int Col, int Top, const QString& Amount) {
    const auto at = [this](int c, int r) { return frame_->Grid->CellRect(c, r).ToQRect().center(); };
    // The window is the active one again once a dialog over it has closed.
    host_->activateWindow();
    (void)QTest::qWaitForWindowActive(host_.get(), nktest::kWindowWaitMs);
    Run({
        [&] { UserClick(frame_->Grid->viewport(), at(Col, Top)); },
        [&] {
          EXPECT_EQ(frame_->EditCol, Col);
          Type(Amount);
          Press(Qt::Key_Return);
        },
        [&] { UserClick(frame_->Grid->viewport(), at(1, Top == 1 ? 3 : 1)); },
    });
  }
  // Lines whose running total (the second figure of column 6) is not the sum of the amounts
  // (the first figure of column 4) of the lines down to them, each as its date and column 6.
  QStringList WrongTotals() {
    frame_->FlushCarry();
    TFileGrid* g = frame_->Grid;
    nk::WideSum sum;
    QStringList wrong;
    for (int r = 1; r + 1 < g->RowCount(); r += 2) {
      Currency value, total;
      if (!nk::ReadCurrencyText(g->Cells(4, r).section(u';', 0, 0), value)) value = Currency();
      sum += value;
      if (!nk::ReadCurrencyText(g->Cells(6, r).section(u';', 1, 1), total) || total != sum.Within())
        wrong << g->Cells(1, r) + u' ' + g->Cells(6, r);
    }
    return wrong;
  }
  // Chooses the item named `name` of the open pop-up menu (or of its open sub-menu) by a click.
  static void ChooseMenu(const char* name) {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    for (QAction* a : menu->actions())
      if (a->objectName() == QLatin1String(name)) {
        ASSERT_TRUE(a->isEnabled()) << name;
        UserClick(menu, menu->actionGeometry(a).center());
        return;
      }
    FAIL() << "no item " << name;
  }
  std::unique_ptr<QWidget> host_;
  QLineEdit* other_ = nullptr;
  TActualFrame* frame_ = nullptr;
};

// The main window takes Tab on its release and moves the register's editor (the press moves
// nothing); the host of these tests routes it the same way.
class TabAsTheMainWindowRoutesIt : public QObject {
 public:
  TabAsTheMainWindowRoutesIt(QWidget* host, TActualFrame* frame) : host_(host), frame_(frame) {
    qApp->installEventFilter(this);
  }
  ~TabAsTheMainWindowRoutesIt() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Tab || !watched->isWidgetType() || !host_->isAncestorOf(static_cast<QWidget*>(watched)))
      return false;
    if (event->type() == QEvent::KeyRelease && !key->isAutoRepeat() && watched == QApplication::focusWidget())
      frame_->GridNextCell(Qt::Key_Return);
    return true;
  }

 private:
  QWidget* host_;
  TActualFrame* frame_;
};

}  // namespace nktest
