/*
 * Captions the inherited pie window with one report date and colours only the legend headings
 * whose key group is that of the page's first row.
 */
#include "graphs/Graph10.h"

#include <QApplication>

#include "graphs/GrfData.h"
#include "graphs/GrfGlobals.h"
#include "reports/frame/EditLabelEs.h"

namespace nkgrf {

TGraph10Form* Graph10Form = nullptr;

TGraph10Form::TGraph10Form(QWidget* parent) : TGraph06Form(parent, false) {
  PeriodLabel->SetCaption(QStringLiteral("日付：") + ReportDate1);
}

QChar TGraph10Form::LegendGroup(int) const { return KeyGroup(RowKey(StartIndex)); }

bool TGraph10Form::HeaderInColour(int Row) const { return KeyGroup(RowKey(Row)) == KeyGroup(RowKey(StartIndex)); }

}  // namespace nkgrf
