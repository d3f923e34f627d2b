#pragma once
// The today's-status report window: one fixed page of the main program's status summary (net
// worth and its change, balances by account class, income and expense against the previous
// period, the cash-flow totals, the five categories most over budget, the largest expense
// categories with their pie), read from the 66 lines of "Temp/RepoData.BTF" (Report34Rows.h).
//
// The page is a band of shapes and labels at fixed places (no grid, no column titles, no
// splitters); the pie is painted. For a printed page the window's detail grid is one cell as
// large as the band: its DrawDetail copies the band's shapes and labels onto the page, the
// legend boxes and the pie (Prn34.h), so the shared print layout prints this page too.
#include <array>

#include "reports/frame/ReportForm.h"
#include "reports/views/Report34Rows.h"

class TLabel;
class TShape;

namespace nk::repo {

// Geometry of the page body (band pixels), fixed by its design.
constexpr int kStatusBodyWidth = 1047;
constexpr int kStatusBodyHeight = 654;
constexpr int kStatusHeaderHeight = 64;
constexpr QRect kStatusPieBox{562, 351, 480, 297};  // GraphPaintBox
constexpr int kBudgetNameWidth = 192;
constexpr int kExpenseNameWidth = 256;

class TReport34Form : public TReportForm {
 public:
  // Page: the status the window shows (read before the window is made).
  TReport34Form(const ReportCall& Request, const StatusPage& Page, QWidget* parent = nullptr);

  QString GetTypeCaption() override;
  void BuildPageList() override;
  void MakePageData(TDrawGrid* Grid) override;
  void DrawDetail(TDrawGrid* Grid, TCanvas& PCanvas, int ACol, int ARow, const TRect& PRect,
                  const QWidget* Control) override;
  bool FileOutScanTexts() override;
  void FileOutHeading() override;

  // The pie into Box (PaintBox's area in Control's coordinates; Control null: the screen).
  void GrawInfoGraph(TCanvas& PCanvas, const TRect& Box, const QWidget* Control);

  const StatusPage& Page() const { return Page_; }
  // Names of the rows as the page shows them (shortened with "~" to fit their labels).
  QString BudgetName(int Row) const;
  QString ExpenseName(int Row) const;

  // The page body's controls, named as the design names them.
  TLabel* InfoDateLabel = nullptr;
  TLabel* CarryLabel = nullptr;
  TLabel* AccModeLabel = nullptr;
  TLabel* SCarryLabel = nullptr;
  TLabel* TermDateLabel = nullptr;
  TLabel* LastTermTitleLabel = nullptr;
  TLabel* CLastTermTitleLabel = nullptr;
  TLabel* ActTitleLabel = nullptr;
  TLabel* GraphTypeLabel = nullptr;
  std::array<TLabel*, 9> CarryLabels{};    // Carry11 .. Carry20 in the order of the lines
  std::array<TLabel*, 6> PaymentLabels{};  // IncValue, PIncValue, ExpValue, PExpValue, CatValue, PCatValue
  std::array<TLabel*, 6> CashLabels{};     // CIncValue ... CPCatValue
  std::array<TLabel*, 5> BNameLabels{}, BValueLabels{}, CValueLabels{}, SRateLabels{};
  std::array<TLabel*, 6> ColorLabels{}, GNameLabels{}, GValueLabels{}, GRateLabels{};
  TPaintBoxEs* GraphPaintBox = nullptr;

 private:
  void BuildBody();
  void FillBody();

  StatusPage Page_;
};

namespace Report34 {
// Reads the rows file; a missing or short file is told to the user and no window opens.
void ShowReport(const ReportCall& Request);
// The report at its defaults written to OutPath (format by extension) as the file button writes it.
bool WriteReportFile(const ReportCall& Request, const QString& OutPath, QString& Error);
}  // namespace Report34

}  // namespace nk::repo
