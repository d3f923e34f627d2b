#include "entry/Category.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

#include "controls/EditEs.h"
#include "controls/FieldButtons.h"
#include "controls/TStringListEs.h"
#include "data/AccInfo.h"
#include "data/CatalogueNames.h"
#include "entry/EntryCalls.h"
#include "entry/EntryDialog.h"
#include "platform/MessageDlg.h"
#include "store/Data.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "store/FuncsScreen.h"
#include "store/IndexRepair.h"
#include "store/NKTable.h"

namespace {

constexpr int kWidth = 380;
constexpr int kPanelHeight = 74;

// While the deletion runs the dialog folds to height 0 under the wait box (and takes no input);
// its height comes back and the wait box goes on every path.
class BusyDialog {
 public:
  explicit BusyDialog(QWidget* form) : form_(form), height_(form->height()) {
    form_->setEnabled(false);
    form_->setFixedHeight(0);
    Show();
  }
  ~BusyDialog() {
    Hide();
    form_->setFixedHeight(height_);
    form_->setEnabled(true);
  }
  void Show() {
    if (shown_) return;
    ShowWaitMessage(QStringLiteral("Wait a moment.."), form_);
    shown_ = true;
  }
  void Hide() {
    if (!shown_) return;
    HideWaitMessage();
    shown_ = false;
  }
  // After a question: the box its window took away comes back for the work that follows.
  void ShowAgain() { nk::RestoreWaitBox(); }

 private:
  QWidget* form_;
  int height_;  // the dialog's height before it folded
  bool shown_ = false;
};

QString SectionSType(QChar catType) { return QString(catType) + QStringLiteral("A"); }

}  // namespace

namespace nk {

QString CategoryLoanUse(const QString& code) {
  if (AccountList == nullptr || code.size() != 8) return QString();
  for (const QString& row : AccountList->Lines()) {
    if (GetTabField(row, 4) != u"22") continue;
    const QString loanCode = row.mid(2, 8);
    const QString info = GetAccInfo(loanCode);
    const QString name = GetAccName(loanCode, 0);
    if (code.startsWith(u'7') && GetTabField(info, 7) == code)
      return QStringLiteral("このカテゴリーはローン：") + name + QStringLiteral(" の利息カテゴリーに設定されています。") +
             QStringLiteral("\r\r") + QStringLiteral("ローン：") + name +
             QStringLiteral(" の利息カテゴリーを変更してから、削除してください。");
    // Refused as well, though the deletion otherwise goes on: the loan's borrowed-amount line
    // posts to this category, so deleting it would delete that loan line with the category's
    // journal lines, and every rebuild of the loan would write it again under a category that no
    // longer exists.
    if (GetTabField(info, 4) == u"1" && GetTabField(info, 5) == code)
      return QStringLiteral("このカテゴリーはローン：") + name +
             QStringLiteral(" の借入金の使途に設定されています。") + QStringLiteral("\r\r") +
             QStringLiteral("ローン口座を削除してから、このカテゴリーを削除してください。");
  }
  return QString();
}

}  // namespace nk

TCategoryForm::TCategoryForm(QWidget* AOwner) : QDialog(AOwner) {
  setObjectName(QStringLiteral("CategoryForm"));
  setWindowTitle(ProgramTitle);
  QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
  font.setPixelSize(12);
  setFont(font);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  HeaderPanel = nk::MakeEntryHeader(this, QString(), kWidth);
  int y = nk::kEntryHeaderHeight + 14;
  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFrameShape(QFrame::StyledPanel);
  Panel1->setFrameShadow(QFrame::Sunken);
  Panel1->setGeometry(nk::kEntryMargin, y, kWidth - 2 * nk::kEntryMargin, kPanelHeight);
  CNameLabel = new QLabel(Panel1);
  CNameLabel->setObjectName(QStringLiteral("CNameLabel"));
  CNameLabel->setGeometry(12, 10, Panel1->width() - 24, 20);
  NameEdit = new TEditEs(Panel1);
  NameEdit->setObjectName(QStringLiteral("NameEdit"));
  NameEdit->setGeometry(12, 36, Panel1->width() - 24, 24);
  NameEdit->setAttribute(Qt::WA_InputMethodEnabled, true);
  y += kPanelHeight + 14;
  const int right = kWidth - nk::kEntryMargin;
  CancelBtn = nk::MakeEntryButton(this, QStringLiteral("キャンセル"), right - nk::kEntryButtonWidth, y, "CancelBtn");
  OKBtn = nk::MakeEntryButton(this, QStringLiteral("OK"), right - 2 * nk::kEntryButtonWidth - 6, y, "OKBtn");
  OKBtn->setDefault(true);
  // Enter in the name moves on to OK, not to キャンセル (which stands before it on the screen).
  setTabOrder(NameEdit, OKBtn);
  setTabOrder(OKBtn, CancelBtn);
  setFixedSize(kWidth, y + nk::kEntryButtonHeight + 12);
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

bool TCategoryForm::FormShow() {
  const QChar section = CatData.size() > 2 ? CatData.at(2) : QChar();
  CatType = QChar();
  if (section == u'6' || section == u'7') {
    CatType = section;
  } else {
    ShowMessage(QStringLiteral("CType Error"));
  }
  if (CatType == u'6') {
    HeaderPanel->setText(QStringLiteral("収入カテゴリーの設定"));
    CNameLabel->setText(QStringLiteral("収入カテゴリーの名前を入力してください。"));
  } else if (CatType == u'7') {
    HeaderPanel->setText(QStringLiteral("支出カテゴリーの設定"));
    CNameLabel->setText(QStringLiteral("支出カテゴリーの名前を入力してください。"));
  }
  const bool deleting = EditMode == emDel;
  switch (EditMode) {
    case emAdd: setWindowTitle(QStringLiteral("新しいカテゴリーを作る")); break;
    case emRep: setWindowTitle(QStringLiteral("カテゴリーを変更する")); break;
    case emDel:
      setWindowTitle(QStringLiteral("カテゴリーを削除する"));
      HeaderPanel->setText(QStringLiteral("カテゴリーの削除"));
      CNameLabel->setText(QStringLiteral("カテゴリーの名前"));
      break;
  }
  NameEdit->setText(EditMode == emAdd ? QString() : GetTabField(CatData, 2));
  nk::SetFieldColor(NameEdit, !deleting);
  nk::LockPanel(Panel1, deleting);
  if (deleting) OKBtn->setFocus();
  else NameEdit->setFocus();
  return !CatType.isNull();
}

void TCategoryForm::OKBtnClick() {
  if (CategoryList == nullptr || DataForm == nullptr || CatType.isNull()) return;
  QString name;
  if (EditMode != emDel) {
    name = TrimSpaces(NameEdit->text());
    if (name.isEmpty()) {
      ShowInfoMessage(QStringLiteral("名前を入力してください。"));
      NameEdit->setFocus();
      return;
    }
  }
  // The row concerned: at CatIndex when that still holds it, else found by its code.
  int at = CatIndex;
  if (EditMode != emAdd && (at < 0 || at >= CategoryList->Count() || CategoryList->Key(at) != CatData.mid(2, 8)))
    at = CategoryList->IndexOfKey(CatData.mid(2, 8));
  switch (EditMode) {
    case emAdd: {
      setEnabled(false);
      const QString code = CategoryList->NewKey(QString(CatType) + QStringLiteral("A0"), 0, 99999);
      const QChar level = CatData.size() > 1 ? CatData.at(1) : QChar(u'2');
      CatData = JoinTabFields(QStringLiteral(".") + level + code, name, QString(), SectionSType(CatType));
      CatIndex = std::clamp(CatIndex, 0, CategoryList->Count());
      CategoryList->Insert(CatIndex, CatData);
      DataForm->CategoryWrite();
      setEnabled(true);
      done(mrOk);
      return;
    }
    case emRep:
      if (at < 0) return;
      setEnabled(false);
    {
      // A folder keeps its own SType: "6A"/"7A" would turn it into a category.
      const QString stored = CategoryList->Strings(at);
      const QString sType = stored.at(3) == u'A' ? SectionSType(CatType) : GetTabField(stored, 4);
      CatData = JoinTabFields(GetTabField(stored, 1), name, QString(), sType);
    }
      CategoryList->Put(at, CatData);
      CatIndex = at;
      DataForm->CategoryWrite();
      setEnabled(true);
      done(mrOk);
      return;
    case emDel:
      if (at < 0) return;
      done(DeleteCategory(at));
      return;
  }
}

int TCategoryForm::DeleteCategory(int at) {
  BusyDialog busy(this);
  const QString code = CategoryList->Strings(at).mid(2, 8);
  const QString loanUse = nk::CategoryLoanUse(code);
  // The wait level stays up under the messages (the dialog stays folded and disabled) and goes
  // with `busy` on every path.
  if (!loanUse.isEmpty()) {
    MessageDlg(loanUse, mtWarning, mbOK);
    return mrCancel;
  }
  TDateTime first = 0;
  nk::WithIndexRepair(DataForm->ActualTable, [&] { first = DataForm->GetActualCatFirstDate(code); });
  if (first > 0) {
    const int answer = MessageDlg(QStringLiteral("このカテゴリーを使用しているアクチュアルデータが存在します。\r\r"
                                                 "削除してもいいですか？\r削除するとアクチュアルデータも同時に削除されます。"),
                                  mtWarning, mbOKCancel);
    if (answer != mrOk) return mrCancel;
    busy.ShowAgain();
    nk::WithIndexRepair(DataForm->ActualTable, [&] { DataForm->ActualDelete(code); });
  }
  nk::WithIndexRepair(DataForm->BudgetTable, [&] {
    if (!DataForm->GetBudgetCatFirstMonth(code).isEmpty()) DataForm->BudgetDelete(code);
  });
  DataForm->NotesDelete(code);
  at = CategoryList->IndexOfKey(code);
  if (at >= 0) CategoryList->Delete(at);
  CatIndex = at;
  DataForm->CategoryWrite();
  if (nk::EntryServices().ClearViewerSelection) nk::EntryServices().ClearViewerSelection();
  return mrOk;
}

int ExecuteCategory(const QString& CalledForm, TEditMode EditMode, int& CatIndex, QString& CatData) {
  int result = mrCancel;
  {
    TCategoryForm form(nk::LifecycleLinks().MainWindow);
    form.CalledForm = CalledForm;
    form.EditMode = EditMode;
    form.CatIndex = CatIndex;
    form.CatData = CatData;
    if (form.FormShow()) result = form.exec();
    CatIndex = form.CatIndex;
    CatData = form.CatData;
  }
  QApplication::processEvents();
  return result;
}
