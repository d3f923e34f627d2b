#pragma once
// The investment analysis tables' file in the four formats: the evaluation and creation dates,
// the title, the type caption and the number columns' titles, then one row per shown line of
// levels 1 to 3.
#include <QString>
#include <QStringList>

#include "platform/DateTime.h"
#include "reports/views/Report35Rows.h"

namespace nk::repo {

struct InvestFileContext {
  InvestTable Table = InvestTable::Holder;
  bool ByBrand = false;
  bool AsBase = false;
  QString Title;        // the report title as shown
  QString TypeCaption;  // "保有銘柄のリスト：銘柄別" ...
  TDateTime InvestDate = 0;
};

// Whether a text of the file needs Unicode (title first, then the type caption, the number
// columns' titles and the lines' names and foreign currency symbols).
bool CheckExportTexts(const InvestFileContext& C, const QStringList& Lines);
void WriteFileHeader(const InvestFileContext& C);
void WriteColumnTitles(const InvestFileContext& C);
// The row of line I (nothing for spacer, deeper and unknown trade lines).
void WriteFileRow(const InvestFileContext& C, const QStringList& Lines, int I);
// The whole file of the shown lines into the open report file.
void WriteInvestFile(const InvestFileContext& C, const QStringList& Lines);

}  // namespace nk::repo
