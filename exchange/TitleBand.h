#pragma once
// The dark blue band across the top of the import and export dialogs, with its title in bold
// white.
#include <QString>

class QLabel;
class QWidget;

namespace nk {

// Colours Band and puts the title Caption on it (12 pixels in, CaptionWidth wide); returns the
// title's label.
QLabel* FillTitleBand(QWidget* Band, const QString& Caption, int CaptionWidth);

}  // namespace nk
