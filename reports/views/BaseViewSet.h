#pragma once
// TBaseViewSetForm: the settings of the money-viewer report: the periods to print and the
// accounts and categories whose lines the report shows, chosen from the library's account and
// category lists (their "make a new one" rows left out).
#include <QStringList>

#include "reports/views/ViewSetForm.h"

namespace nk::repo {

class TBaseViewSetForm : public TViewSetForm {
  Q_OBJECT

 public:
  explicit TBaseViewSetForm(QWidget* parent = nullptr);
};

// Client height of the dialog, top and height of its check list.
constexpr int kBaseViewSetHeight = 408;
constexpr int kBaseViewListTop = 82;
constexpr int kBaseViewListHeight = 242;

// The check list's lines: the account list's rows, then the category list's, each cut to its
// first two fields, without the rows of kind 'N'.
void FillBaseViewKeyList(TStringListEs& list);

// Carries the open states of the dialog's lines back into AccountList (classes 0, 1, 2, 4) and
// CategoryList (classes 5, 6, 7, 9, M); Changed is set when a state differed.
void CopyBaseViewOpenStates(const QStringList& lines, bool& Changed);

// Lets the user choose the periods (indexes into PeriodList) and the codes to show. ViewKeyStr
// holds the codes shown checked when the dialog opens. Returns 1 after OK with a change (a
// period, the checked codes or an open state): the arguments then hold the new values and
// ViewKeyNoStr every checked or partly checked code, and the open states have gone into the
// library's lists. Returns 2 after Cancel, closing, or OK without a change, the arguments and
// lists untouched.
int ExecuteBaseViewSet(const QStringList& PeriodList, int& PeriodIndex1, int& PeriodIndex2, QString& ViewKeyStr,
                       QString& ViewKeyNoStr);

}  // namespace nk::repo
