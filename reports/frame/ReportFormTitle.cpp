// The title row of the report window: the column titles, the splitters that move the column
// boundaries and margins, and the in-place editing of the header labels and column titles.
#include "reports/frame/ReportForm.h"

namespace nk::repo {

void TReportForm::DrawHeader(const QWidget*, TCanvas&, const QWidget*) {}
TRect TReportForm::GetTitleRect(const QWidget*, int, bool, const QString&) const { return TRect{}; }
void TReportForm::EndLabelEdit() {}
void TReportForm::EditLabelMouseUp(TEditLabelEs*, int, int) {}
void TReportForm::LabelEditExit() {}
void TReportForm::SplitterHide() {}
void TReportForm::mouseMoveEvent(QMouseEvent* event) { QDialog::mouseMoveEvent(event); }
void TReportForm::ShowSplitters(bool) {}
bool TReportForm::SplittersShown() const { return false; }
void TReportForm::TitlePanelMouseEnter() {}
void TReportForm::TitlePanelMouseLeave() {}
void TReportForm::TitlePaintBoxMouseMove(int, int) {}
void TReportForm::TitlePaintBoxMouseDown() {}
void TReportForm::TitlePaintBoxMouseUp(int, int) {}
void TReportForm::SplitterPaint(TPaintBoxEs*) {}
void TReportForm::SplitterMouseDown(int) {}
void TReportForm::SplitterMouseMove(int, int) {}
void TReportForm::SplitterMouseUp() {}
void TReportForm::StartEdit(QWidget*, const QFont&, const QString&, const QRect&, int) {}
void TReportForm::LayoutBtnClick() {}
void TReportForm::PrinterBtnClick() {}
void TReportForm::PreviewBtnClick() {}
void TReportForm::PrintBtnClick() {}
void TReportForm::FileOut() {}

}  // namespace nk::repo
