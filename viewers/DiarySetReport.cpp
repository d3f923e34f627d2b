// The diary list's report: the listed days handed to the report library as "日記　報告書".
#include <QToolButton>

#include "data/ReportKind.h"
#include "data/ReportRequest.h"
#include "viewers/DataDiary.h"
#include "store/FuncsDate.h"
#include "store/TypeDef.h"
#include "viewers/DiarySet.h"

namespace nk {

// One row per listed day, "yyyy/mm/dd"; the placeholder row gives none.
QList<QStringList> DiaryReportRows(const QStringList& diaryList) {
  QList<QStringList> rows;
  for (const QString& row : diaryList) {
    const TDateTime day = DiaryRowDate(row);
    if (day != 0) rows.append({FormatDateText(day)});
  }
  return rows;
}

}  // namespace nk

void TDiarySetForm::ReportBtnClick() {
  nk::ReportRequest r;
  r.reportName = nk::TitleOf(nk::ReportKind::Diary);
  r.flushLists = false;  // the diary report reads no account or category list
  r.keys = {{QStringLiteral("REPORTDATE1"), FormatDateText(DiaryDate1)},
            {QStringLiteral("REPORTDATE2"), FormatDateText(DiaryDate2)}};
  nk::AddCommonReportKeys(r, this);
  r.rows = nk::DiaryReportRows(DiaryList);
  r.window = this;
  nk::ExecuteReportRequest(r);
}
