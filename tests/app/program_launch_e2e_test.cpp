// Every launch ends, as the launcher sees it: a start into the tray and a
// second start map no window of their own, so each says on X11 that its
// launch is over (startup notification "remove"), else the launcher would
// show a busy cursor until its own timeout.
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/app/program_harness.h"

namespace manovo2 {
namespace {

using namespace program_test;
using testing_support::WaitFor;

// The startup-notification messages sent to the root window, put together
// from their 20-byte pieces.
class StartupMessages {
 public:
  StartupMessages() : xcb_(xcb_connect(nullptr, nullptr)) {
    if (xcb_connection_has_error(xcb_)) return;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(xcb_)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    free(xcb_request_check(xcb_, xcb_change_window_attributes_checked(xcb_, root, XCB_CW_EVENT_MASK, &mask)));
    begin_ = Atom("_NET_STARTUP_INFO_BEGIN");
    more_ = Atom("_NET_STARTUP_INFO");
  }
  ~StartupMessages() { xcb_disconnect(xcb_); }

  const std::vector<std::string>& Complete() {
    while (xcb_generic_event_t* event = xcb_poll_for_event(xcb_)) {
      if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE) Add(*reinterpret_cast<xcb_client_message_event_t*>(event));
      free(event);
    }
    return complete_;
  }

 private:
  xcb_atom_t Atom(const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(xcb_, xcb_intern_atom(xcb_, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    free(reply);
    return atom;
  }

  void Add(const xcb_client_message_event_t& message) {
    if (message.format != 8 || (message.type != begin_ && message.type != more_)) return;
    std::string& text = partial_[message.window];
    if (message.type == begin_) text.clear();
    const char* data = reinterpret_cast<const char*>(message.data.data8);
    const std::size_t length = strnlen(data, 20);
    text.append(data, length);
    if (length < 20) complete_.push_back(std::move(partial_[message.window])), partial_.erase(message.window);
  }

  xcb_connection_t* xcb_;
  xcb_atom_t begin_ = XCB_ATOM_NONE;
  xcb_atom_t more_ = XCB_ATOM_NONE;
  std::map<xcb_window_t, std::string> partial_;
  std::vector<std::string> complete_;
};

bool Contains(const std::vector<std::string>& messages, const std::string& wanted) {
  for (const std::string& message : messages) {
    if (message == wanted) return true;
  }
  return false;
}

std::string Listed(const std::vector<std::string>& messages) {
  std::string text;
  for (const std::string& message : messages) text += "[" + message + "] ";
  return text.empty() ? "none" : text;
}

struct LaunchCase {
  const char* name;
  bool firstStartsInTray;  // else the first start shows its window, launched without an id
  bool secondStart;        // the launch with the id is a second start
};
void PrintTo(const LaunchCase& c, std::ostream* out) { *out << c.name; }

class LaunchTest : public ProgramTest, public ::testing::WithParamInterface<LaunchCase> {
 protected:
  void TearDown() override {
    unsetenv("DESKTOP_STARTUP_ID");
    ProgramTest::TearDown();
  }
};

TEST_P(LaunchTest, EndsTheLaunchWithoutAWindowOfItsOwn) {
  const LaunchCase& c = GetParam();
  const std::string id = std::string("manovo2-test-") + c.name + "_TIME0";
  StartupMessages messages;
  WriteSettings(c.firstStartsInTray ? "[Setup]\r\nStayInTrayAtRun=1\r\n" : "[Setup]\r\nStayInTrayAtRun=0\r\n");
  if (!c.secondStart) setenv("DESKTOP_STARTUP_ID", id.c_str(), 1);
  Start();
  if (c.firstStartsInTray) {
    ASSERT_TRUE(WaitFor([] { return EmbeddedTrayIcon().has_value(); }, kWindowWait)) << "the icon never docked";
  } else {
    ASSERT_TRUE(WaitFor([] { return MainWindowViewable(); }, kWindowWait));
  }
  if (c.secondStart) {
    setenv("DESKTOP_STARTUP_ID", id.c_str(), 1);
    ASSERT_EQ(RunToEnd(kWindowWait), 0);
  }
  const std::string removal = "remove: ID=" + id;
  EXPECT_TRUE(WaitFor([&] { return Contains(messages.Complete(), removal); }, kWindowWait))
      << "wanted [" << removal << "], got " << Listed(messages.Complete());
}

INSTANTIATE_TEST_SUITE_P(Starts, LaunchTest,
                         ::testing::Values(LaunchCase{"StartIntoTheTray", true, false},
                                           LaunchCase{"SecondStartToAShownWindow", false, true},
                                           LaunchCase{"SecondStartToTheTray", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace manovo2
