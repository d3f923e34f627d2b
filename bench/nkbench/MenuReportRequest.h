#pragma once
// A report request as the report menu writes it when the user changes nothing but the period:
// the entry's option page at its defaults (its pre-checked accounts, categories and groups,
// every level, the default options), for the headless report runs of nkbench and the report
// benchmarks. Each step follows the menu's option page (shell/PrnMenuPage.cpp) and its Next
// button (shell/PrnMenuRequest.cpp); a test holds the two to the same request file.
#include <QString>

#include <exception>

#include "controls/ShutGrid.h"
#include "controls/TStringListEs.h"
#include "data/CatalogueAccess.h"
#include "data/CataloguePickLists.h"
#include "data/ReportRequest.h"
#include "shell/PrnMenuRules.h"
#include "store/CommonIni.h"
#include "store/Data.h"
#include "store/Funcs.h"

namespace nkbench {

namespace detail {

// The code of a list row ("-2" + code + TAB ...) and its level character.
inline QString CodeOfRow(const QString& row) { return row.mid(2, 8); }
inline QChar LevelOfRow(const QString& row) { return row.size() > 1 ? row.at(1) : QChar(); }

// The check states of a list whose rows `codes` were clicked once each, as the page checks
// them: a row already checked through its parent stays checked.
inline std::vector<uint8_t> CheckedStates(const QStringList& rows, const QStringList& codes) {
  std::vector<uint8_t> states(size_t(rows.size()), 0);
  for (const QString& code : codes) {
    for (qsizetype i = 0; i < rows.size(); ++i) {
      if (CodeOfRow(rows[i]) != code) continue;
      uint8_t& state = states[size_t(i)];
      if (state == 0 || state == 3) {
        state = nk::ToggledCheckState(state);
        nk::PropagateCheck(rows, states, int(i));
      }
      break;
    }
  }
  return states;
}

// The rows of a list whose level-1 rows are all checked (the group and brand lists).
inline std::vector<uint8_t> TopRowsChecked(const QStringList& rows) {
  std::vector<uint8_t> states(size_t(rows.size()), 0);
  for (qsizetype i = 0; i < rows.size(); ++i) {
    if (LevelOfRow(rows[i]) != u'1' || states[size_t(i)] != 0) continue;
    states[size_t(i)] = nk::ToggledCheckState(0);
    nk::PropagateCheck(rows, states, int(i));
  }
  return states;
}

// Whether a checked ordinary account of the list is in a foreign currency or holds a brand: the
// valuation choice is usable then.
inline bool ForeignAccountChecked(const QStringList& rows, const std::vector<uint8_t>& states) {
  for (qsizetype i = 0; i < rows.size(); ++i) {
    const uint8_t s = i < qsizetype(states.size()) ? states[size_t(i)] : 0;
    if (s != 1 && s != 2) continue;
    const QString code = CodeOfRow(rows[i]);
    if (code.size() < 3 || code.at(1) != u'A') continue;
    if (code.at(2) == u'5' || !IsBaseMType(GetAccMType(code))) return true;
  }
  return false;
}

}  // namespace detail

// The request of the report `name` over from .. to ("yyyy/mm/dd"; the period comparison's
// second range sfrom .. sto). The period is written as the page's date fields hold it: months
// for the budget comparison.
inline nk::ReportRequest MenuReportRequest(const QString& name, const QString& from, const QString& to,
                                           const QString& sfrom = {}, const QString& sto = {}) {
  // The menu sets the name first: the pick lists offer what this report takes.
  ReportName = name;
  const nk::PrnPage page = nk::PrnPageOf(name, nk::ForeignOrBrandAccountsExist(), nk::InvestmentAccountExists());
  nk::PrnChoices c;
  c.name = name;
  c.date1 = from;
  c.date2 = to;
  switch (page.period) {
    case nk::PrnPeriodForm::Months:
      c.date1 = from.left(7);
      c.date2 = to.left(7);
      break;
    case nk::PrnPeriodForm::TwoRanges:
      c.sdate1 = sfrom;
      c.sdate2 = sto;
      break;
    case nk::PrnPeriodForm::OneDate: c.date2.clear(); break;
    case nk::PrnPeriodForm::FiscalYear:
      c.date1 = from.left(4);
      c.date2.clear();
      break;
    case nk::PrnPeriodForm::Range: break;
  }
  const bool brandReport = page.brandTree;
  if (page.accMode != 0) {
    TStringListEs list;
    list.KeyPos = 3;
    list.KeyLen = 8;
    MakeAccPickList(list, page.accMode, QString());
    if (!((page.accMode == 6 || page.accMode == 7) && list.IsEmpty())) {
      c.accRows = list.Lines();
      if (page.accMode == 7 && !c.accRows.isEmpty() && c.accRows[0].startsWith(u'+')) c.accRows[0][0] = u'-';
      c.accStates = detail::CheckedStates(c.accRows, nk::PrnPreCheckCodes(page.accChecks));
      c.accShown = true;
    }
    // A brand report shows its accounts while it counts by account (its first option).
    if (brandReport) c.accShown = page.o1Default == 0 && !c.accRows.isEmpty();
  }
  if (page.categories) {
    TStringListEs list;
    list.KeyPos = 3;
    list.KeyLen = 8;
    MakeCatPickList(list, 6, u'9');
    c.catRows = list.Lines();
    c.catStates = detail::CheckedStates(c.catRows, nk::PrnPreCheckCodes(page.catChecks));
    c.catShown = true;
  }
  if (brandReport) {
    c.groupRows = nk::PrnBrandTree(name == u"銘柄別譲渡損益明細　報告書");
    c.groupStates = detail::TopRowsChecked(c.groupRows);
    c.groupShown = page.o1Default == 1 && !c.groupRows.isEmpty();
  } else if (page.groups) {
    QStringList groups;
    try {
      if (DataForm != nullptr) DataForm->GroupSetRead(groups);
    } catch (const std::exception&) {
      groups.clear();  // no group table: only "-グループなし-"
    }
    c.groupRows = nk::GroupChoiceRows(groups);
    c.groupStates = detail::TopRowsChecked(c.groupRows);
    c.groupShown = !c.groupRows.isEmpty();
  }
  c.catLevel = 3;
  c.o1Shown = !page.o1Title.isEmpty();
  c.o2Shown = !page.o2Title.isEmpty();
  c.order1 = c.o1Shown ? page.o1Default : 0;
  c.order2 = c.o2Shown ? page.o2Default : 0;
  c.order3 = 0;
  // The valuation choice is usable only while a foreign account is checked; the account detail
  // takes it only with its second option.
  c.o3Usable = page.o3;
  if (page.o3 && (name == u"アカウント(口座)の合計　報告書" || name == u"アカウント(口座)の明細　報告書" ||
                  name == u"アカウント(口座)推移グラフ" || name == u"アカウント(口座)構成比推移グラフ")) {
    const bool foreign = detail::ForeignAccountChecked(c.accRows, c.accStates);
    c.o3Usable = foreign && (name != u"アカウント(口座)の明細　報告書" || c.order1 == 1);
  }

  nk::ReportRequest r = nk::PrnReportRequest(c, nullptr);
  r.library = nk::IsPrnGraphEntry(name) ? nk::ReportLibrary::Graph : nk::ReportLibrary::Report;
  return r;
}

// Writes UserPath "Temp/Report.BTF" with MenuReportRequest.
inline bool WriteMenuReportRequest(const QString& name, const QString& from, const QString& to,
                                   const QString& sfrom = {}, const QString& sto = {}) {
  return nk::WriteReportFile(nk::ReportRequestPath(), MenuReportRequest(name, from, to, sfrom, sto));
}

}  // namespace nkbench
