#pragma once
// The category detail report window: per category of the request the journal lines of the period
// that count for it, a page per category (the option "カテゴリー別に改ページ", on at every opening)
// or the categories one after another, income, expense and calculated categories never on one
// page; the group filter's text under the period. Its rows cannot be opened.
#include <vector>

#include "reports/frame/ReportForm.h"
#include "reports/ledger/Report04Rows.h"

class TCheckBoxEs;

namespace nk::repo {

class TReport04Form : public TReportForm {
  Q_OBJECT
 public:
  explicit TReport04Form(const ReportCall& Request, const ReportWork& Work, QWidget* parent = nullptr);

  QString GetTypeCaption() override;
  void MakePageData(TDrawGrid* Grid) override;
  void DrawDetail(TDrawGrid* Grid, TCanvas& PCanvas, int ACol, int ARow, const TRect& PRect,
                  const QWidget* Control) override;
  QString GetTitleText(int Index) override;
  bool TitleRightAligned(int Index) const override;
  bool PageBreak() const override;
  bool FileOutScanTexts() override;
  void FileOutHeading() override;
  void FileOutKey(int KeyIndex) override;
  bool FileOutUsesFont() const override;

  // The option changed: pages rebuilt, back to page 1.
  void PageCheckBoxClick();

  TCheckBoxEs* PageCheckBox = nullptr;
  TEditLabelEs* SelectGroupLabel = nullptr;
  // The rows of the page MakePageData made last.
  std::vector<TReport04Row> ValueList;
};

// Shows the window modally for the report tables the data step built.
void ShowReport04(const ReportCall& Request, const ReportWork& Work);

}  // namespace nk::repo
