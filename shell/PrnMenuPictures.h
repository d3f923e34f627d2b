#pragma once
// The pictures of the report and graph menu: the entry icons ("Btn_PrnReport.Bmp",
// "Btn_PrnGraph.Bmp"), the graph samples ("Image_Graph1.Bmp" .. "Image_Graph7.Bmp"), the calendar
// button ("Btn_EditCal.Bmp") and the arrow ("Arrow_Down.Bmp"). Each is read from ResourcePath
// when the installation has it, and drawn here otherwise, so a missing file never leaves a gap.
#include <QImage>
#include <QString>

namespace nk {

QImage PrnMenuPicture(const QString& name);
// The drawn picture of that name (empty for a name the menu does not use).
QImage DrawnPrnMenuPicture(const QString& name);

}  // namespace nk
