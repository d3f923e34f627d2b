// The apostrophe that marks a CSV cell as text for spreadsheets, and its removal on reading.
#include "store/CsvCells.h"

#include <gtest/gtest.h>

namespace {

// Each text as the CSV writers write it; every one comes back unchanged through the reader.
TEST(CsvCells, FormulaTextsAreMarkedNumbersAreNotAndEveryTextComesBack) {
  struct Case {
    QString text;
    QString written;
  };
  const Case cases[] = {
      // What a spreadsheet would run.
      {"=1+2", "'=1+2"},
      {"+A1", "'+A1"},
      {"-1+2", "'-1+2"},
      {"@SUM(A1:A2)", "'@SUM(A1:A2)"},
      {"\t=1+2", "'\t=1+2"},
      {"\r=1+2", "'\r=1+2"},
      {"-1e5", "'-1e5"},
      {"-1,2,3x", "'-1,2,3x"},
      {"- 1", "'- 1"},
      // Apostrophes in front of such a text: one more, so exactly one comes off.
      {"'=1+2", "''=1+2"},
      {"''-x", "'''-x"},
      // Numbers as the program writes amounts, quantities and rates stay numbers.
      {"-1200", "-1200"},
      {"-1,234", "-1,234"},
      {"+3.5", "+3.5"},
      {"-0.1235", "-0.1235"},
      {"-12.5%", "-12.5%"},
      {"-.5", "-.5"},
      // The reports' dashes for no figure.
      {"-", "-"},
      {"--- ", "--- "},
      {"'--- ", "'--- "},
      // Anything else as it stands.
      {"", ""},
      {"'", "'"},
      {"'abc", "'abc"},
      {"''abc", "''abc"},
      {"'-5", "'-5"},
      {"昼食 =1", "昼食 =1"},
      {" =1+2", " =1+2"},
      {"1+2", "1+2"},
      {"(1,234)", "(1,234)"},
      {"＝１", "＝１"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(nk::MarkedCsvCell(c.text), c.written);
    EXPECT_EQ(nk::UnmarkedCsvCell(c.written), c.text);
  }
}

}  // namespace
