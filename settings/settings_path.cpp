#include "settings/settings_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/home_folder.h"
#include "platform/path_names.h"

namespace manovo2 {
namespace {

bool IsAbsolute(std::string_view path) { return !path.empty() && path.front() == '/'; }

ProgramFolder FolderAccess(const std::string& folder) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) return {};
  return {.writable = ::access(folder.c_str(), W_OK) == 0, .ownedByUser = info.st_uid == ::getuid()};
}

}  // namespace

std::string SettingsPathFor(std::string_view programPath) {
  std::string name(FileNameOf(programPath));
  const auto dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  name += ".ini";
  return JoinPath(ParentPath(programPath), name);
}

bool IsPortableFolder(std::string_view folder, const ProgramFolder& access, std::string_view installPrefix) {
  if (!access.writable || !access.ownedByUser) return false;
  for (const char* system : {"/usr", "/bin", "/sbin"}) {
    if (IsWithinFolder(folder, system)) return false;
  }
  // A prefix of "/" would take in every folder; it says nothing here.
  if (IsAbsolute(installPrefix) && NormalPath(installPrefix) != "/" && IsWithinFolder(folder, installPrefix)) {
    return false;
  }
  return true;
}

std::string ResolveSettingsPath(std::string_view programPath, const ProgramFolder& access,
                                const SettingsEnvironment& environment) {
  const std::string besideProgram = SettingsPathFor(programPath);
  if (IsPortableFolder(ParentPath(programPath), access, environment.installPrefix)) return besideProgram;

  std::string configHome;
  if (IsAbsolute(environment.xdgConfigHome)) {
    configHome = environment.xdgConfigHome;
  } else if (IsAbsolute(environment.home)) {
    configHome = JoinPath(environment.home, ".config");
  } else {
    return {};
  }
  return JoinPath(JoinPath(configHome, kSettingsFolderName), FileNameOf(besideProgram));
}

std::string ProgramSettingsPath() {
  const std::string program = ReadLinkTarget("/proc/self/exe");
  if (program.empty()) return {};

  const std::string home = OwnHome();
  const std::string_view configHome = UsableXdgFolder("XDG_CONFIG_HOME");
  return ResolveSettingsPath(program, FolderAccess(std::string(ParentPath(program))),
                             {configHome, home, MANOVO2_INSTALL_PREFIX});
}

}  // namespace manovo2
