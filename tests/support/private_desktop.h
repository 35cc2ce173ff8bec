// A private X desktop for the tests: Xvfb on a display number it picks
// itself (-displayfd), a home and XDG folders no other program shares, and
// on request a window manager (openbox) and a tray host (trayer). Start()
// points the test's own DISPLAY at it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

namespace manovo2::testing_support {

class PrivateDesktop {
 public:
  // nullptr (and `why`) when Xvfb cannot be started.
  static std::unique_ptr<PrivateDesktop> Start(std::string& why);
  ~PrivateDesktop();

  const std::string& display() const { return display_; }
  pid_t serverPid() const { return server_->pid(); }
  // The desktop's home; the logs of what it started are here too.
  const std::filesystem::path& folder() const { return home_.path(); }
  // The environment of a program on this desktop.
  std::vector<std::string> Environment() const;
  // Starts a program on this desktop; its log goes to <folder>/<logName>.log.
  std::unique_ptr<ChildProcess> Run(const std::vector<std::string>& argv, const std::string& logName) const;

  // Starts openbox and waits until it manages windows.
  bool StartWindowManager();
  // Sends the window manager a request and waits for its answer, so that
  // it has handled everything sent to it before; false when none comes.
  bool WindowManagerAnswered() const;
  // Starts trayer as the tray host (an XEmbed notification area) and waits
  // until it owns the tray and the window manager manages its panel.
  bool StartTrayHost();
  // Ends trayer and waits until neither its tray nor its panel is left.
  bool StopTrayHost();

 private:
  PrivateDesktop() : home_("manovo2-desktop") {}
  TempFolder home_;
  std::string display_;
  std::unique_ptr<ChildProcess> server_;
  std::unique_ptr<ChildProcess> windowManager_;
  std::unique_ptr<ChildProcess> trayHost_;
};

}  // namespace manovo2::testing_support
