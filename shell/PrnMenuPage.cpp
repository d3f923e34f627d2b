// The option page of the report and graph menu: its period, check lists and options, set up for
// the chosen entry, and their reactions (level choice, check marks, option 1, calendars).
#include <QGridLayout>
#include <QFontMetrics>
#include <QLabel>
#include <QRadioButton>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

#include "controls/CompoEsCal.h"
#include "controls/CompoEsControls.h"
#include "controls/EditEs.h"
#include "controls/ShutGrid.h"
#include "data/Catalogue.h"
#include "data/CatalogueAccess.h"
#include "data/CataloguePickLists.h"
#include "data/ReportKind.h"
#include "data/ReportRequest.h"
#include "shell/MainFormCalls.h"
#include "shell/PrnMenu.h"
#include "store/Data.h"
#include "store/Funcs.h"

namespace {

constexpr int kLeft = 16;
constexpr int kRightColumn = 300;
// The right column ends at the same 16 pixel margin as the left one begins with: 600 - 300 - 16
// leaves 284.
constexpr int kRightWidth = nk::kPrnMenuWidth - kRightColumn - 16;
// The level choice: its four choices in two rows inside a frame without a caption.
constexpr int kLevelGroupHeight = 56;

// A list title too long for one line breaks after its last "を" (between the object and the
// verb), not at the character where the width runs out ("…指定してくださ" / "い。").
QString ListTitleLines(const QString& text, const QFont& font, int width) {
  // Breaks from an earlier pass are taken out first, because LayOutOptionPage hands the label's
  // own text back in and runs again whenever option 1 of a brand report changes. With no "を", or
  // with it as the first or last character, the title stays in one piece.
  QString plain = text;
  plain.remove(u'\n');
  if (QFontMetrics(font).horizontalAdvance(plain) <= width) return plain;
  const qsizetype at = plain.lastIndexOf(u'を');
  if (at <= 0 || at + 1 >= plain.size()) return plain;
  return plain.left(at + 1) + u'\n' + plain.mid(at + 1);
}
constexpr int kDateWidth = 90;
constexpr int kMonthWidth = 68;
constexpr int kYearWidth = 44;
constexpr int kPickButton = 22;
constexpr int kRowHeight = 22;

using nk::ReportKind;

// Whether the entry chosen is one of the kinds.
bool ChosenOneOf(std::initializer_list<ReportKind> kinds) {
  // With no entry chosen the optional is empty and equals none of the kinds, so the answer is
  // false.
  const std::optional<ReportKind> chosen = nk::CurrentReportKind();
  for (const ReportKind k : kinds)
    if (chosen == k) return true;
  return false;
}

bool IsBrandReport() { return ChosenOneOf({ReportKind::BrandTrades, ReportKind::BrandGains}); }
bool IsAccDetail() { return ChosenOneOf({ReportKind::AccountDetail}); }
bool IsMonthPicker() {
  return ChosenOneOf({ReportKind::BudgetActual, ReportKind::BudgetActualGraph, ReportKind::YearOverYearGraph});
}

// Level digit of the category list for the level choice.
QChar LevelDigit(int index) {
  // Index 3, which SetCategoryList starts with, gives '9'; an index outside 0 to 3 falls back to
  // '1'.
  switch (index) {
    case 0: return u'2';
    case 1: return u'3';
    case 2: return u'4';
    case 3: return u'9';
    default: return u'1';
  }
}

// The title is greyed through its palette while the label itself stays enabled; ResetOptionPage
// takes the colour back by giving the titles a fresh QPalette.
void SetGroupUsable(TRadioGroupEs* group, QLabel* title, bool on) {
  group->setEnabled(on);
  QPalette pal = title->palette();
  pal.setColor(QPalette::WindowText, on ? Qt::black : Qt::gray);
  title->setPalette(pal);
}

// The first character of a row carries its fold mark, '+' for a folded parent and '-' for an open
// one. A row in any other state counts as a leaf.
bool IsParent(const QString& row) { return nk::RowState(row) == u'+' || nk::RowState(row) == u'-'; }

}  // namespace

// The frame keeps the pointer to the rows, not a copy, so the callers pass members of the form,
// and they fill them first because SelectList takes its length from them. They also resize the
// frame beforehand, since the number of rows is fitted to its height, with three as the least.
void TPrnMenuForm::InitFrame(TShutGridFrame* frame, QStringList* rows, const QString& name, bool typeColumn) {
  frame->Grid->SetColCount(1);
  frame->Grid->SetColWidths(0, nk::kPrnListWidth - nk::kShutBarWidth - 2);
  frame->GridName = name;
  frame->List = rows;
  frame->TitleList = {QString()};
  frame->Selectable = true;
  frame->SelectShow = true;
  frame->STypeShow = typeColumn;
  frame->DblClickEnabled = true;
  frame->NonCheckShow = FPage.nonCheckShow;
  frame->SelectList.assign(static_cast<size_t>(rows->size()), 0);
  frame->FrameInit(std::max(3, nk::ShutGridFitRows(frame->height())));
}

// Checks the first row that carries each code; a code without a row is passed over.
void TPrnMenuForm::CheckCodes(TShutGridFrame* frame, const QStringList& codes) {
  for (const QString& code : codes) {
    for (qsizetype i = 0; i < frame->List->size(); ++i) {
      if (nk::RowCode(frame->List->at(i)) != code) continue;
      // A row already checked through its parent stays checked (a toggle would clear it).
      const uint8_t state = frame->SelectList[static_cast<size_t>(i)];
      // CheckMarkChange toggles, so it runs just for states 0 and 3. States 1 and 2 count as
      // checked, here and in CheckMarkChanged and CatLevelGroupClick.
      if (state == 0 || state == 3) frame->CheckMarkChange(static_cast<int>(i));
      break;
    }
  }
}

// The order matters. FPage comes first because the steps below read it, and the reset hides what
// the setters then show again. The lists precede SetOptions, whose reactions look at their rows
// and marks, and the layout comes last because it places widgets by what is hidden by then.
void TPrnMenuForm::ShowOptionPage() {
  FPage = nk::PrnPageOf(ReportName, nk::ForeignOrBrandAccountsExist(), nk::InvestmentAccountExists());
  ReportTypeTab->hide();
  Panel0->hide();
  Panel1->show();
  PrevBtn->show();
  NextBtn->setText(nk::PrnGraphMode() ? QStringLiteral("グラフ") : QStringLiteral("レポート"));
  HeaderLabel->setText(ReportName);
  ResetOptionPage();
  SetPeriodPage(FPage.periodTitle);
  SetAccountList();
  SetCategoryList();
  SetGroupList();
  SetOptions();
  LayOutOptionPage();
  PaintOptionBackground(PaintBox1);
  if (!DateEdit1->isHidden())
    DateEdit1->setFocus();
  else
    NextBtn->setFocus();
}

// The same widgets serve each entry, so whatever the previous page changed (formats, widths, label
// texts, enabled states, title colours) is put back before the setters run.
void TPrnMenuForm::ResetOptionPage() {
  for (TEditEs* e : {DateEdit1, DateEdit2, SDateEdit1, SDateEdit2}) {
    e->SetDisplayFormat(QStringLiteral("yyyy/mm/dd"));
    e->setMaxLength(10);
    e->resize(kDateWidth, kRowHeight);
  }
  for (QWidget* w : std::initializer_list<QWidget*>{DateEdit1, DateBtn1, DateLabel1, DateEdit2, DateBtn2, DateLabel2})
    w->show();
  DateLabel1->setText(QStringLiteral("から"));
  DateLabel2->setText(QStringLiteral("まで"));
  for (QWidget* w : std::initializer_list<QWidget*>{
           SDateEdit1, SDateBtn1, SDateLabel1, SDateEdit2, SDateBtn2, SDateLabel2, AccTitleLabel, AccFrame, CatTitleLabel,
           CatLevelGroup, CatFrame, GroupTitleLabel, GroupFrame, Order1TitleLabel, Order1Group, Order2TitleLabel,
           Order2Group, Order3TitleLabel, Order3Group, Order3Label1, Order3Label2, MsgLabel, ArrowImage})
    w->hide();
  for (TRadioGroupEs* g : {Order1Group, Order2Group, Order3Group}) {
    g->SetItemIndex(0);
    g->setEnabled(true);
  }
  for (QLabel* l : {Order1TitleLabel, Order2TitleLabel, Order3TitleLabel}) l->setPalette(QPalette());
  // Empty rows also tell Order1GroupClick that the page has no such list, so rows left from
  // another entry would bring its list back.
  AccRows.clear();
  CatRows.clear();
  GroupList.clear();
}

// Both main dates are filled whatever the form of the period; the switch then adjusts formats and
// visibility. Without a ViewerPeriodState service a default viewer state is used.
void TPrnMenuForm::SetPeriodPage(const QString& title) {
  DateTitleLabel->setText(title);
  const auto& source = nk::MainFormServices().ViewerPeriodState;
  const nk::PrnViewerState viewer = source ? source() : nk::PrnViewerState{};
  const nk::PrnPeriod p =
      nk::PrnPeriodFor(ReportName, nk::PrnGraphMode(), viewer, FrameType, ViewType, nk::Today(), ViewDate);
  DateEdit1->setText(p.date1);
  DateEdit2->setText(p.date2);
  SDateEdit1->clear();
  SDateEdit2->clear();
  switch (FPage.period) {
    case nk::PrnPeriodForm::TwoRanges:
      SDateEdit1->setText(p.sdate1);
      SDateEdit2->setText(p.sdate2);
      DateLabel2->setText(QStringLiteral(" と "));
      for (QWidget* w : std::initializer_list<QWidget*>{SDateEdit1, SDateBtn1, SDateLabel1, SDateEdit2, SDateBtn2, SDateLabel2})
        w->show();
      break;
    // The end date is hidden but keeps its text, which Choices still reads for the request.
    case nk::PrnPeriodForm::OneDate:
      for (QWidget* w : std::initializer_list<QWidget*>{DateLabel1, DateEdit2, DateBtn2, DateLabel2}) w->hide();
      break;
    case nk::PrnPeriodForm::Months:
      for (TEditEs* e : {DateEdit1, DateEdit2}) {
        e->SetDisplayFormat(QStringLiteral("yyyy/mm"));
        e->setMaxLength(7);
        e->resize(kMonthWidth, kRowHeight);
      }
      break;
    // Just the year is typed here, four digits wide, so both calendar buttons go and the first
    // label turns from "から" into "年度".
    case nk::PrnPeriodForm::FiscalYear:
      DateEdit1->SetDisplayFormat(QStringLiteral("yyyy"));
      DateEdit1->setMaxLength(4);
      DateEdit1->resize(kYearWidth, kRowHeight);
      DateLabel1->setText(QStringLiteral("年度"));
      for (QWidget* w : std::initializer_list<QWidget*>{DateBtn1, DateEdit2, DateBtn2, DateLabel2}) w->hide();
      break;
    case nk::PrnPeriodForm::Range:
      break;
  }
}

void TPrnMenuForm::SetAccountList() {
  if (FPage.accMode == 0) return;
  AccTitleLabel->setText(FPage.accTitle);
  MakeAccPickList(AccList, FPage.accMode, QString());
  // In modes 6 and 7 an empty list leaves title and frame hidden, as the reset left them; the
  // other modes show the frame even when it has no rows.
  if ((FPage.accMode == 6 || FPage.accMode == 7) && AccList.IsEmpty()) return;
  AccRows = AccList.Lines();
  // In mode 7 the first parent starts unfolded. The mark is changed before InitFrame so that the
  // frame is set up with it.
  if (FPage.accMode == 7 && !AccRows.isEmpty() && AccRows[0].startsWith(u'+')) AccRows[0][0] = u'-';
  AccFrame->resize(nk::kPrnListWidth, 200);
  InitFrame(AccFrame, &AccRows, QStringLiteral("AccGrid"), true);
  CheckCodes(AccFrame, nk::PrnPreCheckCodes(FPage.accChecks));
  // Marks set by CheckCodes need no reaction: Order3Group is still hidden at this point, which
  // makes CheckMarkChanged return at once, and SetOptions calls it when the options are in place.
  AccFrame->OnCheckMarkChanged = [this](QObject*, int) { CheckMarkChanged(); };
  AccTitleLabel->show();
  AccFrame->show();
}

void TPrnMenuForm::SetCategoryList() {
  if (!FPage.categories) return;
  CatTitleLabel->setText(FPage.catTitle);
  {
    // The handler is taken off while the index is set, so the change cannot start a rebuild of a
    // list that is about to be filled anyway.
    const auto onClick = std::exchange(CatLevelGroup->OnClick, nullptr);
    CatLevelGroup->SetItemIndex(3);
    CatLevelGroup->OnClick = onClick;
  }
  CatLevelGroup->setVisible(FPage.levelChoice);
  MakeCatPickList(CatList, 6, LevelDigit(CatLevelGroup->ItemIndex()));
  CatRows = CatList.Lines();
  CatFrame->resize(nk::kPrnListWidth, 200);
  InitFrame(CatFrame, &CatRows, QStringLiteral("CatGrid"), false);
  CheckCodes(CatFrame, nk::PrnPreCheckCodes(FPage.catChecks));
  CatTitleLabel->show();
  CatFrame->show();
}

void TPrnMenuForm::SetGroupList() {
  // The brand tree wins over the memo groups when a page asks for both, and it borrows the account
  // title for its heading.
  if (FPage.brandTree) {
    GroupList = nk::PrnBrandTree(ChosenOneOf({ReportKind::BrandGains}));
    GroupTitleLabel->setText(FPage.accTitle);
  } else if (FPage.groups) {
    QStringList groups;
    try {
      if (DataForm != nullptr) DataForm->GroupSetRead(groups);
    } catch (const std::exception&) {
      groups.clear();  // no group table: only "-グループなし-"
    }
    GroupList = nk::GroupChoiceRows(groups);
    GroupTitleLabel->setText(QStringLiteral("集計の対象とするグループを指定してください。"));
  } else {
    return;
  }
  if (GroupList.isEmpty()) return;
  GroupFrame->resize(nk::kPrnListWidth, 120);
  InitFrame(GroupFrame, &GroupList, QStringLiteral("GroupGrid"), false);
  GroupFrame->NonCheckShow = false;
  // Each top level row starts checked. The test for state 0 keeps a row that is already marked
  // from being toggled off.
  for (qsizetype i = 0; i < GroupList.size(); ++i)
    if (nk::RowLevel(GroupList[i]) == u'1' && GroupFrame->SelectList[static_cast<size_t>(i)] == 0)
      GroupFrame->CheckMarkChange(static_cast<int>(i));
  GroupTitleLabel->show();
  GroupFrame->show();
}

void TPrnMenuForm::SetOptions() {
  const auto setUp = [](TRadioGroupEs* group, QLabel* title, const QString& caption, const QStringList& items,
                        int index) {
    // An empty caption means the page lacks this option, and its title and group stay hidden from
    // the reset.
    if (caption.isEmpty()) return;
    title->setText(caption);
    group->SetItems(items);
    group->SetItemIndex(index);
    title->show();
    group->show();
  };
  setUp(Order1Group, Order1TitleLabel, FPage.o1Title, FPage.o1Items, FPage.o1Default);
  setUp(Order2Group, Order2TitleLabel, FPage.o2Title, FPage.o2Items, FPage.o2Default);
  if (FPage.o3) {
    setUp(Order3Group, Order3TitleLabel, nk::kO3Title, nk::kO3Items, 0);
    Order3Label1->show();
    Order3Label2->show();
  }
  MsgLabel->setText(FPage.note);
  MsgLabel->setVisible(!FPage.note.isEmpty());
  ArrowImage->setVisible(FPage.nonCheckShow);
  // Setting the default index is not relied on to run the reaction, so it is called here to bring
  // the lists or option 3 in line with option 1.
  if (IsBrandReport() || IsAccDetail()) Order1GroupClick();
  // This comes last because it may disable option 1, on which the state of option 3 depends for
  // the account detail report.
  CheckMarkChanged();
}

// Places whatever is not hidden, so it can run again after a change of visibility. It tests
// isHidden, which reports a widget's own hide, and not isVisible, which would also be false while
// a parent is off screen.
void TPrnMenuForm::LayOutOptionPage() {
  const int pageBottom = PaintBox1->height() - 8;
  DateTitleLabel->setGeometry(kLeft, 8, nk::kPrnMenuWidth - 2 * kLeft, 18);
  // Sets one line of widgets from left to right and closes the gaps of hidden ones. A 90 pixel
  // date field at 16 ends at 106, its button at 128, and the label starts at 132.
  const auto row = [](int y, std::initializer_list<QWidget*> widgets) {
    int x = kLeft;
    for (QWidget* w : widgets) {
      if (w->isHidden()) continue;
      if (auto* label = qobject_cast<QLabel*>(w)) {
        label->adjustSize();
        label->move(x + 4, y + (kRowHeight - label->height()) / 2);
        x += label->width() + 12;
      } else if (qobject_cast<QToolButton*>(w) != nullptr) {
        w->setGeometry(x, y, kPickButton, kRowHeight);
        x += kPickButton;
      } else {
        w->move(x, y);
        x += w->width();
      }
    }
  };
  row(30, {DateEdit1, DateBtn1, DateLabel1, DateEdit2, DateBtn2, DateLabel2});
  row(58, {SDateEdit1, SDateBtn1, SDateLabel1, SDateEdit2, SDateBtn2, SDateLabel2});
  // Leaves 12 pixels below the last date row: 30 + 22 + 12 = 64 with one row, 58 + 22 + 12 = 92
  // with two.
  int top = SDateEdit1->isHidden() ? 64 : 92;
  const bool levelInRightColumn = !CatLevelGroup->isHidden() && !FPage.levelAboveList;
  if (!CatLevelGroup->isHidden() && FPage.levelAboveList) {
    CatLevelGroup->setGeometry(kLeft, top, nk::kPrnListWidth, kLevelGroupHeight);
    top += kLevelGroupHeight + 6;
  }

  // Left column: the check lists, top to bottom.
  struct Block {
    QLabel* title;
    TShutGridFrame* frame;
  };
  std::vector<Block> blocks;
  const bool brandByTree = IsBrandReport() && Order1Group->ItemIndex() == 1;
  if (!AccFrame->isHidden() || (IsBrandReport() && !brandByTree && !AccRows.isEmpty()))
    blocks.push_back({AccTitleLabel, AccFrame});
  if (!CatFrame->isHidden()) blocks.push_back({CatTitleLabel, CatFrame});
  if (!GroupFrame->isHidden()) blocks.push_back({GroupTitleLabel, GroupFrame});
  const int titleHeight = 34;
  const int available = pageBottom - top - static_cast<int>(blocks.size()) * titleHeight;
  for (size_t i = 0; i < blocks.size(); ++i) {
    const Block& b = blocks[i];
    const bool shared = blocks.size() == 2;
    // Two lists share the height 3 to 2, and the second takes the remainder so that rounding loses
    // no pixel: 251 gives 150 and 101.
    const int height = !shared ? available : (i == 0 ? available * 3 / 5 : available - available * 3 / 5);
    int titleX = kLeft;
    // The arrow stands before the first title, which moves from 16 to 32 and narrows from 270 to
    // 254, so its right edge stays at 286.
    if (!ArrowImage->isHidden() && i == 0) {
      ArrowImage->move(kLeft, top + 3);
      titleX += 16;
    }
    // The title ends above the list's right edge, clear of the headings of the right column.
    b.title->setGeometry(titleX, top, nk::kPrnListWidth + kLeft - titleX, titleHeight - 2);
    b.title->setText(ListTitleLines(b.title->text(), b.title->font(), b.title->width() - 4));
    b.frame->resize(nk::kPrnListWidth, height);
    b.frame->FrameInit(nk::ShutGridFitRows(height));
    b.frame->move(kLeft, top + titleHeight);
    top += titleHeight + b.frame->height();
  }

  // Right column: the level choice, the options and the note.
  int y = SDateEdit1->isHidden() ? 64 : 92;
  if (levelInRightColumn) {
    CatLevelGroup->setGeometry(kRightColumn, y, kRightWidth, kLevelGroupHeight);
    y += kLevelGroupHeight + 8;
  }
  const auto option = [&y](QLabel* title, TRadioGroupEs* group) {
    if (group->isHidden()) return;
    title->setGeometry(kRightColumn, y, kRightWidth, 18);
    y += 20;
    // The frame takes 16 pixels and each choice 22, so three choices make a group 82 high. A
    // hidden group returned above and uses no room.
    group->setGeometry(kRightColumn, y, kRightWidth, 16 + 22 * static_cast<int>(group->Items().size()));
    y += group->height() + 8;
  };
  option(Order1TitleLabel, Order1Group);
  option(Order2TitleLabel, Order2Group);
  if (!Order3Group->isHidden()) {
    Order3TitleLabel->setGeometry(kRightColumn, y, kRightWidth, 18);
    y += 20;
    // Each choice is its button with its explanation below it, inside the group's frame (the
    // group's layout places them; its items are set afresh for every page).
    auto* grid = static_cast<QGridLayout*>(Order3Group->layout());
    QRadioButton* second = Order3Group->Buttons(1);
    // The widgets are taken out before they are added again, since the layout can run several
    // times for one page. Removing one that is not in the grid does nothing.
    for (QWidget* w : {static_cast<QWidget*>(Order3Label1), static_cast<QWidget*>(Order3Label2), static_cast<QWidget*>(second)})
      if (w != nullptr) grid->removeWidget(w);
    grid->addWidget(Order3Label1, 1, 0);
    if (second != nullptr) grid->addWidget(second, 2, 0);
    grid->addWidget(Order3Label2, 3, 0);
    Order3Group->setGeometry(kRightColumn, y, kRightWidth, Order3Group->sizeHint().height());
    y += Order3Group->height() + 8;
  }
  if (!MsgLabel->isHidden()) MsgLabel->setGeometry(kRightColumn, y, kRightWidth, 36);
}

void TPrnMenuForm::PaintOptionBackground(QWidget* box) {
  // The diary report's page shows only its period: button face instead of white.
  box->setProperty("buttonFace", ChosenOneOf({ReportKind::Diary}));
  // Setting the property does not repaint the box by itself.
  box->update();
}

// --- Reactions ----------------------------------------------------------------------------

void TPrnMenuForm::CheckMarkChanged() {
  // Option 3 matters just when a foreign account is checked, so the marks decide whether it can be
  // used, and for the account detail report whether option 1 can.
  const bool handled = ChosenOneOf({ReportKind::AccountTotals, ReportKind::AccountDetail, ReportKind::AccountTrendGraph,
                                    ReportKind::AccountShareTrendGraph});
  if (!handled || Order3Group->isHidden()) return;
  bool foreign = false;
  for (qsizetype i = 0; i < AccRows.size() && !foreign; ++i) {
    // A row without an entry in SelectList counts as unchecked, so the loop cannot read past the
    // end of the states.
    const uint8_t s = AccFrame->SelectList.size() > static_cast<size_t>(i) ? AccFrame->SelectList[static_cast<size_t>(i)] : 0;
    if (s != 1 && s != 2) continue;
    const QString code = nk::RowCode(AccRows[i]);
    if (nk::CodeKind(code) != u'A') continue;
    // Sub kind '5' settles it without looking at the account's GetAccMType; one such account is
    // enough and ends the loop.
    foreign = nk::CodeSubKind(code) == u'5' || !IsBaseMType(GetAccMType(code));
  }
  const bool detail = IsAccDetail();
  if (!foreign) {
    SetGroupUsable(Order3Group, Order3TitleLabel, false);
    if (detail) SetGroupUsable(Order1Group, Order1TitleLabel, false);
  } else if (detail) {
    SetGroupUsable(Order1Group, Order1TitleLabel, true);
    // With a foreign account checked, the detail report still needs the second choice of option 1
    // before option 3 opens.
    SetGroupUsable(Order3Group, Order3TitleLabel, Order1Group->ItemIndex() == 1);
  } else {
    SetGroupUsable(Order3Group, Order3TitleLabel, true);
  }
}

// For the brand reports option 1 swaps the account list for the brand tree; for the account detail
// report it opens or closes option 3. Other entries have no reaction.
void TPrnMenuForm::Order1GroupClick() {
  if (IsBrandReport()) {
    const bool byAccount = Order1Group->ItemIndex() == 0;
    const bool accounts = byAccount && !AccRows.isEmpty();
    const bool tree = !byAccount && !GroupList.isEmpty();
    AccTitleLabel->setVisible(accounts);
    AccFrame->setVisible(accounts);
    GroupTitleLabel->setVisible(tree);
    GroupFrame->setVisible(tree);
    // The swap changes which lists share the left column, so their places and heights are worked
    // out again.
    LayOutOptionPage();
  } else if (IsAccDetail() && !Order3Group->isHidden()) {
    SetGroupUsable(Order3Group, Order3TitleLabel, Order1Group->ItemIndex() == 1 && Order1Group->isEnabled());
  }
}

// Rebuilds the category rows for the chosen level and carries fold marks and checks over by row
// code, because row numbers shift between levels. The dialog is disabled meanwhile, so no input
// reaches a half-built list.
void TPrnMenuForm::CatLevelGroupClick() {
  if (CatFrame->isHidden()) return;
  setEnabled(false);
  const QStringList oldRows = CatRows;
  const std::vector<uint8_t> oldStates = CatFrame->SelectList;
  QHash<QString, qsizetype> oldIndex;
  for (qsizetype i = 0; i < oldRows.size(); ++i) oldIndex.insert(nk::RowCode(oldRows[i]), i);
  const QChar digit = LevelDigit(CatLevelGroup->ItemIndex());
  // These three kinds keep all levels in the list and use the choice just to fold it; for the
  // others the list itself is built for the chosen level.
  const bool allLevels =
      ChosenOneOf({ReportKind::CategoryTotals, ReportKind::BudgetActual, ReportKind::PeriodCompare});
  MakeCatPickList(CatList, 6, allLevels ? QChar(u'9') : digit);
  CatRows = CatList.Lines();
  for (QString& row : CatRows) {
    if (!IsParent(row)) continue;
    const qsizetype old = oldIndex.value(nk::RowCode(row), -1);
    // A mark is carried over if the row is a parent in both lists; a leaf has none to give or
    // take.
    if (old >= 0 && IsParent(oldRows[old])) row[0] = oldRows[old][0];
    // Choosing level '3' folds the open parents of level 3 and deeper, while those above keep
    // their mark.
    if (allLevels && nk::RowLevel(row) >= digit && row[0] == u'-') row[0] = u'+';
  }
  // The states must match the new rows in number before they are read by row index below.
  CatFrame->SelectList.assign(static_cast<size_t>(CatRows.size()), 0);
  CatFrame->FrameInit(nk::ShutGridFitRows(CatFrame->height()));
  for (qsizetype i = 0; i < CatRows.size(); ++i) {
    const qsizetype old = oldIndex.value(nk::RowCode(CatRows[i]), -1);
    if (old < 0) continue;
    const uint8_t was = oldStates.size() > static_cast<size_t>(old) ? oldStates[static_cast<size_t>(old)] : 0;
    // A row that is a parent in both lists is skipped, as the rows beneath it bring their own
    // checks. One that is a leaf in either list has to hand its check over itself.
    const bool leaf = !IsParent(CatRows[i]) || !IsParent(oldRows[old]);
    const uint8_t now = CatFrame->SelectList[static_cast<size_t>(i)];
    // The present state is tested too, because a parent handled earlier may have checked this row
    // already and a toggle would clear it.
    if (leaf && (was == 1 || was == 2) && (now == 0 || now == 3)) CatFrame->CheckMarkChange(static_cast<int>(i));
  }
  setEnabled(true);
}

void TPrnMenuForm::DateBtnClick(TEditEs* edit) {
  // The month picker serves the main dates of the three kinds in IsMonthPicker; the second range
  // gets the day calendar.
  const bool month = (edit == DateEdit1 || edit == DateEdit2) && IsMonthPicker();
  const auto selected = [edit](QObject*, TDateTime v) {
    edit->SetAsDateTime(v);
    edit->setFocus();
    edit->selectAll();
  };
  if (month) {
    TMCalEs* picker = MonthPopup;
    TMCalEs local;
    (picker != nullptr ? picker : &local)->Execute(this, edit, selected);
  } else {
    TCalEs* calendar = CalendarPopup;
    TCalEs local;
    (calendar != nullptr ? calendar : &local)->Execute(this, edit, selected);
  }
}
