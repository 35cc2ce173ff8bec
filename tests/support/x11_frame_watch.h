// Where a window manager shows a client's frame, read from the X events of
// the root window rather than by asking now and then: a frame first mapped
// in one place and moved a moment later is seen, however short the moment.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct xcb_connection_t;

namespace manovo2::testing_support {

struct FramePlace {
  int x = 0;
  int y = 0;
  bool operator==(const FramePlace&) const = default;
};

class X11FrameWatch {
 public:
  // Watches the root window of `display` from now on; nullptr (with `why`)
  // when the display cannot be opened. Open it before the client starts.
  static std::unique_ptr<X11FrameWatch> Open(const std::string& display, std::string& why);
  ~X11FrameWatch();
  X11FrameWatch(const X11FrameWatch&) = delete;
  X11FrameWatch& operator=(const X11FrameWatch&) = delete;

  // Every place the outer corner of the frame around `client` (an X window
  // id) has stood while the frame was mapped, in order and without repeats:
  // the first is where the user first saw it. Empty until it is mapped.
  std::vector<FramePlace> PlacesOf(std::uint32_t client);

 private:
  struct Frame {
    std::uint32_t client = 0;
    FramePlace place;
    bool mapped = false;
    std::vector<FramePlace> shown;
  };

  explicit X11FrameWatch(xcb_connection_t* connection) : connection_(connection) {}
  void ReadEvents();
  void Record(Frame& frame);

  xcb_connection_t* connection_;
  std::map<std::uint32_t, Frame> frames_;  // by frame window
};

// "0x1a00007" as xprop and xwininfo print it; 0 when it is none.
std::uint32_t WindowIdFromText(const std::string& text);

// Places as "301,201 302,201" for failure messages.
std::string PlacesText(const std::vector<FramePlace>& places);

}  // namespace manovo2::testing_support
