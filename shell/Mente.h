#pragma once
// TMenteForm: the data rebuild, and through the pop-up menu of its button the repair and the
// check of the data-set file by the outside maintenance program.
//
// The rebuild writes the master lists back, normalises stored keys, rebuilds derived journal and
// trade lines, renumbers line orders, recounts memo use and rebuilds the viewer table; the data
// module's steps go through nk::DataToolServices(), the viewer's through nk::MainFormServices().
// The main window and the dialog stay disabled while it runs and are enabled again on every path.
//
// The maintenance program is ProgramPath + "Maintenance". It is started with an argument list
// ("/DATAFILE=" + the data-set file, then "/S" for a repair in maintenance mode, or "/CHECK")
// and waited for. Before each run the result file UserPath + "Temp/Maintenance.TXT" is deleted;
// after a repair that ended normally its first line, when there is one, names the repaired file
// to open.
#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QPushButton;

class TMenteForm : public QDialog {
  Q_OBJECT

 public:
  explicit TMenteForm(QWidget* parent = nullptr);

  void OkBtnClick(QObject* Sender);
  void BDMentePopMenuClick(QObject* Sender);
  void BDCheckPopMenuClick(QObject* Sender);

  // Components.
  QLabel* HeaderPanel = nullptr;
  QLabel* Image4 = nullptr;
  QLabel* Label2 = nullptr;
  QPushButton* OkBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QMenu* MentePopMenu = nullptr;
  QAction* BDMentePopMenu = nullptr;
  QAction* BDCheckPopMenu = nullptr;

 public slots:
  void reject() override;

 private:
  // Runs the maintenance program with arguments after deleting the result file; false (after a
  // message) when the program is missing or could not be started. ended: it ended normally.
  bool RunMaintenance(const QStringList& arguments, bool& ended);
};

// Shows the rebuild dialog modally; 1 after a rebuild or a repair, 2 when cancelled.
int ExecuteMente();

namespace nk {

// One step of the data rebuild: its name (the data module's operation) and the call.
struct RebuildStep {
  const char* name;
  std::function<void()> run;
};
// The ten steps of the data rebuild in their order, through nk::DataToolServices() and
// nk::MainFormServices(): master lists, keys, trade and derived journal lines, line orders, memo
// use counts and order, and the viewer table. The dialog runs them; nkbench times them.
std::vector<RebuildStep> DataRebuildSteps();

// The outside maintenance program, ProgramPath + "Maintenance".
QString MaintenanceProgram();
// Its result file, UserPath + "Temp/Maintenance.TXT".
QString MaintenanceResultFile();
// The arguments of a repair (maintenance mode adds "/S") and of a check of dataFile.
QStringList MaintenanceRepairArguments(const QString& dataFile, bool maintenanceMode);
QStringList MaintenanceCheckArguments(const QString& dataFile);
// The lines of the result file (UTF-8, UTF-16 with its mark, else the ANSI code page); empty
// when there is none.
QStringList ReadMaintenanceResult(const QString& fileName);

}  // namespace nk
