#pragma once
// The diary list's preview: a borderless pop-up at the mouse cursor with a day's diary, which
// waits in its own event loop for the user's next step and says what it was.
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QEventLoop;

namespace nk {

constexpr int kPreviewBackground = 224;  // grey level of the pop-up
constexpr int kPreviewMinWidth = 160;
constexpr int kPreviewRowAnswer = 10000;  // + grid row: a right click on that row of the list

// Answers of the pop-up: Enter (also a click inside it), Up or Down (also the mouse wheel),
// 10000 + row for a right click on a data row of the list, 0 for anything else.
enum PreviewAnswer : int { paNone = 0, paEnter = 1, paUp = 2, paDown = 3 };

class DiaryPreviewPopup : public QWidget {
  Q_OBJECT
 public:
  // Lines: the heading first, then the day's lines. RowAt gives the list's data row under a
  // global point, or -1.
  DiaryPreviewPopup(QWidget* parent, const QStringList& Lines, std::function<int(const QPoint&)> RowAt);
  // Shows the pop-up at Global (kept inside the work area) and returns the answer.
  int Run(const QPoint& Global);

  QStringList Lines;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void Answer(int value);
  int LineHeight() const;

  std::function<int(const QPoint&)> FRowAt;
  QEventLoop* FLoop = nullptr;
  int FAnswer = paNone;
  int FRows = -1;          // rows shown when the day has more lines than the work area holds
  Qt::MouseButtons FHeld;  // buttons down when the pop-up opened: their releases are dropped
};

}  // namespace nk
