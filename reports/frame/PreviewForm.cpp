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

const QString kInvestReport = QStringLiteral("投資の分析　報告書");

bool IsViewerReport(const QString& name) {
  return name == QStringLiteral("マネービュアー　報告書") || name == QStringLiteral("予算ビュアー　報告書");
}

}  // namespace

QString PreviewFileOutUnit(const QString& ReportName, int InvType) {
  struct Entry {
    const char16_t* name;
    const char* unit;
  };
  static constexpr Entry kTable[] = {
      {u"アカウント(口座)の合計　報告書", "Report01"},
      {u"アカウント(口座)の明細　報告書", "Report02"},
      {u"カテゴリー(分類)の合計　報告書", "Report03"},
      {u"カテゴリー(分類)の明細　報告書", "Report04"},
      {u"キャッシュフロー　報告書", "Report05"},
      {u"キャッシュフロー　詳細　報告書", "Report05"},
      {u"予算・実績対比", "Report07"},
      {u"ＡＢＣ分析", "Report08"},
      {u"期間比較表", "Report09"},
      {u"ローン明細　報告書", "Report10"},
      {u"日記　報告書", "Report11"},
      {u"銘柄別運用取引明細　報告書", "Report24"},
      {u"銘柄別譲渡損益明細　報告書", "Report24"},
      {u"マネービュアー　報告書", "Report30"},
      {u"予算ビュアー　報告書", "Report31"},
      {u"今日の状況　報告書", "Report34"},
      {u"投資の分析　報告書", "Report35"},
      {u"アクチュアルデータ　報告書", "Report41"},
      {u"予算データ　報告書", "Report42"},
  };
  for (const Entry& e : kTable) {
    if (ReportName != QStringView(e.name)) continue;
    if (ReportName == kInvestReport && InvType != itHolder && InvType != itExpect && InvType != itReally) return {};
    return QString::fromLatin1(e.unit);
  }
  return {};
}

PreviewTextButtonPlaces PreviewTextButtonLayout(const QString& ReportName) {
  PreviewTextButtonPlaces p;
  int x = 0;
  if (IsViewerReport(ReportName)) {
    p.baseViewLeft = 0;
    x = kBaseViewWidth;
  }
  p.layoutLeft = x;
  p.printerLeft = x += kLayoutWidth;
  p.fileOutLeft = x += kPrinterWidth;
  p.closeLeft = x += kFileOutWidth;
  p.panelWidth = x + kCloseWidth;
  return p;
}

TPreviewForm::TPreviewForm(QWidget* parent)
    : TPreviewWindow(parent, QRect(::ReportBounds.Left, ::ReportBounds.Top, ::ReportBounds.Width, ::ReportBounds.Height)) {
  PreviewForm = this;
  BaseViewSetBtn = AddTextButton(QStringLiteral("表示設定"), QString());
  LayoutBtn = AddTextButton(QStringLiteral("レイアウト設定"), QStringLiteral("レイアウトを設定する"));
  PrinterBtn = AddTextButton(QStringLiteral("印刷設定"), QStringLiteral("プリンタを設定する"));
  FileOutBtn = AddTextButton(QStringLiteral("ファイル作成"), QStringLiteral("ファイルを作成する"));
  CloseBtn = AddTextButton(QStringLiteral("閉じる(&C)"), QStringLiteral("閉じる"));
  for (QPushButton* b : {BaseViewSetBtn, LayoutBtn, PrinterBtn, FileOutBtn}) b->setEnabled(false);
  BaseViewSetBtn->setVisible(IsViewerReport(ReportName));
  connect(PrinterBtn, &QPushButton::clicked, this, [this] { PrinterBtnClick(); });
  connect(FileOutBtn, &QPushButton::clicked, this, [this] { FileOutBtnClick(); });
  connect(CloseBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

TPreviewForm::~TPreviewForm() {
  if (PreviewForm == this) PreviewForm = nullptr;
}

int TPreviewForm::PlaceTextButtons(int height) {
  const PreviewTextButtonPlaces p = PreviewTextButtonLayout(ReportName);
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

bool TPreviewForm::HasFileOut() const { return FileOut && !PreviewFileOutUnit(ReportName, InvType).isEmpty(); }

void TPreviewForm::UpdateTextButtons(const PreviewButtons& on) {
  PrinterBtn->setEnabled(on.print);
  FileOutBtn->setEnabled(on.print && HasFileOut());
}

void TPreviewForm::SaveBounds() { SaveFormBounds(this); }

void TPreviewForm::PrinterBtnClick() { SetPrinter(1, PageCount, FromPage, ToPage); }

void TPreviewForm::FileOutBtnClick() {
  if (HasFileOut()) FileOut();
  ShowPreviewPage();
}

}  // namespace nk::repo
