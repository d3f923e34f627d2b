#pragma once
// Pictures of the import and export windows. The installation's bitmap (from ResourcePath, its
// bottom-left colour transparent) is used when it is there; otherwise the mark is drawn here in
// the size the windows lay it out for.
#include <QImage>

namespace nk {

enum class ExchangeMark {
  CheckHeader,  // "Mark_SCheck.Bmp": heading of a check column, white on the heading colour
  ReadyRow,     // "Mark_ActCheck1.Bmp": a row ready to be stored
  Excluded,     // "Mark_Cancel.Bmp": a row left out
  AlreadyStored,  // "Mark_Finish.Bmp": a row whose line the journal already holds
  ArrowMove,    // "Arrow_Move1.Bmp": file column -> role in the mapping grid
  ArrowRight,   // "Arrow_Right.Bmp": the "移す" button
  ArrowLeft,    // "Arrow_Left.Bmp": the "戻す" button
};

QImage ExchangeMarkImage(ExchangeMark Which);

}  // namespace nk
