/*
 * Builds a QIcon from the date-button picture, passing Left inverted and Period unchanged.
 */
#include "viewers/PeriodArrows.h"

#include <QPixmap>

#include "store/ViewerPictures.h"

namespace nk {

QIcon PeriodArrowIcon(bool Left, bool Period) { return QIcon(QPixmap::fromImage(DateButtonPicture(!Left, Period))); }

}  // namespace nk
