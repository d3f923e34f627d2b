#pragma once
// The price history of the investment analysis ("相場価格の推移"): for one brand over a period
// ending at the evaluation date, a summary of the holding, a line graph of the brand's prices and
// a second line graph of a currency's rates for reference. TBRateView is the analysis' panel
// (BRatePanel of TInvViewFrame); the frame shows it, lays it out and asks it to rebuild.
//
// The brand pick list rows are "display text" TAB "code": for a held brand its name with the
// position suffix and the row key's position kind and brand-list index; for any other brand not
// hidden "(" name ")" and the brand kind followed by the brand-list index.
#include <QImage>
#include <QStringList>

#include <vector>

#include "controls/CompoEsControls.h"
#include "controls/ScreenHint.h"
#include "invest/BRateAxis.h"
#include "invest/InvView.h"

class QLabel;
class TComboEs;
class TEditEs;
class TStringListEs;

namespace nk {

// The brand pick list for the held rows (holding rows of a list by brand) and the brand list.
QStringList MakeBrandPickList(const QStringList& HeldRows);

// What a report request of the price history carries.
struct BRateReport {
  int Index = -1;        // chosen entry of the brand pick list, -1 none
  QString Brand;         // key of the chosen brand, empty none
  QString MType;         // code of the reference currency
  TBRateDateType DateType = dt3Month;
  QString BrandName;     // the brand field's text without surrounding blanks
  QString MTypeName;     // the currency field's text without surrounding blanks
  QStringList Rows;      // the held brands' rows of the list, TAB-separated fields
};
BRateReport BRateReportOf(const TInvViewFrame& Frame);

}  // namespace nk

class TBRateView : public TPanelEs {
  Q_OBJECT
 public:
  explicit TBRateView(TInvViewFrame* Frame);
  ~TBRateView() override;

  TEditEs* BRateBrandEdit = nullptr;
  QToolButton* BRateBrandBtn = nullptr;
  TComboEs* BRateDateTypeCombo = nullptr;
  TPanelEs* BRateMainPanel = nullptr;
  TPaintBoxEs* BRatePaintBox = nullptr;
  TGridEs* BRateGrid = nullptr;
  QLabel* BRateImage1 = nullptr;
  QLabel* BRateImage2 = nullptr;
  QLabel* BRateLabel1 = nullptr;
  QLabel* BRateLabel2 = nullptr;
  TPaintBoxEs* BRateGraphPaintBox = nullptr;
  TPaintBoxEs* MRateGraphPaintBox = nullptr;
  QLabel* BRateMTypeLabel = nullptr;
  TEditEs* BRateMTypeEdit = nullptr;
  QToolButton* BRateMTypeBtn = nullptr;

  QStringList BRateList;      // holding rows of the list (base-currency conversion on)
  QStringList BRateShowList;  // the same rows in each brand's own currency, for the summary
  int BRateIndex = -1;
  QString BRateBrand;
  QString BRateMType;
  int PeriodSize = 2;
  int PeriodTitleSize = 0;
  TDateTime PeriodStart = 0;
  std::vector<double> BRateValue, MRateValue;
  double MaxBRate = 1, MinBRate = -1, BRateInterval = 1;
  double MaxMRate = 1, MinMRate = -1, MRateInterval = 1;
  int BRateDecimals = 0, MRateDecimals = 2;
  TRect BRateGraphRect, MRateGraphRect;
  TCrystalBmp GraphBmp;
  // The hint, shown over the screen at the pointer.
  TScreenHint* Hint = nullptr;

  // Clears the choice (no brand, the base currency).
  void ClearChoice();
  void BRateListShow();
  void BRateGraphMake();
  void BRateBrandBtnClick();
  void BRateMTypeBtnClick();
  void PopupSelected(QObject* Sender, int Index);
  void BRateDateTypeComboSelected(QObject* Sender, int Index);
  void BRateGridDrawCell(QObject* Sender, int ACol, int ARow, const TRect& Rect, unsigned State);
  // The value the summary shows in row ARow (1 .. 8) for the chosen brand; Red when it is a loss
  // shown in red.
  QString SummaryText(int ARow, bool& Red) const;
  void RateGraphPaintBoxPaint(QObject* Sender);
  void RateGraphPaintBoxMouseMove(QObject* Sender, TShiftState Shift, int X, int Y);
  void RateGraphPaintBoxMouseLeave(QObject* Sender);
  void BRatePaintBoxPaint(QObject* Sender);
  // Takes the hint away (leaving the view).
  void RemoveHint();
  // The text the hint shows now; empty when none.
  QString HintText() const { return FHintText; }
  // Lays the panel's controls out for its size.
  void PanelLayout();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void ChooseBrand(int Index);
  void MakeGraphRects();
  void ShowDateTypeCaption();
  // True while the analysis has no evaluation date (date 0).
  bool Dayless() const { return FFrame->InvestDate == 0; }
  bool IsPriceBox(QObject* Sender) const { return Sender == BRateGraphPaintBox; }

  TInvViewFrame* FFrame;
  TStringListEs* FList;            // the list the panel builds
  QImage FGraphImage[2];           // what each graph shows, the hint laid over it
  QObject* FHintBox = nullptr;     // the graph the hint is over
  QString FHintText;
  int FHintX = 0, FHintY = 0;
};
