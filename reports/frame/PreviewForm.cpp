/*
 * Gives the preview window its report-specific text buttons: their places, their enabled state and
 * what a click does. Positions are worked out from the report kind alone by
 * PreviewTextButtonLayout, and PlaceTextButtons applies them to the widgets the constructor made,
 * so both rest on the same test for viewer reports. File output needs two things at once, a
 * FileOut callback and a report window from PreviewFileOutUnit. The global PreviewForm points at
 * the window constructed last until that window is destroyed.
 */
#include "reports/frame/PreviewForm.h"

#include <QPushButton>

#include "print/Printer.h"
#include "reports/frame/PagePlacement.h"
#include "reports/frame/ReportFileDialogs.h"
#include "reports/frame/TypeDef.h"

namespace nk::repo {

TPreviewForm* PreviewForm = nullptr;

namespace {

// Text buttons of the right-hand panel, in screen pixels.
constexpr int kBaseViewWidth = 72;
constexpr int kLayoutWidth = 96;
constexpr int kPrinterWidth = 72;
constexpr int kFileOutWidth = 96;
constexpr int kCloseWidth = 90;

// An empty optional compares unequal to both kinds, so a report without a kind is not a viewer
// report.
bool IsViewerReport(std::optional<ReportKind> kind) {
  return kind == ReportKind::MoneyViewer || kind == ReportKind::BudgetViewer;
}

}  // namespace

ReportWindow PreviewFileOutUnit(std::optional<ReportKind> Kind, int InvType) {
  if (!Kind) return ReportWindow::None;
  if (Kind == ReportKind::Invest && InvType != itHolder && InvType != itExpect && InvType != itReally)
    return ReportWindow::None;
  return InfoOf(*Kind).window;
}

PreviewTextButtonPlaces PreviewTextButtonLayout(std::optional<ReportKind> Kind) {
  PreviewTextButtonPlaces p;
  int x = 0;
  if (IsViewerReport(Kind)) {
    p.baseViewLeft = 0;
    x = kBaseViewWidth;
  }
  p.layoutLeft = x;
  // Each assignment advances x by the previous button's width and stores the result as the next
  // left edge. Without the first button the edges are 0, 96, 168 and 264 and the panel is 354
  // wide; a viewer report shifts all of them by 72.
  p.printerLeft = x += kLayoutWidth;
  p.fileOutLeft = x += kPrinterWidth;
  p.closeLeft = x += kFileOutWidth;
  p.panelWidth = x + kCloseWidth;
  return p;
}

TPreviewForm::TPreviewForm(const ReportCall& Request, QWidget* parent)
    : TPreviewWindow(parent,
                     QRect(Request.Bounds.left, Request.Bounds.top, Request.Bounds.width, Request.Bounds.height),
                     Request.Title),
      InvType_(Request.InvType),
      Kind_(Request.Kind) {
  PreviewForm = this;
  BaseViewSetBtn = AddTextButton(QStringLiteral("表示設定"), QString());
  LayoutBtn = AddTextButton(QStringLiteral("レイアウト設定"), QStringLiteral("レイアウトを設定する"));
  PrinterBtn = AddTextButton(QStringLiteral("印刷設定"), QStringLiteral("プリンタを設定する"));
  FileOutBtn = AddTextButton(QStringLiteral("ファイル作成"), QStringLiteral("ファイルを作成する"));
  CloseBtn = AddTextButton(QStringLiteral("閉じる(&C)"), QStringLiteral("閉じる"));
  // CloseBtn is left out so that the window can be closed from the start; the print and file
  // buttons wait for UpdateTextButtons.
  for (QPushButton* b : {BaseViewSetBtn, LayoutBtn, PrinterBtn, FileOutBtn}) b->setEnabled(false);
  BaseViewSetBtn->setVisible(IsViewerReport(Kind_));
  connect(PrinterBtn, &QPushButton::clicked, this, [this] { PrinterBtnClick(); });
  connect(FileOutBtn, &QPushButton::clicked, this, [this] { FileOutBtnClick(); });
  connect(CloseBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

TPreviewForm::~TPreviewForm() {
  // A newer preview may have taken over the global, and its pointer must survive the end of this
  // one.
  if (PreviewForm == this) PreviewForm = nullptr;
}

int TPreviewForm::PlaceTextButtons(int height) {
  const PreviewTextButtonPlaces p = PreviewTextButtonLayout(Kind_);
  const int top = (height - kPreviewTextButtonHeight) / 2;
  const auto place = [&](QPushButton* b, int left, int width) {
    b->setGeometry(left, top, width, kPreviewTextButtonHeight);
  };
  if (p.baseViewLeft >= 0) place(BaseViewSetBtn, p.baseViewLeft, kBaseViewWidth);
  place(LayoutBtn, p.layoutLeft, kLayoutWidth);
  place(PrinterBtn, p.printerLeft, kPrinterWidth);
  place(FileOutBtn, p.fileOutLeft, kFileOutWidth);
  place(CloseBtn, p.closeLeft, kCloseWidth);
  return p.panelWidth;
}

bool TPreviewForm::HasFileOut() const {
  return FileOut && PreviewFileOutUnit(Kind_, InvType_) != ReportWindow::None;
}

void TPreviewForm::UpdateTextButtons(const PreviewButtons& on) {
  PrinterBtn->setEnabled(on.print);
  FileOutBtn->setEnabled(on.print && HasFileOut());
}

void TPreviewForm::SaveBounds() { SaveFormBounds(this); }

void TPreviewForm::PrinterBtnClick() { PrinterSetUp(); }

void TPreviewForm::FileOutBtnClick() {
  // FileOut is public and may have changed since the button was enabled, and calling an empty
  // std::function throws. The page is shown again whether or not a file was written.
  if (HasFileOut()) FileOut();
  ShowPreviewPage();
}

}  // namespace nk::repo
