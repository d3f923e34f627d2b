#pragma once
// TFileGrid: a draw grid whose cell texts live in a temporary file of its own, so that lists of
// any length (register rows, import previews, rate tables, pick lists) cost memory for one row.
//
// Cell file layout (one fixed-size record per grid row, nothing else in the file):
//
//   offset                      size                 meaning
//   r * RecordSize * 2          RecordSize * 2       record of row r: RecordSize UTF-16LE units
//
//   Within a record: the row's cell texts in column order, each followed by one NUL unit; the
//   rest of the record is NUL. Cell c begins after the c-th NUL, so an empty cell is a NUL alone
//   and a row never written reads as all-empty.
//
// Invariants: the file only grows (except through Clear, EmptyRowsFrom and DeleteRows) and
// always by whole records; the last
// unit of a stored record is NUL (a write that would fill it stores the cut record and raises the
// overflow error); cell texts hold no NUL. Only one record is held in memory (the row read or
// written last); a changed record is written back when another row is touched, on Clear and
// before the grid goes away.
//
// Bulk filling (BeginUpdate ... EndUpdate): records written back are collected in memory as one
// run of consecutive rows and written to the file in large blocks; cells are not repainted one by
// one and the file's size is kept in memory instead of being asked for. Reads see the collected
// records. EndUpdate writes the rest and repaints the grid once. Outside an update every write
// reaches the file as soon as another row is touched, as before.
//
// The file is "~BAT%3.3d.TMP" in the per-user "Temp/" folder, created exclusively and locked
// while the grid lives, so two grids never share one; a file of that name that no running grid
// holds is a leftover of an earlier run and is replaced.
#include <QFile>
#include <QString>
#include <QStringList>

#include <QStringView>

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
  int FCount;              // how many (the grid's record size)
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
  // Raises Exception "FileGrid バッファーオーバーフロー(Row=r,Col=c)" after storing the cut
  // record when the row no longer fits; EInOutError on file errors.
  void SetCells(int ACol, int ARow, const QString& Value);
  // Writes Values[0 .. Count-1] into the first Count cells of ARow, keeping the later cells: what
  // SetCells does column by column, in one pass over the record during a bulk update. A row that
  // would not fit goes cell by cell, with SetCells's overflow error.
  void SetRowCells(int ARow, const QString* Values, int Count);
  // The same from views (texts a caller composed in a buffer of its own).
  void SetRowCells(int ARow, const QStringView* Values, int Count);
  // The view of a row; an Index at or above the row count raises a list-index Exception.
  TFileGridStrings* Rows(int Index);
  void SetRows(int Index, const QStringList& Value);

  // Removes Count rows from ARow on: the records after them move up in the file as whole blocks
  // and the row count drops by Count (the register's lines leave without a row-by-row copy).
  // EInOutError on file errors.
  void DeleteRows(int ARow, int Count);

  // Rows from ARow on read as empty again (the file is cut there); the shape of the grid and the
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
  qint64 RowOffset(int ARow) const { return static_cast<qint64>(ARow) * FRecordSize * 2; }
  void CreateFile();
  void ReadRecord(int ARow);
  // Makes ARow the record in IOBuf for a write (reading it when the file holds it).
  void LoadForWrite(int ARow);
  void FlushRecord();
  // IOBuf as the record of LastRow into the file, or into the collected run during a bulk update.
  void StoreRecord();
  // Writes the collected run (extending the file with empty records up to its start first).
  void WritePending();
  // Size of the file including the collected run.
  qint64 FileSize();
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
                                                         // -1 unknown (after a read; only a write needs it)
  bool FDirty = false;                                   // IOBuf differs from the file
  int FUpdateCount = 0;                                  // nesting of BeginUpdate
  qint64 FSize = 0;                                      // file size incl. the run, while updating
  QByteArray FPending;                                   // collected records of consecutive rows
  int FPendingRow = 0;                                   // row of the first collected record
};
