// Reading the stack: one property read, then every window's questions sent at once and their
// replies collected, so a check costs two round trips however many windows there are.
#include "app/platform/x11/X11Stacking.h"

#include <xcb/shape.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace ximo {

namespace {

// Reads which windows lie above a given one and whether a compositor draws the screen.
// readStackAbove finds the window in the window manager's list, which runs from bottom to top,
// sends ask() for each later entry, and only then lets answer() collect the replies. Waiting for a
// reply can make xcb read events into its own queue, so a function that has waited here ends by
// calling deliverQueuedEventsLater.
constexpr std::uint32_t fullOpacity = 0xFFFFFFFF;

// Owns one xcb reply. xcb allocates replies with malloc, hence std::free, which also accepts the
// null reply of a failed request. It must not be copied, since both copies would free the same
// memory.
template <class Reply>
struct Freed {
  Reply* reply;
  ~Freed() { std::free(reply); }
  Reply* operator->() const { return reply; }
  explicit operator bool() const { return reply != nullptr; }
};

// The questions asked about one window, sent before any reply is read.
struct Questions {
  xcb_get_window_attributes_cookie_t attributes;
  xcb_get_geometry_cookie_t geometry;
  xcb_translate_coordinates_cookie_t origin;
  xcb_get_property_cookie_t extents, state, opacity;
  // A zero sequence number marks a question that was not sent; answer() then does not wait for its
  // reply.
  xcb_shape_query_extents_cookie_t shape;
};

struct Atoms {
  xcb_atom_t extents, state, hidden, opacity;
};

// Sends the requests without waiting and returns their cookies. Translating the point (0, 0) to
// the root gives the window's place on the screen even when a window manager's frame is its
// parent. Property lengths count 32-bit units, so 4 covers the four frame sides.
Questions ask(xcb_connection_t* c, xcb_window_t root, xcb_window_t window, const Atoms& atoms,
              bool shapes) {
  return {
      .attributes = xcb_get_window_attributes(c, window),
      .geometry = xcb_get_geometry(c, window),
      .origin = xcb_translate_coordinates(c, window, root, 0, 0),
      .extents = xcb_get_property(c, 0, window, atoms.extents, XCB_ATOM_CARDINAL, 0, 4),
      .state = xcb_get_property(c, 0, window, atoms.state, XCB_ATOM_ATOM, 0, 32),
      .opacity = xcb_get_property(c, 0, window, atoms.opacity, XCB_ATOM_CARDINAL, 0, 1),
      // xcb closes a connection that sends a request of an extension the server lacks.
      .shape = shapes ? xcb_shape_query_extents(c, window) : xcb_shape_query_extents_cookie_t{},
  };
}

// Gives the property's 32-bit values, or an empty list when the request failed or the property is
// not set, which the server reports as format 0. The value length is in bytes: 16 bytes make four
// items.
std::vector<std::uint32_t> items(const Freed<xcb_get_property_reply_t>& reply) {
  if (!reply || reply->format != 32) return {};
  const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.reply));
  return {values, values + xcb_get_property_value_length(reply.reply) / 4};
}

// The window's frame and whether it hides what is below; nothing when it is not shown. Every
// reply is read, so none is left behind.
std::optional<StackedWindow> answer(xcb_connection_t* c, const Questions& q, const Atoms& atoms) {
  const Freed<xcb_get_window_attributes_reply_t> attributes{
      xcb_get_window_attributes_reply(c, q.attributes, nullptr)};
  const Freed<xcb_get_geometry_reply_t> geometry{xcb_get_geometry_reply(c, q.geometry, nullptr)};
  const Freed<xcb_translate_coordinates_reply_t> origin{
      xcb_translate_coordinates_reply(c, q.origin, nullptr)};
  const Freed<xcb_get_property_reply_t> extents{xcb_get_property_reply(c, q.extents, nullptr)};
  const Freed<xcb_get_property_reply_t> state{xcb_get_property_reply(c, q.state, nullptr)};
  const Freed<xcb_get_property_reply_t> opacity{xcb_get_property_reply(c, q.opacity, nullptr)};
  const Freed<xcb_shape_query_extents_reply_t> shape{
      q.shape.sequence ? xcb_shape_query_extents_reply(c, q.shape, nullptr) : nullptr};
  // A window can be destroyed between the reading of the list and these questions; it then counts
  // as not shown.
  if (!attributes || !geometry || !origin) return std::nullopt;
  // Viewable means that the window and all its ancestors are mapped, so a mapped window inside an
  // unmapped frame is left out too.
  if (attributes->map_state != XCB_MAP_STATE_VIEWABLE) return std::nullopt;
  const auto states = items(state);
  if (std::find(states.begin(), states.end(), atoms.hidden) != states.end()) return std::nullopt;

  QRect frame(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
  // The sides come as left, right, top, bottom. With 1, 1, 30, 1 around an 800 × 600 window at
  // (100, 100), the frame starts at (99, 70) and measures 802 × 631.
  if (const auto sides = items(extents); sides.size() == 4) {
    frame.adjust(-int(sides[0]), -int(sides[2]), int(sides[1]), int(sides[3]));
  }
  // A window without the opacity property counts as fully opaque.
  const auto alpha = items(opacity);
  const bool opaque = geometry->depth != 32 && !(shape && shape->bounding_shaped) &&
                      (alpha.empty() || alpha.front() == fullOpacity);
  return StackedWindow{frame, opaque};
}

}  // namespace

std::optional<X11Stack> readStackAbove(X11Connection& x, xcb_window_t window) {
  xcb_connection_t* c = x.get();
  const auto stack = x.property(x.root(), x.atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW);
  const auto at = std::find(stack.begin(), stack.end(), window);
  if (at == stack.end()) return std::nullopt;
  const Atoms atoms{x.atom("_NET_FRAME_EXTENTS"), x.atom("_NET_WM_STATE"),
                    x.atom("_NET_WM_STATE_HIDDEN"), x.atom("_NET_WM_WINDOW_OPACITY")};

  const auto geometry = xcb_get_geometry(c, window);
  const auto origin = xcb_translate_coordinates(c, window, x.root(), 0, 0);
  // xcb caches this answer per connection, so only the first use can wait for the server.
  const xcb_query_extension_reply_t* shapeExtension = xcb_get_extension_data(c, &xcb_shape_id);
  const bool shapes = shapeExtension && shapeExtension->present;
  std::vector<Questions> questions;
  for (auto above = at + 1; above != stack.end(); ++above) {
    questions.push_back(ask(c, x.root(), *above, atoms, shapes));
  }
  xcb_flush(c);

  const Freed<xcb_get_geometry_reply_t> size{xcb_get_geometry_reply(c, geometry, nullptr)};
  const Freed<xcb_translate_coordinates_reply_t> place{
      xcb_translate_coordinates_reply(c, origin, nullptr)};
  X11Stack result;
  result.screen = QRect(0, 0, x.screen().width_in_pixels, x.screen().height_in_pixels);
  // This is the window without its frame, unlike the entries above it. If either reply failed, the
  // rectangle stays null.
  if (size && place) result.window = QRect(place->dst_x, place->dst_y, size->width, size->height);
  for (const Questions& q : questions) {
    if (auto shown = answer(c, q, atoms)) result.above.push_back(*shown);
  }
  x.deliverQueuedEventsLater();
  return result;
}

bool compositorRuns(X11Connection& x) {
  // Each screen has its own selection: screen 0 gives "_NET_WM_CM_S0".
  const std::string selection = "_NET_WM_CM_S" + std::to_string(x.screenNumber());
  xcb_connection_t* c = x.get();
  const auto owner = xcb_get_selection_owner(c, x.atom(selection.c_str()));
  // The 8 is the length of the extension's name. Both requests are sent before either reply is
  // awaited.
  const auto xwayland = xcb_query_extension(c, 8, "XWAYLAND");
  const Freed<xcb_get_selection_owner_reply_t> ownerReply{
      xcb_get_selection_owner_reply(c, owner, nullptr)};
  const Freed<xcb_query_extension_reply_t> xwaylandReply{
      xcb_query_extension_reply(c, xwayland, nullptr)};
  x.deliverQueuedEventsLater();
  return (ownerReply && ownerReply->owner != XCB_NONE) || (xwaylandReply && xwaylandReply->present);
}

}  // namespace ximo
