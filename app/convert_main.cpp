#include <iostream>
#include <string>
#include <vector>

#include "app/convert_cli.h"
#include "platform/file_size_limit.h"

int main(int argc, char** argv) {
  manovo2::IgnoreFileSizeLimitSignal();
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> args(argv + 1, argv + argc);
  return manovo2::RunConvert(args, std::cin, std::cout, std::cerr, manovo2::EnvironmentMessageLanguage());
}
