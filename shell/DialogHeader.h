#pragma once
// The white header band that the settings and maintenance dialogs open with: a bold caption on
// white across the dialog's top, optionally a sunken rule under it, and the title mark.
#include <QPixmap>
#include <QString>

class QLabel;
class QWidget;

namespace nk {

// Makes the header label of dialog (its object name "HeaderPanel"): width x height at the top,
// the caption indented by indent pixels, and with rule a sunken line right below it.
QLabel* MakeDialogHeader(QWidget* dialog, const QString& caption, int width, int height, int indent, bool rule);

// The title mark of a header: "Mark_Title.Bmp" as every dialog shows it (TitleMark).
QPixmap DialogTitleMark();

}  // namespace nk
