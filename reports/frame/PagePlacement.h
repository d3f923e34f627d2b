#pragma once
// Routines every report window and print layout shares: its placement remembered around the print
// preview, the column boundaries of a page, the page placed in the window with scroll bars, the
// margins moved between the layout and a page, the hints of the layout and preview buttons, the
// key list cut into pages, a category depth applied to the key list, and text wrapped to a width.
//
// Column positions, for a layout of n = FieldCount + 3 entries, in screen pixels across the page:
//   [0]          left margin
//   [1]          start of column 1 (after the blank before the columns)
//   [i]          start of column i
//   [n - 2]      end of the last column
//   [n - 1]      right margin
// Each boundary takes 2 pixels; a column is never wider than the characters still left, so
// columns that do not fit shrink or vanish from the right.
//
// Page list entry "K;S;R": K the index of the first KeyList line of the page, S the rows of that
// line shown on earlier pages, R its rows still to show from this page on.
#include <QString>
#include <QStringList>

#include <vector>

#include "platform/Gdi.h"

class QAbstractButton;
class QScrollBar;
class QWidget;
class TPreviewReport;

namespace nk::repo {

// The one remembered placement (a second save before the restore replaces the first).
extern Qt::WindowStates SavedWindowState;
extern TRect SavedBounds;

// Remembers Form's state and, when it is normal, its bounds.
void SaveFormBounds(const QWidget* Form);
// Applies the remembered state and, when it is normal, the remembered bounds brought onto the
// screens as they are now (nk::RestorePlace).
void RestoreFormBounds(QWidget* Form);

// Column positions of a page Width screen pixels wide, by ReportLayout and ReportCharWidth.
std::vector<int> CalcColumnPositions(int Width);

// Places Page in Form between BtnPanel and StatusPanel, showing the scroll bars (and the corner
// between them) that a page larger than the panel needs.
void PlaceReportPage(QWidget* Form, QWidget* Page, QWidget* BtnPanel, QWidget* Corner, QScrollBar* HBar,
                     QScrollBar* VBar, QWidget* ReportPanel, QWidget* StatusPanel);

// Page's margins := the layout's, in screen pixels.
void ApplyMargins(TPreviewReport* Page);
// Dst's margins := Src's.
void CopyPageMargins(TPreviewReport* Dst, const TPreviewReport* Src);

// "レイアウト編集" and "印刷プレビュー" as the buttons' hints.
void SetButtonHints(QAbstractButton* LayoutButton, QAbstractButton* PreviewButton);
// Both hints emptied and any shown hint hidden, so none stays on the screen while the preview opens.
void ClearButtonHints(QAbstractButton* LayoutButton, QAbstractButton* PreviewButton);

// The page list of the row-paged report windows from the report lines Keys (field 1's first
// character the kind, field 4 the rows of a line). With PageBreak every line starts a page
// without its heading row; without it each line but the last is followed by an empty separator
// row, which starts the next page when the line's rows end at a page's bottom, unless nothing of
// the next line would follow it there (a page never holds only a separator).
void MakePageList(const QStringList& Keys, QStringList& PageList, int LinePerPage, bool PageBreak);

// Expand marks of the report lines Keys for a depth choice 0 ("１階層") .. 2 ("３階層"), any
// other all levels.
void ApplyCategoryLevel(QStringList& Keys, int Level);

// Wraps every line of Lines to Width pixels of "ＭＳ ゴシック" 9 points; an empty line stays one
// line, and every piece holds at least one character, so even a width below one character ends.
void WrapTextLines(QStringList& Lines, int Width);

}  // namespace nk::repo
