#pragma once
// A text field never holds half a character: a character outside the basic plane takes two
// UTF-16 units, and a cut at the field's length limit (typing, a paste, an input method's text, a
// text the window sets) would keep its first half. The field drops the whole character instead.
#include <QString>

class QLineEdit;

namespace nk {

// The text without units that stand alone (half of a pair); pos moves with the text.
QString WithoutHalfCharacters(const QString& text, int& pos);

// Keeps the field's text free of half characters from now on: text typed, composed, pasted or
// dropped is cut to the field's room on a whole character before it goes in (so Ctrl+Z takes it
// back), and a validator the field runs after every change mends a text the window sets.
void KeepWholeCharacters(QLineEdit* edit);

// The validator alone, for a field that cuts its incoming text itself (the edit control).
void CheckWholeCharacters(QLineEdit* edit);

}  // namespace nk
