// Today's status in the main window: the frame in its slot and its return to the money viewer.
#include <QVBoxLayout>

#include "controls/CompoEsControls.h"
#include "shell/MainForm.h"
#include "shell/MainFormCalls.h"
#include "viewers/BaseView.h"
#include "viewers/InfoView.h"

void TMainForm::BuildInfoView() {
  auto* layout = new QVBoxLayout(InfoViewFrame);
  layout->setContentsMargins(0, 0, 0, 0);
  InfoView = new TInfoViewFrame(InfoViewFrame);
  layout->addWidget(InfoView);
  InfoView->MainClientWidth = [this] { return isVisible() ? width() : -1; };
  InfoView->ReturnToViewer = [this] {
    FrameTypeChange(ftViewer, vtBase);
    nk::MainFormCalls& calls = nk::MainFormServices();
    if (calls.FrameReshow) calls.FrameReshow();
    if (BaseView != nullptr) BaseView->FocusSelectedGrid();
  };
}
