#pragma once
// The register's pictures: the title bar's buttons ("Btn_Close.Bmp", "Btn_Search.Bmp",
// "Btn_Import.Bmp", "Btn_Export.Bmp", "Btn_Report.Bmp", "Btn_Palm.Bmp"), the register-kind marks
// ("Mark_Title1.Bmp" for journal lines, "Mark_Budget.Bmp" for budget lines), the check-mark
// column's header ("Mark_ACheck.Bmp") and the editor button's pictures by cell kind
// ("Btn_Popup.Bmp", "Btn_PopupCal.Bmp", "Btn_PopupCalc.Bmp"). Each is read from ResourcePath
// when the installation has it and drawn here otherwise.
#include <QImage>
#include <QString>

namespace nk {

QImage RegisterPicture(const QString& name);
// The drawn picture of that name (empty for a name the register does not use).
QImage DrawnRegisterPicture(const QString& name);

}  // namespace nk
