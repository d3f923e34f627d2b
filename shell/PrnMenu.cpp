/*
 * Lets the user pick a report or graph and then set its options, in one dialog with two pages that
 * share the same buttons. ExecutePrnMenu sets the mode from ReportName, fills the list before the
 * dialog is shown and returns the dialog's result. If ReportName names an entry of the list, the
 * first show event selects it and goes on as if Next had been pressed; otherwise the list page
 * waits for a choice. NextBtnClick is the single way forward: it refuses, ends with 4 for a view
 * entry, opens the option page or, from that page, runs the report. ReportName and GraphMode
 * outlive the dialog.
 */
#include "shell/PrnMenu.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QToolButton>

#include "controls/CompoEsCal.h"
#include "controls/CompoEsControls.h"
#include "controls/EditEs.h"
#include "controls/HelpDisp.h"
#include "controls/ShutGrid.h"
#include "data/CataloguePickLists.h"
#include "data/ReportRequest.h"
#include "platform/Color.h"
#include "platform/EnterKey.h"
#include "platform/MessageDlg.h"
#include "shell/MainForm.h"
#include "shell/PrnMenuPictures.h"
#include "store/Funcs.h"
#include "store/FuncsScreen.h"

namespace {

// The graph tab is chosen: the request goes to the graph library.
bool GraphMode = false;

// The tab bar starts at 8 and is kPanelTop - 8 = 26 high, so it ends exactly where the list's
// frame begins.
constexpr int kPanelTop = 34;
constexpr int kButtonTop = nk::kPrnButtonTop;
constexpr int kOrder3TextIndent = 20;  // the explanations start under the choice's text
const QColor kMenuPanelColor(255, 255, 225);

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  return label;
}

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& text, int x) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  b->setGeometry(x, kButtonTop, 88, 26);
  nk::PressOnEnter(b);
  return b;
}

// Draws the entries as the menu does: icon at the left, the selected row highlighted from 25
// pixels on in white text, greyed entries that cannot open.
class MenuItemDelegate : public QStyledItemDelegate {
 public:
  // Only the addresses are kept. They point at the form's Bitmap1 and Bitmap2, which must stay in
  // place as long as the list is painted.
  MenuItemDelegate(const QImage* reportIcon, const QImage* graphIcon, QObject* parent)
      : QStyledItemDelegate(parent), reportIcon_(reportIcon), graphIcon_(graphIcon) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QRect r = option.rect;
    const QWidget* list = option.widget;
    p->fillRect(r, list != nullptr ? list->palette().base() : QBrush(Qt::white));
    // The mode is read at each painting, so a change of tab switches the icons without a new
    // delegate.
    const QImage& icon = GraphMode ? *graphIcon_ : *reportIcon_;
    if (!icon.isNull()) p->drawImage(r.left(), r.top() + 4, icon);
    const bool selected = option.state & QStyle::State_Selected;
    const QString name = index.data().toString();
    QColor text = Qt::black;
    if (selected) {
      p->fillRect(QRect(r.left() + 25, r.top(), r.width() - 25, r.height()), option.palette.highlight());
      text = Qt::white;
    }
    // Tested after the selection, so a greyed entry stays grey on the highlight instead of turning
    // white.
    if (nk::PrnEntryGreyed(name)) text = Qt::gray;
    p->setPen(text);
    p->drawText(QRect(r.left() + 27, r.top(), r.width() - 27, r.height()), Qt::AlignVCenter | Qt::TextSingleLine,
                name);
  }
  // The height is the same for each entry, which setUniformItemSizes in BuildListPage relies on.
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    return QSize(100, nk::kPrnItemHeight);
  }

 private:
  const QImage* reportIcon_;
  const QImage* graphIcon_;
};

// The option page's background below the header: white, or the button face for the diary
// report, whose page shows only its period.
class OptionBackground : public QWidget {
 public:
  explicit OptionBackground(QWidget* parent) : QWidget(parent) {}

 protected:
  // Without the property buttonFace the test is false and the page is white. Setting the property
  // does not repaint by itself; the widget needs an update afterwards.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), property("buttonFace").toBool() ? palette().button() : QBrush(Qt::white));
  }
};

// The texts here mark their line breaks with \r, so they pass through MessageLines before a label
// shows them.
QString WithBreaks(const QString& text) { return nk::MessageLines(text); }

}  // namespace

namespace nk {

// Keeps its value after the dialog has closed, until the next ExecutePrnMenu.
bool PrnGraphMode() { return GraphMode; }

}  // namespace nk

TPrnMenuForm::TPrnMenuForm(QWidget* AOwner) : QDialog(AOwner) {
  setObjectName(QStringLiteral("PrnMenuForm"));
  setWindowTitle(ProgramTitle);
  setFixedSize(nk::kPrnMenuWidth, nk::kPrnMenuHeight);
  Bitmap1 = nk::PrnMenuPicture(QStringLiteral("Btn_PrnReport.Bmp"));
  Bitmap2 = nk::PrnMenuPicture(QStringLiteral("Btn_PrnGraph.Bmp"));
  // Both lists find the key at the third character of a row, eight characters long: in
  // ".21A000001" it is 1A000001.
  AccList.KeyPos = 3;
  AccList.KeyLen = 8;
  CatList.KeyPos = 3;
  CatList.KeyLen = 8;
  BuildListPage();
  BuildOptionPage();
  BuildButtons();
  if (AOwner != nullptr) {
    const QRect owner = AOwner->window()->frameGeometry();
    // Subtracting the dialog's own centre gives its top left corner. With the owner's centre at
    // (500, 400) and a dialog of 600 x 440, whose centre is (299, 219), it moves to (201, 181).
    move(owner.center() - rect().center());
  }
}

TPrnMenuForm::~TPrnMenuForm() = default;

// The Cancel button and the Esc key both arrive here, so leaving without a choice gives mrCancel.
void TPrnMenuForm::reject() { done(mrCancel); }

void TPrnMenuForm::BuildListPage() {
  ReportTypeTab = new QTabBar(this);
  ReportTypeTab->setObjectName(QStringLiteral("ReportTypeTab"));
  ReportTypeTab->addTab(QStringLiteral("レポート"));
  ReportTypeTab->addTab(QStringLiteral("グラフ"));
  ReportTypeTab->setGeometry(8, 8, 200, kPanelTop - 8);
  ReportTypeTab->setFocusPolicy(Qt::NoFocus);
  // Connected only after the tabs are added: the first addTab makes its tab current and emits
  // currentChanged, at a time when MenuListBox does not exist yet.
  connect(ReportTypeTab, &QTabBar::currentChanged, this, [this] { ReportTypeTabChange(); });

  Panel0 = new QFrame(this);
  Panel0->setObjectName(QStringLiteral("Panel0"));
  static_cast<QFrame*>(Panel0)->setFrameShape(QFrame::StyledPanel);
  Panel0->setGeometry(8, kPanelTop, nk::kPrnMenuWidth - 16, nk::kPrnPageHeight - kPanelTop);
  MenuListBox = new QListWidget(Panel0);
  MenuListBox->setObjectName(QStringLiteral("MenuListBox"));
  MenuListBox->setGeometry(8, 8, 290, Panel0->height() - 16);
  MenuListBox->setItemDelegate(new MenuItemDelegate(&Bitmap1, &Bitmap2, MenuListBox));
  MenuListBox->setUniformItemSizes(true);
  // The filter catches the Enter keys in the list; see eventFilter.
  MenuListBox->installEventFilter(this);
  connect(MenuListBox, &QListWidget::currentRowChanged, this, [this] { MenuListBoxClick(); });
  // The first press of a double click has already made the row current, and that is the row
  // NextBtnClick reads.
  connect(MenuListBox, &QListWidget::itemDoubleClicked, this, [this] { NextBtnClick(); });

  MenuPanel = new QFrame(Panel0);
  MenuPanel->setObjectName(QStringLiteral("MenuPanel"));
  static_cast<QFrame*>(MenuPanel)->setFrameShape(QFrame::Panel);
  static_cast<QFrame*>(MenuPanel)->setFrameShadow(QFrame::Sunken);
  // The list ends at 8 + 290 = 298, so 306 leaves a gap of 8; taking 314 off the width leaves 8 at
  // the right as well.
  MenuPanel->setGeometry(306, 8, Panel0->width() - 314, Panel0->height() - 16);
  MenuPanel->setAutoFillBackground(true);
  QPalette pal = MenuPanel->palette();
  pal.setColor(QPalette::Window, kMenuPanelColor);
  pal.setColor(QPalette::WindowText, Qt::black);
  pal.setColor(QPalette::Disabled, QPalette::WindowText, Qt::black);
  MenuPanel->setPalette(pal);
  // Not a control: it takes no input (drawn enabled, so the graph samples keep their colours).
  MenuPanel->setAttribute(Qt::WA_TransparentForMouseEvents);
  MenuPanel->setFocusPolicy(Qt::NoFocus);
  MenuLabel = MakeLabel(MenuPanel, QStringLiteral("MenuLabel"), QString());
  MenuLabel->setWordWrap(true);
  // With the width fixed, adjustSize in MenuListBoxClick changes only the height to fit the
  // wrapped text.
  MenuLabel->setFixedWidth(nk::kPrnMenuLabelWidth);
  MenuImage1 = MakeLabel(MenuPanel, QStringLiteral("MenuImage1"), QString());
  MenuImage2 = MakeLabel(MenuPanel, QStringLiteral("MenuImage2"), QString());
}

// Creates the option controls once, most of them without a title or a place. They are children of
// PaintBox1, so its fill lies behind them.
void TPrnMenuForm::BuildOptionPage() {
  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setGeometry(0, 0, nk::kPrnMenuWidth, nk::kPrnPageHeight);
  Panel1->setAutoFillBackground(true);
  QPalette white = Panel1->palette();
  white.setColor(QPalette::Window, Qt::white);
  Panel1->setPalette(white);
  HeaderLabel = MakeLabel(Panel1, QStringLiteral("HeaderLabel"), QString());
  HeaderLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  HeaderLabel->setGeometry(8, 4, nk::kPrnMenuWidth - 24, 30);
  QFont bold = HeaderLabel->font();
  bold.setBold(true);
  bold.setPixelSize(15);
  HeaderLabel->setFont(bold);
  PaintBox1 = new OptionBackground(Panel1);
  PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
  PaintBox1->setGeometry(0, 36, nk::kPrnMenuWidth, nk::kPrnPageHeight - 36);

  QWidget* page = PaintBox1;
  DateTitleLabel = MakeLabel(page, QStringLiteral("DateTitleLabel"), QString());
  // Builds one date field with its calendar button and caption. The pointers come in by reference,
  // so the lambda fills the form's own members.
  const auto dateRow = [this, page](TEditEs*& edit, QToolButton*& button, QLabel*& label, const QString& name,
                                    const QString& caption) {
    edit = new TEditEs(page);
    edit->setObjectName(name + QStringLiteral("Edit") + name.right(0));
    edit->SetEditType(etDate);
    edit->SetDisplayFormat(QStringLiteral("yyyy/mm/dd"));
    edit->setMaxLength(10);
    button = new QToolButton(page);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);  // a speed button beside its field: Down opens the calendar
    button->setIcon(QIcon(QPixmap::fromImage(nk::PrnMenuPicture(QStringLiteral("Btn_EditCal.Bmp")))));
    label = MakeLabel(page, QString(), caption);
    // The handlers live longer than this call, so they hold the field's pointer by value instead
    // of the reference parameter.
    TEditEs* e = edit;
    connect(button, &QToolButton::clicked, this, [this, e] { DateBtnClick(e); });
    e->OnDblClickEs = [this, e](QObject*) { DateBtnClick(e); };
    e->OnKeyDown = [this, e](QObject*, int& key, TShiftState shift) {
      // Down opens the calendar unless Ctrl or Shift is held; Alt is not tested, so Alt+Down opens
      // it too. Setting key to 0 marks the key as used.
      if (key == Qt::Key_Down && !(shift & (ssCtrl | ssShift))) {
        key = 0;
        DateBtnClick(e);
      }
    };
  };
  dateRow(DateEdit1, DateBtn1, DateLabel1, QStringLiteral("Date"), QStringLiteral("から"));
  dateRow(DateEdit2, DateBtn2, DateLabel2, QStringLiteral("Date"), QStringLiteral("まで"));
  dateRow(SDateEdit1, SDateBtn1, SDateLabel1, QStringLiteral("SDate"), QStringLiteral("から"));
  dateRow(SDateEdit2, SDateBtn2, SDateLabel2, QStringLiteral("SDate"), QStringLiteral("まで"));
  // dateRow gives both fields of a pair the same name, "DateEdit" or "SDateEdit", so the numbered
  // names are set here.
  DateEdit1->setObjectName(QStringLiteral("DateEdit1"));
  DateEdit2->setObjectName(QStringLiteral("DateEdit2"));
  SDateEdit1->setObjectName(QStringLiteral("SDateEdit1"));
  SDateEdit2->setObjectName(QStringLiteral("SDateEdit2"));
  DateBtn1->setObjectName(QStringLiteral("DateBtn1"));
  DateBtn2->setObjectName(QStringLiteral("DateBtn2"));
  DateLabel1->setObjectName(QStringLiteral("DateLabel1"));
  DateLabel2->setObjectName(QStringLiteral("DateLabel2"));

  AccTitleLabel = MakeLabel(page, QStringLiteral("AccTitleLabel"), QString());
  AccFrame = new TShutGridFrame(page);
  AccFrame->setObjectName(QStringLiteral("AccFrame"));
  CatTitleLabel = MakeLabel(page, QStringLiteral("CatTitleLabel"), QString());
  CatFrame = new TShutGridFrame(page);
  CatFrame->setObjectName(QStringLiteral("CatFrame"));
  GroupTitleLabel = MakeLabel(page, QStringLiteral("GroupTitleLabel"), QString());
  GroupFrame = new TShutGridFrame(page);
  GroupFrame->setObjectName(QStringLiteral("GroupFrame"));
  for (QLabel* l : {AccTitleLabel, CatTitleLabel, GroupTitleLabel}) l->setWordWrap(true);
  CatLevelGroup = new TRadioGroupEs(page);
  CatLevelGroup->setObjectName(QStringLiteral("CatLevelGroup"));
  CatLevelGroup->SetItems({QStringLiteral("１階層"), QStringLiteral("２階層"), QStringLiteral("３階層"), QStringLiteral("全階層")});
  CatLevelGroup->SetColumns(2);
  CatLevelGroup->SetCaption(QStringLiteral(" "));  // the choices alone, in an unbroken frame
  // Index 3 is the last of the four choices, all levels. It is set before OnClick is assigned, so
  // CatLevelGroupClick does not run while the page is still being built.
  CatLevelGroup->SetItemIndex(3);
  CatLevelGroup->OnClick = [this](QObject*) { CatLevelGroupClick(); };

  // Makes an empty group with its title; the choices are not filled in here. Of the three groups
  // only Order1 gets a click handler.
  const auto order = [page](TRadioGroupEs*& group, QLabel*& title, const QString& name) {
    title = MakeLabel(page, name + QStringLiteral("TitleLabel"), QString());
    title->setWordWrap(true);
    group = new TRadioGroupEs(page);
    group->setObjectName(name + QStringLiteral("Group"));
    group->SetCaption(QStringLiteral(" "));
  };
  order(Order1Group, Order1TitleLabel, QStringLiteral("Order1"));
  order(Order2Group, Order2TitleLabel, QStringLiteral("Order2"));
  order(Order3Group, Order3TitleLabel, QStringLiteral("Order3"));
  Order1Group->OnClick = [this](QObject*) { Order1GroupClick(); };
  Order3Label1 = MakeLabel(page, QStringLiteral("Order3Label1"), WithBreaks(QStringLiteral(
                                                                    "設定したレポート期間の最初の日の直近の価格\rと最終日の直近の価格を用いる")));
  Order3Label2 = MakeLabel(page, QStringLiteral("Order3Label2"),
                           WithBreaks(QStringLiteral("設定したレポート期間の最終日の直近の価格を\r用いる")));
  for (QLabel* l : {Order3Label1, Order3Label2}) {
    QFont f = l->font();
    f.setPixelSize(11);
    l->setFont(f);
    // Inside the group, under its choice and indented past the button's mark.
    l->setParent(Order3Group);
    l->setContentsMargins(kOrder3TextIndent, 0, 0, 4);
  }
  MsgLabel = MakeLabel(page, QStringLiteral("MsgLabel"), QString());
  MsgLabel->setWordWrap(true);
  ArrowImage = MakeLabel(page, QStringLiteral("ArrowImage"), QString());
  ArrowImage->setPixmap(QPixmap::fromImage(nk::PrnMenuPicture(QStringLiteral("Arrow_Down.Bmp"))));
  // Panel1 starts at the window's top left corner and would cover the list page. A child that is
  // not hidden explicitly is shown together with its dialog.
  Panel1->hide();
}

void TPrnMenuForm::BuildButtons() {
  HelpBtn = MakeButton(this, QStringLiteral("HelpBtn"), QStringLiteral("ヘルプ"), 16);
  // Buttons are 88 wide and stand 96 apart, which leaves gaps of 8. Cancel ends 16 from the right
  // edge, matching Help's 16 at the left.
  PrevBtn = MakeButton(this, QStringLiteral("PrevBtn"), QStringLiteral("戻る"), nk::kPrnMenuWidth - 3 * 96 - 8);
  NextBtn = MakeButton(this, QStringLiteral("NextBtn"), QStringLiteral("次へ"), nk::kPrnMenuWidth - 2 * 96 - 8);
  CancelBtn = MakeButton(this, QStringLiteral("CancelBtn"), QStringLiteral("キャンセル"), nk::kPrnMenuWidth - 96 - 8);
  PrevBtn->hide();
  connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpBtnClick(); });
  connect(PrevBtn, &QPushButton::clicked, this, [this] { PrevBtnClick(); });
  connect(NextBtn, &QPushButton::clicked, this, [this] { NextBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// --- List page ----------------------------------------------------------------------------

QString TPrnMenuForm::Entry(int row) const {
  // item gives null for a row outside the list, including -1 for no current row, so callers test
  // for an empty text.
  const QListWidgetItem* item = MenuListBox->item(row);
  return item != nullptr ? item->text() : QString();
}

void TPrnMenuForm::FillList() {
  // Rebuilding the list must not run MenuListBoxClick, which would replace the ReportName that
  // showEvent still has to look for.
  const QSignalBlocker block(MenuListBox);
  MenuListBox->clear();
  GraphMode = ReportTypeTab->currentIndex() == 1;
  QStringList entries = GraphMode ? nk::PrnGraphEntries() : nk::PrnReportEntries();
  if (!GraphMode) {
    // The report list ends with an entry for the view now on screen, when that view has one; the
    // graph list never gets it.
    const QString view = nk::PrnViewEntry(FrameType, ViewType, BudgetMode != 0);
    if (!view.isEmpty()) entries << view;
  }
  MenuListBox->addItems(entries);
}

void TPrnMenuForm::ReportTypeTabChange() {
  FillList();
  // ExecutePrnMenu calls this before the dialog is shown. Then only the list is filled, and the
  // choice of row is left to showEvent.
  if (!FShowing) return;
  MenuListBox->setCurrentRow(0);
  MenuListBoxClick();
  MenuListBox->setFocus();
  // MenuListBoxClick has just stored the first entry. Clearing it leaves nothing chosen until
  // another row is selected or Next is pressed, which reads the current row itself.
  ReportName.clear();
}

void TPrnMenuForm::MenuListBoxClick() {
  const QString entry = Entry(MenuListBox->currentRow());
  if (entry.isEmpty()) return;
  ReportName = entry;
  MenuLabel->setText(WithBreaks(nk::PrnDescription(entry)));
  MenuLabel->adjustSize();
  const int panelW = MenuPanel->width();
  const int panelH = MenuPanel->height();
  const QStringList images = GraphMode ? nk::PrnGraphImages(entry) : QStringList();
  QList<QPixmap> pictures;
  for (const QString& file : images) pictures << QPixmap::fromImage(nk::PrnMenuPicture(file));
  // The tallest sample sets the height of the picture row.
  int imagesH = 0;
  for (const QPixmap& p : pictures) imagesH = std::max(imagesH, p.height());
  // The label is centred in the panel and the graph samples stand below it; only samples too
  // tall for the room below move the label up, so that they stay inside the panel.
  int top = (panelH - MenuLabel->height()) / 2;
  // With a panel 300 high, a label of 60 and samples of 150, centring gives 120 but the samples
  // allow only 300 - 4 - 150 - 8 - 60 = 78. The label moves to 78 and the samples end at 296, 4
  // above the panel's edge.
  if (!pictures.isEmpty()) top = std::min(top, panelH - 4 - imagesH - 8 - MenuLabel->height());
  // The label's top is kept at 4 or lower down, even when the samples then run past the bottom.
  top = std::max(4, top);
  MenuLabel->move((panelW - nk::kPrnMenuLabelWidth) / 2, top);
  // The last entry may have had a different number of samples, so both labels are hidden first.
  // They stay hidden unless there are one or two pictures.
  MenuImage1->hide();
  MenuImage2->hide();
  // Samples share this bottom line, so a shorter one starts further down.
  const int imageBottom = top + MenuLabel->height() + 8 + imagesH;
  if (pictures.size() == 1) {
    MenuImage1->setPixmap(pictures[0]);
    MenuImage1->resize(pictures[0].size());
    MenuImage1->move(panelW - 16 - pictures[0].width(), imageBottom - pictures[0].height());
    MenuImage1->show();
  } else if (pictures.size() == 2) {
    // The right sample is placed first because the left one is measured from it. In a panel 300
    // wide with samples of 120 and 100, the right one stands at 180 and the left one at 180 - 4 -
    // 120 = 56.
    MenuImage2->setPixmap(pictures[1]);
    MenuImage2->resize(pictures[1].size());
    MenuImage2->move(panelW - 20 - pictures[1].width(), imageBottom - pictures[1].height());
    MenuImage1->setPixmap(pictures[0]);
    MenuImage1->resize(pictures[0].size());
    MenuImage1->move(MenuImage2->x() - 4 - pictures[0].width(), imageBottom - pictures[0].height());
    MenuImage1->show();
    MenuImage2->show();
  }
}

void TPrnMenuForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only the first showing chooses a row; a later show event must not reset the user's choice.
  if (FShowing) return;
  FShowing = true;
  // A copy, because selecting a row writes ReportName.
  const QString wanted = ReportName;
  for (int i = 0; i < MenuListBox->count(); ++i) {
    if (Entry(i) != wanted || wanted.isEmpty()) continue;
    // The step to the next page is queued, so it runs once the dialog is up and its event loop can
    // handle a message or a done.
    MenuListBox->setCurrentRow(i);
    MenuListBoxClick();
    // A menu command opens straight on its page (or its refusal, or ends with 4).
    QMetaObject::invokeMethod(this, [this] { NextBtnClick(); }, Qt::QueuedConnection);
    return;
  }
  // Reached when ReportName was empty or is not in this list. MenuListBoxClick then stores the
  // first entry as ReportName.
  MenuListBox->setCurrentRow(0);
  MenuListBoxClick();
  ShowListPage();
}

bool TPrnMenuForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == MenuListBox && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Return and the keypad's Enter act as Next. Returning true keeps the list and the dialog from
    // handling the same key again; without a current row the key takes its usual way.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && MenuListBox->currentRow() >= 0) {
      NextBtnClick();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// isVisible is also false while the dialog itself is not shown, so the answer holds only for an
// open dialog.
bool TPrnMenuForm::OptionPageShown() const { return Panel1->isVisible(); }

void TPrnMenuForm::ShowListPage() {
  Panel1->hide();
  ReportTypeTab->show();
  Panel0->show();
  PrevBtn->hide();
  // NextBtn serves both pages, so its caption is set whenever the list page comes up.
  NextBtn->setText(QStringLiteral("次へ"));
  MenuListBox->setFocus();
}

void TPrnMenuForm::NextBtnClick() {
  if (OptionPageShown()) {
    RunReport();
    return;
  }
  // The row is read rather than ReportName, which a change of tab leaves empty.
  const QString entry = Entry(MenuListBox->currentRow());
  if (entry.isEmpty()) return;
  ReportName = entry;
  // The refusal is asked before the view entry is tested, so a refused view does not end the
  // dialog with 4. After the message the dialog stays open.
  const QString refusal = nk::PrnRefusal(entry, false);
  if (!refusal.isEmpty()) {
    ShowInfoMessage(refusal, ProgramTitle);
    return;
  }
  if (nk::IsPrnViewEntry(entry)) {
    done(4);
    return;
  }
  ShowOptionPage();
}

void TPrnMenuForm::PrevBtnClick() {
  ShowListPage();
  // Returns to the entry whose options were shown. The click handler is called as well, since
  // setCurrentRow emits nothing when the row is already current.
  for (int i = 0; i < MenuListBox->count(); ++i)
    if (Entry(i) == ReportName) MenuListBox->setCurrentRow(i);
  MenuListBoxClick();
}

void TPrnMenuForm::HelpBtnClick() {
  ExecuteHelpDisp(GraphMode ? QStringLiteral("h54") : QStringLiteral("h36"), this);
}

int ExecutePrnMenu() {
  GraphMode = nk::IsPrnGraphEntry(ReportName);
  const QString refusal = nk::PrnRefusal(ReportName, true);
  // A refusal counts only when a report was asked for by name. Then the dialog is not built at all
  // and the result is 0, not mrCancel.
  if (!ReportName.isEmpty() && !refusal.isEmpty()) {
    ShowInfoMessage(refusal, ProgramTitle);
    return 0;
  }
  int result = 0;
  {
    // The inner block destroys the form before the pending events are processed below.
    TPrnMenuForm form(MainForm);
    {
      // Setting index 0 would emit nothing because it is already current, while index 1 would fill
      // the list at once. With the signal blocked, the direct call below fills it exactly once in
      // both cases.
      const QSignalBlocker block(form.ReportTypeTab);
      form.ReportTypeTab->setCurrentIndex(GraphMode ? 1 : 0);
    }
    form.ReportTypeTabChange();
    result = form.exec();
  }
  // Waiting events, such as repainting what the dialog covered, are handled before the caller goes
  // on.
  QApplication::processEvents();
  return result;
}
