#pragma once
// A text field never holds half a character: a character outside the basic plane takes two
// UTF-16 units, and a cut at the field's length limit (typing, a paste, an input method's text, a
// text the window sets) would keep its first half. The field drops the whole character instead.
#include <QString>

class QLineEdit;

namespace nk {

// The text without units that stand alone (half of a pair); pos moves with the text.
QString WithoutHalfCharacters(const QString& text, int& pos);

// Keeps the field's text free of half characters from now on (through a validator the field
// runs after every change).
void KeepWholeCharacters(QLineEdit* edit);

}  // namespace nk
