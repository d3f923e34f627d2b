#include "print/EditLabel.h"

#include "platform/Fonts.h"
#include "store/FuncsScreen.h"

TEditLabelEs::TEditLabelEs(QWidget* parent) : TBtnLabelEs(parent) {}

TSize TEditLabelEs::CaptionExtent() const {
  TSize size;
  const QString text = Caption().isEmpty() ? QStringLiteral(" ") : Caption();
  MeasureText(font().family(), nk::PointSizeOf(font()), nk::StyleOf(font()), size.cx, size.cy, text);
  if (Caption().isEmpty()) size.cx = DefaultWidth;
  return size;
}
