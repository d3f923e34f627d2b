#pragma once
// Plays a recorded page (a picture drawn in printer pixels) on a painter of the screen.
//
// A page's text is recorded at the printer's size: a 9-point heading is a 75-pixel font at
// 600 dpi. The Japanese fonts have no bold face, and Qt's FreeType engine makes bold glyphs by
// emboldening them only below 64 pixels, so the same bold text played straight on the screen
// comes out regular (the PDF engine emboldens at any size). The screen play goes through a
// forwarding device that draws such text in a smaller font under a scale that gives back its
// size; every other drawing reaches the screen painter as it is. The printer is played the
// picture directly, so printed and PDF pages do not change.
class QPainter;
class QPicture;

// Plays Page at Painter's origin, as Painter.drawPicture(0, 0, Page) would on the screen.
void PlayPictureOnScreen(QPainter& painter, const QPicture& page);
