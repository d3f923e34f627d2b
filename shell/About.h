#pragma once
// TAboutForm: the about box with the program's picture, its version and its maker; releasing a
// mouse button other than the left one over the version shows the system information for
// support.
#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;

namespace nk {

// The Linux facts the system information shows where the Windows program showed the Windows
// and common-controls versions and the memory status.
struct SystemFacts {
  QString osName;        // QSysInfo::prettyProductName()
  QString kernel;        // QSysInfo::kernelVersion()
  QString qtVersion;     // qVersion()
  int memoryLoad = 0;    // per cent of physical memory in use
  qint64 totalMB = 0;    // MemTotal
  qint64 freeMB = 0;     // MemAvailable
  qint64 swapTotalMB = 0;  // SwapTotal
  qint64 swapFreeMB = 0;   // SwapFree
  qint64 usedAddressMB = 0;  // VmSize of this process
};

// Facts of this machine; memory from /proc/meminfo (zeros when it cannot be read).
SystemFacts CurrentSystemFacts();
// Facts from the text of /proc/meminfo (values in kB) and the given names.
SystemFacts SystemFactsFromMeminfo(const QString& meminfo);
// The lines of the system information message.
QStringList AboutInfoLines(const QString& version, const QString& dataVersion, const SystemFacts& facts);

}  // namespace nk

class TAboutForm : public QDialog {
  Q_OBJECT

 public:
  explicit TAboutForm(QWidget* parent = nullptr);

  void FormCreate();
  // Any button but the left one released over the version: the system information.
  void PrgVerLabelMouseUp(Qt::MouseButton Button);
  // Esc and the close box end the box with cancel (2).
  void reject() override;

  QLabel* Image1 = nullptr;
  QLabel* PrgVerLabel = nullptr;
  QLabel* CompanyLabel = nullptr;
  QString DataVer;  // DataVersion of the open data set

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// The about box over the main window; returns its modal result.
int ExecuteAbout();
