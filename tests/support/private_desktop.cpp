#include "tests/support/private_desktop.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "tests/support/wait.h"
#include "tests/support/xvfb_display.h"

namespace manovo2::testing_support {

using namespace std::chrono_literals;

std::unique_ptr<PrivateDesktop> PrivateDesktop::Start(std::string& why) {
  std::unique_ptr<PrivateDesktop> desktop(new PrivateDesktop());
  for (const char* sub : {".config", ".local/share", ".cache", "run"})
    std::filesystem::create_directories(desktop->folder() / sub);
  std::filesystem::permissions(desktop->folder() / "run", std::filesystem::perms::owner_all);

  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
    why = "pipe failed";
    return nullptr;
  }
  fcntl(pipeEnds[1], F_SETFD, 0);  // only the write end goes to Xvfb
  desktop->server_ = ChildProcess::Start({"Xvfb", "-displayfd", std::to_string(pipeEnds[1]), "-nolisten", "tcp",
                                          "-noreset", "-screen", "0", "1280x1024x24"},
                                         desktop->folder() / "Xvfb.log");
  close(pipeEnds[1]);
  const std::string number = desktop->server_ ? ReadXvfbDisplayNumber(pipeEnds[0], 30s) : std::string();
  close(pipeEnds[0]);
  if (number.empty()) {
    why = "Xvfb did not start (see " + (desktop->folder() / "Xvfb.log").string() + ")";
    return nullptr;
  }
  desktop->display_ = ":" + number;
  setenv("DISPLAY", desktop->display_.c_str(), 1);
  return desktop;
}

PrivateDesktop::~PrivateDesktop() {
  trayHost_.reset();
  windowManager_.reset();
  server_.reset();
}

std::vector<std::string> PrivateDesktop::Environment() const {
  const char* path = std::getenv("PATH");
  const std::string home = folder().string();
  return {
      "PATH=" + std::string(path ? path : "/usr/bin:/bin"),
      "DISPLAY=" + display_,
      "HOME=" + home,
      "XDG_CONFIG_HOME=" + home + "/.config",
      "XDG_DATA_HOME=" + home + "/.local/share",
      "XDG_CACHE_HOME=" + home + "/.cache",
      "XDG_RUNTIME_DIR=" + home + "/run",
      "NO_AT_BRIDGE=1",  // no accessibility bus to start and leave behind
      "LANG=C.UTF-8",
  };
}

std::unique_ptr<ChildProcess> PrivateDesktop::Run(const std::vector<std::string>& argv,
                                                  const std::string& logName) const {
  return ChildProcess::Start(argv, folder() / (logName + ".log"), Environment());
}

bool PrivateDesktop::StartWindowManager() {
  windowManager_ = Run({"openbox", "--sm-disable"}, "openbox");
  // openbox names itself (_NET_SUPPORTING_WM_CHECK) early in its start-up,
  // before it handles map requests; the work area and the client list come
  // at the end of it.
  const std::string query = "DISPLAY=" + display_ + " xprop -root _NET_WORKAREA _NET_CLIENT_LIST";
  return windowManager_ && WaitFor(
                               [&] {
                                 const std::string root = CommandOutput(query);
                                 return root.find("_NET_WORKAREA(CARDINAL)") != std::string::npos &&
                                        root.find("_NET_CLIENT_LIST(WINDOW)") != std::string::npos;
                               },
                               30s);
}

bool PrivateDesktop::StartTrayHost() {
  trayHost_ = Run({"trayer", "--edge", "bottom", "--align", "right", "--widthtype", "request", "--height", "24",
                   "--SetDockType", "true", "--transparent", "false"},
                  "trayer");
  return trayHost_ != nullptr;
}

void PrivateDesktop::StopTrayHost() { trayHost_.reset(); }

}  // namespace manovo2::testing_support
