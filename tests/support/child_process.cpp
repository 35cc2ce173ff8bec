#include "tests/support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "tests/support/wait.h"

extern char** environ;

namespace manovo2::testing_support {

using namespace std::chrono_literals;

std::unique_ptr<ChildProcess> ChildProcess::Start(const std::vector<std::string>& argv,
                                                  const std::filesystem::path& logFile,
                                                  const std::vector<std::string>& environment) {
  // Everything the child needs is prepared before fork.
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  std::vector<char*> env;
  for (const std::string& entry : environment) env.push_back(const_cast<char*>(entry.c_str()));
  env.push_back(nullptr);
  char** childEnvironment = environment.empty() ? environ : env.data();
  const std::string log = logFile.string();
  const pid_t parent = getpid();

  int failurePipe[2];  // carries errno when exec fails; closes on success
  if (pipe2(failurePipe, O_CLOEXEC) != 0) return nullptr;
  const pid_t pid = fork();
  if (pid < 0) {
    close(failurePipe[0]);
    close(failurePipe[1]);
    return nullptr;
  }
  if (pid == 0) {
    setpgid(0, 0);
    // A test that crashes or aborts must not leave its desktop running.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(127);
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    dup2(in, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
    execvpe(args[0], args.data(), childEnvironment);
    const int error = errno;
    (void)!write(failurePipe[1], &error, sizeof error);
    _exit(127);
  }
  setpgid(pid, pid);
  close(failurePipe[1]);
  int error = 0;
  const bool execFailed = read(failurePipe[0], &error, sizeof error) == sizeof error;
  close(failurePipe[0]);
  auto child = std::unique_ptr<ChildProcess>(new ChildProcess(pid));
  if (execFailed) return nullptr;  // the destructor reaps it
  return child;
}

ChildProcess::~ChildProcess() { Stop(); }

bool ChildProcess::Running() {
  if (reaped_) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == pid_) reaped_ = true;
  return !reaped_;
}

bool ChildProcess::WaitForExit(std::chrono::milliseconds timeout) {
  return WaitFor([this] { return !Running(); }, timeout);
}

void ChildProcess::Stop() {
  if (stopped_) return;
  stopped_ = true;
  // The group may outlive its leader (a daemon it started), so it is
  // signalled even when the leader has gone.
  kill(-pid_, SIGTERM);
  if (!WaitForExit(5s)) kill(-pid_, SIGKILL);
  if (!reaped_) {
    int status = 0;
    waitpid(pid_, &status, 0);
    reaped_ = true;
  }
  kill(-pid_, SIGKILL);
}

bool ProgramInstalled(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "/usr/bin:/bin";
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const std::filesystem::path folder(rest.substr(0, colon));
    if (access((folder / program).c_str(), X_OK) == 0) return true;
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
  }
  return false;
}

std::string CommandOutput(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return output;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  return pclose(pipe) == 0 ? output : std::string();
}

}  // namespace manovo2::testing_support
