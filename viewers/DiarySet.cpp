/*
 * Shows the diary days of a period or of a search in a one-column grid, from which a day can be
 * previewed or opened. ExecuteDiarySet makes the form and either runs a search first or lets
 * showEvent read the whole period. The rows are plain text lines in DiaryList, which the grid
 * frame reads through a pointer, so a changed list has to be followed by InitFrame or a repaint. A
 * click, a preview and a search share the frame's SelectCell and the period dates, and
 * DiaryTitleChanged keeps the rows in step with saved diaries.
 */
#include "viewers/DiarySet.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>

#include "controls/HelpDisp.h"
#include "controls/ShutGrid.h"
#include "data/Periods.h"
#include "platform/EnterKey.h"
#include "platform/ErrorText.h"
#include "platform/MessageDlg.h"
#include "store/Data.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "viewers/DataDiary.h"
#include "viewers/DiaryGlyphs.h"
#include "viewers/DiaryPreview.h"
#include "viewers/DiarySearch.h"

namespace {

constexpr int kColumnWidth = 420;
constexpr int kGridRows = 16;
constexpr int kFrameLeft = 16;
constexpr int kFrameTop = 80;
constexpr int kFormWidth = kFrameLeft * 2 + kColumnWidth + nk::kShutBarWidth + 2;

}  // namespace

namespace nk {

// Stands in for an empty list and is recognised by comparing the whole text, so the wording may
// change only here. As in the data rows, ten characters from index 2 are the date, here
// 0000/00/00.
QString DiaryPlaceholderRow() { return QStringLiteral(".20000/00/00\t（該当データはありません）"); }

QString DiaryPeriodText(TDateTime Date1, TDateTime Date2) {
  return QStringLiteral("（") + FormatDateText(Date1) + QStringLiteral(" ～ ") + FormatDateText(Date2) + QStringLiteral("）");
}

}  // namespace nk

TDiarySetForm::TDiarySetForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("DiarySetForm"));
  setWindowTitle(ProgramTitle);
  QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
  font.setPixelSize(12);
  setFont(font);
  // Starting period of the list; the search form gets both dates by reference and overwrites them
  // with its own fields.
  DiaryDate1 = SystemStartDate;
  DiaryDate2 = GetPeriodDate(duMonthly, 1, nk::Today()) - 1;

  HeaderPanel = new QLabel(QStringLiteral("日記リスト"), this);
  HeaderPanel->setGeometry(0, 0, kFormWidth, 30);
  HeaderPanel->setIndent(10);
  HeaderPanel->setFocusPolicy(Qt::ClickFocus);
  HeaderPanel->setStyleSheet(QStringLiteral("background: #ffffff; font-weight: bold; border-bottom: 1px solid #a0a0a0;"));
  ReportBtn = new QToolButton(HeaderPanel);
  ReportBtn->setObjectName(QStringLiteral("ReportBtn"));
  ReportBtn->setAutoRaise(true);
  ReportBtn->setIcon(QIcon(nk::DiaryGlyph(QStringLiteral("Btn_Report.Bmp"))));
  ReportBtn->setIconSize(QSize(20, 20));
  ReportBtn->setToolTip(QStringLiteral("レポートを作成し、印刷します"));
  ReportBtn->setGeometry(kFormWidth - 34, 2, 26, 26);
  ReportBtn->setEnabled(false);  // until days are listed
  connect(ReportBtn, &QToolButton::clicked, this, [this] { ReportBtnClick(); });

  auto* image4 = new QLabel(this);
  image4->setPixmap(nk::DiaryGlyph(QStringLiteral("Mark_Title.Bmp")));
  image4->setGeometry(kFrameLeft, 38, 16, 16);
  Label1 = new QLabel(QStringLiteral("現在、以下の日記が登録されています。"), this);
  Label1->setGeometry(kFrameLeft + 20, 38, 360, 16);
  PeriodLabel = new QLabel(this);
  PeriodLabel->setObjectName(QStringLiteral("PeriodLabel"));
  PeriodLabel->setGeometry(kFrameLeft + 20, 58, 360, 16);

  DiaryFrame = new TShutGridFrame(this);
  DiaryFrame->setObjectName(QStringLiteral("DiaryFrame"));
  DiaryFrame->move(kFrameLeft, kFrameTop);
  DiaryFrame->Grid->SetColCount(1);
  DiaryFrame->Grid->SetColWidths(0, kColumnWidth);
  DiaryFrame->GridName = QStringLiteral("Diary");
  // The frame holds the address of this member, so SetList and DiaryTitleChanged change the rows
  // in place.
  DiaryFrame->List = &DiaryList;
  DiaryFrame->TitleList = {QStringLiteral("日記一覧")};
  DiaryFrame->CellButton = true;
  DiaryFrame->DblClickEnabled = true;
  DiaryFrame->OnCellClick = [this](QObject*) { RepMenuClick(); };
  DiaryFrame->Grid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(DiaryFrame->Grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) { PopupMenu1Popup(at); });

  const int buttonsTop = kFrameTop + kGridRows * nk::kShutRowHeight + 2 + 12;
  SearchBtn = new QPushButton(QStringLiteral("検　索"), this);
  SearchBtn->setGeometry(kFrameLeft, buttonsTop, 84, 26);
  HelpBtn = new QPushButton(QStringLiteral("ヘルプ"), this);
  HelpBtn->setGeometry(kFormWidth - kFrameLeft - 2 * 84 - 6, buttonsTop, 84, 26);
  CloseBtn = new QPushButton(QStringLiteral("閉じる"), this);
  CloseBtn->setGeometry(kFormWidth - kFrameLeft - 84, buttonsTop, 84, 26);
  for (QPushButton* b : {SearchBtn, HelpBtn, CloseBtn}) nk::PressOnEnter(b);
  setFixedSize(kFormWidth, buttonsTop + 38);
  connect(SearchBtn, &QPushButton::clicked, this, [this] { SearchBtnClick(); });
  connect(HelpBtn, &QPushButton::clicked, this, [this] { ExecuteHelpDisp(QStringLiteral("h23"), this); });
  connect(CloseBtn, &QPushButton::clicked, this, [this] { done(2); });
}

TDiarySetForm::~TDiarySetForm() = default;

// Keeps DiaryList from being empty by putting in the placeholder row; the report button therefore
// goes by the rows passed in, not by DiaryList.
void TDiarySetForm::SetList(const QStringList& rows) {
  DiaryList = rows.isEmpty() ? QStringList{nk::DiaryPlaceholderRow()} : rows;
  ReportBtn->setEnabled(!rows.isEmpty());
}

void TDiarySetForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;
  // After a search ExecuteDiarySet has already filled the list and the period label, and reading
  // here would replace the hits with the whole period.
  if (!IsSearch) {
    SearchInfo = TSearchInfo{};
    SearchInfo.Date1 = DiaryDate1;
    SearchInfo.Date2 = DiaryDate2;
    SearchInfo.Value1 = Currency::FromInt(-99999999999999);
    SearchInfo.Value2 = Currency::FromInt(99999999999999);
    SearchInfo.ActCheck = -1;
    QStringList rows;
    if (DataForm) {
      try {
        DataForm->DiarySearchRead(rows, SearchInfo, false);
      } catch (const std::exception& error) {
        MessageDlg(nk::ErrorBoxText(error), mtError, mbOK);
        // A failed read drops a partly filled list, and the window still opens with the
        // placeholder row.
        rows.clear();
      }
    }
    SetList(rows);
    PeriodLabel->setText(nk::DiaryPeriodText(DiaryDate1, DiaryDate2));
  }
  InitFrame();
  SelectRow(DiaryFrame->Grid->RowCount() - 1);
}

void TDiarySetForm::InitFrame() {
  DiaryFrame->FrameInit(kGridRows);
  DiaryFrame->Grid->setFocus();
}

// Makes a grid row the current one, in SelectCell as well as in the grid, because RepMenuClick
// takes its day from SelectCell. Rows without a list line are ignored.
void TDiarySetForm::SelectRow(int row) {
  const int index = DiaryFrame->LineOfRow(row);
  if (index < 0) return;
  TDrawGrid* grid = DiaryFrame->Grid;
  DiaryFrame->SelectCell.SetCell(grid, 0, row, GetTabField(DiaryList.at(index), 1));
  // Scrolls just far enough: a row above the view becomes its top, one below becomes its last.
  // With top row 1 and 15 visible rows, row 16 gives 16 - 15 + 1 = 2 as the new top. The minimum
  // of 1 keeps the sum right when no full row fits.
  const int visible = std::max(1, grid->VisibleRowCount());
  if (row < grid->TopRow()) grid->SetTopRow(row);
  else if (row >= grid->TopRow() + visible) grid->SetTopRow(row - visible + 1);
  grid->MoveTo(0, row);
  grid->InvalidateGrid();
}

// Finds the grid row that shows a given line of DiaryList, the reverse of LineOfRow; -1 when no
// row shows it.
int TDiarySetForm::RowOfIndex(int index) const {
  for (size_t r = 0; r < DiaryFrame->IndexList.size(); ++r)
    if (DiaryFrame->IndexList[r] == index) return static_cast<int>(r);
  return -1;
}

// Opens the day in SelectCell, for a click in the grid as well as for Enter in the preview, which
// has selected its row before.
void TDiarySetForm::RepMenuClick() {
  if (!DiaryFrame->SelectCell.Grid()) return;
  const int index = DiaryFrame->LineOfRow(DiaryFrame->SelectCell.Row());
  if (index < 0) return;
  const TDateTime day = nk::DiaryRowDate(DiaryList.at(index));
  if (day == 0) return;  // the placeholder row
  HeaderPanel->setFocus();
  ExecuteDiary(this, day);
}

void TDiarySetForm::SearchBtnClick() {
  DList = DiaryList;
  // The placeholder is no diary day and must not be among the rows that a refining search starts
  // from.
  if (!DList.isEmpty() && DList.first() == nk::DiaryPlaceholderRow()) DList.clear();
  if (ExecuteDiarySearch(this, false, DList, DiaryDate1, DiaryDate2, SearchInfo) == 1) {
    SetList(DList);
    PeriodLabel->setText(nk::DiaryPeriodText(DiaryDate1, DiaryDate2));
  }
  // Runs after a cancel too, which brings the focus back to the grid.
  InitFrame();
}

// Tells the preview which data row lies under a screen point. The result is a grid row, not an
// index into DiaryList; headings, the placeholder and points outside the grid give -1.
int TDiarySetForm::DataRowAt(const QPoint& global) const {
  TDrawGrid* grid = DiaryFrame->Grid;
  const QPoint local = grid->viewport()->mapFromGlobal(global);
  if (!grid->viewport()->rect().contains(local)) return -1;
  int col = -1, row = -1;
  grid->MouseToCell(local.x(), local.y(), col, row);
  const int index = DiaryFrame->LineOfRow(row);
  if (index < 0 || DiaryList.at(index) == nk::DiaryPlaceholderRow()) return -1;
  return row;
}

// Runs one preview after another until the user opens a day or dismisses the pop-up. Each pass
// selects the row, reads its day and waits in popup.Run, whose answer picks the row of the next
// pass. Up on the first row or Down on the last shows the same day again.
void TDiarySetForm::PopupMenu1Popup(const QPoint& At) {
  TDrawGrid* grid = DiaryFrame->Grid;
  int col = -1, row = -1;
  grid->MouseToCell(At.x(), At.y(), col, row);
  if (DiaryFrame->LineOfRow(row) < 0) return;
  const int first = grid->FixedRows(), last = grid->RowCount() - 1;
  while (row >= first && row <= last) {
    SelectRow(row);
    const QString line = DiaryList.value(DiaryFrame->LineOfRow(row));
    if (line == nk::DiaryPlaceholderRow()) break;
    const TDateTime day = nk::TextToDate(GetTabField(line, 2).left(10));
    QStringList lines;
    if (DataForm) {
      try {
        // An exception from this read is swallowed, so the preview still appears with its heading
        // and whatever lines were read.
        DataForm->DiaryRead(nk::DateToText(day), &lines, 0);
      } catch (...) {
      }
    }
    lines.prepend(QStringLiteral("【") + nk::DiaryDayText(day) + QStringLiteral("】"));
    nk::DiaryPreviewPopup popup(this, lines, [this](const QPoint& g) { return DataRowAt(g); });
    const int answer = popup.Run(QCursor::pos());
    // The next pop-up opens at the cursor, so the cursor moves along with the row. When the new
    // row is out of view the cursor stays, because SelectRow then scrolls the list under it: going
    // down from the last visible row, the next one takes its place.
    const auto stillShown = [grid](int r) { return r >= grid->TopRow() && r < grid->TopRow() + grid->VisibleRowCount(); };
    if (answer == nk::paUp) {
      if (row > first) {
        --row;
        if (stillShown(row)) QCursor::setPos(QCursor::pos() - QPoint(0, grid->RowHeights(row)));
      }
    } else if (answer == nk::paDown) {
      if (row < last) {
        ++row;
        if (stillShown(row)) QCursor::setPos(QCursor::pos() + QPoint(0, grid->RowHeights(row)));
      }
    } else if (answer == nk::paEnter) {
      RepMenuClick();
      break;
    } else if (answer >= nk::kPreviewRowAnswer) {
      // The row comes back added to 10000, so 10007 continues the preview at grid row 7.
      row = answer - nk::kPreviewRowAnswer;
    } else {
      break;
    }
  }
}

void TDiarySetForm::DiaryTitleChanged(TDateTime Day, const QString& FirstLine) {
  const QString key = nk::DateToText(Day);
  // Compares the date text inside each row and rebuilds the matching ones; a day that is not
  // listed adds no row.
  for (QString& row : DiaryList)
    if (row.mid(2, 10) == key) row = nk::DiaryRowText(Day, FirstLine);
  DiaryFrame->Grid->InvalidateGrid();
}

// The kept search form belongs to this list and goes with it, so the next list starts with empty
// conditions.
void TDiarySetForm::done(int result) {
  ReleaseDiarySearch();
  QDialog::done(result);
}

int ExecuteDiarySet(bool IsSearch) {
  QWidget* owner = QApplication::activeModalWidget();
  if (!owner) owner = nk::LifecycleLinks().MainWindow;
  auto* form = new TDiarySetForm(owner);
  form->IsSearch = IsSearch;
  // Stays 0 when the first search is cancelled, since the list is then not shown at all.
  int result = 0;
  if (IsSearch) {
    form->DList.clear();
    if (ExecuteDiarySearch(form, true, form->DList, form->DiaryDate1, form->DiaryDate2, form->SearchInfo) == 1) {
      form->PeriodLabel->setText(nk::DiaryPeriodText(form->DiaryDate1, form->DiaryDate2));
      form->SetList(form->DList);
      result = form->exec();
    } else {
      // The list never ran, so its done, which otherwise releases the search form, is not reached.
      ReleaseDiarySearch();
    }
  } else {
    result = form->exec();
  }
  // Has to come before the delete, which would take diary windows that are still children of the
  // form with it.
  nk::AdoptDiaryWindows(form);
  delete form;
  QCoreApplication::processEvents();
  return result;
}
