#pragma once
// What the report and graph windows build their button bar and header from: the buttons'
// pictures and the window icon (the program's bitmaps from ResourcePath, normal and disabled
// picture side by side, drawn here when a file is missing), the flat picture buttons, and the
// header's labels in a colour of their own.
#include <QColor>
#include <QFont>
#include <QIcon>

class QLabel;
class QWidget;
class TSpeedButtonEs;

namespace nk {

enum class ReportGlyph { FirstPage, PriorPage, NextPage, LastPage, Layout, Preview, Print };

// The button picture with its disabled look.
QIcon ReportGlyphIcon(ReportGlyph Glyph);
// "Icon_Nokaru.Ico" of ResourcePath; an empty icon when it is missing.
QIcon ReportWindowIcon();

// A flat 25 x 25 button at X, 4 in Parent with the glyph (16 x 16) and the hint; it never takes
// the focus.
TSpeedButtonEs* MakeGlyphButton(QWidget* Parent, int X, ReportGlyph Glyph, const QString& Hint);
// A label in Parent with Font and the text colour Colour.
QLabel* MakeColouredLabel(QWidget* Parent, const QFont& Font, const QColor& Colour);

}  // namespace nk
