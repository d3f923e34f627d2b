#pragma once
// The money viewer's hand-off as the program writes it (its request writer, UTF-16 rows of
// CurrencyText amounts) over the library's account and category lists, for the money-viewer
// report. The amounts are a fixed function of row and item, so a test computes what a cell
// must show without the code under test; some are zero, some negative, some budgets zero.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>

#include <functional>
#include <optional>

#include "reports/frame/ReportCall.h"
#include "common/TestSupport.h"
#include "controls/TStringListEs.h"
#include "data/CatalogueFixture.h"
#include "data/RegisterRows.h"
#include "data/ReportRequest.h"
#include "platform/Fonts.h"
#include "store/DataLifecycle.h"
#include "platform/IniFile.h"
#include "reports/frame/ReportLayout.h"
#include "reports/frame/TypeDef.h"
#include "reports/views/Report30.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "tests/reports/frame/PdfPrinterFixture.h"

namespace nktest {

using nk::EncodeDate;

// Item `item` of list row `row` (accounts: the carry, periods, totals; categories likewise).
inline Currency ViewAmount(bool cat, int row, int item) {
  if (cat && item <= 28 && (row + item) % 5 == 0) return Currency{};  // zero periods, not totals
  const int64_t v = (row * 7919 + item * 1049 + (cat ? 313 : 0)) % 90001 - 30000;
  return Currency::FromInt(v);
}
// A category's budget: none for every third row.
inline Currency ViewBudget(int row) { return row % 3 == 0 ? Currency{} : Currency::FromInt(20000 + row * 1000); }
// An account's opening balance.
inline Currency ViewCarry(int row) { return Currency::FromInt(row % 4 == 0 ? 0 : 1000 * row + 7); }

// The day boundaries of a month view of March 2024 (ColSize 31).
inline QList<TDateTime> March2024Days() {
  QList<TDateTime> d;
  for (int k = 0; k <= 31; ++k) d << EncodeDate(2024, 3, 1) + k;
  return d;
}
// Month boundaries of a year view from April 2024 (ColSize 12).
inline QList<TDateTime> FiscalMonths() {
  QList<TDateTime> d;
  for (int k = 0; k <= 12; ++k) d << EncodeDate(2024 + (3 + k) / 12, (3 + k) % 12 + 1, 1);
  return d;
}

// Writes Temp/Report.BTF and Temp/RepoData.BTF for the lists as they stand.
// Edit changes the rows before they are written.
inline void WriteViewHandOff(int dispUnit, const QList<TDateTime>& dates, int colSizeS, const QString& totalMode,
                             int dropLines = 0, int dropItems = 0,
                             const std::function<void(QList<QStringList>&)>& edit = {}) {
  const int colSize = static_cast<int>(dates.size()) - 1;
  nk::ReportRequest r;
  r.reportName = QStringLiteral("マネービュアー　報告書");
  r.keys = {{QStringLiteral("REPORTDATE1"), FormatDateText(dates.front())},
            {QStringLiteral("REPORTDATE2"), FormatDateText(dates.back())},
            {QStringLiteral("DispUnit"), QString::number(dispUnit)},
            {QStringLiteral("ColSize"), QString::number(colSize)},
            {QStringLiteral("ColSizeS"), QString::number(colSizeS)},
            {QStringLiteral("TotalMode"), totalMode}};
  QList<QStringList> rows;
  QStringList line0;
  for (TDateTime d : dates) line0 << FormatDateText(d);
  rows << line0;
  QStringList carry;
  for (int i = 0; i < AccountList->Count(); ++i) carry << nk::CurrencyText(ViewCarry(i));
  rows << carry;
  for (int i = 0; i < AccountList->Count(); ++i) {
    QStringList l;
    for (int c = 0; c <= colSize + 3; ++c) l << nk::CurrencyText(ViewAmount(false, i, c));
    rows << l;
  }
  for (int i = 0; i < CategoryList->Count(); ++i) {
    QStringList l;
    for (int c = 0; c <= colSize + 2; ++c) l << nk::CurrencyText(ViewAmount(true, i, c));
    l << nk::CurrencyText(ViewBudget(i));
    rows << l;
  }
  if (edit) edit(rows);
  for (int k = 0; k < dropLines && !rows.isEmpty(); ++k) rows.removeLast();
  for (int k = 0; k < dropItems && !rows.isEmpty() && !rows.last().isEmpty(); ++k) rows.last().removeLast();
  r.rows = rows;
  ASSERT_TRUE(nk::WriteReportFile(nk::ReportRequestPath(), r));
  ASSERT_TRUE(nk::WriteRepoDataFile(nk::RepoDataPath(), r));
}

// The library's settings and layout for the money-viewer report, and its title into Call.
inline void SetUpReport30Layout(nk::repo::ReportCall& Call) {
  Call.SetTitle(QStringLiteral("マネービュアー　報告書"));
  ReportLayout.RequestTitle = Call.Title;
  BaseNameSize = 10;
  FldLength = 12;
  AccSTypeMode = 1;
  FontSize = 9;
  ViewLineMode = 3;
  RokuyoMode = 0;
  StartMonthOfYear = 4;
  SystemStartDate = 0;
  ReportLayout.LayoutID = QStringLiteral("REPORT30");
  SetLayoutDefaults();
  LoadLayout(false);
}

class Report30Test : public ::testing::Test {
 protected:
  nk::repo::ReportCall request_;  // the request the test shapes and hands on
 protected:
  void SetUp() override {
    nk::InstallFontSubstitutions();
    nk::repo::StartReportLibrary();
    UserPath = MakeScratchSubdir(QStringLiteral("report30")) + QLatin1Char('/');
    TempDBPath = UserPath + QStringLiteral("Temp/TempDB/");
    QDir().mkpath(TempDBPath);
    ASSERT_TRUE(CreateUnicodeFile(nk::WorkSettingsFile()));
    FillCatalogue();
    SetUpReport30Layout(request_);
  }

  // The request file as written, read into the call as the library reads it.
  void ReadRequestFile() { request_.File = std::make_shared<const nk::MemIniFile>(nk::ReportRequestPath()); }
  // The table of the request file as written, read through the call as the library reads it.
  nk::repo::TMoneyViewTable Load() {
    ReadRequestFile();
    std::optional<nk::repo::TMoneyViewTable> t = nk::repo::LoadMoneyViewTable(request_);
    EXPECT_TRUE(t.has_value());
    return t ? *t : nk::repo::TMoneyViewTable{};
  }
  static int AccRow(const char* code) { return AccountList->IndexOfKey(QString::fromLatin1(code)); }
  static int CatRow(const char* code) { return CategoryList->IndexOfKey(QString::fromLatin1(code)); }

  ScopedPdfPrinter printer_;
};

}  // namespace nktest
