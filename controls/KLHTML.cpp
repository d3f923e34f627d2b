/*
 * Shows a UTF-16 help page written in a small set of HTML tags. Parsing flattens the page into
 * ObjectList, a list of text runs, pictures, breaks and markers in page order, using the Curr*
 * fields as the running state. Layout then walks that list, first without a canvas to get the page
 * size and then drawing into HelpBackBmp, from which paintEvent shows the part at HSCurr. GetDoc
 * therefore has to load, measure, make the image and draw in that order. Clicking a link opens
 * another control of this class in a frameless pop-up and waits in a nested event loop for the
 * next input.
 */
#include "controls/KLHTML.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <algorithm>
#include <memory>

#include "platform/MessageDlg.h"

namespace nk {

// Returns the path as it stands when it exists; otherwise it rebuilds the path component by
// component, taking the spelling found on disk wherever only the case differs. With a folder
// "Help" on disk, "help\H1.HTM" becomes "Help/h1.htm" if that is the file's name. The result may
// still not exist, so callers test it themselves.
QString ResolvePathNoCase(const QString& path) {
  QString p = path;
  p.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (p.isEmpty() || QFileInfo::exists(p)) return p;
  const bool absolute = p.startsWith(QLatin1Char('/'));
  const QStringList parts = p.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  QString cur = absolute ? QStringLiteral("/") : QString();
  bool lost = false;  // a component was not found: the rest is kept as spelt
  for (qsizetype i = 0; i < parts.size(); ++i) {
    const QString& part = parts[i];
    QString next = cur.isEmpty() ? part : (cur.endsWith(QLatin1Char('/')) ? cur + part : cur + QLatin1Char('/') + part);
    // Once one component is lost, no further folders are listed, since nothing below a missing
    // folder can be matched. "." and ".." are passed through because the listing leaves them out.
    if (!lost && !QFileInfo::exists(next) && part != QLatin1String("..") && part != QLatin1String(".")) {
      const QDir dir(cur.isEmpty() ? QStringLiteral(".") : cur);
      const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
      auto it = std::find_if(entries.begin(), entries.end(),
                             [&](const QString& e) { return e.compare(part, Qt::CaseInsensitive) == 0; });
      if (it != entries.end()) next = cur.isEmpty() ? *it : (cur.endsWith(QLatin1Char('/')) ? cur + *it : cur + QLatin1Char('/') + *it);
      else lost = true;
    }
    cur = next;
  }
  // The split dropped empty parts, and with them a trailing slash, so it is put back for folder
  // paths.
  if (p.endsWith(QLatin1Char('/')) && !cur.endsWith(QLatin1Char('/'))) cur += QLatin1Char('/');
  return cur;
}

// Returns the text after the first "name=" up to a space, quote or ">", with leading quotes
// skipped; empty when the attribute is absent. The search is case-sensitive and Parse passes tags
// in upper case, so names must be given in upper case and values come back in it: FONT SIZE="+1"
// asked for SIZE gives +1.
QString HtmlAttribute(const QString& tag, const QString& name) {
  const qsizetype at = tag.indexOf(name + QLatin1Char('='));
  if (at < 0) return {};
  qsizetype i = at + name.size() + 1;
  while (i < tag.size() && tag[i] == QLatin1Char('"')) ++i;
  const qsizetype start = i;
  while (i < tag.size() && tag[i] != QLatin1Char(' ') && tag[i] != QLatin1Char('"') && tag[i] != QLatin1Char('>')) ++i;
  return tag.mid(start, i - start);
}

}  // namespace nk

namespace {

const QString kBadDescription = QStringLiteral("ヘルプの記述に誤りがあります->");

// An empty run counts as blank too, so the gap between two adjacent tags in a list gets no bullet.
// A full-width space does not count as blank.
bool IsBlankRun(const QString& run) {
  return std::all_of(run.begin(), run.end(), [](QChar c) { return c == QLatin1Char(' '); });
}

// Folder part of a path, ending in "/" (empty for a bare name).
QString FolderOf(const QString& path) {
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  return slash < 0 ? QString() : path.left(slash + 1);
}

// Strict decimal integer (optional sign); false and 0 for anything else.
bool ParseNumber(const QString& text, int& value) {
  bool ok = false;
  value = text.toInt(&ok, 10);
  return ok;
}

}  // namespace

TKLHTML::TKLHTML(QWidget* AOwner) : QWidget(AOwner) {
  setFont(nk::MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
  // Without tracking, move events would come only while a button is held, and the hand cursor over
  // links would not appear.
  setMouseTracking(true);
  // Tells Qt not to erase the background first, which obliges paintEvent to fill the whole control
  // itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// The pop-up form is a child of the window, not of this control, so it does not go away by itself
// when the control is freed during the pop-up's wait.
TKLHTML::~TKLHTML() { delete PopupForm; }

// The size is held at 1 or more because nested SMALL tags or a large negative FONT SIZE can bring
// CurrFontSize to zero or below.
QFont TKLHTML::RunFont(int size, TFontStyles style) const {
  return nk::MakeFont(font().family(), std::max(1, size), style);
}

// --- Loading and parsing ---------------------------------------------------------------------

bool TKLHTML::LoadAndParse(const QString& FileName) {
  const QString requested = nk::ResolvePathNoCase(FileName);
  QString path = requested;
  // A missing page falls back to p-1.htm in the same folder, so CurDir, taken from the requested
  // path, holds for either page.
  if (!QFileInfo(path).isFile()) path = nk::ResolvePathNoCase(FolderOf(requested) + QStringLiteral("p-1.htm"));
  QFile f(path);
  if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) {
    ShowMessage(FileName + QStringLiteral("を開けませんでした"));
    return false;
  }
  const QByteArray bytes = f.readAll();
  // Must be set before Parse, which loads the pictures relative to it while it reads the tags.
  CurDir = FolderOf(requested);
  // UTF-16 LE up to the end of the file or the first character 0; an odd last byte is dropped.
  QString text;
  const qsizetype count = bytes.size() / 2;
  text.reserve(count);
  for (qsizetype i = 0; i < count; ++i) {
    // Low byte first: 0x42 0x30 gives 0x3042. The casts to uint8_t keep a byte of 0x80 or above
    // from being sign-extended and spoiling the other half.
    const char16_t c = static_cast<char16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                             (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
    if (c == 0) break;
    text += QChar(c);
  }
  Parse(text);
  HaveDoc = true;
  if (parentWidget()) show();
  return true;
}

// Splits the text into tags and runs. A run is stored when the next "<" ends it, even when it is
// empty. Line ends inside a run are dropped without leaving a space, and character entities stay
// as written.
void TKLHTML::Parse(const QString& text) {
  ObjectList.clear();
  CurrFontSize = OrgFontSize;
  CurrStyle = 0;
  CurrLink = false;
  CurrLinkString.clear();
  CurrOffset = 0;
  inList = false;
  CurrType = 0;
  currAlign = 0;
  // The byte-order mark and the first two characters of the opening tag are skipped: the scan
  // starts inside that tag.
  bool inTag = true;
  QString buf;
  for (qsizetype i = 3; i < text.size(); ++i) {
    const QChar ch = text[i];
    if (inTag) {
      if (ch == QLatin1Char('>')) {
        // Upper-casing covers the attribute values as well, file names included; ResolvePathNoCase
        // later finds the files despite that.
        HandleTag(buf.toUpper());
        buf.clear();
        inTag = false;
      } else if (ch != QLatin1Char('<')) {
        buf += ch;
      }
    } else if (ch == QLatin1Char('<')) {
      AddText(buf);
      buf.clear();
      inTag = true;
    } else if (ch != QLatin1Char('\r') && ch != QLatin1Char('\n')) {
      buf += ch;
    }
  }
}

// Stores a run with the font, link and list state in force, measured now so that Layout needs no
// font metrics to advance. An empty run has no width but the full font height, which gives an
// empty line its height: in BR BR the run between the tags makes the second break move down one
// line.
void TKLHTML::AddText(const QString& run) {
  THtmlObject o;
  o.contType = CurrType;
  o.s = run;
  o.fontsize = std::max(1, CurrFontSize);
  o.style = CurrStyle;
  o.align = currAlign;
  o.haveLink = CurrLink;
  if (CurrLink) o.LinkString = CurrLinkString;
  if (inList) o.offset = CurrOffset;
  const QFontMetrics fm(RunFont(CurrFontSize, CurrStyle));
  o.height = fm.height();
  o.width = fm.horizontalAdvance(run);
  // The bullet goes in after measuring, so the flow does not advance by it.
  const bool bullet = inList && CurrType == 1 && !IsBlankRun(run);
  if (bullet) o.s = QStringLiteral("・") + run;
  ObjectList.push_back(std::move(o));
  // Each bulleted run ends its own line, so the break has to follow it in the list.
  if (bullet) AddBreak();
}

void TKLHTML::AddBreak() {
  THtmlObject o;
  o.contType = 10;
  o.height = CurrFontSize;
  ObjectList.push_back(std::move(o));
}

// Marks the start or end of a row, cell or paragraph; an end has the mode of its start times 256
// (TD 2, /TD 512).
void TKLHTML::AddMarker(int mode, const QString& tag) {
  THtmlObject o;
  o.contType = 20;
  o.mode = mode;
  if (nk::HtmlAttribute(tag, QStringLiteral("ALIGN")) == QLatin1String("CENTER")) o.align = 1;
  ObjectList.push_back(std::move(o));
}

// The tests are not exclusive: one tag may pass several of them, and their order is the order in
// which its objects enter the list.
void TKLHTML::HandleTag(const QString& t) {
  auto is = [&](const char* s) { return t == QLatin1String(s); };
  auto starts = [&](const char* s) { return t.startsWith(QLatin1String(s)); };

  // For /TD this break must come before the end marker added below. It then closes the last line
  // inside the cell; after the marker it would run on the page and push the next cell under this
  // one.
  if (is("BR") || is("P") || is("/P") || is("/TD") || is("DD")) AddBreak();
  if (starts("HR")) {
    THtmlObject o;
    o.contType = 3;
    o.height = CurrFontSize;
    ObjectList.push_back(std::move(o));
  }
  if (is("DL") || is("UL")) inList = true;
  if (is("/DL") || is("/UL")) inList = false;
  // The indent stays in force for the following runs of the list until a DT sets it back to 0.
  if (is("DD") && inList) CurrOffset = QFontMetrics(font()).horizontalAdvance(QStringLiteral("\t\t"));
  if (is("DT") && inList) CurrOffset = 0;
  if (starts("TR")) AddMarker(1, t);
  if (starts("/TR")) AddMarker(256, t);
  if (starts("TD")) AddMarker(2, t);
  if (starts("/TD")) AddMarker(512, t);
  if (is("TITLE")) CurrType = 0;
  // Text becomes visible from here on. A BODY tag with attributes does not match the exact test
  // below, so its page relies on this line; runs stored with type 0 are passed over by Layout.
  if (is("/TITLE")) CurrType = 1;
  if (is("BODY")) CurrType = 1;
  if (is("/BODY")) CurrType = 0;
  if (is("B")) CurrStyle |= fsBold;
  if (is("I")) CurrStyle |= fsItalic;
  if (is("U")) CurrStyle |= fsUnderline;
  if (is("/B")) CurrStyle &= ~fsBold;
  if (is("/I")) CurrStyle &= ~fsItalic;
  if (is("/U")) CurrStyle &= ~fsUnderline;
  if (is("SMALL")) CurrFontSize -= 2;
  if (is("/SMALL")) CurrFontSize += 2;
  if (is("BIG")) CurrFontSize += 2;
  if (is("/BIG")) CurrFontSize -= 2;
  if (is("CENTER")) currAlign = 1;
  if (is("/CENTER")) currAlign = 0;
  if (starts("A ")) {
    CurrLink = true;
    CurrLinkString = nk::HtmlAttribute(t, QStringLiteral("HREF"));
  }
  if (starts("/A")) CurrLink = false;
  if (starts("FONT")) FontTag(t);
  if (t.contains(QLatin1String("BODY")) && !t.startsWith(QLatin1Char('/'))) {
    const QString v = nk::HtmlAttribute(t, QStringLiteral("BGCOLOR"));
    if (v.isEmpty()) return;
    const qsizetype hash = v.indexOf(QLatin1Char('#'));
    bool ok = false;
    // Hex digits in the order red, green, blue, with or without "#": #FF8000 gives 255, 128, 0.
    // Parse does not reset Color, so a page without BGCOLOR keeps the one set before, such as the
    // white given to a pop-up.
    const uint rgb = (hash < 0 ? v : v.mid(hash + 1)).toUInt(&ok, 16);
    Color = ok ? RGBColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF) : clBlack;
  }
  if (t.contains(QLatin1String("IMG"))) ImageTag(t);
  if (starts("P ")) AddMarker(3, t);
  if (starts("/P")) AddMarker(768, t);
  if (starts("OLINE")) {
    THtmlObject o;
    // An end point of a connector line. X and Y are offsets from the place the flow has reached,
    // and NUM pairs a START with its ENDs.
    o.contType = 4;
    o.s = nk::HtmlAttribute(t, QStringLiteral("KIND"));
    // Absent or unreadable numbers stay 0.
    ParseNumber(nk::HtmlAttribute(t, QStringLiteral("X")), o.Left);
    ParseNumber(nk::HtmlAttribute(t, QStringLiteral("Y")), o.top);
    ParseNumber(nk::HtmlAttribute(t, QStringLiteral("NUM")), o.LineNum);
    ObjectList.push_back(std::move(o));
  }
}

void TKLHTML::FontTag(const QString& t) {
  const QString v = nk::HtmlAttribute(t, QStringLiteral("SIZE"));
  if (v.isEmpty()) return;
  int n = 0;
  const bool sign = v.startsWith(QLatin1Char('+')) || v.startsWith(QLatin1Char('-'));
  // The digit test refuses a doubled sign such as "+-1", which ParseNumber would accept once the
  // first sign is cut off. A bad value leaves the size as it was.
  if (!ParseNumber(sign ? v.mid(1) : v, n) || (sign && v.size() > 1 && !v[1].isDigit())) {
    ShowMessage(kBadDescription + v);
    return;
  }
  // Sizes count from OrgFontSize, not from the current size: with a base of 9, "+2" gives 13, "3"
  // gives 13 and "1" gives 9.
  if (v.startsWith(QLatin1Char('+'))) CurrFontSize = OrgFontSize + 2 * n;
  else if (v.startsWith(QLatin1Char('-'))) CurrFontSize = OrgFontSize - 2 * n;
  else CurrFontSize = OrgFontSize + 2 * n - 2;  // SIZE=1 is the base size
}

void TKLHTML::ImageTag(const QString& t) {
  QString src = nk::HtmlAttribute(t, QStringLiteral("SRC"));
  src.replace(QLatin1Char('\\'), QLatin1Char('/'));
  const QString path = nk::ResolvePathNoCase(CurDir + src);
  // Only bitmaps are taken. For anything else a message appears and no object is stored, so the
  // text flows on as if the tag were not there.
  if (!QFileInfo(path).isFile() || !path.endsWith(QLatin1String(".BMP"), Qt::CaseInsensitive)) {
    ShowMessage(QStringLiteral("imageFile(") + CurDir + src + QStringLiteral(")"));
    return;
  }
  THtmlObject o;
  o.contType = 2;
  o.s = path;
  o.picture.load(path);  // unreadable: a null image, measuring 0 x 0
  auto dimension = [&](const char* name, int own) {
    const QString v = nk::HtmlAttribute(t, QLatin1String(name));
    if (v.isEmpty()) return own;
    int n = 0;
    if (ParseNumber(v, n)) return n;
    ShowMessage(kBadDescription + v);
    return own;
  };
  o.height = dimension("HEIGHT", o.picture.height());
  o.width = dimension("WIDTH", o.picture.width());
  ObjectList.push_back(std::move(o));
}

// --- Layout ----------------------------------------------------------------------------------

void TKLHTML::NewLine() {
  // Inside a cell positions count from the cell's own corner, so a line begins at 0 there and at
  // the left margin on the page. As prevHeight is cleared, a second break with nothing between
  // moves down by nothing.
  CurrX = DrawLocal ? 0 : LeftMargin;
  CurrY += prevHeight;
  prevHeight = 0;
}

// Walks the list, keeping the flow position in CurrX and CurrY and the height of the line so far
// in prevHeight. Each cell is walked twice: first to find its size, then to place its content.
// With paint false the same steps run without a canvas, so both calls reach the same positions;
// with paint true HelpBackBmp must already have its final size.
void TKLHTML::Layout(bool paint) {
  std::unique_ptr<TCanvas> page;
  std::unique_ptr<TCanvas> cell;
  if (paint) page = std::make_unique<TCanvas>(&HelpBackBmp);
  currCanvas = page.get();
  CurrX = LeftMargin;
  CurrY = TopMargin;
  prevHeight = 0;
  DrawLocal = false;
  MeasureMode = false;
  LineList.clear();
  int pageWidth = 0;

  auto advance = [&](const THtmlObject& o) {
    prevHeight = std::max(prevHeight, o.height);
    CurrX += o.width;
    pageWidth = std::max(pageWidth, CurrX);
    if (MeasureMode) {
      // The cell grows by the object's width when the object reaches past it, and by the line
      // height when the line reaches below it (so a second, shorter line may widen the cell).
      if (CurrX + o.width > currWidth) currWidth += o.width;
      if (CurrY + prevHeight > currHeight) currHeight += prevHeight;
    }
  };

  for (size_t i = 0; i < ObjectList.size(); ++i) {
    THtmlObject& o = ObjectList[i];
    switch (o.contType) {
      case 1:
        if (!MeasureMode) {
          o.Left = o.offset + CurrX;
          o.top = CurrY;
          if (currCanvas) {
            QPainter& p = currCanvas->Painter();
            const QFont f = RunFont(o.fontsize, o.style);
            p.setFont(f);
            p.setPen(o.haveLink ? QColor(Qt::blue) : QColor(Qt::black));
            // drawText takes the baseline, so the ascent is added to the top of the line.
            p.drawText(o.Left, o.top + QFontMetrics(f).ascent(), o.s);
          }
        }
        advance(o);
        break;
      case 2:
        if (!MeasureMode) {
          o.Left = CurrX;
          o.top = CurrY;
          if (currCanvas && !o.picture.isNull() && o.width > 0 && o.height > 0)
            currCanvas->StretchDraw(Bounds(o.Left, o.top, o.width, o.height), o.picture);
        }
        advance(o);
        break;
      case 10:
        NewLine();
        break;
      case 3:
        CurrX = LeftMargin;
        CurrY += prevHeight;
        // A cell's measuring pass only sizes the cell: its positions are cell-relative, and the
        // canvas at hand is the page's.
        if (currCanvas && !MeasureMode) {
          const int y = CurrY + o.height / 2;
          currCanvas->Pen.Width = 1;
          currCanvas->Pen.Style = psSolid;
          currCanvas->Pen.Color = clSilver;
          currCanvas->MoveTo(19, y);
          currCanvas->LineTo(width() - 21, y);
          currCanvas->Pen.Color = RGBColor(0x50, 0x50, 0x50);
          currCanvas->MoveTo(20, y + 1);
          currCanvas->LineTo(width() - 20, y + 1);
        }
        CurrY += o.height;
        prevHeight = 0;
        break;
      case 4:
        // Skipped while measuring, or an end point inside a cell would be listed twice. It takes
        // no room in the flow.
        if (!MeasureMode) {
          TOrvikLine l;
          l.num = o.LineNum;
          l.x = CurrX;
          l.y = CurrY;
          l.XOff = o.Left;
          l.YOff = o.top;
          l.Kind = o.s == QLatin1String("START") ? 0 : (o.s == QLatin1String("END") ? 1 : -1);
          LineList.push_back(l);
        }
        break;
      case 20:
        if (o.mode == 256) {
          NewLine();
        } else if (o.mode == 2 && !DrawLocal) {
          // The page's flow position is put aside while the cell uses the same fields for its own
          // coordinates. A TD met inside an open cell is passed over, so cells do not nest.
          CurrXr = CurrX;
          CurrYr = CurrY;
          prevHeightr = prevHeight;
          DrawLocal = true;
          MeasureMode = true;
          TDStart = static_cast<int>(i);
          CurrX = CurrY = prevHeight = 0;
          currWidth = currHeight = 0;
        } else if (o.mode == 512 && DrawLocal) {
          if (MeasureMode) {
            // Second pass over the cell, drawing into an image as large as the control.
            MeasureMode = false;
            CurrX = CurrY = prevHeight = 0;
            if (paint) {
              // The canvas painting on cellImage must go before the image is replaced, as a
              // QPainter may not outlive its device.
              cell.reset();
              cellImage = QImage(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
              cellImage.fill(nk::ToQColor(Color));
              cell = std::make_unique<TCanvas>(&cellImage);
              currCanvas = cell.get();
            }
            i = static_cast<size_t>(TDStart);
            // The loop's ++i still runs, so the second pass resumes at the object after the TD
            // marker and does not start measuring again.
            continue;
          }
          if (paint) {
            // Ends the painting on the cell image before it is copied to the page.
            cell.reset();
            currCanvas = page.get();
            currCanvas->CopyRect(Bounds(CurrXr, CurrYr, currWidth, currHeight), cellImage,
                                 Bounds(0, 0, currWidth, currHeight));
          }
          // The flow goes on to the right of the cell, at the row's top: a cell 80 wide and 24
          // high opened at x 20 leaves CurrX at 100. prevHeight keeps the tallest cell, so the /TR
          // moves below the whole row.
          CurrX = CurrXr + currWidth;
          CurrY = CurrYr;
          prevHeight = std::max(prevHeightr, currHeight);
          DrawLocal = false;
        }
        break;
      default:
        break;
    }
  }
  cell.reset();
  currCanvas = page.get();
  // The last line may have had no break after it, so its height is added here. The left margin is
  // already in pageWidth, as CurrX starts from it.
  TotalHeight = CurrY + prevHeight;
  TotalWidth = pageWidth + RightMargin;
  if (page) {
    // Connectors wait until the walk is done because a START may precede its END, and they are
    // drawn over the page's content.
    DrawConnectors(*page);
    if (DrawFrameOrNot) DrawFrame(*page);
  }
  // It points to a canvas local to this call.
  currCanvas = nullptr;
}

void TKLHTML::DrawConnectors(TCanvas& c) {
  c.Pen.Color = clBlack;
  c.Pen.Width = 1;
  c.Pen.Style = psSolid;
  c.Brush.Color = clBlack;
  c.Brush.Style = bsSolid;
  for (const TOrvikLine& s : LineList) {
    // Only a START begins a line; an END without its START draws nothing, and neither does a
    // marker of unknown kind (-1).
    if (s.Kind != 0) continue;
    c.MoveTo(s.x + s.XOff, s.y + s.YOff);
    for (const TOrvikLine& e : LineList) {
      if (e.Kind != 1 || e.num != s.num) continue;
      const int ex = e.x + e.XOff, ey = e.y + e.YOff;
      c.LineTo(ex, ey);
      c.Ellipse(ex - 2, ey - 2, ex + 2, ey + 2);
    }
  }
}

void TKLHTML::DrawFrame(TCanvas& c) {
  c.Brush.Color = TitleBarColor;
  c.Brush.Style = bsSolid;
  c.FillRect(TRect(0, 0, width(), TitleBarHeight));
  // Half the pen width keeps a thick line inside the control: with FrameWidth 4 the lines run 2
  // pixels in from the edge.
  const int w = FrameWidth / 2, W = width(), H = height();
  c.Pen.Width = FrameWidth;
  c.Pen.Style = psSolid;
  c.Pen.Color = clSilver;
  c.MoveTo(w, H - w - 1);
  c.LineTo(w, w);
  c.LineTo(W - w - 1, w);
  c.Pen.Color = clGray;
  c.LineTo(W - w - 1, H - w - 1);
  c.LineTo(w, H - w - 1);
}

// --- Public operations -----------------------------------------------------------------------

int TKLHTML::GetDoc(const QString& FileName) {
  HSCurr = 0;
  TotalWidth = TotalHeight = 0;
  // PrevDown is an index into ObjectList, which loading replaces.
  PrevDown = -1;
  if (!LoadAndParse(FileName)) return 0;
  curDoc = FileName;
  Layout(false);
  // At least as wide as the control, so rules reach across it.
  HelpBackBmp = QImage(std::max({1, TotalWidth, width()}), std::max(1, TotalHeight), QImage::Format_RGB32);
  // A new QImage has undefined pixels, so it is filled before anything is drawn.
  HelpBackBmp.fill(nk::ToQColor(Color));
  Layout(true);
  repaint();
  return 0;
}

// Gives the size the page needs without drawing it, or 0 x 0 when it cannot be loaded. It replaces
// ObjectList but not HelpBackBmp, so GetDoc must follow before the page is shown.
TPoint TKLHTML::MeasureDoc(const QString& FileName) {
  HSCurr = 0;
  TotalWidth = TotalHeight = 0;
  if (LoadAndParse(FileName)) Layout(false);
  return {TotalWidth, TotalHeight};
}

// Maps bar position d2 out of max to a page offset: a page 1000 high in a control 400 high has a
// range of 600, so 50 of 100 gives 300. The product is formed in 64 bits so that it cannot
// overflow int.
void TKLHTML::ScrollH1(int d2, int max) {
  // A page shorter than the control stays at its top, and a bar without range scrolls nothing.
  const int range = std::max(0, TotalHeight - height());
  HSCurr = max > 0 ? static_cast<int>(static_cast<long long>(d2) * range / max) : 0;
  HSCurr = std::clamp(HSCurr, 0, range);
  update();
}

void TKLHTML::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Covers what the page image does not reach, such as the area below a short page.
  p.fillRect(rect(), nk::ToQColor(Color));
  if (!HelpBackBmp.isNull())
    p.drawImage(QRect(0, 0, width() + 20, height()), HelpBackBmp, QRect(0, HSCurr, width() + 20, height()));
}

// Returns the index in ObjectList of the link text under a point of the control, or -1. Stored
// tops are page positions, hence the scroll offset: text at 500 with HSCurr 480 is found from y 21
// on, as the edges themselves do not count.
int TKLHTML::LinkAt(int x, int y) const {
  for (size_t i = 0; i < ObjectList.size(); ++i) {
    const THtmlObject& o = ObjectList[i];
    if (!o.haveLink || o.contType != 1) continue;
    if (x > o.Left && x < o.Left + o.width && y > o.top - HSCurr && y < o.top + o.height - HSCurr)
      return static_cast<int>(i);
  }
  return -1;
}

void TKLHTML::mouseMoveEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  setCursor(LinkAt(p.x(), p.y()) >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
  QWidget::mouseMoveEvent(e);
}

void TKLHTML::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) {
    const QPoint p = e->position().toPoint();
    const int hit = LinkAt(p.x(), p.y());
    if (hit >= 0) PrevDown = hit;
  }
  QWidget::mousePressEvent(e);
}

void TKLHTML::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(e);
  const QPoint p = e->position().toPoint();
  const int hit = LinkAt(p.x(), p.y());
  // A link opens only when press and release fall on the same run.
  if (hit >= 0 && hit == PrevDown) {
    ShowPopupHelp(p.x(), p.y(), TRect(), ObjectList[static_cast<size_t>(hit)].LinkString);
    // Nothing of this object may be touched after the pop-up returns, since the control may have
    // been freed during its wait.
    return;
  }
  PrevDown = -1;
  QWidget::mouseReleaseEvent(e);
}

namespace {

// Ends the pop-up's wait at the next key, mouse button or wheel input anywhere, or when the
// program loses the focus. The input itself is not consumed: it reaches its target afterwards,
// as a message peeked but not removed would.
class PopupEnd : public QObject {
 public:
  explicit PopupEnd(QEventLoop* loop) : loop_(loop) {}

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::NonClientAreaMouseButtonPress:
      case QEvent::KeyPress:
      case QEvent::Wheel:
      case QEvent::ApplicationDeactivate:
        // quit() merely asks the loop to end; the event is still delivered before ShowPopupHelp
        // goes on.
        loop_->quit();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  QEventLoop* loop_;
};

}  // namespace

void TKLHTML::ShowPopupHelp(int x, int y, const TRect&, const QString& s) {
  // The wait below lets events through, so another link could be clicked meanwhile; the flag
  // allows one pop-up at a time for this control.
  if (ShowPopup) return;
  ShowPopup = true;
  QString rel = s;
  rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
  const QString path = nk::ResolvePathNoCase(CurDir + rel);

  QWidget* owner = parentWidget() ? parentWidget() : this;
  const QPoint origin = owner->mapToGlobal(QPoint(0, 0));
  // Owned by the window that shows the help, so that a modal loop of that window (a dialog's help)
  // does not block the pop-up's input.
  auto* form = new QWidget(owner->window(), Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  // Keeps the keyboard focus in the window that shows the help.
  form->setAttribute(Qt::WA_ShowWithoutActivating);
  PopupForm = form;
  QPointer<QWidget> guard(form);
  auto* html = new TKLHTML(form);
  htmlOnPopup = html;
  html->Color = clWhite;
  html->FrameWidth = 1;
  html->TitleBarColor = clYellow;
  html->DrawFrameOrNot = true;
  // Font size, margins and font family must be set before MeasureDoc, as they decide the size the
  // form is given.
  html->OrgFontSize = OrgFontSize;
  html->LeftMargin = LeftMargin;
  html->RightMargin = RightMargin;
  html->TopMargin = TopMargin;
  html->TitleBarHeight = TitleBarHeight;
  html->setFont(font());

  const TPoint size = html->MeasureDoc(path);
  int w = std::max(1, size.X), h = std::max(1, size.Y);
  int left = x + origin.x(), top = y + origin.y();
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect sg = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
  // Keeps 20 pixels free at the right: on a screen 1024 wide, a page 200 wide wanted at 900 moves
  // to 804.
  if (left + w > sg.width() - 20) left = sg.width() - w - 20;
  if (top + h > sg.height() - 20) {
    top = sg.height() - h - 20;
    // Only a page moved up past the top is cut to the screen: a short page opened near the
    // top keeps its own height.
    if (top < 20) {
      top = 20;
      // On a screen 768 high a page of 900 would start at -152; it is put at 20 and cut to 728,
      // leaving 20 pixels above and below.
      h = sg.height() - 40;
    }
  }
  form->setGeometry(left, top, w, h);
  // The size comes before GetDoc because the page image and the frame are drawn to the control's
  // width and height.
  html->setGeometry(0, 0, w, h);
  html->GetDoc(path);
  form->setCursor(Qt::ArrowCursor);
  form->show();

  QPointer<TKLHTML> self(this);  // the wait lets any event run, even one that frees this control
  QEventLoop loop;
  PopupEnd end(&loop);
  qApp->installEventFilter(&end);
  loop.exec();
  qApp->removeEventFilter(&end);

  // The form may already be gone, freed with its window or by this control's destructor; the guard
  // is then null and the delete does nothing.
  delete guard.data();
  if (!self) return;
  PopupForm = nullptr;
  htmlOnPopup = nullptr;
  ShowPopup = false;
}
