/*
 * Finds the days a diary report covers and turns one day's diary into report rows of day, TAB and
 * text. Table access goes through Diaries(), which falls back to the engine's DataForm, so one of
 * the two must exist. MakeDiaryKeyList gives the days, ReportDiaryRead the rows of a day, and a
 * DiaryTableScope around many reads lets DiaryOpenType report the table as ready.
 */
#include "reports/frame/DiaryKeys.h"

#include <QFile>

#include "data/Journal.h"
#include "data/ReportRequest.h"
#include "reports/frame/PagePlacement.h"
#include "reports/frame/RCommon.h"
#include "reports/frame/RepoDataFile.h"
#include "reports/frame/TypeDef.h"
#include "store/Data.h"
#include "store/FuncsScreen.h"
#include "store/NKTable.h"

namespace nk::repo {

::TDataForm* DiaryDataForm = nullptr;

namespace {

::TDataForm& Diaries() { return *(DiaryDataForm ? DiaryDataForm : ::DataForm); }

// How DiaryRead reaches the table: an open table on the day index as it is (1), else opened and
// closed around the read (0).
uint8_t DiaryOpenType() {
  const TDiaryTable& table = *Diaries().DiaryTable;
  return table.Active() && table.KeyIndex() == 1 ? 1 : 0;
}

void ReadDiaryDays(const QString& From, const QString& To, QStringList& Days) {
  TDiaryTable& table = *Diaries().DiaryTable;
  const nk::OpenedTable open(table, 1);
  QString previous;
  for (table.Find(From); !table.Eof(); table.Next()) {
    const QString day = table.DKey().left(10);
    // Stopping here relies on the day index; "yyyy/mm/dd" strings compare in date order.
    if (day > To) break;
    // Equal days are neighbours in index order, so comparing with the previous record removes
    // repeats.
    if (Days.isEmpty() || day != previous) Days << day;
    previous = day;
  }
}

}  // namespace

bool MakeDiaryKeyList(const ReportCall& Request, QStringList& Days) {
  Days.clear();
  const QString dayFile = nk::RepoDataPath();
  // An existing file decides alone: if it yields no lines, the table is not tried and the message
  // appears.
  if (QFile::exists(dayFile)) Days = ReadRowsFileLines(dayFile).value_or(QStringList());
  else ReadDiaryDays(Request.Date1, Request.Date2, Days);
  if (!Days.isEmpty()) return true;
  ShowInfoMessage(QStringLiteral("対象データはありませんでした。"));
  return false;
}

void ReportDiaryRead(const QString& DDate, QStringList& DList, int DiaryWidth, bool IsTitle) {
  if (IsTitle) {
    DList.clear();
    QString title = Diaries().DiaryRead(DDate, nullptr, DiaryOpenType());
    if (DiaryWidth > 0) {
      QString head;
      SplitAtWidth(title, DiaryWidth, head);
      title = head;
    }
    DList << DDate + u'\t' + title;
    return;
  }
  Diaries().DiaryRead(DDate, &DList, DiaryOpenType());
  // Added before the loop below so that an empty day still gets its row.
  if (DList.isEmpty()) DList << QString();
  if (DiaryWidth > 0) WrapTextLines(DList, DiaryWidth);
  // Texts "a" and "b" of 2024/05/01 become "2024/05/01 TAB a" and "TAB b".
  for (qsizetype i = 0; i < DList.size(); ++i) DList[i] = (i == 0 ? DDate : QString()) + u'\t' + DList[i];
}

QString DiaryRowText(const QString& Row) {
  const qsizetype tab = Row.indexOf(u'\t');
  return tab < 0 ? QString() : Row.mid(tab + 1);
}

QString DiaryShownText(const QString& Row) { return DiaryRowText(Row).replace(u'\t', u' '); }

void DiaryTextRead(const QString& DDate, QStringList& DList) { Diaries().DiaryRead(DDate, &DList, DiaryOpenType()); }

DiaryTableScope::DiaryTableScope() {
  TDiaryTable& table = *Diaries().DiaryTable;
  // A table open on another index is left so, and DiaryOpenType keeps answering 0 for it.
  if (table.Active()) return;
  table.Open(1);
  opened_ = true;
}

DiaryTableScope::~DiaryTableScope() {
  // Diaries() is evaluated again here, so DiaryDataForm must not change while the scope lives.
  if (opened_) Diaries().DiaryTable->Close();
}

}  // namespace nk::repo
