#pragma once
// TKLHTML: the help-page renderer. It reads a page written in a small subset of HTML (UTF-16 LE
// text), breaks it into a flat list of objects (text runs, bitmaps, rules, line breaks, table
// and paragraph markers, connector points), lays them out left to right and top to bottom,
// paints the whole page once into an off-screen image and shows the part scrolled to.
//
// The subset, with the rules that differ from ordinary HTML:
//  - Tag text is upper-cased before matching, attribute values included (links and image
//    paths arrive upper-cased with "\"; they are looked up case-insensitively).
//  - FONT SIZE "+n" is the base size + 2n points, "-n" the base size - 2n, "n" the base size
//    + 2n - 2; the closing FONT tag does not restore the size.
//  - A bare P breaks the line; a P with attributes does not. BR, /P, /TD and DD break too.
//  - Inside UL or DL every text run with a non-blank character gets "・" before it and ends its
//    line. DD indents by two TAB widths, DT returns to the margin.
//  - OLINE KIND=START|END X= Y= NUM= places a connector point in the text flow; after layout a
//    black line runs from each START through the END points of the same NUM, with a dot at each.
//  - A table cell (TD .. /TD) is laid out into an image of its own, measured first, and placed
//    as one block; cells do not nest; objects inside carry cell-relative positions.
//  - Character references are shown as typed; line ends inside text vanish.
// A click on a link opens the linked page in a borderless pop-up with a coloured title band.
#include <QImage>
#include <QString>
#include <QWidget>
#include <vector>

#include "platform/Color.h"
#include "platform/Fonts.h"
#include "platform/Gdi.h"

// One object of a page, in document order.
struct THtmlObject {
  int contType = 0;  // 0 text outside the body (not drawn), 1 body text, 2 bitmap, 3 rule,
                     // 4 connector point, 10 line break, 20 table or paragraph marker
  QString s;         // text of a run; file path of a bitmap; KIND of a connector point
  int top = 0;       // y on the page after layout; Y attribute of a connector point
  int Left = 0;      // x on the page after layout; X attribute of a connector point
  int width = 0;     // measured width in pixels
  int height = 0;    // text: height of a blank in the run's font; bitmap: its height;
                     // rule and line break: the font size in points
  int fontsize = 0;  // points, of a text run
  TFontStyles style = 0;
  int align = 0;     // 1 centred (recorded only)
  int mode = 0;      // markers: 1 TR, 256 /TR, 2 TD, 512 /TD, 3 P with attributes, 768 /P
  bool haveLink = false;
  int offset = 0;    // list indent added to the run's x when drawn
  QString LinkString;  // HREF of the link the run lies in
  int LineNum = 0;     // NUM of a connector point
  QImage picture;      // the bitmap itself (kind 2), read once while parsing
};

// A connector point after layout.
struct TOrvikLine {
  int num = 0;   // NUM
  int x = 0;     // flow position where the tag stood
  int y = 0;
  int XOff = 0;  // X and Y attributes
  int YOff = 0;
  int Kind = -1;  // 0 START, 1 END, -1 anything else
};
using POrvikLine = TOrvikLine*;

class TKLHTML : public QWidget {
  Q_OBJECT

 public:
  explicit TKLHTML(QWidget* AOwner = nullptr);
  ~TKLHTML() override;

  // Loads, lays out and renders a page and shows it from its top. Returns 0.
  int GetDoc(const QString& FileName);
  // Loads and lays out a page without rendering; returns (TotalWidth, TotalHeight).
  TPoint MeasureDoc(const QString& FileName);
  // Opens page s (relative to the current page's folder) in a pop-up near client point (x, y)
  // and keeps it until the next key, button or wheel input. BeginRect is not used.
  void ShowPopupHelp(int x, int y, const TRect& BeginRect, const QString& s);
  // Vertical scroll by an owner's scroll bar of range max at position d2.
  void ScrollH1(int d2, int max);

  // Published properties.
  int OrgFontSize = 12;    // base font size in points
  int LeftMargin = 10;     // pixels
  int RightMargin = 10;
  int TopMargin = 10;
  int TitleBarHeight = 10;  // height of a pop-up's title band

  // The background colour (BODY BGCOLOR changes it).
  TColor Color = clWindow;

  // Page state.
  QImage HelpBackBmp;  // the rendered page
  std::vector<THtmlObject> ObjectList;
  std::vector<TOrvikLine> LineList;
  QString CurDir;  // folder of the current page, ending in "/"
  QString curDoc;  // path of the page shown
  bool HaveDoc = false;
  int TotalWidth = 0;
  int TotalHeight = 0;
  int HSCurr = 0;     // vertical scroll offset in pixels
  int PrevDown = -1;  // link object pressed, -1 none

  // Pop-up state.
  bool ShowPopup = false;
  QWidget* PopupForm = nullptr;
  TKLHTML* htmlOnPopup = nullptr;
  TColor TitleBarColor = clYellow;
  int FrameWidth = 1;
  bool DrawFrameOrNot = false;

  // Index of the link object under client point (x, y), -1 none.
  int LinkAt(int x, int y) const;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;

 private:
  bool LoadAndParse(const QString& FileName);
  void Parse(const QString& text);
  void AddText(const QString& run);
  void AddBreak();
  void AddMarker(int mode, const QString& tag);
  void HandleTag(const QString& tag);
  void FontTag(const QString& tag);
  void ImageTag(const QString& tag);
  void Layout(bool paint);
  void NewLine();
  void DrawConnectors(TCanvas& c);
  void DrawFrame(TCanvas& c);
  QFont RunFont(int size, TFontStyles style) const;

  // Parse and layout cursor.
  int CurrFontSize = 12;
  TFontStyles CurrStyle = 0;
  bool CurrLink = false;
  QString CurrLinkString;
  int CurrOffset = 0;
  bool inList = false;
  int CurrType = 0;
  int currAlign = 0;
  int CurrX = 0;
  int CurrY = 0;
  int prevHeight = 0;
  // Table cell being laid out.
  bool DrawLocal = false;    // inside a cell
  bool MeasureMode = false;  // first (measuring) pass over the cell
  int TDStart = 0;           // index of the cell's start marker
  int CurrXr = 0;            // outer position and line height saved at the cell start
  int CurrYr = 0;
  int prevHeightr = 0;
  int currWidth = 0;  // measured cell size
  int currHeight = 0;
  QImage cellImage;
  TCanvas* currCanvas = nullptr;  // where the layout draws now (page or cell), null: no painting
};

namespace nk {

// The path with "\" turned into "/" and each component that does not exist as spelt matched
// case-insensitively against its folder (the first match wins); components not found stay as
// they are.
QString ResolvePathNoCase(const QString& path);

// Value of attribute NAME in an upper-cased tag text: the text after the first "NAME=", leading
// double quotes skipped, up to the next blank, double quote or ">"; empty when absent.
QString HtmlAttribute(const QString& tag, const QString& name);

}  // namespace nk
