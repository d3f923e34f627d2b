#pragma once
// The pictures of the speed-bar controls. A glyph file holds two images side by side, the normal
// one and the one for a disabled button. The files are looked for in ResourcePath under their
// names; the program ships none of them, so each picture is drawn here in code whenever its file
// is missing or unreadable. A missing picture never stops a window.
#include <QImage>
#include <QString>

namespace nk {

// Size of one drawn image (the normal or the disabled half).
constexpr int kGlyphSize = 24;

// The glyph file of speed-bar control k (1..12): "Btn_Account.Bmp" .. "Btn_Agurippa.Bmp";
// "Mark_FontSize.Bmp" for the font-size combo (7).
QString SpeedBarGlyphFile(int k);
// The two-image glyph of button k (normal left, disabled right): from its file, else drawn.
QImage SpeedBarGlyph(int k);
// The normal image of control k for the layout dialog: the left half of a button glyph, the
// font-size mark whole.
QImage SpeedBarIcon(int k);
// The placeholder of an empty slot in the layout dialog ("Btn_Dummy.Bmp", else drawn).
QImage DummyIcon();

}  // namespace nk
