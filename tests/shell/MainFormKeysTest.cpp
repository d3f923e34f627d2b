// Key and wheel routing: real key and wheel events reach a probe control inside the front frame
// while the window's loop runs; the form must see them first and take or leave them by state.
#include <QKeyEvent>
#include <QTest>
#include <QWheelEvent>

#include "controls/CompoEsControls.h"
#include "tests/shell/MainWindowFixture.h"

namespace {

// A focusable control that records the keys and wheel turns that reach it.
template <typename Base>
class Probe : public Base {
 public:
  // StrongFocus takes the focus by Tab as well as by click, so the probe stands in the window's
  // focus order like a real control.
  explicit Probe(QWidget* parent) : Base(parent) {
    this->setFocusPolicy(Qt::StrongFocus);
    this->setGeometry(10, 10, 200, 100);
  }
  // Entries stand in order of arrival, so a comparison also checks that a press came before its
  // release.
  QStringList seen;

 protected:
  // The override is on event() and not on keyPressEvent(), because QWidget uses up Tab and Backtab
  // for focus changes inside event(), before the key handlers are called. The range from Key_Shift
  // to Key_Alt also takes in Control and Meta.
  bool event(QEvent* e) override {
    // The modifier keys QTest presses around a key are not what a case looks at.
    const bool modifier = (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) &&
                          static_cast<QKeyEvent*>(e)->key() >= Qt::Key_Shift && static_cast<QKeyEvent*>(e)->key() <= Qt::Key_Alt;
    if (modifier) return Base::event(e);
    // Keys are noted by their Qt number: Esc gives "press 16777216" and Tab "press 16777217".
    if (e->type() == QEvent::KeyPress) seen << QStringLiteral("press %1").arg(static_cast<QKeyEvent*>(e)->key());
    if (e->type() == QEvent::KeyRelease) seen << QStringLiteral("release %1").arg(static_cast<QKeyEvent*>(e)->key());
    // An ignored wheel event climbs to the parent widgets. Accepting it and returning true ends it
    // here, so one turn is noted once.
    if (e->type() == QEvent::Wheel) {
      seen << QStringLiteral("wheel");
      e->accept();
      return true;
    }
    return Base::event(e);
  }
};

class KeyRouting : public nktest::MainWindowTest {
 protected:
  // Finds the page a probe must sit in to count as part of the front frame. The view counts only
  // for ftViewer, as the other two frame types return before it is used. It indexes the array
  // directly, so the array must keep the order of the TViewType values.
  QWidget* FrontFrame(TMainForm& f, TFrameType frame, TViewType view) {
    if (frame == ftActual) return f.ActualFrame;
    if (frame == ftNone) return f.NoFramePage;
    QWidget* const viewers[] = {f.BaseViewFrame, f.BudViewFrame, f.InfoViewFrame, f.InvViewFrame};
    return viewers[view];
  }
};

TEST_F(KeyRouting, EscTabAndGuardsByState) {
  WireStandInFrames();
  TMainForm& f = MakeForm();
  const QString esc = QString::number(Qt::Key_Escape);
  const QString tab = QString::number(Qt::Key_Tab);
  struct Case {
    const char* name;
    TFrameType frame;
    TViewType view;
    // Esc in the budget viewer depends on this: over a plain control the form calls BudKey, while
    // over a grid the press goes through to the grid.
    bool gridProbe;  // the focused control is a grid of the program's own class
    int key;
    Qt::KeyboardModifiers mods;
    // With either flag set, the rows expect neither a call nor an arriving key, not even the
    // release.
    bool reading, lineCut;
    // An empty list alone does not tell whether the form passed the key on or swallowed it; only
    // together with the next list does it. "release" alone there means the form took the press and
    // let the release pass.
    QStringList calls;
    QStringList reached;  // what the focused control received
  };
  const Case cases[] = {
      {"Esc, budget viewer, no grid focused", ftViewer, vtBud, false, Qt::Key_Escape, {}, false, false, {"BudKey 27"}, {"release " + esc}},
      {"Esc, budget viewer, grid focused", ftViewer, vtBud, true, Qt::Key_Escape, {}, false, false, {}, {"press " + esc, "release " + esc}},
      {"Esc, today's status", ftViewer, vtInfo, false, Qt::Key_Escape, {}, false, false, {"InfoClose"}, {"release " + esc}},
      {"Esc, investment analysis", ftViewer, vtInv, false, Qt::Key_Escape, {}, false, false, {"InvClose"}, {"release " + esc}},
      {"Esc, register", ftActual, vtBud, false, Qt::Key_Escape, {}, false, false, {"ActualClosed"}, {"release " + esc}},
      {"Esc, money viewer", ftViewer, vtBase, false, Qt::Key_Escape, {}, false, false, {}, {"press " + esc, "release " + esc}},
      {"Esc, no data set", ftNone, vtBase, false, Qt::Key_Escape, {}, false, false, {}, {"press " + esc, "release " + esc}},
      {"Tab, register", ftActual, vtBase, false, Qt::Key_Tab, {}, false, false, {"ActualNext fwd"}, {}},
      {"Shift+Tab, register", ftActual, vtBase, false, Qt::Key_Backtab, Qt::ShiftModifier, false, false, {"ActualNext back"}, {}},
      {"Shift+Tab as Tab with Shift", ftActual, vtBase, true, Qt::Key_Tab, Qt::ShiftModifier, false, false, {"ActualNext back"}, {}},
      {"Alt+Tab, register", ftActual, vtBase, false, Qt::Key_Tab, Qt::AltModifier, false, false, {}, {"press " + tab, "release " + tab}},
      {"Tab, money viewer", ftViewer, vtBase, true, Qt::Key_Tab, {}, false, false, {"SideJump"}, {}},
      {"Shift+Tab, investment analysis", ftViewer, vtInv, true, Qt::Key_Backtab, Qt::ShiftModifier, false, false, {"InvNext back"}, {}},
      {"Tab, today's status", ftViewer, vtInfo, true, Qt::Key_Tab, {}, false, false, {}, {"press " + tab}},
      {"any key while a register is filled", ftActual, vtBase, false, Qt::Key_A, {}, true, false, {}, {}},
      {"Esc while a register is filled", ftActual, vtBase, false, Qt::Key_Escape, {}, true, false, {}, {}},
      {"Tab during a bulk deletion", ftActual, vtBase, true, Qt::Key_Tab, {}, false, true, {}, {}},
      {"Esc during a bulk deletion", ftViewer, vtInfo, false, Qt::Key_Escape, {}, false, true, {}, {}},
  };
  for (const Case& c : cases) {
    f.FrameTypeChange(c.frame, c.view);
    // Cleared after the frame change, so that whatever the switch itself logs is not counted as an
    // answer to the key.
    log.clear();
    QWidget* frame = FrontFrame(f, c.frame, c.view);
    // The owner deletes the probe at the end of each round, which also takes it out of the frame.
    // The pointer to its list is needed because the two probe types share no base that has it, and
    // it is valid only as long as the owner.
    std::unique_ptr<QWidget> owner;
    QStringList* seen = nullptr;
    if (c.gridProbe) {
      auto* probe = new Probe<TGridEs>(frame);
      seen = &probe->seen;
      owner.reset(probe);
    } else {
      auto* probe = new Probe<QWidget>(frame);
      seen = &probe->seen;
      owner.reset(probe);
    }
    owner->show();
    RegisterReading = c.reading;
    LineCutRunning = c.lineCut;
    RunWindow([&] {
      owner->setFocus();
      QTest::keyClick(owner.get(), static_cast<Qt::Key>(c.key), c.mods);
    });
    // Both flags go back before the next row, whose frame change would otherwise run under them.
    RegisterReading = false;
    LineCutRunning = false;
    EXPECT_EQ(log, c.calls) << c.name;
    EXPECT_EQ(*seen, c.reached) << c.name;
  }
}

// The expected log carries the line asked for: from 5, a turn down gives "Scroll 6" and a turn up
// "Scroll 4".
TEST_F(KeyRouting, WheelStepsTheRegisterOnlyAndOneStepPerEvent) {
  WireStandInFrames();
  TMainForm& f = MakeForm();
  struct Case {
    const char* name;
    TFrameType frame;
    TViewType view;
    nk::RegisterScrollState state;
    // Qt counts in eighths of a degree, 120 being one notch of a common wheel and negative values
    // turning down. The row with -360 is thus three notches in one event and still moves one line.
    int delta;
    QStringList calls;
    // False also where nothing scrolls at either end of the register: the form keeps the wheel
    // there instead of handing it on.
    bool reached;
  };
  const Case cases[] = {
      {"down", ftActual, vtBase, {5, 0, 10, 5, 10, 30}, -120, {"Scroll 6"}, false},
      {"a big turn is still one step", ftActual, vtBase, {5, 0, 10, 5, 10, 30}, -360, {"Scroll 6"}, false},
      {"up", ftActual, vtBase, {5, 0, 10, 5, 10, 30}, 120, {"Scroll 4"}, false},
      {"down at the last line", ftActual, vtBase, {10, 0, 10, 20, 10, 30}, -120, {}, false},
      {"up at the top", ftActual, vtBase, {0, 0, 10, 0, 10, 30}, 120, {}, false},
      {"budget viewer", ftViewer, vtBud, {5, 0, 10, 5, 10, 30}, -120, {}, true},
      {"money viewer", ftViewer, vtBase, {5, 0, 10, 5, 10, 30}, 120, {}, true},
  };
  for (const Case& c : cases) {
    scroll = c.state;
    f.FrameTypeChange(c.frame, c.view);
    log.clear();
    auto probe = std::make_unique<Probe<QWidget>>(FrontFrame(f, c.frame, c.view));
    probe->show();
    RunWindow([&] {
      const QPoint local(20, 20);
      // The same point is given in local and global coordinates, and the turn only as an angle;
      // the pixel delta stays empty.
      QWheelEvent wheel(local, probe->mapToGlobal(local), QPoint(), QPoint(0, c.delta), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
      // sendEvent delivers before it returns, so the event can live on the stack and the log is
      // complete when the loop ends.
      QApplication::sendEvent(probe.get(), &wheel);
    });
    EXPECT_EQ(log, c.calls) << c.name;
    EXPECT_EQ(probe->seen.contains(QStringLiteral("wheel")), c.reached) << c.name;
  }
}

}  // namespace
