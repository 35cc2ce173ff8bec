// The whole-process scripts' clock: the time from exec until the window
// with a given title is mapped and first seen (VisibilityNotify not fully
// obscured, or Expose), told by the X server's events, not by polling, so
// the probe costs the program it times nothing while it waits.
//   window_probe [--timeout SECONDS] [--output] TITLE COMMAND [ARGS...]
//     starts COMMAND, prints the milliseconds ("83.4"), then ends it
//     (SIGTERM, SIGKILL after a while) and waits for it.
//   window_probe [--timeout SECONDS] TITLE
//     waits until such a window is up (one already up counts), prints
//     nothing.
// The command's output goes to /dev/null unless --output sends it to the
// probe's stderr. Exit status 0 when the window came, 2 on a timeout or when
// the command ended first, 64 on bad arguments.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/xcb_reply.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kDefaultTimeoutSeconds = 60;
// How long a command may take to end after SIGTERM before SIGKILL.
constexpr std::chrono::seconds kEndWait{10};
constexpr int kExitFailed = 2;
constexpr int kExitUsage = 64;
// The events of a top-level window that tell its title, map and first sight.
constexpr std::uint32_t kWindowEvents = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE |
                                        XCB_EVENT_MASK_VISIBILITY_CHANGE | XCB_EVENT_MASK_EXPOSURE;
constexpr std::uint32_t kMaxTitleWords = 256;

struct Options {
  Clock::duration timeout{};
  bool output = false;
  std::string title;
  std::vector<char*> command;  // empty: wait only; else ends with nullptr
};

[[noreturn]] void Fail(const std::string& text, int status = kExitFailed) {
  std::fprintf(stderr, "window_probe: %s\n", text.c_str());
  std::exit(status);
}

std::optional<Options> ParseOptions(int argc, char** argv) {
  Options options;
  options.timeout = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kDefaultTimeoutSeconds));
  int i = 1;
  for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
    if (std::strcmp(argv[i], "--output") == 0) {
      options.output = true;
    } else if (std::strcmp(argv[i], "--timeout") == 0 && i + 1 < argc) {
      const double seconds = std::atof(argv[++i]);
      if (seconds <= 0) return std::nullopt;
      options.timeout = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    } else {
      return std::nullopt;
    }
  }
  if (i >= argc) return std::nullopt;
  options.title = argv[i++];
  for (; i < argc; ++i) options.command.push_back(argv[i]);
  if (!options.command.empty()) options.command.push_back(nullptr);
  return options;
}

// What is known of one top-level window (a client, or a frame around one).
struct Watched {
  bool titled = false;
  bool mapped = false;
};

class WindowWatch {
 public:
  WindowWatch(std::string title) : title_(std::move(title)) {
    xcb_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(xcb_)) Fail("cannot open the display (is DISPLAY set?)");
    root_ = xcb_setup_roots_iterator(xcb_get_setup(xcb_)).data->root;
    netWmName_ = manovo2::InternAtom(xcb_, "_NET_WM_NAME");
    utf8String_ = manovo2::InternAtom(xcb_, "UTF8_STRING");
    // Every new top-level window is announced from now on.
    const std::uint32_t rootEvents = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(xcb_, root_, XCB_CW_EVENT_MASK, &rootEvents);
    xcb_flush(xcb_);
  }
  ~WindowWatch() { xcb_disconnect(xcb_); }
  WindowWatch(const WindowWatch&) = delete;
  WindowWatch& operator=(const WindowWatch&) = delete;

  int FileDescriptor() const { return xcb_get_file_descriptor(xcb_); }
  bool Broken() const { return xcb_connection_has_error(xcb_) != 0; }
  bool Seen() const { return seen_; }

  // The windows that were there before the watch began, framed ones too.
  void WatchExistingTree(xcb_window_t parent) {
    manovo2::XcbReply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(xcb_, xcb_query_tree(xcb_, parent), nullptr));
    if (!tree) return;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    for (int i = 0; i < count && !seen_; ++i) {
      Watch(children[i]);
      WatchExistingTree(children[i]);
    }
  }
  void WatchExistingWindows() { WatchExistingTree(root_); }

  // Every event queued now; true once the window has been seen.
  bool HandlePendingEvents() {
    while (xcb_generic_event_t* event = xcb_poll_for_event(xcb_)) {
      Handle(event);
      std::free(event);
    }
    xcb_flush(xcb_);
    return seen_;
  }

 private:
  // Selected before the title and state are read, so no change between the
  // two goes unseen.
  void Watch(xcb_window_t window) {
    xcb_change_window_attributes(xcb_, window, XCB_CW_EVENT_MASK, &kWindowEvents);
    Watched& watched = windows_[window];
    watched.titled = HasTitle(window);
    manovo2::XcbReply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(xcb_, xcb_get_window_attributes(xcb_, window), nullptr));
    // Mapped and viewable before its events were selected: seen now.
    if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE) {
      watched.mapped = true;
      if (watched.titled) seen_ = true;
    }
  }

  bool HasTitle(xcb_window_t window) {
    return ReadText(window, netWmName_, utf8String_) == title_ || ReadText(window, XCB_ATOM_WM_NAME, XCB_ATOM_ANY) == title_;
  }

  std::string ReadText(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
    manovo2::XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(xcb_, xcb_get_property(xcb_, 0, window, property, type, 0, kMaxTitleWords), nullptr));
    if (!reply || reply->format != 8) return {};
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
  }

  void Handle(const xcb_generic_event_t* event) {
    switch (event->response_type & 0x7F) {
      case XCB_CREATE_NOTIFY:
        Watch(reinterpret_cast<const xcb_create_notify_event_t*>(event)->window);
        break;
      case XCB_DESTROY_NOTIFY: windows_.erase(reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window); break;
      case XCB_PROPERTY_NOTIFY: {
        const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        const auto found = windows_.find(change->window);
        if (found != windows_.end() && (change->atom == netWmName_ || change->atom == XCB_ATOM_WM_NAME))
          found->second.titled = HasTitle(change->window);
        break;
      }
      case XCB_MAP_NOTIFY: SetMapped(reinterpret_cast<const xcb_map_notify_event_t*>(event)->window, true); break;
      case XCB_UNMAP_NOTIFY: SetMapped(reinterpret_cast<const xcb_unmap_notify_event_t*>(event)->window, false); break;
      case XCB_VISIBILITY_NOTIFY: {
        const auto* visibility = reinterpret_cast<const xcb_visibility_notify_event_t*>(event);
        if (visibility->state != XCB_VISIBILITY_FULLY_OBSCURED) Sighted(visibility->window);
        break;
      }
      case XCB_EXPOSE: Sighted(reinterpret_cast<const xcb_expose_event_t*>(event)->window); break;
      default: break;  // errors for windows gone before they were watched, and the rest
    }
  }

  void SetMapped(xcb_window_t window, bool mapped) {
    const auto found = windows_.find(window);
    if (found != windows_.end()) found->second.mapped = mapped;
  }

  void Sighted(xcb_window_t window) {
    const auto found = windows_.find(window);
    if (found != windows_.end() && found->second.mapped && found->second.titled) seen_ = true;
  }

  std::string title_;
  xcb_connection_t* xcb_ = nullptr;
  xcb_window_t root_ = XCB_WINDOW_NONE;
  xcb_atom_t netWmName_ = XCB_ATOM_NONE;
  xcb_atom_t utf8String_ = XCB_ATOM_NONE;
  std::unordered_map<xcb_window_t, Watched> windows_;
  bool seen_ = false;
};

struct Child {
  pid_t pid = -1;
  int pidfd = -1;
};

Child Start(const Options& options) {
  const pid_t pid = fork();
  if (pid < 0) Fail(std::string("fork: ") + std::strerror(errno));
  if (pid == 0) {
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(options.output ? STDERR_FILENO : quiet, STDOUT_FILENO);
    if (!options.output) dup2(quiet, STDERR_FILENO);
    execvp(options.command[0], options.command.data());
    std::fprintf(stderr, "window_probe: cannot run %s: %s\n", options.command[0], std::strerror(errno));
    _exit(127);
  }
  // No glibc wrapper that C++ can link on Debian 12.
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (pidfd < 0) Fail(std::string("pidfd_open: ") + std::strerror(errno));
  return {pid, pidfd};
}

// Waits for the window, or for the command to end, at most until `deadline`.
void WaitForWindow(WindowWatch& watch, const Child* child, Clock::time_point deadline, const std::string& title) {
  while (!watch.HandlePendingEvents()) {
    if (watch.Broken()) Fail("the X connection broke");
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) Fail("no window \"" + title + "\" came within the timeout");
    pollfd waits[2] = {{watch.FileDescriptor(), POLLIN, 0}, {child ? child->pidfd : -1, POLLIN, 0}};
    poll(waits, child ? 2 : 1, static_cast<int>(left.count()));
    if (child && (waits[1].revents & POLLIN) != 0 && !watch.HandlePendingEvents()) {
      int status = 0;
      waitpid(child->pid, &status, 0);
      Fail("the command ended (status " + std::to_string(status) + ") before its window \"" + title + "\" came");
    }
  }
}

void End(const Child& child) {
  kill(child.pid, SIGTERM);
  pollfd ended{child.pidfd, POLLIN, 0};
  if (poll(&ended, 1, static_cast<int>(std::chrono::milliseconds(kEndWait).count())) <= 0) {
    std::fprintf(stderr, "window_probe: the command outlived SIGTERM by %lld s; killed\n",
                 static_cast<long long>(kEndWait.count()));
    kill(child.pid, SIGKILL);
  }
  waitpid(child.pid, nullptr, 0);
  close(child.pidfd);
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> options = ParseOptions(argc, argv);
  if (!options) Fail("usage: window_probe [--timeout SECONDS] [--output] TITLE [COMMAND [ARGS...]]", kExitUsage);
  WindowWatch watch(options->title);
  if (options->command.empty()) {
    watch.WatchExistingWindows();
    WaitForWindow(watch, nullptr, Clock::now() + options->timeout, options->title);
    return 0;
  }
  const Clock::time_point start = Clock::now();
  const Child child = Start(*options);
  WaitForWindow(watch, &child, start + options->timeout, options->title);
  const Clock::time_point seen = Clock::now();
  std::printf("%.1f\n", std::chrono::duration<double, std::milli>(seen - start).count());
  std::fflush(stdout);
  End(child);
  return 0;
}
