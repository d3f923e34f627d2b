#include "platform/HeldButtons.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>

namespace nk {

namespace {

// The buttons in the state mask of an X pointer query.
Qt::MouseButtons ButtonsOfMask(uint16_t mask) {
  Qt::MouseButtons held;
  if (mask & XCB_BUTTON_MASK_1) held |= Qt::LeftButton;
  if (mask & XCB_BUTTON_MASK_2) held |= Qt::MiddleButton;
  if (mask & XCB_BUTTON_MASK_3) held |= Qt::RightButton;
  return held;
}

}  // namespace

Qt::MouseButtons HeldMouseButtons() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (connection == nullptr) return QGuiApplication::mouseButtons();
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  if (screen == nullptr) return QGuiApplication::mouseButtons();
  xcb_query_pointer_reply_t* reply =
      xcb_query_pointer_reply(connection, xcb_query_pointer(connection, screen->root), nullptr);
  if (reply == nullptr) return QGuiApplication::mouseButtons();
  const Qt::MouseButtons held = ButtonsOfMask(reply->mask);
  std::free(reply);
  return held;
}

}  // namespace nk
