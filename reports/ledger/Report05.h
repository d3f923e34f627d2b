#pragma once
// The cash-flow report window: the plain report (one page: a line per kind, the inflow and the
// outflow total and the net) and the detailed report (under each kind its detail lines and the
// kind's total, inflows and outflows on pages of their own, the net on the last outflow page).
// A click left of a header's caption collapses or expands its group; an amount cell under the
// mouse is framed as the one that opens its journal lines.
#include <QStringList>

#include <vector>

#include "reports/frame/ReportForm.h"
#include "reports/ledger/Report05Rows.h"
#include "store/TypeDef.h"

namespace nk::repo {

class TReport05Form : public TReportForm {
  Q_OBJECT
 public:
  explicit TReport05Form(const ReportCall& Request, const ReportWork& Work, QWidget* parent = nullptr);

  QString GetTypeCaption() override;
  bool TitleRightAligned(int Index) const override;
  void MakePageData(TDrawGrid* Grid) override;
  void DrawDetail(TDrawGrid* Grid, TCanvas& PCanvas, int ACol, int ARow, const TRect& PRect,
                  const QWidget* Control) override;
  void BuildPageList() override;
  bool FileOutScanTexts() override;
  void FileOutHeading() override;
  void FileOutKey(int KeyIndex) override;
  bool FileOutWritesKey(int KeyIndex) const override;
  bool FileOutUsesFont() const override;

  bool Detailed() const { return Detailed_; }
  // Page list rebuilt after a header was switched; the shown page stays.
  void RebuildPages();
  // The drill-down request of row Row: its category, the whole period, its codes.
  TObjRec MakeObjRec(int Row) const;

  TEditLabelEs* SelectGroupLabel = nullptr;
  QChar PageKeyMode = QLatin1Char('0');
  std::vector<TReport05Row> ValueList;  // the rows MakePageData made last

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void DetailGridMouseDown(TMouseButton Button, int X, int Y);
  void DetailGridMouseMove(int X, int Y);
  void DetailGridMouseUp(TMouseButton Button, int X, int Y);
  // X where the caption of a line of Code starts in its cell (its level's indent).
  int CaptionIndent(const QString& Code) const;

  bool Detailed_ = false;
  int FileSkipTo_ = 0;  // the file walk's next shown line
};

void ShowReport05(const ReportCall& Request, const ReportWork& Work);

}  // namespace nk::repo
