#pragma once
// Today's status (the main window's third view): net worth at a date and its change, balances
// by account type, income, expense and cash flow of the month or fiscal year against an earlier
// period, the five categories most over budget and the five largest expense categories with a
// pie chart. The figures come from TDataForm's InfoView* computations (viewers/DataInfoView.cpp)
// and the rules of viewers/InfoViewRules.h.
//
// Settings in [SYSTEM] of the work folder's "Nokaru.BTF": InfoAccMode (0), InfoCatMode (0),
// InfoCatLevel (3), written as soon as a combo changes; InfoAccStr, the account rows left out.
#include <QFrame>
#include <QPoint>

#include <array>
#include <functional>

#include "platform/Currency.h"
#include "platform/DateTime.h"
#include "viewers/InfoViewRules.h"
#include "viewers/ViewSum.h"

class QLabel;
class QScrollArea;
class TBtnLabelEs;
class TComboEs;
class TEditEs;
class TPaintBoxEs;
class TPanelEs;
class TSpeedButtonEs;
class TStringListEs;
namespace nk {
class PieHoverLabel;
// The property of an amount label showing the marks for a figure past the range whose true value
// is known: that figure whole ("(" and ")" round a comparison's), for the report.
inline constexpr char kInfoWholeFigure[] = "wholeFigure";
}

// Geometry of the view.
inline constexpr int kInfoBodyWidth = 753;    // the body panel
inline constexpr int kInfoButtonWidth = 81;   // the button panel
inline constexpr int kInfoHeaderHeight = 34;
inline constexpr int kInfoGraphHeight = 180;  // the pie chart's paint box

class TInfoViewFrame : public QFrame {
  Q_OBJECT
 public:
  explicit TInfoViewFrame(QWidget* AOwner = nullptr);
  ~TInfoViewFrame() override;

  void FrameInit();
  void FrameActivate();
  void FrameReshow();
  void FrameResize();
  void CloseBtnClick();
  void DateEditExit();
  void DateBtnClick();
  void BtnLabelClick(QChar AccType);
  // The report "今日の状況　報告書" of the page shown (viewers/InfoViewReport.cpp).
  void ReportBtnClick();

  // The main window: shows the money viewer again (FrameTypeChange ftViewer, vtBase), refreshes
  // and focuses it. Set by the main window.
  std::function<void()> ReturnToViewer;
  // The width of the main window's client area, for the layout; -1 when it is not showing.
  std::function<int()> MainClientWidth;

  TDateTime InfoCurDate = 0;
  int AccMode = 0;
  int CatMode = 0;
  int CatLevel = 3;
  TDateTime TermDate1 = 0;
  TDateTime TermDate2 = 0;
  Currency CarryChange;  // the change of net worth against the comparison date
  TStringListEs* InfoAccList = nullptr;
  TStringListEs* InfoCatList = nullptr;
  TStringListEs* IncCatList = nullptr;
  TStringListEs* ExpCatList = nullptr;
  TStringListEs* InfoBudList = nullptr;
  std::array<QString, 5> BCatNo;
  std::array<QString, 6> GCatNo;
  // The slices' figures and their total, exact: the shares and the pie come from them whole.
  nk::PieValues ValueList{};
  nk::WideSum TotalValue;
  nk::PieGeometry Pie;
  int GraphIndex = -1;
  QPoint HoverPoint{-1, -1};

  // Controls (public for the main window's wiring and for tests). The panels stand on a page that
  // scrolls when the frame is smaller than the page.
  QScrollArea* Scroller = nullptr;
  QWidget* Page = nullptr;
  TPanelEs* HeaderPanel = nullptr;
  TEditEs* DateEdit = nullptr;
  TSpeedButtonEs* DateBtn = nullptr;
  QLabel* CarryLabel = nullptr;
  QLabel* SCarryLabel = nullptr;
  TComboEs* AccModeCombo = nullptr;
  TPanelEs* BtnPanel = nullptr;
  TSpeedButtonEs* ReportBtn = nullptr;
  TSpeedButtonEs* CloseBtn = nullptr;
  TPanelEs* InfoPanel = nullptr;
  TBtnLabelEs* AssSetBtnLabel = nullptr;
  TBtnLabelEs* LiaSetBtnLabel = nullptr;
  // Carry11, 12, 13, 19, 10, 21, 22, 29, 20 in this order.
  std::array<QLabel*, 9> CarryLabels{};
  QLabel* TermDateLabel = nullptr;
  TComboEs* CatModeCombo = nullptr;
  TComboEs* CatLevelCombo = nullptr;
  QLabel* PCatValueTitleLabel = nullptr;
  QLabel* CPCatValueTitleLabel = nullptr;
  // Inc, Exp, Cat, CInc, CExp, CCat; [n][0] the status period, [n][1] the comparison.
  std::array<std::array<QLabel*, 2>, 6> ValueLabels{};
  std::array<QLabel*, 5> BNameLabels{}, BValueLabels{}, CValueLabels{}, SRateLabels{};
  std::array<QLabel*, 6> ColorLabels{}, GNameLabels{}, GValueLabels{};
  // The colour of a rank's colour box: its series colour, white while the rank is empty.
  TColor BoxColor(int Rank) const;
  TPaintBoxEs* GraphPaintBox = nullptr;
  // The pie's hover label, over the screen at the pointer (a window of its own).
  nk::PieHoverLabel* HoverLabel = nullptr;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void BuildControls();
  void SetPanelColors();
  void SetBoxColor(int Rank, TColor Color);
  void ComboSelected(int which, int index);
  // A figure past what an amount holds (a sum whose true value is lost, or a total beyond the
  // range) shows "#" marks, never the range's end as a figure; MarksShown notes it.
  void ShowAmount(QLabel* label, const TViewSum& value, const QString& prefix = QString(), const QString& suffix = QString());
  // Set where a figure shows the marks in this display: the user is told of a sum past the range
  // once the page is filled, and only with the marks the message explains.
  bool MarksShown = false;
  void FillOverBudget();
  void FillTopFive();
  void GraphPaintBoxPaint();
  void GraphPaintBoxMouseMove(int X, int Y);
  void GraphPaintBoxMouseLeave();
  // Takes the hover label down (what it covered shows again) and un-highlights the slice.
  void ClearHover();
  void DrawSlice(QPainter& p, int i, bool highlighted);
};
