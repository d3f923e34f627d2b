#pragma once
// The portfolio of the investment analysis ("ポートフォリオ"): a legend of the brands (or brand
// kinds, or risk classes) with their share and amount beside a shaded pie of one wedge per entry,
// largest first; pointing at a wedge pulls it out and shows its figures. TPFolioView is the
// analysis' panel (PFolioPanel of TInvViewFrame).
//
// Portfolio row (TAB-separated): key (position kind and brand-list index, or the class number),
// name, quantity (general float text), investment, market value, valuation profit (amount texts).
// Index n links wedge n, legend row n and list row count - n - 1: n = 0 is the largest entry.
#include <QImage>
#include <QScrollBar>
#include <QStringList>

#include <vector>

#include "controls/CompoEsControls.h"
#include "controls/RowScrollBar.h"
#include "controls/ScreenHint.h"
#include "invest/InvView.h"
#include "invest/PieWedges.h"
#include "platform/Currency.h"

class QLabel;
class TComboEs;
class TStringListEs;

namespace nk {

// The portfolio rows of the holding rows (level "2") of a list by brand in the base currency,
// grouped by Type, ordered ascending by the ordering value (Order 1: market value, else the
// investment) as a number, ties by the rest of the row.
QStringList MakePFolioList(const QStringList& InvestRows, TPFolioType Type, int Order);
// What a report request of the portfolio carries.
struct PFolioReport {
  TPFolioType Type = pfBrand;
  int Order = 0;          // 0 by investment, 1 by market value
  QStringList Rows;       // the portfolio rows, ascending
};
PFolioReport PFolioReportOf(const TInvViewFrame& Frame);

}  // namespace nk

class TPFolioView : public TPanelEs {
  Q_OBJECT
 public:
  explicit TPFolioView(TInvViewFrame* Frame);
  ~TPFolioView() override;

  TComboEs* PFolioTypeCombo = nullptr;
  TRadioGroupEs* PFolioOrderGroup = nullptr;
  TPanelEs* PFolioMainPanel = nullptr;
  TPaintBoxEs* PFolioPaintBox = nullptr;
  TGridEs* PFolioGrid = nullptr;
  TRowScrollBar* PFolioBar = nullptr;
  TPaintBoxEs* PFolioGraphPaintBox = nullptr;
  QLabel* PFolioImage = nullptr;
  QLabel* PFolioLabel = nullptr;

  QStringList PFolioList;
  nk::PieWedges Wedges;
  TPoint GraphCenter;
  TRect PFolioGraphRect;
  int GraphIndex = -1;
  TCrystalBmp GraphBmp;
  // The hint, shown over the screen at the pointer.
  TScreenHint* Hint = nullptr;

  void PFolioShow();
  void PFolioLayout();
  void PFolioTypeComboSelected(QObject* Sender, int Index);
  void PFolioOrderGroupClick(QObject* Sender);
  void PFolioGridDrawCell(QObject* Sender, int ACol, int ARow, const TRect& Rect, unsigned State);
  void PFolioBarChange();
  void PFolioGraphPaintBoxPaint(QObject* Sender);
  void PFolioGraphPaintBoxMouseMove(QObject* Sender, TShiftState Shift, int X, int Y);
  void PFolioGraphPaintBoxMouseLeave(QObject* Sender);
  void PFolioPaintBoxPaint(QObject* Sender);
  // Takes the hint away (leaving the view).
  void RemoveHint();
  // The hint's lines now shown; empty when none.
  QStringList HintLines() const { return FHintLines; }
  int Order() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void PanelLayout();
  void DrawPieWedge(TCanvas& Canvas, int n);
  void DrawPFolioHint(int X, int Y);

  TInvViewFrame* FFrame;
  TStringListEs* FList;     // the list the panel builds
  QImage FPieImage;         // what the pie box shows, the hint laid over it
  bool FHintShown = false;
  int FHintX = 0, FHintY = 0;
  QStringList FHintLines;
};
