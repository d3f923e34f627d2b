/*
 * Runs the dialog that picks the periods, accounts and categories of a report. ExecuteBaseViewSet
 * loads the caller's values into a new form and hands it to RunViewSet with a callback that copies
 * the open states back and takes the choice. The account and category lists are globals that may
 * be null, so both the filling and the copying back test them.
 */
#include "reports/views/BaseViewSet.h"

#include <memory>

#include "controls/ShutGrid.h"
#include "store/TypeDef.h"

namespace nk::repo {

TBaseViewSetForm::TBaseViewSetForm(QWidget* parent)
    : TViewSetForm(QStringLiteral("マネービュアー報告書の設定"),
                   QStringLiteral("チェックしたアカウント・カテゴリーが示されます。"), nk::repo::kBaseViewSetHeight,
                   nk::repo::kBaseViewListTop, nk::repo::kBaseViewListHeight, parent) {
  setObjectName(QStringLiteral("BaseViewSetForm"));
  BodyPanel->setObjectName(QStringLiteral("BaseViewPanel"));
  ViewKeyFrame->GridName = QStringLiteral("BaseViewGrid");
}

void FillBaseViewKeyList(TStringListEs& list) {
  QStringList lines;
  if (AccountList != nullptr) lines << ViewKeyLines(AccountList->Lines(), true);
  if (CategoryList != nullptr) lines << ViewKeyLines(CategoryList->Lines(), true);
  list.Assign(lines);
}

void CopyBaseViewOpenStates(const QStringList& lines, bool& Changed) {
  static const QString kAccountClasses = QStringLiteral("0124");
  static const QString kCategoryClasses = QStringLiteral("5679M");
  for (const QString& line : lines) {
    // The class is the third character, so a line of one or two characters has none to read and is
    // passed over.
    if (line.size() < 3) continue;
    const QChar cls = line[2];
    if (kAccountClasses.contains(cls) && AccountList != nullptr) CopyOpenState(line, *AccountList, Changed);
    else if (kCategoryClasses.contains(cls) && CategoryList != nullptr) CopyOpenState(line, *CategoryList, Changed);
  }
}

int ExecuteBaseViewSet(const QStringList& PeriodList, int& PeriodIndex1, int& PeriodIndex2, QString& ViewKeyStr,
                       QString& ViewKeyNoStr) {
  auto form = std::make_unique<TBaseViewSetForm>(ViewSetOwner());
  form->SetPeriods(PeriodList, PeriodIndex1, PeriodIndex2);
  form->ViewKeyStr = ViewKeyStr;
  FillBaseViewKeyList(form->ViewKeyList);
  // The form is moved into RunViewSet, so its address is taken first for the callback to read the
  // form through.
  const TBaseViewSetForm* f = form.get();
  return RunViewSet(std::move(form), [&] {
    bool changed = false;
    CopyBaseViewOpenStates(f->GridLines, changed);
    return f->TakeChoice(changed, PeriodIndex1, PeriodIndex2, ViewKeyStr, ViewKeyNoStr);
  });
}

}  // namespace nk::repo
