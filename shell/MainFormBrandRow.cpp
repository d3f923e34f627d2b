// The main window's commands on a brand-holding row of the money viewer (the Edit menu's account
// items and the viewer's account menu, which runs them): the brand dialog on the row's brand, the
// removal of the brand from its investment account, and the move of the row under the account's
// brand clean-up row "銘柄整理".
#include <QAction>

#include "controls/TStringListEs.h"
#include "data/Catalogue.h"
#include "data/CatalogueTree.h"
#include "data/CatalogueTrees.h"
#include "invest/Brand.h"
#include "platform/DrawGrid.h"
#include "platform/MessageDlg.h"
#include "shell/MainForm.h"
#include "shell/MainFormAccount.h"
#include "shell/MainFormCalls.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/TypeDef.h"
#include "viewers/BaseView.h"

namespace nk {

QString BrandDeleteQuestion(const QString& name, bool hasLines) {
  if (hasLines)
    return QStringLiteral("銘柄：") + name + QStringLiteral("のアクチュアルデータが存在します。") + u'\r' +
           QStringLiteral("削除してもいいですか？");
  return QStringLiteral("銘柄：") + name + QStringLiteral("を削除してもいいですか？");
}

int BrandCleanUpTarget(TStringListEs& list, int brandIndex, QChar& level, bool& inserted) {
  inserted = false;
  int account = brandIndex;
  if (!GetParentIndex(list, u'2', account)) return -1;
  const QChar cleanUpLevel(char16_t(RowLevel(list[account]).unicode() + 1));
  // The brand row goes one level below the clean-up row: both must stay within the nine levels.
  if (cleanUpLevel >= u'9') return -1;
  level = QChar(char16_t(cleanUpLevel.unicode() + 1));
  for (int i = account + 1; i < list.Count() && RowLevel(list[i]) >= cleanUpLevel; ++i)
    if (RowLevel(list[i]) == cleanUpLevel && CodeKind(RowCode(list[i])) == u'I')
      return FindKeyLevelEnd(list, RowCode(list[i]));
  const int at = FindKeyLevelEnd(list, RowCode(list[account]));
  if (at < 0) return -1;
  const QString key = list.NewKey(QStringLiteral("1I0"), 0, 99999);
  list.Insert(at, JoinTabFields(TreeKey(u'-', cleanUpLevel, key), QStringLiteral("銘柄整理"), QString(), QStringLiteral("1I")));
  inserted = true;
  return at + 1;
}

}  // namespace nk

void TMainForm::BrandRowChange(const QString& Row) {
  const int result = ChangeBrandFromViewer(GetTabField(Row, 3));
  if (result != mrOk && result != mrRetry) return;
  // The brand's name in its rows was renewed when the account list was written; a new price
  // unit changes what the brand's holdings are worth.
  if (result == mrRetry && nk::MainFormServices().FrameReshow) nk::MainFormServices().FrameReshow();
  if (BaseView != nullptr) BaseView->AccGrid->InvalidateGrid();
}

void TMainForm::BrandRowDelete(const QString& Row) {
  if (DataForm == nullptr || AccountList == nullptr) return;
  const QString code = nk::RowCode(Row);
  const bool hasLines = DataForm->GetActualAccFirstDate(code) > 0;
  const QString question = nk::BrandDeleteQuestion(GetTabField(Row, 2), hasLines);
  if (MessageDlg(question, hasLines ? mtWarning : mtConfirmation, mbOKCancel) != mrOk) return;
  DataForm->TradeBrandDelete(code, GetTabField(Row, 3), GetTabField(Row, 4), AccountList->IndexOfKey(code));
  if (BaseView != nullptr) BaseView->GridSelLeave();
  if (nk::MainFormServices().FrameReshow) nk::MainFormServices().FrameReshow();
}

void TMainForm::AccMovMenuClick() {
  if (AccountList == nullptr || BaseView == nullptr) return;
  const TViewCell& cell = BaseView->SelectCell;
  if (cell.Grid != BaseView->AccGrid || cell.Col != 0) return;
  const QString row = SelectedAccountRow();
  if (!nk::AccountItemsFor(row, *AccountList).move) return;
  const QString code = nk::RowCode(row);
  const int index = AccountList->IndexOfKey(code);
  QChar level;
  bool inserted = false;
  const int target = nk::BrandCleanUpTarget(*AccountList, index, level, inserted);
  if (target < 0) return;
  // The clean-up row stands before the target and after the brand row, whose index stays.
  if (BaseView->GridPosChange(false, index, nk::RowLevel(row), target, level) < 0) {
    if (inserted) AccountList->Delete(target - 1);
    return;
  }
  BaseView->SelectMovedRow(false, code);
  BaseView->AccGrid->InvalidateGrid();
}
