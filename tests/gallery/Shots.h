#pragma once
// The pictures of the gallery: a window grabbed off screen and saved as a PNG file in the
// gallery's folder, with the text-fit faults of the window written beside it in faults.txt; and a
// catcher that, while it lives, takes the picture of every window, dialog and pop-up that opens
// over the main window, then closes it as a user would (Esc, its close when Esc did nothing).
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>

class QWidget;

namespace nkgallery {

// NK_GALLERY_DIR, the gallery's folder (default /tmp/gallery).
QString GalleryFolder();
// NK_GALLERY_FONT, the font size item of the run (10, the default, to 18).
int GalleryFont();

class Shots {
 public:
  // Pictures go to `folder` (made when missing).
  explicit Shots(QString folder);
  // Saves the picture of `w` as name.png (name_2.png ... when the name is taken); the file's name.
  QString Take(QWidget* w, const QString& name);
  // Each page of the window's tab controls, as name_tab<i>.
  void TakeTabs(QWidget* w, const QString& name);
  const QString& Folder() const { return folder_; }

 private:
  QString folder_;
  QSet<QString> taken_;
};

class WindowCatcher : public QObject {
 public:
  // Windows other than `main` are taken into `shots`, named prefix + "_" + their class; the
  // menus of `menuBar` are left to the one who opened them.
  WindowCatcher(Shots& shots, QWidget* main, QWidget* menuBar);
  void SetPrefix(const QString& prefix) { prefix_ = prefix; }
  // While paused the windows that open are left alone (a search window the walk fills itself,
  // the wait box of a register being read).
  void Pause(bool paused) { paused ? timer_.stop() : timer_.start(); }
  // The classes of the windows taken since the catcher was made.
  const QStringList& Taken() const { return taken_; }

 private:
  void Tick();
  QString Name(QWidget* w) const;

  Shots& shots_;
  QPointer<QWidget> main_;
  QPointer<QWidget> menuBar_;
  QString prefix_;
  QTimer timer_;
  QPointer<QWidget> seen_;     // the modal window seen at the last tick, not yet taken
  QPointer<QWidget> taken_w_;  // the modal window taken and sent Esc
  int ticks_ = 0;
  QStringList taken_;
};

}  // namespace nkgallery
