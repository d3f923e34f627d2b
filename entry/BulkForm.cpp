/*
 * Builds a fixed-size window whose two pages take the same rectangle, and switches between them by
 * hiding one set of widgets and showing the other. A derived dialog supplies NextBtnClick,
 * OKBtnClick and FirstField; the button handlers here call the first two only when the matching
 * page is up and no work is running. WriteRegisterLines works apart from the window and stores
 * lines that already stand in the register grid.
 */
#include "entry/BulkForm.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "controls/EditEs.h"
#include "controls/FieldButtons.h"
#include "controls/HelpDisp.h"
#include "controls/PopList.h"
#include "controls/ProgBar.h"
#include "data/Journal.h"
#include "platform/EnterKey.h"
#include "store/Data.h"
#include "platform/Color.h"
#include "store/Funcs.h"
#include "store/TypeDef.h"

namespace {

constexpr int kTitleHeight = 44;
constexpr int kButtonRowHeight = 44;
constexpr int kButtonWidth = 84;

}  // namespace

TBulkForm::TBulkForm(QWidget* AOwner, const QString& Title, const QString& HelpTopic, int Width, int Height)
    : QDialog(AOwner), FHelpTopic(HelpTopic) {
  setWindowTitle(ProgramTitle);
  setFixedSize(Width, Height);
  setAttribute(Qt::WA_InputMethodEnabled, false);

  auto* band = new QWidget(this);
  band->setObjectName(QStringLiteral("TitleBand"));
  band->setGeometry(0, 0, Width, kTitleHeight);
  band->setAutoFillBackground(true);
  QPalette bp = band->palette();
  bp.setColor(QPalette::Window, nk::ToQColor(nk::kBulkTitleColor));
  band->setPalette(bp);
  auto* mark = new QLabel(band);
  mark->setPixmap(nk::TitleMark());
  mark->setGeometry(8, 6, 32, 32);
  TitlePanel = new QLabel(Title, band);
  TitlePanel->setObjectName(QStringLiteral("TitlePanel"));
  TitlePanel->setGeometry(44, 6, Width - 52, 32);
  QFont tf = TitlePanel->font();
  tf.setPixelSize(15);
  tf.setBold(true);
  TitlePanel->setFont(tf);
  QPalette tp = TitlePanel->palette();
  tp.setColor(QPalette::WindowText, Qt::white);
  TitlePanel->setPalette(tp);

  // The page fills what the title band and the button row leave: with Height 400 it starts at 50,
  // is 306 high and ends at 356, where the 44-pixel button row begins.
  const QRect page(8, kTitleHeight + 6, Width - 16, Height - kTitleHeight - kButtonRowHeight - 6);
  ParmPanel = new QWidget(this);
  ParmPanel->setObjectName(QStringLiteral("ParmPanel"));
  ParmPanel->setGeometry(page);
  GridPanel = new QWidget(this);
  GridPanel->setObjectName(QStringLiteral("GridPanel"));
  GridPanel->setGeometry(page);
  Grid = new TBulkGrid(GridPanel);
  Grid->setGeometry(0, 0, page.width(), page.height());

  const int by = Height - kButtonRowHeight + 9;
  const auto button = [&](const QString& text, const char* name, int x) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(x, by, kButtonWidth, 26);
    nk::PressOnEnter(b);
    return b;
  };
  HelpBtn = button(QStringLiteral("ヘルプ"), "HelpBtn", 12);
  const int right = Width - 12 - kButtonWidth;
  OKBtn = button(QStringLiteral("OK"), "OKBtn", right);
  NextBtn = button(QStringLiteral("次へ"), "NextBtn", right);
  PrevBtn = button(QStringLiteral("戻る"), "PrevBtn", right - kButtonWidth - 8);
  CancelBtn = button(QStringLiteral("キャンセル"), "CancelBtn", right - 2 * (kButtonWidth + 8));
  connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] {
    if (!Working) reject();
  });
  connect(NextBtn, &QPushButton::clicked, this, [this] {
    if (!Working && !PreviewShown()) NextBtnClick();
  });
  connect(PrevBtn, &QPushButton::clicked, this, [this] {
    if (!Working && PreviewShown()) PrevBtnClick();
  });
  connect(OKBtn, &QPushButton::clicked, this, [this] {
    if (!Working && PreviewShown()) OKBtnClick();
  });
  // ShowParmPage sets no focus and so can run here; FirstField is pure virtual and must not be
  // called before the derived class is constructed.
  ShowParmPage();
}

bool TBulkForm::PreviewShown() const { return GridPanel->isVisibleTo(this); }

void TBulkForm::HelpBtnClick() { ExecuteHelpDisp(FHelpTopic, this); }

void TBulkForm::PrevBtnClick() {
  ShowParmPage();
  if (QWidget* f = FirstField()) f->setFocus();
}

void TBulkForm::ShowParmPage() {
  GridPanel->hide();
  PrevBtn->hide();
  OKBtn->hide();
  ParmPanel->show();
  NextBtn->show();
}

void TBulkForm::ShowPreviewPage() {
  ParmPanel->hide();
  NextBtn->hide();
  GridPanel->show();
  PrevBtn->show();
  OKBtn->show();
  // Row 0 is the title row, so the data starts at row 1; a preview opened again begins at its top
  // left, not where it was last scrolled.
  Grid->SetTopRow(1);
  Grid->SetLeftCol(0);
  OKBtn->setFocus();
}

void TBulkForm::SetWorking(bool on) {
  Working = on;
  setEnabled(!on);
}

// Leaves *btn untouched when glyph is negative, and makes no button when btn is null. A maxLen of
// 0 keeps the edit's own limit. The button stands one pixel right of the field: x 100 and w 80 put
// it at 181.
TEditEs* TBulkForm::AddEdit(QWidget* parent, int x, int y, int w, TEditType type, int maxLen, QToolButton** btn,
                            int glyph) {
  auto* e = new TEditEs(parent);
  e->setGeometry(x, y, w, 22);
  e->SetEditType(type);
  if (maxLen > 0) e->setMaxLength(maxLen);
  if (btn != nullptr && glyph >= 0) {
    const auto g = glyph == 0 ? nk::FieldGlyph::Popup : glyph == 1 ? nk::FieldGlyph::Calendar : nk::FieldGlyph::Calculator;
    *btn = nk::MakeFieldButton(parent, g);
    (*btn)->move(x + w + 1, y);
  }
  return e;
}

namespace nk {

int WriteRegisterLines(QWidget* form, TFileGrid* grid, int firstRow, int count, const QString& caption, bool budget,
                       bool progressShown) {
  int stored = 0;
  ProgBarOpen(form, caption, count, 1, false);
  for (int i = 0; i < count; ++i) {
    // A line takes two grid rows: firstRow 5 and count 3 give rows 5, 7 and 9.
    const int row = firstRow + 2 * i;
    ProgBarStep(grid->Cells(1, row), 1, false);
    ActLineModifiedFlag() = true;
    // Without a data module each line counts as refused: the result is 0, though the progress
    // window still opens, steps and closes.
    const bool ok = DataForm == nullptr ? false
                    : budget            ? DataForm->BudGridWrite(grid, row, progressShown)
                                        : DataForm->ActGridWrite(grid, row, progressShown, false);
    // Success alone is not enough: the line counts only if its first cell is not a zero text after
    // the write.
    if (ok && !IsZeroText(grid->Cells(0, row))) ++stored;
  }
  ProgBarClose();
  QApplication::processEvents();
  return stored;
}

}  // namespace nk

void TBulkForm::PickNotes(TEditEs* Edit, const QString& Key, QWidget* Next) {
  if (DataForm == nullptr) return;
  DataForm->NotesRead(NotesList, Key);
  // A text that is not in the list gives index -1, so no entry is preselected.
  ExecutePopList(Edit, NotesList, static_cast<int>(NotesList.indexOf(Edit->text())),
                 [this, Edit, Next](QObject*, int i) {
                   // The index is looked up in the member NotesList when the callback runs, so it
                   // is checked against the list as it stands then.
                   if (i < 0 || i >= NotesList.size()) return;
                   Edit->SetTextWhole(NotesList[i]);  // a picked text may be longer than typing allows
                   Next->setFocus();
                 },
                 nullptr, true);
}
