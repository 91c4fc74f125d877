#pragma once
#include <string>
#include <vector>

namespace app {
// The whole program; returns the exit status.
int RunMain(const std::vector<std::string>& args);
}  // namespace app
