#pragma once
// The pictures of the report windows' buttons and their window icon: the program's bitmaps from
// ResourcePath (normal and disabled picture side by side), drawn here when a file is missing.
#include <QIcon>

namespace nk {

enum class ReportGlyph { FirstPage, PriorPage, NextPage, LastPage, Layout, Preview, Print };

// The button picture with its disabled look.
QIcon ReportGlyphIcon(ReportGlyph Glyph);
// "Icon_Nokaru.Ico" of ResourcePath; an empty icon when it is missing.
QIcon ReportWindowIcon();

}  // namespace nk
