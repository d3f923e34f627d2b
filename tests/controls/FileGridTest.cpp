#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <random>
#include <vector>

#include "common/TestSupport.h"
#include "controls/FileGrid.h"
#include "platform/Exception.h"

namespace {

// Makes a far row the one the grid holds in hand: the row written before is stored in the file,
// and its next read comes from there.
void LetGo(TFileGrid& grid) { grid.SetCells(0, 999, QString()); }

// Bytes in the grid's file once the row in hand is stored.
qint64 StoredBytes(TFileGrid& grid) {
  LetGo(grid);
  return QFileInfo(grid.FileName()).size();
}

// A row keeps only its used part: the cells up to the last text with their NUL separators.
TEST(FileGridStore, CellOfNewRowStartsAfterItsNulSeparators) {
  TFileGrid grid;
  grid.SetColCount(6);
  grid.SetCells(3, 0, "abc");
  for (int c = 0; c < 3; ++c) EXPECT_EQ(grid.Cells(c, 0), "") << c;
  EXPECT_EQ(grid.Cells(3, 0), "abc");
  EXPECT_EQ(StoredBytes(grid), 6 * 2) << "three NULs and abc";
  for (int c = 0; c < 6; ++c) EXPECT_EQ(grid.Cells(c, 0), c == 3 ? "abc" : "") << c;
}

// Rows never written take no room in the file, and reading past the written rows grows nothing.
TEST(FileGridStore, FirstWriteAtRowTenStoresOnlyItsTextAndReadsDoNotGrowTheFile) {
  TFileGrid grid;
  EXPECT_EQ(grid.Cells(2, 50), "");
  EXPECT_EQ(QFileInfo(grid.FileName()).size(), 0) << "reading past the end grows nothing";
  grid.SetCells(0, 10, "x");
  EXPECT_EQ(StoredBytes(grid), 2);
  for (int r = 0; r < 10; ++r) EXPECT_EQ(grid.Cells(0, r), "") << r;
  EXPECT_EQ(grid.Cells(0, 10), "x");
}

// Rows removed as file blocks: the rows after them move up with their cells, the unsaved record
// of the row in hand goes along, and rows brought back past the new end read empty.
TEST(FileGridStore, DeleteRowsMovesTheLaterRowsUp) {
  struct Case {
    const char* name;
    int from, count;
    bool pendingLast;  // the last row's cell is still only in the grid's hand
    bool updating;     // inside BeginUpdate .. EndUpdate
  } cases[] = {{"middle pair", 3, 2, false, false},
               {"first row", 0, 1, true, false},
               {"while updating", 2, 4, true, true},
               {"the last rows", 8, 2, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TFileGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(10);
    if (c.updating) grid.BeginUpdate();
    for (int r = 0; r < 10; ++r) grid.SetCells(1, r, QString("row%1").arg(r));
    if (!c.pendingLast) grid.Cells(0, 0);
    grid.DeleteRows(c.from, c.count);
    if (c.updating) grid.EndUpdate();
    ASSERT_EQ(grid.RowCount(), 10 - c.count);
    for (int r = 0; r < 10 - c.count; ++r) {
      const int was = r < c.from ? r : r + c.count;
      EXPECT_EQ(grid.Cells(1, r), QString("row%1").arg(was)) << r;
    }
    grid.SetRowCount(10);
    for (int r = 10 - c.count; r < 10; ++r) EXPECT_EQ(grid.Cells(1, r), "") << r;
  }
}

TEST(FileGridStore, ReplacingACellKeepsLaterCells) {
  struct Case {
    const char* name;
    QString replacement;
  } cases[] = {{"longer", "middle text grown"}, {"shorter", "m"}, {"equal", "MIDDLE"}, {"empty", ""}};
  for (const Case& c : cases) {
    TFileGrid grid;
    grid.SetColCount(4);
    grid.Rows(1)->Assign({"first", "middle", "third", "last"});
    grid.SetCells(1, 1, c.replacement);
    LetGo(grid);  // read back from the file, not the cached record
    EXPECT_EQ(grid.Cells(0, 1), "first") << c.name;
    EXPECT_EQ(grid.Cells(1, 1), c.replacement) << c.name;
    EXPECT_EQ(grid.Cells(2, 1), "third") << c.name;
    EXPECT_EQ(grid.Cells(3, 1), "last") << c.name;
  }
}

TEST(FileGridStore, TextPastTheRecordIsCutAtACharacterBoundary) {
  TFileGrid grid;
  grid.SetRecordSize(511);
  grid.SetCells(0, 0, QString(300, 'a'));
  grid.SetCells(1, 0, QString(209, 'b'));  // 300 + NUL + 209 + NUL = 511 units: fits
  EXPECT_NO_THROW(grid.SetCells(1, 0, QString(210, 'b')));  // the last unit would hold text
  LetGo(grid);
  EXPECT_EQ(grid.Cells(0, 0), QString(300, 'a'));
  EXPECT_EQ(grid.Cells(1, 0), QString(209, 'b')) << "cut to the room the record leaves";

  // A long first cell keeps the later cells; a pair of surrogates is never split.
  grid.SetCells(1, 1, QStringLiteral("later"));
  grid.SetCells(2, 1, QStringLiteral("last"));
  const QString pair = QString::fromUtf16(u"\U00020BB7");  // one character, two units
  QString longText = QString(498, 'c') + pair + QString(100, 'd');
  EXPECT_NO_THROW(grid.SetCells(0, 1, longText));
  LetGo(grid);
  // 511 units less the last NUL, "later" and "last" with their NULs: 499 units for cell 0, which
  // end inside the pair, so the pair goes too.
  EXPECT_EQ(grid.Cells(0, 1), QString(498, 'c'));
  EXPECT_EQ(grid.Cells(1, 1), QStringLiteral("later"));
  EXPECT_EQ(grid.Cells(2, 1), QStringLiteral("last"));

  EXPECT_NO_THROW(grid.SetCells(0, 2, QString(600, 'c')));
  EXPECT_EQ(grid.Cells(0, 2), QString(510, 'c')) << "text past the record's end is dropped";
}

TEST(FileGridStore, RandomEditsMatchAPlainModel) {
  constexpr int kRows = 5;
  constexpr int kCols = 8;
  TFileGrid grid;
  grid.SetColCount(kCols);
  std::vector<QStringList> model(kRows, QStringList(kCols));
  std::mt19937 rng(7);
  for (int step = 0; step < 3000; ++step) {
    const int r = static_cast<int>(rng() % kRows);
    const int c = static_cast<int>(rng() % kCols);
    const QString text(static_cast<int>(rng() % 40), QChar(u'あ' + static_cast<char16_t>(rng() % 50)));
    grid.SetCells(c, r, text);
    model[r][c] = text;
    if (step % 97 == 0) {
      for (int rr = 0; rr < kRows; ++rr)
        for (int cc = 0; cc < kCols; ++cc) ASSERT_EQ(grid.Cells(cc, rr), model[rr][cc]) << step << ": " << rr << "," << cc;
    }
  }
}

TEST(FileGridStore, NulInTextEndsTheCell) {
  TFileGrid grid;
  grid.SetColCount(3);
  grid.Rows(0)->Assign({"a", "b", "c"});
  grid.SetCells(0, 0, QString::fromUtf16(u"x\0y", 3));
  EXPECT_EQ(grid.Cells(0, 0), "x");
  EXPECT_EQ(grid.Cells(1, 0), "b");
  EXPECT_EQ(grid.Cells(2, 0), "c");
}

TEST(FileGridStore, RowCountChangesKeepStoredRowsAndClearEmptiesThem) {
  TFileGrid grid;
  grid.SetRowCount(5);
  grid.SetCells(0, 4, "kept");
  grid.SetRowCount(2);
  grid.SetRowCount(5);
  EXPECT_EQ(grid.Cells(0, 4), "kept");
  grid.SetColWidths(0, 33);
  grid.SetColWidths(1, 99);
  grid.Clear();
  EXPECT_EQ(grid.Cells(0, 4), "");
  EXPECT_EQ(QFileInfo(grid.FileName()).size(), 0);
  EXPECT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(grid.ColCount(), 2);
  EXPECT_EQ(grid.ColWidths(0), 33);
  EXPECT_EQ(grid.ColWidths(1), grid.DefaultColWidth());
}

// A bulk update must leave the same rows (and as large a file) as the same writes made one by one, and reads in the
// middle of it must see every write: register-like runs of rows, jumps back to rewrite an earlier
// row, a jump far past the end (empty rows in between) and enough rows to be written in several
// blocks.
TEST(FileGridBulk, SameFileAndSameReadsAsSingleWrites) {
  constexpr int kCols = 7;
  TFileGrid plain, bulk;
  for (TFileGrid* g : {&plain, &bulk}) g->SetColCount(kCols);
  plain.SetCells(2, 3, "written before the update");
  bulk.SetCells(2, 3, "written before the update");
  bulk.BeginUpdate();
  std::mt19937 rng(11);
  int row = 1;
  for (int step = 0; step < 12000; ++step) {
    const unsigned pick = rng() % 100;
    int r = row;
    if (pick < 3) r = static_cast<int>(rng() % (row + 1));  // back to an earlier row
    else if (pick == 3) r = row + 40;                        // far past the end
    else if (pick < 30) r = ++row;                           // the next row
    if (r > row) row = r;
    const int c = static_cast<int>(rng() % kCols);
    const QString text(static_cast<int>(rng() % 30), QChar(u'a' + static_cast<char16_t>(rng() % 26)));
    plain.SetCells(c, r, text);
    bulk.SetCells(c, r, text);
    if (step % 499 == 0) {
      const int probe = static_cast<int>(rng() % (row + 2));
      for (int cc = 0; cc < kCols; ++cc) ASSERT_EQ(bulk.Cells(cc, probe), plain.Cells(cc, probe)) << step;
    }
  }
  ASSERT_GT(row * plain.RecordSize() * 2, 3 << 20) << "the run must pass several blocks";
  bulk.EndUpdate();
  EXPECT_FALSE(bulk.Updating());
  for (TFileGrid* g : {&plain, &bulk}) LetGo(*g);
  for (int r = 0; r <= row + 1; ++r)
    for (int c = 0; c < kCols; ++c) ASSERT_EQ(bulk.Cells(c, r), plain.Cells(c, r)) << r << "," << c;
  EXPECT_EQ(QFileInfo(bulk.FileName()).size(), QFileInfo(plain.FileName()).size());
}

// Writing the first cells of a row in one call leaves the same record as writing them one by one:
// over fresh rows and rows holding shorter, longer and more cells, with a NUL in a text, and rows
// too long for the record, which raise the same overflow error after storing the same cut record.
TEST(FileGridBulk, RowWritesMatchCellWrites) {
  constexpr int kCols = 9;
  TFileGrid plain, rows;
  for (TFileGrid* g : {&plain, &rows}) {
    g->SetRecordSize(160);
    g->SetColCount(kCols);
    g->BeginUpdate();
  }
  std::mt19937 rng(5);
  const auto text = [&] {
    QString t(static_cast<int>(rng() % (rng() % 8 == 0 ? 60 : 12)), QChar(u'a' + static_cast<char16_t>(rng() % 26)));
    if (rng() % 25 == 0) t.insert(static_cast<qsizetype>(rng() % (t.size() + 1)), QChar(0));
    return t;
  };
  for (int step = 0; step < 4000; ++step) {
    // Mostly rows written before; every fifth step a fresh row (written straight into an empty record).
    const int r = step % 5 == 0 ? 30 + step : static_cast<int>(rng() % 30);
    if (rng() % 3 == 0) {
      const int c = static_cast<int>(rng() % kCols);
      const QString t = text();
      QString errPlain, errRows;
      try { plain.SetCells(c, r, t); } catch (const Exception& e) { errPlain = e.Message(); }
      try { rows.SetCells(c, r, t); } catch (const Exception& e) { errRows = e.Message(); }
      ASSERT_EQ(errRows, errPlain);
      continue;
    }
    const int count = 1 + static_cast<int>(rng() % kCols);
    std::vector<QString> values;
    for (int c = 0; c < count; ++c) values.push_back(text());
    QString errPlain, errRows;
    try {
      for (int c = 0; c < count; ++c) plain.SetCells(c, r, values[size_t(c)]);
    } catch (const Exception& e) {
      errPlain = e.Message();
    }
    try {
      rows.SetRowCells(r, values.data(), count);
    } catch (const Exception& e) {
      errRows = e.Message();
    }
    ASSERT_EQ(errRows, errPlain) << step;
    for (int c = 0; c < kCols; ++c) ASSERT_EQ(rows.Cells(c, r), plain.Cells(c, r)) << step << "," << c;
  }
  for (TFileGrid* g : {&plain, &rows}) {
    g->EndUpdate();
    LetGo(*g);
  }
  for (int r = 0; r < 4030; ++r)
    for (int c = 0; c < kCols; ++c) ASSERT_EQ(rows.Cells(c, r), plain.Cells(c, r)) << r << "," << c;
}

// Cells handed over as stretches of one buffer (as a register read composes a row) leave the
// same rows as cell-by-cell writes: stretches one after another with a NUL between them, the same
// with a NUL inside a text, stretches with another separator between them, and stretches out of
// order or with empty cells around them.
TEST(FileGridBulk, RowWritesFromOneBufferMatchCellWrites) {
  struct Case {
    const char* name;
    std::u16string buffer;
    std::vector<std::pair<int, int>> cells;  // start and length of each cell in the buffer
  } cases[] = {
      {"NUL between the cells", std::u16string(u"abc\0de\0\0fgh", 10), {{0, 3}, {4, 2}, {7, 0}, {8, 3}}},
      {"trailing empty cells", std::u16string(u"abc\0de\0\0", 8), {{0, 3}, {4, 2}, {7, 0}, {8, 0}}},
      {"a NUL inside a text", std::u16string(u"a\0b\0c", 5), {{0, 3}, {4, 1}}},
      {"another separator between the cells", u"abc;de;fgh", {{0, 3}, {4, 2}, {7, 3}}},
      {"a NUL inside a text and another separator", std::u16string(u"x\0y;z", 5), {{0, 3}, {4, 1}}},
      {"stretches out of order", std::u16string(u"abc\0de", 6), {{4, 2}, {0, 3}}},
      {"an empty first cell", std::u16string(u"\0abc\0de", 7), {{0, 0}, {1, 3}, {5, 2}}},
  };
  constexpr int kCols = 5;
  TFileGrid plain, rows;
  for (TFileGrid* g : {&plain, &rows}) {
    g->SetColCount(kCols);
    g->BeginUpdate();
  }
  int row = 0;
  for (const Case& c : cases) {
    std::vector<QStringView> views;
    for (const auto& [start, len] : c.cells) views.emplace_back(c.buffer.data() + start, len);
    for (int i = 0; i < int(views.size()); ++i) plain.SetCells(i, row, views[size_t(i)].toString());
    rows.SetRowCells(row, views.data(), int(views.size()));
    for (int col = 0; col < kCols; ++col) EXPECT_EQ(rows.Cells(col, row), plain.Cells(col, row)) << c.name << " " << col;
    ++row;
  }
  for (TFileGrid* g : {&plain, &rows}) {
    g->EndUpdate();
    LetGo(*g);
  }
  for (int r = 0; r < row; ++r)
    for (int col = 0; col < kCols; ++col) EXPECT_EQ(rows.Cells(col, r), plain.Cells(col, r)) << cases[r].name << " " << col;
}

TEST(FileGridBulk, NestedUpdatesWriteAtTheOutermostEnd) {
  TFileGrid grid;
  grid.BeginUpdate();
  grid.BeginUpdate();
  grid.SetCells(0, 2, "x");
  grid.SetCells(0, 3, "y");
  grid.EndUpdate();
  EXPECT_TRUE(grid.Updating());
  EXPECT_EQ(QFileInfo(grid.FileName()).size(), 0) << "still collected";
  EXPECT_EQ(grid.Cells(0, 2), "x");
  grid.EndUpdate();
  EXPECT_EQ(QFileInfo(grid.FileName()).size(), 2 * 2) << "the cached record is written too";
  LetGo(grid);
  EXPECT_EQ(grid.Cells(0, 3), "y");
  grid.EndUpdate();  // one too many: nothing happens
  EXPECT_FALSE(grid.Updating());
}

TEST(FileGridBulk, OverflowAndClearInsideAnUpdate) {
  TFileGrid grid;
  grid.SetRecordSize(511);
  grid.BeginUpdate();
  grid.SetCells(0, 0, "first row");
  EXPECT_NO_THROW(grid.SetCells(0, 1, QString(600, 'c')));
  EXPECT_EQ(grid.Cells(0, 1), QString(510, 'c')) << "cut to the record";
  grid.Clear();
  EXPECT_EQ(grid.Cells(0, 0), "");
  grid.SetCells(0, 1, "after clear");
  grid.EndUpdate();
  EXPECT_EQ(QFileInfo(grid.FileName()).size(), 11 * 2);
  EXPECT_EQ(grid.Cells(0, 0), "");
  EXPECT_EQ(grid.Cells(0, 1), "after clear");
}

TEST(FileGridRows, ViewAddAssignAndForbiddenOperations) {
  TFileGrid grid;
  grid.SetColCount(3);
  grid.SetRowCount(3);
  TFileGridStrings* row = grid.Rows(2);
  EXPECT_EQ(row->Count(), 3);
  grid.SetCells(0, 2, "a");
  EXPECT_EQ(row->Add("b"), 1);
  EXPECT_EQ(row->Add("c"), 2);
  EXPECT_EQ(row->Add("d"), -1);
  EXPECT_EQ(grid.Cells(2, 2), "c");
  row->Assign({"x"});
  EXPECT_EQ((*row)[0], "x");
  EXPECT_EQ((*row)[1], "b") << "cells beyond the source keep their text";
  row->Clear();
  EXPECT_EQ(grid.Cells(0, 2), "");
  EXPECT_EQ(grid.Cells(2, 2), "");
  EXPECT_THROW(row->Delete(0), Exception);
  EXPECT_THROW(row->Insert(0, "z"), Exception);
  EXPECT_THROW(grid.Rows(3), Exception);
}

TEST(FileGridFiles, EachGridHasItsOwnFileAndDeletesOnlyThat) {
  const QString folder = TFileGrid::TempFolder();
  // A leftover of an earlier run is replaced.
  nktest::WriteAllBytes(folder + "~BAT000.TMP", QByteArray("stale", 5));
  auto first = std::make_unique<TFileGrid>();
  EXPECT_EQ(first->FileName(), folder + "~BAT000.TMP");
  EXPECT_EQ(QFileInfo(first->FileName()).size(), 0);
  TFileGrid second;
  EXPECT_EQ(second.FileName(), folder + "~BAT001.TMP") << "a file held by a live grid is skipped";
  second.SetCells(0, 0, "second");
  first.reset();
  EXPECT_FALSE(QFile::exists(folder + "~BAT000.TMP"));
  EXPECT_TRUE(QFile::exists(folder + "~BAT001.TMP"));
  EXPECT_EQ(second.Cells(0, 0), "second");
}

}  // namespace

namespace {

// What ScanCells hands over, collected: (row, text) pairs until Stop rows were seen.
std::vector<std::pair<int, QString>> Scanned(TFileGrid& grid, int col, int first, int count, int stop = -1) {
  std::vector<std::pair<int, QString>> seen;
  grid.ScanCells(col, first, count, [&](int row, QStringView text) {
    seen.emplace_back(row, text.toString());
    return static_cast<int>(seen.size()) != stop;
  });
  return seen;
}

}  // namespace

// A pass over a column in blocks sees what Cells sees: the record still held in memory, the rows
// collected by a bulk update, rows past the file's end, and blocks cut by the file's end.
TEST(FileGridScan, SameTextsAsCellsOverBlocksAndPendingWrites) {
  constexpr int kCols = 4, kRows = 300;
  TFileGrid grid;
  grid.SetColCount(kCols);
  std::mt19937 rng(5);
  std::vector<QStringList> model(kRows + 40, QStringList(kCols));
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) {
      if (rng() % 4 == 0) continue;  // some cells stay empty
      model[r][c] = QString(static_cast<int>(rng() % 20), QChar(u'あ' + static_cast<char16_t>(rng() % 50)));
      grid.SetCells(c, r, model[r][c]);
    }
  grid.SetCells(1, 7, "held, not yet written");  // the grid's record in memory
  model[7][1] = "held, not yet written";
  struct Case {
    const char* what;
    int col, first, count;
  };
  const Case cases[] = {
      {"first column over every block", 0, 0, kRows},
      {"later column from an odd row", 2, 3, 200},
      {"last column and rows past the end", 3, 250, 90},
      {"only rows past the end", 1, kRows + 5, 10},
  };
  for (const Case& c : cases) {
    const auto seen = Scanned(grid, c.col, c.first, c.count);
    ASSERT_EQ(static_cast<int>(seen.size()), c.count) << c.what;
    for (int i = 0; i < c.count; ++i) {
      const int row = c.first + i;
      EXPECT_EQ(seen[i].first, row) << c.what;
      EXPECT_EQ(seen[i].second, row < kRows ? model[row][c.col] : QString()) << c.what << " row " << row;
      EXPECT_EQ(seen[i].second, grid.Cells(c.col, row)) << c.what << " row " << row;
    }
  }

  // Rows written during a bulk update are seen too, and the update goes on afterwards.
  grid.BeginUpdate();
  for (int r = kRows; r < kRows + 20; ++r) grid.SetCells(0, r, QString("update %1").arg(r));
  const auto during = Scanned(grid, 0, kRows - 2, 25);
  EXPECT_EQ(during[1].second, model[kRows - 1][0]);
  for (int r = kRows; r < kRows + 20; ++r) EXPECT_EQ(during[r - kRows + 2].second, QString("update %1").arg(r));
  EXPECT_EQ(during[24].second, "");
  grid.SetCells(1, kRows + 20, "after the scan");
  grid.EndUpdate();
  EXPECT_EQ(grid.Cells(1, kRows + 20), "after the scan");
  EXPECT_EQ(grid.Cells(0, kRows + 19), QString("update %1").arg(kRows + 19));

  // Visit's false stops the pass at once.
  EXPECT_EQ(Scanned(grid, 0, 0, kRows, 3).size(), 3u);
  EXPECT_TRUE(Scanned(grid, 0, 0, 0).empty());
}

// A pass over whole rows hands over every cell of each row as Cells gives it, the cells past a
// row's last one included.
TEST(FileGridScan, RowPassGivesEveryCellOfTheRow) {
  constexpr int kCols = 7, kRows = 140;
  TFileGrid grid;
  grid.SetColCount(kCols);
  std::mt19937 rng(11);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c)
      if (rng() % 3 != 0) grid.SetCells(c, r, QString::number(rng() % 100000) + QStringLiteral(";ｘ"));
  int visited = 0;
  grid.ScanRows(2, kRows + 3, [&](int row, const TFileGridRecord& rec) {
    EXPECT_EQ(row, 2 + visited);
    for (int c = 0; c <= kCols; ++c) EXPECT_EQ(rec.Cell(c).toString(), grid.Cells(c, row)) << row << "," << c;
    ++visited;
    return true;
  });
  EXPECT_EQ(visited, kRows + 3);
}

// Emptying the rows from one on: the rows above keep their cells (also the record held in
// memory and the part of a bulk update's run above the cut), the rows from the cut read empty
// again, and a later write there starts from an empty record.
TEST(FileGridStore, EmptyRowsFromKeepsTheRowsAboveAndEmptiesTheRest) {
  struct Case {
    const char* what;
    bool bulk;       // inside BeginUpdate .. EndUpdate
    int heldRow;     // the row written last (held in memory) before the cut
  };
  const Case cases[] = {
      {"single writes, held row above the cut", false, 3},
      {"single writes, held row below the cut", false, 8},
      {"bulk update, run across the cut", true, 9},
      {"bulk update, held row above the cut", true, 2},
  };
  constexpr int kRows = 10, kCut = 5;
  for (const Case& k : cases) {
    TFileGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(kRows);
    if (k.bulk) grid.BeginUpdate();
    for (int r = 0; r < kRows; ++r)
      if (r != k.heldRow) grid.SetCells(1, r, QStringLiteral("row %1").arg(r));
    grid.SetCells(2, k.heldRow, QStringLiteral("held"));
    grid.EmptyRowsFrom(kCut);
    EXPECT_EQ(grid.RowCount(), kRows) << k.what;
    for (int r = 0; r < kRows; ++r) {
      const bool kept = r < kCut;
      EXPECT_EQ(grid.Cells(1, r), kept && r != k.heldRow ? QStringLiteral("row %1").arg(r) : QString()) << k.what << r;
      EXPECT_EQ(grid.Cells(2, r), kept && r == k.heldRow ? QStringLiteral("held") : QString()) << k.what << r;
    }
    grid.SetCells(0, 7, "new");
    if (k.bulk) grid.EndUpdate();
    EXPECT_EQ(grid.Cells(0, 7), "new") << k.what;
    EXPECT_EQ(grid.Cells(1, 7), "") << k.what;
    EXPECT_EQ(grid.Cells(1, 6), "") << k.what;
    EXPECT_EQ(grid.Cells(1, kCut - 1), (kCut - 1 == k.heldRow) ? QString() : QStringLiteral("row %1").arg(kCut - 1)) << k.what;
    // The file keeps the rows above the cut and the new row; of the rows cut off at most those
    // stored before a kept row.
    const qint64 kept = 3 * 2 + kCut * 6 * 2;  // "new", then "\0row r" or "\0\0held"
    EXPECT_LE(StoredBytes(grid), kept + 6 * 2 * (kRows - kCut)) << k.what;
  }
}
