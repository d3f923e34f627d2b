#pragma once
// The ABC analysis window: the categories of the request ranked by amount within their group,
// a page per group (or more for a long one) whose type caption names the group and its total,
// with each category's share of it; "降順"/"昇順" re-rank and return to page 1. An amount cell
// under the mouse is framed as the one that opens its journal lines.
#include <QMap>

#include <vector>

#include "platform/Currency.h"
#include "reports/frame/ReportForm.h"
#include "store/TypeDef.h"

class TRadioGroupEs;

namespace nk::repo {

struct TReport08Row {
  QString KeyNo;
  QString CName;
  QString KeyNoStr;
  nk::WideSum Value;  // exact as the line carries it, narrowed where shown
  int Order = 0;
};

class TReport08Form : public TReportForm {
  Q_OBJECT
 public:
  explicit TReport08Form(const ReportCall& Request, const ReportWork& Work, QWidget* parent = nullptr);

  QString GetTypeCaption() override;
  void MakePageData(TDrawGrid* Grid) override;
  void DrawDetail(TDrawGrid* Grid, TCanvas& PCanvas, int ACol, int ARow, const TRect& PRect,
                  const QWidget* Control) override;
  void BuildPageList() override;
  bool TitleRightAligned(int Index) const override;
  bool FileOutScanTexts() override;
  void FileOutHeading() override;
  void FileOutKey(int KeyIndex) override;
  bool FileOutUsesFont() const override;

  void OrderGroupClick();
  TObjRec MakeObjRec(int Row) const;

  TRadioGroupEs* OrderGroup = nullptr;
  TEditLabelEs* SelectGroupLabel = nullptr;
  QChar PageKeyMode = QLatin1Char('0');
  nk::WideSum PageValue;
  QMap<int, nk::WideSum> TotalValue;  // by group number, exact: a share is a ratio of it
  std::vector<TReport08Row> ValueList;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

void ShowReport08(const ReportCall& Request, const ReportWork& Work);

}  // namespace nk::repo
