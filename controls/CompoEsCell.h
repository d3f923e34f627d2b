#pragma once
// Cell records of the owner-drawn grids: the cell the keyboard stands on (TCurrentCell), the
// selected cell with the code of its row (TSelectCell), and the cell pressed with the mouse as
// the start of a possible row move (TKeyDownCell), with the drop position of the move and the
// state of its drop line. The grids compare every new cell with them to decide what to repaint.
// They hold data only; painting and the drag protocol belong to their users.
//
// A cell is "none" when its grid is null and its column and row are -1 (after Clear). A new
// record holds grid null, column 0 and row 0.
#include <QString>

class TDrawGrid;

enum TVisibleMode { vmNone, vmShow, vmHide };

class TCurrentCell {
 public:
  TDrawGrid* Grid() const { return FGrid; }
  int Col() const { return FCol; }
  int Row() const { return FRow; }
  void SetCol(int value) { FCol = value; }
  void SetRow(int value) { FRow = value; }

  void SetCell(TDrawGrid* PGrid, int PCol, int PRow);
  // Grid null, column and row -1; any further fields of a subclass keep their values.
  void Clear();
  bool IsEqual(const TDrawGrid* PGrid, int PCol, int PRow) const;

 protected:
  TDrawGrid* FGrid = nullptr;  // grid of the cell, null = none
  int FCol = 0;
  int FRow = 0;
};

class TSelectCell : public TCurrentCell {
 public:
  using TCurrentCell::SetCell;
  const QString& Code() const { return FCode; }
  void SetCell(TDrawGrid* PGrid, int PCol, int PRow, const QString& PCode);

 protected:
  QString FCode;  // key text of the selected row, supplied by the caller
};

class TKeyDownCell : public TCurrentCell {
 public:
  using TCurrentCell::SetCell;
  const QString& Code() const { return FCode; }
  void SetCode(const QString& value) { FCode = value; }
  int X() const { return FX; }
  int Y() const { return FY; }
  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  TVisibleMode VisibleMode() const { return FVisibleMode; }
  void SetVisibleMode(TVisibleMode value) { FVisibleMode = value; }

  void SetCell(TDrawGrid* PGrid, int PCol, int PRow, const QString& PCode, int PX, int PY);
  // Prepares the drop line of a move onto row PRow: it starts at column 0's left edge plus
  // CLeftMargin, indented for the level character PLevel when CWidth (the indent unit) is
  // above 0, at the row's top. No move is running afterwards (vmNone).
  void SetMoveCell(TDrawGrid* PGrid, int PRow, QChar PLevel, int CWidth, int CLeftMargin);

 private:
  QString FCode;                      // code of the pressed row
  int FX = 0;                         // press position in the grid's client coordinates
  int FY = 0;
  int FLeft = 0;                      // where the drop line starts
  int FTop = 0;
  TVisibleMode FVisibleMode = vmNone;  // no move; line drawn; move running with the line hidden
};
