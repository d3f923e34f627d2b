/*
 * Runs a small dialog that takes, changes or confirms one line of text. ExecuteNameSet builds the
 * form, fills in kind, mode and starting text, and calls FormShow before the modal loop, because
 * FormShow derives the captions, the read-only state and the focus from those values. OkBtnClick
 * then turns the field's state into mrOk or mrCancel, and the text goes back through the Name
 * parameter.
 */
#include "entry/NameSet.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "controls/WholeCharacters.h"
#include "entry/EntryDialog.h"
#include "platform/MessageDlg.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"

namespace {

constexpr int kWidth = 380;

}  // namespace

namespace nk {

NameSetTexts NameSetTextsFor(const QString& nameType, TEditMode mode) {
  const bool group = nameType == u"Group";
  switch (mode) {
    case emAdd:
      return group ? NameSetTexts{QStringLiteral("新しいグループを作る"), QStringLiteral("グループ名を入力してください。")}
                   : NameSetTexts{QStringLiteral("新しいメモを作る"), QStringLiteral("メモを入力してください。")};
    case emRep:
      return group ? NameSetTexts{QStringLiteral("グループを変更する"), QStringLiteral("グループ名を変更してください。")}
                   : NameSetTexts{QStringLiteral("メモを変更する"), QStringLiteral("メモを変更してください。")};
    case emDel:
      return group ? NameSetTexts{QStringLiteral("グループを削除する"), QStringLiteral("削除するグループ")}
                   : NameSetTexts{QStringLiteral("メモを削除する"), QStringLiteral("削除するメモ")};
  }
  // Reached only by a mode value outside the three cases; caption and prompt are then both empty.
  return {};
}

}  // namespace nk

TNameSetForm::TNameSetForm(QWidget* AOwner) : QDialog(AOwner) {
  setObjectName(QStringLiteral("NameSetForm"));
  setWindowTitle(ProgramTitle);
  QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
  font.setPixelSize(12);
  setFont(font);
  HeaderPanel = nk::MakeEntryHeader(this, QString(), kWidth);
  Label1 = new QLabel(this);
  Label1->setGeometry(nk::kEntryMargin, nk::kEntryHeaderHeight + 14, kWidth - 2 * nk::kEntryMargin, 18);
  NameEdit = new QLineEdit(this);
  NameEdit->setObjectName(QStringLiteral("NameEdit"));
  NameEdit->setMaxLength(nk::kNameMaxLength);
  nk::KeepWholeCharacters(NameEdit);
  NameEdit->setGeometry(nk::kEntryMargin, nk::kEntryHeaderHeight + 36, kWidth - 2 * nk::kEntryMargin, 22);
  // The buttons are placed from the right edge: キャンセル against the margin, OK one button width and
  // 6 pixels further left.
  const int buttons = nk::kEntryHeaderHeight + 72;
  CancelBtn = nk::MakeEntryButton(this, QStringLiteral("キャンセル"), kWidth - nk::kEntryMargin - nk::kEntryButtonWidth,
                                  buttons, "CancelBtn");
  OkBtn = nk::MakeEntryButton(this, QStringLiteral("OK"), kWidth - nk::kEntryMargin - 2 * nk::kEntryButtonWidth - 6,
                              buttons, "OkBtn");
  OkBtn->setDefault(true);
  // From the name on to OK, then キャンセル (which stands before it on the screen).
  setTabOrder(NameEdit, OkBtn);
  setTabOrder(OkBtn, CancelBtn);
  setFixedSize(kWidth, buttons + nk::kEntryButtonHeight + 12);
  connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

TNameSetForm::~TNameSetForm() = default;

void TNameSetForm::FormShow() {
  const nk::NameSetTexts texts = nk::NameSetTextsFor(NameType, EditMode);
  setWindowTitle(texts.caption);
  HeaderPanel->setText(texts.caption);
  Label1->setText(texts.prompt);
  // A text to be deleted can be read but not edited. The field also leaves the focus chain, so the
  // keyboard goes to OK instead.
  const bool editable = EditMode != emDel;
  NameEdit->setReadOnly(!editable);
  NameEdit->setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
  NameEdit->setStyleSheet(editable ? QStringLiteral("background: #ffffff;") : QStringLiteral("background: palette(button);"));
  if (editable) {
    NameEdit->setFocus();
    NameEdit->selectAll();
  } else {
    NameEdit->setCursorPosition(0);  // the text to delete shows its start, not its end
    OkBtn->setFocus();
  }
}

void TNameSetForm::OkBtnClick() {
  // Deletion skips the blank check below, so an entry with a blank text can still be confirmed.
  if (EditMode == emDel) {
    done(mrOk);
    return;
  }
  // A text that TrimSpaces leaves empty ends as a cancel, so a caller testing for mrOk never
  // stores a blank name. The trimmed copy serves this test only; the field keeps its spaces.
  done(TrimSpaces(NameEdit->text()).isEmpty() ? mrCancel : mrOk);
}

int ExecuteNameSet(const QString& NameType, TEditMode EditMode, QString& Name) {
  int result = mrCancel;
  {
    // An editor that is itself modal becomes the parent, which keeps this dialog above it;
    // otherwise the main window does.
    TNameSetForm form(QApplication::activeModalWidget() != nullptr ? QApplication::activeModalWidget()
                                                                   : nk::LifecycleLinks().MainWindow);
    form.NameType = NameType;
    form.EditMode = EditMode;
    form.NameEdit->setText(nk::LeftWhole(Name, nk::kNameMaxLength));
    form.FormShow();
    result = form.exec();
    // Must come before the next line, which overwrites Name with the field's text. That happens
    // after a cancel too, so callers may use Name only when the result is mrOk.
    if (EditMode == emRep && result == mrOk && form.NameEdit->text() == Name) result = mrCancel;
    Name = form.NameEdit->text();
  }
  QApplication::processEvents();
  return result;
}
