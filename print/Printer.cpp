#include "print/Printer.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextBoundaryFinder>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "controls/AmountFit.h"
#include "platform/AmountFit.h"
#include "platform/Fonts.h"
#include "print/LineFit.h"
#include "print/LineRect.h"
#include "store/DataLifecycle.h"
#include "store/FuncsScreen.h"

TPrinterEx* PrinterEx = nullptr;

namespace {

// A PDF printer's resolution: the metrics when no printer is installed, and the resolution a
// conversion falls back on should a device ever report none.
constexpr int kPdfDpi = 600;
constexpr long double kScreenDpi = nk::kScreenPixelsPerInch;
// Inches per millimetre as the layouts count them: 567 twips per centimetre, 1440 per inch.
constexpr long double kTwipsPerMm = 567.0L / 14400.0L;

const QString kNoPrinterMessage =
    QStringLiteral("プリンタが使用できません。プリンタの接続またはプリンタドライバを確認してください。");

// Nearest integer, halves to even (the default rounding mode).
int RoundEven(long double v) { return static_cast<int>(std::nearbyintl(v)); }

int UsableDpi(int dpi) { return dpi > 0 ? dpi : kPdfDpi; }

TPrinterEx& Engine() { return CreatePrinterEx(); }

// DEVMODE paper codes and the page sizes they name.
std::optional<QPageSize::PageSizeId> PageSizeOfCode(int code) {
  switch (code) {
    case 1: case 2: return QPageSize::Letter;
    case 3: return QPageSize::Tabloid;
    case 4: return QPageSize::Ledger;
    case 5: return QPageSize::Legal;
    case 7: return QPageSize::Executive;
    case 8: return QPageSize::A3;
    case 9: case 10: return QPageSize::A4;
    case 11: return QPageSize::A5;
    case 12: return QPageSize::JisB4;
    case 13: return QPageSize::JisB5;
    case 20: return QPageSize::Comm10E;
    case 42: return QPageSize::B4;
    case 43: return QPageSize::Postcard;
    case 66: return QPageSize::A2;
    case 70: return QPageSize::A6;
    default: return std::nullopt;
  }
}

// The DEVMODE code of a page size (the first code that names it); -1 for one without.
int CodeOfPageSize(QPageSize::PageSizeId id) {
  for (int code = 1; code <= 70; ++code)
    if (PageSizeOfCode(code) == id) return code;
  return -1;
}

// A DEVMODE orientation code.
int OrientationCodeOf(const TPaperSetup& Paper) { return OrientationCode(Paper.Orientation); }

}  // namespace

TPrinterEx::TPrinterEx(Device device) {
  const QPrinterInfo installed = device == Device::Default ? QPrinterInfo::defaultPrinter() : QPrinterInfo();
  if (!installed.isNull()) {
    printer_ = std::make_unique<QPrinter>(installed, QPrinter::HighResolution);
    if (!printer_->isValid()) printer_.reset();
  }
  if (printer_ == nullptr) {
    pdf_ = true;
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setResolution(kPdfDpi);
    printer_->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  }
  printer_->setPageSize(QPageSize(QPageSize::A4));
  printer_->setPageOrientation(QPageLayout::Portrait);
  TakeMetrics();
}

TPrinterEx::~TPrinterEx() = default;

bool TPrinterEx::TakeMetrics() {
  // From the page layout in millimetres: Qt's device rectangles go through whole points, which
  // would make A4 4958 pixels wide at 600 dpi where a printer reports 4961.
  const QPageLayout layout = printer_->pageLayout();
  const QRectF paper = layout.fullRect(QPageLayout::Millimeter);
  const QRectF page = layout.paintRect(QPageLayout::Millimeter);
  const int dpi = printer_->resolution();
  if (paper.isEmpty() || page.isEmpty() || dpi <= 0) return false;
  const auto pixels = [dpi](qreal mm) { return RoundEven(static_cast<long double>(mm) / 25.4L * dpi); };
  FPhysWidth = pixels(paper.width());
  FPhysHeight = pixels(paper.height());
  FOffsetX = pixels(page.left() - paper.left());
  FOffsetY = pixels(page.top() - paper.top());
  FPageWidth = pixels(page.width());
  FPageHeight = pixels(page.height());
  FDPIX = dpi;
  FDPIY = dpi;
  FPrinterWidth = static_cast<float>(FPhysWidth) / static_cast<float>(FDPIX);
  FPrinterHeight = static_cast<float>(FPhysHeight) / static_cast<float>(FDPIY);
  FPaperWidth = RoundEven(kScreenDpi * FPrinterWidth);
  FPaperHeight = RoundEven(kScreenDpi * FPrinterHeight);
  return true;
}

TPaperSetup TPrinterEx::Paper() const {
  const QPageLayout layout = printer_->pageLayout();
  return {CodeOfPageSize(layout.pageSize().id()),
          layout.orientation() == QPageLayout::Landscape ? poLandscape : poPortrait};
}

bool TPrinterEx::SetPaperSize(int PaperSize, int Orientation) {
  bool ok = true;
  if (PaperSize >= 0) {
    const auto id = PageSizeOfCode(PaperSize);
    ok = id.has_value() && printer_->setPageSize(QPageSize(*id));
  }
  if (ok && Orientation >= 0) {
    ok = (Orientation == kOrientationPortrait || Orientation == kOrientationLandscape) &&
         printer_->setPageOrientation(Orientation == kOrientationLandscape ? QPageLayout::Landscape
                                                                          : QPageLayout::Portrait);
  }
  if (ok) ok = TakeMetrics();
  if (!ok) ShowInfoMessage(kNoPrinterMessage);
  return ok;
}

bool TPrinterEx::SetPaperSize(int PaperSize, TPrinterOrientation Orientation) {
  return SetPaperSize(PaperSize, OrientationCode(Orientation));
}

void TPrinterEx::ShowProperties() {}

TPrinterEx& CreatePrinterEx() {
  if (PrinterEx == nullptr) PrinterEx = new TPrinterEx;
  return *PrinterEx;
}

void FreePrinterEx() {
  delete PrinterEx;
  PrinterEx = nullptr;
}

// ---------------------------------------------------------------------------------------------

int MillimetersToScreen(float mm) { return RoundEven(static_cast<long double>(mm) * kTwipsPerMm * kScreenDpi); }

float ScreenToMillimeters(int Pixels) {
  return static_cast<float>(RoundEven(static_cast<long double>(Pixels) / kTwipsPerMm / kScreenDpi * 10) / 10.0L);
}

float PrinterXToMillimeters(int Pixels) {
  const long double dpi = UsableDpi(Engine().DPIX());
  return static_cast<float>(RoundEven(static_cast<long double>(Pixels) / dpi / kTwipsPerMm * 10) / 10.0L);
}

float PrinterYToMillimeters(int Pixels) {
  const long double dpi = UsableDpi(Engine().DPIY());
  return static_cast<float>(RoundEven(static_cast<long double>(Pixels) / dpi / kTwipsPerMm * 10) / 10.0L);
}

int ScreenToPrinterX(int X) { return RoundEven(static_cast<long double>(X) * UsableDpi(Engine().DPIX()) / kScreenDpi); }

int ScreenToPrinterY(int Y) { return RoundEven(static_cast<long double>(Y) * UsableDpi(Engine().DPIY()) / kScreenDpi); }

int PrinterToScreenX(int X) { return RoundEven(static_cast<long double>(X) * kScreenDpi / UsableDpi(Engine().DPIX())); }

int OrientationCode(TPrinterOrientation Orientation) {
  switch (Orientation) {
    case poPortrait: return kOrientationPortrait;
    case poLandscape: return kOrientationLandscape;
  }
  return -1;
}

// ---------------------------------------------------------------------------------------------

TRect PrinterRectOf(int Left, int Top, int Right, int Bottom, const QWidget* Control, int DX, int DY) {
  QPoint p1(Left + DX, Top + DY);
  QPoint p2(Right + DX, Bottom + DY);
  if (Control != nullptr) {
    // The layout form's client area is the page: its page panel lies at its origin.
    const QWidget* form = Control->window();
    p1 = Control->mapTo(form, p1);
    p2 = Control->mapTo(form, p2);
  }
  // The page canvas's origin is the printable area, so both offsets are taken off.
  const TPrinterEx& printer = Engine();
  return TRect(ScreenToPrinterX(p1.x()) - printer.OffsetX(), ScreenToPrinterY(p1.y()) - printer.OffsetY(),
               ScreenToPrinterX(p2.x()) - printer.OffsetX(), ScreenToPrinterY(p2.y()) - printer.OffsetY());
}

TRect PrinterRect(const TRect& R, const QWidget* Control, int DX, int DY) {
  return PrinterRectOf(R.Left, R.Top, R.Right, R.Bottom, Control, DX, DY);
}

TRect PageRectOf(int Left, int Top, int Right, int Bottom, const QWidget* Control) {
  if (Control == nullptr) return TRect(Left, Top, Right, Bottom);
  return PrinterRectOf(Left, Top, Right, Bottom, Control, 0, 0);
}

TRect PageRect(const TRect& R, const QWidget* Control) { return PageRectOf(R.Left, R.Top, R.Right, R.Bottom, Control); }

void PageLine(TCanvas& Canvas, TColor Color, int Width, int X1, int Y1, int X2, int Y2, const QWidget* Control) {
  if (Control == nullptr) {
    DrawLine(Canvas, Color, Width, X1, Y1, X2, Y2);
    return;
  }
  DrawLineRect(Canvas, Color, ScreenToPrinterX(Width), PrinterRectOf(X1, Y1, X2, Y2, Control, 0, 0));
}

void PageLineRect(TCanvas& Canvas, TColor Color, int Width, const TRect& R, const QWidget* Control) {
  PageLine(Canvas, Color, Width, R.Left, R.Top, R.Right, R.Bottom, Control);
}

void PageEdgeFrame(TCanvas& Canvas, TColor TopLeft, TColor BottomRight, const TRect& R, const QWidget* Control) {
  PageLine(Canvas, TopLeft, 1, R.Left, R.Bottom - 1, R.Left, R.Top, Control);
  PageLine(Canvas, TopLeft, 1, R.Left, R.Top, R.Right - 1, R.Top, Control);
  PageLine(Canvas, BottomRight, 1, R.Right - 1, R.Top, R.Right - 1, R.Bottom - 1, Control);
  PageLine(Canvas, BottomRight, 1, R.Right - 1, R.Bottom - 1, R.Left, R.Bottom - 1, Control);
}

namespace {

// The width of Text's ink up to the edge where a line is cut: its advance less the blank the
// glyph at that end keeps beside it (the last one's right, or the first one's left when the end
// is kept), which may pass the rectangle's edge unseen.
int InkWidth(const QFontMetrics& Metrics, const QString& Text, bool KeepEnd) {
  if (Text.isEmpty()) return 0;
  int blank = 0;
  if (KeepEnd && !Text.front().isSurrogate()) blank = Metrics.leftBearing(Text.front());
  if (!KeepEnd && !Text.back().isSurrogate()) blank = Metrics.rightBearing(Text.back());
  return Metrics.horizontalAdvance(Text) - std::max(0, blank);
}

}  // namespace

QString FittedLine(const QFontMetrics& Metrics, const QString& Text, int Width, bool KeepEnd) {
  // A glyph that passes the edge by a hair (a quarter of a digit: a pixel on the screen, the
  // rounding of the printer's metrics on paper) is shown whole, the edge shaving it unseen.
  Width += Metrics.horizontalAdvance(u'0') / 4;
  if (InkWidth(Metrics, Text, KeepEnd) <= Width) return Text;
  // Where characters begin (a surrogate pair or a base with its combining marks is one).
  std::vector<qsizetype> starts;
  QTextBoundaryFinder chars(QTextBoundaryFinder::Grapheme, Text);
  for (qsizetype at = 0; at >= 0 && at < Text.size(); at = chars.toNextBoundary()) starts.push_back(at);
  QString best;
  if (KeepEnd) {
    for (auto it = starts.rbegin(); it != starts.rend(); ++it) {
      const QString tail = Text.mid(*it);
      if (InkWidth(Metrics, tail, true) > Width) break;
      best = tail;
    }
  } else {
    for (std::size_t i = 1; i <= starts.size(); ++i) {
      const QString head = Text.left(i < starts.size() ? starts[i] : Text.size());
      if (InkWidth(Metrics, head, false) > Width) break;
      best = head;
    }
  }
  return best;
}

void PageDrawText(TCanvas& Canvas, const QString& Text, const TRect& R, unsigned Format, const QWidget* Control) {
  TRect r = PageRect(R, Control);
  const bool clipped =
      (Format & DT_SINGLELINE) != 0 && (Format & (DT_NOCLIP | DT_CALCRECT | DT_END_ELLIPSIS)) == 0;
  if (!clipped || Text.isEmpty() || r.Width() <= 0 || r.Height() <= 0) {
    Canvas.DrawText(Text, r, Format);
    return;
  }
  const bool keepEnd = (Format & DT_RIGHT) != 0 && (Format & DT_CENTER) == 0;
  if (Control != nullptr) {
    // On paper the characters are those the window shows in R: a line that fits there goes as it
    // is (the printer's font may come out a little wider), a longer one is cut between
    // characters, clear of the rectangle's edge, and drawn whole (the clip would cut through
    // its last glyph, which would run into the text beside it).
    const QFontMetrics screen(Canvas.Font.ToQFont(nk::kScreenPixelsPerInch));
    const QFontMetrics paper(Canvas.Font.ToQFont(Canvas.PixelsPerInch), Canvas.Painter().device());
    const QString plain = (Format & DT_NOPREFIX) ? Text : nk::StripPrefix(Text);
    const bool screenFits = FittedLine(screen, plain, R.Width(), keepEnd) == plain;
    if (screenFits && FittedLine(paper, plain, r.Width(), keepEnd) == plain) {
      Canvas.DrawText(Text, r, Format);
      return;
    }
    QString shown = screenFits ? plain : FittedLine(screen, plain, R.Width() - screen.horizontalAdvance(u'0') / 4, keepEnd);
    // A line the window shows whole may still be wider in the printer's font (a size whose screen
    // glyphs are rounded down): it loses its last whole characters rather than half of one.
    shown = FittedLine(paper, shown, r.Width() - paper.horizontalAdvance(u'0') / 4, keepEnd);
    if (!shown.isEmpty()) Canvas.DrawText(shown, r, Format | DT_NOPREFIX | DT_NOCLIP);
    return;
  }
  // A line is cut between characters, never through one: what does not fit whole is left out
  // (the first characters of right-aligned text, the last of any other). And a rectangle lower
  // than the font's line grows about its middle, so no glyph loses its top or its foot ("$"
  // would read as "S").
  const QFontMetrics fm(Canvas.Font.ToQFont(Canvas.PixelsPerInch), Canvas.Painter().device());
  const QString plain = (Format & DT_NOPREFIX) ? Text : nk::StripPrefix(Text);
  const QString shown = FittedLine(fm, plain, r.Width(), keepEnd);
  if (shown.isEmpty()) return;
  // Only a rectangle meant for the line, a little low for it: a sliver shows nothing, as before.
  const int lack = fm.height() - r.Height();
  if (lack > 0 && r.Height() * 2 >= fm.height()) {
    if (Format & DT_VCENTER) {
      r.Top -= lack / 2;
      r.Bottom += lack - lack / 2;
    } else if (Format & DT_BOTTOM) {
      r.Top -= lack;
    } else {
      r.Bottom += lack;
    }
  }
  Canvas.DrawText(shown, r, Format | DT_NOPREFIX);
}

namespace {

// On paper, a single line the window shows whole in R that the printer's font, a little wider,
// would not: drawn whole, condensed to the printed rectangle's width; false (nothing drawn) for
// any other line.
bool DrawCondensedOnPaper(TCanvas& Canvas, const QString& Plain, const TRect& R, unsigned Format, bool KeepEnd,
                          const QWidget* Control) {
  const TRect r = PageRect(R, Control);
  if (Control == nullptr || Plain.isEmpty() || r.Width() <= 0 || (Format & DT_SINGLELINE) == 0) return false;
  const QFontMetrics screen(Canvas.Font.ToQFont(nk::kScreenPixelsPerInch));
  const QFontMetrics paper(Canvas.Font.ToQFont(Canvas.PixelsPerInch), Canvas.Painter().device());
  const int wide = paper.horizontalAdvance(Plain);
  if (wide <= 0 || FittedLine(screen, Plain, R.Width(), KeepEnd) != Plain ||
      FittedLine(paper, Plain, r.Width(), KeepEnd) == Plain)
    return false;
  QPainter& p = Canvas.Painter();
  p.save();
  p.translate(r.Left, 0);
  p.scale(double(r.Width()) / wide, 1.0);
  TRect line{0, r.Top, wide, r.Bottom};
  Canvas.DrawText(Plain, line, (Format & ~(DT_CENTER | DT_RIGHT)) | DT_NOPREFIX | DT_NOCLIP);
  p.restore();
  return true;
}

}  // namespace

void PageDrawWrappedLine(TCanvas& Canvas, const QString& Text, const TRect& R, unsigned Format, const QWidget* Control) {
  const QString plain = (Format & DT_NOPREFIX) ? Text : nk::StripPrefix(Text);
  if (!DrawCondensedOnPaper(Canvas, plain, R, Format, false, Control)) PageDrawText(Canvas, Text, R, Format, Control);
}

bool PageTextFits(TCanvas& Canvas, const QString& Text, const TRect& R, const QWidget* Control) {
  if (Text.isEmpty()) return true;
  // Measured as PageDrawText measures before it cuts: on paper the window's characters in R, which
  // also fit the printed rectangle in the printer's font.
  if (Control != nullptr) {
    const QFontMetrics paper(Canvas.Font.ToQFont(Canvas.PixelsPerInch), Canvas.Painter().device());
    return FittedLine(QFontMetrics(Canvas.Font.ToQFont(nk::kScreenPixelsPerInch)), Text, R.Width(), true) == Text &&
           FittedLine(paper, Text, PageRect(R, Control).Width(), true) == Text;
  }
  const QFontMetrics fm(Canvas.Font.ToQFont(Canvas.PixelsPerInch), Canvas.Painter().device());
  return FittedLine(fm, Text, R.Width(), true) == Text;
}

void PageDrawAmount(TCanvas& Canvas, const QString& Text, const TRect& R, unsigned Format, const QWidget* Control) {
  const QString plain = (Format & DT_NOPREFIX) ? Text : nk::StripPrefix(Text);
  // A figure the window shows whole is printed whole, never as the mark.
  if (DrawCondensedOnPaper(Canvas, plain, R, Format, (Format & DT_RIGHT) != 0 && (Format & DT_CENTER) == 0, Control))
    return;
  PageDrawText(Canvas, PageTextFits(Canvas, plain, R, Control) ? Text : nk::AmountOverflowText(), R, Format | DT_NOPREFIX,
               Control);
}

void PageDrawCaptionedAmount(TCanvas& Canvas, const QString& Head, const QString& Figure, const QString& Tail,
                             const TRect& R, unsigned Format, const QWidget* Control) {
  const QString whole = Head + Figure + Tail;
  const bool keepEnd = (Format & DT_RIGHT) != 0 && (Format & DT_CENTER) == 0;
  // Measured as the window measures R: in the screen's font on paper, in the canvas's own on the screen.
  const QFontMetrics window = Control != nullptr
                                  ? QFontMetrics(Canvas.Font.ToQFont(nk::kScreenPixelsPerInch))
                                  : QFontMetrics(Canvas.Font.ToQFont(Canvas.PixelsPerInch), Canvas.Painter().device());
  if (FittedLine(window, whole, R.Width(), keepEnd) == whole) {
    PageDrawAmount(Canvas, whole, R, Format | DT_NOPREFIX, Control);
    return;
  }
  // The marks that fit beside the caption and the closing text, in the window's R and, on paper,
  // in the printed rectangle too.
  const QString mark = nk::AmountOverflowText();
  QString marks = nk::AmountTextInWidth(mark, window, R.Width() - window.horizontalAdvance(Head + Tail));
  if (Control != nullptr) {
    const QFontMetrics paper(Canvas.Font.ToQFont(Canvas.PixelsPerInch), Canvas.Painter().device());
    const QString printed =
        nk::AmountTextInWidth(mark, paper, PageRect(R, Control).Width() - paper.horizontalAdvance(Head + Tail));
    if (printed.size() < marks.size()) marks = printed;
  }
  PageDrawText(Canvas, Head + marks + Tail, R, Format | DT_NOPREFIX, Control);
}

void DrawMarker(TCanvas& Canvas, int X, int Y, QChar Mark, TColor Color, const QWidget* Control) {
  if (Control == nullptr) {
    // The box takes the mark's colour and its frame the canvas's brush, as on the page.
    DrawTreeMark(Canvas, X, Y, Mark, Color, Canvas.Brush.Color);
    return;
  }
  const TBrush keep = Canvas.Brush;
  const int a = std::max(X - 15, 0);
  const int b = Y - 5;
  const auto fill = [&](int l, int t, int r, int bottom, TColor colour) {
    Canvas.Brush.Color = colour;
    Canvas.Brush.Style = bsSolid;
    Canvas.FillRect(PrinterRectOf(l, t, r, bottom, Control, 0, 0));
  };
  // The 3D frame around the box, one printer-scaled pixel wide; the bottom-right edges are
  // drawn last, as a raised or sunken button's are.
  const auto frame = [&](TColor topLeft, TColor bottomRight) {
    const TRect f = PrinterRectOf(a - 1, b - 1, a + 11, b + 11, Control, 0, 0);
    const int w = std::max(1, ScreenToPrinterX(1));
    Canvas.Brush.Style = bsSolid;
    Canvas.Brush.Color = topLeft;
    Canvas.FillRect(TRect(f.Left, f.Top, f.Right, f.Top + w));
    Canvas.FillRect(TRect(f.Left, f.Top, f.Left + w, f.Bottom));
    Canvas.Brush.Color = bottomRight;
    Canvas.FillRect(TRect(f.Left, f.Bottom - w, f.Right, f.Bottom));
    Canvas.FillRect(TRect(f.Right - w, f.Top, f.Right, f.Bottom));
  };
  const auto plus = [&](TColor colour) {
    fill(a + 4, b + 1, a + 6, b + 9, colour);
    fill(a + 1, b + 4, a + 9, b + 6, colour);
  };
  const auto minus = [&](TColor colour) { fill(a + 2, b + 4, a + 8, b + 6, colour); };
  const char m = Mark.unicode() < 128 ? static_cast<char>(Mark.unicode()) : '\0';
  switch (m) {
    case '*':
      fill(a, b, a + 10, b + 10, Color);
      plus(clBtnShadow);
      frame(clBtnShadow, clWhite);
      break;
    case '+':
      fill(a, b, a + 10, b + 10, Color);
      plus(clWhite);
      frame(clWhite, clBtnShadow);
      break;
    case '-':
      fill(a, b, a + 10, b + 10, Color);
      minus(clWhite);
      frame(clWhite, clBtnShadow);
      break;
    case '/':
      fill(a, b, a + 10, b + 10, Color);
      minus(clBtnShadow);
      frame(clBtnShadow, clWhite);
      break;
    case '.':
      fill(a + 3, b + 2, a + 9, b + 8, Color);
      break;
    case 'N':
      fill(a + 4, b + 2, a + 6, b + 8, clMaroon);
      minus(clMaroon);
      break;
    default:
      break;
  }
  Canvas.Brush = keep;
}

namespace nk {

namespace {

// The PDF printer that stands in for a missing printer needs a file for its dialog to confirm:
// while the set-up shows, it gets one not yet there in the export folder, which goes again
// afterwards unless the user named another (the print then asks for the file, proposing the
// report's title).
class ProvisionalPdfFile {
 public:
  explicit ProvisionalPdfFile(TPrinterEx& printer) : printer_(printer.Printer()) {
    if (!printer.PrintsToPdf() || !printer_.outputFileName().isEmpty()) return;
    const QDir folder(ExportOutputFolder());
    folder.mkpath(QStringLiteral("."));
    name_ = folder.filePath(QStringLiteral("印刷.pdf"));
    for (int n = 2; QFileInfo::exists(name_); ++n) name_ = folder.filePath(QStringLiteral("印刷(%1).pdf").arg(n));
    printer_.setOutputFileName(name_);
  }
  ~ProvisionalPdfFile() {
    if (!name_.isEmpty() && printer_.outputFileName() == name_) printer_.setOutputFileName(QString());
  }
  ProvisionalPdfFile(const ProvisionalPdfFile&) = delete;
  ProvisionalPdfFile& operator=(const ProvisionalPdfFile&) = delete;

 private:
  QPrinter& printer_;
  QString name_;
};

}  // namespace

void SetPrinter(int MinPage, int MaxPage, int& FromPage, int& ToPage) {
  TPaperSetup paper = CreatePrinterEx().Paper();
  SetPrinter(MinPage, MaxPage, FromPage, ToPage, paper);
}

bool SetPrinter(int MinPage, int MaxPage, int& FromPage, int& ToPage, TPaperSetup& Paper) {
  TPrinterEx& printer = CreatePrinterEx();
  if (!printer.SetPaperSize(Paper.PaperSize, OrientationCodeOf(Paper))) return false;
  nk::PrintDialogRequest request;
  request.printer = &printer.Printer();
  request.title = QStringLiteral("印刷設定");
  request.acceptText = QStringLiteral("OK");
  request.minPage = MinPage;
  request.maxPage = MaxPage;
  request.fromPage = FromPage;
  request.toPage = ToPage;
  const ProvisionalPdfFile file(printer);
  const nk::PrintDialogFn dialog = nk::LifecycleLinks().PrintDialog;
  if (!dialog || !dialog(request)) {
    // A dialog cancelled after its properties were changed leaves them on the printer.
    printer.SetPaperSize(Paper.PaperSize, OrientationCodeOf(Paper));
    return false;
  }
  FromPage = request.fromPage;
  ToPage = request.toPage;
  printer.TakeMetrics();
  Paper = printer.Paper();
  return true;
}

QSize PaperScreenSize(const TPaperSetup& Paper) {
  const auto id = PageSizeOfCode(Paper.PaperSize);
  const QSizeF mm = id ? QPageSize(*id).size(QPageSize::Millimeter)
                       : CreatePrinterEx().Printer().pageLayout().pageSize().size(QPageSize::Millimeter);
  const auto pixels = [](qreal v) { return RoundEven(static_cast<long double>(v) / 25.4L * kScreenDpi); };
  const int w = pixels(mm.width()), h = pixels(mm.height());
  return Paper.Orientation == poLandscape ? QSize(std::max(w, h), std::min(w, h)) : QSize(std::min(w, h), std::max(w, h));
}

}  // namespace nk
