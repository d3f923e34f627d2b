#pragma once
// TInfoSetForm: which asset or liability accounts count in today's status. The accounts of one
// class are listed as a check list; the unchecked ones are stored in [SYSTEM] InfoAccStr of the
// work settings file, asset codes before liability codes.
#include <QDialog>
#include <QStringList>

#include <cstdint>
#include <vector>

class QPushButton;
class TShutGridFrame;
class TStringListEs;

namespace nk {
// The InfoAccStr text after the accounts of class AccType were chosen: the codes of Marked (rows
// of that class left out) joined with those of the other class kept from Old, assets first.
QString InfoAccStrAfter(const QString& Old, QChar AccType, const QStringList& Marked);
// The check states the choice opens with: every account row whose field 4 is empty is checked,
// the others not; a folder row is checked when all its members are, partly when some are.
std::vector<uint8_t> InfoSetStartMarks(const QStringList& Lines);
}  // namespace nk

class TInfoSetForm : public QDialog {
  Q_OBJECT

 public:
  explicit TInfoSetForm(QWidget* parent = nullptr);
  ~TInfoSetForm() override;

  QChar AccType = u'1';
  TStringListEs* AccList = nullptr;  // the rows of the chosen class, field 4 "1" when left out
  QStringList Lines;                 // what the check list shows

  TShutGridFrame* AccFrame = nullptr;
  QPushButton* OkBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* HelpBtn = nullptr;

  void OkBtnClick();

 protected:
  void showEvent(QShowEvent* event) override;
};

// Lets the user choose the accounts of class AccType ('1' assets, '2' liabilities) of today's
// status list InfoAccList: 0 no account of the class, 2 no change, 1 changed and stored.
int ExecuteInfoSet(QChar AccType, const TStringListEs& InfoAccList, QWidget* parent = nullptr);
