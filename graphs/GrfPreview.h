#pragma once
// The graph library's print preview: the page store and page viewer of every graph's print
// layout. The layout draws each page on the canvas BeginDoc gives and saves it with EndDoc as
// UserPath "Temp/Repo" + four-digit page number + ".qpic" (the print engine's page recorder);
// the window then shows one page at a time, fitted into the window, and prints a page range as
// one print job.
//
// Page files of an earlier call are deleted before the first page of a preview is written, so a
// page that could not be saved never shows or prints another graph's page. A page that cannot be
// written or read ends the print with a message.
#include <QDialog>
#include <QPicture>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>

#include "platform/MessageDlg.h"  // mrRetry, mrCancel
#include "reports/frame/ReportEs.h"

class QLabel;
class QFrame;
class QPushButton;
class QToolButton;
class TPageRecorder;

namespace nkgrf {

// Heights of the tool bar and the status line.
constexpr int kPreviewToolBarHeight = 33;
constexpr int kPreviewStatusHeight = 21;
// The largest margin around the shown page.
constexpr int kPreviewMaxMargin = 40;

// The page file of page `page` (1-based) under UserPath.
QString PreviewPageFile(int page);
// Deletes every "Temp/Repo" + four digits + ".qpic" file under UserPath.
void DeletePreviewPageFiles();

// Margin around the page: the least of 40, the client width / 20 and the page area's height / 20.
int PreviewMargin(int clientWidth, int areaHeight);
// The shown sheet inside an area of W x H less the margin on every side, keeping the paper's
// aspect (inches wide and high) and fitting both ways; sides rounded to the nearest pixel.
QSize FittedPageSize(int W, int H, int margin, double paperWidth, double paperHeight);

// Which buttons are on for a page of a page count.
struct PreviewButtons {
  bool first = false;
  bool previous = false;
  bool next = false;
  bool last = false;
  bool print = false;    // PrintBtn and PrinterBtn
  friend bool operator==(const PreviewButtons&, const PreviewButtons&) = default;
};
PreviewButtons PreviewButtonStates(int PageIndex, int PageCount);
// "ﾍﾟｰｼﾞ: i / n" followed by 20 blanks.
QString PageCounterText(int PageIndex, int PageCount);

// What a key does in the preview.
enum class PreviewKey { None, First, Previous, Next, Last, Close };
PreviewKey PreviewKeyAction(int key, Qt::KeyboardModifiers modifiers);

// Where the window was when it went back to the graph window, for that window to reopen there.
struct SavedPlacement {
  bool valid = false;
  bool maximized = false;
  QRect bounds;
};
SavedPlacement& SavedFormPlacement();
void SaveFormBounds(const QWidget* form);
// Puts the window where the last SaveFormBounds found its form; nothing when none was saved.
void RestoreFormBounds(QWidget* form);

class TPreviewForm : public QDialog {
 public:
  explicit TPreviewForm(QWidget* parent = nullptr);
  ~TPreviewForm() override;

  // Starts the next page: a canvas in printer pixels of the printable area, pen black and solid,
  // brush white. The first call of the window deletes the page files of earlier calls.
  TCanvas& BeginDoc();
  // Saves the page begun last as page PPage (1: "Temp/Repo0001.qpic"). False, after the message,
  // when it cannot be written: the caller stops writing pages.
  bool EndDoc(int PPage);
  // Paper and orientation codes of the layout, applied to the printer.
  void SetPaperInfo(int PaperSize, TPrinterOrientation Orientation);
  // Prints pages Index1 to Index2 as one job; nothing when Index2 < Index1. False, after a
  // message, when a page cannot be read or the printer cannot print.
  bool Print(int Index1, int Index2);

  int PageCount = 0;   // pages written (set by the print layout)
  int FromPage = 0;    // page range to print (set by the layout, changed by the print dialog)
  int ToPage = 0;
  int DefaultPaperSize = -1;
  int DefaultOrientation = -1;

  int PageIndex() const { return FPageIndex; }
  int PrevOffSet() const { return FPrevOffSet; }
  double RatioX() const { return FRatioX; }
  double RatioY() const { return FRatioY; }

  // Shows the window modally from page 1; mrRetry (4, back to the graph) or mrCancel (2).
  int exec() override;
  // Closing the window in any other way is the close button.
  void reject() override;

  // Controls, named as on the form.
  QFrame* BtnPanel;
  QToolButton* SpeedButton4;  // first page
  QToolButton* SpeedButton5;  // previous page
  QToolButton* SpeedButton6;  // next page
  QToolButton* SpeedButton7;  // last page
  QToolButton* FormBtn;
  QToolButton* PreviewBtn;
  QToolButton* PrintBtn;
  QFrame* SBtnPanel;
  QPushButton* PrinterBtn;
  QPushButton* CloseBtn;
  QFrame* StatusPanel;
  QLabel* PagePanel;
  QFrame* PreviewPanel;
  QWidget* PreviewPaintBox;

  // Paints the shown page into a painter whose origin is the paint box's corner.
  void PaintPage(QPainter& painter);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowPage();
  void UpdateButtons();
  void LayoutPage();
  void GoTo(int page);
  bool DoKey(int key, Qt::KeyboardModifiers modifiers);
  void PrintBtnClick();
  void PrinterBtnClick();
  void FormBtnClick();

  QPicture Meta;
  std::unique_ptr<TPageRecorder> MetaCanvas;
  bool FPageFilesCleared = false;
  bool FLoadFailed = false;
  int FPageIndex = 1;
  int FPrevOffSet = 0;
  double FRatioX = 0;
  double FRatioY = 0;
};

// The preview of the print under way; null when none is open.
extern TPreviewForm* PreviewForm;

}  // namespace nkgrf
