/*
 * Hands Rect's corners to DrawLine as they are, without sorting them.
 */
#include "print/LineRect.h"

#include "store/FuncsScreen.h"

void DrawLineRect(TCanvas& Canvas, TColor Color, int Width, const TRect& Rect) {
  DrawLine(Canvas, Color, Width, Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
}
