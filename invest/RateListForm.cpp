/*
 * Extends the base list editor with an explanation label and the rate commands, and ties the
 * stored rates to the fate of the edited list. The constructor shifts the base widgets down,
 * reuses the base rebuild button and menu item for the day's rates and adds the other three
 * commands below. StoreList writes the copy first and then deletes the rates of the removed keys.
 * Closing runs through done to FormClose, which redraws the views if ListUpdated is set.
 */
#include "invest/RateListForm.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "controls/ShutGrid.h"
#include "entry/EntryDialog.h"
#include "invest/InvestCalls.h"

namespace {

constexpr int kLabelHeight = 34;  // room for the explanation above the list
constexpr int kWideButton = 120;  // as wide as the base form makes its rebuild button
constexpr int kButtonStep = 32;

}  // namespace

TRateListForm::TRateListForm(QWidget* AOwner, const TRateListCaptions& captions, int listWidth, int gridRows)
    : TListEditForm(AOwner, captions.header, captions.gridName, listWidth, gridRows, captions.rateUpdate) {
  HelpBtn->setEnabled(false);

  const int top = nk::kEntryHeaderHeight + 8;
  // Must come before Label1 is created, which would otherwise be moved along with the rest, and
  // before the button positions are read below.
  MakeRoom(top, kLabelHeight);
  Label1 = new QLabel(captions.label1, this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setWordWrap(true);
  Label1->setGeometry(nk::kEntryMargin, top, width() - 2 * nk::kEntryMargin, kLabelHeight);

  AddBtn->setText(captions.add);
  RepBtn->setText(captions.rep);
  DelBtn->setText(captions.del);
  // No connection is needed here: the base button ends in MakeBtnClick, which the class redirects
  // to RateUpdateMenuClick.
  RateUpdateBtn = MakeBtn;
  RateUpdateBtn->setObjectName(QStringLiteral("RateUpdateBtn"));
  const int left = AddBtn->x();
  const int y = RateUpdateBtn->y();
  RateBtn = nk::MakeEntryButton(this, captions.rate, left, y + kButtonStep, "RateBtn");
  RateImportBtn = nk::MakeEntryButton(this, captions.rateImport, left, y + 2 * kButtonStep, "RateImportBtn");
  RateExportBtn = nk::MakeEntryButton(this, captions.rateExport, left, y + 3 * kButtonStep, "RateExportBtn");
  for (QPushButton* b : {AddBtn, RepBtn, DelBtn, RateUpdateBtn, RateBtn, RateImportBtn, RateExportBtn})
    b->resize(kWideButton, nk::kEntryButtonHeight);
  connect(RateBtn, &QPushButton::clicked, this, [this] { RateMenuClick(); });
  connect(RateImportBtn, &QPushButton::clicked, this, [this] { RateImportMenuClick(); });
  connect(RateExportBtn, &QPushButton::clicked, this, [this] { RateExportMenuClick(); });

  AddMenu->setText(captions.add);
  RepMenu->setText(captions.rep);
  DelMenu->setText(captions.del);
  RateUpdateMenu = MakeMenu;
  RateMenu = PopupMenu1->addAction(captions.rate, this, [this] { RateMenuClick(); });
  RateImportMenu = PopupMenu1->addAction(captions.rateImportMenu, this, [this] { RateImportMenuClick(); });
  RateExportMenu = PopupMenu1->addAction(captions.rateExportMenu, this, [this] { RateExportMenuClick(); });
}

TRateListForm::~TRateListForm() = default;

void TRateListForm::MakeRoom(int y, int height) {
  // Direct children only, because nested widgets already move with their parent.
  for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (w != HeaderPanel && w->y() >= y) w->move(w->x(), w->y() + height);
  setFixedSize(width(), this->height() + height);
}

bool TRateListForm::StoreList() {
  if (!WriteList()) return false;
  // The stored rates of deleted keys go with the list they left, never before it (see DeletedKeys).
  for (const QString& key : std::as_const(FDeletedKeys)) DeleteRates(key);
  FDeletedKeys.clear();
  ListModified = false;
  ListUpdated = true;
  return true;
}

void TRateListForm::ResetChanges() {
  ListModified = ListUpdated = false;
  FDeletedKeys.clear();
}

// QDialog sends accept and reject through done, so this reaches FormClose for both.
void TRateListForm::done(int r) {
  TListEditForm::done(r);
  FormClose();
}

void TRateListForm::FormClose() {
  // FormClose can also be called directly; the flag keeps the redraw to one.
  if (FClosed) return;
  FClosed = true;
  if (ListUpdated && nk::InvestServices().RateReshow) nk::InvestServices().RateReshow();
}
