#pragma once
// TViewReportForm: the report window of the viewer reports (the money viewer's and the budget
// viewer's tables). It is the common report window (reports/frame/ReportForm.h) with pages cut
// two ways: by rows (PageList, one entry per row page, the member's own entries) and by columns
// (SPageList, one "c;e" entry per column page holding the logical columns c .. e - 1); page
// PageIndex is row page PageIndex div SPageCount, column page PageIndex mod SPageCount. The name
// column is logical column 0, so it stands only on the first column page.
//
// Beside the common buttons the window has a body font size ("文字ｻｲｽﾞ：", 60 % .. 180 % of
// 10 points), the paper's orientation ("用紙の向き："), the ruling of the body ("縦罫線",
// "横罫線") and the report's settings dialog ("表示設定"). None of these is stored: they last as
// long as the window. Column widths, margins and the title are stored in the layout as in every
// report window.
//
// Geometry of the title strip of a column page with N logical columns, SplitCount = N + 4
// boundaries in page pixels:
//   [0]          left margin
//   [1]          end of the blank before the table (FieldLength 0 characters)
//   [2 + k]      end of logical column StartCol + k
//   [N + 2]      start of the blank after the table (FieldLength 4 characters before [N + 3])
//   [N + 3]      right margin
// The blank after the table is measured from the right margin, so on a page whose columns do
// not fill the room the last column's end [N + 1] lies left of [N + 2]. The positions, the
// splitters and the grid columns are sized to the page (no fixed maximum).
//
// A member supplies the logical columns (which FieldLength entry sizes each and with how many
// pixels beyond its characters), the row pages and a row page's rows, its drawing, and the
// settings dialog; this class cuts the column pages, lays the page out for the font, places the
// grid and splitters of a page and stores a dropped splitter.
#include <QString>
#include <QStringList>

#include <vector>

#include "reports/frame/ReportForm.h"

class QComboBox;
class TCheckBoxEs;

namespace nk::repo {

// The type mark at the right of a name cell: centred in the cell's last Widths character
// widths, each ChrWidth under a 10-point body font and ChrWidth - 1 from 10 points (the mark's
// smaller font), in the body size - 1 or - 2.
struct TTypeMarkBox {
  int Width = 0;     // pixels from the cell's right edge
  int FontSize = 0;  // points
};
TTypeMarkBox TypeMarkBox(int Widths, int ChrWidth, int FontSize);

// Items of the font-size combo: percent of a 10-point body font.
const QStringList& ViewFontSizeItems();
// The body size in points an item stands for ("120 %" -> 12); 0 for no item.
int ViewFontSizeOfItem(const QString& Item);
// Index of the item for a size in points; a size with no item of its own takes the nearest
// item (the smaller on a tie).
int ViewFontSizeIndex(int Size);

// The column pages of logical columns with the given widths, packed greedily into Room pixels:
// a column that would make the running width exceed Room starts a new page (a column wider
// than Room stands alone). Entries "c;e"; none for no columns.
QStringList MakeColumnPages(const std::vector<int>& Widths, int Room);
// The first and the end column of a "c;e" entry (0, 0 for a damaged entry).
void ColumnPageRange(const QString& Entry, int& First, int& End);

// A FieldLength entry from a dropped splitter: Pixels less Padding, in characters of CharWidth,
// rounded to the nearest (halves to even), never below 0.
int ViewColumnChars(int Pixels, int Padding, int CharWidth);

// The splitters' lefts (boundary - 3) while boundary Index of a column page with the boundaries
// Position is dragged Delta pixels. The left margin stops not left of Lo, the right margin not
// right of Hi; a boundary of the table (1 .. n - 3, n the boundaries) between its left neighbour
// and the start of the blank after the table (n - 2), and that start not right of the right
// margin (the blank's start and the right margin move left freely). A drag of the left margin or of a boundary before the table's last
// one moves every boundary from it to the table's end by the same amount (the table shifts, or
// widening a column moves the columns to its right along), none past the start of the blank;
// any other drag moves its boundary alone.
std::vector<int> ViewSplitterLefts(const std::vector<int>& Position, int Index, int Delta, int Lo, int Hi);

// Geometry of the window beyond the common report window (screen pixels).
constexpr int kViewSBtnPanelWidth = 426;  // the right-hand buttons with "表示設定"
constexpr int kViewTitleStripTop = 64;    // the title strip below the header band's top
constexpr int kViewSetBtnWidth = 70;

class TViewReportForm : public TReportForm {
  Q_OBJECT
 public:
  explicit TViewReportForm(const ReportCall& Request, QWidget* parent = nullptr);
  ~TViewReportForm() override;

  // ---- What a viewer report supplies --------------------------------------------------------

  // Number of logical columns; column 0 is the name column.
  virtual int LogicalColumnCount() const = 0;
  // The FieldLength entry of ReportLayout that sizes logical column u, and the pixels the
  // column has beyond its characters: ColumnWidth(u) = FieldLength[ColumnField(u)] x ChrWidth +
  // ColumnPadding(u). A splitter dropped after column u sets that entry.
  virtual int ColumnField(int u) const = 0;
  virtual int ColumnPadding(int u) const = 0;
  // The row pages for a body Height pixels high: PageList gets one entry per row page, in order.
  virtual void MakeRowPages(int Height) = 0;
  // Grid's rows (count and heights) for row page RowPage, remembered for DrawDetail.
  virtual void MakePageRows(TDrawGrid* Grid, int RowPage) = 0;
  // The report's settings dialog; true when the user changed something (the window then cuts
  // its pages afresh and shows the first page).
  virtual bool ExecuteViewSettings() = 0;
  // Height of the title strip beyond its three character lines (a fourth line of some views).
  virtual int TitleStripExtra() const;

  // ---- Commands (public: the print layout and tests use them) -------------------------------

  // Width in screen pixels of logical column u at the current font.
  int ColumnWidth(int u) const;
  // The pages cut afresh after rows were opened or closed: the page shown stays, within the
  // new pages; the print range becomes every page.
  void RebuildPages();
  // The combos and check boxes as the user's choices: font-size item Index, orientation item
  // (0 portrait, 1 landscape), ruling from the two check boxes, the settings dialog.
  void GFontSizeComboSelected(int Index);
  void GOrientationComboSelected(int Index);
  void ViewLineCheckBoxClick();
  void ViewSetBtnClick();
  // The row page and column page of PageIndex.
  int RowPageIndex() const;
  int ColumnPageIndex() const;

  // ---- The common window's rules, as viewer reports have them --------------------------------

  QString GetTypeCaption() override;
  void MakePageData(TDrawGrid* Grid) override;
  void BuildPageList() override;
  int CountPages() const override;
  void ApplyLayout() override;
  void LayoutEdited() override;
  bool SplitterDropped(int Index) override;
  void DragSplitter(int Index, int Delta, int Lo, int Hi) override;
  // The table's end lies over the start of the blank after it, so a table that fills the room
  // keeps its last column's width within reach.
  int FrontSplitter() const override;

  // ---- State --------------------------------------------------------------------------------

  QStringList SPageList;  // "c;e" per column page
  int SPageCount = 0;
  int StartCol = 0;       // first logical column of the page MakePageData made last
  int EndCol = 0;         // one past its last logical column
  int GFontSize = 9;      // body font size in points
  int ChrWidth = 0;       // the digit "9" of "ＭＳ ゴシック" at GFontSize
  int ChrHeight = 0;
  int FldHeight = 0;      // ChrHeight + 6: a row
  int ActHeight = 0;      // ChrHeight + 4
  int ViewLineMode = 0;   // 1 horizontal rules, 2 vertical rules, 3 both

  // ---- Controls -----------------------------------------------------------------------------

  QLabel* GFontSizeLabel = nullptr;
  QComboBox* GFontSizeCombo = nullptr;
  QLabel* GOrientationLabel = nullptr;
  QComboBox* GOrientationCombo = nullptr;
  TCheckBoxEs* ViewVLineCheckBox = nullptr;
  TCheckBoxEs* ViewHLineCheckBox = nullptr;
  TSpeedButtonEs* ViewSetBtn = nullptr;

 protected:
  // The page panel's size for ReportLayout's orientation (landscape 1123 x 794, else 794 x 1123).
  void SizePageToOrientation();
  // The combos and check boxes set from GFontSize, the orientation and ViewLineMode without
  // acting on them (a member calls it once its settings are read).
  void ShowViewOptions();
  void resizeEvent(QResizeEvent* event) override;
};

}  // namespace nk::repo
