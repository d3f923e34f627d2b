/*
 * Runs the settings dialog of the budget report, with a combo for the columns beside the periods
 * and the check list. ExecuteBudViewSet seeds the form from its arguments, and a callback given to
 * RunViewSet copies the open states into BaseBudList and reads the choice back. The form's
 * BudActMode and the combo's index are kept equal through SetBudActMode.
 */
#include "reports/views/BudViewSet.h"

#include <QLabel>

#include <memory>

#include "controls/CompoEsCombo.h"
#include "controls/ShutGrid.h"

namespace nk::repo {

QStringList BudActModeItems() {
  return {QStringLiteral("予算のみ"),       QStringLiteral("予算・実績"),        QStringLiteral("予算・実績差"),
          QStringLiteral("予算・達成率"), QStringLiteral("予算・実績・差"), QStringLiteral("予算・実績・達成率")};
}

TBudViewSetForm::TBudViewSetForm(QWidget* parent)
    : TViewSetForm(QStringLiteral("予算ビュアー報告書の設定"), QStringLiteral("チェックしたカテゴリーが示されます。"),
                   kBudViewSetHeight, kBudViewListTop, kBudViewListHeight, parent) {
  setObjectName(QStringLiteral("BudViewSetForm"));
  BodyPanel->setObjectName(QStringLiteral("BudViewPanel"));
  ViewKeyFrame->GridName = QStringLiteral("BudViewGrid");

  // The bullet and its text are placed from the combo's top: with 82 they stand at 60 and 62, so a
  // new top moves all three.
  AddBullet(kViewSetIndent, kBudActModeTop - 22);
  auto* label = new QLabel(QStringLiteral("表示する列を指定してください。"), BodyPanel);
  label->setObjectName(QStringLiteral("Label1"));
  label->move(kViewSetTextLeft, kBudActModeTop - 20);
  label->adjustSize();

  BudActModeCombo = new TComboEs(BodyPanel);
  BudActModeCombo->setObjectName(QStringLiteral("BudActModeCombo"));
  BudActModeCombo->setGeometry(kViewSetIndent, kBudActModeTop, kBudActModeWidth, kBudActModeHeight);
  QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
  font.setPixelSize(12);
  BudActModeCombo->setFont(font);
  BudActModeCombo->FontSize = 9;  // 12 pixels at 96 dpi
  BudActModeCombo->Direction = toUnder;
  BudActModeCombo->SetMenuItems(BudActModeItems());
  BudActModeCombo->SetItemIndex(0);
  BudActModeCombo->setToolTip(QStringLiteral("表示する文字の大きさを切り替えます"));
  BudActModeCombo->OnSelected = [this](QObject* s, int i) { BudActModeComboSelected(s, i); };
}

// Serves both the preset before the dialog opens and the user's pick. The mode is used directly as
// the item index, so it has to follow the order of BudActModeItems.
void TBudViewSetForm::SetBudActMode(int Mode) {
  BudActMode = Mode;
  BudActModeCombo->SetItemIndex(Mode);
}

void TBudViewSetForm::BudActModeComboSelected(QObject*, int Index) { SetBudActMode(Index); }

void CopyBudViewOpenStates(const QStringList& lines, TStringListEs& BaseBudList, bool& Changed) {
  for (const QString& line : lines) CopyOpenState(line, BaseBudList, Changed);
}

int ExecuteBudViewSet(const QStringList& PeriodList, int& PeriodIndex1, int& PeriodIndex2, int& BudActMode,
                      TStringListEs& BaseBudList, QString& ViewKeyStr, QString& ViewKeyNoStr) {
  auto form = std::make_unique<TBudViewSetForm>(ViewSetOwner());
  form->SetPeriods(PeriodList, PeriodIndex1, PeriodIndex2);
  form->SetBudActMode(BudActMode);
  form->ViewKeyStr = ViewKeyStr;
  form->ViewKeyList.Assign(ViewKeyLines(BaseBudList.Lines(), false));
  const TBudViewSetForm* f = form.get();
  return RunViewSet(std::move(form), [&] {
    bool changed = false;
    CopyBudViewOpenStates(f->GridLines, BaseBudList, changed);
    // BudActMode is still the caller's old value here, so the comparison has to come before the
    // assignment below. A new column choice alone, say 3 instead of 1, is thus passed on as a
    // change; when TakeChoice returns false, the caller's mode stays as it was.
    if (!f->TakeChoice(changed || f->BudActMode != BudActMode, PeriodIndex1, PeriodIndex2, ViewKeyStr, ViewKeyNoStr))
      return false;
    BudActMode = f->BudActMode;
    return true;
  });
}

}  // namespace nk::repo
