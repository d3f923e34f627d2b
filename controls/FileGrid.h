#pragma once
// TFileGrid: a draw grid whose cell texts live in a temporary file of its own, so that lists of
// any length (register rows, import previews, rate tables, pick lists) cost memory for one row.
//
// Cell file layout: the grid's own working store, not a stored format. Each row's record is kept
// at its used length (up to its last non-NUL unit), the rows' records one after another in the
// order they were first stored; an offset table in memory says where each row's record lies:
//
//   FSlots[r]   Offset   byte offset of row r's record in the file
//               Units    UTF-16 units stored there (machine order); 0: the row is empty
//               Room     units the place holds (a record rewritten shorter keeps its place)
//
// A record holds the row's cell texts in column order, each followed by one NUL unit; what lies
// past its stored units reads as NUL up to RecordSize. Cell c begins after the c-th NUL, so an
// empty cell is a NUL alone and a row never written reads as all-empty.
//
// Invariants: a record fits in RecordSize units and its last unit is NUL (a text that would
// fill it is cut, at a character boundary, to the room left); cell texts hold no NUL; places of
// different rows never overlap, and every place lies inside the file (or the collected run). A
// record rewritten no longer than its place is written there; a longer one is appended at the
// end and its old place becomes dead. When the dead bytes pass both the live ones and a few MiB,
// the records are moved down over them (in file order) and the file is cut after the last one.
// Only one record is held in memory in full (the row read or written last); a changed record is
// written back when another row is touched, on Clear and before the grid goes away.
//
// Bulk filling (BeginUpdate ... EndUpdate): records appended are collected in memory and written
// to the file in large blocks; cells are not repainted one by one. Reads see the collected
// records. EndUpdate writes the rest and repaints the grid once. Outside an update every write
// reaches the file as soon as another row is touched.
//
// The file is "~BAT%3.3d.TMP" in the per-user "Temp/" folder, created exclusively and locked
// while the grid lives, so two grids never share one; a file of that name that no running grid
// holds is a leftover of an earlier run and is replaced.
#include <QFile>
#include <QString>
#include <QStringList>

#include <QStringView>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/DrawGrid.h"

class TFileGrid;

// One record seen by a block pass (TFileGrid::ScanRows): the cells of a row, valid during the
// visit only.
class TFileGridRecord {
 public:
  TFileGridRecord(const char16_t* AUnits, int ACount) : FUnits(AUnits), FCount(ACount) {}
  // The text of cell ACol (empty past the record's last cell).
  QStringView Cell(int ACol) const;

 private:
  const char16_t* FUnits;  // the record's units
  int FCount;              // how many were stored (units past them read as NUL)
};

// String-list view of one row: item i is cell i. The grid owns its views.
class TFileGridStrings {
 public:
  TFileGridStrings(TFileGrid* AGrid, int AIndex) : FGrid(AGrid), FIndex(AIndex) {}

  QString Get(int Index) const;
  QString operator[](int Index) const { return Get(Index); }
  void Put(int Index, const QString& S);
  int Count() const;  // the grid's column count
  // Writes Source[i] into cell i for every i below both counts; later cells keep their text.
  void Assign(const QStringList& Source);
  // Writes S into the first empty cell and returns its column; -1 (nothing written) when no cell
  // is empty.
  int Add(const QString& S);
  // Empties every cell, from the last column to the first.
  void Clear();
  // Columns cannot be removed or inserted through a row: both raise Exception("???").
  void Delete(int Index);
  void Insert(int Index, const QString& S);
  void BeginUpdate();
  void EndUpdate();

 private:
  TFileGrid* FGrid;  // the grid
  int FIndex;        // the row
  int FUpdateCount = 0;
};

class TFileGrid : public TDrawGrid {
  Q_OBJECT

 public:
  // Makes the cell file; raises EInOutError when it cannot be made.
  explicit TFileGrid(QWidget* parent = nullptr);
  ~TFileGrid() override;

  int RecordSize() const { return FRecordSize; }
  // Resizes the record buffers only; set it before the first cell is written.
  void SetRecordSize(int value);

  QString Cells(int ACol, int ARow);
  // Hands Visit the text of cell ACol of the rows FirstRow .. FirstRow + Count - 1 in order (rows
  // past the file's end give empty texts) and stops early when Visit returns false. The records
  // are read in large blocks, not one file read per cell: a pass over every line of a long
  // register. The text is valid during the call only. EInOutError on file errors.
  void ScanCells(int ACol, int FirstRow, int Count, const std::function<bool(int, QStringView)>& Visit);
  // The same for whole rows: Visit gets each row's record, to take several cells of it.
  void ScanRows(int FirstRow, int Count, const std::function<bool(int, const TFileGridRecord&)>& Visit);
  // A text that would not fit is cut, at a character boundary, to the room the record leaves it
  // with the later cells kept; EInOutError on file errors.
  void SetCells(int ACol, int ARow, const QString& Value);
  // Writes Values[0 .. Count-1] into the first Count cells of ARow, keeping the later cells: what
  // SetCells does column by column, in one pass over the record during a bulk update. A row that
  // would not fit goes cell by cell, with SetCells's cut.
  void SetRowCells(int ARow, const QString* Values, int Count);
  // The same from views (texts a caller composed in a buffer of its own).
  void SetRowCells(int ARow, const QStringView* Values, int Count);
  // The view of a row; an Index at or above the row count raises a list-index Exception.
  TFileGridStrings* Rows(int Index);
  void SetRows(int Index, const QStringList& Value);

  // Makes room in the table of the rows' places for ARows rows, so that filling that many rows
  // does not copy the table as it grows; room never filled costs address space, not memory.
  void ReserveRows(int ARows);

  // Removes Count rows from ARow on: the rows after them (up to the row count) move up, the
  // Count rows before the old row count read empty, rows past it stay; the row count drops by
  // Count. Only the offset table moves (the register's lines leave without a row-by-row copy).
  // EInOutError on file errors.
  void DeleteRows(int ARow, int Count);

  // Rows from ARow on read as empty again (their places are given up); the shape of the grid and the
  // rows above stay. A refill of the whole grid then writes its rows without reading the old ones.
  void EmptyRowsFrom(int ARow);

  // Empties the file, sets 2 columns and 2 rows and gives every column the default width
  // (column 0 keeps its own).
  void Clear();

  QString FileName() const { return FFileName; }

  // Bulk filling (see above); the calls nest, and only the outermost EndUpdate writes and
  // repaints. EndUpdate raises EInOutError when the collected records cannot be written.
  void BeginUpdate();
  void EndUpdate();
  bool Updating() const { return FUpdateCount > 0; }

  // The per-user folder that holds the cell files (created when missing).
  static QString TempFolder();

 protected:
  void DrawCell(int ACol, int ARow, const TRect& Rect, TGridDrawState State) override;

 private:
  // Where a row's record lies (see above).
  struct RowSlot {
    qint64 Offset = 0;  // byte offset in the file
    int32_t Units = 0;  // units stored
    int32_t Room = 0;   // units the place holds
  };
  // The row's slot; an empty one past the table's end.
  RowSlot SlotOf(int ARow) const {
    return ARow >= 0 && ARow < static_cast<int>(FSlots.size()) ? FSlots[static_cast<size_t>(ARow)] : RowSlot{};
  }
  void CreateFile();
  void ReadRecord(int ARow);
  // Copies Units units of the record at Offset to Out (from the collected run or the file).
  void ReadUnits(qint64 Offset, int Units, char16_t* Out);
  // Writes the cells of a row never written (no record, no place) during a bulk update straight
  // to the end of the collected run; false (nothing written) when the row is not such a row or
  // the cells would not fit or hold a NUL.
  bool AppendFreshRow(int ARow, const QStringView* Values, int Count);
  // Makes ARow the record in IOBuf for a write (reading it when the file holds it).
  void LoadForWrite(int ARow);
  void FlushRecord();
  // IOBuf as the record of LastRow into its place, or at the end.
  void StoreRecord();
  // Makes room in FPending for More bytes more (see the definition).
  void ReservePending(qsizetype More);
  // Writes the collected run at the file's end.
  void WritePending();
  // Moves the records down over the dead places and cuts the file after them.
  void Compact();
  void WriteAt(const void* Data, qint64 Bytes, qint64 Offset);
  void ReadAt(void* Data, qint64 Bytes, qint64 Offset);
  [[noreturn]] void Fail(const QString& what);
  // Index in IOBuf where cell ACol begins (the record's end when it holds fewer cells).
  int CellStart(int ACol) const;
  // FUsed, worked out first when a read left it unknown.
  int UsedUnits();

  int FRecordSize = 768;                                 // UTF-16 units per row record
  QString FFileName;                                     // full path of the cell file
  QFile FFid;                                            // the open cell file
  std::vector<std::unique_ptr<TFileGridStrings>> FRows;  // row views, made on demand
  std::vector<char16_t> IOBuf;                           // record of LastRow
  std::vector<char16_t> WkBuf;                           // the rest of a record while a cell is replaced
  int LastRow = -1;                                      // row whose record IOBuf holds; -1 none
  int FUsed = 0;                                         // units of IOBuf up to its last non-NUL;
                                                         // -1 unknown (past it IOBuf is NUL when known)
  bool FDirty = false;                                   // IOBuf differs from the file
  int FUpdateCount = 0;                                  // nesting of BeginUpdate
  std::vector<RowSlot> FSlots;                           // where each row's record lies
  qint64 FDiskEnd = 0;                                   // bytes in the file itself
  qint64 FLive = 0;                                      // bytes of the places rows hold
  QByteArray FPending;                                   // collected records, the file's bytes from FDiskEnd on
};
