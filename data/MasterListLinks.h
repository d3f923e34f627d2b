#pragma once
// What the master-list methods of the data module (data/DataMasterLists.cpp) need from other
// parts of the program, as links set at start-up:
//   - the first budget month of the budget operations; unset, there is no budget data;
//   - the money viewer's balance-graph fields: the engine holds no widget, so the viewer
//     registers an AccGraphView that the graph-list read fills and the write asks.
#include <QString>
#include <QStringList>

namespace nk {

// The money viewer's balance-graph choice.
class AccGraphView {
 public:
  virtual ~AccGraphView() = default;
  // Index: row of AccGraphList shown (-1 none); Mode: graph panel shown; Height: panel height;
  // MenuItems: the graph choice's items (titles, then the settings entry); Caption: the chosen
  // item, empty when none.
  virtual void SetAccGraph(int Index, bool Mode, int Height, const QStringList& MenuItems, const QString& Caption) = 0;
  virtual int AccGraphIndex() const = 0;
  virtual bool AccGraphMode() const = 0;
};

struct MasterListLinks {
  QString (*BudgetFirstMonth)() = nullptr;     // first month of all budget data, "yyyy/mm"
  AccGraphView* GraphView = nullptr;
};

// The links in use; set their members at start-up.
MasterListLinks& MasterLinks();

// The balance-graph settings as the last BaseAccGraphRead left them; BaseAccGraphWrite stores
// these when no viewer is registered.
struct AccGraphSettings {
  int Index = -1;
  bool Mode = false;
  int Height = 70;
  QStringList MenuItems;
  QString Caption;
};
AccGraphSettings& CurrentAccGraphSettings();

// Item after the graph titles in the viewer's graph choice.
inline const QString kAccGraphSettingsItem = QStringLiteral("推移グラフの設定．．．");

}  // namespace nk
