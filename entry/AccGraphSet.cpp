/*
 * Runs the dialog that lists the balance-trend graphs and picks the one shown. FormShow turns
 * AccGraphList into keyed copy rows, the menu handlers edit that copy through ExecuteAccGraph, and
 * OKBtnClick turns it back into AccGraphList, GraphIndex and GraphMode. The marks returned by
 * Marks() run parallel to List and work like radio buttons. An empty list is represented by a
 * placeholder row, which the handlers test for before they touch a graph.
 */
#include "entry/AccGraphSet.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>

#include <algorithm>

#include "controls/HelpDisp.h"
#include "controls/ShutGrid.h"
#include "entry/AccGraph.h"
#include "data/MasterListLinks.h"
#include "entry/EntryCalls.h"
#include "entry/EntryDialog.h"
#include "platform/MessageDlg.h"
#include "store/Common.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "store/TypeDef.h"

namespace {

constexpr int kColumnWidth = 240;
constexpr int kGridRows = 10;

// Drops the key field and gives the form that ExecuteAccGraph works on: ".210003", TAB, "Cash",
// TAB, "A;B" becomes "Cash", TAB, "A;B".
QString DataOf(const QString& row) { return GetTabField(row, 2) + u'\t' + GetTabField(row, 3); }

}  // namespace

namespace nk {

QString AccGraphPlaceholderRow() { return QStringLiteral(".200000\t          ---- 未定義 ----"); }

// Both tests matter: graph rows start with ".21", so a list holding a single real graph is not
// taken for the placeholder.
bool IsAccGraphPlaceholder(const QStringList& list) { return list.size() == 1 && list.at(0).startsWith(u".200000\t"); }

// Numbers the rows by position from 1, so the first graph gets the key ".210001" and the twelfth
// ".210012".
QStringList AccGraphCopyRows(const QStringList& graphs) {
  if (graphs.isEmpty()) return {AccGraphPlaceholderRow()};
  QStringList rows;
  for (int i = 0; i < graphs.size(); ++i)
    rows << QStringLiteral(".21%1").arg(i + 1, 4, 10, QLatin1Char('0')) + u'\t' + GetTabField(graphs[i], 1) + u'\t' +
                GetTabField(graphs[i], 2);
  return rows;
}

// The first marked row gives the index, and further marks are ignored. The bound test lets marks
// be shorter than copy; rows beyond it count as unmarked.
QStringList AccGraphListOf(const QStringList& copy, const std::vector<uint8_t>& marks, int& index) {
  index = -1;
  if (IsAccGraphPlaceholder(copy)) return {};
  QStringList graphs;
  for (int i = 0; i < copy.size(); ++i) {
    graphs << DataOf(copy[i]);
    if (i < static_cast<int>(marks.size()) && marks[static_cast<size_t>(i)] != 0 && index < 0) index = i;
  }
  return graphs;
}

int AccGraphHeightMax(int room) { return std::max(kAccGraphMinHeight, room); }

}  // namespace nk

TAccGraphSetForm::TAccGraphSetForm(QWidget* AOwner)
    : TListEditForm(AOwner, QStringLiteral("口座残高推移グラフの設定"), QStringLiteral("AccGraph"), kColumnWidth, kGridRows,
                    QString()) {
  setObjectName(QStringLiteral("AccGraphSetForm"));
  ListFrame->TitleList = {QStringLiteral("口座残高推移グラフ"), QString()};
  ListFrame->MoveKeyLen = 1;
  ListFrame->OnCheckMarkCheck = [this](QObject*, int index) { return CheckMarkCheck(index); };
  // The height bar sits below the list, above the buttons.
  const int top = std::max(OKBtn->y(), ListFrame->geometry().bottom() + 6);
  auto* label = new QLabel(QStringLiteral("グラフの高さ"), this);
  label->setGeometry(nk::kEntryMargin, top, 80, 22);
  AccGraphHeightBar = new QSlider(Qt::Horizontal, this);
  AccGraphHeightBar->setObjectName(QStringLiteral("AccGraphHeightBar"));
  AccGraphHeightBar->setTickPosition(QSlider::TicksBelow);
  AccGraphHeightBar->setGeometry(nk::kEntryMargin + 84, top - 2, width() - 2 * nk::kEntryMargin - 84, 28);
  // Example: with OK at 300 and the list needing only 296, top is 300, the buttons move to 338 and
  // the dialog grows by 38. If the list reaches lower, top and the growth increase by the same
  // amount.
  const int grown = top + 38 - OKBtn->y();
  for (QPushButton* b : {OKBtn, CancelBtn, HelpBtn}) b->move(b->x(), top + 38);
  setFixedSize(width(), height() + grown);
}

TAccGraphSetForm::~TAccGraphSetForm() = default;

void TAccGraphSetForm::FormShow() {
  List = nk::AccGraphCopyRows(AccGraphList);
  std::vector<uint8_t>& marks = Marks();
  std::fill(marks.begin(), marks.end(), 0);
  if (GraphIndex >= 0 && GraphIndex < List.size() && !nk::IsAccGraphPlaceholder(List)) marks[static_cast<size_t>(GraphIndex)] = 1;
  ListFrame->FrameInit(kGridRows);
  if (GraphIndex >= 0 && !nk::IsAccGraphPlaceholder(List)) SelectRow(GraphIndex + 1);
  ListFrame->Grid->setFocus();

  nk::EntryCalls& calls = nk::EntryServices();
  const int room = calls.AccGraphHeightRoom ? calls.AccGraphHeightRoom() : nk::kAccGraphMinHeight;
  const int max = nk::AccGraphHeightMax(room);
  AccGraphHeightBar->setRange(nk::kAccGraphMinHeight, max);
  // About ten ticks over the range: 40 to 240 gives one every 20 pixels. When the range is shorter
  // than ten pixels the division gives 0, and the lower bound of 1 replaces it.
  AccGraphHeightBar->setTickInterval(std::max(1, (max - nk::kAccGraphMinHeight) / 10));
  connect(AccGraphHeightBar, &QSlider::valueChanged, this, [this](int v) { AccGraphHeightBarChange(v); },
          Qt::UniqueConnection);
  // The viewer's height clamped into the bar's range becomes the bar's position; a clamped
  // height is taken at once (the panel is never lower than 40 pixels).
  const int height = calls.AccGraphHeight ? calls.AccGraphHeight() : nk::CurrentAccGraphSettings().Height;
  const int position = std::clamp(height, nk::kAccGraphMinHeight, max);
  {
    // Without the blocker setValue would emit valueChanged and store the height merely because the
    // dialog opened; the line after the block stores it only when clamping changed it.
    const QSignalBlocker block(AccGraphHeightBar);
    AccGraphHeightBar->setValue(position);
  }
  if (position != height) AccGraphHeightBarChange(position);

  AccGraphModified = false;
  CellChange();
  // The zero timer fires once the event loop runs, so the add dialog opens on top of this one
  // after exec has started, not before.
  if (nk::IsAccGraphPlaceholder(List)) QTimer::singleShot(0, this, [this] { AddMenuClick(); });
}

// Takes the number from the four digits after ".21": with ".210002" and ".210007" in the list the
// result is 8. The highest number is used and not the row count, because after moves and deletions
// the serials no longer follow the positions.
int TAccGraphSetForm::NextSerial() const {
  int highest = 0;
  for (const QString& row : List) highest = std::max(highest, row.mid(3, 4).toInt());
  return highest + 1;
}

void TAccGraphSetForm::CellChange() {
  AddBtn->setEnabled(true);
  const bool graphRow = SelectedRow() > 0 && !nk::IsAccGraphPlaceholder(List);
  RepBtn->setEnabled(graphRow);
  DelBtn->setEnabled(graphRow);
}

void TAccGraphSetForm::PopupMenuEnable(int row) {
  AddMenu->setEnabled(true);
  const bool over = row > 0 && !nk::IsAccGraphPlaceholder(List);
  RepMenu->setEnabled(over);
  DelMenu->setEnabled(over);
  PosUpMenu->setEnabled(over && row > 1);
  // The last row has nothing below it to change places with, as the first has nothing above it.
  PosDownMenu->setEnabled(over && row < static_cast<int>(ListFrame->IndexList.size()) - 1);
}

void TAccGraphSetForm::AddMenuClick() {
  const int selected = SelectedLine();
  const int at = selected >= 0 ? selected + 1 : static_cast<int>(List.size());
  bool mode = GraphMode;
  QString data;
  if (ExecuteAccGraph(emAdd, mode, data) != mrOk) return;
  const bool placeholder = nk::IsAccGraphPlaceholder(List);
  if (placeholder) {
    List.clear();
    Marks().clear();
  }
  const int serial = placeholder ? 1 : NextSerial();
  const QString row = QStringLiteral(".21%1").arg(serial, 4, 10, QLatin1Char('0')) + u'\t' + data;
  const int index = placeholder ? 0 : at;
  InsertLine(index, row, placeholder ? 1 : 0);
  SelectLine(index);
  AccGraphModified = true;
}

void TAccGraphSetForm::RepMenuClick() {
  const int index = SelectedLine();
  if (index < 0 || SelectedRow() <= 0 || nk::IsAccGraphPlaceholder(List)) return;
  bool mode = GraphMode;
  QString data = DataOf(List.at(index));
  if (ExecuteAccGraph(emRep, mode, data) != mrOk) return;
  // The key field is kept and only title and members are replaced; the mark stays where it is
  // because the line does not move.
  List[index] = GetTabField(List.at(index), 1) + u'\t' + data;
  ListFrame->FrameReshow();
  AccGraphModified = true;
}

void TAccGraphSetForm::DelMenuClick() {
  const int index = SelectedLine();
  const int row = SelectedRow();
  if (index < 0 || row <= 0 || nk::IsAccGraphPlaceholder(List)) return;
  bool mode = GraphMode;
  QString data = DataOf(List.at(index));
  if (ExecuteAccGraph(emDel, mode, data) != mrOk) return;
  // Read before RemoveLine, after which this index belongs to another line or to none.
  const bool marked = Marks()[static_cast<size_t>(index)] != 0;
  RemoveLine(index);
  if (List.isEmpty()) {
    InsertLine(0, nk::AccGraphPlaceholderRow(), 0);
  } else if (marked) {
    // The mark passes to the row that takes the deleted one's place (the one above for the last).
    Marks()[static_cast<size_t>(std::min(index, static_cast<int>(List.size()) - 1))] = 1;
  }
  SelectRow(row);
  AccGraphModified = true;
}

// Expects the mark at Index to have been toggled already. With marks 1,0,0 a click on the third
// row arrives as 1,0,1 and leaves 0,0,1; a click on the marked row arrives as all zeros and is set
// again. The placeholder never keeps a mark.
int TAccGraphSetForm::CheckMarkCheck(int Index) {
  std::vector<uint8_t>& marks = Marks();
  if (nk::IsAccGraphPlaceholder(List)) {
    marks[static_cast<size_t>(Index)] = 0;
  } else if (marks[static_cast<size_t>(Index)] != 0) {
    for (size_t i = 0; i < marks.size(); ++i)
      if (static_cast<int>(i) != Index) marks[i] = 0;
  } else if (std::none_of(marks.begin(), marks.end(), [](uint8_t m) { return m != 0; })) {
    marks[static_cast<size_t>(Index)] = 1;  // the shown graph cannot be unmarked: one stays shown
  }
  AccGraphModified = true;
  return 1;
}

void TAccGraphSetForm::AccGraphHeightBarChange(int position) {
  nk::EntryCalls& calls = nk::EntryServices();
  if (calls.SetAccGraphHeight) calls.SetAccGraphHeight(position);
  // A preference: stored at once, a failure ignored, the data set not marked changed.
  IniWriteInteger(TempDBPath + QStringLiteral("Nokaru.BTF"), QStringLiteral("ACCGRAPH"), QStringLiteral("AccGraphHeight"),
                  position);
}

// The list is written back when something was changed, or when no graph was shown before, so that
// a plain OK switches the graph on. With no marked row left GraphIndex is -1 and GraphMode becomes
// false. Otherwise the values the dialog was opened with stay.
void TAccGraphSetForm::OKBtnClick() {
  if (AccGraphModified || !GraphMode) {
    setEnabled(false);
    int index = -1;
    AccGraphList = nk::AccGraphListOf(List, Marks(), index);
    GraphIndex = index;
    GraphMode = GraphIndex >= 0;
    setEnabled(true);
  }
  done(mrOk);
}

void TAccGraphSetForm::HelpBtnClick() { ExecuteHelpDisp(QStringLiteral("h53"), this); }

int ExecuteAccGraphSet(bool& GraphMode, int& GraphIndex) {
  int result = mrCancel;
  {
    TAccGraphSetForm form(nk::LifecycleLinks().MainWindow);
    form.GraphMode = GraphMode;
    form.GraphIndex = GraphIndex;
    form.FormShow();
    result = form.exec();
    if (result == mrOk) {
      GraphMode = form.GraphMode;
      GraphIndex = form.GraphIndex;
    }
  }
  QApplication::processEvents();
  return result;
}
