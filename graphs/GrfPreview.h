#pragma once
// The graph library's print preview: the page store and page viewer of every graph's print
// layout (the preview window of the report frame, print/PreviewWindow.h), with the two
// text buttons of the graphs: the print dialog's page range and close. A page that cannot be
// written or read ends the print with a message.
#include <QRect>

#include "graphs/GraphRequest.h"
#include "print/PreviewWindow.h"

class QPushButton;

namespace nkgrf {

using nk::ClampPreviewPage;
using nk::DeletePreviewPageFiles;
using nk::FittedPageSize;
using nk::kPreviewStatusHeight;
using nk::kPreviewToolBarHeight;
using nk::PageCounterText;
using nk::PreviewButtons;
using nk::PreviewButtonStates;
using nk::PreviewKey;
using nk::PreviewKeyAction;
using nk::PreviewMargin;
using nk::PreviewPageFile;

// Where the window was when it went back to the graph window, for that window to reopen there.
struct SavedPlacement {
  bool valid = false;
  bool maximized = false;
  QRect bounds;
};
SavedPlacement& SavedFormPlacement();
void SaveFormBounds(const QWidget* form);
// Puts the window where the last SaveFormBounds found its form, brought onto the screens as they
// are now (nk::RestorePlace); nothing when none was saved.
void RestoreFormBounds(QWidget* form);

class TPreviewForm : public nk::TPreviewWindow {
 public:
  // Opens at Bounds, the graph request's window bounds; DocumentName: the name a PDF file is
  // proposed under (the request's title).
  explicit TPreviewForm(QWidget* parent = nullptr, const QRect& Bounds = kDefaultGraphBounds,
                        const QString& DocumentName = QString());
  ~TPreviewForm() override;

  QPushButton* PrinterBtn;
  QPushButton* CloseBtn;

 protected:
  int PlaceTextButtons(int height) override;
  void UpdateTextButtons(const nk::PreviewButtons& on) override;
  void SaveBounds() override;

 private:
  void PrinterBtnClick();
};

// The preview of the print under way; null when none is open.
extern TPreviewForm* PreviewForm;

}  // namespace nkgrf
