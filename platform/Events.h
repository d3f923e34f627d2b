#pragma once
// Event callbacks and input states shared by the program's controls. Handlers are plain
// std::function members named as the windows know them (OnClick, OnMouseDown, ...); an empty
// function means "not assigned". Sender is the control that raises the event.
//
// Key codes in key-down handlers are Qt key codes (Qt::Key_Return, Qt::Key_Delete, ...); a
// handler that sets Key to 0 swallows the key. Key-press handlers get the typed character and
// swallow it by setting it to the null character.
#include <QChar>
#include <QObject>
#include <Qt>

#include <functional>

enum TMouseButton { mbLeft, mbRight, mbMiddle };

// Shift state: a combination of these bits.
enum TShiftStateBit : unsigned {
  ssShift = 1u << 0,
  ssAlt = 1u << 1,
  ssCtrl = 1u << 2,
  ssLeft = 1u << 3,
  ssRight = 1u << 4,
  ssMiddle = 1u << 5,
  ssDouble = 1u << 6,
};
using TShiftState = unsigned;

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

using TNotifyEvent = std::function<void(QObject* Sender)>;
using TMouseEvent = std::function<void(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(QObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(QObject* Sender, int& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(QObject* Sender, QChar& Key)>;
// Handled starts False; a handler that sets it stops the control's own wheel handling.
using TMouseWheelUpDownEvent = std::function<void(QObject* Sender, TShiftState Shift, int X, int Y, bool& Handled)>;

namespace nk {

// The shift state of keyboard modifiers and held mouse buttons.
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton);
// The button of a mouse event (anything other than right and middle counts as left).
TMouseButton MouseButtonOf(Qt::MouseButton button);

}  // namespace nk
