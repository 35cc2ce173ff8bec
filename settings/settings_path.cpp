#include "settings/settings_path.h"

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

namespace manovo2 {
namespace {

std::string_view EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string_view(value) : std::string_view();
}

bool IsAbsolute(std::string_view path) {
  return !path.empty() && path.front() == '/';
}

}  // namespace

std::filesystem::path SettingsPathFor(const std::filesystem::path& programPath) {
  std::string name = programPath.filename().string();
  const auto dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  name += ".ini";
  return programPath.parent_path() / name;
}

std::filesystem::path ResolveSettingsPath(
    const std::filesystem::path& programPath, bool programFolderWritable,
    const SettingsEnvironment& environment) {
  const std::filesystem::path besideProgram = SettingsPathFor(programPath);
  if (programFolderWritable) return besideProgram;

  std::filesystem::path configHome;
  if (IsAbsolute(environment.xdgConfigHome)) {
    configHome = environment.xdgConfigHome;
  } else if (IsAbsolute(environment.home)) {
    configHome = std::filesystem::path(environment.home) / ".config";
  } else {
    return besideProgram;
  }
  return configHome / kSettingsFolderName / besideProgram.filename();
}

std::filesystem::path ProgramSettingsPath() {
  std::error_code error;
  const std::filesystem::path program =
      std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || program.empty()) return {};

  const bool writable = ::access(program.parent_path().c_str(), W_OK) == 0;
  return ResolveSettingsPath(
      program, writable,
      {EnvironmentValue("XDG_CONFIG_HOME"), EnvironmentValue("HOME")});
}

}  // namespace manovo2
