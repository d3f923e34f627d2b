#pragma once
// The diary report's data: the days it shows (the call's KeyList, one "yyyy/mm/dd" a line) and
// the diary of one day as report lines "day TAB text" (further lines "TAB text").
//
// The days come from the diary list's day file "Temp/RepoData.BTF" when the program wrote one
// for this request (UTF-16LE after FF FE, one day a line; the program deletes the file for every
// request without rows, so a file present belongs to this request), otherwise from the diary
// table over the request's period.
#include <QString>
#include <QStringList>

#include "reports/frame/ReportCall.h"

class TDataForm;

namespace nk::repo {

// The engine's data module whose diary table is read; null: the engine's DataForm.
extern ::TDataForm* DiaryDataForm;

// Fills Days with the days of the diary report of Request; false (after
// "対象データはありませんでした。") when there is none.
bool MakeDiaryKeyList(const ReportCall& Request, QStringList& Days);

// The report lines of DDate's diary into DList: with IsTitle only its title, cut to DiaryWidth
// pixels (0: whole); otherwise its text lines, each wrapped to DiaryWidth pixels (0: as they
// are), a day without text giving one line "DDate TAB".
void ReportDiaryRead(const QString& DDate, QStringList& DList, int DiaryWidth, bool IsTitle);

// Keeps the diary table open on its day index for one scope, so that reading the days of a long
// report does not open and close the table for every day; a table already open (the dispatcher
// opens it around the report window) is used as it is and left open.
class DiaryTableScope {
 public:
  DiaryTableScope();
  ~DiaryTableScope();
  DiaryTableScope(const DiaryTableScope&) = delete;
  DiaryTableScope& operator=(const DiaryTableScope&) = delete;

 private:
  bool opened_ = false;  // this scope opened the table and closes it
};

// The text of a report line: all after the day and its TAB (a TAB typed into the diary stays in
// it), and the same as a window or page shows it, each TAB a blank.
QString DiaryRowText(const QString& Row);
QString DiaryShownText(const QString& Row);

// The text lines of DDate's diary as stored (no wrapping), into DList.
void DiaryTextRead(const QString& DDate, QStringList& DList);

}  // namespace nk::repo
