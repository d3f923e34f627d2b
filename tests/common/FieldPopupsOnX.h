#pragma once
// The calculator and the calendar beside a field, driven on the real X server (see XServer.h):
// opened by the field's button or by Down, with or without another field's pick list open first,
// and answered by a choice, by Esc or by a click outside. They open on the release of the button's
// click, so a press passed on from a closed list reaches the button first and its release opens
// them; the checks after them are the caller's.
#include <QPoint>
#include <QStringList>

#include <functional>

class QWidget;

namespace nktest {

enum class PopupOpen { Click, Tap, Held60ms, Down };
enum class PopupAnswer { Choose, Esc, ClickOutside };

struct FieldPopupCase {
  const char* name;
  PopupOpen open;
  bool listFirst;  // another field's pick list is open when the button is clicked
};

// The openings every field with such a button is driven by (Down only where it opens them).
extern const FieldPopupCase kFieldPopupOpenings[5];

// Where the pop-up is driven from.
struct FieldPopupPlace {
  QWidget* button = nullptr;            // the field's button
  QPoint outside;                       // an empty place of the window, on the screen
  QPoint rest;                          // where the pointer rests between the cases, on the screen
  std::function<void()> openList;       // opens another field's pick list, which stays on the screen
  std::function<QWidget*()> popup;      // the pop-up while it is open, else null
  std::function<void()> whileOpen;      // runs once the pop-up is open, every event before read
};

// Opens the pop-up as `c` says and answers it (`chooseKeys` for xdotool's "key" for a choice);
// returns once it has closed with every event read. Fails the test (an expectation) when it
// never opened or never closed.
void DriveFieldPopup(const FieldPopupPlace& place, const FieldPopupCase& c, PopupAnswer answer,
                     const QStringList& chooseKeys);

// Moves the pointer to `at` on the server and waits until the program has read the move (and so
// every event before it).
void PointerTo(QPoint at);

}  // namespace nktest

class TComboEs;

namespace nktest {

// A choice box (TComboEs) on the X server, its list opened by a click, a tap with the pointer
// resting on it or a press held 60 ms, with another field's pick list open first (`openList`) or
// none: the list opens and stays open once every event of the opening is read, and an item chosen
// with the mouse is taken once (`chosen` counts the box's choices; the caller's counter).
void ExpectChoiceBoxOpensAndTakesOneChoice(TComboEs* box, const FieldPopupCase& c, QPoint rest,
                                           const std::function<void()>& openList, const int& chosen);

}  // namespace nktest
