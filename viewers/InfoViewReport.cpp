// Today's status report: the page shown, handed to the report library.
#include "viewers/InfoViewReport.h"

#include <QApplication>
#include <QLabel>

#include "data/RegisterRows.h"
#include "platform/AmountFit.h"
#include "platform/CurrencyChecked.h"
#include "data/ReportKind.h"
#include "data/ReportRequest.h"
#include "store/FuncsDate.h"
#include "store/TypeDef.h"
#include "viewers/InfoView.h"

namespace nk {

namespace {

// An amount label's figure for the report: as shown, but a figure past the range whose true value
// is known whole (the report shows the marks too and works its net worth from it exactly).
QString FigureText(const QLabel* label) {
  const QVariant whole = label->property(kInfoWholeFigure);
  return whole.isValid() && label->text().contains(AmountOverflowText()) ? whole.toString() : label->text();
}

}  // namespace

QStringList InfoViewReportLines(const TInfoViewFrame& frame) {
  QStringList lines;
  lines << FormatDateText(frame.InfoCurDate) << QString::number(frame.AccMode) << QString::number(frame.CatMode)
        << QString::number(frame.CatLevel) << FormatDateText(frame.TermDate1) << FormatDateText(frame.TermDate2);
  for (const QLabel* label : frame.CarryLabels) lines << FigureText(label);
  // A change stopped at the range's end has lost its true value: the marks, as the window shows.
  lines << (nk::AtRangeEnd(frame.CarryChange) ? nk::AmountOverflowText() : CurrencyText(frame.CarryChange));
  for (const auto& pair : frame.ValueLabels) lines << FigureText(pair[0]) << FigureText(pair[1]);
  for (std::size_t r = 0; r < frame.BCatNo.size(); ++r)
    lines << frame.BCatNo[r] << FigureText(frame.BValueLabels[r]) << FigureText(frame.CValueLabels[r])
          << frame.SRateLabels[r]->text();
  for (std::size_t r = 0; r < frame.GCatNo.size(); ++r)
    lines << QString::number(frame.BoxColor(int(r))) << frame.GCatNo[r] << FigureText(frame.GValueLabels[r]);
  return lines;
}

}  // namespace nk

void TInfoViewFrame::ReportBtnClick() {
  nk::ReportRequest r;
  r.reportName = nk::TitleOf(nk::ReportKind::TodayStatus);
  nk::AddCommonReportKeys(r, window());
  QList<QStringList> rows;
  for (const QString& line : nk::InfoViewReportLines(*this)) rows << QStringList{line};
  r.rows = rows;
  r.plainRows = true;
  r.window = this;
  nk::ExecuteReportRequest(r);
  setFocus();
  if (QWidget* top = window()) {
    top->raise();
    top->activateWindow();
  }
}
