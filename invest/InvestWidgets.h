#pragma once
// The marks of the investment dialogs' headers; the field buttons, field colours and labels they
// share with the other dialogs live in controls/FieldButtons.h.
#include <QPixmap>

class QLabel;
class QPushButton;
class QWidget;

#include "controls/FieldButtons.h"

namespace nk {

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

}  // namespace nk
