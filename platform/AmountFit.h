#pragma once
// The mark an amount shows where it does not fit its column: 17 "#" characters, in every viewer,
// register and report, on the screen and on paper, so that no figure is ever shown cut.
#include <QString>

namespace nk {

// The mark itself.
inline QString AmountOverflowText() { return QString(17, u'#'); }

// Text when it has at most Room characters, else the mark.
inline QString AmountInRoom(const QString& Text, qsizetype Room) {
  return Text.size() > Room ? AmountOverflowText() : Text;
}

}  // namespace nk
