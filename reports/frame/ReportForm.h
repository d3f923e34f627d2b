#pragma once
// TReportForm: the report window every ledger, viewer and list report is shown in. A maximised
// modal window that shows one printed page at a time at paper size (a white page with a header
// band, a title row and a detail band holding a grid), pages through the report, lets the user
// drag the column boundaries and margins in the title row, edit the report title, the period and
// the editable column titles in place, open the layout dialog, choose the printer and the page
// range, print, preview and save the report to a file.
//
// A report window is a small subclass: it supplies the caption of a page's key
// (GetTypeCaption), the rows of the current page (MakePageData), the drawing of one cell
// (DrawDetail), its file rows (FileOutHeading, FileOutKey, FileOutScanTexts), and where it
// differs from the common rules its page list (BuildPageList), its column titles (GetTitleText,
// DrawHeader), the right-aligned and excluded title columns, and its option controls, which it
// adds to BtnPanel at kOptionLeft between Bevel1 and Bevel2 (AddOptionCheckBox, ShowBevel2After).
// The grid's mouse rules for a hot cell or a hot row and the tree marks live here too.
//
// One DrawHeader and one DrawDetail serve the screen (Control null, screen pixels on the window's
// own paint box or grid) and a printed page (Control a print layout's control: every rectangle is
// mapped to printer pixels through the print engine). They are called only from paint events or
// from a print layout's page rendering.
//
// Geometry of the title row: SplitPosition holds, for n = SplitCount = column count + 3 entries,
// the x of every column boundary on the page in screen pixels:
//   [0] left margin, [1] start of column 1, [i] start of column i, [n - 2] end of the last
//   column, [n - 1] right margin.
// Splitter[i] is a 6-pixel paint box centred on SplitPosition[i] (left = position - 3), shown
// only while the mouse is over the title row (the adjustment mode).
#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/Events.h"
#include "platform/Gdi.h"
#include "print/Printer.h"
#include "reports/frame/ReportCall.h"
#include "reports/frame/ReportWork.h"

class QApplication;
class QFrame;
class QLabel;
class QScrollBar;
class QToolButton;
class TCheckBoxEs;
class TDrawGrid;
class TEditEs;
class TEditLabelEs;
class TGridEs;
class TLabel;
class TPaintBox;
class TPaintBoxEs;
class TPanelEs;
class TPreviewReport;
class TReportBand;
class TSpeedButtonEs;

namespace nk::repo {

class TReportForm;
class TReportPrintLayout;

// How the print and preview buttons reach the print layouts; a button does nothing while its
// member is empty. Print renders and prints the pages FromPage..ToPage; Preview renders every
// page and shows the print preview (a preview not left with its back button closes the window).
struct ReportPrintCalls {
  std::function<void(TReportForm&)> Print;
  std::function<void(TReportForm&)> Preview;
};

// The caption of a select-group label: the request's group; shown only when there is one.
void LayoutSelectGroupLabel(TEditLabelEs* Label, const QString& SelectGroup);
ReportPrintCalls& ReportPrint();

// Sizes of the window fixed by its design (screen pixels).
constexpr int kReportBtnPanelHeight = 33;
constexpr int kReportStatusHeight = 21;
constexpr int kReportPagePanelWidth = 126;
constexpr int kReportSBtnPanelWidth = 354;
constexpr int kReportHeaderHeight = 99;
constexpr int kReportTitleTop = 76;         // title row, below the header band's top
constexpr int kReportTitleHeight = 20;
constexpr int kReportSysLabelWidth = 110;   // SysPageLabel, SysDateLabel
constexpr int kReportSplitterWidth = 6;
constexpr int kReportRowHeight = 16;        // DetailGrid's default row height
constexpr int kReportLinePitch = 20;        // LinePerPage := DetailPanel height div this
constexpr int kReportScrollStep = 24;       // Up/Down/Left/Right and the wheel
// Where a subclass's option controls start on the button bar (after Bevel1).
constexpr int kOptionLeft = 196;

// Colours of the title row and of the hot body cell.
constexpr TColor kTitleHotColor = 0x02F0FFF0;       // RGB 240, 255, 240: the title under the mouse
constexpr TColor kTitleFixedColor = 0x02C0C0C0;     // RGB 192: titles of fixed columns
constexpr TColor kSplitterMarginColor = 0x02C0C0C0; // the first and the last splitter
constexpr TColor kSplitterColor = 0x02E0E0E0;       // every other splitter
constexpr TColor kTitleEdgeColor = 0x02808080;      // RGB 128: the hot title's 3D frame
constexpr TColor kHotEdgeColor = 0x02808080;        // RGB 128: the hot body cell's 3D frame

class TReportForm : public QDialog {
  Q_OBJECT
 public:
  // Builds the window of Request (kept as Request) and the call's key lists as its data step left
  // them (copied into Work) for ReportLayout and PrinterEx's paper.
  TReportForm(const ReportCall& Request, const ReportWork& Work, QWidget* parent = nullptr);
  // The window of a report without key lines (Work starts empty; the window may fill it itself).
  explicit TReportForm(const ReportCall& Request, QWidget* parent = nullptr);
  ~TReportForm() override;

  // ---- What a report window supplies --------------------------------------------------------

  // Caption of the current page's key (TypeLabel; the print layout's too).
  virtual QString GetTypeCaption() = 0;
  // Fills the rows of page PageIndex for Grid (the window's DetailGrid or a print layout's):
  // sets PageKeyType and Grid's row count. Called by ReportDisp and by the print layouts.
  virtual void MakePageData(TDrawGrid* Grid) = 0;
  // Draws one cell of the rows MakePageData made last: on the screen (Control null) or on a
  // printed page (Control the print layout's grid).
  virtual void DrawDetail(TDrawGrid* Grid, TCanvas& PCanvas, int ACol, int ARow, const TRect& PRect,
                          const QWidget* Control) = 0;
  // The column titles of the current page into PaintBox's area (common rule: white ground, the
  // titles by GetTitleText in their rectangles; on the screen the hot title and, while the
  // splitters show, the stored names of the fixed columns in silver). Control as DrawDetail.
  virtual void DrawHeader(const QWidget* PaintBox, TCanvas& PCanvas, const QWidget* Control);
  // Title of column Index (1-based) for the current page: empty for the fixed columns and those
  // beyond the editable ones. Common rule: GetFieldName(Index, '0').
  virtual QString GetTitleText(int Index);
  // Column Index's title sits at the right of its column (else centred).
  virtual bool TitleRightAligned(int Index) const;
  // Column Index cannot be edited on the current page although the layout makes it editable.
  virtual bool TitleExcluded(int Index) const;
  // The page list for LinePerPage (FormShow step 5). Common rule: MakePageList with PageBreak().
  virtual void BuildPageList();
  // The page-per-key option of the row-paged reports (their PageCheckBox); false by default.
  virtual bool PageBreak() const;
  // Width in characters of the column between two splitters' lefts when a drag ends. Common
  // rule: SplitterColumnWidth with ReportCharWidth.
  virtual int SplitterCharacters(int Left, int PriorLeft) const;
  // The column widths changed (a splitter drag or the layout dialog without a reset) and the new
  // layout was applied: a window whose pages depend on the column widths rebuilds them here.
  // Nothing by default (the page list stays as it was).
  virtual void ColumnsChanged();

  // File output (the frame is FileOut): every text the file will hold, in writing order, passed
  // to CheckUnicodeText(text, false); return true as soon as one needs Unicode.
  virtual bool FileOutScanTexts();
  // The rows before the first key (title, period, column titles).
  virtual void FileOutHeading();
  // The rows of Work's KeyList line KeyIndex.
  virtual void FileOutKey(int KeyIndex);
  // Whether the file output writes KeyList line KeyIndex; a line it passes over gets neither a
  // progress step nor rows. Asked in key order, after the rows of the lines before. Common rule:
  // every line.
  virtual bool FileOutWritesKey(int KeyIndex) const;
  // The text the progress window shows while KeyList line KeyIndex is written. Common rule: the
  // line's second field (a line of one field, a diary day, is its own).
  virtual QString FileOutStepText(int KeyIndex) const;
  // Whether the row writers use the work font FileFont (reports whose cell texts report a colour).
  virtual bool FileOutUsesFont() const;
  // A further editable header label of the subclass (its SelectGroupLabel) was edited to Text.
  virtual void OtherLabelEdited(TEditLabelEs* Label, const QString& Text);
  // Rows the file output writes (the progress window's total). Common rule: the key list's lines.
  virtual int FileOutRowCount() const;
  // Writes the body rows after FileOutHeading, one progress step each; false when the user
  // cancelled. Common rule: FileOutKey for every line of the key list that FileOutWritesKey.
  virtual bool FileOutRows();

  // Pages of the page list BuildPageList made. Common rule: its entries.
  virtual int CountPages() const;
  // The layout changed by the layout dialog (without a reset) or a splitter drop, already saved.
  // Common rule: ApplyLayout, ColumnsChanged and FormResize, the page kept.
  virtual void LayoutEdited();
  // Stores what a splitter drop changed in ReportLayout; true when something changed (the caller
  // saves it then). Index is the splitter that was dragged. Common rule: the margins from the
  // first and the last splitter, every column whose edges moved from the splitters' distance.
  virtual bool SplitterDropped(int Index);
  // Moves the splitters while splitter Index is dragged Delta pixels from where the drag began;
  // Lo and Hi bound the boundaries by the printer's unprintable edges. Common rule: the
  // boundary follows the mouse within Lo .. Hi and pushes the neighbours it passes along.
  virtual void DragSplitter(int Index, int Delta, int Lo, int Hi);
  // The splitter that lies over its neighbours where boundaries meet (-1: the later one of two
  // meeting boundaries lies over the earlier one).
  virtual int FrontSplitter() const;
  // The print layout of a window whose page is not rows of DetailGrid; empty for the common one
  // (reports/frame/ReportPrint.h).
  virtual std::unique_ptr<TReportPrintLayout> MakePrintLayout();
  // ---- Commands (public: the print layouts and tests use them) ------------------------------

  // Layout and page list rebuilt, back to page 1 (also what the layout dialog's reset causes).
  void FormShow();
  // Places the page in the window and shows the current page (once the window was activated).
  void FormResize();
  // Shows page PageIndex: buttons, page labels, type caption, rows, repaint.
  void ReportDisp();
  // Margins, bands, labels, splitters and grid columns from ReportLayout.
  virtual void ApplyLayout();
  // The paper and orientation the page is laid out on, which the window prints on.
  TPaperSetup PagePaper() const;
  void UpdatePageButtons();
  // The page buttons' actions (also the page keys); PageIndex stays within the pages.
  void FirstPage();
  void PriorPage();
  void NextPage();
  void LastPage();
  // Writes the report to a file the user chooses (save dialog, work file, copy).
  void FileOut();
  // FileOut's body: the title and texts checked, the heading and rows written into WorkFile in
  // ReportFileType. The failure's text, empty when written or cancelled (Cancelled set then).
  QString WriteFileOut(const QString& WorkFile, bool& Cancelled);
  // The rectangle of column Index's title in PaintBox (Printing: on a page inside the header band).
  TRect GetTitleRect(const QWidget* PaintBox, int Index, bool Printing, const QString& Text) const;
  // Ends a running in-place edit as leaving the editor does.
  void EndLabelEdit();
  // Repaints one cell of DetailGrid at once; nothing for a cell outside the grid.
  void RedrawCell(int ACol, int ARow);
  // Makes (Col, Row) the hot cell, the one under the mouse that opens its list (-1, -1: none),
  // repainting the cell it leaves and the new one; nothing when it stays.
  void SetHotCell(int Col, int Row);
  // For a window where only column Col opens a list: makes Row the hot row (GridIndex; -1: none),
  // repainting the cell of Col it leaves and the new one; nothing when it stays.
  void SetHotRow(int Col, int Row);
  // The mouse left such a window's grid: no hot row, the grid repainted.
  void ClearHotRow();
  // PageCount from PageList made anew, and the print range over every page.
  void PagesCounted();
  // After an option that changes the paging: a running label edit ends, the pages are made anew
  // (BuildPageList) and counted, and the first is shown.
  void RepageFromFirst();
  // The pages were made anew: the first page is the one shown. The page stays scrolled where it
  // was, as after a page key: the paper has not changed size.
  void FirstOfNewPages();

  // ---- State --------------------------------------------------------------------------------

  const ReportCall Request;  // the request the window shows: period, options, bounds
  // The call's key lists: the report's lines (their expand marks change as the user opens and
  // closes them), the data step's second list and the brand reports' lines.
  ReportWork Work;
  QStringList PageList;  // "K;S;R" per page (page list entries)
  int PageIndex = 0;     // the page shown, 0 .. PageCount - 1 (0 with no pages)
  int PageCount = 0;
  int FromPage = 1;      // print range chosen in the print dialog
  int ToPage = 0;
  int LinePerPage = 0;   // rows a page holds: DetailPanel height div kReportLinePitch
  QChar PageKeyType = QLatin1Char('0');  // kind of the first key on the page (MakePageData sets it)
  int GridCol = -1;      // the hot cell of the body (see SetHotCell), -1 none
  int GridRow = -1;
  // The hot row of a window where only one column opens a list (see SetHotRow), -1 none.
  int GridIndex = -1;
  // The press on DetailGrid, kept by GridPressDown and GridPressUp.
  bool GridBtnOn = false;  // a mouse button is down on the grid: the hot cell shows sunken
  int BtnDownRow = -1;     // row and x of a left press in the first column (a tree mark), -1: none
  int BtnDownX = -1;

  int SplitCount = 0;               // column count + 3
  std::vector<TPaintBoxEs*> Splitter;
  std::vector<int> SplitPosition;   // boundaries as last computed from the layout
  int TitleIndex = -1;              // the title under the mouse, -1 for none
  bool TitleBtnOn = false;          // the mouse button is down on that title
  bool IsMouseDown = false;         // a splitter is being dragged
  int SplitDragIndex = -1;          // the splitter being dragged, -1 for none
  int MouseDownX = 0;               // global x where the drag began
  bool DispEnabled = false;         // set at the first activation; nothing is drawn before
  TEditLabelEs* EditingLabel = nullptr;  // the label being edited; null for a column title
  // The work font of FileOut (while it runs, when FileOutUsesFont); the row writers' cell-text
  // routines leave a cell's colour in it.
  TFont* FileFont = nullptr;

  // ---- Controls, named as the design names them ---------------------------------------------

  TPanelEs* BtnPanel = nullptr;
  TSpeedButtonEs* SpeedButton4 = nullptr;  // first page
  TSpeedButtonEs* SpeedButton5 = nullptr;  // previous page
  TSpeedButtonEs* SpeedButton6 = nullptr;  // next page
  TSpeedButtonEs* SpeedButton7 = nullptr;  // last page
  TSpeedButtonEs* FormBtn = nullptr;       // never enabled
  TSpeedButtonEs* PreviewBtn = nullptr;
  TSpeedButtonEs* PrintBtn = nullptr;
  QFrame* Bevel1 = nullptr;
  QFrame* Bevel2 = nullptr;
  TPanelEs* SBtnPanel = nullptr;
  QToolButton* LayoutBtn = nullptr;
  QToolButton* PrinterBtn = nullptr;
  QToolButton* FileOutBtn = nullptr;
  QToolButton* CloseBtn = nullptr;
  TPanelEs* ReportPanel = nullptr;
  TPreviewReport* ReportPagePanel = nullptr;
  TReportBand* HeaderPanel = nullptr;
  QLabel* SysPageLabel = nullptr;
  TEditLabelEs* PeriodLabel = nullptr;
  TEditLabelEs* ReportTitleLabel = nullptr;
  QLabel* TypeLabel = nullptr;
  QLabel* SysDateLabel = nullptr;
  QFrame* HeaderBottomLabel = nullptr;
  TPanelEs* TitlePanel = nullptr;
  TPaintBoxEs* TitlePaintBox = nullptr;
  TReportBand* DetailPanel = nullptr;
  TGridEs* DetailGrid = nullptr;
  TPanelEs* StatusPanel = nullptr;
  QLabel* PagePanel = nullptr;
  QScrollBar* VReportBar = nullptr;
  QScrollBar* HReportBar = nullptr;
  TPanelEs* CReportBar = nullptr;
  TEditEs* LabelEdit = nullptr;

 protected:
  // Fill of the splitters between the margins (the margin splitters are always silver): light
  // grey in the ledger reports, silver in the viewer and investment tables.
  TColor InnerSplitterColor = kSplitterColor;
  // The header's label of the request's selected group, for the reports that show one: bold, at
  // (2, Top) in the header band, sized to its text, edited in place.
  TEditLabelEs* MakeSelectGroupLabel(int Top);
  // An option check box on BtnPanel: Caption in FontName at 13 pixels, at Left on the options'
  // line (top 8, height 17), its DesignWidth or wider where the installed font needs more to show
  // the whole caption. Its state, focus and click action are the caller's.
  TCheckBoxEs* AddOptionCheckBox(const QString& Caption, int DesignWidth, int Left,
                                 const QString& FontName = QStringLiteral("MS UI Gothic"));
  // Shows Bevel2 Gap pixels right of the last option control, which closes the options.
  void ShowBevel2After(const QWidget* LastOption, int Gap);
  // Starts the in-place edit of a header label (bind a subclass's SelectGroupLabel to it).
  void EditLabelMouseUp(TEditLabelEs* Sender, int X, int Y);
  void LabelEditExit();
  // Mouse over the window outside the title row: ends the adjustment mode unless a drag runs.
  void SplitterHide();
  // A button went down on DetailGrid at (X, Y): GridBtnOn set and the hot cell repainted. A left
  // press on a row below MarkRows in the first column is kept (BtnDownRow, BtnDownX) and its cell
  // repainted, so a tree mark under it shows pressed (MarkRows 0: the column holds no marks).
  void GridPressDown(TMouseButton Button, int X, int Y, int MarkRows);
  // A button came up on DetailGrid: GridBtnOn cleared and the hot cell repainted. For the left
  // button the kept press is dropped, its cell repainted, and true returned: the caller then acts
  // on the click.
  bool GridPressUp(TMouseButton Button);
  // Hands DetailGrid's mouse to the hot-cell rules: a press is kept for the tree marks of the
  // first MarkRows() rows (GridPressDown), the cell under the mouse becomes the hot cell where
  // Opens(Col, Row) allows (none elsewhere and once the mouse leaves the grid), and a left click
  // calls Clicked(X, Y) after GridPressUp.
  void TrackHotCells(std::function<int()> MarkRows, std::function<bool(int Col, int Row)> Opens,
                     std::function<void(int X, int Y)> Clicked);
  // Opens a closed branch or closes an open one: swaps the tree mark ('+' and '-') that begins
  // line Index of Work.KeyList. False, the line unchanged, for a line that is no branch.
  bool SwapTreeMark(int Index);
  // Mark, the tree mark of row ARow whose box is drawn at MarkX, as the screen shows it: '+' as
  // '*' and '-' as '/' while the left press that may swap it is held on the box (18 to 3 pixels
  // left of MarkX).
  QChar PressedMark(QChar Mark, int ARow, int MarkX) const;
  // The 3D frame of the hot cell's Area on the screen: raised, sunken while GridBtnOn.
  void DrawHotFrame(TCanvas& PCanvas, const TRect& Area) const;
  // The 1-pixel 3D frame of the title under the mouse (its rectangle R in PaintBox): raised,
  // sunken while TitleBtnOn; grey on one side, HotTitleLightEdge on the other.
  void DrawHotTitleFrame(TCanvas& PCanvas, const QWidget* PaintBox, const TRect& R, const QWidget* Control) const;
  // Whether each page shown sets TypeLabel from GetTypeCaption (no pages: empty). Common rule:
  // yes; a window whose caption is set once at creation says no.
  virtual bool TypeCaptionByPage() const;
  // The light side of the hot title's frame. Common rule: PaintBox's background colour.
  virtual TColor HotTitleLightEdge(const QWidget* PaintBox) const;
  // Makes splitters until Count exist (they are made once and reused; Splitter only grows).
  // Only the first SplitCount take part in the title row.
  void EnsureSplitters(int Count);
  // Shows or hides the splitters in use (the rest stay hidden).
  void ShowSplitters(bool Show);
  // The splitters are shown (the title row's adjustment mode).
  bool SplittersShown() const;

  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void FormCreate();
  void FormActivate();
  void ScrollBy(QScrollBar* Bar, int Delta, int ClientExtent);
  bool FormKeyDown(int Key, Qt::KeyboardModifiers Modifiers);
  void WheelStep(bool Down);
  void WheelTurned(int AngleDelta);
  void TitlePanelMouseEnter();
  void TitlePanelMouseLeave();
  void TitlePaintBoxMouseMove(int X, int Y);
  void TitlePaintBoxMouseDown();
  void TitlePaintBoxMouseUp(int X, int Y);
  void SplitterPaint(TPaintBoxEs* Sender);
  void SplitterMouseDown(int Index, int GlobalX);
  void SplitterMouseMove(int Index, int GlobalX);
  void SplitterMouseUp();
  void StartEdit(QWidget* Parent, const QFont& Font, const QString& Text, const QRect& Bounds, int Tag);
  void LayoutBtnClick();
  void PrinterBtnClick();
  void PreviewBtnClick();
  void PrintBtnClick();
  void VReportBarChange(int Position);
  void HReportBarChange(int Position);

  bool FirstActivate = true;
  bool FShown = false;
  bool FPeriodEdited = false;  // the period was edited in place: FPeriodText holds until closing
  QString FPeriodText;
  int FEditTag = 0;            // the column whose title the editor edits
  int FWheelPending = 0;       // wheel turned short of a whole notch (a touchpad, a fine wheel)
};

// Width in characters of CharWidth of the column between two splitters' lefts: the nearest whole
// character, halves to even; under half a character (or less) gives 0.
int SplitterColumnWidth(int Left, int PriorLeft, int CharWidth);

// The modal run of ShowReport: exec, then pending messages processed; a sum that stopped at the
// range's end under the open SumStopRecord is told once, over the window. Returns the modal result.
int RunReportForm(TReportForm& Form);
// The window's file written to OutPath without showing it (its format by OutPath's extension),
// as its file button writes it with the layout's title; false with Error on failure.
bool WriteReportFormFile(TReportForm& Form, const QString& OutPath, QString& Error);
// The window a report window belongs to: the modal window open now, else the caller's window.
QWidget* ReportParentWindow();

// Makes a Form (a TReportForm subclass) of Request and Work as a child of Parent (by default
// ReportParentWindow()), runs it modally and releases it, also when its loop or the code after it
// throws.
template <class Form>
int ShowReport(const ReportCall& Request, const ReportWork& Work, QWidget* Parent = ReportParentWindow()) {
  static_assert(std::is_base_of_v<TReportForm, Form>, "a report window derives from TReportForm");
  std::unique_ptr<Form> form(new Form(Request, Work, Parent));
  return RunReportForm(*form);
}
// The same for a Form of a report without key lines.
template <class Form>
int ShowReport(const ReportCall& Request, QWidget* Parent = ReportParentWindow()) {
  static_assert(std::is_base_of_v<TReportForm, Form>, "a report window derives from TReportForm");
  std::unique_ptr<Form> form(new Form(Request, Parent));
  return RunReportForm(*form);
}

}  // namespace nk::repo
