// A list of atoms on the root window (_NET_SUPPORTED), read and replaced as a
// window manager would, so a test can stand in for one that offers less.
#pragma once

#include <string>
#include <vector>

namespace manovo2::testing_support {

// The atoms' names, in order; empty when the property is not there. On
// $DISPLAY.
std::vector<std::string> RootAtoms(const std::string& property);
// Replaces the property; the server has made the change when it returns.
void SetRootAtoms(const std::string& property, const std::vector<std::string>& names);

}  // namespace manovo2::testing_support
