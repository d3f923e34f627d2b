/*
 * Saves widgets as PNG files and logs what looks wrong with them, and by timer does the same for
 * windows that open during a run. A shot lets pending events run, grabs the widget, then appends a
 * line to index.txt and any findings to faults.txt. The catcher polls from the event loop, so it
 * keeps working while a dialog's own modal loop blocks the caller. It holds the shot taker by
 * reference, which must therefore outlive it.
 */
#include "tests/gallery/Shots.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QScreen>
#include <QTabWidget>
#include <QTextStream>
#include <QWidget>

#include "common/TextFit.h"
#include "common/UserInput.h"
#include "platform/Application.h"

namespace nkgallery {

namespace {

// Characters a file name may not hold.
QString FileName(QString name) {
  // Class names reach this too: nk::Foo becomes nk__Foo.
  for (QChar& c : name)
    if (c == u'/' || c == u'\\' || c == u':' || c.isSpace()) c = u'_';
  return name;
}

// Appending lets several runs on one folder add up; a file that can't be opened drops the line
// silently.
void AppendLine(const QString& file, const QString& line) {
  QFile f(file);
  if (!f.open(QIODevice::Append | QIODevice::Text)) return;
  QTextStream(&f) << line << '\n';
}

}  // namespace

QString GalleryFolder() {
  const QString folder = qEnvironmentVariable("NK_GALLERY_DIR");
  return folder.isEmpty() ? QStringLiteral("/tmp/gallery") : folder;
}

int GalleryFont() {
  const int size = qEnvironmentVariableIntValue("NK_GALLERY_FONT");
  // An unset or non-numeric variable reads as 0 and so gives 10, as do 5 and 19.
  return size >= 6 && size <= 18 ? size : 10;
}

Shots::Shots(QString folder) : folder_(std::move(folder)) { QDir().mkpath(folder_); }

QString Shots::Take(QWidget* w, const QString& name) {
  QApplication::processEvents();
  QString base = FileName(name);
  // Compares cleaned names, so "a b" and "a/b" collide: the first is a_b, the second a_b_2.
  for (int n = 2; taken_.contains(base); ++n) base = FileName(name) + QStringLiteral("_%1").arg(n);
  taken_.insert(base);
  const QString file = base + QStringLiteral(".png");
  w->grab().save(folder_ + u'/' + file);
  // An event handler that raised on the way (an error box in the program) is a finding, not the end.
  if (const int errors = nk::TakeDispatchErrors(); errors > 0)
    AppendLine(folder_ + QStringLiteral("/faults.txt"), file + QStringLiteral(": an event handler raised while the window was drawn"));
  // What a reader checks first on the picture: texts that do not fit, a window past the screen.
  QStringList notes = nktest::TextFitFaults(w);
  if (w->isWindow()) {
    const QRect screen = (w->screen() != nullptr ? w->screen() : QGuiApplication::primaryScreen())->geometry();
    const QRect frame = w->frameGeometry();
    // A frame 1000 wide at x 100 fails on a screen 1024 wide, since it ends at 1100.
    if (!screen.contains(frame))
      notes << QStringLiteral("window %1,%2 %3x%4 reaches past the screen %5x%6")
                   .arg(frame.x())
                   .arg(frame.y())
                   .arg(frame.width())
                   .arg(frame.height())
                   .arg(screen.width())
                   .arg(screen.height());
  }
  AppendLine(folder_ + QStringLiteral("/index.txt"),
             QStringLiteral("%1\t%2\t%3x%4\t%5")
                 .arg(file, QString::fromLatin1(w->metaObject()->className()))
                 .arg(w->width())
                 .arg(w->height())
                 .arg(w->windowTitle()));
  for (const QString& n : notes) AppendLine(folder_ + QStringLiteral("/faults.txt"), file + QStringLiteral(": ") + n);
  return file;
}

void Shots::TakeTabs(QWidget* w, const QString& name) {
  for (QTabWidget* tabs : w->findChildren<QTabWidget*>()) {
    // A tab control nested in a hidden page isn't visible, so it is skipped.
    if (!tabs->isVisible() || tabs->count() < 2) continue;
    const int shown = tabs->currentIndex();
    for (int i = 0; i < tabs->count(); ++i) {
      // The page already showing is left to the caller's own Take: with three pages and page 0
      // showing, only _tab1 and _tab2 are made.
      if (i == shown || !tabs->isTabEnabled(i)) continue;
      tabs->setCurrentIndex(i);
      Take(w, name + QStringLiteral("_tab%1").arg(i));
    }
    tabs->setCurrentIndex(shown);
  }
}

WindowCatcher::WindowCatcher(Shots& shots, QWidget* main, QWidget* menuBar)
    : shots_(shots), main_(main), menuBar_(menuBar) {
  timer_.setInterval(40);
  connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
  timer_.start();
}

QString WindowCatcher::Name(QWidget* w) const {
  const QString cls = QString::fromLatin1(w->metaObject()->className());
  return prefix_.isEmpty() ? cls : prefix_ + u'_' + cls;
}

void WindowCatcher::Tick() {
  // A pop-up over whatever is open: taken and closed.
  QWidget* popup = QApplication::activePopupWidget();
  // Climbs the parents, so a submenu is also recognised as the menu bar's.
  for (QObject* o = popup; o != nullptr && menuBar_ != nullptr; o = o->parent())
    if (o == menuBar_) return;  // a menu of the menu bar, opened by the walk
  if (popup != nullptr) {
    if (popup != seen_) {
      seen_ = popup;  // one tick to lay out and paint
      return;
    }
    taken_ << QString::fromLatin1(popup->metaObject()->className());
    shots_.Take(popup, Name(popup));
    seen_ = nullptr;
    popup->close();
    return;
  }
  if (QWidget* modal = QApplication::activeModalWidget()) {
    // Counts ticks after Esc: the third, about 120 ms later, calls close, and so does each later
    // tick while the dialog stays.
    if (modal == taken_w_) {
      // Esc did not close it: its close does.
      if (++ticks_ >= 3) modal->close();
      return;
    }
    if (modal != seen_) {
      seen_ = modal;
      return;
    }
    taken_ << QString::fromLatin1(modal->metaObject()->className());
    shots_.Take(modal, Name(modal));
    shots_.TakeTabs(modal, Name(modal));
    // Recorded before Esc goes out, because the key may destroy the dialog; modal isn't used after
    // that.
    taken_w_ = modal;
    ticks_ = 0;
    nktest::UserKey(modal, Qt::Key_Escape);
    return;
  }
  // A window of its own (the diary, the calculator): taken and closed.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible() || w == main_ || qobject_cast<QMenu*>(w) != nullptr || (w->windowFlags() & Qt::ToolTip) ||
        w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip)
      continue;
    if (w != seen_) {
      seen_ = w;
      return;
    }
    taken_ << QString::fromLatin1(w->metaObject()->className());
    shots_.Take(w, Name(w));
    // Forgetting the window gives it a fresh waiting tick if it opens again.
    seen_ = nullptr;
    w->close();
    return;
  }
}

}  // namespace nkgallery
