#pragma once
// TRootSetForm: the choice of the system folder (RootPath), under which every user of the
// installation keeps a per-user folder with the work copy, the data sets, the backups and the
// exports. On OK the folder is created, stored as the default value of the current user's key
// "\SOFTWARE\ORVIK\ノカル６\RootPath" and taken into use; the caller then rebuilds the per-user
// folders and opens the data set again.
//
// Linux has no drives: a folder that is not an absolute path gets the message of a missing
// drive. The dialog is locked (shows the folder, can only be cancelled) while the open data set
// has unsaved changes.
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TPanelEs;

class TRootSetForm : public QDialog {
  Q_OBJECT

 public:
  explicit TRootSetForm(QWidget* parent = nullptr);

  void FormShow(QObject* Sender);
  void OkBtnClick(QObject* Sender);
  void RootPathBtnClick(QObject* Sender);
  void EditExit(QObject* Sender);

  // Components.
  QLabel* HeaderPanel = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QWidget* RootPathPanel = nullptr;
  QLineEdit* RootPathEdit = nullptr;
  QToolButton* RootPathBtn = nullptr;
  QPushButton* OkBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// Shows the dialog modally: 1 when the system folder was changed, 2 otherwise.
int ExecuteRootSet();

namespace nk {

// The edit's text as the dialog keeps it: blanks (half- and full-width) trimmed at both ends and
// a final "/" added to a non-empty text that lacks one.
QString RootPathEditText(const QString& text);

}  // namespace nk
