/*
 * Drives a real copy of the program from outside. The free functions learn about windows by
 * running xwininfo, xprop and xdotool and picking their text apart, so a window id is a string
 * that one tool prints and the next takes as an argument. Tray lookups walk the X window tree,
 * while main window lookups start from the window manager's client list. The fixture owns the
 * desktop, the folders and the processes: SetUp has to prepare the environment before Start forks,
 * because the child inherits it, and TearDown kills every pid still in started_.
 */
#include "tests/app/program_harness.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <thread>

namespace manovo2::program_test {

using testing_support::CommandOutput;
using testing_support::WaitFor;

std::vector<TreeWindow> WindowTree() {
  std::vector<TreeWindow> windows;
  std::istringstream tree(CommandOutput("xwininfo -root -tree"));
  for (std::string line; std::getline(tree, line);) {
    const std::size_t id = line.find("0x");
    if (id == std::string::npos) continue;
    TreeWindow window;
    // The column of the id stands for depth, since xwininfo prints a child further right than its
    // parent; EmbeddedTrayIcon relies on this.
    window.indent = static_cast<int>(id);
    window.id = line.substr(id, line.find(' ', id) - id);
    window.line = line;
    // The position relative to the parent is glued to the size and the absolute one follows a
    // space, so the last " +" finds the absolute one: "22x22+2+1  +1002+741" gives x 1002, y 741.
    const std::size_t plus = line.rfind(" +");
    if (plus != std::string::npos) std::sscanf(line.c_str() + plus, " +%d+%d", &window.x, &window.y);
    windows.push_back(window);
  }
  return windows;
}

bool IsViewable(const std::string& id) {
  return !id.empty() && CommandOutput("xwininfo -id " + id).find("IsViewable") != std::string::npos;
}

std::string MainWindowId() {
  // A managed window: the tray icon bears the same title and class, but no
  // window manager lists it.
  for (const std::string& id : ClientsOfClass("manovo2")) {
    // The quotes belong to the match, so a longer title that merely contains the name does not
    // count.
    if (CommandOutput("xprop -id " + id + " WM_NAME").find("\"Manovo2\"") != std::string::npos) return id;
  }
  return {};
}

bool MainWindowViewable() {
  const std::string id = MainWindowId();
  return !id.empty() && IsViewable(id);
}

std::optional<TreeWindow> EmbeddedTrayIcon() {
  const std::vector<TreeWindow> tree = WindowTree();
  for (std::size_t i = 0; i < tree.size(); ++i) {
    if (tree[i].line.find("(\"panel\" \"trayer\")") == std::string::npos) continue;
    // Children follow their parent in the listing, so the panel's subtree ends at the first row
    // indented no deeper. With the panel at column 5, a row at 8 is inside and the next row at 5
    // stops the search.
    for (std::size_t j = i + 1; j < tree.size() && tree[j].indent > tree[i].indent; ++j) {
      if (tree[j].line.find("(\"manovo2\"") != std::string::npos) return tree[j];
    }
  }
  return std::nullopt;
}

std::optional<TreeWindow> SettledTrayIcon(std::chrono::milliseconds timeout) {
  std::optional<TreeWindow> settled;
  WaitFor(
      [&] {
        const std::optional<TreeWindow> first = EmbeddedTrayIcon();
        if (!first || !IsViewable(first->id)) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const std::optional<TreeWindow> second = EmbeddedTrayIcon();
        if (!second || second->id != first->id || second->x != first->x || second->y != first->y) return false;
        // Set only after both looks agree, so a timeout leaves it empty. Comparing ids as well as
        // positions also rejects an icon replaced between the looks.
        settled = second;
        return true;
      },
      timeout);
  return settled;
}

bool ClickTrayIcon(int button) {
  const std::optional<TreeWindow> icon = SettledTrayIcon(std::chrono::seconds(10));
  if (!icon) return false;
  const std::string b = std::to_string(button);
  // Ten pixels in from the corner lands on the icon rather than its edge: an icon at 1002,741 is
  // clicked at 1012,751. The result of the call says that a click was sent, not that the program
  // reacted.
  CommandOutput("xdotool mousemove " + std::to_string(icon->x + 10) + " " + std::to_string(icon->y + 10) +
                " sleep 0.1 mousedown " + b + " sleep 0.1 mouseup " + b);
  return true;
}

std::string ProgramWindowsText() {
  std::string text;
  for (const TreeWindow& w : WindowTree()) {
    if (w.line.find("manovo2") != std::string::npos || w.line.find("trayer") != std::string::npos)
      text += w.line + (IsViewable(w.id) ? "  (viewable)\n" : "\n");
  }
  return text;
}

int OpenPopups(const std::string& mainWindow) {
  int count = 0;
  for (const TreeWindow& w : WindowTree()) {
    // With an empty mainWindow no id is left out, so a main window that becomes viewable later
    // would be counted too.
    if (w.line.find("(\"manovo2\"") == std::string::npos || w.id == mainWindow) continue;
    // Windows of 1x1 and of the 22x22 icon size are no popups. The space and the plus keep " 1x1+"
    // from matching sizes such as 11x1 or 1x10.
    if (w.line.find(" 1x1+") != std::string::npos || w.line.find("22x22") != std::string::npos) continue;
    if (IsViewable(w.id)) ++count;
  }
  return count;
}

std::optional<Point> FrameCorner(const std::string& id) {
  if (!IsViewable(id)) return std::nullopt;
  int left = 0, right = 0, top = 0, bottom = 0;
  const std::string extents = CommandOutput("xprop -id " + id + " _NET_FRAME_EXTENTS");
  // The property lists left, right, top, bottom in that order. Fewer than four numbers means the
  // window manager has not announced a frame yet.
  if (std::sscanf(extents.c_str(), "_NET_FRAME_EXTENTS(CARDINAL) = %d, %d, %d, %d", &left, &right, &top, &bottom) != 4)
    return std::nullopt;
  Point client;
  const std::string info = CommandOutput("xwininfo -id " + id);
  const std::size_t x = info.find("Absolute upper-left X:");
  const std::size_t y = info.find("Absolute upper-left Y:");
  if (x == std::string::npos || y == std::string::npos) return std::nullopt;
  std::sscanf(info.c_str() + x, "Absolute upper-left X: %d", &client.x);
  std::sscanf(info.c_str() + y, "Absolute upper-left Y: %d", &client.y);
  // A client at 105,128 with a left extent of 5 and a top extent of 28 has its frame corner at
  // 100,100.
  return Point{client.x - left, client.y - top};
}

std::optional<Rect> FrameRect(const std::string& id) {
  const std::optional<Point> corner = FrameCorner(id);
  if (!corner) return std::nullopt;
  int left = 0, right = 0, top = 0, bottom = 0, width = 0, height = 0;
  const std::string extents = CommandOutput("xprop -id " + id + " _NET_FRAME_EXTENTS");
  std::sscanf(extents.c_str(), "_NET_FRAME_EXTENTS(CARDINAL) = %d, %d, %d, %d", &left, &right, &top, &bottom);
  const std::string info = CommandOutput("xwininfo -id " + id);
  const std::size_t w = info.find("Width:");
  const std::size_t h = info.find("Height:");
  if (w == std::string::npos || h == std::string::npos) return std::nullopt;
  std::sscanf(info.c_str() + w, "Width: %d", &width);
  std::sscanf(info.c_str() + h, "Height: %d", &height);
  // Right and bottom lie one past the frame, so right minus left is the full width: corner 100,
  // left 5, width 400 and right 5 give 510.
  return Rect{corner->x, corner->y, corner->x + left + width + right, corner->y + top + height + bottom};
}

std::optional<Rect> WorkArea() {
  Rect area;
  int width = 0, height = 0;
  const std::string text = CommandOutput("xprop -root _NET_WORKAREA");
  if (std::sscanf(text.c_str(), "_NET_WORKAREA(CARDINAL) = %d, %d, %d, %d", &area.left, &area.top, &width, &height) !=
      4)
    return std::nullopt;
  // The property holds a position and a size, turned into edges here: 0, 24, 1280, 696 becomes
  // right 1280, bottom 720.
  area.right = area.left + width;
  area.bottom = area.top + height;
  return area;
}

std::optional<long> Cardinal(const std::string& id, const std::string& property) {
  const std::string text = CommandOutput((id.empty() ? "xprop -root " : "xprop -id " + id + " ") + property);
  const std::size_t equals = text.find(" = ");
  if (text.find("(CARDINAL)") == std::string::npos || equals == std::string::npos) return std::nullopt;
  // Skips the three characters of " = "; strtol stops at the first comma, so a list yields its
  // first number.
  return std::strtol(text.c_str() + equals + 3, nullptr, 10);
}

std::vector<std::string> ClientsOfClass(const std::string& className) {
  std::vector<std::string> found;
  const std::string list = CommandOutput("xprop -root _NET_CLIENT_LIST");
  const std::size_t hash = list.find('#');
  if (hash == std::string::npos) return found;
  std::istringstream ids(list.substr(hash + 1));
  for (std::string id; std::getline(ids, id, ',');) {
    // For a piece of blanks only, find_first_not_of returns npos and the whole piece is erased;
    // the next line then adds one to npos, which wraps to 0 and is harmless on an empty string.
    id.erase(0, id.find_first_not_of(' '));
    id.erase(id.find_last_not_of(" \n") + 1);
    if (id.empty()) continue;  // an empty list still prints its heading
    if (CommandOutput("xprop -id " + id + " WM_CLASS").find("\"" + className + "\"") != std::string::npos)
      found.push_back(id);
  }
  return found;
}

void ProgramTest::SetUp() {
  std::string why;
  desktop_ = testing_support::PrivateDesktop::Start(why);
  ASSERT_TRUE(desktop_) << why;
  ASSERT_TRUE(desktop_->StartWindowManager());
  ASSERT_TRUE(desktop_->StartTrayHost());
  char folder[] = "/tmp/manovo2-program-XXXXXX";
  // mkdtemp writes the final name into the array, so folder_ can be set only after it.
  ASSERT_NE(mkdtemp(folder), nullptr);
  folder_ = folder;
  // A program folder of its own (the settings file goes beside it), a home
  // of its own (the instance lock) and a runtime folder of its own.
  program_ = folder_ / "manovo2";
  std::filesystem::copy_file(MANOVO2_PROGRAM_PATH, program_);
  std::filesystem::create_directory(folder_ / "run");
  // The runtime folder must be open to its owner alone, and the mode create_directory gives
  // depends on the umask.
  chmod((folder_ / "run").c_str(), 0700);
  setenv("XDG_RUNTIME_DIR", (folder_ / "run").c_str(), 1);
  std::filesystem::create_directory(folder_ / "home");
  setenv("HOME", (folder_ / "home").c_str(), 1);
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent", 1);
  // The program's own language, whatever the caller's: the tests read its
  // Japanese texts and press its access keys.
  setenv("LANG", "C.UTF-8", 1);
  // These variables take precedence over LANG, so any left set by the caller would undo the line
  // above.
  for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) unsetenv(variable);
}

void ProgramTest::TearDown() {
  // What the program and the desktop said, for a failure that shows only
  // on a loaded machine.
  if (HasFailure()) {
    // The report has to come before the kills and the desktop's end, since it queries windows that
    // are still there.
    std::ifstream log(folder_ / "program.log");
    std::cout << "--- program.log\n"
              << std::string((std::istreambuf_iterator<char>(log)), {}) << "--- windows\n"
              << ProgramWindowsText() << CommandOutput("xprop -root _NET_ACTIVE_WINDOW") << std::flush;
  }
  for (pid_t pid : started_) {
    // A test that reaps a copy itself must take its pid out of started_ first, or this signal goes
    // to a number the system may have given to another process.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  desktop_.reset();
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

pid_t ProgramTest::Start() {
  const pid_t pid = fork();
  if (pid == 0) {
    // Ends the copy even when the test process dies without reaching TearDown.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // Append mode lets several copies write to one log without overwriting each other.
    const int log = open((folder_ / "program.log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    dup2(log, 1);
    dup2(log, 2);
    execl(program_.c_str(), program_.c_str(), nullptr);
    // Reached only when execl fails. The parent's exit handlers and buffered output stay
    // untouched, and the failure appears to WaitForEnd as status 127.
    _exit(127);
  }
  started_.push_back(pid);
  return pid;
}

int ProgramTest::WaitForEnd(pid_t pid, std::chrono::milliseconds timeout) {
  int status = 0;
  // On a timeout the pid stays in started_, so TearDown still kills the copy. Death by a signal
  // also returns -1, but by then the pid has been reaped and removed.
  if (!WaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, timeout)) return -1;
  std::erase(started_, pid);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int ProgramTest::RunToEnd(std::chrono::milliseconds timeout) { return WaitForEnd(Start(), timeout); }

void ProgramTest::WriteSettings(const std::string& text) {
  // Binary mode keeps the "\r\n" endings as given, and the temporary stream closes at the end of
  // the statement, so the file is written out before a following Start.
  std::ofstream(folder_ / "manovo2.ini", std::ios::binary) << text;
}

std::string ProgramTest::ReadSettings() const {
  // A missing file reads as an empty string, just like an empty one.
  std::ifstream ini(folder_ / "manovo2.ini", std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(ini)), {});
}

std::unique_ptr<testing_support::ChildProcess> ProgramTest::Run(const std::vector<std::string>& argv,
                                                                const std::string& log) {
  // The desktop's own home, so a file manager reads no settings of the user's.
  return desktop_->Run(argv, log);
}

}  // namespace manovo2::program_test
