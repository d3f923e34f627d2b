#pragma once
// The report library's drawing helper beside the engine's Funcs routines. Dates with era letters
// (FormatDateText) and the holiday lists (BuildHolidayLists, GetHolidayName) are the engine's,
// store/FuncsDate.h: one table of holidays and eras serves the program and the libraries.
#include "platform/Color.h"
#include "platform/Gdi.h"
#include "store/FuncsDate.h"

// One line in Color, Width pixels wide, from the top-left to the bottom-right corner of Rect.
void DrawLineRect(TCanvas& Canvas, TColor Color, int Width, const TRect& Rect);
