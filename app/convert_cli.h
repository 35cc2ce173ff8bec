// manovo2-convert: the window's eighteen field texts for one typed value,
// for terminals and scripts.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace manovo2 {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// Runs the converter on the arguments after the program name.
int RunConvert(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace manovo2
