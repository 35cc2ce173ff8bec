// The window program's own command line: --help and --version answer and
// end before anything else happens (no window, no tray icon, no hand-over
// to a running copy). Every other argument is ignored, as it always was.
#pragma once

#include <iosfwd>
#include <optional>

namespace manovo2 {

// The exit status when the arguments asked for help or the version (after
// printing it to `out`), nothing when the program is to start. An answer
// that cannot be written gives 1 and one line on `err`.
std::optional<int> AnswerProgramOptions(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace manovo2
