#pragma once
// Small pieces the dialogs share: the title mark of their headers, the flat glyph buttons beside
// their fields, the colour of an input field by its state, and a plain label.
#include <QIcon>
#include <QPixmap>
#include <QString>

#include "platform/Color.h"

class QLabel;
class QToolButton;
class QWidget;

namespace nk {

// The glyphs of the buttons beside fields: pick list, calendar, calculator.
enum class FieldGlyph { Popup, Calendar, Calculator };

// ResourcePath + "Mark_Title.Bmp" as the installation ships it, or else the one mark drawn here
// that stands for it in every dialog: a blue disc with a white chart line, Side pixels square.
QPixmap TitleMark(int Side = 32);
// The glyph of a field button (the installation's bitmap, or one drawn here).
QIcon FieldGlyphIcon(FieldGlyph glyph);
// A flat 17 x 21 button with the glyph (the installation's bitmap, or one drawn here).
QToolButton* MakeFieldButton(QWidget* parent, FieldGlyph glyph);
// Input fields are white while the user can type into them and otherwise the locked colour
// (button face unless the window names another, as silver); the text stays black.
void SetFieldColor(QWidget* field, bool editable, TColor lockedColor = clBtnFace);
// A panel whose fields take no input while a dialog deletes what they show: disabled, but its
// captions and texts stay in the text colour (the platform greys out what a disabled panel holds).
void LockPanel(QWidget* panel, bool locked);
// A label at x, y in parent.
QLabel* MakeLabel(QWidget* parent, const QString& text, int x, int y, int w = -1, int h = 20);
// The resource image name from ResourcePath, or a null pixmap when it is missing.
QPixmap ResourceImage(const QString& name);

}  // namespace nk
