#pragma once
// The help window: a stay-on-top window at the right edge of the screen that shows the help
// page of a topic ("Help/" + topic + ".htm" in the program folder) and steps back and forward
// through the pages opened so far. The history is shared by all help windows and outlives them;
// it only grows: opening a topic appends it, also after stepping back. Links followed inside
// the page do not enter it.
//
// The pages are shown by Qt's text browser, which reads the UTF-16 pages with their byte-order
// mark. The renderer control HelpHTML sits behind the browser and is given no page.
#include <QMainWindow>
#include <QMargins>
#include <QRect>
#include <QString>
#include <QStringList>

class QAction;
class QMenu;
class QTextBrowser;
class QToolButton;
class TKLHTML;

class THelpDisplay : public QMainWindow {
  Q_OBJECT

 public:
  // A window owned by AOwner (it goes away with it); freed when closed.
  explicit THelpDisplay(QWidget* AOwner);

  // Appends the page to the history and shows it.
  void GetDoc(const QString& OpenHelpFileName);

  int CurDocNum = 0;  // index of the page shown in the history

  QMenu* FileMenu = nullptr;
  QAction* Close1 = nullptr;
  QWidget* Panel1 = nullptr;
  QToolButton* SpeedButton1 = nullptr;  // back
  QToolButton* SpeedButton2 = nullptr;  // forward
  QTextBrowser* WebBrowser1 = nullptr;
  TKLHTML* HelpHTML = nullptr;

  void SpeedButton1Click();
  void SpeedButton2Click();

 protected:
  bool event(QEvent* e) override;

 private:
  void FormCreate();
  void Navigate(const QString& path);
  // Places the frame at the screen's right edge, from its top, screen height - 24 high.
  void PlaceAtScreenEdge();

  QMargins FPlacedFrame;        // the frame margins the window was last placed for
  bool FPlacePending = false;  // a placement for new frame margins is queued
};

// Opens the help page of Topic ("h1", "h02", "h58" ...) in a new help window owned by AOwner,
// without waiting.
void ExecuteHelpDisp(const QString& Topic, QWidget* AOwner);

namespace nk {

// The client rectangle that puts the help window's frame (of the given margins) at the right
// edge of the screen, from its top, as high as the screen less 24 pixels.
QRect HelpWindowClientRect(const QRect& Screen, const QMargins& Frame);
// The pages opened through help windows since the program started, oldest first.
const QStringList& HelpHistory();
// The folder the help pages are read from: the program folder's "Help/".
QString HelpFolder();

}  // namespace nk
