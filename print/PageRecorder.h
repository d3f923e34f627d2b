#pragma once
// Printed pages recorded as pictures: a page is drawn once, in printer pixels, and then played
// in the preview (on the screen) and onto the printer or a PDF file, the same drawing each time.
//
// A QPicture keeps 96-dpi logical coordinates and is scaled to the device it is played on. The
// recorder therefore scales its painter by 96 / printer dpi first and gives a canvas whose font
// sizes are taken at the printer's resolution: code draws in printer pixels relative to the
// printable area (the page routines of Printer.h), and the picture played on the printer lands
// exactly where it was drawn, text kept as text. On the screen the same picture shows at paper
// size in screen pixels; PlayPage puts its origin at the printable area.
//
// Page files are the pictures saved under UserPath "Temp/" with the extension ".qpic" (enhanced
// metafiles are a Windows format; a picture is what Qt records and plays on any device).
#include <QPicture>
#include <QString>

#include <memory>

#include "platform/Gdi.h"

class QPainter;
class TPrinterEx;

class TPageRecorder {
 public:
  // Starts a page for the printer's current resolution.
  explicit TPageRecorder(const TPrinterEx& printer);
  ~TPageRecorder();
  TPageRecorder(const TPageRecorder&) = delete;
  TPageRecorder& operator=(const TPageRecorder&) = delete;

  // The page canvas, in printer pixels; its font sizes are points at the printer's resolution.
  TCanvas& Canvas() { return *canvas_; }
  // Ends the recording and gives the page.
  QPicture Finish();

 private:
  QPicture picture_;
  std::unique_ptr<QPainter> painter_;
  std::unique_ptr<TCanvas> canvas_;
};

// Plays a recorded page on a painter whose coordinates are screen pixels of the whole paper
// (the preview's page at 100 %): the page's origin goes to the printable area's corner.
void PlayPageOnScreen(QPainter& painter, const QPicture& page, const TPrinterEx& printer);
// Plays a recorded page on a painter opened on the printer (its origin is the printable area).
void PlayPageOnPrinter(QPainter& painter, const QPicture& page);

// Saves a page file, replacing any old one only when the new one is complete; false on failure.
bool SavePageFile(const QPicture& page, const QString& path);
// Loads a page file; false when it is missing or not a page picture.
bool LoadPageFile(QPicture& page, const QString& path);
