#pragma once
// The report library's print preview: the preview window of the frame (PreviewWindow.h) with the
// report's text buttons: "表示設定" (the two viewer reports only; no action), "レイアウト設定"
// (no action), "印刷設定" (the print dialog's printer and page range), "ファイル作成" (the open
// report window's file output) and "閉じる(&C)".
#include <QString>

#include <functional>
#include <optional>

#include "data/ReportKind.h"
#include "print/PreviewWindow.h"
#include "reports/frame/ReportCall.h"

class QPushButton;

namespace nk::repo {

// The report window unit whose file output the preview's file button writes for a report
// (Report02), or none when the report has none: the graphs, titles of no kind, and the
// investment report with InvType 3 (price history) or 4 (portfolio), which are graphs.
ReportWindow PreviewFileOutUnit(std::optional<ReportKind> Kind, int InvType);

// Left edge and width of the right-hand text buttons, and the panel's width: the viewer reports
// show "表示設定" first and move the others along.
struct PreviewTextButtonPlaces {
  int baseViewLeft = -1;  // -1: hidden
  int layoutLeft = 0;
  int printerLeft = 0;
  int fileOutLeft = 0;
  int closeLeft = 0;
  int panelWidth = 0;
  friend bool operator==(const PreviewTextButtonPlaces&, const PreviewTextButtonPlaces&) = default;
};
PreviewTextButtonPlaces PreviewTextButtonLayout(std::optional<ReportKind> Kind);

class TPreviewForm : public TPreviewWindow {
 public:
  // The preview of a report of Request: placed at its bounds, its file button by its InvType.
  explicit TPreviewForm(const ReportCall& Request, QWidget* parent = nullptr);
  ~TPreviewForm() override;

  // The open report window's file output (set by the print layout); the file button calls it.
  std::function<void()> FileOut;

  QPushButton* BaseViewSetBtn;
  QPushButton* LayoutBtn;
  QPushButton* PrinterBtn;
  QPushButton* FileOutBtn;
  QPushButton* CloseBtn;

 protected:
  int PlaceTextButtons(int height) override;
  void UpdateTextButtons(const PreviewButtons& on) override;
  void SaveBounds() override;

 private:
  void PrinterBtnClick();
  void FileOutBtnClick();
  bool HasFileOut() const;

  uint8_t InvType_ = 0;  // the request's investment table
  std::optional<ReportKind> Kind_;  // the request's kind
};

// The preview of the print under way; null when none exists.
extern TPreviewForm* PreviewForm;

}  // namespace nk::repo
