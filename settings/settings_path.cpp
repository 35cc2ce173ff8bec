#include "settings/settings_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/home_folder.h"

namespace manovo2 {
namespace {

std::string_view EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string_view(value) : std::string_view();
}

bool IsAbsolute(std::string_view path) { return !path.empty() && path.front() == '/'; }

// Whether `path` is `folder` or lies inside it, by their names alone.
bool IsWithin(const std::filesystem::path& path, const std::filesystem::path& folder) {
  const std::filesystem::path relative = path.lexically_normal().lexically_relative(folder.lexically_normal());
  return !relative.empty() && *relative.begin() != "..";
}

ProgramFolder FolderAccess(const std::filesystem::path& folder) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) return {};
  return {.writable = ::access(folder.c_str(), W_OK) == 0, .ownedByUser = info.st_uid == ::getuid()};
}

}  // namespace

std::filesystem::path SettingsPathFor(const std::filesystem::path& programPath) {
  std::string name = programPath.filename().string();
  const auto dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  name += ".ini";
  return programPath.parent_path() / name;
}

bool IsPortableFolder(const std::filesystem::path& folder, const ProgramFolder& access,
                      std::string_view installPrefix) {
  if (!access.writable || !access.ownedByUser) return false;
  for (const char* system : {"/usr", "/bin", "/sbin"}) {
    if (IsWithin(folder, system)) return false;
  }
  // A prefix of "/" would take in every folder; it says nothing here.
  const std::filesystem::path prefix(installPrefix);
  if (IsAbsolute(installPrefix) && prefix.lexically_normal() != "/" && IsWithin(folder, prefix)) return false;
  return true;
}

std::filesystem::path ResolveSettingsPath(const std::filesystem::path& programPath, const ProgramFolder& access,
                                          const SettingsEnvironment& environment) {
  const std::filesystem::path besideProgram = SettingsPathFor(programPath);
  if (IsPortableFolder(programPath.parent_path(), access, environment.installPrefix)) return besideProgram;

  std::filesystem::path configHome;
  if (IsAbsolute(environment.xdgConfigHome)) {
    configHome = environment.xdgConfigHome;
  } else if (IsAbsolute(environment.home)) {
    configHome = std::filesystem::path(environment.home) / ".config";
  } else {
    return {};
  }
  return configHome / kSettingsFolderName / besideProgram.filename();
}

std::filesystem::path ProgramSettingsPath() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || program.empty()) return {};

  const std::string home = OwnHome();
  // A configuration folder is made only where this user may make folders:
  // a root run with a user's environment would leave it root's.
  std::string_view configHome = EnvironmentValue("XDG_CONFIG_HOME");
  if (!MayMakeFolder(configHome, ::getuid())) configHome = {};
  return ResolveSettingsPath(program, FolderAccess(program.parent_path()), {configHome, home, MANOVO2_INSTALL_PREFIX});
}

}  // namespace manovo2
