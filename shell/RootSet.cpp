#include "shell/DialogHeader.h"
#include "shell/RootSet.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

#include "controls/FieldButtons.h"
#include "platform/EnterKey.h"
#include "platform/FolderDialog.h"
#include "platform/MessageDlg.h"
#include "platform/Registry.h"
#include "shell/MainForm.h"
#include "store/Common.h"
#include "store/Funcs.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"

namespace {

// Layout (pixels at 96 dpi).
constexpr int kClientWidth = 440;
constexpr int kClientHeight = 250;
constexpr int kHeaderHeight = 48;
constexpr int kButtonTop = 212;
constexpr int kButtonHeight = 26;

// The browse glyph: the installation's "Btn_Popup.Bmp", or three dots drawn here.
QPixmap PopupGlyph() {
  QImage image(nk::ResolveFileCase(ResourcePath + QStringLiteral("Btn_Popup.Bmp")));
  if (!image.isNull()) return QPixmap::fromImage(image);
  QPixmap glyph(16, 16);
  glyph.fill(Qt::transparent);
  QPainter painter(&glyph);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::black);
  for (int x : {3, 7, 11}) painter.drawRect(x, 10, 2, 2);
  return glyph;
}

QString WithFinalSlash(const QString& text) {
  return text.isEmpty() || text.endsWith(QLatin1Char('/')) ? text : text + QLatin1Char('/');
}

}  // namespace

namespace nk {

// An empty field gets its separator too: "/" is refused by OK as no folder.
QString RootPathEditText(const QString& text) {
  const QString trimmed = TrimSpaces(text);
  return trimmed.endsWith(QLatin1Char('/')) ? trimmed : trimmed + QLatin1Char('/');
}

}  // namespace nk

TRootSetForm::TRootSetForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("RootSetForm"));
  setWindowTitle(ProgramTitle);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setFixedSize(kClientWidth, kClientHeight);

  HeaderPanel = nk::MakeDialogHeader(this, QStringLiteral("システムファイルの保存先の変更"), kClientWidth, kHeaderHeight, 16, true);

  Label2 = new QLabel(QStringLiteral("システムファイルとは、入力データ、自動バックアップ、書き出しなどのデータを保存するファイルのことです。"), this);
  Label2->setGeometry(16, kHeaderHeight + 10, kClientWidth - 32, 36);
  Label2->setWordWrap(true);
  Label3 = new QLabel(QStringLiteral("システムファイルの保存先は変更できます。変更は、ノカル起動直後に行ってください。"
                                     "「コンピュータの管理者」のユーザーアカウントでなければ変更できません。"),
                      this);
  Label3->setGeometry(16, kHeaderHeight + 48, kClientWidth - 32, 52);
  Label3->setWordWrap(true);
  Label1 = new QLabel(QStringLiteral("システムファイルの保存先"), this);
  Label1->setGeometry(16, kHeaderHeight + 108, kClientWidth - 32, 18);

  RootPathPanel = new QWidget(this);
  RootPathPanel->setObjectName(QStringLiteral("RootPathPanel"));
  RootPathPanel->setGeometry(16, kHeaderHeight + 128, kClientWidth - 32, 24);
  RootPathEdit = new QLineEdit(RootPathPanel);
  RootPathEdit->setObjectName(QStringLiteral("RootPathEdit"));
  RootPathEdit->setGeometry(0, 0, RootPathPanel->width() - 26, 24);
  RootPathEdit->setAttribute(Qt::WA_InputMethodEnabled, false);
  RootPathEdit->installEventFilter(this);
  RootPathBtn = new QToolButton(RootPathPanel);
  RootPathBtn->setObjectName(QStringLiteral("RootPathBtn"));
  RootPathBtn->setGeometry(RootPathPanel->width() - 24, 0, 24, 24);
  RootPathBtn->setAutoRaise(true);
  RootPathBtn->setIcon(PopupGlyph());

  OkBtn = new QPushButton(QStringLiteral("OK"), this);
  OkBtn->setObjectName(QStringLiteral("OkBtn"));
  OkBtn->setGeometry(kClientWidth - 2 * 104 - 16, kButtonTop, 96, kButtonHeight);
  nk::PressOnEnter(OkBtn);
  CancelBtn = new QPushButton(QStringLiteral("キャンセル"), this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  CancelBtn->setGeometry(kClientWidth - 104 - 8, kButtonTop, 96, kButtonHeight);
  nk::PressOnEnter(CancelBtn);

  connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(OkBtn); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
  connect(RootPathBtn, &QToolButton::clicked, this, [this] { RootPathBtnClick(RootPathBtn); });
  connect(RootPathEdit, &QLineEdit::editingFinished, this, [this] { EditExit(RootPathEdit); });
}

void TRootSetForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow(this);
}

bool TRootSetForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == RootPathEdit && event->type() == QEvent::MouseButtonDblClick && RootPathPanel->isEnabled()) {
    RootPathBtnClick(RootPathEdit);
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TRootSetForm::FormShow(QObject*) {
  RootPathEdit->setText(RootPath);
  RootPathEdit->setCursorPosition(0);  // a long path shows its start
  // Unsaved changes would be lost when the data set is read again from under the new root.
  const bool open = CanChangeRootPath() && !DataChanged;
  RootPathPanel->setEnabled(open);
  // Closed, the path still reads black on silver.
  nk::SetFieldColor(RootPathEdit, open, clSilver);
  OkBtn->setEnabled(open);
  (open ? static_cast<QWidget*>(OkBtn) : CancelBtn)->setFocus();
}

void TRootSetForm::RootPathBtnClick(QObject*) {
  const QString folder =
      nk::BrowseForFolder(this, QStringLiteral("システムファイルの保存先を選んでください"), RootPathEdit->text());
  if (folder.isEmpty()) return;
  RootPathEdit->setText(WithFinalSlash(folder));
  RootPathEdit->setCursorPosition(0);
}

void TRootSetForm::EditExit(QObject*) { RootPathEdit->setText(nk::RootPathEditText(RootPathEdit->text())); }

void TRootSetForm::OkBtnClick(QObject*) {
  const QString text = TrimSpaces(RootPathEdit->text());
  RootPathEdit->setText(text);
  if (text == RootPath) {
    done(mrCancel);
    return;
  }
  // No drives here: the folder must be an absolute path, whose root is always there.
  // A bare "/" (what leaving an emptied field makes of it) would put the system files at the
  // file system's root: it is refused as an empty field is.
  if (text.isEmpty() || text == u"/" || !QDir::isAbsolutePath(text) || !QFileInfo(QStringLiteral("/")).isDir()) {
    MessageDlg(QStringLiteral("指定の保存先のドライブは存在しません。変更してください。"), mtWarning, mbOK);
    return;
  }
  if (!QDir().mkpath(text) || !QFileInfo(text).isDir()) {
    MessageDlg(QStringLiteral("指定の保存先フォルダは作成できません。変更してください。"), mtWarning, mbOK);
    return;
  }
  // OK by Enter leaves the edit without its exit step: the separator is added here too, as every
  // per-user path is built on the root.
  RootPath = WithFinalSlash(text);
  // A key that cannot be written is passed over: the new folder holds for this run all the same.
  RegWriteString(HKEY_CURRENT_USER, nk::ProgramRegistryKey() + QStringLiteral("\\RootPath"), RootPath);
  ShowInfoMessage(DataFileName.isEmpty()
                      ? QStringLiteral("システムファイルの保存先を変更しました。")
                      : QStringLiteral("システムファイルの保存先を変更しました。\r\rデータを再読み込みします。"));
  done(mrOk);
}

int ExecuteRootSet() {
  TRootSetForm form(MainForm);
  const int result = form.exec();
  QApplication::processEvents();
  return result == mrOk ? mrOk : mrCancel;
}
