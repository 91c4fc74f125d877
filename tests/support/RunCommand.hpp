#pragma once
// Runs a shell command line (the game's own executable in end-to-end tests) and collects it.
#include <string>

namespace svtest {

struct CommandRun {
    int status = -1;  // exit status, -1 when it did not exit normally
    std::string out;  // what it wrote on stdout
};

CommandRun RunCommand(const std::string& command);
// The last non-empty line of a text.
std::string LastLine(const std::string& text);

}  // namespace svtest
