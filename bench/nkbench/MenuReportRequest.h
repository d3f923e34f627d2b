#pragma once
// A report request as the report menu writes it when the user changes nothing but the period:
// the entry's option page at its defaults (its pre-checked accounts and categories, every level,
// the default options), for the headless report runs of nkbench and the report benchmarks.
#include <QString>

#include "controls/TStringListEs.h"
#include "data/CataloguePickLists.h"
#include "data/ReportRequest.h"
#include "shell/PrnMenuRules.h"

namespace nkbench {

namespace detail {

// The rows of a pick list and their check states: a pre-checked row checked with the rows below
// it (a deeper level, the row's second character), as a click on its check mark does.
inline void PickRows(const TStringListEs& list, const QStringList& checked, QStringList& rows,
                     std::vector<uint8_t>& states) {
  rows = list.Lines();
  states.assign(size_t(rows.size()), 0);
  for (qsizetype i = 0; i < rows.size(); ++i) {
    if (!checked.contains(rows[i].mid(2, 8))) continue;
    const QChar level = rows[i].size() > 1 ? rows[i].at(1) : QChar();
    states[size_t(i)] = 1;
    for (qsizetype j = i + 1; j < rows.size() && rows[j].size() > 1 && rows[j].at(1) > level; ++j)
      states[size_t(j)] = 1;
  }
}

}  // namespace detail

// Writes UserPath "Temp/Report.BTF" for the report `name` over from .. to ("yyyy/mm/dd"; the
// period comparison's second range sfrom .. sto).
inline bool WriteMenuReportRequest(const QString& name, const QString& from, const QString& to,
                                   const QString& sfrom = {}, const QString& sto = {}) {
  const nk::PrnPage page = nk::PrnPageOf(name, nk::ForeignOrBrandAccountsExist(), nk::InvestmentAccountExists());
  nk::PrnChoices c;
  c.name = name;
  c.date1 = from;
  c.date2 = to;
  c.sdate1 = sfrom;
  c.sdate2 = sto;
  if (page.accMode != 0) {
    TStringListEs list;
    MakeAccPickList(list, page.accMode, QString());
    c.accShown = true;
    detail::PickRows(list, nk::PrnPreCheckCodes(page.accChecks), c.accRows, c.accStates);
  }
  if (page.categories) {
    TStringListEs list;
    MakeCatPickList(list, 6, u'9');
    c.catShown = true;
    detail::PickRows(list, nk::PrnPreCheckCodes(page.catChecks), c.catRows, c.catStates);
  }
  c.catLevel = 3;
  c.o1Shown = !page.o1Title.isEmpty();
  c.o2Shown = !page.o2Title.isEmpty();
  c.order1 = c.o1Shown ? page.o1Default : 0;
  c.order2 = c.o2Shown ? page.o2Default : 0;
  c.order3 = 0;
  c.o3Usable = page.o3;
  nk::ReportRequest r;
  r.library = nk::ReportLibrary::Report;
  r.reportName = name;
  QString date1, date2;
  nk::PrnReportDates(c, date1, date2);
  r.keys = {{QStringLiteral("REPORTDATE1"), date1},
            {QStringLiteral("REPORTDATE2"), date2},
            {QStringLiteral("REPORTSDATE1"), c.sdate1},
            {QStringLiteral("REPORTSDATE2"), c.sdate2},
            {QStringLiteral("CATLEVEL"), QString::number(c.catLevel)},
            {QStringLiteral("ORDER1"), QString::number(c.order1)},
            {QStringLiteral("ORDER2"), QString::number(c.order2)},
            {QStringLiteral("ORDER3"), QString::number(nk::PrnOrder3(c))}};
  nk::AddCommonReportKeys(r, nullptr);
  r.keyList = nk::PrnKeyList(c);
  return nk::WriteReportFile(nk::ReportRequestPath(), r);
}

}  // namespace nkbench
