/*
 * Measures a header caption and the edit field laid over it, so that an empty caption still has an
 * extent.
 */
#include "print/EditLabel.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>

#include <algorithm>

#include "platform/Fonts.h"
#include "store/FuncsScreen.h"

TEditLabelEs::TEditLabelEs(QWidget* parent) : TBtnLabelEs(parent) {}

TSize TEditLabelEs::CaptionExtent() const {
  TSize size;
  // The blank supplies the height of a line; its width then gives way to DefaultWidth.
  const QString text = Caption().isEmpty() ? QStringLiteral(" ") : Caption();
  MeasureText(font().family(), nk::PointSizeOf(font()), nk::StyleOf(font()), size.cx, size.cy, text);
  if (Caption().isEmpty()) size.cx = DefaultWidth;
  return size;
}

int InPlaceEditorWidth(const QLineEdit& Editor, const QString& Text, int MinWidth) {
  const int frame = Editor.hasFrame() ? Editor.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &Editor) : 0;
  const QMargins margins = Editor.textMargins();
  // The line edit keeps 2 pixels inside its frame on each side, and the caret one more.
  constexpr int kInner = 2 * 2 + 1;
  // With a frame of 2, no margins and 100 pixels of text: 100 + 4 + 5 = 109.
  const int need = QFontMetrics(Editor.font()).horizontalAdvance(Text) + 2 * frame + margins.left() + margins.right() + kInner;
  return std::max(MinWidth, need);
}
