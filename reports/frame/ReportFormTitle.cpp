// The title row of the report window: the column titles, the splitters that move the column
// boundaries and margins, and the in-place editing of the header labels and column titles.
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

#include "controls/CompoEsControls.h"
#include "controls/EditEs.h"
#include "print/EditLabel.h"
#include "print/PagePanels.h"
#include "print/Printer.h"
#include "reports/frame/ReportForm.h"
#include "reports/frame/ReportLayout.h"
#include "reports/frame/TypeDef.h"
#include "store/FuncsScreen.h"

namespace nk::repo {

namespace {

// Right and bottom edges are outside, so two rectangles sharing an edge never both claim a point,
// and an empty rectangle contains none.
bool Contains(const TRect& r, int x, int y) { return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom; }

}  // namespace

// ---- Column titles -----------------------------------------------------------------------------

TRect TReportForm::GetTitleRect(const QWidget* PaintBox, int Index, bool Printing, const QString& Text) const {
  // An index without a boundary on both sides gives an empty rectangle, which DrawHeader skips and
  // the mouse can't hit.
  if (Index < 0 || Index + 1 >= SplitCount) return TRect{};
  // Splitters are placed 3 pixels left of their boundary, hence the + 3. The screen reads the live
  // splitters, so titles follow a drag; printing uses the stored positions.
  const int x1 = Printing ? SplitPosition[Index] : Splitter[Index]->x() + 3;
  const int x2 = Printing ? SplitPosition[Index + 1] : Splitter[Index + 1]->x() + 3;
  // A blank title still gets a width of 40, which leaves something to point at and click for
  // editing.
  const int w = Text.isEmpty() ? 40 : TextWidthOfFont(Text, PaintBox->font());
  TRect r;
  r.Top = 3;
  r.Bottom = PaintBox->height();
  // With x1 = 100, x2 = 200 and w = 50, a right-aligned title spans 142 to 196 and a centred one
  // 123 to 177.
  if (TitleRightAligned(Index)) {
    r.Right = x2 - 4;
    r.Left = r.Right - w - 4;
  } else {
    r.Left = (x1 + x2 - w) / 2 - 2;
    r.Right = r.Left + w + 4;
  }
  // A title wider than its column is cut to the column: x1 = 100, x2 = 130, w = 50 gives 88 to 142
  // before this and 100 to 130 after.
  r.Left = std::max(r.Left, x1);
  r.Right = std::min(r.Right, x2);
  // The shift into HeaderPanel's coordinates must come after the clamp, because x1 and x2 are
  // still unshifted.
  if (Printing) {
    r.Left -= HeaderPanel->x();
    r.Right -= HeaderPanel->x();
  }
  return r;
}

// A null Control means painting on screen; otherwise it is handed to the page drawing helpers. The
// hot title and the substituted default names appear on screen only.
void TReportForm::DrawHeader(const QWidget* PaintBox, TCanvas& PCanvas, const QWidget* Control) {
  const bool screen = Control == nullptr;
  PCanvas.Brush.Color = clWhite;
  PCanvas.Brush.Style = bsSolid;
  PCanvas.FillRect(PageRectOf(0, 0, PaintBox->width(), PaintBox->height(), Control));
  PCanvas.Font.Assign(PaintBox->font());
  const int fixed = ReportLayout.TitleStart;
  const int editable = ReportLayout.TitleCount;
  const bool adjusting = SplittersShown();
  for (int i = 1; i <= ReportLayout.FieldCount; ++i) {
    PCanvas.Brush.Color = clWhite;
    QString text = GetTitleText(i);
    const bool hot = screen && i == TitleIndex && i > fixed;
    if (screen) {
      const bool isEditable = i > fixed && i <= fixed + editable;
      // In adjustment mode the titles that can't be edited show their default field names. The
      // index check keeps the lookup inside the kLayoutFields entries.
      if (!isEditable && adjusting && i - 1 < kLayoutFields) text = ReportLayout.DefFieldName[i - 1];
      if (hot) PCanvas.Brush.Color = kTitleHotColor;
    }
    // Measured after the substitution above, since the rectangle depends on the text really drawn.
    const TRect r = GetTitleRect(PaintBox, i, !screen, text);
    if (r.Left >= r.Right) continue;
    PCanvas.FillRect(PageRect(r, Control));
    PCanvas.Font.Color = i <= fixed ? kTitleFixedColor : clBlack;
    PCanvas.Brush.Style = bsClear;
    PageDrawText(PCanvas, text, TRect{r.Left + 2, r.Top, r.Right - 2, r.Bottom},
                 DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX, Control);
    PCanvas.Brush.Style = bsSolid;
    if (hot) DrawHotTitleFrame(PCanvas, PaintBox, r, Control);
  }
}

TColor TReportForm::HotTitleLightEdge(const QWidget* PaintBox) const { return nk::BackgroundColorOf(PaintBox); }

void TReportForm::DrawHotTitleFrame(TCanvas& PCanvas, const QWidget* PaintBox, const TRect& r,
                                    const QWidget* Control) const {
  // The two edge colours change places while the button is down, which makes the title look
  // pressed.
  const TColor back = HotTitleLightEdge(PaintBox);
  const TColor topLeft = TitleBtnOn ? kTitleEdgeColor : back;
  const TColor bottomRight = TitleBtnOn ? back : kTitleEdgeColor;
  PageEdgeFrame(PCanvas, topLeft, bottomRight, r, Control);
}

// ---- Adjustment mode and hot title -------------------------------------------------------------

void TReportForm::ShowSplitters(bool Show) {
  // Goes through the whole vector, not just the first SplitCount, so splitters left over from a
  // layout with more columns are hidden too.
  for (int i = 0; i < static_cast<int>(Splitter.size()); ++i) {
    const bool on = Show && i < SplitCount;
    Splitter[i]->setVisible(on);
    if (on) Splitter[i]->raise();
  }
  // Raised last so that it stays on top where splitters overlap, as they do when a column has been
  // squeezed to nothing.
  const int front = FrontSplitter();
  if (Show && front >= 0 && front < SplitCount) Splitter[front]->raise();
}

// The first splitter stands for all of them, as ShowSplitters switches them together. isHidden()
// reports the splitter's own state, even while the window itself is not on screen.
bool TReportForm::SplittersShown() const { return !Splitter.empty() && !Splitter.front()->isHidden(); }

void TReportForm::TitlePanelMouseEnter() {
  if (!LabelEdit->isHidden()) return;
  ShowSplitters(true);
  TitlePaintBox->update();
}

void TReportForm::TitlePanelMouseLeave() {
  TitleIndex = -1;
  // During a drag the splitters must stay although the pointer left the row; SplitterMouseUp hides
  // them when the drag ends.
  if (IsMouseDown) return;
  ShowSplitters(false);
  TitlePaintBox->update();
}

void TReportForm::SplitterHide() {
  if (SplittersShown() && !IsMouseDown) TitlePanelMouseLeave();
}

void TReportForm::mouseMoveEvent(QMouseEvent* event) {
  // A move that reaches the window from a child of the title row (the in-place editor) is still
  // on the row: only leaving the row ends the adjustment mode.
  const QPoint onRow = TitlePanel->mapFromGlobal(event->globalPosition().toPoint());
  if (!TitlePanel->rect().contains(onRow)) SplitterHide();
  QDialog::mouseMoveEvent(event);
}

void TReportForm::TitlePaintBoxMouseMove(int X, int Y) {
  // Covers the cases where no new enter event comes: after a drag or an edit ends with the pointer
  // still on the row, the next move brings the splitters back.
  if (LabelEdit->isHidden() && !SplittersShown()) TitlePanelMouseEnter();
  const int fixed = ReportLayout.TitleStart;
  int hot = -1;
  for (int i = fixed + 1; i <= fixed + ReportLayout.TitleCount; ++i) {
    if (TitleExcluded(i)) continue;
    if (Contains(GetTitleRect(TitlePaintBox, i, false, GetTitleText(i)), X, Y)) {
      hot = i;
      break;
    }
  }
  if (hot != TitleIndex) {
    TitleIndex = hot;
    TitlePaintBox->update();
  }
}

void TReportForm::TitlePaintBoxMouseDown() {
  if (TitleIndex > 0 && TitleIndex <= ReportLayout.FieldCount) {
    TitleBtnOn = true;
    TitlePaintBox->update();
  }
}

void TReportForm::TitlePaintBoxMouseUp(int X, int Y) {
  TitleBtnOn = false;
  TitlePaintBox->update();
  const int fixed = ReportLayout.TitleStart;
  // The hot title may have been lost since the press: leaving the row sets TitleIndex to -1, which
  // is refused here. Releasing outside the title's rectangle cancels the click as well.
  if (TitleIndex <= fixed || TitleIndex > fixed + ReportLayout.TitleCount || TitleExcluded(TitleIndex)) return;
  const QString text = GetTitleText(TitleIndex);
  const TRect r = GetTitleRect(TitlePaintBox, TitleIndex, false, text);
  if (!Contains(r, X, Y)) return;
  // A null label tells LabelEditExit that a column title is being edited, identified by the tag.
  EditingLabel = nullptr;
  StartEdit(TitlePanel, TitlePaintBox->font(), text, QRect(r.Left, r.Top, r.Width() + 2, r.Height()), TitleIndex);
}

// ---- Splitters ---------------------------------------------------------------------------------

void TReportForm::SplitterPaint(TPaintBoxEs* Sender) {
  TCanvas* c = Sender->Canvas();
  if (c == nullptr) return;
  const bool margin = Sender == Splitter.front() || (SplitCount > 0 && Sender == Splitter[SplitCount - 1]);
  c->Brush.Color = margin ? kSplitterMarginColor : InnerSplitterColor;
  c->Brush.Style = bsSolid;
  c->FillRect(TRect{0, 0, Sender->width(), Sender->height()});
}

void TReportForm::SplitterMouseDown(int Index, int GlobalX) {
  IsMouseDown = true;
  SplitDragIndex = Index;
  // Kept in global coordinates because the splitter moves under the pointer, which would distort
  // positions relative to it.
  MouseDownX = GlobalX;
  TitlePaintBox->update();
}

void TReportForm::SplitterMouseMove(int Index, int GlobalX) {
  if (IsMouseDown && Index >= 0 && Index < SplitCount) {
    // No boundary can enter the printer's unprintable edges.
    const int lo = PrinterToScreenX(PrinterEx->LeftMargin());
    const int hi = TitlePanel->width() - PrinterToScreenX(PrinterEx->RightMargin());
    DragSplitter(Index, GlobalX - MouseDownX, lo, hi);
  }
  ShowSplitters(true);
  TitlePaintBox->update();
}

// Delta is the whole distance from the stored SplitPosition, not from the last move. Nothing
// stored changes here; only the splitter widgets move until SplitterMouseUp evaluates them.
void TReportForm::DragSplitter(int Index, int Delta, int Lo, int Hi) {
  int d = Delta;
  if (SplitPosition[Index] + d < Lo) {
    d = Lo - SplitPosition[Index];
  } else if (SplitPosition[Index] + d > Hi) {
    d = Hi - SplitPosition[Index];
  }
  const int L = SplitPosition[Index] + d - 3;
  Splitter[Index]->move(L, 0);
  // Boundaries run over are pushed along and return when the drag is reversed. With positions 100,
  // 200, 300 and splitter 0 dragged by 120, splitter 1 goes along to 220; back at 50, splitter 0
  // is at 150 and splitter 1 returns to 200. The first neighbour already at home ends the loop.
  for (int j = Index + 1; j < SplitCount; ++j) {
    if (L + 3 > SplitPosition[j]) {
      Splitter[j]->move(L, 0);
    } else if (Splitter[j]->x() + 3 > SplitPosition[j]) {
      Splitter[j]->move(SplitPosition[j] - 3, 0);
    } else {
      break;
    }
  }
  for (int j = Index - 1; j >= 0; --j) {
    if (L + 3 < SplitPosition[j]) {
      Splitter[j]->move(L, 0);
    } else if (Splitter[j]->x() + 3 < SplitPosition[j]) {
      Splitter[j]->move(SplitPosition[j] - 3, 0);
    } else {
      break;
    }
  }
}

// Two pixels of the gap are not text. Lefts of 197 and 97 with 7-pixel characters give 98 / 7 =
// 14; a gap of 17 with 6-pixel characters gives 2.5, which becomes 2.
int SplitterColumnWidth(int Left, int PriorLeft, int CharWidth) {
  if (CharWidth <= 0) return 0;
  // Nearest whole character, halves to even; a column under half a character vanishes.
  const double w = std::nearbyint(static_cast<double>(Left - PriorLeft - 2) / CharWidth);
  return std::max(0, static_cast<int>(w));
}

void TReportForm::SplitterMouseUp() {
  IsMouseDown = false;
  ShowSplitters(false);
  const int index = SplitDragIndex;
  SplitDragIndex = -1;
  if (SplitCount < 2) return;
  const bool changed = SplitterDropped(index);
  TitlePaintBox->update();
  // A move too small to change any margin or character count is not kept, so the splitters go back
  // to their stored places.
  if (!changed) {
    for (int j = 0; j < SplitCount; ++j) Splitter[j]->move(SplitPosition[j] - 3, 0);
    return;
  }
  SaveLayout();
  LayoutEdited();
}

// The index is ignored: a drag can push other boundaries along, so every one in use is compared
// with its stored position.
bool TReportForm::SplitterDropped(int) {
  bool changed = false;
  const int first = Splitter.front()->x() + 3;
  if (first != SplitPosition.front()) {
    ReportLayout.LeftMargin = ScreenToMillimeters(first);
    changed = true;
  }
  const int last = Splitter[SplitCount - 1]->x() + 3;
  if (last != SplitPosition[SplitCount - 1]) {
    // The right margin is measured from the page's right edge: on a page 800 pixels wide, a last
    // boundary at 760 leaves 40 pixels to convert.
    ReportLayout.RightMargin = ScreenToMillimeters(ReportPagePanel->width() - last);
    changed = true;
  }
  const auto moved = [this](int j) { return Splitter[j]->x() + 3 != SplitPosition[j]; };
  for (int j = 1; j < SplitCount && j - 1 < kLayoutFields; ++j) {
    // Only a column whose edges moved takes a new width: the blank after the last column is
    // whatever the page leaves over, and a click on a splitter must not store it as a width.
    const int w = SplitterCharacters(Splitter[j]->x(), Splitter[j - 1]->x());
    if ((moved(j) || moved(j - 1)) && w != ReportLayout.FieldLength[j - 1]) {
      ReportLayout.FieldLength[j - 1] = w;
      changed = true;
    }
  }
  return changed;
}

// ---- In-place editing --------------------------------------------------------------------------

void TReportForm::StartEdit(QWidget* Parent, const QFont& Font, const QString& Text, const QRect& Bounds, int Tag) {
  // One editor serves labels and titles alike. It moves into the parent whose coordinates Bounds
  // uses, and since setParent() hides a widget, the show() below is needed each time.
  if (LabelEdit->parentWidget() != Parent) LabelEdit->setParent(Parent);
  LabelEdit->SetEnterKeyNextFocus(true);
  LabelEdit->setFont(Font);
  // Puts the shared editor into plain text mode with no number formatting before the text goes in.
  LabelEdit->SetEditType(etStr);
  LabelEdit->SetDecimal(0);
  LabelEdit->SetLargeDecimal(0);
  LabelEdit->SetDisplayFormat(QString());
  LabelEdit->setMaxLength(32767);
  LabelEdit->SetAsString(Text);
  LabelEdit->setGeometry(Bounds);
  FEditTag = Tag;
  // The adjustment mode of the title row stays until the mouse leaves the row.
  LabelEdit->show();
  LabelEdit->raise();
  LabelEdit->setFocus(Qt::MouseFocusReason);
  LabelEdit->selectAll();
}

void TReportForm::EditLabelMouseUp(TEditLabelEs* Sender, int X, int Y) {
  EditingLabel = Sender;
  if (X < 0 || Y < 0 || X >= Sender->width() || Y >= Sender->height()) return;
  QRect r = Sender->geometry();
  // An empty label may have hardly any width of its own, so the editor takes the default width.
  if (Sender->Caption().isEmpty()) r.setWidth(Sender->DefaultWidth);
  StartEdit(Sender->parentWidget(), Sender->font(), Sender->Caption(), QRect(r.x(), r.y(), r.width() + 2, r.height()),
            0);
}

void TReportForm::LabelEditExit() {
  // Hiding the editor before the text is applied makes any nested or repeated call return here, so
  // one edit is applied once.
  if (LabelEdit->isHidden()) return;
  LabelEdit->hide();
  const QString text = LabelEdit->AsString();
  TEditLabelEs* label = EditingLabel;
  EditingLabel = nullptr;
  if (label == ReportTitleLabel) {
    ReportTitleLabel->SetCaption(text);
    if (SetReportTitle(text)) {
      // The caption is read back from the layout, which holds the title as stored, then centred
      // again for its new width: 300 pixels in a 700-pixel header starts at 200.
      ReportTitleLabel->SetCaption(ReportLayout.ReportTitle);
      ReportTitleLabel->move((HeaderPanel->width() - ReportTitleLabel->width()) / 2, ReportTitleLabel->y());
    }
  } else if (label == PeriodLabel) {
    // Held for the open window and its prints only; never stored.
    PeriodLabel->SetCaption(text);
    FPeriodEdited = true;
    FPeriodText = text;
  } else if (label != nullptr) {
    OtherLabelEdited(label, text);
  } else if (SetFieldName(text, FEditTag, PageKeyType)) {
    // Reached with no label set, so FEditTag names the column title; the row is repainted only if
    // SetFieldName reports success.
    TitlePaintBox->update();
  }
}

// The window's buttons call this first, so that text still in the editor is applied before they
// print, preview or open the layout.
void TReportForm::EndLabelEdit() {
  if (!LabelEdit->isHidden()) LabelEditExit();
}

}  // namespace nk::repo
