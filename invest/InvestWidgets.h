#pragma once
// The marks of the investment dialogs' headers and the wheel of their grid dialogs; the field
// buttons, field colours and labels they share with the other dialogs live in
// controls/FieldButtons.h.
#include <QPixmap>
#include <QString>

class QLabel;
class QPushButton;
class QWheelEvent;
class QWidget;
class TEditGridFrame;

#include "controls/FieldButtons.h"

namespace nk {

// The font of the analysis graphs' hint overlay (the price history's and the portfolio's): the
// analysis frame gives its overlay ＭＳ ゴシック 10 point once, and both hints draw in it.
constexpr int kGraphHintPoints = 10;
inline const QString kGraphHintFont = QStringLiteral("ＭＳ ゴシック");

// The title mark of the headers (TitleMark).
QPixmap InvestTitleMark();
// ResourcePath + "Mark_Information.Bmp", or an information mark drawn here.
QPixmap InvestInfoMark();
// ResourcePath + "Mark_Title2.Bmp", the small mark before a note, or one drawn here.
QPixmap InvestNoteMark();
// The header band across the top of a dialog of this folder (44 pixels, the title-row blue, the
// title mark at its left); returns the white bold caption label in it.
constexpr int kInvestHeaderHeight = 44;
QLabel* MakeHeaderBand(QWidget* dialog);
// The bottom row of a dialog of this folder, `above` pixels over its bottom edge: "ヘルプ" at the
// left, okCaption and "キャンセル" at the right; none of them a default button.
void MakeBottomButtons(QWidget* dialog, int above, const QString& okCaption, QPushButton*& help, QPushButton*& ok,
                       QPushButton*& cancel);

// The wheel turned over a dialog whose focus is on the dialog itself, the grid frame, its grid or
// its editor scrolls the grid one row a notch, as the wheel over the grid does: the dialog's
// wheel follows the focus, not the pointer. Returns whether the wheel was taken.
bool WheelToGridFrame(QWidget* dialog, TEditGridFrame* frame, QWheelEvent* event);

}  // namespace nk
