#pragma once
// Making a new data set from the start panel's guide: the page checks, the free file name, the
// account and category skeleton, the new settings file and the empty tables in the work folder.
#include <QString>
#include <QStringList>

#include "platform/DateTime.h"

namespace nk {

// What the guide collected.
struct NewDataSetChoices {
  QString UserName;
  int StartMonthOfYear = 4;  // 1 .. 12
  int StartDayOfMonth = 1;   // 1 .. 31, 31 the month's last day
  int StartDayOfWeek = 2;    // 1 Sunday .. 7 Saturday
  bool MonthOfStartDayNext = false;  // the month display's second choice
  QString CashName;
  QString CashComment;
  QString StartDateText;  // "yyyy/mm/dd"
  QString CarryText;      // the opening balance as typed; empty for 0
  QString BaseMTypeKey;   // currency of the cash account
};

// A refused guide page: the message and the field that gets the focus.
enum class GuideField { None, UserName, CashName, StartDate };
struct GuideCheck {
  GuideField Field = GuideField::None;
  QString Message;
  bool Ok() const { return Field == GuideField::None; }
};
GuideCheck CheckUserPage(const QString& userName);
GuideCheck CheckAccountPage(const QString& cashName, const QString& startDateText);

// The message that refuses a new data set when the templates file (RESOURCE.BTF) is missing,
// unreadable or damaged: its template names, every template's category rows and its currency
// list must each be whole (a set made from a part would lack its currencies or categories
// without a word). Empty when the file is whole.
QString CheckTemplatesFile(const QString& resourceFile);

// DataFolder + "新しいデータ.bts", or the first of "新しいデータ1.bts", "新しいデータ2.bts" ...
// that does not exist. DataFolder ends with "/".
QString FreeDataFileName(const QString& DataFolder);

// The six account rows (TAB fields) of a new data set.
QStringList NewAccountRows(const NewDataSetChoices& choices);
// The category rows (TAB fields) built around a template's rows (TAB fields, level-1 rows
// skipped, income rows before expense rows).
QStringList NewCategoryRows(const QStringList& templateRows);

// Writes [SYSTEM], [ACCGRAPH], [ACCOUNT] and [CATEGORY] of a new settings file, created UTF-16
// holding only its byte-order mark. False when it could not be written.
bool WriteNewSettingsFile(const QString& fileName, const NewDataSetChoices& choices,
                          const QStringList& templateRows, TDateTime now);

// Closes the lock entry of the open data set, empties the work folder, writes the settings file
// with the currency list MTypeList, names the data set in UserPath + "Data/" (DataFileName)
// and creates the empty tables. The lists are not read here.
void CreateNewDataSet(const NewDataSetChoices& choices, const QStringList& templateRows);

}  // namespace nk
