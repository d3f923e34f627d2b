#pragma once
// TCashSetForm: which asset accounts take part in the cash flow ("CashAccStr" in [SYSTEM] of the
// data set's settings file). An investment account takes part through its deposit account and
// is offered as that; liabilities, calculation rows, new-row entries, clean-up, deposit and
// brand rows are not offered.
#include <QDialog>
#include <QStringList>

#include "controls/TStringListEs.h"

class QLabel;
class QPushButton;
class TShutGridFrame;

namespace nk {

// The check list of the dialog from AccountList and the codes of cash (";"-joined): first field,
// name, type, "1" for a selected row.
QStringList CashCheckRows(const QStringList& accountRows, const QString& cashAccStr);
// The codes the marks select: account rows (second code character "A") checked directly or
// through their folder, in list order, joined by ";".
QString CashCodesOf(const QStringList& rows, const std::vector<uint8_t>& marks);

}  // namespace nk

class TCashSetForm : public QDialog {
  Q_OBJECT

 public:
  explicit TCashSetForm(QWidget* AOwner = nullptr);
  ~TCashSetForm() override;
  // Esc ends the dialog as its Cancel button does (mrCancel).
  void reject() override;

  QLabel* HeaderPanel = nullptr;
  TShutGridFrame* AccFrame = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* HelpBtn = nullptr;
  TStringListEs AccList;   // the check list (key at 3, 8 characters)
  QStringList Rows;        // what the frame shows: AccList's lines

  void FormShow();
  void HelpBtnClick() {}
};

// 1 when a changed list was stored, 2 when cancelled or unchanged, 0 when no asset account exists.
int ExecuteCashSet();
