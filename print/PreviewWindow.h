#pragma once
// The print preview window both libraries build on: the page store the print layouts write
// into, and the window that shows one page at a time fitted into it and prints a page range.
//
// A print layout draws each page on the canvas BeginDoc gives and saves it with EndDoc as the
// page file of its number (PreviewPages.h); the first page of a window deletes the page files of
// any earlier preview, so a page that could not be saved never shows or prints another report's
// page. A layout may instead write only the first page before the window shows and give a
// PageSource: the window then records a page when it is shown or printed, and the others one by
// one while it waits for the user. The window then runs modally from page 1: page buttons and keys move within the pages,
// the back button (FormBtn) ends it with mrRetry (4), the close button and Esc with mrCancel (2).
//
// The report library's preview (PreviewForm.h) and the graph library's (graphs/GrfPreview.h)
// add the text buttons of the right-hand panel SBtnPanel.
#include <QDialog>
#include <QPicture>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include "platform/MessageDlg.h"  // mrRetry, mrCancel
#include "print/PreviewPages.h"
#include "print/Printer.h"

class QLabel;
class QFrame;
class QPainter;
class QPushButton;
class QTimer;
class QToolButton;
class TPageRecorder;

namespace nk {

// Heights of the tool bar and the status line.
constexpr int kPreviewToolBarHeight = 33;
constexpr int kPreviewStatusHeight = 21;
// Text buttons of the right-hand panel: width, height and the gap between them.
constexpr int kPreviewTextButtonHeight = 25;

class TPreviewWindow : public QDialog {
 public:
  // Bounds: the window's place before it is maximised (invalid: none); DocumentName: the
  // report's or graph's title, the print job's name and the PDF file's proposed name.
  TPreviewWindow(QWidget* parent, const QRect& Bounds, const QString& DocumentName);
  ~TPreviewWindow() override;

  // Starts the next page: a canvas in printer pixels of the printable area, pen black and solid,
  // brush white. The window's first page deletes the page files of earlier previews.
  TCanvas& BeginDoc();
  // Saves the page begun last as page PPage (1: "Temp/Repo0001.qpic"). False, after a message,
  // when it cannot be written: the caller stops writing pages.
  bool EndDoc(int PPage);
  // Paper and orientation codes of the layout, applied to the printer (which refreshes the page
  // metrics BeginDoc uses).
  void SetPaperInfo(int PaperSize, TPrinterOrientation Orientation);
  // Prints pages Index1 to Index2 as one job (PrintPreviewPages), recording first the pages not
  // recorded yet. With no printer installed the pages go to a PDF file the user names first
  // (ChoosePrintFile, proposing DocumentName); false when cancelled there or after a message.
  bool Print(int Index1, int Index2);

  // Records page `page` (1-based) through BeginDoc and EndDoc; false when it could not (the user
  // has been told). Empty when the layout wrote every page before the window showed.
  std::function<bool(int page)> PageSource;
  // Records the pages Index1 .. Index2 not recorded yet; false when one could not be.
  bool EnsurePages(int Index1, int Index2);
  // The printer set-up of the text button "印刷設定": the printer and the page range. The pages
  // are recorded on their paper, which the next print keeps (the report or graph window's own
  // set-up chooses another).
  void PrinterSetUp();
  // Pages recorded so far (all of them without a PageSource).
  int RecordedPages() const;

  int PageCount = 0;   // pages of the report (set by the print layout)
  int FromPage = 0;    // page range to print (set by the layout, changed by the print dialog)
  int ToPage = 0;
  int DefaultPaperSize = -1;
  int DefaultOrientation = -1;

  int PageIndex() const { return FPageIndex; }
  int PrevOffSet() const { return FPrevOffSet; }
  double RatioX() const { return FRatioX; }
  double RatioY() const { return FRatioY; }

  // Shows the window modally from page 1; mrRetry (back) or mrCancel (closed).
  int exec() override;
  // Closing the window in any other way is the close button.
  void reject() override;

  // Controls, named as on the form.
  QFrame* BtnPanel;
  QToolButton* SpeedButton4;  // first page
  QToolButton* SpeedButton5;  // previous page
  QToolButton* SpeedButton6;  // next page
  QToolButton* SpeedButton7;  // last page
  QToolButton* FormBtn;       // back to the report or graph window
  QToolButton* PreviewBtn;    // always off
  QToolButton* PrintBtn;
  QFrame* SBtnPanel;          // the text buttons of the library's preview
  QFrame* StatusPanel;
  QLabel* PagePanel;
  QFrame* PreviewPanel;
  QWidget* PreviewPaintBox;

  // Paints the sheet and the shown page into a painter whose origin is the paint box's corner.
  void PreviewPaintBoxPaint(QPainter& painter);

 protected:
  // A text button of SBtnPanel in the font of the text buttons.
  QPushButton* AddTextButton(const QString& caption, const QString& hint);
  // Places the text buttons in SBtnPanel (its height given); returns the panel's width.
  virtual int PlaceTextButtons(int height) = 0;
  // Turns the text buttons on or off for the shown page.
  virtual void UpdateTextButtons(const PreviewButtons& on) = 0;
  // Remembers where the window is, for the window it goes back to.
  virtual void SaveBounds() = 0;

  // Loads and shows page PageIndex (an unreadable page shows a blank sheet after a message).
  void ShowPreviewPage();
  // The page buttons, the text buttons and the page counter.
  void UpdatePreviewButtons();
  // Fits the sheet into the window.
  void FormResize();
  // Moves to a page, kept within 1 .. PageCount, and shows it (also when it is the one shown).
  void GoTo(int page);
  void FormBtnClick();
  void PrintBtnClick();

  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Key preview: the form sees every key of its controls first (also of controls added later).
  void InstallKeyPreview();

 private:
  bool DoKey(int key, Qt::KeyboardModifiers modifiers);
  // Records the next page not recorded yet while the window waits (one a call).
  void RecordNextPage();

  QPicture Meta;
  std::unique_ptr<TPageRecorder> MetaCanvas;
  bool FPageFilesCleared = false;
  std::vector<char> FRecorded;       // by page - 1: recorded through PageSource
  bool FRecordFailed = false;        // a page could not be recorded: no more are tried
  QTimer* FRecordTimer = nullptr;
  QString FDocumentName;
  int FPageIndex = 1;
  int FPrevOffSet = 0;
  double FRatioX = 0;
  double FRatioY = 0;
};

}  // namespace nk
