#pragma once
// What the list and check-list dialogs of this folder share: the white header band with its
// title mark, the explanation box, the row of buttons, the check-list frame set up for a list of
// account or category rows, and reading the check marks back.
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class QDialog;
class QLabel;
class QPushButton;
class QWidget;
class TShutGridFrame;

namespace nk {

constexpr int kEntryHeaderHeight = 40;
constexpr int kEntryButtonWidth = 84;
constexpr int kEntryButtonHeight = 26;
constexpr int kEntryMargin = 12;

// "Mark_Title.Bmp" as every dialog shows it (TitleMark) in the header's 24-pixel place, and
// ResourcePath + "Arrow_Down.Bmp" (or a mark drawn here).
QPixmap EntryTitleMark();
QPixmap EntryArrowMark();
// The header band of dialog (object name "HeaderPanel"), width wide, with the title mark at the
// left and the caption in bold beside it.
QLabel* MakeEntryHeader(QWidget* dialog, const QString& caption, int width);
// A push button at x, y of the usual size.
QPushButton* MakeEntryButton(QWidget* parent, const QString& caption, int x, int y, const char* name);
// A label whose text wraps, at x, y, w x h, in a bevelled box.
QLabel* MakeExplanation(QWidget* parent, const QString& text, int x, int y, int w, int h);
// The same text inside the program's frame with cut corners (DrawRoundFrame: corners in the
// button face, top and left in grey, bottom and right in white), as the calculation and graph
// dialogs draw it around their rule.
QLabel* MakeRoundFramedExplanation(QWidget* parent, const QString& text, int x, int y, int w, int h);
// A list title at x, y, w x h with the down arrow (object name "ArrowImage") before its text.
QLabel* MakeArrowTitle(QWidget* parent, const QString& text, int x, int y, int w, int h);

// A check-list frame at x, y over list with one column col0Width wide and rows visible lines:
// marks selectable, double click opens groups.
TShutGridFrame* MakeCheckListFrame(QWidget* parent, QStringList* list, const QString& gridName, int col0Width, int x,
                                   int y);

// Checks the rows of list whose code (characters 3 to 10 of field 1) is among codes, each with
// the frame's propagation to the rows below it; a row already checked through its group stays.
void CheckCodes(const QStringList& list, std::vector<uint8_t>& marks, const QStringList& codes);
// The codes of the rows checked directly (mark 1), in list order.
QStringList DirectlyCheckedCodes(const QStringList& list, const std::vector<uint8_t>& marks);

}  // namespace nk
