// The money viewer in the main window: TBaseViewFrame takes the BaseViewFrame slot, and its
// routines fill the main window's calls and the calls the matrix fill makes into the viewer.
#include <QPointer>
#include <QVBoxLayout>

#include "controls/CompoEsCombo.h"
#include "controls/TStringListEs.h"
#include "data/CatalogueAccess.h"
#include "data/MasterListLinks.h"
#include "shell/MainForm.h"
#include "shell/MainFormCalls.h"
#include "store/Data.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "store/TypeDef.h"
#include "viewers/BaseView.h"
#include "viewers/ViewerCalls.h"

namespace nk {

// The main window's money-viewer members (called from ResetMainFormCalls): each goes to the
// frame of the main window when there is one.
void FillBaseViewCalls(MainFormCalls& calls) {
  const auto view = []() -> TBaseViewFrame* { return MainForm != nullptr ? MainForm->BaseView : nullptr; };
  calls.BaseViewFrameInit = [view] {
    if (TBaseViewFrame* f = view()) f->FrameInit();
  };
  calls.BaseViewDisp = [] {
    if (DataForm == nullptr || AccountList == nullptr || CategoryList == nullptr) return;
    DataForm->BaseViewDisp(*AccountList, *CategoryList, TDispUnit(DispUnit), ColSize, std::span<const TDateTime>(ColDates));
  };
  calls.FrameReshow = [view] {
    if (TBaseViewFrame* f = view()) f->FrameReshow();
  };
  calls.BaseViewFrameReshow = calls.FrameReshow;
  calls.BaseViewDateJump = [view] {
    if (TBaseViewFrame* f = view()) f->DateJump();
  };
  calls.BaseViewTotalModeClick = [view](int item) {
    if (TBaseViewFrame* f = view()) f->TotalModePopMenuClick(item);
  };
  calls.BaseViewRokuyoClick = [view] {
    if (TBaseViewFrame* f = view()) f->TitlePanelDblClick();
  };
  calls.BaseViewDispUnitSelected = [view](int index) {
    if (TBaseViewFrame* f = view()) f->DispUnitComboSelected(true, index);
  };
  calls.BaseViewSideJump = [view] {
    if (TBaseViewFrame* f = view()) f->SideJump();
  };
}

// Field 1 of the account row selected in the money viewer, for the brand a new trade or price
// starts on; empty unless the selection lies in the account grid.
QString SelectedAccRow() {
  const TBaseViewFrame* view = MainForm != nullptr ? MainForm->BaseView : nullptr;
  if (view == nullptr || view->SelectCell.Grid != view->AccGrid || view->SelectCell.Col < 0) return QString();
  QString row;
  int index = -1;
  if (!view->GetRowData(view->SelectCell.Row, 0, row, index)) return QString();
  return GetTabField(row, 1);
}

// The money viewer's balance-graph fields, as the graph list's read sets them from the data set
// and its write stores them.
class BaseViewGraph : public AccGraphView {
 public:
  void SetAccGraph(int Index, bool Mode, int Height, const QStringList& MenuItems, const QString&) override {
    TBaseViewFrame* view = Frame();
    if (view == nullptr) return;
    view->AccGraphIndex = Index;
    view->AccGraphMode = Mode;
    view->AccGraphHeight = Height;
    view->AccGraphCombo->SetMenuItems(MenuItems);
    view->ShowAccGraphCaption();
  }
  int AccGraphIndex() const override {
    const TBaseViewFrame* view = Frame();
    return view != nullptr ? view->AccGraphIndex : CurrentAccGraphSettings().Index;
  }
  bool AccGraphMode() const override {
    const TBaseViewFrame* view = Frame();
    return view != nullptr ? view->AccGraphMode : CurrentAccGraphSettings().Mode;
  }

 private:
  static TBaseViewFrame* Frame() { return MainForm != nullptr ? MainForm->BaseView : nullptr; }
};

}  // namespace nk

void TMainForm::BuildBaseView() {
  auto* layout = new QVBoxLayout(BaseViewFrame);
  layout->setContentsMargins(0, 0, 0, 0);
  BaseView = new TBaseViewFrame(BaseViewFrame);
  layout->addWidget(BaseView);

  // What the matrix fill asks of the viewer, and its refresh once the values are in.
  QPointer<TBaseViewFrame> frame(BaseView);
  nk::ViewerCalls& viewer = nk::ViewerServices();
  viewer.AccGraphMode = [frame] { return frame && frame->AccGraphMode; };
  viewer.AccGraphIndex = [frame] { return frame ? frame->AccGraphIndex : -1; };
  viewer.AccGraphSize = [frame] { return frame ? frame->AccGraphSize : 0; };
  viewer.SetAccGraphCarryMax = [frame](Currency v) {
    if (frame) frame->AccGraphCarryMax = v;
  };
  viewer.RefreshActiveViewer = [frame] {
    if (frame && ViewType == vtBase) frame->RefreshAfterFill();
  };
  nk::WireBaseViewCalls();
  nk::SetViewerSelectedAccRowHook(&nk::SelectedAccRow);
  static nk::BaseViewGraph graph;
  nk::MasterLinks().GraphView = &graph;
  nk::DataLifecycleLinks& links = nk::LifecycleLinks();
  // The main window's handler is detached with the viewer's and stays so: the viewer's layout
  // calls FormResize itself.
  links.DetachResizeHandlers = [self = QPointer<TMainForm>(this), frame] {
    if (self) self->FormResizeAttached = false;
    if (frame) frame->SetResizeAttached(false);
  };
  links.AttachViewerResizeHandler = [frame] {
    if (frame) frame->SetResizeAttached(true);
  };
}
