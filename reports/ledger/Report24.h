#pragma once
// The brand reports' window (trade detail by brand, capital gains by brand): per brand position
// (or brand-holding account) the holding carried into the period, every trade of the period with
// the holding, book value and moving-average price after it and, for a sale, its realised gain,
// and the group's gain total. Options "売却取引のみ" (sales only; disabled when nothing was sold)
// and "銘柄別に改ページ" (a page per group, on at every opening). The page is landscape A4 (its
// layout's paper); its rows cannot be opened.
#include <QStringList>

#include <vector>

#include "reports/frame/ReportForm.h"
#include "reports/ledger/Report24Rows.h"

class TCheckBoxEs;

namespace nk::repo {

// What one cell of a row shows.
struct TReport24Cell {
  QString Text;
  enum Align { Left, Centre, Right } Alignment = Left;
  bool Negative = false;  // a number below zero (drawn red)
};
// Cell ACol of Row; Above is the row drawn above it (null on the page's first row); Order and
// Date1 are the request's ORDER1 and period start (the carried-in row's date).
TReport24Cell Report24Cell(const TReport24Row& Row, const TReport24Row* Above, int ACol, int Order,
                           const QString& Date1);

class TReport24Form : public TReportForm {
  Q_OBJECT
  // The rows of the page shown, one TAB-joined line of its cell texts each (tests).
  Q_PROPERTY(QStringList PageTexts READ PageTexts)
 public:
  explicit TReport24Form(const ReportCall& Request, const ReportWork& Work, QWidget* parent = nullptr);

  QString GetTypeCaption() override;
  void MakePageData(TDrawGrid* Grid) override;
  void DrawDetail(TDrawGrid* Grid, TCanvas& PCanvas, int ACol, int ARow, const TRect& PRect,
                  const QWidget* Control) override;
  QString GetTitleText(int Index) override;
  bool TitleRightAligned(int Index) const override;
  void BuildPageList() override;
  bool PageBreak() const override;
  bool FileOutScanTexts() override;
  void FileOutHeading() override;
  void FileOutKey(int KeyIndex) override;
  bool FileOutUsesFont() const override;

  void ShowCheckBoxClick();
  void PageCheckBoxClick();
  QStringList PageTexts() const;
  TReport24Options Options() const;

  TCheckBoxEs* ShowCheckBox = nullptr;
  TCheckBoxEs* PageCheckBox = nullptr;
  QFrame* Bevel3 = nullptr;
  QLabel* CommentLabel = nullptr;
  std::vector<TReport24Row> ValueList;  // the rows MakePageData made last

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The key of the first group of the page shown; empty with no pages.
  QString PageFirstKey() const;
  void PlaceComment();
  void OptionClick();
};

void ShowReport24(const ReportCall& Request, const ReportWork& Work);

}  // namespace nk::repo
