/*
 * Runs the export dialog: the user moves column names between two lists, then picks a file, and
 * the result goes to the data form for writing. The lists are themselves the state, as an item is
 * in exactly one of them and the order of ListBox2 is the order of the columns. Buttons, double
 * clicks and the key filter all move items through MoveItem, which refreshes the enabled buttons.
 * OKBtnClick only stores the file name and kind and closes the form; ExecuteActExport reads them
 * from the closed form and starts the writing.
 */
#include "exchange/ActExport.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "controls/CompoEsControls.h"
#include "controls/HelpDisp.h"
#include "exchange/ExchangeMarks.h"
#include "exchange/TitleBand.h"
#include "invest/InvestWidgets.h"
#include "platform/Color.h"
#include "platform/EnterKey.h"
#include "platform/MessageDlg.h"
#include "store/Common.h"
#include "store/Data.h"
#include "store/DataLifecycle.h"
#include "store/TypeDef.h"

namespace {

QPushButton* MakeButton(QWidget* parent, const QString& text, int x, int y, int w = 90) {
  auto* b = new QPushButton(text, parent);
  b->setGeometry(x, y, w, 26);
  nk::PressOnEnter(b);
  return b;
}

}  // namespace

namespace nk {

// The captions are also the identity of the columns: ChosenItems reads them back from the list and
// passes them on as text, so a changed caption changes what ActualFileOut receives.
QStringList ActExportItems(TActualMode Mode) {
  if (Mode == amBudget)
    return {QStringLiteral("年　月"), QStringLiteral("カテゴリー"), QStringLiteral("収入金額"), QStringLiteral("支出金額"),
            QStringLiteral("メ　モ")};
  return {QStringLiteral("日　付"), QStringLiteral("カテゴリー"), QStringLiteral("アカウント"), QStringLiteral("入金額"),
          QStringLiteral("出金額"), QStringLiteral("メ　モ"), QStringLiteral("グループ")};
}

// The order has to match the filters of the save dialog in OKBtnClick. Index 3 gives exts[2],
// ".SLK"; an index outside 1 to 4 falls back to ".TXT".
QString ActExportExtension(int FilterIndex) {
  static const char* const exts[4] = {".TXT", ".CSV", ".SLK", ".HTM"};
  return QString::fromLatin1(exts[FilterIndex >= 1 && FilterIndex <= 4 ? FilterIndex - 1 : 0]);
}

}  // namespace nk

TActExportForm::TActExportForm(QWidget* AOwner, TActualMode Mode) : QDialog(AOwner), ActMode(Mode) {
  setWindowTitle(ProgramTitle);
  setObjectName(QStringLiteral("ActExportForm"));
  // The size is fixed before the controls are made, since the positions below use width() and
  // height(). At 520 wide the cancel button starts at 418 and, being 90 wide, leaves a margin of
  // 12.
  setFixedSize(nk::kActExportWidth, nk::kActExportHeight);

  HeaderPanel = new QWidget(this);
  HeaderPanel->setGeometry(0, 0, width(), 32);
  nk::FillTitleBand(HeaderPanel, QStringLiteral("外部ファイルへ書き出す"), 400);

  Image1 = new QLabel(this);
  Image1->setPixmap(nk::InvestTitleMark());
  Image1->setGeometry(12, 40, 32, 32);
  Label4 = new QLabel(QStringLiteral("入力データを書き出すことができます。外部ファイルへ書き出すと、エクセルなどの表計算ソフトでデータを編集することができます。"), this);
  Label4->setWordWrap(true);
  Label4->setGeometry(52, 38, width() - 64, 40);

  Label2 = new QLabel(QStringLiteral("ノカルの項目"), this);
  Label2->setGeometry(16, 84, 140, 20);
  ShortHelpBtn1 = new TShortHelpBtn(this);
  ShortHelpBtn1->setGeometry(160, 86, 16, 16);
  ShortHelpBtn1->SetHelpItems({QStringLiteral("書き出したい項目を選択し移すボタンを"), QStringLiteral("クリックします。")});
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  ListBox1->setGeometry(16, 106, 170, 170);
  ListBox1->addItems(nk::ActExportItems(Mode));

  BitBtn1 = MakeButton(this, QStringLiteral("移す"), 206, 140);
  BitBtn1->setIcon(QIcon(QPixmap::fromImage(nk::ExchangeMarkImage(nk::ExchangeMark::ArrowRight))));
  BitBtn1->setLayoutDirection(Qt::RightToLeft);  // the picture at the right of the caption
  BitBtn2 = MakeButton(this, QStringLiteral("戻す"), 206, 180);
  BitBtn2->setIcon(QIcon(QPixmap::fromImage(nk::ExchangeMarkImage(nk::ExchangeMark::ArrowLeft))));
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));

  Label1 = new QLabel(QStringLiteral("書き出す項目"), this);
  Label1->setGeometry(316, 84, 140, 20);
  ShortHelpBtn2 = new TShortHelpBtn(this);
  ShortHelpBtn2->setGeometry(460, 86, 16, 16);
  ShortHelpBtn2->SetHelpItems({QStringLiteral("ここに表示されている項目を書き出します。"),
                               QStringLiteral("書き出したくない項目は、選択して戻すボ"), QStringLiteral("タンをクリックします。")});
  ListBox2 = new QListWidget(this);
  ListBox2->setObjectName(QStringLiteral("ListBox2"));
  ListBox2->setGeometry(316, 106, 170, 170);

  TitleOut = new QCheckBox(QStringLiteral("項目名を出力する"), this);
  TitleOut->setGeometry(316, 282, 180, 22);

  HelpBtn = MakeButton(this, QStringLiteral("ヘルプ"), 12, height() - 38);
  OKBtn = MakeButton(this, QStringLiteral("OK"), width() - 204, height() - 38);
  CancelBtn = MakeButton(this, QStringLiteral("キャンセル"), width() - 102, height() - 38);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));

  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { BitBtn1Click(); });
  connect(ListBox2, &QListWidget::itemDoubleClicked, this, [this] { BitBtn2Click(); });
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
  connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpBtnClick(); });
  // The key filter is needed on both lists, because a list would otherwise handle the arrow keys
  // itself before the dialog saw them.
  ListBox1->installEventFilter(this);
  ListBox2->installEventFilter(this);
  ListBox1->setCurrentRow(0);
  // ListBox2 starts empty, so this leaves OK and the move-back button disabled until an item has
  // been moved over.
  EnableButtons();
}

QStringList TActExportForm::ChosenItems() const {
  QStringList items;
  for (int i = 0; i < ListBox2->count(); ++i) items << ListBox2->item(i)->text();
  return items;
}

// takeItem gives up the list's ownership of the item and addItem hands it to the other list, so
// the same object moves and nothing is copied or deleted. The item lands at the end of To and
// becomes current there, ready to be reordered. Without a current row nothing happens.
void TActExportForm::MoveItem(QListWidget* From, QListWidget* To) {
  const int row = From->currentRow();
  if (row < 0) return;
  QListWidgetItem* item = From->takeItem(row);
  To->addItem(item);
  To->setCurrentItem(item);
  // The selection stays at the same place, which now holds the item that followed. After taking
  // the last of five items, row 4, it becomes min(4, 3) = 3, so repeated clicks empty the list
  // from there.
  if (From->count() > 0) From->setCurrentRow(std::min(row, From->count() - 1));
  EnableButtons();
}

void TActExportForm::BitBtn1Click() { MoveItem(ListBox1, ListBox2); }
void TActExportForm::BitBtn2Click() { MoveItem(ListBox2, ListBox1); }

void TActExportForm::EnableButtons() {
  BitBtn1->setEnabled(ListBox1->count() > 0);
  BitBtn2->setEnabled(ListBox2->count() > 0);
  // An export needs at least one column, so OK follows ListBox2. MoveItem has to call this after
  // each move, or the buttons would show the counts from before it.
  OKBtn->setEnabled(ListBox2->count() > 0);
}

// Shift+Up/Down move the selected item within its list; Right and Left jump between the lists,
// with Shift they move the item across.
bool TActExportForm::eventFilter(QObject* watched, QEvent* event) {
  auto* list = qobject_cast<QListWidget*>(watched);
  if (list == nullptr || event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  const bool shift = key->modifiers() & Qt::ShiftModifier;
  const int row = list->currentRow();
  switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down: {
      // Without Shift the key is left to the list, which moves its selection as usual.
      if (!shift) return false;
      const int other = key->key() == Qt::Key_Up ? row - 1 : row + 1;
      // At either end the item stays where it is, but the key is still consumed below, so the
      // selection does not move instead.
      if (row >= 0 && other >= 0 && other < list->count()) {
        QListWidgetItem* item = list->takeItem(row);
        // The index counts after the removal, which suits both directions. In a list of four,
        // moving row 2 down takes it out and inserts it at 3, the new end; moving it up inserts it
        // at 1.
        list->insertItem(other, item);
        list->setCurrentRow(other);
      }
      return true;
    }
    case Qt::Key_Right:
      // The move takes the current row of ListBox1 whichever list has the focus. When that list is
      // empty its button is disabled, and Shift+Right only changes the focus.
      if (shift && BitBtn1->isEnabled()) BitBtn1Click();
      else ListBox2->setFocus();
      return true;
    case Qt::Key_Left:
      if (shift && BitBtn2->isEnabled()) BitBtn2Click();
      else ListBox1->setFocus();
      return true;
    default:
      return false;
  }
}

void TActExportForm::OKBtnClick() {
  const QString start = nk::ExportOutputFolder();
  nk::FileDialogRequest request;
  request.save = true;
  request.title = nk::SaveDialogTitle();
  request.filter = QStringLiteral(
      "ﾃｷｽﾄ ﾀﾌﾞ区切り(*.TXT)|*.txt|CSV ｶﾝﾏ区切り(*.CSV)|*.csv|SYLK形式(*.SLK)|*.slk|Web ページ(*.HTM)|*.htm");
  request.filterIndex = 1;
  request.defaultExt = QStringLiteral("TXT");
  request.startFolder = start;
  request.fileName = ActMode == amActual ? QStringLiteral("Actual") : QStringLiteral("Budget");
  // Preset to the first filter, so a dialog function that does not write to it still leaves a
  // valid kind.
  int chosen = 1;
  request.chosenFilter = &chosen;
  nk::FileDialogFn dialog = nk::LifecycleLinks().FileDialog;
  const QString path = dialog ? dialog(request) : QString();
  // An empty path means the user cancelled or no file dialog is installed. The form stays open
  // with its chosen items.
  if (path.isEmpty()) return;
  FilterIndex = chosen >= 1 && chosen <= 4 ? chosen : 1;
  FileName = path;
  // An extension the user typed is kept, even when it differs from the chosen filter. "Actual"
  // with filter 2 becomes "Actual.CSV", while the format still follows FilterIndex.
  if (QFileInfo(path).suffix().isEmpty()) FileName += nk::ActExportExtension(FilterIndex);
  if (nk::RememberExportFolder(start, FileName)) DataChanged = true;
  done(mrOk);
}

void TActExportForm::HelpBtnClick() {
  ExecuteHelpDisp(ActMode == amActual ? QStringLiteral("h56") : QStringLiteral("h78"), this);
}

int ExecuteActExport(TFileGrid* Grid, TActualMode Mode) {
  QWidget* owner = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
  TActExportForm form(owner, Mode);
  const int result = form.exec();
  // The form lives on this stack frame, so its fields and lists can still be read after exec has
  // returned. The result says how the dialog was closed, not whether the file was written.
  if (result == mrOk && DataForm != nullptr)
    DataForm->ActualFileOut(Grid, Mode, form.FileName, form.FilterIndex, form.ChosenItems(), form.TitleOut->isChecked());
  QCoreApplication::processEvents();
  return result;
}
