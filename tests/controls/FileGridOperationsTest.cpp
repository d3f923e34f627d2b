// Scripts of cell-grid operations and the rows they leave: single and whole-row writes, texts
// overwritten longer and shorter (in rows written before and after others), rows deleted across
// and past the row count, bulk updates that jump back and far ahead, cut-offs, overflow and
// clearing. Every script's rows are read back cell by cell and by a row pass, both outside an
// update and from inside one.
#include <gtest/gtest.h>

#include <QStringList>

#include <vector>

#include "controls/FileGrid.h"
#include "platform/Exception.h"

namespace {

enum class Do { Set, Row, Delete, EmptyFrom, Begin, End, RowCount, Clear, RecordSize };

struct Op {
  Do what;
  int row = 0;
  int col = 0;       // Set: the column; Delete: how many rows; RowCount/RecordSize: the value
  QStringList texts;  // Set: one text; Row: the row's first cells
};

Op SetOp(int col, int row, const QString& text) { return {Do::Set, row, col, {text}}; }
Op RowOp(int row, const QStringList& cells) { return {Do::Row, row, 0, cells}; }
Op DeleteOp(int row, int count) { return {Do::Delete, row, count, {}}; }
Op EmptyFromOp(int row) { return {Do::EmptyFrom, row, 0, {}}; }
Op BeginOp() { return {Do::Begin}; }
Op EndOp() { return {Do::End}; }
Op RowCountOp(int n) { return {Do::RowCount, 0, n, {}}; }
Op ClearOp() { return {Do::Clear}; }
Op RecordSizeOp(int n) { return {Do::RecordSize, 0, n, {}}; }

struct ScriptCase {
  const char* name;
  std::vector<Op> ops;
  QStringList rows;  // rows 0.. as "cell0|cell1|...", kCols cells; a raised error as "!message"
};

constexpr int kCols = 4;

// The rows 0 .. Count-1 as "a|b|c|d", read cell by cell.
QStringList CellRows(TFileGrid& grid, int count) {
  QStringList rows;
  for (int r = 0; r < count; ++r) {
    QStringList cells;
    for (int c = 0; c < kCols; ++c) cells << grid.Cells(c, r);
    rows << cells.join(u'|');
  }
  return rows;
}

// The same rows read by one row pass.
QStringList ScannedRows(TFileGrid& grid, int count) {
  QStringList rows;
  grid.ScanRows(0, count, [&](int, const TFileGridRecord& rec) {
    QStringList cells;
    for (int c = 0; c < kCols; ++c) cells << rec.Cell(c).toString();
    rows << cells.join(u'|');
    return true;
  });
  return rows;
}

// Runs the script; the errors it raised, in order, as "!message".
QStringList RunScript(TFileGrid& grid, const std::vector<Op>& ops) {
  QStringList errors;
  for (const Op& op : ops) {
    try {
      switch (op.what) {
        case Do::Set: grid.SetCells(op.col, op.row, op.texts.value(0)); break;
        case Do::Row: {
          std::vector<QString> cells(op.texts.begin(), op.texts.end());
          grid.SetRowCells(op.row, cells.data(), int(cells.size()));
          break;
        }
        case Do::Delete: grid.DeleteRows(op.row, op.col); break;
        case Do::EmptyFrom: grid.EmptyRowsFrom(op.row); break;
        case Do::Begin: grid.BeginUpdate(); break;
        case Do::End: grid.EndUpdate(); break;
        case Do::RowCount: grid.SetRowCount(op.col); break;
        case Do::Clear: grid.Clear(); grid.SetColCount(kCols); break;
        case Do::RecordSize: grid.SetRecordSize(op.col); break;
      }
    } catch (const Exception& e) {
      errors << QLatin1Char('!') + e.Message();
    }
  }
  return errors;
}

const QString kLong = QStringLiteral("ずっと長い摘要のテキスト、一行を越えるほどの長さ");

const ScriptCase kCases[] = {
    {"single cells, a gap of rows never written",
     {SetOp(0, 0, "a"), SetOp(2, 0, "c"), SetOp(1, 3, "x")},
     {"a||c|", "|||", "|||", "|x||"}},
    {"a cell overwritten longer, shorter and empty keeps the others",
     {RowOp(1, {"one", "two", "three", "four"}), SetOp(1, 1, "twotwotwo"), SetOp(0, 1, "1"), SetOp(2, 1, "")},
     {"|||", "1|twotwotwo||four"}},
    {"rows written one after another, an early row grown later",
     {RowOp(0, {"a0", "b0", "c0"}), RowOp(1, {"a1", "b1"}), RowOp(2, {"a2"}), SetOp(3, 0, kLong), SetOp(1, 2, "B2"),
      SetOp(0, 0, "")},
     {"|b0|c0|" + kLong, "a1|b1||", "a2|B2||"}},
    {"a grown row grown again and then shrunk",
     {RowOp(0, {"x"}), RowOp(1, {"y"}), SetOp(1, 0, kLong), SetOp(2, 1, "z"), SetOp(2, 0, kLong), SetOp(1, 0, "s"), SetOp(2, 0, "")},
     {"x|s||", "y||z|"}},
    {"rows deleted in the middle; rows past the row count stay where they are",
     {RowCountOp(4), SetOp(0, 0, "r0"), SetOp(0, 1, "r1"), SetOp(0, 2, "r2"), SetOp(0, 3, "r3"), SetOp(0, 4, "r4"),
      SetOp(0, 5, "r5"), DeleteOp(1, 2), RowCountOp(6)},
     {"r0|||", "r3|||", "|||", "|||", "r4|||", "r5|||"}},
    {"the first rows deleted while the last is held unwritten",
     {RowCountOp(5), SetOp(1, 0, "r0"), SetOp(1, 1, "r1"), SetOp(1, 2, "r2"), SetOp(1, 4, "r4"), DeleteOp(0, 2), RowCountOp(5)},
     {"|r2||", "|||", "|r4||", "|||", "|||"}},
    {"a delete past the row count or of nothing changes nothing",
     {RowCountOp(3), SetOp(0, 0, "a"), SetOp(0, 2, "c"), DeleteOp(2, 2), DeleteOp(1, 0)},
     {"a|||", "|||", "c|||"}},
    {"a bulk update that jumps back, rewrites longer and jumps far ahead",
     {BeginOp(), RowOp(0, {"a", "b"}), RowOp(1, {"c", "d"}), RowOp(2, {"e"}), SetOp(1, 0, kLong), RowOp(1, {"C"}), SetOp(0, 9, "far"),
      SetOp(2, 3, "after the gap"), EndOp()},
     {"a|" + kLong + "||", "C|d||", "e|||", "||after the gap|", "|||", "|||", "|||", "|||", "|||", "far|||"}},
    {"whole-row writes over longer and shorter cells in an update",
     {BeginOp(), RowOp(0, {"alpha", "beta", "gamma", "delta"}), RowOp(1, {"1", "2"}), RowOp(0, {"A", ""}),
      RowOp(1, {"one-one", "two-two", "three"}), RowOp(0, {kLong, "B", "G"}), EndOp()},
     {kLong + "|B|G|delta", "one-one|two-two|three|"}},
    {"rows emptied from a cut, then written again",
     {RowOp(0, {"a"}), RowOp(1, {"b"}), RowOp(2, {"c"}), RowOp(3, {"d"}), EmptyFromOp(2), SetOp(1, 3, "new")},
     {"a|||", "b|||", "|||", "|new||"}},
    {"a cut inside an update across the run",
     {BeginOp(), RowOp(0, {"a"}), RowOp(1, {"b"}), RowOp(2, {"c"}), RowOp(3, {"d"}), EmptyFromOp(1), RowOp(2, {"x", "y"}), EndOp()},
     {"a|||", "|||", "x|y||", "|||"}},
    {"a text past the record is cut to the room left, without an error",
     {RecordSizeOp(16), SetOp(0, 0, "0123456789"), SetOp(1, 0, "abcdefghij"), SetOp(0, 1, "ok")},
     {"0123456789|abcd||", "ok|||"}},
    {"a whole row too long goes cell by cell and is cut the same",
     {RecordSizeOp(12), BeginOp(), RowOp(0, {"abc", "defgh", "ijklmn"}), RowOp(1, {"x"}), EndOp()},
     {"abc|defgh|i|", "x|||"}},
    {"a cell grown in the middle of a row keeps the cells after it",
     {RecordSizeOp(16), RowOp(0, {"ab", "cd", "ef"}), SetOp(1, 0, "0123456789xyz")},
     {"ab|012345678|ef|"}},
    {"a clear empties every row; writes start afresh",
     {RowOp(0, {"a"}), RowOp(5, {"b"}), ClearOp(), SetOp(0, 1, "c")},
     {"|||", "c|||"}},
};

// Runs every script and reads its rows back, cell by cell and by a row pass, after the update
// ended and (the scripts ending in an update run on) from inside one.
TEST(FileGridOperations, EachScriptLeavesItsRows) {
  for (const ScriptCase& c : kCases) {
    SCOPED_TRACE(c.name);
    TFileGrid grid;
    grid.SetColCount(kCols);
    const QStringList errors = RunScript(grid, c.ops);
    QStringList expectedRows, expectedErrors;
    for (const QString& r : c.rows) (r.startsWith(u'!') ? expectedErrors : expectedRows) << r;
    EXPECT_EQ(errors, expectedErrors);
    const int n = int(expectedRows.size());
    const QStringList withEmptyAfter = expectedRows + QStringList{"|||", "|||"};
    EXPECT_EQ(CellRows(grid, n + 2), withEmptyAfter);
    EXPECT_EQ(ScannedRows(grid, n + 2), withEmptyAfter);

    // The same script with an update left open: reads see every write.
    TFileGrid open;
    open.SetColCount(kCols);
    open.BeginUpdate();
    RunScript(open, c.ops);
    EXPECT_EQ(CellRows(open, n), expectedRows);
    EXPECT_EQ(ScannedRows(open, n), expectedRows);
    open.EndUpdate();
    EXPECT_EQ(CellRows(open, n), expectedRows);
  }
}

}  // namespace
