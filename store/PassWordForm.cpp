#include "store/PassWordForm.h"

#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QRegularExpression>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include "platform/MessageDlg.h"

namespace {

// Layout in pixels; the tops of the icon and the labels change with the use (PlaceLabels).
constexpr int kIconLeft = 16;
constexpr int kIconSize = 32;
constexpr int kLabelLeft = 60;
constexpr int kLabelWidth = 276;
constexpr int kLabel3Top = 92;
constexpr int kEditTop = 124;
constexpr int kEditWidth = 180;
constexpr int kEditHeight = 20;
constexpr int kButtonTop = 156;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 25;

nk::PassWordFormResponder& Responder() {
  static nk::PassWordFormResponder responder;
  return responder;
}

// The platform's password bullet would differ from the '*' the window shows.
class StarMaskStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == QStyle::SH_LineEdit_PasswordCharacter) return '*';
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

// The texts pad a line to the label's edge with blanks, measured in the original's fixed font; this
// platform's font measures otherwise, and the padding alone broke "ＯＫ" across two lines: a run of
// blanks is shown as the line break it stands for.
QString PaddedLines(QString text) {
  static const QRegularExpression padding(QStringLiteral("[ \\x{3000}]{2,}"));
  return text.replace(padding, QStringLiteral("\n"));
}

QFont PixelFont(const char* family) {
  QFont f(QString::fromUtf8(family));
  f.setPixelSize(12);
  return f;
}

}  // namespace

TPassWordForm::TPassWordForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint) {
  setFont(PixelFont("ＭＳ Ｐゴシック"));
  setFixedSize(kClientWidth, kClientHeight);

  Image4 = new QLabel(this);
  Image4->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(kIconSize, kIconSize));
  Label1 = new QLabel(this);
  Label2 = new QLabel(this);
  Label2->setWordWrap(true);
  // The rules start at the label's top, as the prompt beside the icon does; centred in their
  // label they ran into the removal hint below.
  Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Label3 = new QLabel(PaddedLines(QStringLiteral("※パスワードを解除するときは、何も入力しないで     ＯＫボタンを押して下さい。")), this);
  Label3->setWordWrap(true);
  Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Label3->setGeometry(kLabelLeft, kLabel3Top, kLabelWidth, 28);

  PassWordEdit = new QLineEdit(this);
  PassWordEdit->setFont(PixelFont("ＭＳ ゴシック"));
  PassWordEdit->setMaxLength(kMaxLength);
  PassWordEdit->setAttribute(Qt::WA_InputMethodEnabled, false);
  auto* mask = new StarMaskStyle;
  mask->setParent(PassWordEdit);
  PassWordEdit->setStyle(mask);
  PassWordEdit->setGeometry(kLabelLeft, kEditTop, kEditWidth, kEditHeight);

  OkBtn = new QPushButton(QStringLiteral("OK"), this);
  OkBtn->setDefault(true);
  OkBtn->setGeometry(kClientWidth / 2 - kButtonWidth - 8, kButtonTop, kButtonWidth, kButtonHeight);
  connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
  CancelBtn = new QPushButton(QStringLiteral("キャンセル"), this);
  CancelBtn->setGeometry(kClientWidth / 2 + 8, kButtonTop, kButtonWidth, kButtonHeight);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

  PlaceLabels(51, 71);
}

void TPassWordForm::PlaceLabels(int top, int label2Top) {
  Image4->setGeometry(kIconLeft, top, kIconSize, kIconSize);
  Label1->setGeometry(kLabelLeft, top, kLabelWidth, 16);
  Label2->setGeometry(kLabelLeft, label2Top, kLabelWidth, kLabel3Top - label2Top + 28);
}

void TPassWordForm::SetRules(const QString& text) { Label2->setText(PaddedLines(text)); }

void TPassWordForm::SetMasked(bool masked) {
  PassWordEdit->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
}

void TPassWordForm::ClearEntry() {
  PassWordEdit->clear();
  PassWordEdit->setFocus();
}

void TPassWordForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  ClearEntry();
}

int TPassWordForm::Run(int x, int y) {
  ClearEntry();
  if (Responder()) return Responder()(*this) == mrOk ? mrOk : mrCancel;
  if (qEnvironmentVariable("NK_NO_MODAL") == QLatin1String("1")) return mrCancel;
  QScreen* screen = QGuiApplication::screenAt(QPoint(x, y));
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (screen) move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
  return exec() == QDialog::Accepted ? mrOk : mrCancel;
}

namespace nk {

void SetPassWordFormResponder(PassWordFormResponder responder) { Responder() = std::move(responder); }

}  // namespace nk
