#pragma once
// The page and band panels of which report windows and print layouts are built, and the
// controls a band holds: TShape (rules and boxes, coloured by their brush) and TLabel (a single
// line of text). DrawBandControls copies a band's shapes and labels onto a printed page.
#include <QFrame>
#include <QString>
#include <QWidget>

#include <functional>

#include "platform/Color.h"
#include "platform/Events.h"  // TAlignment
#include "platform/Gdi.h"
#include "print/Printer.h"

class QMouseEvent;
class QWheelEvent;

// Page settings of a page panel; margins in screen pixels.
struct TRepoPage {
  int PaperSize = kPaperA4;  // DEVMODE paper code
  TPrinterOrientation Orientation = poPortrait;
  int LeftMargin = 0;
  int TopMargin = 0;
  int RightMargin = 0;
  int BottomMargin = 0;
};

// Mouse events a page or band passes on to the form that owns it.
struct TPanelEvents {
  std::function<void()> OnClick;
  std::function<void(QMouseEvent*)> OnMouseMove;
  // Any turn of the wheel; true when handled (the up and down events are then not called).
  std::function<bool(QWheelEvent*)> OnMouseWheel;
  std::function<void(QWheelEvent*)> OnMouseWheelDown;
  std::function<void(QWheelEvent*)> OnMouseWheelUp;
};

// The white page of a report window or print layout; its margins start at 10 mm.
class TPreviewReport : public QFrame {
  Q_OBJECT
 public:
  explicit TPreviewReport(QWidget* parent = nullptr);
  TRepoPage RepoPage;
  TPanelEvents Events;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
};

enum TBandType { btNone, btHeader, btDetail };

// A header or detail area of a page; it shows its parent's colour.
class TReportBand : public QFrame {
  Q_OBJECT
 public:
  explicit TReportBand(QWidget* parent = nullptr);
  TBandType BandType = btNone;
  TPanelEvents Events;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
};

// A filled rectangle in Brush, framed in Pen: the rules and boxes of a band.
class TShape : public QWidget {
  Q_OBJECT
 public:
  explicit TShape(QWidget* parent = nullptr);
  TBrush Brush;
  TPen Pen;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// One line of text of a band, in font(); filled with Color unless Transparent. An AutoSize
// label takes the width of its caption.
class TLabel : public QWidget {
  Q_OBJECT
 public:
  explicit TLabel(QWidget* parent = nullptr);
  QString Caption() const { return caption_; }
  void SetCaption(const QString& caption);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool on);
  TColor Color = clWhite;
  bool Transparent = false;
  TAlignment Alignment = taLeftJustify;
  TColor FontColor = clBlack;
  // What a fixed label holds, for a caption wider than the label: text is cut by the clip; an
  // amount shows the "#" marks that fit the label whole (nk::AmountTextInWidth); a rate keeps
  // its whole number and loses decimals from the right (the marks when the whole number alone
  // is too wide). On paper a caption the printer's wider font would cut shows the marks too.
  enum class Fit { Text, Amount, Rate };
  Fit Holds = Fit::Text;
  // The caption as the label shows it, on the screen and on the page.
  QString ShownCaption() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void FitWidth();
  QString caption_;
  bool autoSize_ = false;
};

// Copies the visible shapes, then the visible labels of Band onto a page canvas in printer
// pixels, shifted by (DX, DY) screen pixels. Grids and other controls are not drawn.
void DrawBandControls(TCanvas& Canvas, QWidget* Band, int DX, int DY);

// The rectangle a label's text is drawn into on the page: widened to the text's width when the
// label sizes itself, or when the text is at most 2 % wider than the rectangle (a text slightly
// wider on the printer than on the screen is not clipped); otherwise unchanged and clipped.
TRect BandLabelRect(const TRect& R, int TextWidth, bool AutoSize);
