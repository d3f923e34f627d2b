#pragma once
// The print engine: the printer's metrics for the chosen paper, the conversions between
// millimetres, screen pixels and printer pixels, and the page routines through which one set of
// drawing code serves a window on the screen and a printed page.
//
// Shared by the report and the graph library (each has its own copy of PrinterEx in its module).
//
// Coordinates: a report page is laid out in screen pixels (kScreenPixelsPerInch, 96 per inch)
// at paper size; a printed page is drawn in printer pixels relative to the printable area, whose
// origin lies OffsetX, OffsetY printer pixels from the paper's corner. The page routines take a
// Control: null draws on the screen canvas unchanged; a control of a print layout maps the
// caller's coordinates (in that control's client area) through the layout form, whose page panel
// lies at its origin, into printer pixels. Pages are recorded as pictures (PageRecorder.h).
//
// With no printer installed the engine takes the metrics of a PDF printer (A4, 600 dpi), so no
// conversion ever divides by a zero resolution and pages can still be previewed and saved.
#include <QSize>
#include <QString>

#include <memory>

#include "platform/Color.h"
#include "platform/Gdi.h"

class QPrinter;
class QWidget;

enum TPrinterOrientation { poPortrait, poLandscape };

// DEVMODE paper codes the layouts store.
constexpr int kPaperA4 = 9;
// DEVMODE orientation codes.
constexpr int kOrientationPortrait = 1;
constexpr int kOrientationLandscape = 2;

// The paper a window prints on: a DEVMODE paper code (negative: the printer's paper as it is)
// and the orientation.
struct TPaperSetup {
  int PaperSize = kPaperA4;
  TPrinterOrientation Orientation = poPortrait;
  friend bool operator==(const TPaperSetup&, const TPaperSetup&) = default;
};

class TPrinterEx {
 public:
  enum class Device { Default, Pdf };
  // Opens the default printer, or a PDF printer (600 dpi, no unprintable edges) when none is
  // installed or Pdf is asked for, on A4 portrait.
  explicit TPrinterEx(Device device = Device::Default);
  ~TPrinterEx();
  TPrinterEx(const TPrinterEx&) = delete;
  TPrinterEx& operator=(const TPrinterEx&) = delete;

  int PhysWidth() const { return FPhysWidth; }
  int PhysHeight() const { return FPhysHeight; }
  int OffsetX() const { return FOffsetX; }
  int OffsetY() const { return FOffsetY; }
  int PageWidth() const { return FPageWidth; }
  int PageHeight() const { return FPageHeight; }
  int DPIX() const { return FDPIX; }
  int DPIY() const { return FDPIY; }
  float PrinterWidth() const { return FPrinterWidth; }
  float PrinterHeight() const { return FPrinterHeight; }
  int PaperWidth() const { return FPaperWidth; }
  int PaperHeight() const { return FPaperHeight; }
  // Unprintable edges in printer pixels.
  int LeftMargin() const { return FOffsetX; }
  int TopMargin() const { return FOffsetY; }
  int RightMargin() const { return FPhysWidth - FPageWidth - FOffsetX; }
  int BottomMargin() const { return FPhysHeight - FPageHeight - FOffsetY; }

  // Paper and orientation by DEVMODE codes (9 = A4; 1 portrait, 2 landscape); a negative code
  // keeps the current setting. A printer that refuses them gets the message "プリンタが使用
  // できません。…" and the metrics stay as they were; false then.
  bool SetPaperSize(int PaperSize, int Orientation);
  bool SetPaperSize(int PaperSize, TPrinterOrientation Orientation);
  // The driver's property dialog: the print dialog serves instead, so this does nothing.
  void ShowProperties();

  // The device the pages are printed on, with the paper last set.
  QPrinter& Printer() { return *printer_; }
  // True when no printer is installed and pages go to a PDF file.
  bool PrintsToPdf() const { return pdf_; }
  // Takes paper, resolution and printable area from Printer() as it is now (after a print
  // dialog changed it); false when it reports no usable metrics, which are then kept.
  bool TakeMetrics();
  // The paper and orientation Printer() is on (paper code -1 for a paper without a code).
  TPaperSetup Paper() const;

 private:
  std::unique_ptr<QPrinter> printer_;
  bool pdf_ = false;
  int FPhysWidth = 0;     // paper size in printer pixels
  int FPhysHeight = 0;
  int FOffsetX = 0;       // printer pixels from the paper's edges to the printable area
  int FOffsetY = 0;
  int FPageWidth = 0;     // printable area in printer pixels
  int FPageHeight = 0;
  int FDPIX = 0;          // printer pixels per inch
  int FDPIY = 0;
  float FPrinterWidth = 0;   // paper size in inches
  float FPrinterHeight = 0;
  int FPaperWidth = 0;    // paper size in screen pixels
  int FPaperHeight = 0;
};

// The one printer object of the library; made by CreatePrinterEx at start-up.
extern TPrinterEx* PrinterEx;
// Makes PrinterEx when it does not exist yet (needs the application object).
TPrinterEx& CreatePrinterEx();
// Frees PrinterEx.
void FreePrinterEx();

// Conversions, rounded to the nearest integer with halves to even. Printer resolutions come
// from PrinterEx.
int MillimetersToScreen(float mm);
float ScreenToMillimeters(int Pixels);  // in 0.1 mm steps
float PrinterXToMillimeters(int Pixels);
float PrinterYToMillimeters(int Pixels);
int ScreenToPrinterX(int X);
int ScreenToPrinterY(int Y);
int PrinterToScreenX(int X);
// Portrait 1, landscape 2, anything else -1.
int OrientationCode(TPrinterOrientation Orientation);

// A rectangle in Control's client coordinates, shifted by (DX, DY), on the printed page.
TRect PrinterRectOf(int Left, int Top, int Right, int Bottom, const QWidget* Control, int DX, int DY);
TRect PrinterRect(const TRect& R, const QWidget* Control, int DX, int DY);
// The rectangle unchanged for the screen (Control null), else on the printed page.
TRect PageRectOf(int Left, int Top, int Right, int Bottom, const QWidget* Control);
TRect PageRect(const TRect& R, const QWidget* Control);

// A line on the screen or the page; on the page the pen width scales with the resolution.
void PageLine(TCanvas& Canvas, TColor Color, int Width, int X1, int Y1, int X2, int Y2, const QWidget* Control);
void PageLineRect(TCanvas& Canvas, TColor Color, int Width, const TRect& R, const QWidget* Control);
// A one-pixel 3D edge just inside R: left and top in TopLeft, right and bottom in BottomRight.
void PageEdgeFrame(TCanvas& Canvas, TColor TopLeft, TColor BottomRight, const TRect& R, const QWidget* Control);
// Text in the canvas's font and brush laid out in PageRect(R) by the DT_ flags.
void PageDrawText(TCanvas& Canvas, const QString& Text, const TRect& R, unsigned Format, const QWidget* Control);
// A line of a text wrapped to R's width on the screen (a diary's): as PageDrawText, except that on
// paper a line the window shows whole is never cut: where the printer's font comes out a little
// wider it is drawn condensed to R's width.
void PageDrawWrappedLine(TCanvas& Canvas, const QString& Text, const TRect& R, unsigned Format, const QWidget* Control);
// Whether the single line Text fits R whole, measured as PageDrawText measures it.
bool PageTextFits(TCanvas& Canvas, const QString& Text, const TRect& R, const QWidget* Control);
// An amount as PageDrawText draws a single line, but never cut: one wider than R shows the
// mark of nk::AmountOverflowText() instead (platform/AmountFit.h), which PageDrawText cuts to
// the marks that fit whole. On paper a figure the window shows whole is printed whole,
// condensed where the printer's font comes out a little wider.
void PageDrawAmount(TCanvas& Canvas, const QString& Text, const TRect& R, unsigned Format, const QWidget* Control);
// An amount between a caption and a closing text ("総額：" and "", "(借入額：" and ")") as
// PageDrawAmount draws an amount: the whole line where the window shows it whole in R (on paper
// condensed where the printer's font comes out wider), else the caption and the closing text with
// the "#" marks that fit between them, never a cut figure.
void PageDrawCaptionedAmount(TCanvas& Canvas, const QString& Head, const QString& Figure, const QString& Tail,
                             const TRect& R, unsigned Format, const QWidget* Control);
// The expand or check mark of a tree row ('*', '+', '-', '/', '.', 'N') left of X, centred on
// Y: on the screen the grids' mark; on the page the same built of filled rectangles.
void DrawMarker(TCanvas& Canvas, int X, int Y, QChar Mark, TColor Color, const QWidget* Control);

namespace nk {

// A window's printer set-up ("印刷設定"): the print dialog for the pages MinPage..MaxPage,
// titled as the button and confirmed with "OK" (it prints nothing), opened with the printer on
// Paper, the paper and orientation the window prints on. The printer chosen in it becomes the
// library's printer. True when confirmed: the page range and Paper then hold the choice, for the
// window's next print; cancelled, they stay and the printer is put back on Paper.
bool SetPrinter(int MinPage, int MaxPage, int& FromPage, int& ToPage, TPaperSetup& Paper);
// The same on the paper the printer is on.
void SetPrinter(int MinPage, int MaxPage, int& FromPage, int& ToPage);
// Paper in screen pixels (kScreenPixelsPerInch), turned as its orientation; an unknown paper
// code gives the printer's paper.
QSize PaperScreenSize(const TPaperSetup& Paper);

}  // namespace nk
