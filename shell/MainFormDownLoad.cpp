// The main window's statement and handheld imports: "インターネットからダウンロードした電子明細の
// 取り込み", "Agurippa電子明細の取り込み", "Palmからのデータ取り込み" and their speed buttons. From
// the money viewer they open the register as an empty list of the import's register type and
// show the import window, which fills it; without an import the register closes again. While
// such a register is shown the command is its import button.
#include <QAction>
#include <QPointer>
#include <QToolButton>

#include "entry/Actual.h"
#include "entry/ActualCalls.h"
#include "exchange/DownLoad.h"
#include "exchange/ExchangeCalls.h"
#include "platform/MessageDlg.h"
#include "shell/MainForm.h"
#include "shell/MainFormCalls.h"
#include "shell/MainFormMenus.h"
#include "store/Common.h"
#include "store/TypeDef.h"
#include "viewers/ViewerRules.h"

void TMainForm::WireDownLoad() {
  nk::ActualCalls& actual = nk::ActualServices();
  if (!actual.ExecuteDownLoad) actual.ExecuteDownLoad = [] { return ExecuteDownLoad(); };
  nk::ExchangeCalls& exchange = nk::ExchangeServices();
  if (!exchange.AgurippaPageAddress)
    exchange.AgurippaPageAddress = [] {
      // The installation names the service's host; the page is its "/download/nokaru/".
      QString host = IniReadString(nk::SetupIniFileName(), QStringLiteral("SETUP"), QStringLiteral("AgurippaServer"),
                                   QString()).trimmed();
      while (host.endsWith(u'/')) host.chop(1);
      return host.isEmpty() ? QString() : host + QStringLiteral("/download/nokaru/");
    };
  nk::MainFormCalls& calls = nk::MainFormServices();
  if (!calls.PalmMenuClick) calls.PalmMenuClick = [this] { DownLoadCommand(3); };
  if (!calls.DownLoadMenuClick) calls.DownLoadMenuClick = [this](int listType) { DownLoadCommand(listType); };
  const auto hook = [this](const char* name, int listType) {
    if (QAction* a = MenuItem(name))
      connect(a, &QAction::triggered, this, [listType] {
        nk::MainFormCalls& c = nk::MainFormServices();
        if (listType == 3 && c.PalmMenuClick) c.PalmMenuClick();
        if (listType != 3 && c.DownLoadMenuClick) c.DownLoadMenuClick(listType);
      });
  };
  hook("NetBankMenu", 4);
  hook("AgurippaMenu", 5);
  hook("PalmMenu", 3);
}

void TMainForm::DownLoadCommand(int listType) {
  auto* frame = qobject_cast<TActualFrame*>(ActualFrame);
  if (frame == nullptr) return;
  if (FrameType == ftActual) {
    if (BudgetMode == amActual && ActualListType == listType && !frame->ImportBtn->isHidden()) frame->ImportBtnClick();
    return;
  }
  if (FrameType != ftViewer || ViewType != vtBase) return;
  ClearUndoInfo();
  BudgetMode = amActual;
  ActualListType = listType;
  TObjRec objRec;
  SetAllObjRec(objRec);
  const QString title = listType == 3   ? QStringLiteral("パームからのデータ取り込み")
                        : listType == 4 ? QStringLiteral("電子明細データの取り込み")
                                        : QStringLiteral("Agurippa電子明細データの取り込み");
  frame->FrameShow(objRec, title, QString());
  if (nk::ActualServices().ExecuteDownLoad && nk::ActualServices().ExecuteDownLoad() == mrOk)
    frame->ImportDone();
  else
    frame->CloseBtnClick();
}
