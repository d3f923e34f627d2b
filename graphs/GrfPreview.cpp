/*
 * Remembers where a preview window stood and adds two text buttons to the base preview window.
 * SaveFormBounds writes one static record that RestoreFormBounds reads, so the placement is shared
 * by the forms passed in and lasts until the process ends. The constructor publishes the form
 * through PreviewForm and the destructor withdraws it.
 */
#include "graphs/GrfPreview.h"

#include <QPushButton>

#include "graphs/GrfGlobals.h"
#include "platform/ScreenPlace.h"
#include "print/Printer.h"

namespace nkgrf {

TPreviewForm* PreviewForm = nullptr;

namespace {

constexpr int kTextButtonWidth = 75;
constexpr int kTextButtonGap = 6;

}  // namespace

SavedPlacement& SavedFormPlacement() {
  static SavedPlacement placement;
  return placement;
}

void SaveFormBounds(const QWidget* form) {
  SavedPlacement& p = SavedFormPlacement();
  p.valid = true;
  p.maximized = form->isMaximized();
  // The geometry of a maximized window is not its normal place, so the bounds saved earlier are
  // kept.
  if (!p.maximized) p.bounds = form->geometry();
}

void RestoreFormBounds(QWidget* form) {
  const SavedPlacement& p = SavedFormPlacement();
  if (!p.valid) return;
  if (p.maximized) {
    form->setWindowState(form->windowState() | Qt::WindowMaximized);
    return;
  }
  form->setWindowState(form->windowState() & ~Qt::WindowMaximized);
  if (p.bounds.isValid()) nk::RestorePlace(form, p.bounds);
}

TPreviewForm::TPreviewForm(QWidget* parent, const QRect& Bounds, const QString& DocumentName)
    : TPreviewWindow(parent, Bounds, DocumentName) {
  PreviewForm = this;
  PrinterBtn = AddTextButton(QStringLiteral("印刷設定"), QStringLiteral("プリンタを設定する"));
  CloseBtn = AddTextButton(QStringLiteral("閉じる(&C)"), QStringLiteral("閉じる"));
  // Stays disabled until UpdateTextButtons receives a state whose print flag is set.
  PrinterBtn->setEnabled(false);
  connect(PrinterBtn, &QPushButton::clicked, this, [this] { PrinterBtnClick(); });
  connect(CloseBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

TPreviewForm::~TPreviewForm() {
  // A form opened later may have taken over the pointer, which must then survive this one's
  // destruction.
  if (PreviewForm == this) PreviewForm = nullptr;
}

int TPreviewForm::PlaceTextButtons(int height) {
  const int by = (height - nk::kPreviewTextButtonHeight) / 2;
  PrinterBtn->setGeometry(kTextButtonGap, by, kTextButtonWidth, nk::kPreviewTextButtonHeight);
  CloseBtn->setGeometry(2 * kTextButtonGap + kTextButtonWidth, by, kTextButtonWidth,
                        nk::kPreviewTextButtonHeight);
  // Two buttons and three gaps, 2 * 75 + 3 * 6 = 168 pixels; the second button starts at 87.
  return 2 * kTextButtonWidth + 3 * kTextButtonGap;
}

void TPreviewForm::UpdateTextButtons(const nk::PreviewButtons& on) { PrinterBtn->setEnabled(on.print); }

void TPreviewForm::SaveBounds() { SaveFormBounds(this); }

void TPreviewForm::PrinterBtnClick() { PrinterSetUp(); }

}  // namespace nkgrf
