#pragma once
// TSkeletonForm: the skeleton copy. Saves a new data-set file that keeps the accounts, categories
// and settings of the open data set and no entered data: journal, budgets, memos, loans, trades,
// rates, prices and diary start empty, every asset and liability account starts today with an
// opening balance of 0, and loan accounts, brand rows and brand clean-up rows are left out.
//
// The copy is built in UserPath + "Temp/Skeleton/" (left on disk, replaced by the next copy).
// While it is built TempDBPath points there; afterwards TempDBPath, the tables' folder and the
// open data set's lists are put back on every path, and DataChanged keeps its value. The open
// data set stays open and keeps its data.
#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QPushButton;

class TSkeletonForm : public QDialog {
  Q_OBJECT

 public:
  explicit TSkeletonForm(QWidget* parent = nullptr);

  void OkBtnClick(QObject* Sender);
  // Esc and the close box end the dialog as its Cancel button does (2).
  void reject() override;

  // Components.
  QLabel* HeaderPanel = nullptr;
  QLabel* Image4 = nullptr;
  QLabel* Label2 = nullptr;
  QPushButton* OkBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
};

// Shows the dialog modally and returns its result (1 after OK, 2 when cancelled).
int ExecuteSkeleton();

namespace nk {

// The skeleton's account list made from rows (AccountList's lines) in place: brand and clean-up
// rows and loan accounts go, every other asset and liability account starts on today
// ("yyyy/mm/dd") with 0; calculation accounts keep only members still in the list that are not
// loans, and go when none remains. droppedInfoKeys receives the codes whose [ACCINFO] key goes
// (loan and investment accounts).
void MakeSkeletonAccounts(QStringList& rows, const QString& today, QStringList& droppedInfoKeys);

// The proposed file name: dataFile with its extension replaced by "_Skeleton.bts".
QString SkeletonFileName(const QString& dataFile);

// The skeleton's work folder, UserPath + "Temp/Skeleton/".
QString SkeletonFolder();

}  // namespace nk
