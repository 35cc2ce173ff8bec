// What the X11 tests of the folder-window closer stand on besides the
// shared test support: a raw xcb client that makes windows with exactly the
// properties a case needs.
#pragma once

#include <sys/types.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace manovo2::folder_test {

using namespace std::chrono_literals;

// One property to put on a test window.
struct RawProperty {
  enum class Kind { kBytes, kAtoms, kCardinals, kWindows };
  Kind kind;
  std::string name;
  std::string type;                    // for Bytes: "STRING", "UTF8_STRING", ...
  std::string bytes;                   // Bytes
  std::vector<std::string> atoms;      // Atoms: atom names
  std::vector<std::uint32_t> numbers;  // Cardinals, Windows
  std::uint8_t format = 32;            // Bytes are format 8 unless set

  static RawProperty Text(std::string name, std::string type, std::string bytes);
  static RawProperty AtomList(std::string name, std::vector<std::string> atoms);
  static RawProperty Cardinals(std::string name, std::vector<std::uint32_t> values);
  static RawProperty Window(std::string name, std::uint32_t window);
};

// A client with its own connection that makes windows and notes the close
// requests (WM_DELETE_WINDOW) the window manager passes to them.
class XTestClient {
 public:
  explicit XTestClient(const std::string& display);
  ~XTestClient();
  XTestClient(const XTestClient&) = delete;
  XTestClient& operator=(const XTestClient&) = delete;

  bool connected() const;
  xcb_atom_t atom(const std::string& name);
  // A 300 x 200 window that accepts WM_DELETE_WINDOW, with these properties.
  std::uint32_t createWindow(const std::vector<RawProperty>& properties, bool map);
  void destroyWindow(std::uint32_t window);
  // The windows that were asked to close, oldest first, since the start.
  const std::vector<std::uint32_t>& deleteRequests();
  void sync();
  // A property of the root window, as a window manager would set it; an
  // empty atom list removes it.
  void setRootProperty(const RawProperty& property);

 private:
  void setProperty(std::uint32_t window, const RawProperty& property);
  xcb_connection_t* xcb_;
  xcb_window_t root_ = XCB_NONE;
  std::vector<std::uint32_t> deleteRequests_;
};

}  // namespace manovo2::folder_test
