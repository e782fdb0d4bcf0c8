#include "app/frame_extents.h"

#include <QGuiApplication>
#include <QWidget>

#if PAIRSTAT_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

namespace {

template <typename Reply>
using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
ReplyPointer<Reply> Owned(Reply* reply) {
  return ReplyPointer<Reply>(reply, &std::free);
}

xcb_intern_atom_cookie_t InternAtom(xcb_connection_t* connection, const char* name) {
  return xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
}

xcb_atom_t AtomOf(xcb_connection_t* connection, xcb_intern_atom_cookie_t cookie) {
  const auto reply = Owned(xcb_intern_atom_reply(connection, cookie, nullptr));
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

bool RootSupports(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t supported, xcb_atom_t feature) {
  const auto reply = Owned(xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr));
  if (!reply || reply->format != 32) return false;
  const auto* first = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
  const auto* last = first + xcb_get_property_value_length(reply.get()) / 4;
  return std::find(first, last, feature) != last;
}

// left, right, top, bottom, once the window manager has set them.
std::optional<QMargins> FrameExtents(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t extents) {
  const auto reply = Owned(xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr));
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16) return std::nullopt;
  const auto* value = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  return QMargins(static_cast<int>(value[0]), static_cast<int>(value[2]), static_cast<int>(value[1]),
                  static_cast<int>(value[3]));
}

}  // namespace

std::optional<QMargins> RequestFrameExtents(QWidget& window) {
  // Other platforms may offer the interface too (offscreen, for GLX).
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || QGuiApplication::platformName() != QLatin1String("xcb")) return std::nullopt;
  xcb_connection_t* connection = x11->connection();
  if (connection == nullptr) return std::nullopt;
  const auto id = static_cast<xcb_window_t>(window.winId());
  // All four questions go out together: one round trip, not four.
  const xcb_query_tree_cookie_t treeCookie = xcb_query_tree(connection, id);
  const xcb_intern_atom_cookie_t supportedCookie = InternAtom(connection, "_NET_SUPPORTED");
  const xcb_intern_atom_cookie_t requestCookie = InternAtom(connection, "_NET_REQUEST_FRAME_EXTENTS");
  const xcb_intern_atom_cookie_t extentsCookie = InternAtom(connection, "_NET_FRAME_EXTENTS");
  const auto tree = Owned(xcb_query_tree_reply(connection, treeCookie, nullptr));
  const xcb_atom_t supported = AtomOf(connection, supportedCookie);
  const xcb_atom_t request = AtomOf(connection, requestCookie);
  const xcb_atom_t extents = AtomOf(connection, extentsCookie);
  if (!tree || request == XCB_ATOM_NONE || !RootSupports(connection, tree->root, supported, request))
    return std::nullopt;

  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = id;
  message.type = request;
  xcb_send_event(connection, 0, tree->root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(connection);
  // The window manager answers by setting the property; Qt's connection
  // reads the events, so the property is polled, for a fifth of a second
  // at most.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
  const qreal ratio = window.devicePixelRatioF();
  const auto logical = [ratio](int pixels) { return static_cast<int>(std::ceil(pixels / ratio)); };
  do {
    if (const auto m = FrameExtents(connection, id, extents))
      return QMargins(logical(m->left()), logical(m->top()), logical(m->right()), logical(m->bottom()));
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  } while (std::chrono::steady_clock::now() < deadline);
  return std::nullopt;
}

#else

std::optional<QMargins> RequestFrameExtents(QWidget&) { return std::nullopt; }

#endif
