#pragma once
// Parsing of the executable's options.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    std::optional<uint64_t> frames;
    uint64_t seed = 1;
    std::optional<std::string> dataDir;
    bool help = false;
    bool quiet = false;
    // Headless match played by the built-in pilot.
    bool autoplay = false;
    std::string mode = "campaign";
    int level = 1;
    int environment = 0;
    double maxSeconds = 900;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line is fine
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string Usage();

}  // namespace app
