#include "controls/CompoEsCell.h"

#include "platform/DrawGrid.h"
#include "store/FuncsScreen.h"

void TCurrentCell::SetCell(TDrawGrid* PGrid, int PCol, int PRow) {
  FGrid = PGrid;
  FCol = PCol;
  FRow = PRow;
}

void TCurrentCell::Clear() { SetCell(nullptr, -1, -1); }

bool TCurrentCell::IsEqual(const TDrawGrid* PGrid, int PCol, int PRow) const {
  return FGrid == PGrid && FCol == PCol && FRow == PRow;
}

void TSelectCell::SetCell(TDrawGrid* PGrid, int PCol, int PRow, const QString& PCode) {
  TCurrentCell::SetCell(PGrid, PCol, PRow);
  FCode = PCode;
}

void TKeyDownCell::SetCell(TDrawGrid* PGrid, int PCol, int PRow, const QString& PCode, int PX, int PY) {
  TCurrentCell::SetCell(PGrid, PCol, PRow);
  FCode = PCode;
  FX = PX;
  FY = PY;
}

void TKeyDownCell::SetMoveCell(TDrawGrid* PGrid, int PRow, QChar PLevel, int CWidth, int CLeftMargin) {
  FVisibleMode = vmNone;
  const TRect r = PGrid->CellRect(0, PRow);
  FLeft = CWidth <= 0 ? r.Left + CLeftMargin : r.Left + LevelIndent(PLevel, CWidth, 0) + CLeftMargin;
  FTop = r.Top;
}
