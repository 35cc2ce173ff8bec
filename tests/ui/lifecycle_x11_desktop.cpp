#include "lifecycle_x11_desktop.h"

#include "xvfb_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace manovo2::testing_support {

using namespace std::chrono_literals;

std::unique_ptr<ChildProgram> ChildProgram::Start(const std::vector<std::string>& argv, const std::string& logFile) {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return nullptr;
  if (pid == 0) {
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGTERM);  // an interrupted test leaves nothing behind
    const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (log >= 0) {
      dup2(log, STDOUT_FILENO);
      dup2(log, STDERR_FILENO);
    }
    execvp(args[0], args.data());
    _exit(127);
  }
  setpgid(pid, pid);
  return std::unique_ptr<ChildProgram>(new ChildProgram(pid));
}

ChildProgram::~ChildProgram() { Stop(); }

void ChildProgram::Stop() {
  if (stopped_) return;
  stopped_ = true;
  kill(-pid_, SIGTERM);
  const bool ended = WaitFor([&] { return waitpid(pid_, nullptr, WNOHANG) == pid_; }, 5s);
  kill(-pid_, SIGKILL);  // also whatever it started
  if (!ended) waitpid(pid_, nullptr, 0);
}

std::string CommandOutput(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return output;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  return pclose(pipe) == 0 ? output : std::string();
}

std::unique_ptr<PrivateDesktop> PrivateDesktop::Start(std::string& why) {
  std::unique_ptr<PrivateDesktop> desktop(new PrivateDesktop());
  char folder[] = "/tmp/manovo2-lifecycle-XXXXXX";
  if (!mkdtemp(folder)) {
    why = "no temporary folder";
    return nullptr;
  }
  desktop->folder_ = folder;
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
    why = "pipe failed";
    return nullptr;
  }
  fcntl(pipeEnds[1], F_SETFD, 0);  // only the write end goes to Xvfb
  desktop->server_ = ChildProgram::Start({"Xvfb", "-displayfd", std::to_string(pipeEnds[1]), "-nolisten", "tcp",
                                          "-noreset", "-screen", "0", "1024x768x24"},
                                         desktop->folder_ + "/Xvfb.log");
  close(pipeEnds[1]);
  const std::string number = desktop->server_ ? ReadXvfbDisplayNumber(pipeEnds[0], 30s) : std::string();
  close(pipeEnds[0]);
  if (number.empty()) {
    why = "Xvfb did not start (see " + desktop->folder_ + "/Xvfb.log)";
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
  std::error_code ignored;
  if (!std::getenv("MANOVO2_KEEP_TEST_DESKTOP")) std::filesystem::remove_all(folder_, ignored);
}

bool PrivateDesktop::StartWindowManager() {
  windowManager_ = ChildProgram::Start({"openbox", "--sm-disable"}, folder_ + "/openbox.log");
  // openbox names itself (_NET_SUPPORTING_WM_CHECK) early in its start-up,
  // before it handles map requests; the work area and the client list come
  // at the end of it.
  return windowManager_ && WaitFor([] {
           const std::string root = CommandOutput("xprop -root _NET_WORKAREA _NET_CLIENT_LIST");
           return root.find("_NET_WORKAREA(CARDINAL)") != std::string::npos &&
                  root.find("_NET_CLIENT_LIST(WINDOW)") != std::string::npos;
         }, 10s);
}

bool PrivateDesktop::StartTrayHost() {
  trayHost_ = ChildProgram::Start({"trayer", "--edge", "bottom", "--align", "right", "--widthtype", "request",
                                   "--height", "24", "--SetDockType", "true", "--transparent", "false"},
                                  folder_ + "/trayer.log");
  return trayHost_ != nullptr;
}

void PrivateDesktop::StopTrayHost() { trayHost_.reset(); }

}  // namespace manovo2::testing_support
