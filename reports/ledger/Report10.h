#pragma once
// The loan detail report window: per loan account of the request the balance brought into the
// period or the borrowed amount, every repayment of the period with its number (or "ﾎﾞｰﾅｽ"),
// date, rate, principal, interest, their sum and the balance left, and the loan's totals in one
// row; a page per loan (the option "ローン別に改ページ", on at every opening) or the loans one
// after another. Its rows cannot be opened.
#include <vector>

#include "reports/frame/ReportForm.h"
#include "reports/ledger/Report10Rows.h"

class TCheckBoxEs;

namespace nk::repo {

class TReport10Form : public TReportForm {
  Q_OBJECT
 public:
  explicit TReport10Form(const ReportCall& Request, const ReportWork& Work, QWidget* parent = nullptr);

  QString GetTypeCaption() override;
  void MakePageData(TDrawGrid* Grid) override;
  void DrawDetail(TDrawGrid* Grid, TCanvas& PCanvas, int ACol, int ARow, const TRect& PRect,
                  const QWidget* Control) override;
  bool TitleRightAligned(int Index) const override;
  bool PageBreak() const override;
  bool FileOutScanTexts() override;
  void FileOutHeading() override;
  void FileOutKey(int KeyIndex) override;
  bool FileOutUsesFont() const override;

  void PageCheckBoxClick();

  TCheckBoxEs* PageCheckBox = nullptr;
  std::vector<TReport10Row> ValueList;
};

// The text and whether it is centred of column ACol (0 number .. 6 balance) of a loan row that
// is neither a heading nor a separator.
QString LoanCellText(const TReport10Row& Row, int ACol, const QString& DateFmt, bool& Centred);

void ShowReport10(const ReportCall& Request, const ReportWork& Work);

}  // namespace nk::repo
