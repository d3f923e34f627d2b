// A spreadsheet's CSV or tab text ends its lines with CR LF and keeps a cell's line break (a lone
// LF) inside the cell's quotes. Read through each import window with real clicks, such a record
// stays one line: the memo loses the break (said when the lines are stored), no half of it is
// stored or refused on its own. A quote that does not close on its own line ends with that line.
#include <gtest/gtest.h>

#include <QPushButton>

#include <functional>

#include "controls/EditGrid.h"
#include "controls/FileGrid.h"
#include "exchange/ActImport.h"
#include "invest/RateImport.h"
#include "platform/Cp932.h"
#include "store/DataLifecycle.h"
#include "store/TypeDef.h"
#include "tests/common/UserInput.h"
#include "tests/exchange/EdyFixture.h"
#include "tests/exchange/WindowGrab.h"

namespace {

using nktest::RunModal;
using nktest::UserClick;

using QuotedLineBreakTest = nktest::ChosenFileTest;

// The import grid's rows of the text import (the date column, then column Col), after "次へ".
QStringList ImportRows(TActualMode Mode, int Col) {
  TActImportForm form(nullptr, Mode);
  QStringList rows;
  RunModal(&form, {[&] { UserClick(form.OpenBtn); },
                   [&] {
                     nktest::GrabWindow(&form, Mode == amActual ? "import_quoted_break" : "budget_import_quoted_break");
                     UserClick(form.NextBtn);
                   },
                   [&] {
                     TFileGrid* g = form.ImportGrid();
                     for (int r = 1; r < g->RowCount(); ++r)
                       if (!g->Cells(0, r).isEmpty()) rows << g->Cells(0, r) + u'|' + g->Cells(Col, r);
                   }});
  return rows;
}

QStringList RateRows() {
  TRateImportForm form(nullptr);
  form.RateType = rtMType;
  QStringList rows;
  RunModal(&form, {[&] { UserClick(form.OpenBtn); },
                   [&] {
                     TFileGrid* g = form.RateFrame->Grid;
                     for (int r = 1; r < g->RowCount(); ++r)
                       if (!g->Cells(0, r).isEmpty()) rows << g->Cells(0, r) + u'|' + g->Cells(1, r);
                   }});
  return rows;
}

TEST_F(QuotedLineBreakTest, EveryTextImportKeepsABreakInsideQuotesInItsRecord) {
  struct Kind {
    const char* name;
    const char* fileName;
    const char* text;  // LF stands for the file's CR LF line ends; "\x01" for a lone LF in a cell
    std::function<QStringList()> read;
    QStringList rows;  // the date and the memo (the rate import: the value) of each row
  };
  const Kind kinds[] = {
      {"line import, CSV", "lines.csv",
       "2025/03/10,食費,普通預金,,1200,\"朝\x01昼\"\n2025/03/11,食費,普通預金,,800,夕食",
       [] { return ImportRows(amActual, 7); }, {"2025/03/10|朝昼", "2025/03/11|夕食"}},
      {"line import, tab text", "lines.txt",
       "2025/03/10\t食費\t普通預金\t\t1200\t\"朝\x01" "2025/03/12\"\n2025/03/11\t食費\t普通預金\t\t800\t夕食",
       [] { return ImportRows(amActual, 7); }, {"2025/03/10|\"朝2025/03/12\"", "2025/03/11|夕食"}},
      {"budget import, CSV", "budget.csv", "2025/03,食費,,30000,\"月初\x01\x01予定\"\n2025/04,食費,,28000,",
       [] { return ImportRows(amBudget, 5); }, {"2025/03|月初予定", "2025/04|"}},
      {"rate import, CSV", "rates.csv", "2025/03/10,150,\"注記\x01" "2025/03/12,999\"\n2025/03/11,151", [] { return RateRows(); },
       {"2025/03/10|150", "2025/03/11|151"}},
  };
  int n = 0;
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    const QString text = QString::fromUtf8(k.text).replace(u'\n', QStringLiteral("\r\n")).replace(u'\x01', u'\n');
    chosen_ = nktest::MakeScratchSubdir(QStringLiteral("quoted-%1").arg(++n)) + "/" + k.fileName;
    ASSERT_TRUE(nktest::WriteAllBytes(chosen_, nk::ToAnsi(text)));
    QStringList told;
    nktest::ScopedMessageResponder answers([&](const nk::MessageRecord& m) {
      told << m.text;
      return m.type == mtConfirmation ? mrYes : mrOk;
    });
    EXPECT_EQ(k.read(), k.rows) << told.join(u'\n').toStdString();
    // No half of a record is refused as a line of its own.
    for (const QString& t : told) EXPECT_FALSE(t.contains(QStringLiteral("登録されていないデータがあります"))) << t.toStdString();
  }
}

// A quote that does not close on its own line ends with that line: every line of the file is
// still read as its own row, none joined to another, and for a comma file (where the cells after
// the quote run into it) the window says which line it was. A tab cell keeps its quotes as text.
// In a file of bare LF line ends every LF ends a line, quotes or not.
TEST_F(QuotedLineBreakTest, QuoteThatDoesNotCloseOnItsLineEndsWithItAndLosesNoLine) {
  const auto note = [](int line) {
    return QStringLiteral("ファイルの %1 行目で「\"」で始まる項目が、正しく閉じられていません。").arg(line);
  };
  const struct {
    const char* name;
    const char* fileName;
    const char* text;
    std::function<QStringList()> read;
    QStringList rows;
    QString words;
  } kinds[] = {
      {"line import", "open.csv", "2025/03/10,食費,普通預金,,1200,昼食\r\n2025/03/11,食費,普通預金,,800,\"夕食\r\n2025/03/12,食費,普通預金,,500,朝食",
       [] { return ImportRows(amActual, 7); }, {"2025/03/10|昼食", "2025/03/11|夕食", "2025/03/12|朝食"}, note(2)},
      {"line import, comma file closed lines later", "later.csv",
       "2024/05/01,食費,普通預金,,100,\"特売\r\n2024/05/02,食費,普通預金,,200,\r\n2024/05/03,食費,普通預金,,300,まとめ買い\"\r\n",
       [] { return ImportRows(amActual, 7); }, {"2024/05/01|特売", "2024/05/02|", "2024/05/03|まとめ買い\""}, note(1)},
      {"line import, tab file closed lines later", "later.txt",
       "2024/05/01\t食費\t普通預金\t\t100\t\"特売\r\n2024/05/02\t食費\t普通預金\t\t200\t\r\n"
       "2024/05/03\t食費\t普通預金\t\t300\tまとめ買い\"\r\n",
       [] { return ImportRows(amActual, 7); }, {"2024/05/01|\"特売", "2024/05/02|", "2024/05/03|まとめ買い\""}, QString()},
      {"budget import", "open-budget.csv", "2025/03,食費,,30000,\"月初\r\n2025/04,食費,,28000,\"\"\r\n",
       [] { return ImportRows(amBudget, 5); }, {"2025/03|月初", "2025/04|"}, note(1)},
      {"rate import, tab file", "open.txt", "2025/03/10\t150\r\n2025/03/11\t151\t\"注記\r\n2025/03/12\t152", [] { return RateRows(); },
       {"2025/03/10|150", "2025/03/11|151", "2025/03/12|152"}, QString()},
      {"rate import, comma file", "open.csv", "2025/03/10,150\r\n2025/03/11,151,\"注記\r\n2025/03/12,152,\"\r\n",
       [] { return RateRows(); }, {"2025/03/10|150", "2025/03/11|151", "2025/03/12|152"}, note(2)},
      {"line import, bare LF ends", "lf.csv", "2025/03/10,食費,普通預金,,1200,\"昼\n2025/03/11,食費,普通預金,,800,夕食\"\n",
       [] { return ImportRows(amActual, 7); }, {"2025/03/10|昼", "2025/03/11|夕食\""}, note(1)},
  };
  int n = 0;
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.name);
    chosen_ = nktest::MakeScratchSubdir(QStringLiteral("unclosed-%1").arg(++n)) + "/" + k.fileName;
    ASSERT_TRUE(nktest::WriteAllBytes(chosen_, nk::ToAnsi(QString::fromUtf8(k.text))));
    QStringList told;
    nktest::ScopedMessageResponder answers([&](const nk::MessageRecord& m) {
      told << m.text;
      return m.type == mtConfirmation ? mrYes : mrOk;
    });
    EXPECT_EQ(k.read(), k.rows) << told.join(u'\n').toStdString();
    if (k.words.isEmpty()) EXPECT_FALSE(told.join(u'\n').contains(QStringLiteral("閉じられていません"))) << told.join(u'\n').toStdString();
    else EXPECT_TRUE(told.join(u'\n').contains(k.words)) << told.join(u'\n').toStdString();
  }
}

}  // namespace
