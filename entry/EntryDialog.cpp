/*
 * Builds the common pieces of the entry dialogs and converts between check marks and category or
 * account codes. The Make functions create child widgets that Qt deletes with their parent, so
 * callers keep the returned pointers but never delete them. CheckCodes turns stored codes into
 * marks before a check list is shown, and DirectlyCheckedCodes turns the marks back into codes
 * afterwards; both rely on marks running parallel to the list rows.
 */
#include "entry/EntryDialog.h"

#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "controls/CompoEsControls.h"
#include "controls/FieldButtons.h"
#include "controls/ShutGrid.h"
#include "platform/EnterKey.h"
#include "store/Common.h"
#include "store/Funcs.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"

namespace nk {
namespace {

// A file that cannot be loaded gives a null pixmap, which the caller tests in order to draw its
// own mark.
QPixmap Resource(const QString& name) {
  QImage image(ResolveFileCase(ResourcePath + name));
  return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

}  // namespace

QPixmap EntryTitleMark() { return TitleMark(24); }

QPixmap EntryArrowMark() {
  QPixmap image = Resource(QStringLiteral("Arrow_Down.Bmp"));
  if (!image.isNull()) return image;
  QPixmap mark(16, 16);
  mark.fill(Qt::transparent);
  QPainter p(&mark);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(51, 102, 153));
  const QPointF arrow[] = {{3, 5}, {13, 5}, {8, 12}};
  p.drawPolygon(arrow, 3);
  return mark;
}

QLabel* MakeEntryHeader(QWidget* dialog, const QString& caption, int width) {
  auto* header = new QLabel(caption, dialog);
  header->setObjectName(QStringLiteral("HeaderPanel"));
  header->setGeometry(0, 0, width, kEntryHeaderHeight);
  // The mark covers x 12 to 36, so an indent of 46 leaves ten pixels before the caption.
  header->setIndent(46);
  // Without this the label would not paint the white Window colour set below.
  header->setAutoFillBackground(true);
  QPalette palette = header->palette();
  palette.setColor(QPalette::Window, Qt::white);
  header->setPalette(palette);
  QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
  font.setPixelSize(15);
  font.setBold(true);
  header->setFont(font);
  auto* mark = new QLabel(header);
  mark->setPixmap(EntryTitleMark());
  // Centres the mark vertically: (40 - 24) / 2 puts it 8 pixels from the top.
  mark->setGeometry(12, (kEntryHeaderHeight - 24) / 2, 24, 24);
  mark->setAlignment(Qt::AlignCenter);
  auto* rule = new QFrame(dialog);
  rule->setFrameShape(QFrame::HLine);
  rule->setFrameShadow(QFrame::Sunken);
  rule->setGeometry(0, kEntryHeaderHeight, width, 2);
  return header;
}

QPushButton* MakeEntryButton(QWidget* parent, const QString& caption, int x, int y, const char* name) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QLatin1String(name));
  b->setGeometry(x, y, kEntryButtonWidth, kEntryButtonHeight);
  nk::PressOnEnter(b);
  return b;
}

QLabel* MakeExplanation(QWidget* parent, const QString& text, int x, int y, int w, int h) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  label->setGeometry(x, y, w, h);
  label->setMargin(6);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  label->setFrameShape(QFrame::Panel);
  label->setFrameShadow(QFrame::Sunken);
  return label;
}

QLabel* MakeRoundFramedExplanation(QWidget* parent, const QString& text, int x, int y, int w, int h) {
  auto* box = new TPaintBoxEs(parent);
  box->setObjectName(QStringLiteral("PaintBox1"));
  box->setGeometry(x, y, w, h);
  // The handler belongs to box itself, so the captured pointer cannot outlive it; the size is read
  // at each paint.
  box->OnPaint = [box](QObject*) {
    if (TCanvas* canvas = box->Canvas()) DrawRoundFrame(*canvas, clBtnFace, clGray, clWhite, box->width(), box->height());
  };
  auto* label = new QLabel(text, box);
  label->setWordWrap(true);
  // Inset by two pixels on every side so that the label does not cover the frame drawn by box.
  label->setGeometry(2, 2, w - 4, h - 4);
  label->setMargin(4);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return label;
}

QLabel* MakeArrowTitle(QWidget* parent, const QString& text, int x, int y, int w, int h) {
  const QPixmap arrow = EntryArrowMark();
  auto* image = new QLabel(parent);
  image->setObjectName(QStringLiteral("ArrowImage"));
  image->setPixmap(arrow);
  image->setGeometry(x, y + (h - arrow.height()) / 2, arrow.width(), arrow.height());
  auto* title = new QLabel(text, parent);
  title->setGeometry(x + arrow.width() + 2, y, w - arrow.width() - 2, h);
  return title;
}

TShutGridFrame* MakeCheckListFrame(QWidget* parent, QStringList* list, const QString& gridName, int col0Width, int x,
                                   int y) {
  auto* frame = new TShutGridFrame(parent);
  frame->setObjectName(gridName);
  frame->move(x, y);
  frame->Grid->SetColCount(1);
  frame->Grid->SetColWidths(0, col0Width);
  frame->GridName = gridName;
  // The frame gets the caller's own list by pointer, so the list has to outlive the frame.
  frame->List = list;
  frame->DblClickEnabled = true;
  frame->Selectable = true;
  frame->SelectShow = true;
  return frame;
}

void CheckCodes(const QStringList& list, std::vector<uint8_t>& marks, const QStringList& codes) {
  // Marks already set are kept; rows beyond the old size start unchecked.
  marks.resize(static_cast<size_t>(list.size()), 0);
  for (int i = 0; i < list.size(); ++i) {
    // The code is the eight characters after state and level: ".26A000000" gives "6A000000".
    // Skipping marked rows keeps a mark received from a group from becoming 1, which would make
    // DirectlyCheckedCodes report the row separately.
    if (!codes.contains(list[i].mid(2, 8)) || marks[static_cast<size_t>(i)] != 0) continue;
    marks[static_cast<size_t>(i)] = 1;
    PropagateCheck(list, marks, i);
  }
}

QStringList DirectlyCheckedCodes(const QStringList& list, const std::vector<uint8_t>& marks) {
  QStringList codes;
  for (int i = 0; i < list.size() && i < static_cast<int>(marks.size()); ++i)
    if (marks[static_cast<size_t>(i)] == 1) codes << list[i].mid(2, 8);
  return codes;
}

}  // namespace nk
