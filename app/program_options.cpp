#include "app/program_options.h"

#include <ostream>
#include <string_view>

namespace manovo2 {
namespace {

constexpr std::string_view kProgramHelp =
    "Usage: manovo2 [--help | --version]\n"
    "\n"
    "Manovo2 converts pressures between torr (mmHg), Pa, hPa, kPa, MPa, psi,\n"
    "mmH2O, atm and kgf/cm2, each absolute and gauge, in one small window.\n"
    "Without a settings file it starts in the tray: a left click on its icon\n"
    "opens a menu whose first item shows the window. Starting it again while\n"
    "it runs brings the running window forward. Other arguments are ignored.\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Settings: $XDG_CONFIG_HOME/manovo2/manovo2.ini (default\n"
    "~/.config/manovo2/), or manovo2.ini beside a portable copy.\n"
    "See manovo2(1); conversions on the command line: manovo2-convert(1).\n";

}  // namespace

std::optional<int> AnswerProgramOptions(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word == "--help") {
      out << kProgramHelp << std::flush;
    } else if (word == "--version") {
      out << "manovo2 " << MANOVO2_VERSION << '\n' << std::flush;
    } else {
      continue;
    }
    if (out) return 0;
    err << "manovo2: write error\n";
    return 1;
  }
  return std::nullopt;
}

}  // namespace manovo2
