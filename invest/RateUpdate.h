#pragma once
// The day's rates and prices: one grid row per foreign currency (or per shown brand) with the
// value in force the day before and the value for the chosen day, which the user overwrites.
// Only edited rows are stored, each as one dated value. The day moves by day and by month and
// the kind switches between currency rates and brand prices inside the dialog; the edited rows
// of the grid being left are stored before every such move.
#include <QDialog>
#include <QString>

#include "platform/DateTime.h"
#include "platform/Gdi.h"
#include "store/TypeDef.h"

class QPushButton;
class QLabel;
class QToolButton;
class TComboEs;
class TEditEs;
class TEditGridFrame;

namespace nk {

constexpr int kRateUpdateFormWidth = 372;
constexpr int kRateUpdateFormHeight = 470;
// Grid columns: name, value of the day before, value of the day, key (hidden), edit mark (hidden).
constexpr int kRateUpdateColWidths[5] = {140, 80, 100, 0, 0};
constexpr int kRateUpdateValueCol = 2;
constexpr int kRateUpdateKeyCol = 3;
constexpr int kRateUpdateModCol = 4;

// The value cell of key on date ("yyyy/mm/dd"): the value in force with `decimals` (at most 6),
// or empty when nothing is stored on or before that day or the value in force is not above 0.
QString RateInForceText(TRateType type, const QString& key, const QString& date, int decimals);
// The rows of the grid: "name" TAB key of every foreign currency in list order, or of every
// brand whose hidden flag is not "1".
QStringList RateUpdateKeys(TRateType type);
// The value typed into a cell as it is stored: the number typed, a cleared or unreadable cell 0
// (which deletes the day's own entry). A negative value is kept as typed.
double RateUpdateValue(const QString& cell);

}  // namespace nk

class TRateUpdateForm : public QDialog {
  Q_OBJECT

 public:
  explicit TRateUpdateForm(QWidget* AOwner = nullptr);

  TRateType RateType = rtMType;  // currency rates or brand prices
  TDateTime RateDate = 0;        // the day being entered
  bool Stored = false;           // an edited grid was stored during the dialog's life

  QLabel* HeaderPanel = nullptr;
  TComboEs* RateTypeCombo = nullptr;
  TEditEs* DateEdit = nullptr;
  QToolButton* DateBtn = nullptr;
  QToolButton* PrevMonthBtn = nullptr;
  QToolButton* PrevDayBtn = nullptr;
  QToolButton* NextDayBtn = nullptr;
  QToolButton* NextMonthBtn = nullptr;
  TEditGridFrame* RateFrame = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* HelpBtn = nullptr;

  void FormShow();
  void OKBtnClick();
  void DateEditExit();
  void DateBtnClick();
  void StepDate(int days, int months);
  void RateTypeComboSelected(int Index);
  void HelpBtnClick();
  void done(int r) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void RateGridShow();
  bool RateGridSave();
  // Commits a visible editor into its cell and stores the marked rows (setting the flags).
  void SaveLeftGrid();
  void ShowGridCell(int ACol, int ARow, const TRect& Rect);
  int Decimals(const QString& key) const;
  bool FShown = false;
};

// Shows the day's rates (rtMType) or prices (rtBrand). mrOk when values were stored during the
// dialog (or ViewReshowNeeded was set already), else mrCancel; mrCancel without a dialog when
// prices are asked while no brand is shown.
int ExecuteRateUpdate(const QString& CalledForm, TRateType RateType);
