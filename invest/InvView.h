#pragma once
// TInvViewFrame: the investment analysis, one of the main window's views. For one evaluation date
// it shows the holdings list, the forecast or the realised results (one owner-drawn grid over the
// rows of TDataForm.InvestListMake), by account or by brand; the price history and the portfolio
// have their panels here and are drawn by their own units.
//
// The main window creates the frame once, calls FrameInit each time its menu opens the view,
// then brings it to the front and calls FrameActivate. After data changes it calls FrameReshow
// and then OnRateChanged. The close button goes back through nk::InvViewServices().
#include <QFrame>

#include <functional>
#include <vector>

#include "controls/RowScrollBar.h"
#include "invest/BRateAxis.h"
#include "platform/DateTime.h"
#include "platform/Events.h"
#include "platform/Gdi.h"
#include "store/TypeDef.h"

class QKeyEvent;
class QLabel;
class QMenu;
class QAction;
class QScrollBar;
class QToolButton;
class TComboEs;
class TEditEs;
class TGridEs;
class TPanelEs;
class TCheckBoxEs;
class TSpeedButtonEs;
class TStringListEs;
class TBRateView;
class TPFolioView;


namespace nk {

// What the view needs of the main window (filled by the shell; a test swaps single members).
struct InvViewCalls {
  // The close button: the main window shows the money viewer again (FrameTypeChange with
  // ftViewer and vtBase), refreshes it and gives it the focus.
  std::function<void()> ReturnToViewer;
  // ExecuteHelpDisp(topic) for the help button.
  std::function<void(const QString& Topic)> ShowHelp;
};
InvViewCalls& InvViewServices();

// Geometry fixed by the view's layout.
inline constexpr int kInvHeaderBottom = 35;   // the separator line ends here
inline constexpr int kInvRowHeight = 22;      // default height of a list row
inline constexpr int kInvGraphWidth = 960;    // content width of the graph analyses
inline constexpr int kInvTypeComboWidth = 200;  // the analysis combo where the header has room
inline constexpr int kInvGiveWayGap = 14;       // a control that gives way keeps this from the next

// Width a combo box needs to show the widest of its items (with the leading blank of its caption)
// beside its button.
int ComboFitWidth(const TComboEs& combo);

}  // namespace nk

class TInvViewFrame : public QFrame {
  Q_OBJECT
 public:
  explicit TInvViewFrame(QWidget* AOwner = nullptr);
  ~TInvViewFrame() override;

  // Header row.
  QLabel* Label1 = nullptr;
  TComboEs* InvTypeCombo = nullptr;
  QLabel* Label2 = nullptr;
  TSpeedButtonEs* HelpBtn = nullptr;
  QLabel* SDateLabel = nullptr;
  QLabel* HDateLabel = nullptr;
  TEditEs* HDateEdit = nullptr;
  TSpeedButtonEs* HDateBtn = nullptr;
  TSpeedButtonEs* ReportBtn = nullptr;
  TSpeedButtonEs* CloseBtn = nullptr;
  QFrame* InvBevel = nullptr;
  // The list analyses.
  TPanelEs* InvestPanel = nullptr;
  TComboEs* InvKindCombo = nullptr;
  QLabel* CommentLabel = nullptr;
  TCheckBoxEs* BaseMTypeCheckBox = nullptr;
  TPanelEs* InvestMainPanel = nullptr;
  TGridEs* InvestGrid = nullptr;
  QScrollBar* InvestHBar = nullptr;
  TRowScrollBar* InvestVBar = nullptr;
  // The graph analyses (drawn by their own units: invest/BRateView, invest/PFolioView).
  TPanelEs* BRatePanel = nullptr;
  TPanelEs* PFolioPanel = nullptr;
  TBRateView* BRateView = nullptr;    // the price history on BRatePanel
  TPFolioView* PFolioView = nullptr;  // the portfolio on PFolioPanel
  QMenu* SizePopupMenu = nullptr;
  QAction* InvLenPopMenu = nullptr;
  // The forecast's in-place editor over the current editable cell (invest/InvForecast.cpp).
  QFrame* Panel = nullptr;
  TEditEs* Edit = nullptr;
  QToolButton* Btn = nullptr;

  TInvType InvType = itHolder;
  TInvKind InvKind = ikAccount;
  TPFolioType PFolioType = pfBrand;
  TBRateDateType BRateDateType = dt3Month;
  TDateTime InvestDate = 0;          // the evaluation date
  TStringListEs* InvestList = nullptr;  // rows of the current list
  std::vector<int> IndexList;        // for each grid row, the list row shown in it
  int CurrentRow = -1;
  int EditCol = -1;
  int EditRow = -1;
  bool GridDownCell = false;
  bool EditModified = false;  // the editor's text was changed since it was opened

  TNotifyEvent OnRateChanged;  // set to RateChange by the constructor

  void FrameInit();
  void FrameActivate();
  void FrameReshow();
  // Rebuilds the shown list, keeping the open or closed state of its groups.
  void InvestListShow();
  // Grid rows for the visible list rows (descendants of closed groups get none).
  void MakeIndexList();
  // "列幅を規定値に戻す": the current analysis' columns back to their default widths.
  void InvLenPopMenuClick();
  // Handlers the controls call.
  void InvTypeComboSelected(QObject* Sender, int Index);
  void InvKindComboSelected(QObject* Sender, int Index);
  void BaseMTypeCheckBoxClick();
  void DateEditExit();
  void CloseBtnClick();
  void HelpBtnClick();
  void RateChange(QObject* Sender);
  void FrameResize();
  void InvestGridDrawCell(QObject* Sender, int ACol, int ARow, const TRect& Rect, unsigned State);

  // Forecast editing (invest/InvForecast.cpp).
  bool IsEditCell(int ACol, int ARow) const;
  // Makes the cell current and focuses the grid; the editor opens there when it is editable.
  void GridEditGet(int ACol, int ARow);
  // The editor to the next (Qt::Key_Tab, Key_Return, Key_Enter, Key_Right) or previous
  // (Qt::Key_Backspace, Key_Left) editable cell, wrapping round the rows.
  void GridNextCell(int Key);
  // Grid row UndoRow gets the text of an undo buffer back in the field of UndoCol; the
  // forecast is recomputed.
  void InvestListReset(int UndoCol, int UndoRow, const QString& UndoText);
  void GridEditChange();
  void GridEditExit();
  void GridEditKeyDown(int& Key, TShiftState Shift);
  void GridEditKeyPress(QChar& Key);
  void GridBtnClick();
  void Calcurated(QObject* Sender, long double Value);
  // The main window's Undo for the buffer "InvGridEditChange"; false for any other buffer.
  bool UndoGridEdit();

  // The report button and the main window's report command (invest/InvReport.cpp).
  void ReportBtnClick();

  // How many times the work tables were rebuilt (a test and the benchmark read it).
  int RebuildCount() const { return FRebuildCount; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  // The frame lays itself out whenever it is shown: a resize while hidden is skipped.
  void showEvent(QShowEvent* event) override;

 private:
  void BuildControls();
  // A window too narrow for the header's places: the controls on the left give way to the date.
  void HeaderGiveWay(int a);
  // The same for the list's row above the grid: its note and check box give way to the kind combo.
  void PanelRowGiveWay();
  void Rebuild();              // work tables, then the current analysis
  void ShowAnalysis();         // the current analysis from the work tables
  void ResetScrollBars();
  void ApplyColumnWidths();
  void CheckColumnWidths();
  void ToggleGroup(int gridRow);
  void GridMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  void GridMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  void SettingsRead();
  void SettingsWrite();
  QString RowText(int gridRow) const;
  // Forecast editing (invest/InvForecast.cpp).
  void BuildForecastEditor();
  // Called while a list cell is drawn: queues the editor for the current editable cell and
  // tells whether the cell is editable.
  bool ForecastCellDrawing(int ACol, int ARow);
  void DrawForecastFrame(int ACol, const TRect& Rect);
  void QueueForecastEditor();
  void PlaceForecastEditor();
  bool TypeIntoForecastEditor(QKeyEvent* Key);
  void HideForecastEditor();
  void ForecastMouseUp(int X, int Y);
  void StoreForecastEntry();
  void RepaintForecastCells();

  int FRebuildCount = 0;
  bool FReshowFresh = false;  // FrameReshow has just rebuilt for InvestDate
  int FDownCol = -1, FDownRow = -1;
  QChar FDownLevel;
  int FDownX = -1;  // pointer x of that press
  bool FEditorQueued = false;  // a placement of the editor waits for the event loop
  bool FEditExiting = false;   // GridEditExit is running (a message box may move the focus)
};
